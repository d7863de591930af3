// Golden images of the stock data set: the first floor's great hall with
// its tables, lamps and riflemen at several distances, seen along its north
// wall and from close by with the pistol in hand; and the play
// screen in the start room with the status bar below a view of size 19 and
// 20, and over a full-screen view while Tab is held.
//
// The data set is built by mkdata into a directory of the test's own and
// read through the game's readers. Each image was looked at by a person
// before it was committed; BRACKMOOR_UPDATE_GOLDEN=1 rewrites them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <string>

#include "data/ca.h"
#include "data/pm.h"
#include "frame/game.h"
#include "frame/playloop.h"
#include "platform/input.h"
#include "render/raycast.h"
#include "render/shade.h"
#include "render/vh.h"
#include "render/view.h"
#include "render/vl.h"
#include "support/png.h"
#include "support/program.h"
#include "support/screen.h"
#include "world/level.h"
#include "world/statusbar.h"
#include "world/weapons.h"
#include "world/world.h"

namespace {

class StockViews : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        data_ = new ScratchDir;
        const ProgramRun built = RunExecutable(BRACKMOOR_MKDATA_PATH, {data_->path()}, data_->path(), {}, 240);
        ASSERT_EQ(built.status, 0) << "mkdata failed: " << built.output;
    }
    static void TearDownTestSuite() {
        delete data_;
        data_ = nullptr;
    }

    void SetUp() override {
        ASSERT_NE(data_, nullptr);
        OpenTestScreen(320, 240);
        ASSERT_NE(getcwd(saved_, sizeof saved_), nullptr);
        ASSERT_EQ(chdir(data_->path().c_str()), 0);
        std::strcpy(dataExtension, "bk6");
        std::strcpy(graphicsExtension, "bk6");
        std::strcpy(audioExtension, "bk6");
        PM_FreePageFile();
        PM_LoadPageFile();
        CA_OpenMapFiles();
        CA_OpenGraphicsFiles();
        CA_LoadGraphicsChunk(1);
        CA_LoadGraphicsChunk(98);
        VH_BuildLatches();
        BuildTrigTables();
        InitWallPageTables();

        IN_ResetKeys();
        borderColour = kDefaultBorderColour;
        frameTics = 1;
        messageTics = 0;
        frameRateShown = false;
        dissolveNext = false;
        demoPlayback = false;
    }
    void TearDown() override {
        gameInProgress = false;
        keyDown[SDLK_TAB] = false;
        PM_FreePageFile();
        CA_CloseDataFiles();
        EXPECT_EQ(chdir(saved_), 0);
    }

    // The first floor at the hardest difficulty, where every enemy of the map
    // stands; a new game's pistol, health and bullets.
    static void BuildFirstFloor() {
        BeginNewGame(3, 0);
        startGameRequested = false;
        LoadLevelPlanes();
        BuildLevelFromPlanes();
        BuildShadeTables();
        frameCounter = 0;
    }
    static void PlaceViewer(double x, double y, int degrees) {
        playerObject->posX = static_cast<std::int32_t>(x * 65536);
        playerObject->posY = static_cast<std::int32_t>(y * 65536);
        playerObject->tileX = static_cast<std::uint16_t>(playerObject->posX >> 16);
        playerObject->tileY = static_cast<std::uint16_t>(playerObject->posY >> 16);
        playerObject->angleDeg = static_cast<std::int16_t>(degrees);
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
            ADD_FAILURE() << name << ": " << differing << " pixels differ, the first at (" << first % shot.width
                          << ", " << first / shot.width << "); this frame is in " << actual;
        }
    }

    static ScratchDir* data_;
    char saved_[PATH_MAX] = "";
};

ScratchDir* StockViews::data_ = nullptr;

TEST_F(StockViews, TheGreatHallFromItsEastEnd) {
    BuildFirstFloor();
    NewViewSize(kFullScreenViewSize);
    progress.weapon = -1;  // the room alone
    PlaceViewer(36.6, 22.6, 200);
    RenderFrame();
    ExpectGolden("stock_hall_sprites");
}

TEST_F(StockViews, TheGreatHallCloseByWithThePistol) {
    BuildFirstFloor();
    NewViewSize(kFullScreenViewSize);
    PlaceViewer(35.5, 22.8, 235);
    RenderFrame();
    ExpectGolden("stock_hall_sprites_near");
}

TEST_F(StockViews, ThePlayScreenAtEachViewSizeWithTheStatusBar) {
    struct Case {
        int size;
        bool tabHeld;
        const char* name;
    } cases[] = {
        {19, false, "stock_status_size19"},
        {20, false, "stock_status_size20"},
        {21, true, "stock_status_size21_tab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FillSurface(drawBuffer, 0);
        BuildFirstFloor();
        NewViewSize(c.size);
        progress.score = 1234567;
        progress.health = 73;
        progress.keys = 0b0001;
        progress.ammo = 42;
        DrawGameScreen();
        gameInProgress = true;
        keyDown[SDLK_TAB] = c.tabHeld;
        PlaceViewer(31.5, 43.5, 90);
        RenderFrame();
        ExpectGolden(c.name);
    }
}

}  // namespace
