// The play loop: one level frame by frame until something ends it, with the
// frame timing, the red and yellow palette flashes, the on-screen message
// line and the keys that act outside the world (pause, menu, function keys,
// two key combinations).
//
// Owns the per-frame values below, the flash palettes and the frame clock.
// The game loop runs LevelLoop; the world reads frameTics and sets exitReason
// and noiseHeard; pickups and damage start flashes.
//
// Contents
//   Frame values ..... frameTics, exitReason, noiseHeard, frameCounter
//   Timing ........... CalcDemoFrameTics (CalcFrameTics and lastTickStamp are
//                      in platform/input.h for now, beside ReadControls)
//   Controls ......... ReadDemoControls
//   Flashes .......... InitFlashPalettes, BeginPickupFlash, AddDamageFlash,
//                      StepFlashes, ResetFlashes, EndFlashes
//   Message line ..... ShowViewMessage, messageTics
//   Keys ............. CheckInGameKeys
//   The loop ......... BeginLevelLoop, StepWorld, LevelLoop
#pragma once

#include <SDL.h>

#include <cstdint>

// Frame values ---------------------------------------------------------------------
extern std::int32_t frameTics;      // tics this frame stands for, 1..10 (4 in a demo)
extern std::int32_t exitReason;     // 0 playing, 1 completed, 2 died, 6 won, 7 aborted, 9 secret exit
extern bool noiseHeard;             // the player made a noise this frame
extern std::int32_t frameCounter;   // frames drawn since the level began

constexpr std::int32_t kDemoFrameTics = 4;
constexpr std::uint32_t kFramePauseMs = 8;

// Timing ---------------------------------------------------------------------------
// Demo playback: sleeps until 4 tics have passed since the last frame, if they
// have not, and frameTics = 4.
void CalcDemoFrameTics();

// Controls -------------------------------------------------------------------------
// The control state for one frame of the demo being played (buttonsDown,
// buttonsPrev, moveX, moveY of platform/input.h), with the demo timing first:
// the demo half of ReadControls, which reads the keyboard and joystick. A
// demo that runs out ends the level with exitReason 1.
void ReadDemoControls();

// Flashes --------------------------------------------------------------------------
constexpr int kRedFlashLevels = 6;
constexpr int kYellowFlashLevels = 3;
constexpr std::int32_t kPickupFlashTics = 18;
// Level i (1..6, 1..3) is entry i - 1.
extern SDL_Color redFlashPalettes[kRedFlashLevels][256];
extern SDL_Color yellowFlashPalettes[kYellowFlashLevels][256];
extern std::int32_t bonusFlash;   // tics of yellow left
extern std::int32_t damageFlash;  // damage points of red left
extern bool flashActive;          // a flash palette is on the screen

// Builds the flash palettes from gamePalette (once, at start-up).
void InitFlashPalettes();
void BeginPickupFlash();
void AddDamageFlash(int points);
// Once a frame: shows the flash for what is left and counts it down. Red
// wins over yellow.
void StepFlashes();
void ResetFlashes();
// Puts the game palette back if a flash is showing.
void EndFlashes();

// Message line ---------------------------------------------------------------------
extern std::int32_t messageTics;  // tics the message line stays up
constexpr int kMessageTextLimit = 42;  // characters, without the terminator
constexpr std::int32_t kMessageShowTics = 150;

// Puts text on the message line for 150 tics; longer texts are cut at 42
// characters.
void ShowViewMessage(const char* text);

// Keys -----------------------------------------------------------------------------
// Once a frame, outside demos and while the screen is not faded out: the two
// key combinations, pause, and the keys that open the control panel.
void CheckInGameKeys();

// The loop -------------------------------------------------------------------------
// The loop's start on a freshly built level: shade tables, exitReason 0, the
// frame clock and counters, every button released, no flash.
void BeginLevelLoop();
// One frame of the world once the controls are read: noiseHeard cleared,
// doors, the moving push-wall, every actor from the player on, the flashes.
// The demo recorder steps the world through it too, so its demos play back
// the same.
void StepWorld();
// Runs the level built by the game loop until exitReason is set or a new game
// is asked for.
void LevelLoop();
