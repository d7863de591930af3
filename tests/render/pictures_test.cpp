// Pictures, latches, bars and lines in art units, and the dissolve: its
// order, its frame budget and its abort.
#include <gtest/gtest.h>

#include <vector>

#include "base/clock.h"
#include "data/graphicsfile.h"
#include "platform/input.h"
#include "render/pictures.h"
#include "render/video.h"
#include "support/exit_watch.h"
#include "support/graphics_fixture.h"
#include "support/screen.h"

namespace {

// Latches ---------------------------------------------------------------------------

// Pictures 103..146, each a plain colour (its chunk number) and of a size that
// tells them apart.
void InstallLatchedPictures() {
    // Widths cycle through 8, 12 and 16, so each is the multiple of four a latch needs and
    // neighbouring chunks never share one; heights run from 8 to 12. Chunk 103, for example, is
    // 12x11, since 103 % 3 is 1 and 103 % 5 is 3.
    for (int chunk = kFirstLatchedPicture; chunk <= kLastLatchedPicture; ++chunk) {
        InstallPlainPicture(chunk, 8 + 4 * (chunk % 3), 8 + chunk % 5, static_cast<std::uint8_t>(chunk));
    }
}

// The fixture stops short of VH_BuildLatches: the chunks are loaded but not yet latched, and each
// test makes that call itself before it looks at latchSurfaces.
class Latches : public ::testing::Test {
protected:
    void SetUp() override {
        OpenTestScreen(320, 200);
        ResetGraphics();
        InstallNumberedTiles();
        InstallLatchedPictures();
    }
};

TEST_F(Latches, HoldTheTilesAndPicturesAndReleaseTheChunks) {
    VH_BuildLatches();
    SDL_Surface* tiles = latchSurfaces[0];
    ASSERT_NE(tiles, nullptr);
    // 72 tiles of 8x8 lie eight to a row in nine rows, hence 64x72. Tile 9 is at column 1, row 1
    // and covers (8,8) to (15,15); its first and last pixels are both tested, so a tile shifted by
    // one pixel fails.
    EXPECT_EQ(tiles->w, 64);
    EXPECT_EQ(tiles->h, 72);
    for (int t = 0; t < 72; ++t) {
        EXPECT_EQ(PixelOf(tiles, 8 * (t % 8), 8 * (t / 8)), 100 + t) << "tile " << t;
        EXPECT_EQ(PixelOf(tiles, 8 * (t % 8) + 7, 8 * (t / 8) + 7), 100 + t) << "tile " << t;
    }
    // Slot 0 holds the tile sheet and pictures begin at slot 103 - 101 = 2, which leaves slot 1
    // empty.
    EXPECT_EQ(latchSurfaces[1], nullptr);
    for (int chunk = kFirstLatchedPicture; chunk <= kLastLatchedPicture; ++chunk) {
        SDL_Surface* latch = latchSurfaces[chunk - 101];
        ASSERT_NE(latch, nullptr);
        EXPECT_EQ(latch->w, 8 + 4 * (chunk % 3));
        EXPECT_EQ(latch->h, 8 + chunk % 5);
        EXPECT_EQ(PixelOf(latch, latch->w - 1, latch->h - 1), chunk);
        // Latching moves a picture out of its chunk, so after the build it can be drawn only
        // through its latch.
        EXPECT_EQ(graphicsChunks[chunk], nullptr) << "chunk " << chunk << " kept";
    }
    EXPECT_EQ(graphicsChunks[kTileChunk], nullptr);
}

TEST_F(Latches, DrawAtTheirPositionsAtEveryScale) {
    for (std::uint32_t s : {1u, 2u}) {
        // The latches themselves keep their art size at either scale; only the drawing enlarges
        // them. Everything is installed again for each scale because the previous build released
        // the chunks.
        OpenTestScreen(320 * s, 200 * s);
        ResetGraphics();
        InstallNumberedTiles();
        InstallLatchedPictures();
        VH_BuildLatches();
        FillSurface(drawBuffer, 1);

        VH_DrawLatchedTile(16, 24, 9);  // tile 9 at art (16, 24)
        EXPECT_EQ(BufferPixel(16 * s, 24 * s), 109);
        EXPECT_EQ(BufferPixel(24 * s - 1, 32 * s - 1), 109);
        EXPECT_EQ(BufferPixel(24 * s, 24 * s), 1);
        EXPECT_EQ(BufferPixel(16 * s - 1, 24 * s), 1);

        // Picture 146 is 16x9 (146 % 3 is 2, 146 % 5 is 1). At scale 2 it therefore covers screen
        // columns 64 to 95 and rows 200 to 217.
        VH_DrawLatchedPicture(4, 100, 146);  // latch x 4 = art x 32
        SDL_Surface* latch = latchSurfaces[45];
        EXPECT_EQ(BufferPixel(32 * s, 100 * s), 146);
        EXPECT_EQ(BufferPixel((32 + latch->w) * s - 1, (100 + latch->h) * s - 1), 146);
        EXPECT_EQ(BufferPixel((32 + latch->w) * s, 100 * s), 1);

        // Here x counts steps of eight screen pixels and y single ones, so (2, 7) lands on (16, 7)
        // at both scales.
        VH_DrawLatchedPictureAt(2, 7, 103);  // screen (16, 7), unscaled position
        EXPECT_EQ(BufferPixel(16, 7), 103);
        EXPECT_EQ(BufferPixel(15, 7), 1);
        EXPECT_EQ(BufferPixel(16, 6), 1);
    }
}

// The message is a regular expression matched against what the child process writes to standard
// error. With present false the chunk is freed after its size is set, so only its absence can be
// at fault.
struct BadPictureCase {
    const char* name;
    int width, height;
    bool present;
    const char* message;
};

// Each row breaks one rule: 6 is no multiple of four, 324 is one but exceeds the 320 columns, and
// 0 passes both of those tests yet holds nothing.
const BadPictureCase kBadPictures[] = {
    {"WidthNotFourfold", 6, 8, true, "^vgagraph.bk6: picture 120 has the size 6x8\n"},
    {"TooWide", 324, 8, true, "^vgagraph.bk6: picture 120 has the size 324x8\n"},
    {"Empty", 0, 0, true, "^vgagraph.bk6: picture 120 has the size 0x0\n"},
    {"Missing", 8, 8, false, "^vgagraph.bk6: picture 120 is missing\n"},
};

class BadLatchedPicture : public ::testing::TestWithParam<BadPictureCase> {};

TEST_P(BadLatchedPicture, EndsTheProgramNamingTheFile) {
    const BadPictureCase& c = GetParam();
    // The block runs in a child process, so the broken graphics state never reaches later tests.
    // Size 120 is changed only after all pictures are installed, since installing one sets its
    // size too.
    EXPECT_EXIT(
        {
            SendOutputToDeathTest();
            OpenTestScreen(320, 200);
            ResetGraphics();
            InstallNumberedTiles();
            InstallLatchedPictures();
            SetPictureSize(120, c.width, c.height);
            if (!c.present) CA_FreeGraphicsChunk(120);
            VH_BuildLatches();
        },
        ::testing::ExitedWithCode(1), c.message);
}

INSTANTIATE_TEST_SUITE_P(Sizes, BadLatchedPicture, ::testing::ValuesIn(kBadPictures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Pictures, PictureShorterThanItsSizeEndsTheProgram) {
    EXPECT_EXIT(
        {
            SendOutputToDeathTest();
            OpenTestScreen(320, 200);
            ResetGraphics();
            SetPictureSize(30, 16, 16);
            InstallChunk(30, std::vector<std::uint8_t>(255, 7));
            VH_DrawPicture(0, 0, 30);
        },
        ::testing::ExitedWithCode(1), "^vgagraph.bk6: picture 30 holds 255 bytes; 16x16 needs 256\n");
}

// The picture has all its bytes and its width fits exactly; only 100 + 120 = 220 rows against 200
// can end the program.
TEST(Pictures, PictureTooBigForItsPlaceEndsTheProgram) {
    EXPECT_EXIT(
        {
            SendOutputToDeathTest();
            OpenTestScreen(320, 200);
            ResetGraphics();
            InstallPlainPicture(99, 320, 120, 7);  // the lower title part, 20 lines too tall
            VH_DrawPicture(0, 100, 99);
        },
        ::testing::ExitedWithCode(1),
        "^vgagraph.bk6: picture 99 \\(320x120\\) does not fit the screen at 0,100\n");
}

// Pictures, bars and lines ------------------------------------------------------------------

TEST(Pictures, DrawPictureRoundsXDownToEightButDrawPictureAtDoesNot) {
    for (std::uint32_t s : {1u, 2u}) {
        OpenTestScreen(320 * s, 200 * s);
        ResetGraphics();
        InstallPlainPicture(30, 4, 2, 77);
        FillSurface(drawBuffer, 1);
        // 13 rounds down to 8 before scaling, so at scale 2 the 4x2 picture covers columns 16 to
        // 23 and rows 10 to 13.
        VH_DrawPicture(13, 5, 30);
        EXPECT_EQ(BufferPixel(8 * s, 5 * s), 77);
        EXPECT_EQ(BufferPixel(12 * s - 1, 7 * s - 1), 77);
        EXPECT_EQ(BufferPixel(12 * s, 5 * s), 1);
        EXPECT_EQ(BufferPixel(8 * s - 1, 5 * s), 1);

        FillSurface(drawBuffer, 1);
        // The position is in screen pixels but the size still scales: at scale 2 the picture
        // covers columns 13 to 20 and rows 5 to 8.
        VH_DrawPictureAt(13, 5, 30);
        EXPECT_EQ(BufferPixel(12, 5), 1);
        EXPECT_EQ(BufferPixel(13, 5), 77);
        EXPECT_EQ(BufferPixel(13 + 4 * s - 1, 5 + 2 * s - 1), 77);
        EXPECT_EQ(BufferPixel(13 + 4 * s, 5), 1);
    }
}

TEST(BarsAndLines, CoverBothEndPointsInArtUnits) {
    for (int s : {1, 2, 3}) {
        OpenTestScreen(320 * s, 200 * s);
        FillSurface(drawBuffer, 1);
        VH_Hlin(5, 5, 10, 40);  // one unit: an s x s block
        VH_Vlin(20, 22, 30, 41);  // three units down
        VH_Bar(50, 60, 3, 2, 42);
        // Dividing a screen pixel by s gives its art unit, so one set of expectations serves every
        // scale. At scale 3 the bar covers columns 150 to 158 and rows 180 to 185. Lines include
        // both ends, while the bar takes a width and a height.
        for (int y = 0; y < 200 * s; ++y) {
            for (int x = 0; x < 100 * s; ++x) {
                int expected = 1;
                if (x / s == 5 && y / s == 10) expected = 40;
                if (x / s == 30 && y / s >= 20 && y / s <= 22) expected = 41;
                if (x / s >= 50 && x / s < 53 && y / s >= 60 && y / s < 62) expected = 42;
                ASSERT_EQ(BufferPixel(x, y), expected) << x << "," << y << " scale " << s;
            }
        }
    }
}

// Dissolve ----------------------------------------------------------------------------------

TEST(Dissolve, ARectangleOf320By200TakesTwentyPassesOf3200Pixels) {
    constexpr int kW = 320, kH = 200;
    std::vector<std::uint8_t> source(kW * kH, 5);
    std::vector<std::uint8_t> dest(kW * kH, 0);
    // One state must carry through all the passes, as it holds the place in the sequence where the
    // next pass resumes.
    DissolveState state;
    for (int pass = 0; pass < 20; ++pass) {
        std::uint32_t copied = 0;
        const bool complete = VH_DissolveStep(state, source.data(), kW, dest.data(), kW, 0, 0, kW,
                                              kH, 3200, &copied);
        EXPECT_EQ(copied, 3200u) << "pass " << pass;
        // The sequence's last value before 0 is 1, pixel (0, 1): the pass that
        // copies the last pixel is the one that completes.
        EXPECT_EQ(complete, pass == 19) << "pass " << pass;
    }
    EXPECT_EQ(state.r, 0u);
    // The passes copied 20 x 3200 = 64000 pixels, exactly the rectangle's area, so finding every
    // pixel set also proves that none was copied twice.
    for (std::size_t i = 0; i < dest.size(); ++i) ASSERT_EQ(dest[i], 5) << "pixel " << i;
}

TEST(Dissolve, TheSequenceMissesOnlyOneSpotOfTheWholeSquare) {
    constexpr int kSide = 1024;
    std::vector<std::uint8_t> source(kSide * kSide, 1);
    std::vector<std::uint8_t> dest(kSide * kSide, 0);
    DissolveState state;
    std::uint32_t copied = 0;
    // The budget exceeds the square's 1048576 pixels, so a single call runs the sequence to its
    // end.
    EXPECT_TRUE(VH_DissolveStep(state, source.data(), kSide, dest.data(), kSide, 0, 0, kSide, kSide,
                                0xFFFFFFFFu, &copied));
    EXPECT_EQ(copied, 1048575u);
    EXPECT_EQ(dest[0 * kSide + 896], 0);  // (896, 0): the value 0xE0000 never comes
    EXPECT_EQ(dest[0 * kSide + 895], 1);
}

TEST(Dissolve, CopiesOnlyItsRectangleAndTakesItsFrames) {
    OpenTestScreen(320, 200);
    for (int y = 0; y < 200; ++y) {
        // The colours run from 1 to 200, never the background's 0, and differ between neighbours,
        // so a missing or shifted copy shows.
        for (int x = 0; x < 320; ++x) VL_Plot(x, y, (x + y) % 200 + 1);
    }
    FillSurface(displaySurface, 0);
    ResetSleptMilliseconds();
    EXPECT_FALSE(VH_Dissolve(drawBuffer, displaySurface, 10, 20, 100, 50, 20, false));
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            const bool inside = x >= 10 && x < 110 && y >= 20 && y < 70;
            ASSERT_EQ(PixelOf(displaySurface, x, y), inside ? BufferPixel(x, y) : 0) << x << "," << y;
        }
    }
    // 20 frames of 1/70 s were waited for (the 21st pass only finishes the
    // sequence); each wait is rounded down to whole milliseconds.
    EXPECT_GE(SleptMilliseconds(), 19u * 1000 / 70);
    // Twenty frames last about 285 ms, or 280 when each wait is cut to 14 ms; the limits of 271
    // and 300 leave about one frame either way.
    EXPECT_LE(SleptMilliseconds(), 21u * 1000 / 70);
}

TEST(Dissolve, AbortShowsTheWholeDrawBuffer) {
    OpenTestScreen(320, 200);
    FillSurface(drawBuffer, 9);
    FillSurface(displaySurface, 0);
    // The button is up when the dissolve arms its test, then pressed and let go.
    int reads = 0;
    IN_UseTestJoystick([&reads] {
        ++reads;
        return TestJoystickState{reads == 2 ? 1u : 0u, 0, 0};
    });
    // The rectangle is only 64x64, yet an abort must bring over the entire buffer, outside the
    // rectangle as well.
    EXPECT_TRUE(VH_Dissolve(drawBuffer, displaySurface, 0, 0, 64, 64, 70, true));
    // The reader refers to the local counter, so it must be removed before the test returns.
    IN_UseTestJoystick(nullptr);
    EXPECT_EQ(SurfacePixels(displaySurface), SurfacePixels(drawBuffer));
}

TEST(Dissolve, NotAbortableIgnoresInput) {
    OpenTestScreen(320, 200);
    FillSurface(drawBuffer, 9);
    FillSurface(displaySurface, 0);
    // The button is down on every read and a key is waiting too, so input of either kind would
    // show up as a true result.
    IN_UseTestJoystick([] { return TestJoystickState{1u, 0, 0}; });
    PushKey(SDLK_SPACE, true);
    EXPECT_FALSE(VH_Dissolve(drawBuffer, displaySurface, 0, 0, 16, 16, 4, false));
    IN_UseTestJoystick(nullptr);
    EXPECT_EQ(PixelOf(displaySurface, 15, 15), 9);
    EXPECT_EQ(PixelOf(displaySurface, 16, 0), 0);
}

TEST(Dissolve, ARectangleSmallerThanItsFrameCountStillCompletes) {
    OpenTestScreen(320, 200);
    FillSurface(drawBuffer, 9);
    FillSurface(displaySurface, 0);
    // Sixteen pixels over 70 frames is 0 per frame in whole numbers, and the next call has no
    // frames to divide by; both must still copy everything.
    EXPECT_FALSE(VH_Dissolve(drawBuffer, displaySurface, 3, 3, 4, 4, 70, false));
    EXPECT_FALSE(VH_Dissolve(drawBuffer, displaySurface, 0, 0, 2, 2, 0, false));
    EXPECT_EQ(PixelOf(displaySurface, 6, 6), 9);
    EXPECT_EQ(PixelOf(displaySurface, 1, 1), 9);
    // This pixel lies between the two rectangles, which end at (1,1) and begin at (3,3), so it
    // must stay untouched.
    EXPECT_EQ(PixelOf(displaySurface, 2, 2), 0);
}

}  // namespace
