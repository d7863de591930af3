// The cloud sky.
//
// Owns the definitions, the colour maps, the texture and the drift. The
// texture is made once per level (one random draw per new cell, two
// smoothing passes, one colour lookup per cell), so that drawing is a pure
// lookup: per ceiling row two divisions and a few products, per pixel a
// read and a store, the texel numbers coming four at a time from the lanes
// (render/lanes.h).
#include "render/cloudsky.h"

#include <cstring>

#include "base/quit.h"
#include "frame/playloop.h"
#include "render/freecolumns.h"
#include "render/lanes.h"
#include "render/raycast.h"
#include "render/starsky.h"
#include "render/video.h"
#include "render/view.h"
#include "world/world.h"

// Definitions ---------------------------------------------------------------------

// clang-format off
const CloudSkyDef cloudSkys[kCloudSkyDefs] = {
    // seed   speed  angle  colours
    {626,     800,   20,    0},
    {1234,    650,   60,    1},
    {0,       700,   120,   0},
    {0,       0,     0,     0},
    {11243,   750,   310,   0},
    {32141,   750,   87,    0},
    {12124,   750,   64,    0},
    {55543,   500,   240,   0},
    {65535,   200,   54,    1},
    {4,       1200,  290,   0},
};

const CloudColourMap cloudColourMaps[kCloudColourMaps] = {
    {32, 2, {{16, -31}, {16, 136}}},  // greys darkening, then sky blues
    {16, 1, {{16, -31}, {0, 0}}},     // greys only
};
// clang-format on

int GetCloudSkyDefID() {
    // The code comes from the map's corner tile, which may hold anything.
    if (levelSkyCode >= kCloudSkyDefs) {
        Quit("GetCloudSkyDefID: Illegal cloud sky %u on map %i (episode %i, floor %i)",
             static_cast<unsigned>(levelSkyCode), progress.episode * 10 + progress.floorIndex, progress.episode + 1,
             progress.floorIndex + 1);
    }
    return levelSkyCode;
}

// Texture ---------------------------------------------------------------------------

std::uint8_t cloudTexture[kCloudSize * kCloudSize];
const CloudSkyDef* currentCloudSky = &cloudSkys[0];

namespace {

std::uint8_t& Cell(int row, int column) { return cloudTexture[(row & 255) * kCloudSize + (column & 255)]; }

// A displacement of -s .. s - 1, one fresh draw for each cell written.
int Displacement(int s) { return static_cast<int>(SkyRandom() % static_cast<std::uint32_t>(2 * s)) - s; }

// An edge midpoint shared with the neighbouring square is made only once,
// and never 0, so that a later square sees it as made; the centre is always
// new and may be 0.
void EdgeMidpoint(int row, int column, int fromRow, int fromColumn, int toRow, int toColumn, int s) {
    std::uint8_t& cell = Cell(row, column);
    if (cell != 0) return;
    const int value = (((Cell(fromRow, fromColumn) + Cell(toRow, toColumn)) >> 1) + Displacement(s)) & 255;
    cell = static_cast<std::uint8_t>(value == 0 ? 1 : value);
}

// Midpoint displacement of the square with corners (r0, c0) and (r1, c1);
// the order of the draws fixes the picture for a seed.
void Subdivide(int s, int r0, int c0, int r1, int c1) {
    if (s == 1) return;
    const int h = s / 2;
    const int rm = r0 + h;
    const int cm = c0 + h;
    EdgeMidpoint(rm, c0, r0, c0, r1, c0, s);  // left
    EdgeMidpoint(rm, c1, r0, c1, r1, c1, s);  // right
    EdgeMidpoint(r0, cm, r0, c0, r0, c1, s);  // top
    EdgeMidpoint(r1, cm, r1, c0, r1, c1, s);  // bottom
    const int corners = Cell(r0, c0) + Cell(r0, c1) + Cell(r1, c0) + Cell(r1, c1);
    Cell(rm, cm) = static_cast<std::uint8_t>(((corners >> 2) + Displacement(s)) & 255);
    Subdivide(h, r0, cm, rm, c1);
    Subdivide(h, rm, c0, r1, cm);
    Subdivide(h, rm, cm, r1, c1);
    Subdivide(h, r0, c0, rm, cm);
}

// Each cell becomes the mean of its eight neighbours, column by column and
// in place, so that later cells already see smoothed ones.
void Smooth() {
    for (int x = 0; x < kCloudSize; ++x) {
        for (int y = 0; y < kCloudSize; ++y) {
            const int sum = Cell(y - 1, x - 1) + Cell(y - 1, x) + Cell(y - 1, x + 1) + Cell(y, x - 1) +
                            Cell(y, x + 1) + Cell(y + 1, x - 1) + Cell(y + 1, x) + Cell(y + 1, x + 1);
            Cell(y, x) = static_cast<std::uint8_t>(sum >> 3);
        }
    }
}

}  // namespace

void BuildCloudHeights(std::uint32_t seed) {
    std::memset(cloudTexture, 0, sizeof cloudTexture);
    SeedSkyRandom(seed);
    cloudTexture[0] = static_cast<std::uint8_t>(SkyRandom());
    Subdivide(kCloudSize, 0, 0, kCloudSize, kCloudSize);
}

void BuildCloudSky() {
    const int id = GetCloudSkyDefID();
    currentCloudSky = &cloudSkys[id];
    BuildCloudHeights(static_cast<std::uint32_t>(currentCloudSky->seed));
    Smooth();
    Smooth();

    if (currentCloudSky->colorMapIndex > 1) {
        Quit("Illegal colorMapIndex for cloud sky def %u: %u", static_cast<unsigned>(id),
             static_cast<unsigned>(currentCloudSky->colorMapIndex));
    }
    const CloudColourMap& map = cloudColourMaps[currentCloudSky->colorMapIndex];
    std::uint8_t colours[256];
    int n = 0;
    for (int r = 0; r < map.ranges && n < map.colours; ++r) {
        const CloudColourRange& range = map.range[r];
        for (int i = 0; i < range.length && n < map.colours; ++i) {
            colours[n++] = static_cast<std::uint8_t>(range.start >= 0 ? range.start + i : -range.start - i);
        }
    }
    for (std::uint8_t& cell : cloudTexture) cell = colours[(cell * n) >> 8];
}

// Drawing ---------------------------------------------------------------------------

std::int32_t cloudOffsetX = 0;
std::int32_t cloudOffsetY = 0;

namespace {
FreeColumns cloudColumns;
}  // namespace

void DrawCloudSky(std::uint8_t* buffer, std::int32_t pitch, std::int32_t lowestWall) {
    // The wind moves the clouds per tic; the offsets wrap as the texture does.
    const CloudSkyDef& sky = *currentCloudSky;
    const std::int32_t m = frameTics * sky.speed;
    const int angle = ((sky.angle % 360) + 360) % 360;
    cloudOffsetX = static_cast<std::int32_t>(static_cast<std::uint32_t>(cloudOffsetX) +
                                             static_cast<std::uint32_t>(FixedMul(m, sineByDegree[angle])));
    cloudOffsetY = static_cast<std::int32_t>(static_cast<std::uint32_t>(cloudOffsetY) -
                                             static_cast<std::uint32_t>(FixedMul(m, cosineByDegree[angle])));

    const std::int32_t h = viewHeight >> 1;
    std::int32_t y0 = lowestWall >> 3;
    if (y0 > h) return;
    if (y0 == 0) y0 = 1;
    cloudColumns.Begin(y0, h);
    const std::int32_t half = viewWidth / 2;
    for (std::int32_t y = y0; y < h; ++y) {
        // The cloud plane lies eight times as far above the eye as the
        // ceiling, and one texel spans an eighth of a tile of it.
        const std::int32_t d = heightScale / y;
        const std::int64_t step = ((std::int64_t{d} << 16) / viewWidth) / 175;
        const std::int32_t su = FixedMul(static_cast<std::int32_t>(step), eyeSin);
        const std::int32_t sv = FixedMul(static_cast<std::int32_t>(step), eyeCos);
        std::uint32_t u = static_cast<std::uint32_t>(eyeX) + static_cast<std::uint32_t>(FixedMul(eyeCos, d << 8)) +
                          static_cast<std::uint32_t>(cloudOffsetX);
        std::uint32_t v = static_cast<std::uint32_t>(FixedMul(eyeSin, d << 8)) - static_cast<std::uint32_t>(eyeY) +
                          static_cast<std::uint32_t>(cloudOffsetY);
        u -= static_cast<std::uint32_t>(half) * static_cast<std::uint32_t>(su);
        v += static_cast<std::uint32_t>(half) * static_cast<std::uint32_t>(sv);
        // The texel is (255 - ((u >> 13) & 255)) * 256 + 255 - ((v >> 13) & 255),
        // that is bits 13..20 of ~u and of ~v. Both are carried shifted up
        // by 11 (exact, modulo 2^32, steps included), so that those bits
        // are the top byte and need no mask.
        const std::uint32_t nu = ~u << 11;
        const std::uint32_t nv = ~v << 11;
        const std::uint32_t stepU = static_cast<std::uint32_t>(su) << 11;
        const std::uint32_t stepV = static_cast<std::uint32_t>(sv) << 11;
        std::uint8_t* const dest = buffer + static_cast<std::ptrdiff_t>(h - 1 - y) * pitch;
        cloudColumns.AdvanceTo(y);
        cloudColumns.ForEachRun([&](std::int32_t from, std::int32_t to) {
            const std::uint32_t pu = nu - static_cast<std::uint32_t>(from) * stepU;
            const std::uint32_t pv = nv + static_cast<std::uint32_t>(from) * stepV;
            ForEachCloudTexel<kHasLanes>(from, to, pu, pv, stepU, stepV,
                                         [dest](std::ptrdiff_t x, std::uint32_t texel) { dest[x] = cloudTexture[texel]; });
        });
    }
}
