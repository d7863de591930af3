// Directional sprites: statics drawn as flat panels standing at a fixed
// place in their tile, along the map's x or y axis, so that they are seen
// edge-on, at a slant or face-on as the viewer moves (a picture or a
// grating fixed near a wall).
//
// Owns nothing that lasts between calls. DrawVisibleObjects calls
// DrawDirectionalSprite, in its far-to-near order, for every static with
// any of the panel bits.
//
// Contents
//   Panel bits ... kPanelPositionMask, kPanelAlongY
//   Drawing ...... DrawDirectionalSprite, DrawSpritePanel
#pragma once

#include <cstdint>

struct StaticObject;

// Panel bits of staticFlags ---------------------------------------------------------
// Across the tile: 0x200 the middle, 0x400 just inside its far edge, 0x600
// just inside its near edge.
constexpr std::uint32_t kPanelPositionMask = 0x600;
// Set: the panel runs along y at a fixed x; clear: along x at a fixed y.
constexpr std::uint32_t kPanelAlongY = 0x800;
// Ends nearer than this are taken as this far, so that a panel brushing
// the view point stays finite.
constexpr std::int32_t kNearestPanelEnd = 0x700;

// Drawing ------------------------------------------------------------------------------
// Projects the static's panel and draws it; nothing when either end lies
// behind the view point. Position bits 0 end the program.
void DrawDirectionalSprite(std::uint8_t* buffer, std::int32_t pitch, const StaticObject* item);
// Draws sprite spriteNum mapped onto the projected panel from screen column
// leftX to rightX, each end with its own side and depth; texel column 0 at
// the left end. Drawn only where it is strictly nearer than the wall.
void DrawSpritePanel(std::int32_t leftX, std::int32_t rightX, int spriteNum, std::uint32_t flags,
                     std::int32_t leftSide, std::int32_t rightSide, std::int32_t leftDepth, std::int32_t rightDepth,
                     std::uint8_t* buffer, std::int32_t pitch);
