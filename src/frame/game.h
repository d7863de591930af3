// The game loop: from level to level, death and restart, victory and the
// attract-mode demos, and the stereo placing of positioned sound effects.
//
// For now this holds the flags by which the control panel, the game loop and
// the play loop hand control to each other, the new-game set-up, the demo
// read position, the level songs, the positioned-sound entry point with its
// final signature, and a temporary way into play from the title. Level
// set-up and the world read and set the flags; doors, push-walls and actors
// play their sounds through PlaySoundAt.
//
// Contents
//   Flags ............ startGameRequested, restoredFromSave, gameInProgress, demoPlayback
//   New game ......... BeginNewGame
//   Demos ............ demoPtr, demoEnd, kDemoRecordSize
//   Level songs ...... levelSongs, currentSong, StartLevelMusic, ResumeLevelMusic, StopLevelMusic
//   Sounds ........... PlaySoundAt
//   Temporary ........ StartTemporaryGame
#pragma once

#include <cstdint>

// Flags ------------------------------------------------------------------------------
extern bool startGameRequested;  // the panel started a new game
extern bool restoredFromSave;    // the level comes from a saved game: keep its counters
extern bool gameInProgress;      // from the end of level set-up until the play loop returns
extern bool demoPlayback;        // a recorded demo drives the controls

// New game ---------------------------------------------------------------------------
// A fresh progress record for difficulty 0..3 and episode 0..5: floor 0, no
// score, 3 lives, 100 health, the pistol with 8 bullets. Sets
// startGameRequested.
void BeginNewGame(int difficulty, int episode);

// Demos ------------------------------------------------------------------------------
// While a demo plays, the controls read 3-byte frame records from demoPtr up
// to demoEnd (the first byte after the demo).
constexpr int kDemoRecordSize = 3;
extern const std::uint8_t* demoPtr;
extern const std::uint8_t* demoEnd;

// Level songs (they live in frame/gamesound) ------------------------------------------
constexpr int kLevelSongCount = 60;
// Track of each floor, by episode * 10 + floor.
extern const std::uint8_t levelSongs[kLevelSongCount];
extern std::int32_t currentSong;  // its audio chunk is 261 + currentSong

void StartLevelMusic();
// The level's song from a position StopLevelMusic returned.
void ResumeLevelMusic(std::int32_t position);
// Stops the song, releases its chunk and returns where it stood.
std::int32_t StopLevelMusic();

// Sounds -----------------------------------------------------------------------------
// Plays effect `sound` panned for the world point (x, y), 16.16 tile units.
// It lives with the other positioned-sound routines in frame/gamesound.
void PlaySoundAt(int sound, std::int32_t x, std::int32_t y);

// Temporary --------------------------------------------------------------------------
// The way into play until the game loop and the control panel exist: a new
// game on episode 1, floor 1, at difficulty 2, played until the level ends
// (back to the title) or Esc is pressed (the program ends normally). Called
// from the title.
void StartTemporaryGame();
