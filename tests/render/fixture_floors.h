// A small data set for drawing the 3D view: wall and door textures that are
// plain to see and two floors of a realistic little level, written with the
// data-set writers and read back through the game's own readers. Used by the
// render tests and the renderer benchmark (so no test framework here).
//
// The floor: a stone hall with four pillars and a secret push-wall (of
// brick, to stand out) in its south wall; a door east into a brick corridor with a second door and a key
// door at its end into a tiled room; a wooden room north of the corridor
// behind a sliding door. Floor 0 is unshaded, floor 1 the same level in grey
// fog.
#pragma once

#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "data/mapfile.h"
#include "data/pagefile.h"
#include "render/shade.h"
#include "world/level.h"
#include "world/world.h"
#include "writers/content.h"
#include "writers/mapfile.h"
#include "writers/pagefile.h"

namespace renderfloors {

// Wall codes of the textures; code n uses pages 2(n-1) (faces crossed by a
// line of constant y) and 2(n-1)+1.
constexpr int kBrick = 1;
constexpr int kStone = 2;
constexpr int kWood = 3;
constexpr int kTiles = 4;
constexpr int kPlainWalls = 4;
constexpr int kWallPages = 2 * kPlainWalls;
constexpr int kSpriteStart = kWallPages + 8;  // the eight door pages follow the walls
// Every sprite the game may draw (items, actors, weapons, signs) is there but
// blank, so that a frame shows only walls, doors, floor and ceiling.
constexpr int kBlankSprites = 501;

// Textures ------------------------------------------------------------------------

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
    case kWood:  // brown planks with a darker grain
        return MakeTexture([l](int c, int r) {
            if (c % 16 == 0) return 161;
            return 170 + l + ((r * 3 + c * 5) % 29 == 0 ? 4 : 0);
        });
    default:  // blue tiles
        return MakeTexture([l](int c, int r) {
            if (c % 32 == 0 || r % 32 == 0) return 16;
            return 146 + l + ((c / 32 + r / 32) % 2) * 4;
        });
    }
}

// A door: a dark rim, a handle on the side where the door meets the wall
// when shut, panels, and a body colour telling the kinds apart.
inline bk::WallTexture DoorTexture(int body) {
    return MakeTexture([body](int c, int r) {
        if (c < 4 || c > 123 || r < 4 || r > 123) return 8;
        if (c >= 110 && c < 116 && r >= 60 && r < 70) return 14;
        if ((c - 4) % 24 == 0) return body + 2;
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
    content.sprites.resize(kBlankSprites);
    return content;
}

// The floor -------------------------------------------------------------------------
//
// Wall plane legend: '#' brick, 'S' stone, 'W' wood, 'T' tiles, 'P' the
// push-wall (a brick patch in the stone), 'a'..'e' floor areas 0..4, '|' a vertical door, '-' a
// horizontal door, 'K' a vertical door for the first key. Outside the
// drawing everything is brick.
constexpr const char* kFloorRows[] = {
    "###############################",
    "#SSSSSSSSSSS#WWWWWWWTTTTTTTTTT#",
    "#SaaaaaaaaaS#WdddddWTccccccccT#",
    "#SaaSaaaSaaS#WdddddWTccccccccT#",
    "#SaaaaaaaaaS#WdddddWTccccccccT#",
    "#SaaaaaaaaaS#WWW-WWWTccccccccT#",
    "#Saaaaaaaaa|bbbbbb|bKccccccccT#",
    "#SaaSaaaSaaS########TccccccccT#",
    "#SaaaaaaaaaS########TccccccccT#",
    "#SSSSSPSSSSS########TTTTTTTTTT#",
    "######e########################",
    "#####eee#######################",
    "#####eee#######################",
    "###############################",
};

// Door numbers, in the order set-up finds them (row by row).
constexpr int kWoodRoomDoor = 0;  // (16, 5), horizontal
constexpr int kHallDoor = 1;      // (11, 6)
constexpr int kCorridorDoor = 2;  // (18, 6)
constexpr int kKeyDoor = 3;       // (20, 6)
constexpr int kPushWallX = 6, kPushWallY = 9;

inline std::uint16_t WallPlaneCode(char glyph) {
    if (glyph >= 'a' && glyph <= 'e') return static_cast<std::uint16_t>(107 + (glyph - 'a'));
    switch (glyph) {
    case 'S': return kStone;
    case 'W': return kWood;
    case 'T': return kTiles;
    case '|': return 90;
    case '-': return 91;
    case 'K': return 92;
    default: return kBrick;
    }
}

inline bk::MapLevel FixtureFloor(std::uint16_t shadeCode) {
    bk::MapLevel level;
    level.name = shadeCode == 0 ? "Hall" : "Hall in fog";
    level.planes[0].fill(kBrick);
    int y = 0;
    for (const char* row : kFloorRows) {
        for (int x = 0; row[x] != '\0'; ++x) {
            level.planes[0][y * 64 + x] = WallPlaneCode(row[x]);
            if (row[x] == 'P') level.planes[1][y * 64 + x] = kPushWallMarker;
        }
        ++y;
    }
    level.planes[1][6 * 64 + 3] = 20;  // the player starts in the hall facing east
    // The corners hold the level's features: shading only.
    level.planes[0][0] = shadeCode;
    level.planes[0][63] = 0;
    level.planes[0][63 * 64] = 0;
    level.planes[0][63 * 64 + 63] = 0;
    return level;
}

// Loading ---------------------------------------------------------------------------

// Writes the page file and the two floors into `directory` and opens them
// with the game's readers ("bk6").
inline void LoadFixtureDataSet(const std::string& directory) {
    std::strcpy(dataExtension, "bk6");
    std::strcpy(graphicsExtension, "bk6");
    std::strcpy(audioExtension, "bk6");
    bk::WritePageFile(directory, "bk6", FixturePages());
    bk::MapSet maps;
    maps[0] = FixtureFloor(0);
    maps[1] = FixtureFloor(3);
    bk::WriteMapFiles(directory, "bk6", maps);

    char saved[PATH_MAX];
    if (getcwd(saved, sizeof saved) == nullptr || chdir(directory.c_str()) != 0) std::abort();
    PM_FreePageFile();
    PM_LoadPageFile();
    CA_OpenMapFiles();
    if (chdir(saved) != 0) std::abort();
}

// Builds floor 0 or 1 of episode 0 and its shading.
inline void BuildFixtureFloor(int floor) {
    progress = GameProgress{};
    progress.episode = 0;
    progress.floorIndex = static_cast<std::int16_t>(floor);
    LoadLevelPlanes();
    BuildLevelFromPlanes();
    BuildShadeTables();
}

// The player standing at (x, y) tiles, facing `degrees`.
inline void PlaceViewer(double x, double y, int degrees) {
    playerObject->posX = static_cast<std::int32_t>(x * 65536);
    playerObject->posY = static_cast<std::int32_t>(y * 65536);
    playerObject->tileX = static_cast<std::uint16_t>(playerObject->posX >> 16);
    playerObject->tileY = static_cast<std::uint16_t>(playerObject->posY >> 16);
    playerObject->angleDeg = static_cast<std::int16_t>(degrees);
}

// A directory of its own under the system's temporary one, removed with
// everything in it when the object goes.
class TemporaryDirectory {
public:
    TemporaryDirectory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "bkview-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        path_ = pattern;
    }
    ~TemporaryDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace renderfloors
