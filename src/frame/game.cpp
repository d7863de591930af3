// Game-loop flags and the new game. The level songs and positioned sounds
// declared in game.h live in frame/gamesound.
#include "frame/game.h"

#include "frame/gamesound.h"

#include <algorithm>

#include "data/ca.h"
#include "frame/playloop.h"
#include "frame/quit.h"
#include "platform/input.h"
#include "world/level.h"
#include "world/statusbar.h"
#include "world/world.h"

bool startGameRequested = false;
bool restoredFromSave = false;
bool gameInProgress = false;
bool demoPlayback = false;

const std::uint8_t* demoPtr = nullptr;
const std::uint8_t* demoEnd = nullptr;

// New game ---------------------------------------------------------------------------

void BeginNewGame(int difficulty, int episode) {
    progress = GameProgress{};
    progress.difficulty = static_cast<std::int16_t>(difficulty);
    progress.episode = static_cast<std::int16_t>(episode);
    progress.nextExtraLife = 40000;
    progress.health = 100;
    progress.ammo = 8;
    progress.beltAmmo = 0;
    progress.bestWeapon = 1;  // the pistol
    progress.weapon = 1;
    progress.chosenWeapon = 1;
    progress.lives = 3;
    startGameRequested = true;
}

// Temporary --------------------------------------------------------------------------

// Replaced by the game loop (RunGame) and the control panel's new-game entry:
// until then the title hands over here. The game ends with the level: a
// death or the exit returns to the title; Esc in play ends the program.
void StartTemporaryGame() {
    // The key that left the title is used up: play must not take it for a
    // key of its own (Esc would end the game as it starts).
    IN_ResetKeys();
    BeginNewGame(2, 0);
    progress.floorIndex = 0;
    startGameRequested = false;
    DrawGameScreen();
    BuildLevel();
    gameInProgress = true;
    StartLevelMusic();
    LevelLoop();
    StopLevelMusic();
    gameInProgress = false;
}
