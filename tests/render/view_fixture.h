// Fixture for the 3D view's tests: a 320 x 240 screen with the view window
// over all of it, the tables built, shading off, and a page file written
// with the data-set writer whose wall and door textures are plain to see
// (bricks, stone, wood, tiles, doors and the door frame). The world's grids
// start empty; tests draw what they need into tileMap, or build a whole
// floor from map planes.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>

#include "data/ca.h"
#include "data/pm.h"
#include "frame/playloop.h"
#include "render/raycast.h"
#include "render/shade.h"
#include "render/view.h"
#include "render/vl.h"
#include "support/program.h"
#include "support/screen.h"
#include "world/pushwall.h"
#include "world/world.h"
#include "writers/content.h"
#include "writers/pagefile.h"

namespace rendertest {

// Wall codes of the fixture's textures; code n uses pages 2(n-1) (faces
// crossed by a line of constant y) and 2(n-1)+1.
constexpr int kBrick = 1;
constexpr int kStone = 2;
constexpr int kWood = 3;
constexpr int kTiles = 4;
constexpr int kPlainWalls = 4;
constexpr int kWallPages = 2 * kPlainWalls;
constexpr int kSpriteStart = kWallPages + 8;  // the eight door pages follow the walls

// A wall texture from a texel function f(column, row).
template <typename Texel>
bk::WallTexture MakeTexture(Texel texel) {
    bk::WallTexture wall;
    for (int c = 0; c < bk::kTextureSize; ++c) {
        for (int r = 0; r < bk::kTextureSize; ++r) {
            wall.texels[c * bk::kTextureSize + r] = static_cast<std::uint8_t>(texel(c, r));
        }
    }
    return wall;
}

// Faces crossed by a line of constant y are drawn a shade lighter than the
// others, so that corners show.
inline bk::WallTexture WallTexture(int code, bool lighter) {
    const int l = lighter ? 0 : 1;
    switch (code) {
    case kBrick:  // red bricks in grey mortar, every other course shifted
        return MakeTexture([l](int c, int r) {
            const int course = r / 16;
            const int shifted = (c + (course % 2) * 16) % 32;
            if (r % 16 == 15 || shifted == 31) return 25 + l;
            return 38 + l + ((c * 7 + r * 3) % 5 == 0 ? 2 : 0);
        });
    case kStone:  // grey blocks with dark joints
        return MakeTexture([l](int c, int r) {
            if (r % 32 == 0 || (c + (r / 32) * 21) % 42 == 0) return 121;
            return 26 + l + ((c ^ r) % 7 == 0 ? 3 : 0);
        });
    case kWood:  // brown planks
        return MakeTexture([l](int c, int r) {
            if (c % 16 == 0) return 170;
            return 165 + l + ((r + c) % 23 == 0 ? 2 : 0);
        });
    default:  // blue tiles
        return MakeTexture([l](int c, int r) {
            if (c % 32 == 0 || r % 32 == 0) return 16;
            return 146 + l + ((c / 32 + r / 32) % 2) * 4;
        });
    }
}

// A door: a frame, a handle on the side where the door meets the wall, and
// colour telling the kinds apart.
inline bk::WallTexture DoorTexture(int body) {
    return MakeTexture([body](int c, int r) {
        if (c < 4 || c > 123 || r < 4 || r > 123) return 8;
        if (c >= 110 && c < 116 && r >= 60 && r < 70) return 14;
        if ((c - 4) % 24 == 0) return body + 3;
        return body;
    });
}

inline bk::PageFileContent FixturePages() {
    bk::PageFileContent content;
    for (int code = 1; code <= kPlainWalls; ++code) {
        content.walls.push_back(WallTexture(code, true));
        content.walls.push_back(WallTexture(code, false));
    }
    const bk::WallTexture frame = MakeTexture([](int c, int) { return c < 16 ? 8 : c < 20 ? 7 : 120; });
    content.walls.push_back(DoorTexture(28));   // plain door, horizontal face
    content.walls.push_back(DoorTexture(29));   // plain door, vertical face
    content.walls.push_back(frame);             // door frame, horizontal face
    content.walls.push_back(frame);             // door frame, vertical face
    content.walls.push_back(DoorTexture(144));  // lock kind 5
    content.walls.push_back(DoorTexture(145));
    content.walls.push_back(DoorTexture(72));   // key doors
    content.walls.push_back(DoorTexture(73));
    return content;
}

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
