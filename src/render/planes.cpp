// Floors and ceilings of the 3D view.
//
// Owns the ceiling colour table. RenderFrame calls DrawFlatFloorCeiling
// before the walls, so every pixel the walls leave uncovered is floor or
// ceiling; DrawTexturedFloorCeiling then lays the third plane's textures
// over the cells that have them.
//
// The textured planes are drawn like the wall posts: integer fixed point,
// set up once per row (two divisions, a few products), then stepped. A row
// is cut into spans that stay inside one map cell, found with one division
// each, so that the cell's pages are looked up once per span and each pixel
// costs a shift, a mask, a table read and a store per surface.
#include "render/planes.h"

#include <algorithm>
#include <cstring>

#include "data/ca.h"
#include "data/pm.h"
#include "render/raycast.h"
#include "render/shade.h"
#include "render/view.h"
#include "render/vl.h"
#include "world/world.h"

const std::uint8_t ceilingColours[kLevelsWithCeilings] = {
    // floors 0..9
    10,  10,  10,  10,  10,  10,  10,  10,  10,  191,  // episode 0
    78,  78,  78,  10,  141, 78,  10,  45,  10,  141,  // episode 1
    10,  10,  10,  10,  10,  45,  221, 10,  10,  152,  // episode 2
    10,  157, 45,  221, 221, 157, 45,  77,  10,  221,  // episode 3
    125, 10,  45,  45,  221, 215, 10,  10,  10,  45,   // episode 4
    10,  10,  10,  10,  221, 221, 125, 221, 221, 221,  // episode 5
};

std::uint8_t CeilingColour() {
    // Episode and floor may come from a saved game; a level the table does
    // not know gets the first one's colour.
    const int level = progress.episode * 10 + progress.floorIndex;
    if (progress.episode < 0 || progress.floorIndex < 0 || progress.floorIndex > 9 ||
        level >= kLevelsWithCeilings) {
        return ceilingColours[0];
    }
    return ceilingColours[level];
}

void DrawFlatFloorCeiling() {
    // Both planes are darkest at the centre line, where they meet far away.
    const std::int32_t half = viewHeight / 2;
    const std::uint8_t ceiling = CeilingColour();
    std::uint8_t* row = viewBuffer;
    for (std::int32_t r = 0; r < half; ++r, row += viewPitch) {
        std::memset(row, shadeTables[ShadeForHeight(8 * (half - r))][ceiling], viewWidth);
    }
    for (std::int32_t r = half; r < viewHeight; ++r, row += viewPitch) {
        std::memset(row, shadeTables[ShadeForHeight(8 * (r - half))][kFloorColour], viewWidth);
    }
}

// Textured planes -----------------------------------------------------------------

namespace {

constexpr std::uint32_t kTileFraction = 0xFFFF;

// True when some cell of the third plane names a page. Most levels have
// none, and then the pass over the rows is not made at all.
bool AnyTexturedCell(const std::uint16_t* plane) {
    if (plane == nullptr) return false;
    std::uint16_t any = 0;
    for (int i = 0; i < kMapSize * kMapSize; ++i) any |= plane[i];
    return any != 0;
}

// The wall page of one surface, looked up only when the page changes from
// the one before.
struct PageCache {
    int page = -1;
    const std::uint8_t* texels = nullptr;
    const std::uint8_t* Get(int wanted) {
        if (wanted != page) {
            texels = WallTexels(wanted);
            page = wanted;
        }
        return texels;
    }
};

// The pixels of one span of a row, all in one cell. ul and wl are the
// positions inside the cell, in 1/65536 tile: ul along the world x, wl
// along the world y turned so that its texel rows count upwards (127 - the
// row of v). They stay inside the cell over the whole span, so the texel is
// (ul >> 9) * 128 + (wl >> 9) without further masks.
template <bool kCeiling, bool kFloor, bool kWallTest>
void DrawSpan(std::uint8_t* ceiling, std::uint8_t* floor, const std::uint8_t* ceilingTexels,
              const std::uint8_t* floorTexels, const std::uint8_t* shade, std::int32_t from, std::int32_t to,
              std::uint32_t ul, std::uint32_t wl, std::uint32_t su, std::uint32_t sw, std::int32_t tallest) {
    for (std::int32_t x = from; x < to; ++x, ul += su, wl += sw) {
        if (kWallTest && columnHeight[x] > tallest) continue;
        const std::uint32_t texel = ((ul >> 2) & 0x3F80) | (wl >> 9);
        if (kCeiling) ceiling[x] = shade[ceilingTexels[texel]];
        if (kFloor) floor[x] = shade[floorTexels[texel]];
    }
}

using SpanDrawer = void (*)(std::uint8_t*, std::uint8_t*, const std::uint8_t*, const std::uint8_t*,
                            const std::uint8_t*, std::int32_t, std::int32_t, std::uint32_t, std::uint32_t,
                            std::uint32_t, std::uint32_t, std::int32_t);

// By [wall test][ceiling][floor]; a cell with neither surface is passed over.
constexpr SpanDrawer kSpanDrawers[2][2][2] = {
    {{nullptr, DrawSpan<false, true, false>}, {DrawSpan<true, false, false>, DrawSpan<true, true, false>}},
    {{nullptr, DrawSpan<false, true, true>}, {DrawSpan<true, false, true>, DrawSpan<true, true, true>}},
};

// How many steps of `step` keep a position with this fraction (0..65535)
// inside its cell, counting the one at the start; 0x7FFFFFFF when the
// position does not move along this axis.
std::int32_t StepsInCell(std::uint32_t fraction, std::int32_t step) {
    if (step > 0) return static_cast<std::int32_t>((0x10000 - fraction + static_cast<std::uint32_t>(step) - 1) / static_cast<std::uint32_t>(step));
    if (step < 0) return static_cast<std::int32_t>(fraction / static_cast<std::uint32_t>(-static_cast<std::int64_t>(step)) + 1);
    return 0x7FFFFFFF;
}

}  // namespace

void DrawTexturedFloorCeiling(std::uint8_t* buffer, std::int32_t pitch, std::int32_t lowestWall) {
    const std::uint16_t* const plane = mapPlanes[2];
    if (!AnyTexturedCell(plane)) return;
    const std::int32_t h = viewHeight >> 1;
    std::int32_t y0 = lowestWall >> 3;
    if (y0 > h) return;
    if (y0 == 0) y0 = 1;

    // Rows at or beyond the tallest wall's reach need no wall test per pixel.
    std::int32_t highestWall = 0;
    for (std::int32_t x = 0; x < viewWidth; ++x) highestWall = std::max(highestWall, columnHeight[x]);

    PageCache ceilingPage, floorPage;
    const std::int32_t half = viewWidth / 2;
    for (std::int32_t y = y0; y < h; ++y) {
        // The distance of the row: d * 32 is its distance in 16.16 tiles.
        const std::int32_t d = heightScale / y;
        // The world width of one column; 64 bits, as d << 13 outgrows 32 on
        // wide views.
        const auto step = static_cast<std::int32_t>(((std::int64_t{d} << 13) / viewWidth) / 175);
        const std::int32_t su = FixedMul(step, eyeSin);
        const std::int32_t sv = FixedMul(step, eyeCos);
        // u runs along the world x, v along the negated world y; both wrap
        // with the map, so they are kept unsigned.
        std::uint32_t u = static_cast<std::uint32_t>(eyeX) + static_cast<std::uint32_t>(FixedMul(d * 32, eyeCos));
        std::uint32_t v = static_cast<std::uint32_t>(FixedMul(d * 32, eyeSin)) - static_cast<std::uint32_t>(eyeY);
        u -= static_cast<std::uint32_t>(half) * static_cast<std::uint32_t>(su);
        v += static_cast<std::uint32_t>(half) * static_cast<std::uint32_t>(sv);

        const std::uint8_t* const shade = shadeTables[ShadeForHeight(y * 8)];
        std::uint8_t* const ceiling = buffer + static_cast<std::ptrdiff_t>(h - 1 - y) * pitch;
        std::uint8_t* const floor = buffer + static_cast<std::ptrdiff_t>(h + y) * pitch;
        // A column is free at this row when (columnHeight >> 3) <= y.
        const std::int32_t tallest = 8 * y + 7;
        const bool wallTest = highestWall > tallest;

        for (std::int32_t x = 0; x < viewWidth;) {
            // ~v counts up as v counts down: its fraction is the turned position.
            const std::uint32_t w = ~v;
            const std::int32_t steps = std::min({StepsInCell(u & kTileFraction, su),
                                                 StepsInCell(w & kTileFraction, sv), viewWidth - x});
            const std::uint16_t value = plane[((w >> 10) & 0xFC0) | ((u >> 16) & 63)];
            const int ceilingTex = value >> 8;
            const int floorTex = value & 0xFF;
            const SpanDrawer draw = kSpanDrawers[wallTest][ceilingTex != 0][floorTex != 0];
            if (draw != nullptr) {
                draw(ceiling, floor, ceilingTex != 0 ? ceilingPage.Get(ceilingTex) : nullptr,
                     floorTex != 0 ? floorPage.Get(floorTex) : nullptr, shade, x, x + steps, u & kTileFraction,
                     w & kTileFraction, static_cast<std::uint32_t>(su), static_cast<std::uint32_t>(sv), tallest);
            }
            x += steps;
            u += static_cast<std::uint32_t>(steps) * static_cast<std::uint32_t>(su);
            v -= static_cast<std::uint32_t>(steps) * static_cast<std::uint32_t>(sv);
        }
    }
}
