// The pages between and after floors: the intermission with its ratios, par
// time and bonuses, the victory page, the high-score table with name entry,
// the large-letter text and the breathing portrait they share, and the
// jukebox.
//
// Owns the breathing portrait's timing. The game loop calls the intermission,
// the victory sequence and the high-score entry; the title loop and the
// control panel draw the score table; start-up runs the jukebox.
//
// Contents
//   Pages ........... RunIntermission, RunVictorySequence
//   High scores ..... DrawScoreTable, EnterHighScore
//   Shared .......... DrawBigText, AnimateBreathing
//   Jukebox ......... RunJukebox
#pragma once

#include <cstdint>

// Pages ----------------------------------------------------------------------------
void RunIntermission();     // after a completed floor
void RunVictorySequence();  // when the game is won

// High scores ----------------------------------------------------------------------
void DrawScoreTable();
// Puts a finished game into the table (and asks for a name when it enters).
void EnterHighScore(std::int32_t score, int completed);

// Shared ---------------------------------------------------------------------------
// Large-letter text at cell (x, y).
void DrawBigText(int x, int y, const char* text);
// Called while the pages wait; swaps the portrait when it is due.
void AnimateBreathing();

// Jukebox --------------------------------------------------------------------------
void RunJukebox();
