// The high-score table: seven rows, best first, kept in the configuration
// file between runs, the page that shows it and the entry of a finished
// game's score with the player's name.
//
// Owns highScores. The configuration reads and writes the table; the game
// loop enters a score at the end of a game; the title loop and the control
// panel's View Scores draw the page.
//
// Contents
//   Table ........... HighScoreEntry, highScores, ResetHighScores, InsertHighScore
//   Page ............ ScoreRowY, DrawMenuPageBackground, DrawScoreTable
//   Entry ........... EnterHighScore
#pragma once

#include <cstdint>

// Table ----------------------------------------------------------------------------
constexpr int kHighScoreCount = 7;
constexpr int kHighScoreNameBytes = 58;  // 57 characters and the terminator

struct HighScoreEntry {
    char name[kHighScoreNameBytes];
    std::int32_t score;
    std::uint16_t completed;  // floor number reached, 1-based
    std::uint16_t episode;    // 0-based
};

extern HighScoreEntry highScores[kHighScoreCount];

// Puts the built-in table back (the table a fresh installation shows).
void ResetHighScores();
// Puts a nameless row for the score into the table above the first row it
// beats (a lower score, or the same score with a lower floor reached); the
// last row drops out. Returns the new row's index, or -1 when the score does
// not enter the table (the table is then unchanged).
int InsertHighScore(std::int32_t score, int completed, int episode);

// Page -----------------------------------------------------------------------------
// The art-space line of row `row` (0..6) on the page for the present screen.
int ScoreRowY(int row);
// The menu pages' ground: colour 41 over the art screen (the screen cleared
// first when its height is not a multiple of 200) and the black title
// stripe with its line.
void DrawMenuPageBackground();
// Draws the high-score page and shows it.
void DrawScoreTable();

// Entry ----------------------------------------------------------------------------
// Puts a finished game into the table and shows it. When the score enters,
// the player types a name into its row; otherwise the page stays up to 500
// tics or until a key or button.
void EnterHighScore(std::int32_t score, int completed);
