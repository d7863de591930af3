// Fixture for views of the stock data set: mkdata builds the set into a
// scratch directory once for the whole suite (the suite runs in a process of
// its own), each test then reads it through the game's readers with a
// 320 x 240 screen, the latched pictures and the tables built. Tests build
// a floor, place the viewer and compare the frame with a golden image.
//
// Shared by every file whose tests belong to the StockViews suite; the
// fixture is one type for all of them, so the suite is set up once.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "data/datafiles.h"
#include "data/graphicsfile.h"
#include "data/mapfile.h"
#include "data/pagefile.h"
#include "frame/game.h"
#include "frame/playloop.h"
#include "platform/input.h"
#include "render/pictures.h"
#include "render/raycast.h"
#include "render/shade.h"
#include "render/video.h"
#include "render/view.h"
#include "support/png.h"
#include "support/program.h"
#include "support/screen.h"
#include "support/stock_data.h"
#include "world/level.h"
#include "world/statusbar.h"
#include "world/world.h"

namespace stockviews {

// Compares a whole screen (the draw buffer's pixels, row by row) with
// tests/golden/<name>.png; a screen that differs is written beside the build
// for a look. BRACKMOOR_UPDATE_GOLDEN=1 writes the golden file instead.
inline void ExpectGoldenPixels(const std::string& name, const std::vector<std::uint8_t>& pixels) {
    IndexedImage shot;
    shot.width = drawBuffer->w;
    shot.height = drawBuffer->h;
    shot.pixels = pixels;
    for (int i = 0; i < 256; ++i) shot.palette[i] = gamePalette[i];
    const std::string path = GoldenPath(name);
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
        std::string flat = name;
        std::replace(flat.begin(), flat.end(), '/', '_');
        const std::string actual = std::string(BRACKMOOR_BINARY_DIR) + "/" + flat + "_actual.png";
        WriteIndexedPng(actual, shot);
        ADD_FAILURE() << name << ": " << differing << " pixels differ, the first at (" << first % shot.width << ", "
                      << first / shot.width << "); this frame is in " << actual;
    }
}

// The whole draw buffer against tests/golden/render/<name>.png.
inline void ExpectGoldenFrame(const std::string& name) { ExpectGoldenPixels("render/" + name, SurfacePixels(drawBuffer)); }

class StockViews : public StockDataSuite {
protected:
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
        // As at start-up, the tables (with the sky's points) are built
        // before any view window is set.
        viewHeight = 0;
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

    // A floor (0..9) of an episode (0..5) at the hardest difficulty, where
    // every enemy of the map stands; a new game's pistol, health and bullets.
    static void BuildFloor(int episode, int floor) {
        BeginNewGame(3, episode);
        progress.floorIndex = static_cast<std::int16_t>(floor);
        startGameRequested = false;
        LoadLevelPlanes();
        BuildLevelFromPlanes();
        BuildShadeTables();
        frameCounter = 0;
    }
    static void BuildFirstFloor() { BuildFloor(0, 0); }

    static void PlaceViewer(double x, double y, int degrees) {
        playerObject->posX = static_cast<std::int32_t>(x * 65536);
        playerObject->posY = static_cast<std::int32_t>(y * 65536);
        playerObject->tileX = static_cast<std::uint16_t>(playerObject->posX >> 16);
        playerObject->tileY = static_cast<std::uint16_t>(playerObject->posY >> 16);
        playerObject->angleDeg = static_cast<std::int16_t>(degrees);
    }

    static void ExpectGolden(const std::string& name) { ExpectGoldenFrame(name); }

    char saved_[PATH_MAX] = "";
};

}  // namespace stockviews
