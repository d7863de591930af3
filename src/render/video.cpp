// The video layer.
//
// Owns the display surface, the 8-bit draw buffer, the per-column arrays, the
// palettes and the fade state. Start-up opens the mode once; every screen of
// the game then draws through the primitives here (directly, or through the
// picture routines and the text layer) and shows its result with
// VL_PresentScreen.
//
// Sections: state; assertion; set-up and presentation; palette and fades;
// primitives; scaled copies; picture layout.
#include "render/video.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/clock.h"
#include "base/quit.h"
#include "render/palette.h"

#ifdef BRACKMOOR_X11
#include <SDL_syswm.h>
#endif

// State ---------------------------------------------------------------------------

std::uint32_t screenWidth = 320;
std::uint32_t screenHeight = 240;
bool fullScreen = true;

std::uint32_t scaleFactor = 1;
SDL_Surface* displaySurface = nullptr;
SDL_Surface* drawBuffer = nullptr;
SDL_Surface* drawSurface = nullptr;
std::uint32_t drawPitch = 0;
std::uint32_t drawBufferPitch = 0;
std::uint32_t displayPitch = 0;

namespace {
struct GamePaletteInit {
    GamePaletteInit(SDL_Color* palette) {
        for (int i = 0; i < 256; ++i) {
            palette[i] = {gamePaletteColors[i].red, gamePaletteColors[i].green,
                          gamePaletteColors[i].blue, 0};
        }
    }
};
}  // namespace

SDL_Color gamePalette[256];
static const GamePaletteInit gamePaletteInit(gamePalette);
SDL_Color currentPalette[256];
SDL_Color fadeFrom[256];
SDL_Color fadeStep[256];
bool paletteFaded = false;

std::int16_t* columnAngle = nullptr;
std::int32_t* columnHeight = nullptr;

namespace {

std::function<void(const SDL_Color*)> paletteObserver;
std::uint64_t paletteUploads = 0;

// The screen size widened, so that destination tests neither mix signs nor
// overflow whatever a caller passes.
std::int64_t ScreenW() { return screenWidth; }
std::int64_t ScreenH() { return screenHeight; }

std::uint8_t* Row(std::uint8_t* pixels, std::uint32_t pitch, int y) {
    return pixels + static_cast<std::size_t>(y) * pitch;
}

}  // namespace

// Assertion -------------------------------------------------------------------------

void VL_AssertionFailed(const char* text, const char* file, int line, const char* routine) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s:%d: %s: Assertion `%s' failed.\n", file, line, routine, text);
    std::fflush(stderr);
    std::abort();
}

// Set-up and presentation -----------------------------------------------------------

void VL_ChoosePresentation() {
    // The SDL 1.2 layer here runs on SDL 2, whose default way to the screen
    // is OpenGL: on a machine without a GPU that loads the whole GL stack at
    // mode set and pays a software GL draw for every present. SDL 2's own
    // software renderer writes the frame straight into the window, scaled to
    // the window at the picture's aspect with black bars. The first three
    // settings only work together: the compatibility layer's own GL scaler
    // off, the software renderer, and a window framebuffer that is not
    // GL-backed. The layer scales by blending neighbours unless told
    // otherwise; whole pixels keep the art sharp and cost well under half as
    // much per screen pixel. Whatever the user has set in the environment
    // stays.
    static const char* const kSettings[][2] = {
        {"SDL12COMPAT_OPENGL_SCALING", "0"},
        {"SDL_RENDER_DRIVER", "software"},
        {"SDL_FRAMEBUFFER_ACCELERATION", "0"},
        {"SDL12COMPAT_SCALE_METHOD", "nearest"},
    };
    for (const auto& setting : kSettings) setenv(setting[0], setting[1], 0);

    // A player who wants a window asks for one here; the configuration file
    // does not hold it, so a windowed run leaves that file as it was.
    const char* window = std::getenv("BRACKMOOR_WINDOW");
    if (window != nullptr && window[0] == '1' && window[1] == '\0') fullScreen = false;
}

namespace {

// The desktop's size as SDL 1.2 tells it before the first mode is set (after
// that it tells the mode's size); 0 x 0 when it could not tell.
int desktopWidth = 0;
int desktopHeight = 0;

#ifdef BRACKMOOR_X11
// True when root names a window manager that follows the desktop
// conventions: its check window names itself as well.
bool ConventionalWindowManager(Display* display, Window root) {
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    auto named = [&](Window on, Window* found) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        const bool ok = XGetWindowProperty(display, on, check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                                           &after, &data) == Success &&
                        type == XA_WINDOW && format == 32 && count == 1 && data != nullptr;
        if (ok) *found = static_cast<Window>(*reinterpret_cast<unsigned long*>(data));
        if (data != nullptr) XFree(data);
        return ok;
    };
    // A check window that is gone would fail the second query with an X
    // error; it is looked up among root's children first.
    Window wm = None, self = None;
    if (!named(root, &wm)) return false;
    Window parent = None, top = None, *children = nullptr;
    unsigned int count = 0;
    bool present = false;
    if (XQueryTree(display, root, &top, &parent, &children, &count) != 0) {
        for (unsigned int i = 0; i < count && !present; ++i) present = children[i] == wm;
        if (children != nullptr) XFree(children);
    }
    return present && named(wm, &self) && self == wm;
}
#endif

// A full-screen window on X takes the screen's size from the window manager.
// Without one it keeps the mode's size while SDL draws the whole screen's
// picture into it, so only its top-left part shows. There the window is
// grown to the desktop's size about its own centre (SDL placed it centred on
// its display), and SDL's picture then fits it exactly.
void CoverDesktopWithoutWindowManager() {
#ifdef BRACKMOOR_X11
    if (!fullScreen || desktopWidth <= 0 || desktopHeight <= 0) return;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWMInfo(&info) != 1 || info.subsystem != SDL_SYSWM_X11 || info.info.x11.display == nullptr) return;
    Display* display = info.info.x11.display;
    const Window window = info.info.x11.window;
    if (info.info.x11.lock_func != nullptr) info.info.x11.lock_func();
    XWindowAttributes now{};
    if (!ConventionalWindowManager(display, DefaultRootWindow(display)) &&
        XGetWindowAttributes(display, window, &now) != 0 &&
        (now.width != desktopWidth || now.height != desktopHeight)) {
        const int x = now.x + now.width / 2 - desktopWidth / 2;
        const int y = now.y + now.height / 2 - desktopHeight / 2;
        XMoveResizeWindow(display, window, x, y, static_cast<unsigned>(desktopWidth),
                          static_cast<unsigned>(desktopHeight));
        XRaiseWindow(display, window);
        XSync(display, False);
    }
    if (info.info.x11.unlock_func != nullptr) info.info.x11.unlock_func();
#endif
}

}  // namespace

void VL_SetVideoMode() {
    SDL_WM_SetCaption("Brackmoor 3D", nullptr);

    if (SDL_GetVideoSurface() == nullptr) {
        const SDL_VideoInfo* desktop = SDL_GetVideoInfo();
        if (desktop != nullptr) {
            desktopWidth = desktop->current_w;
            desktopHeight = desktop->current_h;
        }
    }

    Uint32 flags = SDL_HWPALETTE;
    if (fullScreen) flags |= SDL_FULLSCREEN;
    displaySurface = SDL_SetVideoMode(static_cast<int>(screenWidth),
                                      static_cast<int>(screenHeight), 8, flags);
    if (displaySurface == nullptr) {
        std::printf("Unable to set %ix%ix8 video mode: %s\n", static_cast<int>(screenWidth),
                    static_cast<int>(screenHeight), SDL_GetError());
        std::fflush(stdout);
        std::exit(1);
    }
    CoverDesktopWithoutWindowManager();
    SDL_ShowCursor(SDL_DISABLE);

    SDL_SetColors(displaySurface, gamePalette, 0, 256);
    std::memcpy(currentPalette, gamePalette, sizeof currentPalette);

    // A second mode set (only tests change the screen size) replaces the
    // buffer and the column arrays rather than leaking them.
    if (drawBuffer != nullptr) SDL_FreeSurface(drawBuffer);
    drawBuffer = SDL_CreateRGBSurface(0, static_cast<int>(screenWidth),
                                      static_cast<int>(screenHeight), 8, 0, 0, 0, 0);
    if (drawBuffer == nullptr) {
        std::printf("Unable to create screen buffer surface: %s\n", SDL_GetError());
        std::fflush(stdout);
        std::exit(1);
    }
    SDL_SetColors(drawBuffer, gamePalette, 0, 256);

    displayPitch = displaySurface->pitch;
    drawBufferPitch = drawBuffer->pitch;
    drawSurface = drawBuffer;
    drawPitch = drawBufferPitch;

    scaleFactor = std::min(screenWidth / 320, screenHeight / 200);

    std::free(columnAngle);
    std::free(columnHeight);
    columnAngle = static_cast<std::int16_t*>(std::malloc(screenWidth * sizeof(std::int16_t)));
    RequireMemory(columnAngle, "vl", 139);
    columnHeight = static_cast<std::int32_t*>(std::malloc(screenWidth * sizeof(std::int32_t)));
    RequireMemory(columnHeight, "vl", 141);
}

void VL_PresentScreen() {
    SDL_BlitSurface(drawBuffer, nullptr, displaySurface, nullptr);
    SDL_UpdateRect(displaySurface, 0, 0, 0, 0);
}

void VL_FillScreen(int colour) {
    SDL_FillRect(drawSurface, nullptr, static_cast<Uint32>(colour & 0xFF));
}

std::uint8_t* VL_LockPixels(SDL_Surface* surface) {
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) < 0) return nullptr;
    return static_cast<std::uint8_t*>(surface->pixels);
}

void VL_UnlockPixels(SDL_Surface* surface) {
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
}

// Palette and fades -------------------------------------------------------------------

void VL_SetPaletteObserver(std::function<void(const SDL_Color*)> observer) {
    paletteObserver = std::move(observer);
}

std::uint64_t VL_PaletteUploads() { return paletteUploads; }

void VL_ApplyPalette(const SDL_Color* palette) {
    // SDL takes a non-const table; keep the caller's copy untouched.
    SDL_Color sent[256];
    std::memcpy(sent, palette, sizeof sent);
    // Setting the physical palette makes SDL present the whole screen again.
    // The flashes ask for the palette already shown most frames, and that
    // would only repeat the picture on the screen, so it is not sent.
    // currentPalette always holds what the display was last sent (the mode
    // set sends gamePalette).
    if (displaySurface != nullptr && std::memcmp(sent, currentPalette, sizeof sent) != 0) {
        SDL_SetPalette(displaySurface, SDL_PHYSPAL, sent, 0, 256);
        ++paletteUploads;
    }
    std::memcpy(currentPalette, sent, sizeof currentPalette);
    if (paletteObserver) paletteObserver(sent);
}

namespace {

// The shared part of both fades: steps palettes from the current colours
// towards target[e] for e in start..end. The first step repeats the starting
// colours and the target itself is never reached here; the caller sends it.
void FadeSteps(int start, int end, const SDL_Color* target, int steps) {
    // Entries outside the palette do not exist; a range beyond it is cut.
    start = std::max(start, 0);
    end = std::min(end, 255);

    SleepMilliseconds(8);
    std::memcpy(fadeFrom, currentPalette, sizeof fadeFrom);
    std::memcpy(fadeStep, fadeFrom, sizeof fadeStep);
    for (int i = 0; i < steps; ++i) {
        for (int e = start; e <= end; ++e) {
            const SDL_Color& from = fadeFrom[e];
            const SDL_Color& to = target[e];
            fadeStep[e].r = static_cast<Uint8>(from.r + (to.r - from.r) * i / steps);
            fadeStep[e].g = static_cast<Uint8>(from.g + (to.g - from.g) * i / steps);
            fadeStep[e].b = static_cast<Uint8>(from.b + (to.b - from.b) * i / steps);
        }
        SleepMilliseconds(8);
        VL_ApplyPalette(fadeStep);
    }
}

}  // namespace

void VL_FadeToColor(int start, int end, int red, int green, int blue, int steps) {
    const SDL_Color colour = {static_cast<Uint8>(red * 255 / 63), static_cast<Uint8>(green * 255 / 63),
                              static_cast<Uint8>(blue * 255 / 63), 0};
    SDL_Color target[256];
    std::fill(std::begin(target), std::end(target), colour);

    FadeSteps(start, end, target, steps);
    // The end of a fade is the whole palette at the colour, whatever the range.
    VL_ApplyPalette(target);
    paletteFaded = true;
}

void VL_FadeToPalette(int start, int end, const SDL_Color* palette, int steps) {
    FadeSteps(start, end, palette, steps);
    VL_ApplyPalette(palette);
    paletteFaded = false;
}

void VL_FadeOut(int steps) { VL_FadeToColor(0, 255, 0, 0, 0, steps); }

void VL_FadeIn(int steps) { VL_FadeToPalette(0, 255, gamePalette, steps); }

// Primitives ------------------------------------------------------------------------

void VL_Plot(int x, int y, int colour) {
    VL_CHECK(x >= 0 && x < ScreenW() && y >= 0 && y < ScreenH(),
             "VL_Plot: Pixel out of bounds!");
    std::uint8_t* pixels = VL_LockPixels(drawSurface);
    Row(pixels, drawPitch, y)[x] = static_cast<std::uint8_t>(colour);
    VL_UnlockPixels(drawSurface);
}

std::uint8_t VL_GetPixel(int x, int y) {
    VL_CHECK(x >= 0 && x < ScreenW() && y >= 0 && y < ScreenH(),
             "VL_GetPixel: Pixel out of bounds!");
    std::uint8_t* pixels = VL_LockPixels(drawSurface);
    const std::uint8_t value = Row(pixels, drawPitch, y)[x];
    VL_UnlockPixels(drawSurface);
    return value;
}

void VL_Hlin(int x, int y, int width, int colour) {
    VL_CHECK(x >= 0 && std::int64_t{x} + width <= ScreenW() && y >= 0 && y < ScreenH(),
             "VL_Hlin: Destination rectangle out of bounds!");
    if (width <= 0) return;
    std::uint8_t* pixels = VL_LockPixels(drawSurface);
    std::memset(Row(pixels, drawPitch, y) + x, colour, static_cast<std::size_t>(width));
    VL_UnlockPixels(drawSurface);
}

void VL_Vlin(int x, int y, int height, int colour) {
    VL_CHECK(x >= 0 && x < ScreenW() && y >= 0 && std::int64_t{y} + height <= ScreenH(),
             "VL_Vlin: Destination rectangle out of bounds!");
    std::uint8_t* pixels = VL_LockPixels(drawSurface);
    std::uint8_t* dest = Row(pixels, drawPitch, y) + x;
    for (int i = 0; i < height; ++i, dest += drawPitch) *dest = static_cast<std::uint8_t>(colour);
    VL_UnlockPixels(drawSurface);
}

void VL_BarScaledCoord(int scx, int scy, int scwidth, int scheight, int colour) {
    VL_CHECK(scx >= 0 && std::int64_t{scx} + scwidth <= ScreenW() && scy >= 0 &&
                 std::int64_t{scy} + scheight <= ScreenH(),
             "VL_BarScaledCoord: Destination rectangle out of bounds!");
    if (scwidth <= 0) return;
    std::uint8_t* pixels = VL_LockPixels(drawSurface);
    std::uint8_t* dest = Row(pixels, drawPitch, scy) + scx;
    for (int i = 0; i < scheight; ++i, dest += drawPitch) {
        std::memset(dest, colour, static_cast<std::size_t>(scwidth));
    }
    VL_UnlockPixels(drawSurface);
}

void VL_MemToLatch(const std::uint8_t* source, int width, int height, SDL_Surface* destSurface,
                   int x, int y) {
    VL_CHECK(x >= 0 && std::int64_t{x} + width <= ScreenW() && y >= 0 &&
                 std::int64_t{y} + height <= ScreenH(),
             "VL_MemToLatch: Destination rectangle out of bounds!");
    // A latch is its own surface, which may be smaller than the screen.
    VL_CHECK(std::int64_t{x} + width <= destSurface->w && std::int64_t{y} + height <= destSurface->h,
             "VL_MemToLatch: Destination rectangle out of bounds!");
    std::uint8_t* pixels = VL_LockPixels(destSurface);
    const std::uint32_t pitch = destSurface->pitch;
    for (int row = 0; row < height; ++row) {
        std::uint8_t* dest = Row(pixels, pitch, y + row) + x;
        for (int column = 0; column < width; ++column) {
            dest[column] = source[VL_PlanarIndex(column, row, width, height)];
        }
    }
    VL_UnlockPixels(destSurface);
}

// Scaled copies -----------------------------------------------------------------------

namespace {

// Repeats the first line of a block (s bytes per source pixel already written)
// onto the other s - 1 lines of the block.
void CopyBlockLines(std::uint8_t* first, int bytes, std::uint32_t pitch, std::uint32_t s) {
    for (std::uint32_t r = 1; r < s; ++r) {
        std::memcpy(first + r * pitch, first, static_cast<std::size_t>(bytes));
    }
}

}  // namespace

void VL_MemToScreenScaledCoord(const std::uint8_t* source, int width, int height, int destx,
                               int desty) {
    const std::uint32_t s = scaleFactor;
    VL_CHECK(destx >= 0 && destx + std::int64_t{width} * s <= ScreenW() && desty >= 0 &&
                 desty + std::int64_t{height} * s <= ScreenH(),
             "VL_MemToScreenScaledCoord: Destination rectangle out of bounds!");
    if (width <= 0 || height <= 0) return;

    std::uint8_t* pixels = VL_LockPixels(drawSurface);
    const std::size_t quarter = static_cast<std::size_t>(width) / 4;
    const std::size_t planeSize = quarter * static_cast<std::size_t>(height);
    for (int j = 0; j < height; ++j) {
        std::uint8_t* dest = Row(pixels, drawPitch, desty + j * static_cast<int>(s)) + destx;
        // Pixel (4k + p, j) sits in plane p at row j, byte k: walk the planes
        // so that every source row is read in order.
        if (s == 1) {
            // Unscaled, the usual case for pictures: four source bytes, one from each plane, make four
            // neighbouring pixels.
            const std::uint8_t* planes = source + j * quarter;
            for (std::size_t k = 0; k < quarter; ++k) {
                dest[4 * k] = planes[k];
                dest[4 * k + 1] = planes[planeSize + k];
                dest[4 * k + 2] = planes[2 * planeSize + k];
                dest[4 * k + 3] = planes[3 * planeSize + k];
            }
            continue;
        }
        for (int p = 0; p < 4; ++p) {
            const std::uint8_t* plane = source + p * planeSize + j * quarter;
            for (std::size_t k = 0; k < quarter; ++k) {
                std::uint8_t* block = dest + (4 * k + p) * s;
                const std::uint8_t value = plane[k];
                for (std::uint32_t c = 0; c < s; ++c) block[c] = value;
            }
        }
        CopyBlockLines(dest, width * static_cast<int>(s), drawPitch, s);
    }
    VL_UnlockPixels(drawSurface);
}

void VL_MemToScreenScaledCoord(const std::uint8_t* source, int origwidth, int origheight,
                               int srcx, int srcy, int destx, int desty, int width, int height) {
    const std::uint32_t s = scaleFactor;
    VL_CHECK(destx >= 0 && destx + std::int64_t{width} * s <= ScreenW() && desty >= 0 &&
                 desty + std::int64_t{height} * s <= ScreenH(),
             "VL_MemToScreenScaledCoord: Destination rectangle out of bounds!");
    if (width <= 0 || height <= 0) return;

    std::uint8_t* pixels = VL_LockPixels(drawSurface);
    for (int j = 0; j < height; ++j) {
        std::uint8_t* dest = Row(pixels, drawPitch, desty + j * static_cast<int>(s)) + destx;
        for (int i = 0; i < width; ++i) {
            const std::uint8_t value = source[VL_PlanarIndex(srcx + i, srcy + j, origwidth, origheight)];
            std::uint8_t* block = dest + static_cast<std::size_t>(i) * s;
            for (std::uint32_t c = 0; c < s; ++c) block[c] = value;
        }
        CopyBlockLines(dest, width * static_cast<int>(s), drawPitch, s);
    }
    VL_UnlockPixels(drawSurface);
}

void VL_LatchToScreenScaledCoord(SDL_Surface* source, int xsrc, int ysrc, int width, int height,
                                 int scxdest, int scydest) {
    const std::uint32_t s = scaleFactor;
    VL_CHECK(scxdest >= 0 && scxdest + std::int64_t{width} * s <= ScreenW() && scydest >= 0 &&
                 scydest + std::int64_t{height} * s <= ScreenH(),
             "VL_LatchToScreenScaledCoord: Destination rectangle out of bounds!");

    if (s == 1) {
        SDL_Rect from = {static_cast<Sint16>(xsrc), static_cast<Sint16>(ysrc),
                         static_cast<Uint16>(width), static_cast<Uint16>(height)};
        SDL_Rect to = {static_cast<Sint16>(scxdest), static_cast<Sint16>(scydest), 0, 0};
        SDL_BlitSurface(source, &from, drawSurface, &to);
        return;
    }

    // SDL's blitter clips a source rectangle that crosses the latch's edge;
    // clip the same way here, so that no read leaves the latch.
    if (xsrc < 0) { scxdest -= xsrc * static_cast<int>(s); width += xsrc; xsrc = 0; }
    if (ysrc < 0) { scydest -= ysrc * static_cast<int>(s); height += ysrc; ysrc = 0; }
    width = std::min(width, source->w - xsrc);
    height = std::min(height, source->h - ysrc);
    if (width <= 0 || height <= 0) return;

    const std::uint8_t* latch = VL_LockPixels(source);
    std::uint8_t* pixels = VL_LockPixels(drawSurface);
    const std::uint32_t latchPitch = source->pitch;
    for (int j = 0; j < height; ++j) {
        const std::uint8_t* from = latch + static_cast<std::size_t>(ysrc + j) * latchPitch + xsrc;
        std::uint8_t* dest = Row(pixels, drawPitch, scydest + j * static_cast<int>(s)) + scxdest;
        for (int i = 0; i < width; ++i) {
            std::uint8_t* block = dest + static_cast<std::size_t>(i) * s;
            for (std::uint32_t c = 0; c < s; ++c) block[c] = from[i];
        }
        CopyBlockLines(dest, width * static_cast<int>(s), drawPitch, s);
    }
    VL_UnlockPixels(drawSurface);
    VL_UnlockPixels(source);
}

// Picture layout ------------------------------------------------------------------------

void VL_MungePic(std::uint8_t* source, int width, int height) {
    if (width % 4 != 0) Quit("VL_MungePic: Not divisable by 4!");
    if (width <= 0 || height <= 0) return;
    const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // calloc rather than malloc only to keep the compiler from taking the
    // check below for a read of the fresh block.
    auto* temp = static_cast<std::uint8_t*>(std::calloc(size, 1));
    RequireMemory(temp, "vh", 73);
    std::memcpy(temp, source, size);

    std::uint8_t* out = source;
    const int quarter = width / 4;
    for (int p = 0; p < 4; ++p) {
        for (int y = 0; y < height; ++y) {
            const std::uint8_t* row = temp + static_cast<std::size_t>(y) * width;
            for (int k = 0; k < quarter; ++k) *out++ = row[4 * k + p];
        }
    }
    std::free(temp);
}
