// The game loop: from level to level, death and restart, victory and the
// attract-mode demos, and the stereo placing of positioned sound effects.
//
// For now this holds the flags by which the control panel, the game loop and
// the play loop hand control to each other, and the positioned-sound entry
// point with its final signature. Level set-up and the world read and set
// the flags; doors, push-walls and actors play their sounds through
// PlaySoundAt.
#pragma once

#include <cstdint>

extern bool startGameRequested;  // the panel started a new game
extern bool restoredFromSave;    // the level comes from a saved game: keep its counters
extern bool gameInProgress;      // from the end of level set-up until the play loop returns
extern bool demoPlayback;        // a recorded demo drives the controls

// Plays effect `sound` panned for the world point (x, y), 16.16 tile units.
// It lives with the other positioned-sound routines in frame/gamesound.
void PlaySoundAt(int sound, std::int32_t x, std::int32_t y);
