// Lanes: a few pixels' texture positions stepped side by side in one
// 128-bit register.
//
// The textured planes and the cloud sky spend most of their time working
// out, pixel by pixel, which texel a screen pixel shows: two fixed-point
// positions stepped by constant amounts along a run, then shifted, masked
// and merged into a texel number. That arithmetic is the same for every
// pixel of a run, so where the processor has 128-bit integer registers it
// is done for eight pixels (16-bit lanes) or four (32-bit lanes) at once,
// and only the texel reads and the stores stay per pixel. The lanes wrap
// exactly as the scalar sums do, so the texels are the same.
//
// Where there are no such registers (the handheld's ABI has none), the
// callers keep their plain per-pixel loops: BRACKMOOR_HAS_LANES is 0.
//
// Contents
//   Lanes16, Lanes32 ... eight 16-bit and four 32-bit unsigned lanes
//   Ramp16, Ramp32 ..... start, start + step, start + 2 step, ...
//   Lane16Of32 ......... the 16-bit lane that holds the low half of a 32-bit one
#pragma once

#include <bit>
#include <cstdint>

#if defined(__SSE2__) || defined(__ARM_NEON)
#define BRACKMOOR_HAS_LANES 1
#else
#define BRACKMOOR_HAS_LANES 0
#endif

#if BRACKMOOR_HAS_LANES

typedef std::uint16_t Lanes16 __attribute__((vector_size(16)));
typedef std::uint32_t Lanes32 __attribute__((vector_size(16)));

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

#endif
