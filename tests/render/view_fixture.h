// Fixture for the 3D view's tests: a 320 x 240 screen with the view window
// over all of it, the tables built, shading off, and the fixture data set's
// page file (bricks, stone, wood, tiles, doors and the door frame). The
// world's grids start empty; tests draw what they need into tileMap.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>

#include "data/pagefile.h"
#include "frame/playloop.h"
#include "render/raycast.h"
#include "render/shade.h"
#include "render/video.h"
#include "render/view.h"
#include "support/program.h"
#include "support/screen.h"
#include "world/pushwall.h"
#include "world/world.h"
#include "writers/pagefile.h"

#include "fixture_floors.h"

namespace rendertest {

using renderfloors::FixturePages;
using renderfloors::kBrick;
using renderfloors::kSpriteStart;
using renderfloors::kStone;
using renderfloors::kTiles;
using renderfloors::kWood;

class ViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        OpenTestScreen(320, 240);
        LoadPages(FixturePages());
        BuildTrigTables();
        InitWallPageTables();
        SetViewWindow(320, 240);
        ClearWorld();
        levelShadeCode = 0;
        BuildShadeTables();
        shadeDistance = 0;
        viewBuffer = static_cast<std::uint8_t*>(drawBuffer->pixels);
        viewPitch = drawBuffer->pitch;
        prevSide = kNoSide;
        lowestWallHeight = viewHeight;
    }
    void TearDown() override { PM_FreePageFile(); }

    static void LoadPages(const bk::PageFileContent& content) {
        ScratchDir dir;
        char saved[PATH_MAX];
        ASSERT_NE(getcwd(saved, sizeof saved), nullptr);
        std::strcpy(dataExtension, "bk6");
        bk::WritePageFile(dir.path(), "bk6", content);
        ASSERT_EQ(chdir(dir.path().c_str()), 0);
        PM_FreePageFile();
        PM_LoadPageFile();
        ASSERT_EQ(chdir(saved), 0);
    }

    static void ClearWorld() {
        std::memset(tileMap, 0, sizeof tileMap);
        std::memset(visibleTiles, 0, sizeof visibleTiles);
        std::memset(doorSlide, 0, sizeof doorSlide);
        std::memset(doorList, 0, sizeof doorList);
        doorCount = 0;
        ResetPushWall();
        movingWallX = movingWallY = 0;
        movingWallDir = 0;
        movingWallOffset = 0;
        movingWallCode = 0;
        progress = GameProgress{};
        messageTics = 0;
        frameTics = 1;
    }

    // Rows of tiles with their top-left glyph at (left, top): '.' floor,
    // '1'..'4' the wall codes, 'F' wall code 1 beside a door, 'P' a cell held
    // by the moving push-wall. Doors are put with PutDoor.
    static void DrawTiles(std::initializer_list<const char*> rows, int left, int top) {
        int y = top;
        for (const char* row : rows) {
            for (int x = 0; row[x] != '\0'; ++x) {
                const char glyph = row[x];
                std::uint8_t code = 0;
                if (glyph >= '1' && glyph <= '9') code = static_cast<std::uint8_t>(glyph - '0');
                if (glyph == 'F') code = 64 + kBrick;
                if (glyph == 'P') code = 64;
                tileMap[left + x][y] = code;
            }
            ++y;
        }
    }

    static void PutDoor(int door, int x, int y, bool vertical, std::uint8_t lockKind, std::uint16_t slide) {
        doorList[door].tileX = static_cast<std::uint8_t>(x);
        doorList[door].tileY = static_cast<std::uint8_t>(y);
        doorList[door].vertical = vertical ? 1 : 0;
        doorList[door].lockKind = lockKind;
        doorSlide[door] = slide;
        tileMap[x][y] = static_cast<std::uint8_t>(128 + door);
        if (door >= doorCount) doorCount = static_cast<std::uint16_t>(door + 1);
    }

    // Casts one column as if its ray left the view point at fine angle
    // `angle` (0 east, 900 north).
    static void CastAt(int column, std::int32_t x, std::int32_t y, int angle) {
        PlaceEye(x, y, 0);
        columnAngle[column] = static_cast<std::int16_t>(angle);
        CastColumn(column);
    }

    // The page of the pending post, found from its texel pointer; -1 when it
    // is none of the file's pages.
    static int PendingPage() {
        for (int page = 0; page < pageCount; ++page) {
            if (pendingColumn == PM_GetPage(page) + prevTexOffset) return page;
        }
        return -1;
    }
};

constexpr std::int32_t Tiles(double tiles) { return static_cast<std::int32_t>(tiles * 65536); }

}  // namespace rendertest
