// Start-up: its first failures in their order, the sign-on picture and its
// decorations, the notice screen and the title screens at the screen sizes
// that move them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/graphicsfile.h"
#include "frame/signon.h"
#include "platform/input.h"
#include "render/pictures.h"
#include "render/video.h"
#include "sound/soundmanager.h"
#include "support/fixture_dataset.h"
#include "support/graphics_fixture.h"
#include "support/png.h"
#include "support/program.h"
#include "support/screen.h"
#include "ui/text.h"

namespace {

// The first failures -------------------------------------------------------------------

TEST(StartUp, LooksForTheDataBeforeStartingSdl) {
    // No data files and no usable video driver: the data set is missing first.
    ProgramOptions options;
    options.env = {{"SDL_VIDEODRIVER", "no-such-driver"}};
    const ProgramRun run = RunProgram(options);
    // The whole output is compared, so any SDL message printed before or after this one fails the
    // test too.
    EXPECT_EQ(run.output, "NO BRACKMOOR 3-D DATA FILES to be found!\n");
    EXPECT_EQ(run.status, 1);
}

TEST(StartUp, ReportsAnSdlThatCannotStart) {
    ScratchDir dir;
    // With a data set in place the run gets past the check for data files, so the unusable video
    // driver is the first thing left to fail.
    WriteFixtureDataSet(dir.path());
    ProgramOptions options;
    options.env = {{"SDL_VIDEODRIVER", "no-such-driver"}};
    const ProgramRun run = RunProgram(options, &dir);
    // Searching with rfind from position 0 can match only at the very start, which makes this a
    // prefix test. The rest of the message is left open, since its wording belongs to SDL.
    EXPECT_EQ(run.output.rfind("Unable to init SDL: ", 0), 0u) << run.output;
    EXPECT_EQ(run.output.back(), '\n');
    EXPECT_EQ(run.status, 1);
}

// The sign-on screen ---------------------------------------------------------------------

TEST(SignOn, PictureGoesThroughThePlanarCopyUnchanged) {
    std::vector<std::uint8_t> painted(kSignOnWidth * kSignOnHeight);
    PaintSignOnPicture(painted.data());
    OpenTestScreen(640, 480);
    DrawSignOnScreen();
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            // At 640 x 480 each art pixel covers a 2 x 2 block, and the lower right pixel of the
            // block is the one read: art pixel (319, 199) is checked at (639, 399). The buffer
            // rows from 400 down are not looked at.
            ASSERT_EQ(BufferPixel(2 * x + 1, 2 * y + 1), painted[y * 320 + x]) << x << "," << y;
        }
    }
}

TEST(SignOn, PromptStripSharesTheTopLeftColour) {
    // The prompt fills (0, 189, 300, 11) with the top-left colour; the
    // picture must be that colour there too, or the strip would show.
    std::vector<std::uint8_t> painted(kSignOnWidth * kSignOnHeight);
    PaintSignOnPicture(painted.data());
    // Rows 189 to 199 are the 11 lines of the strip. The full width of 320 is checked, 20 columns
    // more than the prompt fills.
    for (int y = 189; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) ASSERT_EQ(painted[y * 320 + x], painted[0]) << x << "," << y;
    }
}

TEST(SignOn, PictureWithDecorationsMatchesItsGoldenImage) {
    OpenTestScreen(320, 200);
    IN_UseTestJoystick([] { return TestJoystickState{}; });
    // The flag is global, so it is put back, and the test joystick removed, before the first
    // assertion: a failing ASSERT leaves the test at once and would otherwise carry the changed
    // state into later tests.
    const bool digi = digiDevicePresent;
    digiDevicePresent = true;
    DrawSignOnScreen();
    DrawSignOnDecorations();
    digiDevicePresent = digi;
    IN_UseTestJoystick(nullptr);

    IndexedImage seen;
    seen.width = 320;
    seen.height = 200;
    // At 320 x 200 one art pixel is one buffer pixel, so the surface can be stored as the image
    // without scaling.
    seen.pixels = SurfacePixels(drawBuffer);
    std::copy(gamePalette, gamePalette + 256, seen.palette.begin());
    const std::string golden = GoldenPath("signon_screen");
    // When goldens are being made, the picture is written and nothing is compared.
    if (UpdatingGoldens()) {
        ASSERT_TRUE(WriteIndexedPng(golden, seen));
        return;
    }
    IndexedImage expected;
    ASSERT_TRUE(ReadIndexedPng(golden, &expected)) << golden;
    // Only the palette indices are compared; a change in the palette alone does not fail here.
    EXPECT_TRUE(seen.pixels == expected.pixels) << "the sign-on screen differs from " << golden;
}

struct IndicatorCase {
    const char* name;
    bool joystick, digitized, fm;
    bool lit[3];  // joystick (y 105), FM (128), digitized (151)
};

// The second row has all three devices present but expects the FM light dark: digitized sound
// takes precedence, and FM lights only without it.
const IndicatorCase kIndicatorCases[] = {
    {"Nothing", false, false, false, {false, false, false}},
    {"JoystickAndDigitized", true, true, true, {true, false, true}},
    {"FmWithoutDigitized", false, false, true, {false, true, false}},
    {"DigitizedOnly", false, true, false, {false, false, true}},
};

class SignOnIndicators : public ::testing::TestWithParam<IndicatorCase> {};

TEST_P(SignOnIndicators, LightForTheHardwareFound) {
    const IndicatorCase& c = GetParam();
    OpenTestScreen(640, 400);
    // Colour 1 marks what the drawing has not touched, so an unlit indicator and the gaps around
    // the gauges read back as 1.
    FillSurface(drawBuffer, 1);
    if (c.joystick) IN_UseTestJoystick([] { return TestJoystickState{}; });
    const bool digi = digiDevicePresent, fm = fmChipPresent;
    digiDevicePresent = c.digitized;
    fmChipPresent = c.fm;
    DrawSignOnDecorations();
    digiDevicePresent = digi;
    fmChipPresent = fm;
    IN_UseTestJoystick(nullptr);

    const int rows[3] = {105, 128, 151};
    for (int i = 0; i < 3; ++i) {
        // A 12 x 2 bar of colour 14 at x 164, in art units (scale 2 here).
        EXPECT_EQ(BufferPixel(2 * 164, 2 * rows[i]), c.lit[i] ? 14 : 1) << "indicator " << i;
        // The first check reads the bar's top left pixel, this one its bottom right: for the
        // joystick row that is (351, 213). The next reads the column just past the right edge,
        // which must stay background, lit or not.
        EXPECT_EQ(BufferPixel(2 * 176 - 1, 2 * rows[i] + 3), c.lit[i] ? 14 : 1) << "indicator " << i;
        EXPECT_EQ(BufferPixel(2 * 176, 2 * rows[i]), 1);
    }
    // The gauges: ten bars in each of three columns, 108 at the bottom.
    for (int x : {49, 89, 129}) {
        for (int bar = 0; bar < 10; ++bar) {
            const int y = 163 - 8 * bar;
            EXPECT_EQ(BufferPixel(2 * x, 2 * y), 108 - bar);
            EXPECT_EQ(BufferPixel(2 * (x + 6) - 1, 2 * (y + 5) - 1), 108 - bar);
            EXPECT_EQ(BufferPixel(2 * (x + 6), 2 * y), 1);
            EXPECT_EQ(BufferPixel(2 * x, 2 * (y + 5)), 1);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Hardware, SignOnIndicators, ::testing::ValuesIn(kIndicatorCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Notice and title screens --------------------------------------------------------------

struct LayoutCase {
    std::uint32_t width, height;
    int artTop;      // art line of the title pictures' first row
    int noticeText;  // art line where the notice text starts
    int noticeBottom;  // art lines of the notice's background
};

const LayoutCase kLayouts[] = {
    {320, 240, 20, 70, 240},
    {320, 200, 0, 50, 200},
    {640, 480, 20, 70, 240},
    {640, 400, 0, 50, 200},
};

class ScreenLayout : public ::testing::TestWithParam<LayoutCase> {
protected:
    void SetUp() override {
        const LayoutCase& c = GetParam();
        OpenTestScreen(c.width, c.height);
        ResetGraphics();
        // Read only after the screen is opened, because the scale depends on its size. The tests
        // multiply art coordinates by it to reach buffer pixels.
        s = static_cast<int>(scaleFactor);
        FillSurface(drawBuffer, 1);
    }
    int s = 1;
};

TEST_P(ScreenLayout, TitlePicturesSitLowerOnTallScreens) {
    const LayoutCase& c = GetParam();
    InstallPlainPicture(100, 320, 100, 32);
    InstallPlainPicture(99, 320, 80, 144);
    DrawTitleScreen(false);
    for (int y = 0; y < static_cast<int>(c.height) / s; ++y) {
        int expected = 0;  // cleared when the height is no multiple of 200
        if (y >= c.artTop && y < c.artTop + 100) expected = 32;
        if (y >= c.artTop + 100 && y < c.artTop + 180) expected = 144;
        if (c.height % 200 == 0 && (y < c.artTop || y >= c.artTop + 180)) expected = 1;
        ASSERT_EQ(BufferPixel(0, y * s), expected) << "art line " << y;
        ASSERT_EQ(BufferPixel(c.width - 1, y * s + s - 1), expected) << "art line " << y;
    }
    EXPECT_EQ(graphicsChunks[100], nullptr);  // released after drawing
    EXPECT_EQ(graphicsChunks[99], nullptr);

    InstallPlainPicture(101, 320, 200, 104);
    // Filling again removes the first title screen, so the row above the single picture shows
    // whether this call cleared anything.
    FillSurface(drawBuffer, 1);
    DrawTitleScreen(true);
    EXPECT_EQ(BufferPixel(0, c.artTop * s), 104);
    EXPECT_EQ(BufferPixel(0, (c.artTop + 200) * s - 1), 104);
    if (c.artTop > 0) {
        EXPECT_EQ(BufferPixel(0, c.artTop * s - 1), 1);  // no clearing for 101
    }
}

TEST_P(ScreenLayout, NoticeTextStartsLowerOnTallScreens) {
    const LayoutCase& c = GetParam();
    InstallBlockFont(2, 8, 6, "", true);
    DrawNoticeScreen();
    EXPECT_EQ(fontNumber, 1);
    EXPECT_EQ(BufferPixel(0, 0), 41);
    EXPECT_EQ(BufferPixel(0, (c.noticeBottom - 1) * s), 41);
    EXPECT_EQ(BufferPixel(0, 10 * s), 0);  // the black stripe, 24 lines
    EXPECT_EQ(BufferPixel(0, 33 * s), 0);
    EXPECT_EQ(BufferPixel(0, 34 * s), 41);
    EXPECT_EQ(BufferPixel(319 * s, 32 * s), 44);  // its line
    EXPECT_EQ(BufferPixel(110 * s, 15 * s), 71);  // "Attention"
    EXPECT_EQ(BufferPixel(109 * s, 15 * s), 0);
    EXPECT_EQ(BufferPixel(40 * s, c.noticeText * s), 22);  // "Please ..."
    EXPECT_EQ(BufferPixel(40 * s, (c.noticeText - 1) * s), 41);
    EXPECT_EQ(BufferPixel(39 * s, c.noticeText * s), 41);
    EXPECT_EQ(windowX, 40);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScreenLayout, ::testing::ValuesIn(kLayouts), [](const auto& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
});

}  // namespace
