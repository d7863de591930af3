// Pictures, latches and screen effects, in the 320 x 200 art space.
//
// Pictures come from the graphics file in the planar layout; the pictures the
// status bar, pause and intro screens redraw often (103..146) and the 8 x 8
// window tiles are kept ready in off-screen surfaces, the latches. Every
// routine scales its coordinates by scaleFactor and draws through the video
// layer's primitives. The dissolve replaces a rectangle pixel by pixel in a
// fixed pseudo-random order.
//
// Contents
//   Latches .......... latchSurfaces, VH_BuildLatches
//   Pictures ......... VH_DrawPicture, VH_DrawPictureAt, VH_DrawLatchedPicture,
//                      VH_DrawLatchedPictureAt, VH_DrawLatchedTile
//   Bars and lines ... VH_Bar, VH_Hlin, VH_Vlin
//   Dissolve ......... VH_Dissolve, DissolveState, VH_DissolveStep
#pragma once

#include <SDL.h>

#include <cstdint>

// Latches ---------------------------------------------------------------------------
// Slot 0 is the tile latch (64 x 72, tile t at (8 (t mod 8), 8 (t div 8))); slot
// 1 stays empty; slot k = 2..45 holds picture 99 + k.
constexpr int kLatchSlots = 46;
constexpr int kFirstLatchedPicture = 103;
constexpr int kLastLatchedPicture = 146;
constexpr int kWindowTiles = 72;
extern SDL_Surface* latchSurfaces[kLatchSlots];

// Builds every latch from graphics chunks 147 and 103..146 (once, at start-up).
void VH_BuildLatches();

// Pictures --------------------------------------------------------------------------
// The picture chunk must be loaded. x is rounded down to a multiple of 8.
void VH_DrawPicture(int x, int y, int chunk);
// The same at screen pixel (scx, scy), not rounded and not scaled.
void VH_DrawPictureAt(int scx, int scy, int chunk);
// A latched picture (103..146) at (latchX * 8, y) in art units.
void VH_DrawLatchedPicture(int latchX, int y, int chunk);
// The same at screen pixel (latchX * 8, scy).
void VH_DrawLatchedPictureAt(int latchX, int scy, int chunk);
// Window tile 0..71 at (x, y) in art units.
void VH_DrawLatchedTile(int x, int y, int tile);

// Bars and lines, in art units; both end points of a line are drawn -------------------
void VH_Bar(int x, int y, int width, int height, int colour);
void VH_Hlin(int x1, int x2, int y, int colour);
void VH_Vlin(int y1, int y2, int x, int colour);

// Dissolve ------------------------------------------------------------------------------
// Copies the rectangle from source to destination in `frames` frames of 1/70 s.
// With abortable, a key or button ends it at once with the whole draw buffer
// shown; returns true in that case.
bool VH_Dissolve(SDL_Surface* source, SDL_Surface* destination, int x, int y, int width,
                 int height, int frames, bool abortable);

// One frame's share of the dissolve. The order is a 20-bit sequence value r:
// pixel (r >> 10, r & 0x3FF) of the rectangle, then r moves on; positions
// outside the rectangle are passed over without counting.
struct DissolveState {
    std::uint32_t r = 0;
};
// Copies until `count` pixels were counted or the sequence is back at 0
// (returns true then: the rectangle is complete). *copied receives the count.
bool VH_DissolveStep(DissolveState& state, const std::uint8_t* source, std::uint32_t sourcePitch,
                     std::uint8_t* destination, std::uint32_t destinationPitch, int x, int y,
                     int width, int height, std::uint32_t count, std::uint32_t* copied);
