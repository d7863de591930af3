// Lanes: the texel numbers of a run of plane pixels, worked out several
// pixels at a time.
//
// The textured planes and the cloud sky spend most of their time working
// out, pixel by pixel, which texel a screen pixel shows: two fixed-point
// positions stepped by constant amounts along a run, then shifted, masked
// and merged into a texel number. That arithmetic is the same for every
// pixel of a run, so where the processor has 128-bit integer registers it
// is done for eight pixels (16-bit lanes) or four (32-bit lanes) at once,
// and only the texel reads and the stores stay per pixel. The lanes wrap
// exactly as the scalar sums do, so the texels are the same either way.
//
// Where there are no such registers (the handheld's ABI has none),
// kHasLanes is false and the plain per-pixel loops run; both forms are
// kept compiled where the lanes exist, so that tests hold them together.
//
// Contents
//   kHasLanes ............ whether the lanes exist here
//   ForEachPlaneTexel .... the texels of a textured floor or ceiling run
//   ForEachCloudTexel .... the texels of a cloud sky run
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__) || defined(__ARM_NEON)
#define BRACKMOOR_HAS_LANES 1
#else
#define BRACKMOOR_HAS_LANES 0
#endif

constexpr bool kHasLanes = BRACKMOOR_HAS_LANES != 0;

#if BRACKMOOR_HAS_LANES
namespace lanes {

typedef std::uint16_t Lanes16 __attribute__((vector_size(16)));
typedef std::uint32_t Lanes32 __attribute__((vector_size(16)));

// start, start + step, start + 2 step, ... wrapping as the lane does.
inline Lanes16 Ramp16(std::uint16_t start, std::uint16_t step) {
    const Lanes16 count = {0, 1, 2, 3, 4, 5, 6, 7};
    return count * step + start;
}
inline Lanes32 Ramp32(std::uint32_t start, std::uint32_t step) {
    const Lanes32 count = {0, 1, 2, 3};
    return count * step + start;
}

// A 32-bit lane seen as two 16-bit ones: which of them is its low half.
constexpr int Lane16Of32(int lane) { return 2 * lane + (std::endian::native == std::endian::little ? 0 : 1); }

}  // namespace lanes
#endif

// Textured planes -------------------------------------------------------------------
// A floor or ceiling run: ul and wl are the fractions of the position of
// column `from` inside its map cell (1/65536 tile; ul along the world x, wl
// along the turned world y, whose texel rows count upwards), stepped by su
// and sw per column. Only the fractions matter: a run may go on into
// further cells of the same pages, and the fractions wrap as it does. The
// texel of a column is (ul >> 9) * 128 + (wl >> 9); put(x, texel) is
// called for each column x of [from, to), left to right.
template <bool kLanes, typename Put>
inline void ForEachPlaneTexel(std::ptrdiff_t from, std::ptrdiff_t to, std::uint32_t ul, std::uint32_t wl,
                              std::uint32_t su, std::uint32_t sw, Put put) {
#if BRACKMOOR_HAS_LANES
    if constexpr (kLanes) {
        using lanes::Lanes16;
        // Sixteen bits hold a fraction exactly, and wrap as it does.
        Lanes16 u = lanes::Ramp16(static_cast<std::uint16_t>(ul), static_cast<std::uint16_t>(su));
        Lanes16 w = lanes::Ramp16(static_cast<std::uint16_t>(wl), static_cast<std::uint16_t>(sw));
        const auto su8 = static_cast<std::uint16_t>(su * 8);
        const auto sw8 = static_cast<std::uint16_t>(sw * 8);
        std::ptrdiff_t x = from;
        const std::ptrdiff_t groupsEnd = from + ((to - from) & ~std::ptrdiff_t{7});
        for (; x != groupsEnd; x += 8) {
            const Lanes16 texel = ((u >> 2) & 0x3F80) | (w >> 9);
            u += su8;
            w += sw8;
#pragma GCC unroll 8
            for (int k = 0; k < 8; ++k) put(x + k, texel[k]);
        }
        // The last, partial group is read back through memory.
        if (x < to) {
            const Lanes16 texel = ((u >> 2) & 0x3F80) | (w >> 9);
            std::uint16_t lane[8];
            std::memcpy(lane, &texel, sizeof lane);
            for (int k = 0; x + k < to; ++k) put(x + k, lane[k]);
        }
        return;
    }
#endif
    // The fractions ride in the top halves, where they wrap by themselves.
    std::uint32_t u = ul << 16;
    std::uint32_t w = wl << 16;
    const std::uint32_t stepU = su << 16;
    const std::uint32_t stepW = sw << 16;
#pragma GCC unroll 4
    for (std::ptrdiff_t x = from; x < to; ++x) {
        put(x, ((u >> 18) & 0x3F80) | (w >> 25));
        u += stepU;
        w += stepW;
    }
}

// Cloud sky ---------------------------------------------------------------------------
// A cloud run: pu and pv are the coordinates of column `from`, carried
// with the texel's row and column in their top bytes; pu steps down by
// stepU and pv up by stepV per column, wrapping as the texture does. The
// texel of a column is (pu >> 24) * 256 + (pv >> 24); put(x, texel) is
// called for each column x of [from, to), left to right.
template <bool kLanes, typename Put>
inline void ForEachCloudTexel(std::ptrdiff_t from, std::ptrdiff_t to, std::uint32_t pu, std::uint32_t pv,
                              std::uint32_t stepU, std::uint32_t stepV, Put put) {
#if BRACKMOOR_HAS_LANES
    if constexpr (kLanes) {
        using lanes::Lanes16;
        using lanes::Lanes32;
        using lanes::Lane16Of32;
        // Four columns a group, two groups a round; each texel number lies
        // in the low half of its lane.
        Lanes32 u = lanes::Ramp32(pu, 0u - stepU);
        Lanes32 v = lanes::Ramp32(pv, stepV);
        const std::uint32_t stepU4 = stepU * 4;
        const std::uint32_t stepV4 = stepV * 4;
        std::ptrdiff_t x = from;
        const std::ptrdiff_t roundsEnd = from + ((to - from) & ~std::ptrdiff_t{7});
        for (; x != roundsEnd; x += 8) {
            const Lanes32 wide0 = ((u >> 16) & 0xFF00) | (v >> 24);
            u -= stepU4;
            v += stepV4;
            const Lanes32 wide1 = ((u >> 16) & 0xFF00) | (v >> 24);
            u -= stepU4;
            v += stepV4;
            Lanes16 texel0, texel1;
            std::memcpy(&texel0, &wide0, sizeof texel0);
            std::memcpy(&texel1, &wide1, sizeof texel1);
#pragma GCC unroll 4
            for (int k = 0; k < 4; ++k) put(x + k, texel0[Lane16Of32(k)]);
#pragma GCC unroll 4
            for (int k = 0; k < 4; ++k) put(x + 4 + k, texel1[Lane16Of32(k)]);
        }
        // The last, partial round is read back through memory.
        if (x < to) {
            std::uint32_t lane[8];
            const Lanes32 wide0 = ((u >> 16) & 0xFF00) | (v >> 24);
            u -= stepU4;
            v += stepV4;
            const Lanes32 wide1 = ((u >> 16) & 0xFF00) | (v >> 24);
            std::memcpy(lane, &wide0, sizeof wide0);
            std::memcpy(lane + 4, &wide1, sizeof wide1);
            for (int k = 0; x + k < to; ++k) put(x + k, lane[k]);
        }
        return;
    }
#endif
#pragma GCC unroll 4
    for (std::ptrdiff_t x = from; x < to; ++x) {
        put(x, ((pu >> 16) & 0xFF00) | (pv >> 24));
        pu -= stepU;
        pv += stepV;
    }
}
