// Game-loop flags, the new game, the level songs and positioned sounds.
// Positioned sounds are accepted and dropped until the sound manager can
// place them; the song routines keep the current track and its chunk, and
// the sound manager's music calls join them when it plays music.
#include "frame/game.h"

#include <algorithm>

#include "data/ca.h"
#include "frame/playloop.h"
#include "frame/quit.h"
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

// Level songs ------------------------------------------------------------------------

// clang-format off
const std::uint8_t levelSongs[kLevelSongCount] = {
    3,  11,  9, 12,  3, 11,  9, 12,  2,  0,  // episode 1
    8,  18, 17,  4,  8, 18,  4, 17,  2,  1,  // episode 2
    6,  20, 22, 21,  6, 20, 22, 21, 19, 26,  // episode 3
    3,  11,  9, 12,  3, 11,  9, 12,  2,  0,  // episode 4
    8,  18, 17,  4,  8, 18,  4, 17,  2,  1,  // episode 5
    6,  20, 22, 21,  6, 20, 22, 21, 19, 15,  // episode 6
};
// clang-format on

std::int32_t currentSong = 0;

namespace {

// Episode and floor may come from a saved game; the table index stays inside.
int LevelSong() {
    const int index = progress.episode * 10 + progress.floorIndex;
    return levelSongs[std::clamp(index, 0, kLevelSongCount - 1)];
}

}  // namespace

void StartLevelMusic() {
    currentSong = LevelSong();
    // The sound manager pauses what plays and starts track 261 + currentSong
    // here (SD_PauseMusic, SD_PlayMusic).
}

void ResumeLevelMusic(std::int32_t position) {
    currentSong = LevelSong();
    // The sound manager restarts track 261 + currentSong at position here
    // (SD_PauseMusic, SD_StartMusic).
    static_cast<void>(position);
}

std::int32_t StopLevelMusic() {
    // The position is what SD_PauseMusic reports once the sound manager
    // plays music.
    const std::int32_t position = 0;
    CA_FreeAudioChunk(kMusicStart + currentSong);
    return position;
}

// Sounds -----------------------------------------------------------------------------

void PlaySoundAt(int sound, std::int32_t x, std::int32_t y) {
    static_cast<void>(sound);
    static_cast<void>(x);
    static_cast<void>(y);
}

// Temporary --------------------------------------------------------------------------

// Replaced by the game loop (RunGame) and the control panel's new-game entry:
// until then the title hands over here.
void StartTemporaryGame() {
    BeginNewGame(2, 0);
    progress.floorIndex = 0;
    startGameRequested = false;
    DrawGameScreen();
    BuildLevel();
    gameInProgress = true;
    LevelLoop();
    gameInProgress = false;
    Quit();
}
