// Directional panels: where the position bits put a panel in its tile (just
// in front of a neighbour's wall face), a panel seen edge-on or with an end
// behind the view point, ends brushing the view point, the strict wall
// test, full brightness, the position-bits error, and the sprite
// collection handing panels to their own routine.
//
// The page file is the render fixture's with one sprite: the whole grid in
// one colour.
#include <gtest/gtest.h>

#include <vector>

#include "render/directional.h"
#include "render/sprites.h"
#include "support/exit_watch.h"
#include "view_fixture.h"

namespace {

using rendertest::kBrick;
using rendertest::Tiles;

constexpr int kPanelSprite = 2;
constexpr std::uint8_t kPanelColour = 40;
constexpr std::uint8_t kUntouched = 0xEE;

bk::PageFileContent PanelPages() {
    bk::PageFileContent content = rendertest::FixturePages();
    bk::SpriteImage square;
    square.pixels.fill(kPanelColour);
    content.sprites[kPanelSprite] = square;
    return content;
}

class Panels : public rendertest::ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        LoadPages(PanelPages());
        ResetStaticList();
        ResetActorPool();
        progress.weapon = -1;
        FillSurface(drawBuffer, kUntouched);
        NoWalls();
    }
    static void NoWalls() {
        for (int x = 0; x < viewWidth; ++x) columnHeight[x] = 0;
    }
    static StaticObject Panel(int tileX, int tileY, std::uint32_t flags) {
        return StaticObject{static_cast<std::uint8_t>(tileX), static_cast<std::uint8_t>(tileY), kPanelSprite,
                            &visibleTiles[tileX][tileY], flags, 0};
    }
    // Casts the walls for a view point, as a frame does before its sprites.
    static void CastFrom(double x, double y, int degrees) {
        PlaceEye(Tiles(x), Tiles(y), degrees);
        prevSide = kNoSide;
        lowestWallHeight = viewHeight;
        CastWalls();
        DrawWallPost();
    }
    static int PanelPixels(std::uint8_t colour = kPanelColour) {
        int n = 0;
        for (int y = 0; y < viewHeight; ++y) {
            for (int x = 0; x < viewWidth; ++x) n += viewBuffer[y * viewPitch + x] == colour;
        }
        return n;
    }
    static int ColumnsWithPanel() {
        int n = 0;
        for (int x = 0; x < viewWidth; ++x) n += viewBuffer[(viewHeight / 2) * viewPitch + x] == kPanelColour;
        return n;
    }
};

// Each position stands a little inside its tile: the panel in front of the
// wall of the next tile shows, however close it is to the wall's face.
TEST_F(Panels, PositionBitsPutThePanelInsideItsTileInFrontOfTheNextWall) {
    struct Case {
        const char* name;
        std::uint32_t position;
        int wallY;          // the wall tile beside the panel's tile (20, 16)
        double eyeY;
        int degrees;
    } cases[] = {
        {"near edge, wall to the north", 0x600, 15, 18.5, 90},
        {"far edge, wall to the south", 0x400, 17, 14.5, 270},
        {"middle", 0x200, 15, 18.5, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearWorld();
        DrawTiles({"111"}, 19, c.wallY);
        FillSurface(drawBuffer, kUntouched);
        CastFrom(20.5, c.eyeY, c.degrees);
        const StaticObject panel = Panel(20, 16, c.position);
        DrawDirectionalSprite(viewBuffer, viewPitch, &panel);
        // Face-on and a tile or two away: it covers the middle of the view.
        EXPECT_GT(ColumnsWithPanel(), viewWidth / 4);
        EXPECT_EQ(viewBuffer[(viewHeight / 2) * viewPitch + viewWidth / 2], kPanelColour);
    }
}

// The position moves the panel across its tile: from the south, the panel
// at the far (south) edge is nearly a tile nearer than the one at the near
// (north) edge, and shows taller.
TEST_F(Panels, TheFarEdgePanelIsNearerFromTheSouthThanTheNearEdgeOne) {
    auto heightOf = [&](std::uint32_t position) {
        FillSurface(drawBuffer, kUntouched);
        PlaceEye(Tiles(20.5), Tiles(19.5), 90);
        const StaticObject panel = Panel(20, 16, position);
        DrawDirectionalSprite(viewBuffer, viewPitch, &panel);
        int rows = 0;
        for (int y = 0; y < viewHeight; ++y) rows += viewBuffer[y * viewPitch + viewWidth / 2] == kPanelColour;
        return rows;
    };
    const int farEdge = heightOf(0x400), middle = heightOf(0x200), nearEdge = heightOf(0x600);
    EXPECT_GT(farEdge, middle);
    EXPECT_GT(middle, nearEdge);
    EXPECT_GT(nearEdge, 0);
}

TEST_F(Panels, EdgeOnOrWithAnEndBehindTheViewPointNothingIsDrawn) {
    struct Case {
        const char* name;
        std::uint32_t flags;
        double x, y;
        int degrees;
    } cases[] = {
        // Looking east along the middle line of a panel that runs along x.
        {"edge-on along x", 0x200, 10.5, 16.5, 0},
        // Looking north along a panel that runs along y.
        {"edge-on along y", 0x200 | kPanelAlongY, 20.5, 25.5, 90},
        // Standing beside the panel's west end: that end is behind, the
        // other ahead and in sight.
        {"one end behind", 0x200, 20.2, 16.7, 0},
        {"one end behind, along y", 0x600 | kPanelAlongY, 21.1, 16.3, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FillSurface(drawBuffer, kUntouched);
        PlaceEye(Tiles(c.x), Tiles(c.y), c.degrees);
        const StaticObject panel = Panel(20, 16, c.flags);
        DrawDirectionalSprite(viewBuffer, viewPitch, &panel);
        EXPECT_EQ(PanelPixels(), 0);
    }
    // The same panels seen from the side are drawn.
    PlaceEye(Tiles(20.5), Tiles(19.5), 90);
    const StaticObject panel = Panel(20, 16, 0x200);
    DrawDirectionalSprite(viewBuffer, viewPitch, &panel);
    EXPECT_GT(PanelPixels(), 0);
}

// An end nearly at the view point is taken as 0x700 away: the panel fills
// the view's height beside it, and drawing stays inside the view.
TEST_F(Panels, AnEndBrushingTheViewPointStaysFinite) {
    for (std::int32_t gap : {0x10, 0x100, 0x6FF, 0x700, 0x701}) {
        SCOPED_TRACE(gap);
        OpenTestScreen(320, 240);
        NewViewSize(15);
        std::uint8_t* pixels = static_cast<std::uint8_t*>(drawBuffer->pixels);
        viewPitch = drawBuffer->pitch;
        viewBuffer = pixels + viewTop * viewPitch + viewLeft;
        NoWalls();
        FillSurface(drawBuffer, kUntouched);
        // The panel runs along x at y = 16.5 from x = 20 - 1/64 east; the eye
        // stands just west of its west end, a little to the south, looking east.
        PlaceEye((20 << 16) - 0x400 - gap, Tiles(16.5) + 0x2000, 0);
        const StaticObject panel = Panel(20, 16, 0x200);
        DrawDirectionalSprite(viewBuffer, viewPitch, &panel);
        int tallest = 0;
        for (int x = 0; x < viewWidth; ++x) {
            int rows = 0;
            for (int y = 0; y < viewHeight; ++y) rows += viewBuffer[y * viewPitch + x] == kPanelColour;
            tallest = std::max(tallest, rows);
        }
        EXPECT_EQ(tallest, viewHeight);
        for (int y = 0; y < 240; ++y) {
            for (int x = 0; x < 320; ++x) {
                const bool inside = x >= viewLeft && x < viewLeft + viewWidth && y >= viewTop && y < viewTop + viewHeight;
                if (!inside) {
                    ASSERT_EQ(pixels[y * drawBuffer->pitch + x], kUntouched) << x << "," << y;
                }
            }
        }
    }
}

// A face-on panel has one height all along; a wall of exactly that height
// hides it (unlike a billboard, which wins the tie), one a step lower does not.
TEST_F(Panels, TheWallWinsATie) {
    const std::int32_t depth = 0x30000;
    const std::int32_t h = heightScale / (depth >> 8);
    const std::int32_t side = 0x8000;
    const std::int32_t left = viewCentreX - projScale * side / depth;
    const std::int32_t right = viewCentreX + projScale * side / depth;
    for (int x = 0; x < viewWidth; ++x) columnHeight[x] = x < viewWidth / 2 ? h : h - 1;
    DrawSpritePanel(left, right, kPanelSprite, 0, -side, side, depth, depth, viewBuffer, viewPitch);
    const int middle = viewHeight / 2;
    for (int x = left + 1; x < right - 1; ++x) {
        EXPECT_EQ(viewBuffer[middle * viewPitch + x] == kPanelColour, x >= viewWidth / 2) << x;
    }
}

TEST_F(Panels, FullBrightPanelsAreNotShaded) {
    levelShadeCode = 1;
    BuildShadeTables();
    PlaceEye(Tiles(20.5), Tiles(23.5), 90);  // far enough for the fog
    const StaticObject dim = Panel(20, 16, 0x200);
    DrawDirectionalSprite(viewBuffer, viewPitch, &dim);
    EXPECT_EQ(PanelPixels(), 0);
    const StaticObject bright = Panel(20, 16, 0x200 | kFullBright);
    DrawDirectionalSprite(viewBuffer, viewPitch, &bright);
    EXPECT_GT(PanelPixels(), 100);
}

TEST_F(Panels, PositionBitsZeroEndTheProgram) {
    EXPECT_EXIT(
        {
            SendOutputToDeathTest();
            PlaceEye(Tiles(20.5), Tiles(19.5), 90);
            StaticObject panel = Panel(20, 16, kPanelAlongY);
            panel.spriteNum = 77;
            DrawDirectionalSprite(viewBuffer, viewPitch, &panel);
        },
        ::testing::ExitedWithCode(1), "^Unknown directional 3d sprite position \\(shapenum = 77\\)\n");
}

// The collection hands a panel static to the panel routine: seen edge-on it
// shows nothing, where the same static as a billboard would face the viewer.
TEST_F(Panels, TheSpriteCollectionDrawsPanelsFlat) {
    auto drawn = [&](std::uint32_t flags) {
        ResetStaticList();
        std::memset(visibleTiles, 0, sizeof visibleTiles);
        StaticObject* item = laststatobj++;
        *item = Panel(20, 16, flags);
        visibleTiles[20][16] = 1;
        FillSurface(drawBuffer, kUntouched);
        PlaceEye(Tiles(10.5), Tiles(16.5), 0);
        DrawVisibleObjects();
        return PanelPixels();
    };
    EXPECT_GT(drawn(0), 0);
    EXPECT_EQ(drawn(0x200), 0);
    EXPECT_GT(drawn(0x200 | kPanelAlongY), 0);  // across the view, seen face-on
}

}  // namespace
