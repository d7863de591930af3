// The video layer: the 8-bit video mode, the draw buffer every screen is
// composed in, the palette with its fades, and the pixel primitives.
//
// Art is made for a 320 x 200 screen; the real screen is screenWidth x
// screenHeight and art is enlarged by the whole number scaleFactor. The 3D
// view draws straight into drawBuffer at full resolution. Fades change only
// the display's physical palette, never what the buffer holds.
//
// Contents
//   Settings and state ........ screen size, surfaces, pitches, palettes, columns
//   Set-up and presentation ... VL_ChoosePresentation, VL_SetVideoMode,
//                               VL_PresentScreen, VL_FillScreen,
//                               VL_LockPixels, VL_UnlockPixels
//   Palette ................... VL_ApplyPalette, VL_FadeToColor, VL_FadeToPalette,
//                               VL_FadeOut, VL_FadeIn, VL_PaletteUploads
//   Primitives ................ VL_Plot, VL_GetPixel, VL_Hlin, VL_Vlin,
//                               VL_BarScaledCoord, VL_MemToLatch,
//                               VL_MemToScreenScaledCoord, VL_LatchToScreenScaledCoord
//   Picture layout ............ VL_PlanarIndex, VL_MungePic
//
// Every primitive checks its destination on every call; a failed check is a
// programming error and aborts with the condition and the routine's message.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <functional>

// Precondition of a drawing routine, tested on every call in every build. On
// failure it prints the condition with the routine's message, as an assertion
// does, and aborts.
#define VL_CHECK(condition, message)                                                   \
    do {                                                                               \
        if (!(condition))                                                              \
            VL_AssertionFailed(#condition " && \"" message "\"", __FILE__, __LINE__, __func__); \
    } while (false)
[[noreturn]] void VL_AssertionFailed(const char* text, const char* file, int line,
                                     const char* routine);

// Settings, fixed before the mode is opened ------------------------------------
extern std::uint32_t screenWidth;   // 320
extern std::uint32_t screenHeight;  // 240
extern bool fullScreen;             // true

// State -------------------------------------------------------------------------
extern std::uint32_t scaleFactor;  // min(screenWidth / 320, screenHeight / 200)
extern SDL_Surface* displaySurface;
extern SDL_Surface* drawBuffer;
extern SDL_Surface* drawSurface;  // the surface the primitives write; always drawBuffer
extern std::uint32_t drawPitch;
extern std::uint32_t drawBufferPitch;
extern std::uint32_t displayPitch;

extern SDL_Color gamePalette[256];
extern SDL_Color currentPalette[256];  // what the physical palette was last sent
extern SDL_Color fadeFrom[256];
extern SDL_Color fadeStep[256];
extern bool paletteFaded;  // set by VL_FadeToColor, cleared by VL_FadeToPalette

// One entry per screen column; the ray caster fills them.
extern std::int16_t* columnAngle;
extern std::int32_t* columnHeight;

// Set-up and presentation -------------------------------------------------------
// Picks SDL's fastest way to show an 8-bit frame scaled to the screen; runs
// before SDL starts and leaves alone every setting the user made.
void VL_ChoosePresentation();
void VL_SetVideoMode();
void VL_PresentScreen();
void VL_FillScreen(int colour);
// Locks only surfaces that SDL requires locked; null when such a lock fails.
std::uint8_t* VL_LockPixels(SDL_Surface* surface);
void VL_UnlockPixels(SDL_Surface* surface);

// Palette -----------------------------------------------------------------------
void VL_ApplyPalette(const SDL_Color* palette);
// red, green and blue are 0..63.
void VL_FadeToColor(int start, int end, int red, int green, int blue, int steps);
void VL_FadeToPalette(int start, int end, const SDL_Color* palette, int steps);
// The usual screen changes: the whole palette to black, or back to gamePalette.
void VL_FadeOut(int steps = 30);
void VL_FadeIn(int steps = 30);

// Test seam: called with the 256 colours of every VL_ApplyPalette, including
// those that repeat the palette shown and so send nothing to the display.
void VL_SetPaletteObserver(std::function<void(const SDL_Color*)> observer);
// How many palettes were actually sent to the display since the start.
std::uint64_t VL_PaletteUploads();

// Primitives in screen pixels ---------------------------------------------------
void VL_Plot(int x, int y, int colour);
std::uint8_t VL_GetPixel(int x, int y);
void VL_Hlin(int x, int y, int width, int colour);
void VL_Vlin(int x, int y, int height, int colour);
void VL_BarScaledCoord(int scx, int scy, int scwidth, int scheight, int colour);
// A planar picture into a surface at (x, y), unscaled.
void VL_MemToLatch(const std::uint8_t* source, int width, int height, SDL_Surface* destSurface,
                   int x, int y);
// A whole planar picture, each pixel a scaleFactor square, at screen (destx, desty).
void VL_MemToScreenScaledCoord(const std::uint8_t* source, int width, int height, int destx,
                               int desty);
// The width x height part at (srcx, srcy) of a planar origwidth x origheight picture.
void VL_MemToScreenScaledCoord(const std::uint8_t* source, int origwidth, int origheight,
                               int srcx, int srcy, int destx, int desty, int width, int height);
// Part of a latch surface, scaled; a plain SDL blit at scaleFactor 1.
void VL_LatchToScreenScaledCoord(SDL_Surface* source, int xsrc, int ysrc, int width, int height,
                                 int scxdest, int scydest);

// Picture layout ------------------------------------------------------------------
// Byte of pixel (x, y) in a planar picture of width w (a multiple of 4) and height h.
inline std::size_t VL_PlanarIndex(int x, int y, int w, int h) {
    const std::size_t quarter = static_cast<std::size_t>(w) / 4;
    return static_cast<std::size_t>(x & 3) * quarter * static_cast<std::size_t>(h) +
           static_cast<std::size_t>(y) * quarter + static_cast<std::size_t>(x >> 2);
}
// Rearranges a row-by-row picture in place into the planar layout.
void VL_MungePic(std::uint8_t* source, int width, int height);
