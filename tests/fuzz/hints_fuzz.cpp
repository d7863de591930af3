// Fuzz target: the hint texts. The input is hintep1.bk6. Every line a hint
// book can ask for (the 42 areas of each of the ten floors, and a few past
// them) is taken from it as a book takes it and fitted to the message box in
// the box's font; the first few are shown in the box (showing is slow and
// the same for every line).
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "data/ca.h"
#include "fuzz/fuzz_support.h"
#include "ui/menu.h"
#include "ui/text.h"
#include "world/pickups.h"

namespace {

constexpr int kMessageFontChunk = 2;
constexpr int kLinesAsked = 42 + 10 * 9 + 8;
constexpr int kLinesShown = 4;

void ShowEveryLine() {
    std::uint8_t* file = nullptr;
    std::int32_t size = 0;
    if (!CA_LoadFile("hintep1.bk6", &file, &size)) return;  // an empty file: no book shows a line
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

void Nothing() {}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Init();
    fuzz::StartStockText(kMessageFontChunk);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::PutFile("hintep1.bk6", data, size);
    fuzz::RunGuarded(ShowEveryLine, Nothing);
    return 0;
}
