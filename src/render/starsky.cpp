// The star sky and the shared sky points.
//
// Owns skyPoints, the moon's picture and the sky's random generator. The
// points are made once (BuildTrigTables calls BuildSkyPoints); drawing is
// integer only: one projection per star, a fixed-size copy for the moon.
#include "render/starsky.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "render/raycast.h"
#include "render/view.h"

// Random numbers ------------------------------------------------------------------

namespace {
// Unseeded, the generator starts as the C library's does.
std::uint32_t skyRandomState = 1;
}  // namespace

void SeedSkyRandom(std::uint32_t seed) { skyRandomState = seed; }

std::uint32_t SkyRandom() {
    skyRandomState = skyRandomState * 1103515245u + 12345u;
    return (skyRandomState >> 16) & kSkyRandomMax;
}

// Points ---------------------------------------------------------------------------

SkyPoint skyPoints[kSkyPoints];

void BuildSkyPoints() {
    SeedSkyRandom(1);
    // The height of a star is drawn again (up to 50 times) until it projects
    // below the horizon of the view as it is now. The tables are built before
    // any view window exists, when the half height is 0, so in the game every
    // point keeps its fiftieth draw.
    const float halfHeight = static_cast<float>(viewHeight >> 1);
    for (SkyPoint& point : skyPoints) {
        point.a = 0x4000 - static_cast<std::int32_t>(SkyRandom() & 0x7FFF);
        point.b = 0x4000 - static_cast<std::int32_t>(SkyRandom() & 0x7FFF);
        const float a = static_cast<float>(point.a);
        const float b = static_cast<float>(point.b);
        const float dist = std::sqrt(a * a + b * b);
        // A point at the very centre has no distance: no height brings it
        // under the horizon, so it takes every draw.
        const float inverse = dist > 0.0f ? 1.0f / dist : 0.0f;
        for (int draw = 0; draw < 50; ++draw) {
            point.height = static_cast<std::int32_t>(SkyRandom() & 0x1FFF) + 1024;
            if (dist > 0.0f && static_cast<float>(point.height) * 256.0f * inverse < halfHeight) break;
        }
    }
}

// Star sky -------------------------------------------------------------------------

// clang-format off
const std::uint8_t moonBitmap[kMoonSize][kMoonSize] = {
    { 0,  0, 27, 18, 15, 16, 19, 29,  0,  0},
    { 0, 22, 16, 15, 15, 16, 16, 18, 24,  0},
    {27, 17, 15, 17, 16, 16, 17, 17, 18, 29},
    {18, 15, 15, 15, 16, 16, 17, 17, 18, 20},
    {16, 15, 15, 16, 16, 17, 17, 18, 19, 21},
    {16, 15, 17, 20, 18, 17, 18, 18, 20, 22},
    {19, 16, 18, 19, 17, 17, 18, 19, 22, 24},
    {28, 19, 17, 17, 17, 18, 19, 21, 25, 31},
    { 0, 23, 18, 19, 18, 20, 22, 24, 28,  0},
    { 0,  0, 28, 21, 20, 22, 28, 30,  0,  0},
};
// clang-format on

namespace {

constexpr std::uint8_t kNightColour = 0;
constexpr std::uint8_t kBrightestStar = 15;  // the white-to-grey ramp starts here

// The moon stands towards the south-east, infinitely far: its place depends
// on the view direction alone.
void DrawMoon(std::uint8_t* buffer, std::int32_t pitch) {
    const std::int32_t h = viewHeight >> 1;
    const std::int32_t cx = viewWidth >> 1;
    // ((cos - sin) << 14) >> 8 without shifting a negative value.
    const std::int64_t p = (std::int64_t{eyeCos} - eyeSin) * 64;
    if (p <= 0) return;
    const std::int64_t mx = cx + ((std::int64_t{eyeCos} + eyeSin) * 16384) / p;
    const std::int64_t my = h - ((std::int64_t{h - (h >> 3)}) << 22) / p;
    if (mx <= -kMoonSize || mx >= viewWidth) return;
    const int x = static_cast<int>(mx);
    const int firstColumn = std::max(0, -x);
    const int lastColumn = x > viewWidth - kMoonSize - 1 ? static_cast<int>(viewWidth) - x - 1 : kMoonSize - 1;
    // The moon keeps to the view's rows too: seen at a slant from a wide
    // view, it may stand above the top.
    for (int row = 0; row < kMoonSize; ++row) {
        const std::int64_t y = my + row;
        if (y < 0 || y >= viewHeight) continue;
        std::uint8_t* dest = buffer + y * pitch + x;
        for (int column = firstColumn; column <= lastColumn; ++column) dest[column] = moonBitmap[row][column];
    }
}

}  // namespace

void DrawStarSky(std::uint8_t* buffer, std::int32_t pitch) {
    const std::int32_t h = viewHeight >> 1;
    const std::int32_t cx = viewWidth >> 1;
    std::uint8_t* row = buffer;
    for (std::int32_t r = 0; r < h; ++r, row += pitch) std::memset(row, kNightColour, static_cast<std::size_t>(viewWidth));

    for (const SkyPoint& point : skyPoints) {
        // |a|, |b| <= 16384 keeps these within 31 bits; they are taken in 64
        // so that no table value could make them overflow.
        const auto depth = static_cast<std::int32_t>(std::int64_t{point.b} * eyeCos - std::int64_t{point.a} * eyeSin);
        const auto side = static_cast<std::int32_t>(std::int64_t{point.a} * eyeCos + std::int64_t{point.b} * eyeSin);
        const std::int32_t q = depth >> 8;
        if (q <= 0 || (depth >> 26) > 15) continue;
        const std::int32_t column = cx + side / q;
        const std::int32_t y = h - (point.height << 16) / q;
        if (column < 0 || column >= viewWidth || y < 0 || y >= h) continue;
        // Nearer stars are brighter.
        buffer[static_cast<std::ptrdiff_t>(y) * pitch + column] =
            static_cast<std::uint8_t>((depth >> 26) + kBrightestStar);
    }
    DrawMoon(buffer, pitch);
}
