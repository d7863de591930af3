// Everything in the 3D view that is neither a wall nor a sprite: the flat
// shaded floor and ceiling laid down before the walls, the textured floor
// and ceiling of the map's third plane drawn below the walls, and the level
// features that switch on the skies and the weather.
//
// The ceiling's colour is the level's, the floor's always the same; both
// darken towards the centre line by distance shading, and so do the
// textured planes, row by row. RenderFrame calls DrawFlatFloorCeiling
// before the walls and DrawTexturedFloorCeiling after them; both draw into
// the view window of the locked draw buffer (viewBuffer, viewPitch).
//
// Contents
//   Level features .... kStarSkyFeature .. kSnowFeature
//   Colours ........... ceilingColours, kFloorColour, CeilingColour
//   Flat planes ....... DrawFlatFloorCeiling
//   Textured planes ... DrawTexturedFloorCeiling
#pragma once

#include <cstdint>

// Level features (levelFeatureFlags) ------------------------------------------------
constexpr std::uint16_t kStarSkyFeature = 1;
constexpr std::uint16_t kParallaxSkyFeature = 2;
constexpr std::uint16_t kCloudSkyFeature = 4;
constexpr std::uint16_t kRainFeature = 16;
constexpr std::uint16_t kSnowFeature = 32;

// Colours -------------------------------------------------------------------------
// One ceiling colour per level, indexed by 10 * episode + floor.
constexpr int kLevelsWithCeilings = 60;
extern const std::uint8_t ceilingColours[kLevelsWithCeilings];
constexpr std::uint8_t kFloorColour = 12;

// The ceiling colour of the level in progress.
std::uint8_t CeilingColour();

// Flat planes -----------------------------------------------------------------------
void DrawFlatFloorCeiling();

// Textured planes -------------------------------------------------------------------
// Per cell of the third map plane, the high byte names the wall page of its
// ceiling and the low byte that of its floor; 0 leaves that surface flat.
// Draws the rows from lowestWall's top down to the edges of the view, in
// the columns whose wall leaves the row free.
void DrawTexturedFloorCeiling(std::uint8_t* buffer, std::int32_t pitch, std::int32_t lowestWall);
