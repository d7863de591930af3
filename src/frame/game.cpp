// Game-loop flags and positioned sounds. The sounds are accepted and dropped
// until the sound manager can place them.
#include "frame/game.h"

bool startGameRequested = false;
bool restoredFromSave = false;
bool gameInProgress = false;
bool demoPlayback = false;

void PlaySoundAt(int sound, std::int32_t x, std::int32_t y) {
    static_cast<void>(sound);
    static_cast<void>(x);
    static_cast<void>(y);
}
