// Fuzz target: the graphics dictionary, header and file. The input is
// vgadict.bk6 (its first 1020 bytes), vgahead.bk6 (the next 486) and
// vgagraph.bk6 (the rest). Opens them (the picture-size table), loads every
// chunk, draws every picture, builds the latches and tiles as start-up does,
// draws every latch, prints every character of both fonts through the text
// layer, and draws the play screen's status bar with every field and the
// full-screen overlay of it (with its check of the status-bar picture).
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <utility>

#include "data/graphicsfile.h"
#include "frame/game.h"
#include "fuzz/fuzz_support.h"
#include "render/pictures.h"
#include "render/video.h"
#include "render/view.h"
#include "ui/text.h"
#include "world/statusbar.h"
#include "world/world.h"

namespace {

constexpr std::size_t kDictionaryBytes = 1020;
constexpr std::size_t kHeaderBytes = 486;

volatile std::uint32_t sink;

void PrintBothFonts() {
    char text[256];
    for (int c = 1; c < 256; ++c) text[c - 1] = static_cast<char>(c == '\n' ? ' ' : c);
    text[255] = '\0';
    for (int font = 0; font < 2; ++font) {
        if (graphicsChunks[1 + font] == nullptr) continue;
        fontNumber = font;
        int width = 0;
        int height = 0;
        US_MeasureString(text, &width, &height);
        sink = sink + static_cast<std::uint32_t>(width + height);
        windowX = 0, windowY = 0, windowW = 320, windowH = 200;
        printX = 0, printY = 0;
        US_Print(text);
        penX = 310, penY = 190;  // the string runs off the screen's corner
        US_DrawString("Wy");
    }
}

void OpenAndDraw() {
    CA_OpenGraphicsFiles();
    for (int chunk = 0; chunk < kNumGraphicsChunks; ++chunk) {
        CA_LoadGraphicsChunk(chunk);
        if (graphicsChunks[chunk] != nullptr)
            sink = sink + fuzz::Touch(graphicsChunks[chunk], static_cast<std::size_t>(graphicsChunkSizes[chunk]));
    }
    for (int picture = kFirstPicture; picture <= kLastPicture; ++picture) {
        if (graphicsChunks[picture] != nullptr) VH_DrawPicture(0, 0, picture);
    }
    VH_BuildLatches();
    for (int picture = kFirstLatchedPicture; picture <= kLastLatchedPicture; ++picture)
        VH_DrawLatchedPicture(0, 0, picture);
    for (int tile = 0; tile < kWindowTiles; ++tile) VH_DrawLatchedTile(8 * (tile % 40), 8 * (tile / 40), tile);
    US_FrameWindow(2, 2, 20, 10);
    PrintBothFonts();

    NewViewSize(19);
    DrawGameScreen();
    NewViewSize(kFullScreenViewSize);
    DrawStatusOverlay();
}

void Cleanup() {
    CA_CloseGraphicsFiles();
    for (SDL_Surface*& latch : latchSurfaces) {
        if (latch != nullptr) SDL_FreeSurface(latch);
        latch = nullptr;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Init();
    fuzz::StartVideo();
    US_Start();
    progress = GameProgress{};
    progress.health = 57;
    progress.lives = 3;
    progress.ammo = 8;
    progress.keys = 5;
    progress.score = 123456;
    progress.weapon = 1;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::size_t at = 0;
    auto take = [&](std::size_t count) {
        const std::size_t part = size - at < count ? size - at : count;
        const std::uint8_t* start = data + at;
        at += part;
        return std::pair<const std::uint8_t*, std::size_t>{start, part};
    };
    const auto dictionary = take(kDictionaryBytes);
    const auto header = take(kHeaderBytes);
    const auto graphics = take(size);
    fuzz::PutFile("vgadict.bk6", dictionary.first, dictionary.second);
    fuzz::PutFile("vgahead.bk6", header.first, header.second);
    fuzz::PutFile("vgagraph.bk6", graphics.first, graphics.second);
    fuzz::RunGuarded(OpenAndDraw, Cleanup);
    return 0;
}
