// The game's sounds in the world: effects placed in stereo by where they
// happen relative to the view, and the level music.
//
// Doors, push-walls and actors play their effects through PlaySoundAt
// (declared in frame/game.h); the play loop re-pans the positioned sounds
// still playing after every frame with UpdateSoundPositions. The game loop,
// the demos and the play loop's pause and menu keys start and stop the level
// songs.
//
// State: panLeft and panRight, the last pan computed; currentSong. The
// positions of playing sounds live in the sound manager's
// channelSoundPositions.
//
// Contents
//   Stereo pan ...... kPanDepths, kPanColumns, panLeftTable, panRightTable,
//                     panLeft, panRight, ComputeStereoPanFrom, ComputeStereoPan
//   Positioned ...... PlaySoundAt (frame/game.h), UpdateSoundPositions
//   Level music ..... levelSongs, currentSong, StartLevelMusic,
//                     ResumeLevelMusic, StopLevelMusic (all frame/game.h)
#pragma once

#include <cstdint>

#include "frame/game.h"

// Stereo pan ----------------------------------------------------------------------------
// Rows: depth along the view, 0..14 tiles. Columns: lateral offset -15..14
// tiles (column = offset + 15), positive to the right. Values 0 (full
// volume) .. 8 (the quietest used).
constexpr int kPanDepths = 15;
constexpr int kPanColumns = 30;
extern const std::uint8_t panLeftTable[kPanDepths][kPanColumns];
extern const std::uint8_t panRightTable[kPanDepths][kPanColumns];

extern std::int32_t panLeft;
extern std::int32_t panRight;

// Sets panLeft and panRight for the world point (x, y) heard from the view
// point (eyeX, eyeY) looking along (eyeCos, -eyeSin); all 16.16.
void ComputeStereoPanFrom(std::int32_t x, std::int32_t y, std::int32_t eyeX, std::int32_t eyeY,
                          std::int32_t eyeSin, std::int32_t eyeCos);
// The same from the view point of the last frame drawn.
void ComputeStereoPan(std::int32_t x, std::int32_t y);

// Positioned sounds -------------------------------------------------------------------------
// Re-pans every channel whose positioned sound still plays.
void UpdateSoundPositions();

// Level music ---------------------------------------------------------------------------------
// Declared with the game loop in frame/game.h: levelSongs, currentSong,
// StartLevelMusic (the song of progress's episode and floor, from its
// start), ResumeLevelMusic (the same from a position SD_PauseMusic returned)
// and StopLevelMusic (stops the song, frees its chunk, returns the position).
