// The control panel (see controlpanel.h).
//
// PLACEHOLDER: the menus are not built yet. Until they are, the panel at the
// title starts a new game on episode 1 at difficulty 2, and Esc (in play, or
// the menu button) ends the program the way the quit entry does; the other
// keys open nothing. No slot names are read.
#include "ui/controlpanel.h"

#include <SDL.h>

#include "frame/game.h"
#include "frame/quit.h"
#include "platform/input.h"

bool saveSlotUsed[kSaveSlotCount] = {};
char saveSlotNames[kSaveSlotCount][kSaveSlotNameBytes] = {};

void ReadSaveSlots() {}  // PLACEHOLDER

void RunControlPanel(int key) {  // PLACEHOLDER
    if (key == SDLK_ESCAPE) Quit();
    if (gameInProgress) return;
    // The key that left the title is used up: play must not take it for a
    // key of its own.
    IN_ResetKeys();
    BeginNewGame(2, 0);
}

void RestoreViewScoresItem() {}  // PLACEHOLDER
