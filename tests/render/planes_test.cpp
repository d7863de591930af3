// Floors, ceilings, skies and weather: the textured planes of the third map
// plane against the per-pixel rule they are drawn by, the rows they leave
// alone, the pages they may read; the star field and the moon; the parallax
// panorama and its pages; the cloud sky's texture, its drift and its
// checks; rain and snow behind walls; and the order in which a frame lays
// them down.
//
// The page file is the render fixture's: four plain wall textures in two
// shades each, the doors, and blank sprites.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "render/cloudsky.h"
#include "render/parallax.h"
#include "render/planes.h"
#include "render/starsky.h"
#include "render/weather.h"
#include "support/exit_watch.h"
#include "view_fixture.h"

namespace {

using rendertest::kBrick;
using rendertest::kSpriteStart;
using rendertest::kStone;
using rendertest::kTiles;
using rendertest::kWood;
using rendertest::Tiles;

constexpr std::uint8_t kUntouched = 0xEE;

class Planes : public rendertest::ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        savedPlane_ = mapPlanes[2];
        plane_.fill(0);
        mapPlanes[2] = plane_.data();
        levelFeatureFlags = 0;
        levelSkyCode = 0;
        NoWalls();
        FillSurface(drawBuffer, kUntouched);
        PlaceEye(Tiles(20.5), Tiles(20.5), 0);
    }
    void TearDown() override {
        mapPlanes[2] = savedPlane_;
        levelFeatureFlags = 0;
        levelSkyCode = 0;
        cloudOffsetX = cloudOffsetY = 0;
        ViewTest::TearDown();
    }

    static void NoWalls() { Walls(0); }
    static void Walls(std::int32_t height) {
        for (int x = 0; x < viewWidth; ++x) columnHeight[x] = height;
    }
    // The third-plane value of cell (x, y): ceiling page high, floor page low.
    void SetCell(int x, int y, int ceilingPage, int floorPage) {
        plane_[static_cast<std::size_t>(y * 64 + x)] = static_cast<std::uint16_t>(ceilingPage << 8 | floorPage);
    }
    std::uint8_t Pixel(int x, int y) const { return viewBuffer[y * viewPitch + x]; }
    std::vector<std::uint8_t> View() const {
        std::vector<std::uint8_t> pixels;
        for (int y = 0; y < viewHeight; ++y) pixels.insert(pixels.end(), viewBuffer + y * viewPitch, viewBuffer + y * viewPitch + viewWidth);
        return pixels;
    }
    // Walls of every height across the view, in runs of `period` columns
    // and alone, some beyond the view; the lowest of them.
    static std::int32_t RandomWalls(std::mt19937& random, int period, int runs, int divisor) {
        std::int32_t lowest = 1 << 30;
        for (int x = 0; x < viewWidth; ++x) {
            const std::int32_t run = (x / period) % runs;
            columnHeight[x] = run == 0 ? static_cast<std::int32_t>(random() % (8 * viewHeight)) : run * 8 * viewHeight / divisor;
            lowest = std::min(lowest, columnHeight[x]);
        }
        return lowest;
    }
    // The view drawn by `drawer` holds the same pixels as drawn by `reference`.
    template <class Reference, class Drawer>
    void ExpectSameAsReference(Reference reference, Drawer drawer, std::int32_t lowest) {
        FillSurface(drawBuffer, kUntouched);
        reference(viewBuffer, viewPitch, lowest);
        const std::vector<std::uint8_t> expected = View();
        FillSurface(drawBuffer, kUntouched);
        drawer(viewBuffer, viewPitch, lowest);
        const std::vector<std::uint8_t> drawn = View();
        int differing = 0;
        for (std::size_t i = 0; i < drawn.size(); ++i) differing += drawn[i] != expected[i];
        EXPECT_EQ(differing, 0);
    }

    std::array<std::uint16_t, 64 * 64> plane_{};
    std::uint16_t* savedPlane_ = nullptr;
};

// Textured planes ---------------------------------------------------------------------------

// The planes as the rule reads, pixel by pixel: a row's distance, its left
// end and its step, then for each free column the cell, the texel and the
// row's shade.
void ReferenceTexturedPlanes(std::uint8_t* buffer, std::int32_t pitch, std::int32_t lowestWall) {
    const std::int32_t h = viewHeight >> 1;
    std::int32_t y0 = lowestWall >> 3;
    if (y0 > h) return;
    if (y0 == 0) y0 = 1;
    for (std::int32_t y = y0; y < h; ++y) {
        const std::int32_t d = heightScale / y;
        std::uint32_t u = static_cast<std::uint32_t>(eyeX + FixedMul(d * 32, eyeCos));
        std::uint32_t v = static_cast<std::uint32_t>(FixedMul(d * 32, eyeSin) - eyeY);
        const auto step = static_cast<std::int32_t>(((std::int64_t{d} << 13) / viewWidth) / 175);
        const std::int32_t su = FixedMul(step, eyeSin);
        const std::int32_t sv = FixedMul(step, eyeCos);
        u -= static_cast<std::uint32_t>(viewWidth / 2 * su);
        v += static_cast<std::uint32_t>(viewWidth / 2 * sv);
        const int shade = ShadeForHeight(y * 8);
        for (std::int32_t x = 0; x < viewWidth; ++x) {
            if (y >= columnHeight[x] >> 3) {
                const int cellX = static_cast<int>((u >> 16) & 63);
                const int cellY = static_cast<int>(~(v >> 16) & 63);
                const std::uint16_t value = mapPlanes[2][cellY * 64 + cellX];
                if (value != 0) {
                    const std::uint32_t texel = ((u >> 2) & 0x3F80) + 127 - ((v >> 9) & 127);
                    if ((value >> 8) != 0) {
                        buffer[(h - 1 - y) * pitch + x] = shadeTables[shade][PM_GetPage(value >> 8)[texel]];
                    }
                    if ((value & 0xFF) != 0) {
                        buffer[(h + y) * pitch + x] = shadeTables[shade][PM_GetPage(value & 0xFF)[texel]];
                    }
                }
            }
            u += static_cast<std::uint32_t>(su);
            v -= static_cast<std::uint32_t>(sv);
        }
    }
}

TEST_F(Planes, AThirdPlaneOfZerosLeavesTheFlatPlanes) {
    DrawFlatFloorCeiling();
    const std::vector<std::uint8_t> flat = View();
    DrawTexturedFloorCeiling(viewBuffer, viewPitch, 0);
    EXPECT_EQ(View(), flat);
}

TEST_F(Planes, WallsTallerThanTheViewLeaveNoPlaneRow) {
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) SetCell(x, y, 2 * (kWood - 1), 2 * (kStone - 1));
    }
    // A wall half-height of 121 rows is beyond the view's 120 either way.
    Walls(8 * 121);
    DrawTexturedFloorCeiling(viewBuffer, viewPitch, 8 * 121);
    for (int y = 0; y < viewHeight; ++y) {
        for (int x = 0; x < viewWidth; ++x) ASSERT_EQ(Pixel(x, y), kUntouched) << x << "," << y;
    }
    // Exactly as tall as the view's half leaves the last row only, which no
    // wall covers: it is drawn, and nothing else.
    Walls(8 * 119);
    DrawTexturedFloorCeiling(viewBuffer, viewPitch, 8 * 119);
    for (int x = 0; x < viewWidth; ++x) {
        EXPECT_NE(Pixel(x, 0), kUntouched);
        EXPECT_NE(Pixel(x, viewHeight - 1), kUntouched);
        EXPECT_EQ(Pixel(x, 1), kUntouched);
        EXPECT_EQ(Pixel(x, viewHeight - 2), kUntouched);
    }
}

// Every drawn pixel matches the rule, whatever the view point, the heading,
// the walls in front and the fog: cells with a ceiling, a floor, both or
// neither, in a pattern that changes every cell.
TEST_F(Planes, TexturedPlanesMatchTheRuleForEveryPixel) {
    struct Case {
        double x, y;
        int degrees;
        int shadeCode;
        int screenWidth, screenHeight;
    } cases[] = {
        {20.5, 20.5, 0, 0, 320, 240},     {20.5, 20.5, 90, 0, 320, 240},    {31.02, 17.99, 45, 0, 320, 240},
        {12.999, 40.001, 137, 3, 320, 240}, {5.25, 60.75, 359, 1, 320, 240}, {33.5, 33.5, 271, 4, 320, 240},
        {0.1, 0.1, 225, 0, 320, 240},      {40.3, 9.7, 200, 2, 1280, 800},  {63.9, 31.2, 170, 0, 640, 480},
    };
    std::mt19937 random(7);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const int kind = static_cast<int>(random() % 4);
            const int ceiling = (kind & 1) != 0 ? static_cast<int>(random() % 8) : 0;
            const int floor = (kind & 2) != 0 ? static_cast<int>(random() % 8) : 0;
            SetCell(x, y, ceiling, floor);
        }
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " at " << c.degrees << " fog " << c.shadeCode << " on "
                                        << c.screenWidth << "x" << c.screenHeight);
        OpenTestScreen(static_cast<std::uint32_t>(c.screenWidth), static_cast<std::uint32_t>(c.screenHeight));
        SetViewWindow(c.screenWidth, c.screenHeight);
        viewBuffer = static_cast<std::uint8_t*>(drawBuffer->pixels);
        viewPitch = drawBuffer->pitch;
        levelShadeCode = static_cast<std::uint16_t>(c.shadeCode);
        BuildShadeTables();
        PlaceEye(Tiles(c.x), Tiles(c.y), c.degrees);
        ExpectSameAsReference(ReferenceTexturedPlanes, DrawTexturedFloorCeiling, RandomWalls(random, 7, 5, 12));
    }
}

// A cell may name any page below the page count: one that is no wall
// texture (a sprite shape, too short for 128 x 128 texels) is drawn black
// rather than read past its end.
TEST_F(Planes, APageThatIsNoWallTextureIsDrawnBlack) {
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) SetCell(x, y, 0, kSpriteStart + 3);
    }
    DrawTexturedFloorCeiling(viewBuffer, viewPitch, 0);
    // The row on the centre line is never a plane row.
    for (int y = viewHeight / 2 + 1; y < viewHeight; ++y) {
        for (int x = 0; x < viewWidth; ++x) ASSERT_EQ(Pixel(x, y), 0) << x << "," << y;
    }
    EXPECT_EQ(Pixel(5, 5), kUntouched);  // the ceiling is left alone
}

TEST_F(Planes, APageBeyondThePageFileEndsTheProgram) {
    EXPECT_EXIT(
        {
            SendOutputToDeathTest();
            bk::PageFileContent walls = rendertest::FixturePages();
            walls.sprites.clear();
            LoadPages(walls);  // 16 wall pages only
            for (int x = 21; x < 30; ++x) SetCell(x, 20, 0, 100);  // straight ahead
            DrawTexturedFloorCeiling(viewBuffer, viewPitch, 0);
        },
        ::testing::ExitedWithCode(1), "PM_GetPage: Tried to access illegal page: 100\n");
}

// Star sky -----------------------------------------------------------------------------------

TEST_F(Planes, SkyPointsAreTheSameEveryTimeAndInRange) {
    const std::int32_t savedHeight = viewHeight;
    viewHeight = 0;  // as at start-up, before any view window
    BuildSkyPoints();
    std::vector<SkyPoint> first(skyPoints, skyPoints + kSkyPoints);
    SkyRandom();  // whatever else drew meanwhile
    BuildSkyPoints();
    viewHeight = savedHeight;
    for (int i = 0; i < kSkyPoints; ++i) {
        EXPECT_EQ(skyPoints[i].a, first[static_cast<std::size_t>(i)].a);
        EXPECT_EQ(skyPoints[i].b, first[static_cast<std::size_t>(i)].b);
        EXPECT_EQ(skyPoints[i].height, first[static_cast<std::size_t>(i)].height);
        EXPECT_GE(skyPoints[i].a, -16383);
        EXPECT_LE(skyPoints[i].a, 16384);
        EXPECT_GE(skyPoints[i].b, -16383);
        EXPECT_LE(skyPoints[i].b, 16384);
        EXPECT_GE(skyPoints[i].height, 1024);
        EXPECT_LE(skyPoints[i].height, 1024 + 0x1FFF);
    }
}

TEST_F(Planes, TheStarSkyIsBlackWithStarsAboveTheHorizonAndTheMoonInTheSouthEast) {
    BuildSkyPoints();
    struct Case {
        int degrees;
        bool moon;
    } cases[] = {{315, true}, {300, true}, {340, true}, {0, false}, {90, false}, {200, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        FillSurface(drawBuffer, kUntouched);
        PlaceEye(Tiles(20.5), Tiles(20.5), c.degrees);
        DrawStarSky(viewBuffer, viewPitch);
        int stars = 0;
        bool moon = false;
        for (int y = 0; y < viewHeight / 2; ++y) {
            for (int x = 0; x < viewWidth; ++x) {
                const std::uint8_t p = Pixel(x, y);
                ASSERT_NE(p, kUntouched);
                if (p != 0) ++stars;
                // The moon's widest row, whole.
                if (x + kMoonSize <= viewWidth && std::memcmp(viewBuffer + y * viewPitch + x, moonBitmap[4], kMoonSize) == 0) moon = true;
            }
        }
        EXPECT_GT(stars, 20);
        EXPECT_EQ(moon, c.moon);
        for (int x = 0; x < viewWidth; ++x) EXPECT_EQ(Pixel(x, viewHeight / 2), kUntouched);
    }
}

// A wide view puts the moon's rows above the top when the moon stands near
// its edge; the moon keeps inside the view's rows and columns.
TEST_F(Planes, TheMoonStaysInsideTheViewOnEveryScreen) {
    for (auto [w, h] : {std::pair{320, 240}, std::pair{640, 480}, std::pair{1280, 800}, std::pair{1920, 1080}}) {
        OpenTestScreen(static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h));
        NewViewSize(15);  // a window with a border round it
        std::uint8_t* pixels = static_cast<std::uint8_t*>(drawBuffer->pixels);
        viewPitch = drawBuffer->pitch;
        viewBuffer = pixels + viewTop * viewPitch + viewLeft;
        for (int degrees = 270; degrees < 360; degrees += 3) {  // the moon's side and a little beyond
            FillSurface(drawBuffer, kUntouched);
            PlaceEye(Tiles(20.5), Tiles(20.5), degrees);
            DrawStarSky(viewBuffer, viewPitch);
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    const bool inside = x >= viewLeft && x < viewLeft + viewWidth && y >= viewTop && y < viewTop + viewHeight;
                    if (!inside) {
                        ASSERT_EQ(pixels[y * drawBuffer->pitch + x], kUntouched) << w << "x" << h << " at " << degrees;
                    }
                }
            }
        }
    }
}

// Parallax sky -------------------------------------------------------------------------------

TEST_F(Planes, TheParallaxSkyShowsTheColumnOfTheAngleDownToTheWallTops) {
    levelSkyCode = 0;  // pages 0..15, the walls and the doors
    Walls(8 * 40);
    columnHeight[100] = 8 * 130;  // a wall taller than the view: no sky there
    for (int degrees : {0, 1, 45, 90, 180, 359}) {
        SCOPED_TRACE(degrees);
        FillSurface(drawBuffer, kUntouched);
        PlaceEye(Tiles(20.5), Tiles(20.5), degrees);
        DrawParallaxSky(viewBuffer, viewPitch);
        for (int x : {0, 1, 159, 160, 317, 319}) {
            int angle = (degrees * 10 + columnAngle[x]) % 3600;
            if (angle < 0) angle += 3600;
            const int a = angle * 2048 / 3600;
            const std::uint8_t* column = PM_GetPage(15 - (a >> 7)) + (127 - (a & 127)) * 128;
            for (int r = 0; r < 80; ++r) ASSERT_EQ(Pixel(x, r), column[r * 128 / 120]) << x << "," << r;
            EXPECT_EQ(Pixel(x, 80), kUntouched);
        }
        EXPECT_EQ(Pixel(100, 0), kUntouched);
    }
}

// The code from the map's corner is refused unless all sixteen pages of
// the panorama are wall pages (the fixture has 16 before its sprites).
TEST_F(Planes, AParallaxSkyWhosePagesAreNotAllWallPagesEndsTheProgram) {
    levelSkyCode = 0;
    EXPECT_EQ(GetParallaxStartTexture(), 0);
    for (int code : {1, kSpriteStart, 0xFFFF}) {
        SCOPED_TRACE(code);
        EXPECT_EXIT(
            {
                SendOutputToDeathTest();
                progress.episode = 2;
                progress.floorIndex = 6;
                levelSkyCode = static_cast<std::uint16_t>(code);
                DrawParallaxSky(viewBuffer, viewPitch);
            },
            ::testing::ExitedWithCode(1),
            "^GetParallaxStartTexture: Illegal parallax sky page " + std::to_string(code) +
                " on map 26 \\(episode 3, floor 7\\)\n");
    }
}

// Cloud sky ----------------------------------------------------------------------------------

// The cells a square's centre lands on have equal lowest set bits in their
// row and column; every other cell but (0, 0) is an edge midpoint.
bool IsCentreCell(int row, int column) {
    auto lowest = [](int v) { return v == 0 ? 8 : std::countr_zero(static_cast<unsigned>(v)); };
    return lowest(row) == lowest(column);
}

TEST_F(Planes, EdgeMidpointsAreNeverZero) {
    for (std::uint32_t seed : {0u, 4u, 626u, 1234u, 65535u}) {
        BuildCloudHeights(seed);
        for (int row = 0; row < kCloudSize; ++row) {
            for (int column = 0; column < kCloudSize; ++column) {
                if (row == 0 && column == 0) continue;
                const std::uint8_t cell = cloudTexture[row * kCloudSize + column];
                if (!IsCentreCell(row, column)) {
                    ASSERT_NE(cell, 0) << "seed " << seed << " at " << row << "," << column;
                }
            }
        }
    }
}

TEST_F(Planes, CloudSkiesWithTheSameSeedLookAlikeWhateverTheirWind) {
    ASSERT_EQ(cloudSkys[2].seed, cloudSkys[3].seed);
    ASSERT_NE(cloudSkys[2].speed, cloudSkys[3].speed);
    levelSkyCode = 2;
    BuildCloudSky();
    std::vector<std::uint8_t> second(cloudTexture, cloudTexture + sizeof cloudTexture);
    levelSkyCode = 3;
    BuildCloudSky();
    EXPECT_EQ(std::vector<std::uint8_t>(cloudTexture, cloudTexture + sizeof cloudTexture), second);
    levelSkyCode = 0;
    BuildCloudSky();
    EXPECT_NE(std::vector<std::uint8_t>(cloudTexture, cloudTexture + sizeof cloudTexture), second);
}

TEST_F(Planes, CloudColoursComeFromTheSkysColourMap) {
    struct Case {
        int sky;
        std::vector<int> colours;
    } cases[] = {
        {0, {}},  // 31 down to 16, then 136 up to 151
        {8, {}},  // 31 down to 16
    };
    for (int c = 16; c <= 31; ++c) cases[0].colours.push_back(c), cases[1].colours.push_back(c);
    for (int c = 136; c <= 151; ++c) cases[0].colours.push_back(c);
    for (const Case& c : cases) {
        levelSkyCode = static_cast<std::uint16_t>(c.sky);
        BuildCloudSky();
        std::array<bool, 256> used{};
        for (std::uint8_t cell : cloudTexture) used[cell] = true;
        for (int colour = 0; colour < 256; ++colour) {
            const bool allowed = std::find(c.colours.begin(), c.colours.end(), colour) != c.colours.end();
            if (used[static_cast<std::size_t>(colour)]) {
                EXPECT_TRUE(allowed) << "sky " << c.sky << " colour " << colour;
            }
        }
    }
}

TEST_F(Planes, TheWindMovesTheCloudsPerTicAndSkyThreeNeverDrifts) {
    struct Case {
        int sky;
        int tics;
    } cases[] = {{3, 1}, {3, 10}, {0, 1}, {0, 7}, {9, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sky);
        levelSkyCode = static_cast<std::uint16_t>(c.sky);
        BuildCloudSky();
        cloudOffsetX = cloudOffsetY = 0;
        frameTics = c.tics;
        DrawCloudSky(viewBuffer, viewPitch, 0);
        const CloudSkyDef& def = cloudSkys[c.sky];
        EXPECT_EQ(cloudOffsetX, FixedMul(c.tics * def.speed, sineByDegree[def.angle]));
        EXPECT_EQ(cloudOffsetY, -FixedMul(c.tics * def.speed, cosineByDegree[def.angle]));
        if (def.speed == 0) {
            const std::vector<std::uint8_t> first = View();
            for (int i = 0; i < 20; ++i) DrawCloudSky(viewBuffer, viewPitch, 0);
            EXPECT_EQ(cloudOffsetX, 0);
            EXPECT_EQ(cloudOffsetY, 0);
            EXPECT_EQ(View(), first);
        }
    }
    frameTics = 1;
}

// The clouds cover the ceiling rows from the walls' tops up, in the columns
// the walls leave free, and nothing below the horizon.
TEST_F(Planes, CloudsCoverOnlyTheSkyAboveTheWalls) {
    levelSkyCode = 0;
    BuildCloudSky();
    Walls(8 * 30);
    for (int x = 200; x < 240; ++x) columnHeight[x] = 8 * 90;
    DrawCloudSky(viewBuffer, viewPitch, 8 * 30);
    for (int x : {0, 199, 200, 239, 240, 319}) {
        const int top = columnHeight[x] >> 3;
        for (int y = 0; y < viewHeight; ++y) {
            const bool sky = y < viewHeight / 2 - top;
            EXPECT_EQ(Pixel(x, y) != kUntouched, sky) << x << "," << y;
        }
    }
}

// The cloud sky as the rule reads, pixel by pixel, with the drift as it
// stands (the wind is stilled by a frame of no tics).
void ReferenceCloudSky(std::uint8_t* buffer, std::int32_t pitch, std::int32_t lowestWall) {
    const std::int32_t h = viewHeight >> 1;
    std::int32_t y0 = lowestWall >> 3;
    if (y0 > h) return;
    if (y0 == 0) y0 = 1;
    for (std::int32_t y = y0; y < h; ++y) {
        const std::int32_t d = heightScale / y;
        std::uint32_t u = static_cast<std::uint32_t>(eyeX) + static_cast<std::uint32_t>(FixedMul(eyeCos, d << 8)) +
                          static_cast<std::uint32_t>(cloudOffsetX);
        std::uint32_t v = static_cast<std::uint32_t>(FixedMul(eyeSin, d << 8)) - static_cast<std::uint32_t>(eyeY) +
                          static_cast<std::uint32_t>(cloudOffsetY);
        const auto step = static_cast<std::int32_t>(((std::int64_t{d} << 16) / viewWidth) / 175);
        const std::int32_t su = FixedMul(step, eyeSin);
        const std::int32_t sv = FixedMul(step, eyeCos);
        u -= static_cast<std::uint32_t>(viewWidth / 2) * static_cast<std::uint32_t>(su);
        v += static_cast<std::uint32_t>(viewWidth / 2) * static_cast<std::uint32_t>(sv);
        for (std::int32_t x = 0; x < viewWidth; ++x) {
            if ((columnHeight[x] >> 3) <= y) {
                buffer[(h - 1 - y) * pitch + x] =
                    cloudTexture[(255 - ((u >> 13) & 255)) * 256 + 255 - ((v >> 13) & 255)];
            }
            u += static_cast<std::uint32_t>(su);
            v -= static_cast<std::uint32_t>(sv);
        }
    }
}

// Every cloud pixel matches the rule, whatever the view point, the heading,
// the drift and the walls in front, on every screen size.
TEST_F(Planes, CloudsMatchTheRuleForEveryPixel) {
    struct Case {
        double x, y;
        int degrees;
        std::int32_t driftX, driftY;
        int screenWidth, screenHeight;
    } cases[] = {
        {20.5, 20.5, 0, 0, 0, 320, 240},           {29.5, 29.5, 90, 0x12345, -0x54321, 320, 240},
        {31.02, 17.99, 45, -1, 1, 320, 240},       {12.999, 40.001, 137, 0x7FFFFFFF, 0, 320, 240},
        {0.1, 63.9, 271, INT32_MIN, INT32_MAX, 320, 240}, {40.3, 9.7, 200, 0x3000000, -0x3000000, 1280, 800},
        {63.9, 31.2, 359, 77, -77, 640, 480},
    };
    std::mt19937 random(9);
    levelSkyCode = 9;
    BuildCloudSky();
    const std::int32_t savedTics = frameTics;
    frameTics = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " at " << c.degrees << " on " << c.screenWidth << "x"
                                        << c.screenHeight);
        OpenTestScreen(static_cast<std::uint32_t>(c.screenWidth), static_cast<std::uint32_t>(c.screenHeight));
        SetViewWindow(c.screenWidth, c.screenHeight);
        viewBuffer = static_cast<std::uint8_t*>(drawBuffer->pixels);
        viewPitch = drawBuffer->pitch;
        PlaceEye(Tiles(c.x), Tiles(c.y), c.degrees);
        cloudOffsetX = c.driftX;
        cloudOffsetY = c.driftY;
        ExpectSameAsReference(ReferenceCloudSky, DrawCloudSky, RandomWalls(random, 9, 4, 10));
    }
    frameTics = savedTics;
}

TEST_F(Planes, ACloudSkyCodeWithoutADefinitionEndsTheProgram) {
    EXPECT_EXIT(
        {
            SendOutputToDeathTest();
            progress.episode = 0;
            progress.floorIndex = 4;
            levelSkyCode = 10;
            BuildCloudSky();
        },
        ::testing::ExitedWithCode(1), "^GetCloudSkyDefID: Illegal cloud sky 10 on map 4 \\(episode 1, floor 5\\)\n");
}

// Weather ------------------------------------------------------------------------------------

// Everything the weather draws lies inside the view window, at every screen
// size and heading; snow never reaches column 0, where its flake would
// spill out to the left.
TEST_F(Planes, RainAndSnowStayInsideTheViewWindow) {
    BuildSkyPoints();
    ResetActorPool();
    for (auto [w, h] : {std::pair{320, 240}, std::pair{640, 480}, std::pair{1280, 800}}) {
        OpenTestScreen(static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h));
        NewViewSize(15);
        std::uint8_t* pixels = static_cast<std::uint8_t*>(drawBuffer->pixels);
        viewPitch = drawBuffer->pitch;
        viewBuffer = pixels + viewTop * viewPitch + viewLeft;
        for (int x = 0; x < viewWidth; ++x) columnHeight[x] = 0;
        int drawn = 0;
        for (int degrees = 0; degrees < 360; degrees += 5) {
            FillSurface(drawBuffer, kUntouched);
            playerObject->posX = Tiles(20.3 + degrees / 100.0);
            playerObject->posY = Tiles(7.9);
            PlaceEye(playerObject->posX, playerObject->posY, degrees);
            DrawRain(viewBuffer, viewPitch);
            DrawSnow(viewBuffer, viewPitch);
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    const std::uint8_t p = pixels[y * drawBuffer->pitch + x];
                    const bool inside = x >= viewLeft && x < viewLeft + viewWidth && y >= viewTop && y < viewTop + viewHeight;
                    if (!inside) {
                        ASSERT_EQ(p, kUntouched) << w << "x" << h << " at " << degrees;
                    }
                    if (inside && p != kUntouched) ++drawn;
                }
            }
        }
        EXPECT_GT(drawn, 1000) << w << "x" << h;
    }
}

TEST_F(Planes, DropsHideBehindANearWallAndShowOverAFarOne) {
    BuildSkyPoints();
    ResetActorPool();
    playerObject->posX = Tiles(20.5);
    playerObject->posY = Tiles(20.5);
    auto dropsDrawn = [&](std::int32_t wall) {
        Walls(wall);
        FillSurface(drawBuffer, kUntouched);
        weatherPhase = 0;
        DrawRain(viewBuffer, viewPitch);
        int n = 0;
        for (std::uint8_t p : View()) n += p != kUntouched;
        return n;
    };
    const int open = dropsDrawn(0);
    EXPECT_GT(open, 100);
    EXPECT_EQ(dropsDrawn(8 * 2000), 0);  // a wall at the tip of the nose hides every drop
    const int far = dropsDrawn(8 * 4);
    EXPECT_GT(far, open / 2);
    EXPECT_LT(far, open + 1);
}

TEST_F(Planes, TheWeatherFallsFrameByFrame) {
    const std::int32_t phase = weatherPhase;
    ResetActorPool();
    DrawRain(viewBuffer, viewPitch);
    EXPECT_EQ(weatherPhase, phase - 1800);
    DrawSnow(viewBuffer, viewPitch);
    EXPECT_EQ(weatherPhase, phase - 1800 - 512);
}

// The frame's order ----------------------------------------------------------------------------

// With the star sky and the cloud sky both on, the stars are laid down
// first and the clouds then cover the ceiling rows above the walls: the
// sky above the walls is the cloud sky's alone.
TEST_F(Planes, StarsThenCloudsWhenBothAreOn) {
    BuildSkyPoints();
    DrawTiles({"1111111111", "1........1", "1........1", "1........1", "1111111111"}, 16, 16);
    ResetActorPool();
    progress.weapon = -1;
    playerObject->posX = Tiles(17.5);
    playerObject->posY = Tiles(18.5);
    playerObject->angleDeg = 10;
    playerObject->tileX = 17;
    playerObject->tileY = 18;
    levelSkyCode = 0;
    BuildCloudSky();
    auto frame = [&](std::uint16_t flags) {
        levelFeatureFlags = flags;
        cloudOffsetX = cloudOffsetY = 0;
        DrawView();
        return View();
    };
    const std::vector<std::uint8_t> clouds = frame(kCloudSkyFeature);
    const std::vector<std::uint8_t> both = frame(kStarSkyFeature | kCloudSkyFeature);
    const std::int32_t y0 = std::max(lowestWallHeight >> 3, 1);
    for (int y = 0; y < viewHeight / 2; ++y) {
        for (int x = 0; x < viewWidth; ++x) {
            const std::size_t i = static_cast<std::size_t>(y * viewWidth + x);
            const int rowFromCentre = viewHeight / 2 - 1 - y;
            if (rowFromCentre >= y0 && (columnHeight[x] >> 3) <= rowFromCentre) {
                ASSERT_EQ(both[i], clouds[i]) << x << "," << y;
            }
        }
    }
    EXPECT_NE(frame(kStarSkyFeature), both);
}

}  // namespace
