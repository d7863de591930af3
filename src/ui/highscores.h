// The high-score table: seven rows, best first, kept in the configuration
// file between runs. The pages that show and enter scores grow this module.
#pragma once

#include <cstdint>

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
