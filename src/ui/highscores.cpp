// The high-score table, its page and the entry of a new score (see
// highscores.h).
//
// Sections: table; page; entry.
#include "ui/highscores.h"

#include <cstdio>
#include <cstring>

#include "data/graphicsfile.h"
#include "platform/input.h"
#include "render/pictures.h"
#include "render/video.h"
#include "ui/menu.h"
#include "ui/text.h"
#include "world/world.h"

// Table -----------------------------------------------------------------------------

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

int InsertHighScore(std::int32_t score, int completed, int episode) {
    HighScoreEntry entry{};
    entry.score = score;
    entry.completed = static_cast<std::uint16_t>(completed);
    entry.episode = static_cast<std::uint16_t>(episode);
    for (int row = 0; row < kHighScoreCount; ++row) {
        const HighScoreEntry& old = highScores[row];
        // An equal score goes below a row that reached as far, above one
        // that reached less far.
        if (old.score < entry.score || (old.score == entry.score && old.completed < entry.completed)) {
            for (int below = kHighScoreCount - 1; below > row; --below) highScores[below] = highScores[below - 1];
            highScores[row] = entry;
            return row;
        }
    }
    return -1;
}

// Page ------------------------------------------------------------------------------

namespace {

constexpr int kFontChunk = 1;  // font 0
constexpr int kTitlePicture = 102;
constexpr int kFloorHeading = 50, kScoreHeading = 52, kNameHeading = 51;
constexpr int kPageColour = 41, kStripeColour = 0, kStripeLineColour = 44;
constexpr int kTextColour = 15;
constexpr int kNameX = 32, kFloorRight = 176, kScoreRight = 264;
// Font 0 holds a second set of digits at codes 129..138, '0' + 81 onwards.
constexpr int kSecondDigitsOffset = 81;

// 240-line screens (and their double) show the page 20 lines lower.
bool TallPage() { return screenHeight == 240 || screenHeight == 480; }

// n in decimal, drawn with the second digit set.
void SecondDigits(long n, char* out, std::size_t size) {
    std::snprintf(out, size, "%ld", n);
    for (char* p = out; *p != '\0'; ++p) *p = static_cast<char>(*p + kSecondDigitsOffset);
}

int TextWidth(const char* text) {
    int width = 0, height = 0;
    US_MeasureString(text, &width, &height);
    return width;
}

void PrintAt(int x, int y, const char* text) {
    printX = static_cast<std::uint16_t>(x);
    printY = static_cast<std::uint16_t>(y);
    US_Print(text);
}

}  // namespace

int ScoreRowY(int row) { return (TallPage() ? 96 : 76) + 16 * row; }

void DrawMenuPageBackground() {
    if (screenHeight % 200 != 0) VL_FillScreen(0);
    VH_Bar(0, 0, 320, TallPage() ? 240 : 200, kPageColour);
    VH_Bar(0, 10, 320, 24, kStripeColour);
    VH_Hlin(0, 319, 32, kStripeLineColour);
}

void DrawScoreTable() {
    for (int chunk : {kTitlePicture, kFontChunk, kFloorHeading, kScoreHeading, kNameHeading})
        CA_LoadGraphicsChunk(chunk);

    DrawMenuPageBackground();
    VH_DrawPicture(48, 0, kTitlePicture);
    CA_FreeGraphicsChunk(kTitlePicture);

    const int headingY = TallPage() ? 88 : 68;
    VH_DrawPicture(32, headingY, kNameHeading);
    VH_DrawPicture(160, headingY, kFloorHeading);
    VH_DrawPicture(224, headingY, kScoreHeading);

    fontNumber = 0;
    US_SetColors(kTextColour, kPageColour);
    for (int row = 0; row < kHighScoreCount; ++row) {
        const HighScoreEntry& entry = highScores[row];
        const int y = ScoreRowY(row);
        PrintAt(kNameX, y, entry.name);

        char floor[16];
        SecondDigits(entry.completed, floor, sizeof floor);
        char episode[16];
        std::snprintf(episode, sizeof episode, "E%d/L", entry.episode + 1);
        PrintAt(kFloorRight - TextWidth(floor) - 6, y, episode);
        US_Print(floor);

        char score[16];
        SecondDigits(entry.score, score, sizeof score);
        PrintAt(kScoreRight - TextWidth(score), y, score);
    }
    VL_PresentScreen();
}

// Entry -----------------------------------------------------------------------------

namespace {

constexpr int kHighScoreTrack = 23;
constexpr std::int32_t kNoEntryWaitTics = 500;
constexpr int kNameWidthLimit = 100;  // art units, so the name keeps clear of the floor column

}  // namespace

void EnterHighScore(std::int32_t score, int completed) {
    const int row = InsertHighScore(score, completed, progress.episode);

    StartMenuMusic(kHighScoreTrack);
    DrawScoreTable();
    VL_FadeIn(30);

    if (row < 0) {
        IN_ResetKeys();
        IN_WaitInput(kNoEntryWaitTics);
        return;
    }

    // The row's name is edited in place: a cancelled entry leaves it empty,
    // and so it stays, written with the configuration at the next exit.
    US_SetColors(kTextColour, kPageColour);
    const int y = ScoreRowY(row);
    printX = kNameX;
    printY = static_cast<std::uint16_t>(y);
    US_EditLine(kNameX, y, highScores[row].name, nullptr, true, kHighScoreNameBytes - 1, kNameWidthLimit);
}
