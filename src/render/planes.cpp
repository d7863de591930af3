// Floors and ceilings of the 3D view.
//
// Owns the ceiling colour table. RenderFrame calls DrawFlatFloorCeiling
// before the walls, so every pixel the walls leave uncovered is floor or
// ceiling; DrawTexturedFloorCeiling then lays the third plane's textures
// over the cells that have them.
//
// The textured planes are drawn like the wall posts: integer fixed point,
// set up once per row (two divisions, a few products), then stepped. A row
// is walked cell by cell (one division per cell) and cut into spans of
// cells with the same pages, so that pages are looked up once per span;
// within a span the texel numbers come eight at a time from the lanes
// (render/lanes.h), and each pixel costs a texel read and a store per
// surface, and a shade read where the row is fogged.
#include "render/planes.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "data/mapfile.h"
#include "data/pagefile.h"
#include "render/freecolumns.h"
#include "render/lanes.h"
#include "render/raycast.h"
#include "render/shade.h"
#include "render/video.h"
#include "render/view.h"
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
    static const std::uint16_t untextured[kMapSize * kMapSize] = {};
    return plane != nullptr && std::memcmp(plane, untextured, sizeof untextured) != 0;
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

// The pixels of one span of a row: columns free of walls whose cells all
// hold the same pages. Rows of a level without fog use the identity
// table, and skip it.
template <bool kCeiling, bool kFloor, bool kShaded>
inline void DrawSpan(std::uint8_t* ceiling, std::uint8_t* floor, const std::uint8_t* ceilingTexels,
                     const std::uint8_t* floorTexels, const std::uint8_t* shade, std::int32_t from, std::int32_t to,
                     std::uint32_t ul, std::uint32_t wl, std::uint32_t su, std::uint32_t sw) {
    ForEachPlaneTexel<kHasLanes>(from, to, ul, wl, su, sw, [=](std::ptrdiff_t x, std::uint32_t texel) {
        if (kCeiling) ceiling[x] = kShaded ? shade[ceilingTexels[texel]] : ceilingTexels[texel];
        if (kFloor) floor[x] = kShaded ? shade[floorTexels[texel]] : floorTexels[texel];
    });
}

// Which shade tables change any colour, looked at once a frame.
void FindShadedTables(bool shaded[kShadeSteps]) {
    static const auto identity = [] {
        std::array<std::uint8_t, 256> table{};
        for (int c = 0; c < 256; ++c) table[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c);
        return table;
    }();
    for (int t = 0; t < kShadeSteps; ++t) shaded[t] = std::memcmp(shadeTables[t], identity.data(), 256) != 0;
}

// How many steps of `step` keep a position with this fraction (0..65535)
// inside its cell, counting the one at the start; 0x7FFFFFFF when the
// position does not move along this axis.
std::int32_t StepsInCell(std::uint32_t fraction, std::int32_t step) {
    if (step > 0) {
        return static_cast<std::int32_t>((0x10000 - fraction + static_cast<std::uint32_t>(step) - 1) /
                                         static_cast<std::uint32_t>(step));
    }
    if (step < 0) return static_cast<std::int32_t>(fraction / (0u - static_cast<std::uint32_t>(step)) + 1);
    return 0x7FFFFFFF;
}

FreeColumns planeColumns;

}  // namespace

void DrawTexturedFloorCeiling(std::uint8_t* buffer, std::int32_t pitch, std::int32_t lowestWall) {
    const std::uint16_t* const plane = mapPlanes[2];
    if (!AnyTexturedCell(plane)) return;
    const std::int32_t h = viewHeight >> 1;
    std::int32_t y0 = lowestWall >> 3;
    if (y0 > h) return;
    if (y0 == 0) y0 = 1;

    planeColumns.Begin(y0, h);
    bool shaded[kShadeSteps];
    FindShadedTables(shaded);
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
        // u runs along the world x, v along the negated world y, from the
        // row's left end; both wrap with the map, so they are kept unsigned.
        std::uint32_t rowU = static_cast<std::uint32_t>(eyeX) + static_cast<std::uint32_t>(FixedMul(d * 32, eyeCos));
        std::uint32_t rowV = static_cast<std::uint32_t>(FixedMul(d * 32, eyeSin)) - static_cast<std::uint32_t>(eyeY);
        rowU -= static_cast<std::uint32_t>(half) * static_cast<std::uint32_t>(su);
        rowV += static_cast<std::uint32_t>(half) * static_cast<std::uint32_t>(sv);

        const int shadeStep = ShadeForHeight(y * 8);
        const std::uint8_t* const shade = shadeTables[shadeStep];
        const bool rowShaded = shaded[shadeStep];
        std::uint8_t* const ceiling = buffer + static_cast<std::ptrdiff_t>(h - 1 - y) * pitch;
        std::uint8_t* const floor = buffer + static_cast<std::ptrdiff_t>(h + y) * pitch;
        planeColumns.AdvanceTo(y);
        const auto usu = static_cast<std::uint32_t>(su);
        const auto usv = static_cast<std::uint32_t>(sv);
        // A span runs on over the cells that hold the same pages: the
        // texels depend on the position inside the cell alone.
        auto drawSpan = [&](std::int32_t from, std::int32_t to, std::uint16_t value, std::uint32_t u, std::uint32_t w) {
            const int ceilingTex = value >> 8;
            const int floorTex = value & 0xFF;
            const std::uint8_t* const ceilingTexels = ceilingTex != 0 ? ceilingPage.Get(ceilingTex) : nullptr;
            const std::uint8_t* const floorTexels = floorTex != 0 ? floorPage.Get(floorTex) : nullptr;
            const std::uint32_t ul = u & kTileFraction;
            const std::uint32_t wl = w & kTileFraction;
            const int kind = (ceilingTex != 0 ? 1 : 0) | (floorTex != 0 ? 2 : 0) | (rowShaded ? 4 : 0);
            switch (kind) {
            case 1: DrawSpan<true, false, false>(ceiling, floor, ceilingTexels, floorTexels, shade, from, to, ul, wl, usu, usv); break;
            case 2: DrawSpan<false, true, false>(ceiling, floor, ceilingTexels, floorTexels, shade, from, to, ul, wl, usu, usv); break;
            case 3: DrawSpan<true, true, false>(ceiling, floor, ceilingTexels, floorTexels, shade, from, to, ul, wl, usu, usv); break;
            case 5: DrawSpan<true, false, true>(ceiling, floor, ceilingTexels, floorTexels, shade, from, to, ul, wl, usu, usv); break;
            case 6: DrawSpan<false, true, true>(ceiling, floor, ceilingTexels, floorTexels, shade, from, to, ul, wl, usu, usv); break;
            case 7: DrawSpan<true, true, true>(ceiling, floor, ceilingTexels, floorTexels, shade, from, to, ul, wl, usu, usv); break;
            default: break;
            }
        };
        planeColumns.ForEachRun([&](std::int32_t from, std::int32_t to) {
            std::uint32_t u = rowU + static_cast<std::uint32_t>(from) * usu;
            std::uint32_t v = rowV - static_cast<std::uint32_t>(from) * usv;
            // ~v counts up as v counts down: its fraction is the turned position.
            std::int32_t spanFrom = from;
            std::uint32_t spanU = u;
            std::uint32_t spanW = ~v;
            std::uint16_t spanValue = plane[((spanW >> 10) & 0xFC0) | ((u >> 16) & 63)];
            for (std::int32_t x = from; x < to;) {
                const std::uint32_t w = ~v;
                const std::uint16_t value = plane[((w >> 10) & 0xFC0) | ((u >> 16) & 63)];
                if (value != spanValue) {
                    if (spanValue != 0) drawSpan(spanFrom, x, spanValue, spanU, spanW);
                    spanFrom = x;
                    spanU = u;
                    spanW = w;
                    spanValue = value;
                }
                const std::int32_t steps =
                    std::min({StepsInCell(u & kTileFraction, su), StepsInCell(w & kTileFraction, sv), to - x});
                x += steps;
                u += static_cast<std::uint32_t>(steps) * usu;
                v -= static_cast<std::uint32_t>(steps) * usv;
            }
            if (spanValue != 0) drawSpan(spanFrom, to, spanValue, spanU, spanW);
        });
    }
}
