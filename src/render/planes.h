// Everything in the 3D view that is neither a wall nor a sprite: for now the
// flat shaded floor and ceiling laid down before the walls.
//
// The ceiling's colour is the level's, the floor's always the same; both
// darken towards the centre line by distance shading. RenderFrame calls
// DrawFlatFloorCeiling each frame; it draws into the view window of the
// locked draw buffer (viewBuffer, viewPitch).
//
// Contents
//   Colours ......... ceilingColours, kFloorColour, CeilingColour
//   Flat planes ..... DrawFlatFloorCeiling
#pragma once

#include <cstdint>

// Colours -------------------------------------------------------------------------
// One ceiling colour per level, indexed by 10 * episode + floor.
constexpr int kLevelsWithCeilings = 60;
extern const std::uint8_t ceilingColours[kLevelsWithCeilings];
constexpr std::uint8_t kFloorColour = 12;

// The ceiling colour of the level in progress.
std::uint8_t CeilingColour();

// Flat planes -----------------------------------------------------------------------
void DrawFlatFloorCeiling();
