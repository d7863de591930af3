// The high-score table and its built-in contents.
#include "ui/highscores.h"

#include <cstring>

namespace {

const char* const kInitialNames[kHighScoreCount] = {
    "orb foundry-'92", "Osric Tellamy", "Bran Tellamy", "Piet Lorrow",
    "Ned Vash",        "Bran Quarry",   "Rod Fenwick",
};

HighScoreEntry InitialEntry(int row) {
    HighScoreEntry entry{};
    std::strncpy(entry.name, kInitialNames[row], kHighScoreNameBytes - 1);
    entry.score = 10000;
    entry.completed = 1;
    entry.episode = 0;
    return entry;
}

}  // namespace

HighScoreEntry highScores[kHighScoreCount] = {
    InitialEntry(0), InitialEntry(1), InitialEntry(2), InitialEntry(3),
    InitialEntry(4), InitialEntry(5), InitialEntry(6),
};

void ResetHighScores() {
    for (int row = 0; row < kHighScoreCount; ++row) highScores[row] = InitialEntry(row);
}
