// The night sky: a field of stars fixed at infinity with the moon towards
// the south-east, and the random points that the stars, the rain and the
// snow all share.
//
// Owns skyPoints (built once at start-up, from BuildTrigTables) and the
// sky's own random generator, which the cloud sky uses as well. RenderFrame
// calls DrawStarSky before the walls on levels with the star sky; the
// weather reuses the points as drop positions.
//
// Contents
//   Random numbers ... SeedSkyRandom, SkyRandom
//   Points ........... SkyPoint, skyPoints, BuildSkyPoints
//   Star sky ......... moonBitmap, DrawStarSky
#pragma once

#include <cstdint>

// Random numbers ------------------------------------------------------------------
// The sky's patterns come from a generator of their own (the classic linear
// congruential one, 15 bits a draw), so that they are the same on every
// platform and whatever else in the program draws random numbers.
constexpr std::uint32_t kSkyRandomMax = 0x7FFF;
void SeedSkyRandom(std::uint32_t seed);
std::uint32_t SkyRandom();

// Points ---------------------------------------------------------------------------
struct SkyPoint {
    std::int32_t a;       // across, -16383..16384
    std::int32_t height;  // 1024..9215
    std::int32_t b;       // along, -16383..16384
};
constexpr int kSkyPoints = 400;
extern SkyPoint skyPoints[kSkyPoints];

// Fills skyPoints from a freshly seeded generator, so that the stars fall in
// the same places however often the tables are built.
void BuildSkyPoints();

// Star sky -------------------------------------------------------------------------
constexpr int kMoonSize = 10;
extern const std::uint8_t moonBitmap[kMoonSize][kMoonSize];

// Blackens the upper half of the view and draws the stars and the moon.
void DrawStarSky(std::uint8_t* buffer, std::int32_t pitch);
