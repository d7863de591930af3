// The texel stepping of plane and cloud runs: the lane form (where this
// processor has lanes) and the plain form that the handheld runs must both
// give, column by column, the texel of the plain formula, for runs of every
// length around the group sizes, steps of both signs, fractions that wrap
// and steps too large for a lane.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "render/lanes.h"

namespace {

struct TexelRun {
    std::uint32_t start1, start2;  // ul and wl, or pu and pv
    std::uint32_t step1, step2;
};

// Steps as the renderer makes them (signed, taken as unsigned), and their
// extremes: none, a single unit either way, the largest a row can have.
const TexelRun kRuns[] = {
    {0x0000, 0x0000, 0x0000, 0x0000},
    {0x0000, 0xFFFF, 1, 0u - 1u},
    {0x1234, 0xFEDC, 0x0111, 0u - 0x0222u},
    {0xFFFF, 0x0000, 0u - 0x1FFu, 0x201},
    {0x8000, 0x7FFF, 0x10000, 0u - 0x10000u},
    {0x0101, 0xABCD, 0x7FFFFFFF, 0x80000001},
    {0xFFF0FFFF, 0x0000FFFF, 0xFFFFFFFF, 0x00012345},
};

template <bool kLanes>
std::vector<std::uint32_t> PlaneTexels(const TexelRun& r, int from, int to) {
    std::vector<std::uint32_t> texels(static_cast<std::size_t>(to), 0xFFFFFFFF);
    ForEachPlaneTexel<kLanes>(from, to, r.start1 & 0xFFFF, r.start2 & 0xFFFF, r.step1, r.step2,
                              [&](std::ptrdiff_t x, std::uint32_t texel) { texels.at(static_cast<std::size_t>(x)) = texel; });
    return texels;
}

template <bool kLanes>
std::vector<std::uint32_t> CloudTexels(const TexelRun& r, int from, int to) {
    std::vector<std::uint32_t> texels(static_cast<std::size_t>(to), 0xFFFFFFFF);
    ForEachCloudTexel<kLanes>(from, to, r.start1, r.start2, r.step1, r.step2,
                              [&](std::ptrdiff_t x, std::uint32_t texel) { texels.at(static_cast<std::size_t>(x)) = texel; });
    return texels;
}

// The formulas, with the positions stepped in full 32-bit sums.
std::vector<std::uint32_t> ExpectedPlane(const TexelRun& r, int from, int to) {
    std::vector<std::uint32_t> texels(static_cast<std::size_t>(to), 0xFFFFFFFF);
    for (int x = from; x < to; ++x) {
        const std::uint32_t k = static_cast<std::uint32_t>(x - from);
        const std::uint32_t u = (r.start1 & 0xFFFF) + k * r.step1;
        const std::uint32_t w = (r.start2 & 0xFFFF) + k * r.step2;
        texels[static_cast<std::size_t>(x)] = ((u >> 9) & 127) * 128 + ((w >> 9) & 127);
    }
    return texels;
}

std::vector<std::uint32_t> ExpectedCloud(const TexelRun& r, int from, int to) {
    std::vector<std::uint32_t> texels(static_cast<std::size_t>(to), 0xFFFFFFFF);
    for (int x = from; x < to; ++x) {
        const std::uint32_t k = static_cast<std::uint32_t>(x - from);
        const std::uint32_t u = r.start1 - k * r.step1;
        const std::uint32_t v = r.start2 + k * r.step2;
        texels[static_cast<std::size_t>(x)] = (u >> 24) * 256 + (v >> 24);
    }
    return texels;
}

TEST(Lanes, BothFormsGiveTheTexelsOfTheFormulaColumnByColumn) {
    std::vector<TexelRun> runs(std::begin(kRuns), std::end(kRuns));
    std::mt19937 random(21);
    auto next = [&random](int shift) { return static_cast<std::uint32_t>(random()) >> shift; };
    for (int i = 0; i < 40; ++i) runs.push_back({next(0), next(0), next(i % 20), next(i % 17)});
    for (const TexelRun& r : runs) {
        // Lengths 0 .. 20 cover the empty run, partial groups and whole
        // groups with and without a tail; 333 a long row. The run starts
        // off column 0, as runs right of a wall do.
        for (int length = 0; length <= 21; ++length) {
            const int from = 5;
            const int to = from + (length == 21 ? 333 : length);
            SCOPED_TRACE(testing::Message() << std::hex << r.start1 << " " << r.start2 << " " << r.step1 << " "
                                            << r.step2 << std::dec << " length " << to - from);
            const std::vector<std::uint32_t> plane = ExpectedPlane(r, from, to);
            const std::vector<std::uint32_t> cloud = ExpectedCloud(r, from, to);
            ASSERT_EQ(PlaneTexels<false>(r, from, to), plane);
            ASSERT_EQ(CloudTexels<false>(r, from, to), cloud);
            if constexpr (kHasLanes) {
                ASSERT_EQ(PlaneTexels<true>(r, from, to), plane);
                ASSERT_EQ(CloudTexels<true>(r, from, to), cloud);
            }
        }
    }
}

}  // namespace
