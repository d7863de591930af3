// Fuzz target: the hint texts. The input is hintep1.bk6. Every line a hint
// book can ask for (the 42 areas of each of the ten floors, and a few past
// them) is taken from it as a book takes it and fitted to the message box in
// the box's font. Then the game's own hint loading runs: in a level with
// hint books in four areas (built once, at start-up) each book is picked up
// on three floors (CollectPickup, which opens the file, finds the book's
// line and shows it as during a demo).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "data/datafiles.h"
#include "data/graphicsfile.h"
#include "data/mapfile.h"
#include "data/pagefile.h"
#include "frame/game.h"
#include "frame/playloop.h"
#include "fuzz/fuzz_support.h"
#include "render/pictures.h"
#include "render/view.h"
#include "ui/menu.h"
#include "ui/text.h"
#include "world/pickups.h"
#include "world/world.h"

namespace {

constexpr int kMessageFontChunk = 2;
constexpr int kLinesAsked = 42 + 10 * 9 + 8;
constexpr int kLinesShown = 4;
constexpr int kHintBookCode = 10;  // the object code that places a hint book
constexpr int kHintBookKind = 21;
constexpr int kBookAreas[] = {0, 7, 23, 41};
constexpr int kFloors[] = {0, 4, 9};

std::uint16_t planes[3][kMapSize * kMapSize];
StaticObject* books[std::size(kBookAreas)];

void ShowEveryLine() {
    CA_LoadGraphicsChunk(kMessageFontChunk);  // a book releases it when its box is gone
    std::uint8_t* file = nullptr;
    std::int32_t size = 0;
    if (CA_LoadFile("hintep1.bk6", &file, &size)) {
        fontNumber = 1;
        int shownLines = 0;
        for (int index = -1; index < kLinesAsked; ++index) {
            char line[kHintCharacters + 1];
            if (!HintLine(file, size, index, line)) continue;
            char shown[2 * kHintCharacters + 2];
            FitToMessageBox(line, shown, sizeof shown);
            if (shownLines++ >= kLinesShown) continue;
            windowX = 0, windowY = 0, windowW = 320, windowH = 200;
            Message(shown);
        }
        std::free(file);
    }

    // The books of the level built at start-up, taken on each floor (the
    // floor picks the lines); a book taken is only marked gone, so each
    // is there to take again.
    for (int floor : kFloors) {
        progress.floorIndex = static_cast<std::int16_t>(floor);
        for (StaticObject* book : books) CollectPickup(book);
    }
}

// A row of rooms, one per area, each with a book in its middle: built once,
// since the level does not depend on the input.
void BuildBookLevel() {
    for (auto& plane : planes)
        for (std::uint16_t& code : plane) code = 0;
    for (std::uint16_t& code : planes[0]) code = 1;  // walls everywhere else
    int x = 2;
    for (int area : kBookAreas) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                planes[0][(10 + dy) * kMapSize + x + dx] = static_cast<std::uint16_t>(kFirstAreaCode + area);
        planes[1][10 * kMapSize + x] = kHintBookCode;
        x += 4;
    }
    planes[1][9 * kMapSize + 2] = 19;  // the player, in the first room
    for (int p = 0; p < 3; ++p) mapPlanes[p] = planes[p];
    BuildLevelFromPlanes();
    int count = 0;
    for (StaticObject* item = &staticList[0]; item < laststatobj; ++item) {
        if (item->itemKind != kHintBookKind || item->spriteNum == -1) continue;
        if (count < static_cast<int>(std::size(books))) books[count] = item;
        ++count;
    }
    if (count != static_cast<int>(std::size(books))) {
        std::fprintf(stderr, "hints_fuzz: the level holds %d hint books, not %zu\n", count, std::size(books));
        std::abort();
    }
}

void Cleanup() { CA_FreeGraphicsChunk(kMessageFontChunk); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Init();
    fuzz::StartStockText(kMessageFontChunk);
    VH_BuildLatches();
    NewViewSize(19);
    progress = GameProgress{};
    progress.difficulty = 2;
    progress.health = 100;
    progress.episode = 0;
    demoPlayback = true;  // a hint stays up for a set time instead of a key
    frameTics = 1;
    BuildBookLevel();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::PutFile("hintep1.bk6", data, size);
    const std::int32_t score = progress.score;
    fuzz::RunGuarded(ShowEveryLine, Cleanup);
    progress.score = score;
    return 0;
}
