// The wall ray caster and the frame of the 3D view.
//
// One ray per column of the view window is cast from the view point through
// the tile grid; the first wall, door or moving push-wall face it meets is
// drawn as a post: a column of a 128 x 128 texture, scaled to the projected
// height and shaded by distance. The heights left in columnHeight are the
// depth buffer of everything drawn after the walls; the tiles the rays pass
// through are marked in visibleTiles.
//
// RenderFrame composes a whole view (floor and ceiling, walls, skies,
// textured planes, sprites, rain and snow, the weapon, the message line, the
// status overlay, the frame-rate counter) and
// presents it; the play loop calls it once a frame. Sprites, skies and
// planes read the per-frame view state below.
//
// Contents
//   Per-frame view state ... eyeAngle, eyeSin, eyeCos, eyeX, eyeY, eyeTileX,
//                            eyeTileY, centreFineAngle, the four partial
//                            distances, lowestWallHeight, viewBuffer, viewPitch
//   Per-ray state .......... rayColumn, rayTileX, rayTileY, tileStepX, tileStepY,
//                            xCross, yCross, xCell, yCell, hitCode, pushShift
//   Post state ............. pendingX, pendingColumn, prevSide, prevIntercept,
//                            prevTileHit, prevTexOffset
//   Message and counter .... frameRateShown, frameRateValue, frameRateFrames,
//                            frameRateTics, dissolveNext
//   Frame .................. RenderFrame, DrawView, PlaceEye
//   Casting ................ CastWalls, CastColumn, EndRayOnXWall, EndRayOnYWall,
//                            EndRayOnXDoor, EndRayOnYDoor
//   Posts .................. ProjectWallHeight, DrawWallPost, WallTexels
#pragma once

#include <cstdint>

// Per-frame view state -------------------------------------------------------------
extern std::int16_t eyeAngle;         // degrees, 0..359
extern std::int32_t eyeSin, eyeCos;   // 16.16
extern std::int32_t eyeX, eyeY;       // the view point, 16.16
extern std::int16_t eyeTileX, eyeTileY;
extern std::int16_t centreFineAngle;  // eyeAngle * 10
extern std::int32_t fracToEast, fracToWest, fracToSouth, fracToNorth;
extern std::int32_t lowestWallHeight;  // the smallest columnHeight of the frame
extern std::uint8_t* viewBuffer;       // top-left pixel of the view in the draw buffer
extern std::int32_t viewPitch;         // bytes per row of the draw buffer

// Per-ray state ---------------------------------------------------------------------
extern std::int32_t rayColumn;
extern std::int16_t rayTileX, rayTileY;
extern std::int16_t tileStepX, tileStepY;  // +1 or -1
extern std::int32_t xCross;  // x where the ray crosses the next horizontal grid line
extern std::int32_t yCross;  // y where it crosses the next vertical grid line
extern std::uint16_t xCell, yCell;
extern std::uint16_t hitCode;     // the tile code that stopped the ray
extern std::int32_t pushShift;    // texture shift of a moving push-wall's side

// Post state, kept across the columns of a frame -----------------------------------------
constexpr int kNoSide = -1;
constexpr int kHorizontalSide = 0;  // a wall face along a line of constant y
constexpr int kVerticalSide = 1;    // a wall face along a line of constant x
constexpr int kDoorSide = 2;

extern std::int32_t pendingX;                 // column of the post not yet drawn
extern const std::uint8_t* pendingColumn;     // its 128 texels
extern std::int32_t prevSide;
extern std::int32_t prevIntercept;            // tile column or row of the last wall
extern std::uint16_t prevTileHit;
extern std::int32_t prevTexOffset;            // texture offset (column * 128) of the last post

// Message and frame-rate counter ----------------------------------------------------------
// The message line's own state (messageTics, progress.messageText) belongs
// to the play loop; ShowViewMessage puts a text there.
extern bool frameRateShown;
extern std::int32_t frameRateValue;   // frames per second, shown as "<n> fps"
extern std::int32_t frameRateFrames;  // frames since the value was last refreshed
extern std::int32_t frameRateTics;
extern bool dissolveNext;  // show the next frame with the dissolve

// Frame -------------------------------------------------------------------------------------
// Draws the whole view for the player's position into the draw buffer and
// presents it.
void RenderFrame();
// RenderFrame's drawing, without the presentation: floor, ceiling, walls,
// the level's skies, textured planes, sprites and weather, the weapon, the
// message line and the status overlay into the draw buffer (locked
// meanwhile).
void DrawView();
// Sets the per-frame view state for a view point and heading (degrees, any
// value: taken modulo 360) and the partial distances of the rays.
void PlaceEye(std::int32_t x, std::int32_t y, int angleDeg);

// Casting -----------------------------------------------------------------------------------
// Casts every column of the view; viewBuffer, viewPitch and the view point
// must be set, prevSide is kNoSide at the start of a frame. The last
// column's post is left pending for DrawWallPost.
void CastWalls();
// One column's ray.
void CastColumn(int column);
// A ray ends on a face: vertical wall, horizontal wall, a door crossed by a
// vertical or a horizontal grid line. Called only by the casting.
void EndRayOnXWall();
void EndRayOnYWall();
void EndRayOnXDoor();
void EndRayOnYDoor();

// Posts -------------------------------------------------------------------------------------
// The height value (eight times the half-height in pixels) of the current
// intercepts.
std::int32_t ProjectWallHeight();
// Draws the pending post in column pendingX.
void DrawWallPost();
// The 128 x 128 texels of a wall page, column by column; the walls, the
// textured planes and the parallax sky draw through it.
const std::uint8_t* WallTexels(std::int32_t page);
