// Game-loop flags and positioned sounds. The sounds are accepted and dropped
// until the sound manager can place them.
#include "frame/game.h"

bool startGameRequested = false;
bool restoredFromSave = false;
bool gameInProgress = false;
bool demoPlayback = false;
