// Pictures, latches and the dissolve.
//
// Owns the latch surfaces (built once at start-up, never freed). Reads
// pictures from the graphics reader's chunk table and their sizes from its
// picture table; draws through the video layer. Callers: start-up, the title
// and notice screens, the status bar, the text layer's framed windows, the
// menus and the 3D view's level start (the dissolve).
//
// Sections: picture access; latches; pictures; bars and lines; dissolve.
#include "render/pictures.h"

#include <algorithm>
#include <cstdio>

#include "base/clock.h"
#include "base/quit.h"
#include "data/graphicsfile.h"
#include "data/pagefile.h"
#include "platform/input.h"
#include "render/video.h"

SDL_Surface* latchSurfaces[kLatchSlots];

// Picture access -----------------------------------------------------------------------

namespace {

struct PictureView {
    const std::uint8_t* data;
    int width;
    int height;
};

const char* GraphicsFileName() {
    static char name[16];
    std::snprintf(name, sizeof name, "vgagraph.%s", graphicsExtension);
    return name;
}

// The size a picture has in the picture table, checked to be one the program
// can draw: the art space is 320 x 200 and the planar layout needs widths in
// whole groups of four. The file decides these numbers, so a bad one ends the
// program with the file's name rather than with a failed drawing check.
PictureSize CheckedPictureSize(int chunk) {
    const PictureSize size = PictureSizeOf(chunk);
    if (size.width <= 0 || size.height <= 0 || size.width % 4 != 0 || size.width > 320 ||
        size.height > 200) {
        Quit("%s: picture %i has the size %ix%i", GraphicsFileName(), chunk, size.width,
             size.height);
    }
    return size;
}

// A loaded picture chunk with its checked size.
PictureView LoadedPicture(int chunk) {
    VL_CHECK(chunk >= kFirstPicture && chunk <= kLastPicture, "VH_DrawPicture: Illegal picture!");
    const PictureSize size = CheckedPictureSize(chunk);
    const std::uint8_t* data = graphicsChunks[chunk];
    if (data == nullptr) Quit("%s: picture %i is missing", GraphicsFileName(), chunk);
    const std::int64_t needed = std::int64_t{size.width} * size.height;
    if (graphicsChunkSizes[chunk] < needed) {
        Quit("%s: picture %i holds %i bytes; %ix%i needs %lli", GraphicsFileName(), chunk,
             graphicsChunkSizes[chunk], size.width, size.height, static_cast<long long>(needed));
    }
    return {data, size.width, size.height};
}

// Where a picture goes is the program's choice, but how big it is comes from
// the file: one too big for its place is the file's fault, not a drawing
// error.
void RequirePictureFits(int chunk, int width, int height, int scx, int scy) {
    const std::int64_t s = scaleFactor;
    if (scx < 0 || scy < 0 || scx + width * s > std::int64_t{screenWidth} ||
        scy + height * s > std::int64_t{screenHeight}) {
        Quit("%s: picture %i (%ix%i) does not fit the screen at %i,%i", GraphicsFileName(), chunk,
             width, height, scx, scy);
    }
}

SDL_Surface* NewLatchSurface(int width, int height) {
    SDL_Surface* surface = SDL_CreateRGBSurface(SDL_HWSURFACE, width, height, 8, 0, 0, 0, 0);
    if (surface != nullptr) SDL_SetColors(surface, gamePalette, 0, 256);
    return surface;
}

SDL_Surface* LatchOf(int chunk) {
    VL_CHECK(chunk >= kFirstLatchedPicture && chunk <= kLastLatchedPicture &&
                 latchSurfaces[chunk - 101] != nullptr,
             "VH_DrawLatchedPicture: Picture is not latched!");
    return latchSurfaces[chunk - 101];
}

}  // namespace

// Latches -----------------------------------------------------------------------------

void VH_BuildLatches() {
    SDL_Surface* tiles = NewLatchSurface(64, 72);
    if (tiles == nullptr) Quit("Unable to create surface for tiles!");
    latchSurfaces[0] = tiles;

    CA_LoadGraphicsChunk(kTileChunk);
    const std::uint8_t* tileData = graphicsChunks[kTileChunk];
    if (tileData == nullptr || graphicsChunkSizes[kTileChunk] < kTileChunkSize) {
        Quit("%s: the window tiles (chunk %i) are missing", GraphicsFileName(), kTileChunk);
    }
    for (int t = 0; t < kWindowTiles; ++t) {
        VL_MemToLatch(tileData + 64 * t, 8, 8, tiles, 8 * (t % 8), 8 * (t / 8));
    }
    CA_FreeGraphicsChunk(kTileChunk);

    for (int chunk = kFirstLatchedPicture; chunk <= kLastLatchedPicture; ++chunk) {
        const PictureSize size = CheckedPictureSize(chunk);
        SDL_Surface* surface = NewLatchSurface(size.width, size.height);
        if (surface == nullptr) Quit("Unable to create surface for picture!");
        latchSurfaces[chunk - 101] = surface;

        CA_LoadGraphicsChunk(chunk);
        const PictureView picture = LoadedPicture(chunk);
        VL_MemToLatch(picture.data, picture.width, picture.height, surface, 0, 0);
        CA_FreeGraphicsChunk(chunk);
    }
}

// Pictures ------------------------------------------------------------------------------

void VH_DrawPicture(int x, int y, int chunk) {
    const int s = static_cast<int>(scaleFactor);
    VH_DrawPictureAt((x & ~7) * s, y * s, chunk);
}

void VH_DrawPictureAt(int scx, int scy, int chunk) {
    const PictureView picture = LoadedPicture(chunk);
    RequirePictureFits(chunk, picture.width, picture.height, scx, scy);
    VL_MemToScreenScaledCoord(picture.data, picture.width, picture.height, scx, scy);
}

void VH_DrawLatchedPicture(int latchX, int y, int chunk) {
    const int s = static_cast<int>(scaleFactor);
    VH_DrawLatchedPictureAt(latchX * s, y * s, chunk);
}

void VH_DrawLatchedPictureAt(int latchX, int scy, int chunk) {
    SDL_Surface* latch = LatchOf(chunk);
    RequirePictureFits(chunk, latch->w, latch->h, latchX * 8, scy);
    VL_LatchToScreenScaledCoord(latch, 0, 0, latch->w, latch->h, latchX * 8, scy);
}

void VH_DrawLatchedTile(int x, int y, int tile) {
    VL_CHECK(tile >= 0 && tile < kWindowTiles && latchSurfaces[0] != nullptr,
             "VH_DrawLatchedTile: Illegal tile!");
    const int s = static_cast<int>(scaleFactor);
    VL_LatchToScreenScaledCoord(latchSurfaces[0], 8 * (tile % 8), 8 * (tile / 8), 8, 8, x * s,
                                y * s);
}

// Bars and lines ------------------------------------------------------------------------

void VH_Bar(int x, int y, int width, int height, int colour) {
    const int s = static_cast<int>(scaleFactor);
    VL_BarScaledCoord(x * s, y * s, width * s, height * s, colour);
}

void VH_Hlin(int x1, int x2, int y, int colour) {
    const int s = static_cast<int>(scaleFactor);
    if (s == 1) {
        VL_Hlin(x1, y, x2 - x1 + 1, colour);
    } else {
        VL_BarScaledCoord(x1 * s, y * s, s + (x2 - x1) * s, s, colour);
    }
}

void VH_Vlin(int y1, int y2, int x, int colour) {
    const int s = static_cast<int>(scaleFactor);
    if (s == 1) {
        VL_Vlin(x, y1, y2 - y1 + 1, colour);
    } else {
        VL_BarScaledCoord(x * s, y1 * s, s, s + (y2 - y1) * s, colour);
    }
}

// Dissolve ----------------------------------------------------------------------------------

bool VH_DissolveStep(DissolveState& state, const std::uint8_t* source, std::uint32_t sourcePitch,
                     std::uint8_t* destination, std::uint32_t destinationPitch, int x, int y,
                     int width, int height, std::uint32_t count, std::uint32_t* copied) {
    // Only bits 16 and 19 feed back, and only when the bit shifted out is 0.
    // From 0 that visits every 20-bit value but 0xE0000 before coming back.
    constexpr std::uint32_t kFeedback = 0x90000;
    std::uint32_t r = state.r;
    std::uint32_t done = 0;
    bool complete = false;
    while (done < count) {
        const std::uint32_t py = r & 0x3FF;
        const std::uint32_t px = r >> 10;
        r = (r >> 1) ^ ((r & 1) == 0 ? kFeedback : 0);
        if (px < static_cast<std::uint32_t>(width) && py < static_cast<std::uint32_t>(height)) {
            const std::size_t sx = static_cast<std::size_t>(x) + px;
            const std::size_t sy = static_cast<std::size_t>(y) + py;
            destination[sy * destinationPitch + sx] = source[sy * sourcePitch + sx];
            ++done;
        }
        if (r == 0) {
            complete = true;
            break;
        }
    }
    state.r = r;
    *copied = done;
    return complete;
}

bool VH_Dissolve(SDL_Surface* source, SDL_Surface* destination, int x, int y, int width,
                 int height, int frames, bool abortable) {
    VL_CHECK(x >= 0 && y >= 0 && width >= 0 && height >= 0 &&
                 std::int64_t{x} + width <= std::min(source->w, destination->w) &&
                 std::int64_t{y} + height <= std::min(source->h, destination->h),
             "VH_Dissolve: Rectangle out of bounds!");
    // At least one frame and at least one pixel a frame: a zero would divide
    // by zero, and a budget of no pixels would never get through the sequence.
    const std::uint32_t frameCount = static_cast<std::uint32_t>(std::max(frames, 1));
    const std::uint32_t pixelsPerFrame = std::max<std::uint32_t>(
        static_cast<std::uint32_t>(width) * static_cast<std::uint32_t>(height) / frameCount, 1);

    IN_ArmAck();
    std::uint32_t frame = static_cast<std::uint32_t>(GetTimeCount());
    const std::uint8_t* from = VL_LockPixels(source);
    const bool toDisplay = destination == displaySurface;

    DissolveState state;
    for (;;) {
        if (abortable && IN_TestAck()) {
            VL_UnlockPixels(source);
            SDL_BlitSurface(drawBuffer, nullptr, displaySurface, nullptr);
            SDL_UpdateRect(displaySurface, 0, 0, 0, 0);
            return true;
        }

        std::uint8_t* to = VL_LockPixels(destination);
        std::uint32_t copied = 0;
        const bool complete = VH_DissolveStep(state, from, source->pitch, to, destination->pitch,
                                              x, y, width, height, pixelsPerFrame, &copied);
        VL_UnlockPixels(destination);
        if (complete) {
            VL_UnlockPixels(source);
            if (toDisplay) SDL_UpdateRect(destination, 0, 0, 0, 0);
            return false;
        }
        if (toDisplay) SDL_UpdateRect(destination, 0, 0, 0, 0);

        // One frame of 1/70 s per pass; a slow machine simply does not sleep.
        frame += 1;
        const std::uint32_t now = static_cast<std::uint32_t>(GetTimeCount());
        const std::int32_t ahead = static_cast<std::int32_t>(frame - now);
        if (ahead > 0) SleepMilliseconds(static_cast<std::uint32_t>(ahead) * 100 / 7);
    }
}
