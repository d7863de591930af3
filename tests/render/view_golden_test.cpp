// Golden images of whole views rendered from set positions on the fixture
// floor: walls and pillars, the hall in fog, doors half open, a push-wall on
// its way, a smaller window and a larger screen. Each image was looked at by
// a person before it was committed; BRACKMOOR_UPDATE_GOLDEN=1 rewrites them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/ca.h"
#include "data/pm.h"
#include "frame/playloop.h"
#include "render/raycast.h"
#include "render/view.h"
#include "render/vl.h"
#include "support/png.h"
#include "support/screen.h"
#include "world/pushwall.h"
#include "world/world.h"

#include "fixture_floors.h"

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

    static void ExpectGolden(const std::string& name) {
        IndexedImage shot;
        shot.width = drawBuffer->w;
        shot.height = drawBuffer->h;
        shot.pixels = SurfacePixels(drawBuffer);
        for (int i = 0; i < 256; ++i) shot.palette[i] = gamePalette[i];
        const std::string path = GoldenPath("render/" + name);
        if (UpdatingGoldens()) {
            std::filesystem::create_directories(std::filesystem::path(path).parent_path());
            ASSERT_TRUE(WriteIndexedPng(path, shot)) << path;
            return;
        }
        IndexedImage golden;
        ASSERT_TRUE(ReadIndexedPng(path, &golden)) << "no golden image " << path;
        ASSERT_EQ(golden.width, shot.width);
        ASSERT_EQ(golden.height, shot.height);
        int differing = 0, first = -1;
        for (std::size_t i = 0; i < shot.pixels.size(); ++i) {
            if (shot.pixels[i] == golden.pixels[i]) continue;
            if (first < 0) first = static_cast<int>(i);
            ++differing;
        }
        if (differing > 0) {
            const std::string actual = std::string(BRACKMOOR_BINARY_DIR) + "/render_" + name + "_actual.png";
            WriteIndexedPng(actual, shot);
            ADD_FAILURE() << name << ": " << differing << " pixels differ, the first at ("
                          << first % shot.width << ", " << first / shot.width << "); this frame is in "
                          << actual;
        }
    }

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

}  // namespace
