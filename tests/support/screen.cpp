/*
 * Puts the video layer and clock into a known state for drawing tests, reads surfaces back as
 * plain byte vectors, and queues synthetic key events. The pixel helpers assume one byte per
 * pixel.
 */
#include "support/screen.h"

#include <SDL.h>

#include <cstdlib>

#include "base/clock.h"

void OpenTestScreen(std::uint32_t width, std::uint32_t height) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) < 0) std::abort();
    UseManualClock(0);
    VL_SetPaletteObserver(nullptr);
    fullScreen = false;
    // Set before VL_SetVideoMode, which takes no arguments.
    screenWidth = width;
    screenHeight = height;
    VL_SetVideoMode();
    VL_ApplyPalette(gamePalette);
    paletteFaded = false;
    FillSurface(drawBuffer, 0);
}

std::uint8_t PixelOf(SDL_Surface* surface, int x, int y) {
    // Rows are `pitch` bytes apart, which may exceed the width; coordinates are not range-checked.
    return static_cast<const std::uint8_t*>(surface->pixels)[y * surface->pitch + x];
}

std::vector<std::uint8_t> SurfacePixels(SDL_Surface* surface) {
    std::vector<std::uint8_t> pixels;
    pixels.reserve(static_cast<std::size_t>(surface->w) * surface->h);
    for (int y = 0; y < surface->h; ++y) {
        for (int x = 0; x < surface->w; ++x) pixels.push_back(PixelOf(surface, x, y));
    }
    return pixels;
}

void FillSurface(SDL_Surface* surface, std::uint8_t colour) {
    SDL_FillRect(surface, nullptr, colour);
}

std::vector<std::uint8_t> PlanarFromRows(const std::vector<std::uint8_t>& rows, int width,
                                         int height) {
    std::vector<std::uint8_t> planar;
    for (int plane = 0; plane < 4; ++plane) {
        for (int y = 0; y < height; ++y) {
            // Each plane takes every fourth column. For an 8 x 2 picture, plane 1 holds columns 1
            // and 5 of both rows, so pixel (5, 1) moves from rows[13] to planar[7].
            for (int x = plane; x < width; x += 4) planar.push_back(rows[y * width + x]);
        }
    }
    return planar;
}

void PushKey(int code, bool down, int mod) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = static_cast<SDLKey>(code);
    event.key.keysym.mod = static_cast<SDLMod>(mod);
    SDL_PushEvent(&event);
}
