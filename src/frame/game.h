// The game loop: from level to level, death and restart, victory and the
// attract-mode demos, and the stereo placing of positioned sound effects.
//
// Holds the flags by which the control panel, the game loop and the play
// loop hand control to each other, the new-game set-up, the demo read
// position, the level songs and the positioned-sound entry point. The title
// loop runs RunGame once the panel has started or loaded a game, and RunDemo
// in its attract sequence; level set-up and the world read and set the
// flags; doors, push-walls and actors play their sounds through PlaySoundAt.
//
// Contents
//   Flags ............ startGameRequested, restoredFromSave, gameInProgress, demoPlayback
//   New game ......... BeginNewGame
//   Game ............. RunGame, secretReturnFloor, NextFloor, kNoNextFloor
//   Death ............ HandlePlayerDeath, DeathTurnTarget, DeathTurnIsClockwise
//   Level intro ...... ShowLevelIntro, DrawLoadingBar
//   Demos ............ RunDemo, demoPtr, demoEnd, kDemoRecordSize, kDemoHeaderSize
//   Level songs ...... levelSongs, currentSong, StartLevelMusic, ResumeLevelMusic, StopLevelMusic
//   Sounds ........... PlaySoundAt
//   Test seam ........ SetHighScoreEntryObserver
#pragma once

#include <cstdint>

#include "ui/controlpanel.h"

struct ActorObject;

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

// Game ---------------------------------------------------------------------------------
// Plays the game in progress (a new one from BeginNewGame or a loaded one)
// floor after floor until the last life is lost or the game is won, and
// enters the score in the high-score table. Returns to the title.
void RunGame();

// The floor played after each episode's secret floor (floor 9); the game
// has kEpisodeCount episodes (ui/controlpanel.h).
extern const std::uint8_t secretReturnFloor[kEpisodeCount];
constexpr int kNoNextFloor = -1;
// The floor that follows floorIndex of `episode` when the level ended with
// `reason` (1 completed, 9 secret exit); kNoNextFloor for any other reason
// (a won game has no next floor).
int NextFloor(int episode, int floorIndex, int reason);

// Death ----------------------------------------------------------------------------------
// The death sequence: the turn toward the killer, the red dissolve over the
// view, a life taken and, when one is left, the player made ready for the
// floor to start again.
void HandlePlayerDeath();
// The angle, 0..359, the dead player turns to face: toward the killer, or
// the other way when there is none.
int DeathTurnTarget(const ActorObject& player, const ActorObject* killedBy);
// Whether the turn from `current` to `target` runs clockwise (decreasing
// angles): the shorter way, clockwise when both ways are alike.
bool DeathTurnIsClockwise(int current, int target);

// Level intro ----------------------------------------------------------------------------
// The banner screen before a floor, with a full loading bar, for up to a
// second (a key or button shortens it).
void ShowLevelIntro();
// The loading bar of the intro's banner, current parts of total.
void DrawLoadingBar(int current, int total);

// Demos ------------------------------------------------------------------------------
// Plays demo n (0..3, graphics chunks 151..154) once as a new game at the
// hardest difficulty on the demo's floor of the first episode. exitReason
// tells how it ended: 1 at its end, 7 interrupted by a key or button.
void RunDemo(int n);

// While a demo plays, the controls read 3-byte frame records from demoPtr up
// to demoEnd (the first byte after the demo). A demo chunk starts with a
// 4-byte header: the floor, the 16-bit length of the whole demo, a pad byte.
constexpr int kDemoRecordSize = 3;
constexpr int kDemoHeaderSize = 4;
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

// Test seam -----------------------------------------------------------------------------
// Called with EnterHighScore's arguments whenever a game ends; null removes
// it again.
void SetHighScoreEntryObserver(void (*observer)(std::int32_t score, int completed));
