// Golden images of whole views rendered from set positions.
//
// On the fixture floor (special cases in textures that are plain to see):
// walls and pillars, the hall in fog, doors half open, a push-wall on its
// way, a smaller window and a larger screen.
//
// On stock floors, read from the data set that mkdata builds, with their
// statics and enemies: the walls of several themes, doors half open and
// the frame beside an open one, a push-wall moving out into a room in two
// phases, and two fogged floors with their fog and without it.
//
// Each image was looked at by a person before it was committed;
// BRACKMOOR_UPDATE_GOLDEN=1 rewrites them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/datafiles.h"
#include "data/pagefile.h"
#include "frame/playloop.h"
#include "render/raycast.h"
#include "render/shade.h"
#include "render/video.h"
#include "render/view.h"
#include "support/png.h"
#include "support/screen.h"
#include "world/pushwall.h"
#include "world/world.h"

#include "fixture_floors.h"
#include "stock_views.h"

namespace {

using namespace renderfloors;

class Views : public ::testing::Test {
protected:
    void SetUp() override { Open(320, 240); }
    void TearDown() override {
        PM_FreePageFile();
        CA_CloseDataFiles();
    }

    void Open(std::uint32_t width, std::uint32_t height) {
        OpenTestScreen(width, height);
        LoadFixtureDataSet(dir_.path());
        BuildTrigTables();
        InitWallPageTables();
        NewViewSize(kFullScreenViewSize);
        frameTics = 1;
        messageTics = 0;
        frameRateShown = false;
        dissolveNext = false;
    }

    static void ExpectGolden(const std::string& name) { stockviews::ExpectGoldenFrame(name); }

    TemporaryDirectory dir_;
};

TEST_F(Views, HallWithPillarsAndAClosedDoor) {
    BuildFixtureFloor(0);
    PlaceViewer(2.6, 5.4, 10);
    RenderFrame();
    ExpectGolden("hall");
}

TEST_F(Views, HallInGreyFog) {
    BuildFixtureFloor(1);
    ASSERT_EQ(levelShadeCode, 3);
    PlaceViewer(2.6, 5.4, 10);
    RenderFrame();
    ExpectGolden("hall_fog");
}

TEST_F(Views, ThroughThreeHalfOpenDoors) {
    BuildFixtureFloor(0);
    for (int door : {kHallDoor, kCorridorDoor, kKeyDoor}) doorSlide[door] = 0x8000;
    PlaceViewer(9.3, 6.4, 0);
    RenderFrame();
    ExpectGolden("doors_half_open");
}

TEST_F(Views, APushWallHalfWayIntoItsNextTile) {
    BuildFixtureFloor(0);
    PlaceViewer(5.9, 7.6, 285);
    StartPushWall(kPushWallX, kPushWallY, 2);
    frameTics = 64;
    AdvancePushWall();
    ASSERT_EQ(movingWallOffset, 32);
    ASSERT_EQ(tileMap[6][9], 64);
    ASSERT_EQ(tileMap[6][10], 64);
    messageTics = 0;  // the push's message is another test's business
    RenderFrame();
    ExpectGolden("pushwall_moving");
}

TEST_F(Views, ASlidingDoorFromTheCorridorInASmallerWindow) {
    BuildFixtureFloor(1);
    NewViewSize(15);
    FillSurface(drawBuffer, 0);
    doorSlide[kWoodRoomDoor] = 0x6000;
    PlaceViewer(16.3, 6.6, 80);
    RenderFrame();
    ExpectGolden("wood_room_door_size15");
}

TEST_F(Views, TheHallOnALargerScreen) {
    PM_FreePageFile();
    CA_CloseDataFiles();
    Open(640, 480);
    BuildFixtureFloor(0);
    PlaceViewer(2.6, 5.4, 10);
    RenderFrame();
    ExpectGolden("hall_640x480");
}

// Stock floors ------------------------------------------------------------------------

using stockviews::StockViews;

// A view of a stock floor at the full-screen size with the weapon put away,
// so that nothing covers the walls.
struct StockView {
    const char* golden;
    int episode, floor;
    double x, y;
    int degrees;
};

void RenderStockView(const StockView& v) {
    NewViewSize(kFullScreenViewSize);
    progress.weapon = -1;
    renderfloors::PlaceViewer(v.x, v.y, v.degrees);
    RenderFrame();
}

TEST_F(StockViews, TheWallsOfEachTheme) {
    const StockView views[] = {
        {"stock_walls_keep", 0, 4, 21.5, 39.5, 180},    // the armoury's weapon racks and grey stone
        {"stock_walls_brick", 1, 2, 33.5, 50.5, 150},   // brown brick round the quarters' stair head and its door
        {"stock_walls_ward", 1, 5, 9.5, 28.5, 0},       // the laboratories' tiled corridor and the steel sides of its doorways
        {"stock_walls_bunker", 1, 6, 31.5, 33.5, 90},   // concrete, control panels and the lift's door
    };
    for (const StockView& v : views) {
        SCOPED_TRACE(v.golden);
        BuildFloor(v.episode, v.floor);
        RenderStockView(v);
        ExpectGolden(v.golden);
    }
}

TEST_F(StockViews, DoorsHalfOpenAndTheFrameBesideAnOpenOne) {
    struct DoorSlide {
        int door;
        std::uint16_t slide;
        std::uint8_t lockKind;  // what the gatehouse has there, checked so that a changed map shows
    };
    struct Case {
        StockView view;
        std::vector<DoorSlide> doors;
    } cases[] = {
        // A plain door half open from the gallery into the mess hall, its frame on both sides.
        {{"stock_door_half_open", 0, 0, 31.5, 33.4, 90}, {{4, 0x8000, 0}}},
        // The gold-key door half open, and through it the lift's door a quarter open.
        {{"stock_key_door_half_open", 0, 0, 31.5, 22.4, 90}, {{1, 0x8000, 1}, {0, 0x4000, 5}}},
        // Close beside the door tile of an open door: the frame fills the left side.
        {{"stock_door_frame", 0, 0, 31.5, 32.4, 110}, {{4, 0xFFFF, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view.golden);
        BuildFloor(c.view.episode, c.view.floor);
        for (const DoorSlide& d : c.doors) {
            ASSERT_EQ(doorList[d.door].lockKind, d.lockKind);
            doorSlide[d.door] = d.slide;
        }
        RenderStockView(c.view);
        ExpectGolden(c.view.golden);
    }
}

TEST_F(StockViews, APanelledPushWallMovingIntoTheRoomBehindIt) {
    // The command centre's secret wall of control panels, pushed south from
    // the room north of it; seen from the room it moves into, half way into
    // its first tile and half way into its second.
    struct Case {
        int tics;
        int blockX, blockY;  // the tile it is leaving
        StockView view;
    } cases[] = {
        {64, 47, 36, {"stock_pushwall_moving", 1, 6, 44.5, 39.6, 40}},
        {192, 47, 37, {"stock_pushwall_moving_second_tile", 1, 6, 44.5, 40.5, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view.golden);
        BuildFloor(c.view.episode, c.view.floor);
        ASSERT_EQ(ObjectCode(47, 36), kPushWallMarker);
        PlaceViewer(47.5, 35.5, 270);
        StartPushWall(47, 36, 2);
        frameTics = c.tics;
        AdvancePushWall();
        frameTics = 1;
        ASSERT_EQ(movingWallOffset, 32);
        ASSERT_EQ(movingWallX, c.blockX);
        ASSERT_EQ(movingWallY, c.blockY);
        messageTics = 0;  // the push's message is another test's business
        RenderStockView(c.view);
        ExpectGolden(c.view.golden);
    }
}

TEST_F(StockViews, FoggedFloorsWithTheirFogAndWithout) {
    // Shading only maps colours: every pixel of the fogged frame is one of
    // the level's tables applied to the same pixel of the unfogged frame.
    struct Case {
        StockView view;
        int shadeCode;
        const char* unfoggedGolden;
    } cases[] = {
        // The cell block's black fog down the corridor past the cells.
        {{"stock_fog_black", 0, 2, 47.5, 32.5, 180}, 1, "stock_fog_black_off"},
        // The sunken chapel's grey haze along its marble hall.
        {{"stock_fog_grey", 4, 9, 15.5, 42.5, 0}, 4, "stock_fog_grey_off"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view.golden);
        BuildFloor(c.view.episode, c.view.floor);
        ASSERT_EQ(levelShadeCode, c.shadeCode);
        RenderStockView(c.view);
        ExpectGolden(c.view.golden);
        const std::vector<std::uint8_t> fogged = SurfacePixels(drawBuffer);
        static std::uint8_t tables[kShadeSteps][256];
        std::memcpy(tables, shadeTables, sizeof tables);

        levelShadeCode = 0;
        BuildShadeTables();
        RenderStockView(c.view);
        ExpectGolden(c.unfoggedGolden);
        const std::vector<std::uint8_t> plain = SurfacePixels(drawBuffer);

        ASSERT_EQ(fogged.size(), plain.size());
        int unexplained = 0, darkened = 0;
        for (std::size_t i = 0; i < plain.size(); ++i) {
            bool explained = false;
            for (int t = 0; t < kShadeSteps && !explained; ++t) explained = tables[t][plain[i]] == fogged[i];
            if (!explained) ++unexplained;
            if (fogged[i] != plain[i]) ++darkened;
        }
        EXPECT_EQ(unexplained, 0);
        EXPECT_GT(darkened, static_cast<int>(plain.size()) / 10);
    }
}

}  // namespace
