// A video mode for tests that draw: SDL's video subsystem on its dummy
// driver, a windowed mode of the given size through the video layer, the
// manual clock, and small helpers to read and fill the draw buffer.
#pragma once

#include <cstdint>
#include <vector>

#include "render/video.h"

// Opens (or re-opens) the mode. Time becomes the manual clock starting at 0.
void OpenTestScreen(std::uint32_t width = 320, std::uint32_t height = 200);

// Pixel (x, y) of a surface, any 8-bit surface.
std::uint8_t PixelOf(SDL_Surface* surface, int x, int y);
inline std::uint8_t BufferPixel(int x, int y) { return PixelOf(drawBuffer, x, y); }
// Every pixel of a surface, row by row.
std::vector<std::uint8_t> SurfacePixels(SDL_Surface* surface);
void FillSurface(SDL_Surface* surface, std::uint8_t colour);

// A planar picture of width x height (width a multiple of 4) from a row-major
// one, laid out by hand so that tests do not lean on the code they check.
std::vector<std::uint8_t> PlanarFromRows(const std::vector<std::uint8_t>& rows, int width,
                                         int height);

// Pushes a key press or release as SDL would deliver it.
void PushKey(int code, bool down, int mod = 0);
