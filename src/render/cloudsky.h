// The cloud sky: a 256 x 256 texture of clouds made by midpoint
// displacement when a level with it starts, drawn as a plane far above the
// ceiling that drifts with the wind.
//
// Owns the ten cloud sky definitions, their colour maps, cloudTexture, the
// definition in use and the wind's drift. The play loop calls BuildCloudSky
// when such a level starts; RenderFrame calls DrawCloudSky after the walls.
//
// Contents
//   Definitions ... CloudSkyDef, cloudSkys, CloudColourMap, cloudColourMaps,
//                   GetCloudSkyDefID
//   Texture ....... cloudTexture, currentCloudSky, BuildCloudHeights,
//                   BuildCloudSky
//   Drawing ....... cloudOffsetX, cloudOffsetY, DrawCloudSky
#pragma once

#include <cstdint>

// Definitions ---------------------------------------------------------------------
struct CloudSkyDef {
    std::int32_t seed;
    std::int32_t speed;  // drift per tic, scaled by the wind's sine and cosine
    std::int32_t angle;  // the wind's direction, degrees
    std::uint32_t colorMapIndex;
};
constexpr int kCloudSkyDefs = 10;
extern const CloudSkyDef cloudSkys[kCloudSkyDefs];

// A run of palette colours: from start upwards, or, with a negative start,
// from -start downwards.
struct CloudColourRange {
    std::int32_t length;
    std::int32_t start;
};
struct CloudColourMap {
    int colours;
    int ranges;
    CloudColourRange range[2];
};
constexpr int kCloudColourMaps = 2;
extern const CloudColourMap cloudColourMaps[kCloudColourMaps];

// The level's sky code as a cloud sky number; a code without a definition
// ends the program, naming it and the level.
int GetCloudSkyDefID();

// Texture ---------------------------------------------------------------------------
constexpr int kCloudSize = 256;
// Cell (row, column) at row * 256 + column; both wrap.
extern std::uint8_t cloudTexture[kCloudSize * kCloudSize];
extern const CloudSkyDef* currentCloudSky;

// The heights of the clouds before smoothing: cloudTexture by midpoint
// displacement from a seed. Edge midpoints are never 0 (a cell still 0 is
// one not made yet); centres may be.
void BuildCloudHeights(std::uint32_t seed);
// Makes cloudTexture for the level's cloud sky: the heights, smoothed
// twice, in the sky's colours.
void BuildCloudSky();

// Drawing ---------------------------------------------------------------------------
// The wind's drift (16.16): never reset, so the clouds move on across levels.
extern std::int32_t cloudOffsetX, cloudOffsetY;

// Moves the clouds on by this frame's tics and draws them over the ceiling
// rows above the walls.
void DrawCloudSky(std::uint8_t* buffer, std::int32_t pitch, std::int32_t lowestWall);
