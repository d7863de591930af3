// Saved games (see savegame.h).
//
// PLACEHOLDER: the file layout is not built yet; saving and loading report
// failure and change nothing.
#include "frame/savegame.h"

#include <cstdio>

#include "data/pm.h"

LevelRatio levelRatios[kLevelRatioCount] = {};
std::int32_t savedMusicOffset = 0;

void SlotFileName(int slot, char* out, std::size_t size) {
    std::snprintf(out, size, "savegam%d.%s", slot, dataExtension);
}

bool SaveGameToSlot(int, const char*, int, int) { return false; }  // PLACEHOLDER
bool LoadGameFromSlot(int, int, int) { return false; }             // PLACEHOLDER
