// Distance shading: the fog that darkens what is far away.
//
// The view is palettised, so shading is a colour map per distance step: 32
// tables of 256 palette indices, table 0 for what is close, table 31 for the
// farthest, each moving every colour part of the way towards the level's fog
// colour and taking the nearest palette colour. Every wall, door, sprite,
// floor and ceiling pixel passes through the table its projected height
// selects.
//
// The play loop builds the tables when a level starts; the renderer picks a
// table per wall post, sprite or plane row with ShadeForHeight.
//
// Contents
//   Definitions ... ShadeDef, shadeDefs, GetShadeDefID
//   Tables ........ shadeTables, shadeDistance, BuildShadeTables
//   Lookup ........ ShadeForHeight
#pragma once

#include <cstdint>

// Definitions -----------------------------------------------------------------
struct ShadeDef {
    std::uint8_t fogRed, fogGreen, fogBlue;  // compared with the 8-bit palette
    std::uint8_t distance;                   // where the fog begins; 255: no shading
};
constexpr int kShadeDefs = 5;
constexpr std::uint8_t kNoShading = 255;
extern const ShadeDef shadeDefs[kShadeDefs];

// The level's shade code; a code without a definition ends the program.
int GetShadeDefID();

// Tables ------------------------------------------------------------------------
constexpr int kShadeSteps = 32;
extern std::uint8_t shadeTables[kShadeSteps][256];
// The distance of the definition in use; a level without shading keeps the
// previous value.
extern std::int32_t shadeDistance;

void BuildShadeTables();

// Lookup ------------------------------------------------------------------------
// The table for a projected height (eight times the half-height in pixels):
// 0 for anything taller than the fog's reach, 31 at the vanishing point.
int ShadeForHeight(std::int32_t height);
