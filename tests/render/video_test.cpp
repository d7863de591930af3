// The video layer: scale factors, the presentation settings, destination
// checks, scaled copies pixel by pixel, the planar layout, both fades as the
// physical palette sees them, and the full-screen game on X screens of other
// sizes with and without a window manager.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "base/clock.h"
#include "render/video.h"
#include "support/exit_watch.h"
#include "support/png.h"
#include "support/program.h"
#include "support/scoped_variable.h"
#include "support/screen.h"
#include "support/xsession.h"

namespace {

// The scale factor ---------------------------------------------------------------

struct ScaleCase {
    std::uint32_t width, height, expected;
};

TEST(VideoMode, ScaleFactorIsTheSmallerWholeRatio) {
    const ScaleCase cases[] = {{320, 240, 1}, {640, 480, 2}, {400, 240, 1}, {960, 600, 3}};
    for (const ScaleCase& c : cases) {
        OpenTestScreen(c.width, c.height);
        EXPECT_EQ(scaleFactor, c.expected) << c.width << "x" << c.height;
        EXPECT_EQ(drawBuffer->w, static_cast<int>(c.width));
        EXPECT_EQ(drawBuffer->format->BitsPerPixel, 8);
        EXPECT_EQ(drawSurface, drawBuffer);
        EXPECT_EQ(drawPitch, static_cast<std::uint32_t>(drawBuffer->pitch));
    }
}

TEST(VideoMode, DisplayCarriesTheGamePaletteAndShowsTheBuffer) {
    OpenTestScreen(320, 240);
    EXPECT_EQ(displaySurface->format->BitsPerPixel, 8);
    const SDL_Color c = displaySurface->format->palette->colors[36];
    EXPECT_EQ(c.r, 0xCA);
    EXPECT_EQ(c.g, 0x00);
    VL_Plot(10, 20, 36);
    VL_PresentScreen();
    EXPECT_EQ(PixelOf(displaySurface, 10, 20), 36);
    EXPECT_EQ(PixelOf(displaySurface, 11, 20), 0);
}

// The presentation settings --------------------------------------------------------


TEST(Presentation, ChoosesTheSoftwarePathButKeepsWhatTheUserSet) {
    const char* const names[] = {"SDL12COMPAT_OPENGL_SCALING", "SDL_RENDER_DRIVER",
                                 "SDL_FRAMEBUFFER_ACCELERATION", "SDL12COMPAT_SCALE_METHOD"};
    const ScopedVariable saved[] = {ScopedVariable(names[0]), ScopedVariable(names[1]), ScopedVariable(names[2]),
                                    ScopedVariable(names[3])};
    for (const char* name : names) unsetenv(name);
    setenv("SDL_RENDER_DRIVER", "opengl", 1);  // the user's own choices
    setenv("SDL12COMPAT_SCALE_METHOD", "linear", 1);

    VL_ChoosePresentation();
    EXPECT_STREQ(std::getenv("SDL12COMPAT_OPENGL_SCALING"), "0");
    EXPECT_STREQ(std::getenv("SDL_RENDER_DRIVER"), "opengl");
    EXPECT_STREQ(std::getenv("SDL_FRAMEBUFFER_ACCELERATION"), "0");
    EXPECT_STREQ(std::getenv("SDL12COMPAT_SCALE_METHOD"), "linear");

    unsetenv("SDL_RENDER_DRIVER");
    unsetenv("SDL12COMPAT_SCALE_METHOD");
    VL_ChoosePresentation();
    EXPECT_STREQ(std::getenv("SDL_RENDER_DRIVER"), "software");
    EXPECT_STREQ(std::getenv("SDL12COMPAT_SCALE_METHOD"), "nearest");
}

TEST(Presentation, OnlyTheWindowSettingOneAsksForAWindow) {
    const ScopedVariable saved("BRACKMOOR_WINDOW");
    struct Case {
        const char* value;  // null: not set
        bool fullScreen;
    };
    const Case cases[] = {{nullptr, true}, {"1", false}, {"0", true}, {"", true}, {"10", true}, {"yes", true}};
    const bool before = fullScreen;
    for (const Case& c : cases) {
        if (c.value != nullptr) setenv("BRACKMOOR_WINDOW", c.value, 1);
        else unsetenv("BRACKMOOR_WINDOW");
        fullScreen = true;
        VL_ChoosePresentation();
        EXPECT_EQ(fullScreen, c.fullScreen) << (c.value != nullptr ? c.value : "(not set)");
    }
    fullScreen = before;
}

TEST(Presentation, OnlyAChangedPaletteReachesTheDisplay) {
    OpenTestScreen(320, 240);
    int asked = 0;
    VL_SetPaletteObserver([&](const SDL_Color*) { ++asked; });
    SDL_Color red[256];
    std::memcpy(red, gamePalette, sizeof red);
    red[15] = {255, 0, 0, 0};

    const std::uint64_t before = VL_PaletteUploads();
    VL_ApplyPalette(gamePalette);  // already shown since the mode was set
    EXPECT_EQ(VL_PaletteUploads(), before);
    VL_ApplyPalette(red);
    VL_ApplyPalette(red);
    EXPECT_EQ(VL_PaletteUploads(), before + 1);
    EXPECT_EQ(displaySurface->format->palette->colors[15].g, 0xFF);  // the logical palette stays
    VL_ApplyPalette(gamePalette);
    EXPECT_EQ(VL_PaletteUploads(), before + 2);
    EXPECT_EQ(asked, 4);  // every request is still seen
    EXPECT_EQ(std::memcmp(currentPalette, gamePalette, sizeof currentPalette), 0);

    // A new mode shows the game palette again, whatever was shown before.
    VL_ApplyPalette(red);
    OpenTestScreen(320, 240);
    const std::uint64_t reopened = VL_PaletteUploads();
    VL_ApplyPalette(red);
    EXPECT_EQ(VL_PaletteUploads(), reopened + 1);
    VL_SetPaletteObserver(nullptr);
    VL_ApplyPalette(gamePalette);
}

// Destination checks ---------------------------------------------------------------

struct CheckCase {
    const char* name;
    void (*call)();
    const char* message;
};

std::uint8_t tinyPicture[64];
SDL_Surface* TinyLatch() {
    return SDL_CreateRGBSurface(0, 16, 16, 8, 0, 0, 0, 0);
}

// Screen is 320 x 200 at scale 1 unless the case says otherwise.
const CheckCase kCheckCases[] = {
    {"PlotLeft", [] { VL_Plot(-1, 0, 1); }, "VL_Plot: Pixel out of bounds!"},
    {"PlotRight", [] { VL_Plot(320, 0, 1); }, "VL_Plot: Pixel out of bounds!"},
    {"PlotBelow", [] { VL_Plot(0, 200, 1); }, "VL_Plot: Pixel out of bounds!"},
    {"GetPixelAbove", [] { VL_GetPixel(0, -1); }, "VL_GetPixel: Pixel out of bounds!"},
    {"HlinTooWide", [] { VL_Hlin(300, 5, 21, 1); }, "VL_Hlin: Destination rectangle out of bounds!"},
    {"HlinRow", [] { VL_Hlin(0, 200, 1, 1); }, "VL_Hlin: Destination rectangle out of bounds!"},
    {"VlinTooTall", [] { VL_Vlin(3, 190, 11, 1); }, "VL_Vlin: Destination rectangle out of bounds!"},
    {"VlinColumn", [] { VL_Vlin(320, 0, 1, 1); }, "VL_Vlin: Destination rectangle out of bounds!"},
    {"BarLeft", [] { VL_BarScaledCoord(-1, 0, 2, 2, 1); },
     "VL_BarScaledCoord: Destination rectangle out of bounds!"},
    {"BarBottom", [] { VL_BarScaledCoord(0, 199, 2, 2, 1); },
     "VL_BarScaledCoord: Destination rectangle out of bounds!"},
    {"MemToLatch", [] { VL_MemToLatch(tinyPicture, 8, 8, TinyLatch(), 12, 0); },
     "VL_MemToLatch: Destination rectangle out of bounds!"},
    {"MemToLatchScreen", [] { VL_MemToLatch(tinyPicture, 8, 8, TinyLatch(), -1, 0); },
     "VL_MemToLatch: Destination rectangle out of bounds!"},
    {"MemToScreen", [] { VL_MemToScreenScaledCoord(tinyPicture, 8, 8, 313, 0); },
     "VL_MemToScreenScaledCoord: Destination rectangle out of bounds!"},
    {"MemToScreenScaled",
     [] {
         OpenTestScreen(640, 400);
         VL_MemToScreenScaledCoord(tinyPicture, 8, 8, 0, 385);
     },
     "VL_MemToScreenScaledCoord: Destination rectangle out of bounds!"},
    {"MemToScreenPart", [] { VL_MemToScreenScaledCoord(tinyPicture, 8, 8, 0, 0, 0, 197, 4, 4); },
     "VL_MemToScreenScaledCoord: Destination rectangle out of bounds!"},
    {"LatchToScreen", [] { VL_LatchToScreenScaledCoord(TinyLatch(), 0, 0, 8, 8, 313, 0); },
     "VL_LatchToScreenScaledCoord: Destination rectangle out of bounds!"},
};

class DestinationCheck : public ::testing::TestWithParam<CheckCase> {};

TEST_P(DestinationCheck, AbortsWithTheRoutinesMessage) {
    const CheckCase& c = GetParam();
    OpenTestScreen(320, 200);
    EXPECT_DEATH(c.call(), std::string("Assertion `.* && \"") + c.message + "\"' failed");
}

INSTANTIATE_TEST_SUITE_P(Primitives, DestinationCheck, ::testing::ValuesIn(kCheckCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DestinationCheck, QuotesTheCondition) {
    OpenTestScreen(320, 200);
    EXPECT_DEATH(VL_Plot(5, -2, 1),
                 "Assertion `x >= 0 && x < ScreenW\\(\\) && y >= 0 && y < ScreenH\\(\\) && "
                 "\"VL_Plot: Pixel out of bounds!\"' failed");
}

TEST(DestinationCheck, EdgesThatFitPass) {
    OpenTestScreen(320, 200);
    FillSurface(drawBuffer, 9);
    VL_Hlin(320, 0, 0, 1);  // empty line at the right edge: allowed, draws nothing
    VL_Vlin(0, 200, 0, 1);
    VL_BarScaledCoord(318, 198, 2, 2, 3);
    VL_Hlin(0, 199, 320, 4);
    VL_Plot(319, 0, 5);
    EXPECT_EQ(BufferPixel(319, 198), 3);
    EXPECT_EQ(BufferPixel(317, 198), 9);
    EXPECT_EQ(BufferPixel(0, 199), 4);
    EXPECT_EQ(BufferPixel(319, 199), 4);
    EXPECT_EQ(BufferPixel(319, 0), 5);
    EXPECT_EQ(VL_GetPixel(319, 0), 5);
}

// Scaled copies -------------------------------------------------------------------------

// An 8 x 3 picture whose every pixel is distinct: (x, y) holds 10 + y * 8 + x.
constexpr int kPicW = 8;
constexpr int kPicH = 3;
std::vector<std::uint8_t> PictureRows() {
    std::vector<std::uint8_t> rows(kPicW * kPicH);
    for (int i = 0; i < kPicW * kPicH; ++i) rows[i] = static_cast<std::uint8_t>(10 + i);
    return rows;
}

struct ScaledCase {
    std::uint32_t width, height;  // screen size giving scale factor 1, 2 or 3
};
const ScaledCase kScaledCases[] = {{320, 200}, {640, 400}, {960, 600}};

// Checks that the rectangle at (dx, dy) holds picture pixels (sx + i, sy + j)
// for i < w, j < h, each as an s x s block, and that the pixels just around it
// are still the background colour 1.
void ExpectScaledCopy(int dx, int dy, int sx, int sy, int w, int h) {
    const int s = static_cast<int>(scaleFactor);
    const std::vector<std::uint8_t> rows = PictureRows();
    for (int y = dy - 1; y <= dy + h * s; ++y) {
        for (int x = dx - 1; x <= dx + w * s; ++x) {
            const bool inside = x >= dx && x < dx + w * s && y >= dy && y < dy + h * s;
            const int expected =
                inside ? rows[(sy + (y - dy) / s) * kPicW + sx + (x - dx) / s] : 1;
            ASSERT_EQ(BufferPixel(x, y), expected) << "pixel " << x << "," << y << " scale " << s;
        }
    }
}

class ScaledCopy : public ::testing::TestWithParam<ScaledCase> {
protected:
    void SetUp() override {
        OpenTestScreen(GetParam().width, GetParam().height);
        FillSurface(drawBuffer, 1);
        planar = PlanarFromRows(PictureRows(), kPicW, kPicH);
    }
    std::vector<std::uint8_t> planar;
};

TEST_P(ScaledCopy, WholePicture) {
    VL_MemToScreenScaledCoord(planar.data(), kPicW, kPicH, 5, 7);
    ExpectScaledCopy(5, 7, 0, 0, kPicW, kPicH);
}

TEST_P(ScaledCopy, PartOfAPicture) {
    VL_MemToScreenScaledCoord(planar.data(), kPicW, kPicH, 3, 1, 20, 9, 4, 2);
    ExpectScaledCopy(20, 9, 3, 1, 4, 2);
}

TEST_P(ScaledCopy, PartOfALatch) {
    SDL_Surface* latch = SDL_CreateRGBSurface(0, kPicW, kPicH, 8, 0, 0, 0, 0);
    SDL_SetColors(latch, gamePalette, 0, 256);
    VL_MemToLatch(planar.data(), kPicW, kPicH, latch, 0, 0);
    VL_LatchToScreenScaledCoord(latch, 2, 1, 5, 2, 11, 4);
    ExpectScaledCopy(11, 4, 2, 1, 5, 2);
    SDL_FreeSurface(latch);
}

INSTANTIATE_TEST_SUITE_P(Scales, ScaledCopy, ::testing::ValuesIn(kScaledCases),
                         [](const auto& info) {
                             return "Scale" + std::to_string(info.param.width / 320);
                         });

TEST(LatchCopy, ClipsASourceRectangleCrossingTheLatchEdge) {
    for (const ScaledCase& c : {kScaledCases[0], kScaledCases[1]}) {
        OpenTestScreen(c.width, c.height);
        FillSurface(drawBuffer, 1);
        SDL_Surface* latch = SDL_CreateRGBSurface(0, kPicW, kPicH, 8, 0, 0, 0, 0);
        SDL_SetColors(latch, gamePalette, 0, 256);
        const std::vector<std::uint8_t> planar = PlanarFromRows(PictureRows(), kPicW, kPicH);
        VL_MemToLatch(planar.data(), kPicW, kPicH, latch, 0, 0);
        // Asks for 6 columns from column 5 of an 8-wide latch: 3 exist.
        VL_LatchToScreenScaledCoord(latch, 5, 0, 6, 1, 4, 4);
        ExpectScaledCopy(4, 4, 5, 0, 3, 1);
        SDL_FreeSurface(latch);
    }
}

TEST(LatchCopy, IntoLatchAtAnOffset) {
    OpenTestScreen(320, 200);
    SDL_Surface* latch = SDL_CreateRGBSurface(0, 64, 72, 8, 0, 0, 0, 0);
    FillSurface(latch, 2);
    const std::vector<std::uint8_t> planar = PlanarFromRows(PictureRows(), kPicW, kPicH);
    VL_MemToLatch(planar.data(), kPicW, kPicH, latch, 16, 40);
    const std::vector<std::uint8_t> rows = PictureRows();
    for (int y = 39; y <= 40 + kPicH; ++y) {
        for (int x = 15; x <= 16 + kPicW; ++x) {
            const bool inside = x >= 16 && x < 16 + kPicW && y >= 40 && y < 40 + kPicH;
            EXPECT_EQ(PixelOf(latch, x, y), inside ? rows[(y - 40) * kPicW + x - 16] : 2);
        }
    }
    SDL_FreeSurface(latch);
}

// Planar layout --------------------------------------------------------------------------

TEST(PlanarLayout, MungeMovesEachPixelToItsPlane) {
    // 8 x 8, pixel (x, y) = y * 8 + x: pixel (5, 1) = 13 must land at byte
    // 2 * (1 + 8 * 1) + 1 = 19.
    std::vector<std::uint8_t> picture(64);
    for (int i = 0; i < 64; ++i) picture[i] = static_cast<std::uint8_t>(i);
    VL_MungePic(picture.data(), 8, 8);
    EXPECT_EQ(picture[19], 13);
    EXPECT_EQ(VL_PlanarIndex(5, 1, 8, 8), 19u);
    EXPECT_EQ(picture[0], 0);   // plane 0 starts with (0, 0)
    EXPECT_EQ(picture[1], 4);   // then (4, 0)
    EXPECT_EQ(picture[16], 1);  // plane 1 starts with (1, 0)
    EXPECT_EQ(picture[63], 63);
}

TEST(PlanarLayout, MungedPictureDrawsAsTheOriginalRows) {
    OpenTestScreen(320, 200);
    FillSurface(drawBuffer, 1);
    std::vector<std::uint8_t> picture = PictureRows();
    VL_MungePic(picture.data(), kPicW, kPicH);
    VL_MemToScreenScaledCoord(picture.data(), kPicW, kPicH, 30, 30);
    ExpectScaledCopy(30, 30, 0, 0, kPicW, kPicH);
}

TEST(PlanarLayout, MungeRefusesAWidthNotDivisibleByFour) {
    std::uint8_t picture[12] = {};
    EXPECT_EXIT(
        {
            SendOutputToDeathTest();
            VL_MungePic(picture, 6, 2);
        },
        ::testing::ExitedWithCode(1), "^VL_MungePic: Not divisable by 4!\n");
}

// Fades -----------------------------------------------------------------------------------

using Palette = std::array<SDL_Color, 256>;

class Fade : public ::testing::Test {
protected:
    void SetUp() override {
        OpenTestScreen(320, 200);
        VL_SetPaletteObserver([this](const SDL_Color* colours) {
            Palette p;
            std::copy(colours, colours + 256, p.begin());
            sent.push_back(p);
        });
        ResetSleptMilliseconds();
    }
    void TearDown() override { VL_SetPaletteObserver(nullptr); }
    std::vector<Palette> sent;
};

TEST_F(Fade, ToColourStepsFromTheCurrentColoursAndEndsOnTheTarget) {
    VL_Plot(1, 1, 15);
    VL_FadeToColor(0, 255, 63, 63, 63, 3);

    ASSERT_EQ(sent.size(), 4u);  // three steps and the final palette
    // Entry 1 is (0, 0, 170): steps i/3 of the way to white, truncated.
    const int expectedBlue[3] = {170, 170 + 85 * 1 / 3, 170 + 85 * 2 / 3};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(sent[i][1].r, 255 * i / 3) << "step " << i;
        EXPECT_EQ(sent[i][1].b, expectedBlue[i]) << "step " << i;
    }
    EXPECT_EQ(sent[0][200].g, gamePalette[200].g);  // step 0 repeats the start
    for (const SDL_Color& c : sent[3]) {
        EXPECT_EQ(c.r, 255);
        EXPECT_EQ(c.g, 255);
        EXPECT_EQ(c.b, 255);
    }
    EXPECT_TRUE(paletteFaded);
    EXPECT_EQ(currentPalette[77].r, 255);
    EXPECT_EQ(SleptMilliseconds(), 8u * 4);
    EXPECT_EQ(BufferPixel(1, 1), 15);  // the buffer is never touched
}

TEST_F(Fade, PartialRangeStillEndsWithEveryEntryAtTheTarget) {
    VL_FadeToColor(16, 31, 0, 0, 0, 2);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[1][15].r, 255);          // outside the range: untouched while stepping
    EXPECT_EQ(sent[1][16].r, 0xF6 / 2);     // inside: half way to black
    EXPECT_EQ(sent[2][15].r, 0);            // the final palette is all black
    EXPECT_EQ(sent[2][255].b, 0);
}

TEST_F(Fade, ZeroStepsJumpsToTheFinalColours) {
    VL_FadeToColor(0, 255, 0, 0, 0, 0);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][15].r, 0);
    EXPECT_TRUE(paletteFaded);
    EXPECT_EQ(SleptMilliseconds(), 8u);
}

TEST_F(Fade, ToPaletteComesBackToTheGamePalette) {
    VL_FadeOut(30);
    sent.clear();
    VL_FadeToPalette(0, 255, gamePalette, 2);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0][15].r, 0);             // from black
    EXPECT_EQ(sent[1][15].r, 255 / 2);       // half way
    EXPECT_EQ(sent[2][14].b, 0x55);          // and exactly the game palette
    EXPECT_EQ(0, std::memcmp(sent[2].data(), gamePalette, sizeof gamePalette));
    EXPECT_FALSE(paletteFaded);
    EXPECT_EQ(0, std::memcmp(currentPalette, gamePalette, sizeof gamePalette));
}

// Full screen on a desktop -----------------------------------------------------------

// The game's 320 x 240 screen shown on X screens of other sizes, with a
// window manager (when one is installed) and without: the whole picture,
// scaled to the screen's height or width at its own aspect, centred, black
// around it. The notice screen is compared, sampled at the centre of every
// scaled pixel, with its golden image at the game's size.
struct DesktopCase {
    int width, height;
    bool windowManager;
};

class FullScreenDesktop : public ::testing::TestWithParam<DesktopCase> {};

// Where the picture lies on a screen of the case's size.
struct PictureRect {
    int x, y, w, h;
};
PictureRect Fitted(int width, int height) {
    if (width * 240 >= height * 320) {
        const int w = height * 320 / 240;
        return {(width - w) / 2, 0, w, height};
    }
    const int h = width * 240 / 320;
    return {0, (height - h) / 2, width, h};
}

// The captured pixel at the centre of game pixel (gx, gy).
const std::uint8_t* Sample(const RgbImage& image, const PictureRect& r, int gx, int gy) {
    const int x = r.x + (2 * gx + 1) * r.w / 640;
    const int y = r.y + (2 * gy + 1) * r.h / 480;
    return &image.rgb[3 * (static_cast<std::size_t>(y) * image.width + x)];
}

bool SampleIs(const RgbImage& image, const PictureRect& r, int gx, int gy, int colour) {
    const std::uint8_t* p = Sample(image, r, gx, gy);
    return p[0] == gamePalette[colour].r && p[1] == gamePalette[colour].g && p[2] == gamePalette[colour].b;
}

// Empty when the capture shows the golden screen fitted into r with black
// around it, else the first difference.
std::string CompareFitted(const RgbImage& image, const PictureRect& r, const IndexedImage& golden) {
    for (int gy = 0; gy < golden.height; ++gy) {
        for (int gx = 0; gx < golden.width; ++gx) {
            const SDL_Color& want = golden.palette[golden.pixels[static_cast<std::size_t>(gy) * golden.width + gx]];
            const std::uint8_t* got = Sample(image, r, gx, gy);
            if (got[0] != want.r || got[1] != want.g || got[2] != want.b) {
                return "game pixel " + std::to_string(gx) + "," + std::to_string(gy) + " is " + std::to_string(got[0]) +
                       "," + std::to_string(got[1]) + "," + std::to_string(got[2]);
            }
        }
    }
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h) continue;
            const std::uint8_t* p = &image.rgb[3 * (static_cast<std::size_t>(y) * image.width + x)];
            if (p[0] != 0 || p[1] != 0 || p[2] != 0)
                return "screen pixel " + std::to_string(x) + "," + std::to_string(y) + " outside the picture is not black";
        }
    }
    return "";
}

TEST_P(FullScreenDesktop, ShowsTheWholePictureCentredAtItsAspect) {
#ifdef BRACKMOOR_TEST_EMULATOR
    GTEST_SKIP() << "drives the game on the host's X server: runs in the desktop build";
#endif
    const DesktopCase c = GetParam();
    const std::string stockSet = std::string(BRACKMOOR_BINARY_DIR) + "/stockdata";
    const std::string missing = MissingXTools();
    if (!missing.empty()) GTEST_SKIP() << "needs " << missing;
    if (!std::filesystem::exists(stockSet + "/vswap.bk6")) GTEST_SKIP() << "no stock data set built";
    const std::string openbox = FindTool("openbox");
    if (c.windowManager && openbox.empty()) GTEST_SKIP() << "needs openbox";

    ScratchDir work, data;
    data.CopyFrom(stockSet);
    XSession x;
    ASSERT_TRUE(x.Start(work.path(), c.width, c.height)) << "no virtual display";
    ChildProcess manager, game;
    if (c.windowManager) {
        Launch wm;
        wm.path = openbox;
        wm.directory = work.path();
        wm.env = {{"DISPLAY", x.display()}};
        wm.output = work.File("wm.out");
        wm.errors = wm.output;
        ASSERT_TRUE(manager.Start(wm));
        // A manager that comes up after the game takes its window over
        // anyway; the pause only makes the usual order likely.
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    }
    const Launch launch = x.GameLaunch(data.path(), work.File("game.out"));
    ASSERT_TRUE(game.Start(launch));

    const PictureRect r = Fitted(c.width, c.height);
    // The sign-on prompt: "Press a key" in yellow under the 200-line picture.
    auto promptShown = [&](const RgbImage& now) {
        if (!SampleIs(now, r, 0, 0, 152)) return false;
        for (int gx = 100; gx < 220; ++gx)
            for (int gy = 190; gy < 198; ++gy)
                if (SampleIs(now, r, gx, gy, 14)) return true;
        return false;
    };
    RgbImage image;
    const bool prompted = x.WaitForScreen(promptShown, &image, 30);
    if (!prompted) WriteRgbPng(std::string(BRACKMOOR_BINARY_DIR) + "/fullscreen-prompt-seen.png", image);
    ASSERT_TRUE(prompted) << "no sign-on prompt where the fitted picture lies; program said: "
                          << work.Read("game.out");
    IndexedImage notice;
    ASSERT_TRUE(ReadIndexedPng(GoldenPath("notice_screen"), &notice));
    std::string difference;
    bool matched = false;
    for (int attempt = 0; attempt < 3 && !matched; ++attempt) {
        ASSERT_TRUE(x.TapUntilGone("space", [&](const RgbImage& now) { return SampleIs(now, r, 0, 0, 152); }));
        matched = x.WaitForScreen(
            [&](const RgbImage& now) {
                difference = CompareFitted(now, r, notice);
                return difference.empty();
            },
            &image, 20);
        // A look taken while the window manager redrew can miss the sign-on
        // and make a tap the game never took seem taken: the sign-on still
        // there means another tap, anything else is the answer.
        if (!matched && !promptShown(image)) break;
    }
    if (!matched) {
        const std::string seen = std::string(BRACKMOOR_BINARY_DIR) + "/fullscreen-" + std::to_string(c.width) + "x" +
                                 std::to_string(c.height) + (c.windowManager ? "-wm" : "") + "-seen.png";
        WriteRgbPng(seen, image);
        FAIL() << "the notice screen is not shown fitted: " << difference << "; seen in " << seen;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, FullScreenDesktop,
                         ::testing::Values(DesktopCase{640, 480, false}, DesktopCase{1920, 1080, false},
                                           DesktopCase{640, 480, true}, DesktopCase{1920, 1080, true}),
                         [](const ::testing::TestParamInfo<DesktopCase>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) +
                                    (info.param.windowManager ? "WithWindowManager" : "Bare");
                         });

}  // namespace
