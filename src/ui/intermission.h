// The pages between and after floors: the intermission with its ratios, par
// time and bonuses, the victory page, the large-letter text and the
// breathing portrait they share, and the jukebox. The high-score page and
// the entry of a score are in ui/highscores.
//
// Owns the par times, the breathing portrait's timing and the jukebox's
// items. The game loop calls the intermission and the victory sequence;
// start-up runs the jukebox. The intermission writes the floor's record in
// levelRatios (frame/savegame); the victory page reads all eight.
//
// Contents
//   Par times ....... ParTime, kParTimeCount, parTimes
//   Results ......... FloorTally, TallyFloor, VictoryTally, TallyVictory, VerificationCode
//   Pages ........... RunIntermission, RunVictorySequence
//   Shared .......... DrawBigText, DrawBigNumber, AnimateBreathing, breathing state
//   Jukebox ......... kJukeboxTracks, jukeboxTracks, JukeboxTitle, RunJukebox
//   Test seam ....... SetPageSoundObserver
#pragma once

#include <cstdint>
#include <functional>

#include "ui/highscores.h"  // DrawScoreTable and EnterHighScore, for the pages' callers

struct LevelRatio;

// Par times ------------------------------------------------------------------------
struct ParTime {
    float minutes;  // 0 for the boss and secret floors
    char text[8];   // as shown, minutes:seconds
};
constexpr int kParTimeCount = 60;  // episode * 10 + floor
extern const ParTime parTimes[kParTimeCount];

// Results --------------------------------------------------------------------------
// What the intermission counts up to for a finished floor.
struct FloorTally {
    std::int32_t minutes, seconds;  // the time shown, at most 99:00
    std::int32_t bonusSteps;        // time bonus in steps of 500 (the count-up's length)
    std::int32_t timeBonus;         // 500 * bonusSteps
    std::int32_t kill, secret, treasure;  // percent
    std::int32_t total;             // the time bonus and 10000 for each perfect ratio
};
FloorTally TallyFloor(std::int32_t levelTics, float parMinutes, int kills, int killTotal,
                      int secretsFound, int secretTotal, int treasureFound, int treasureTotal);

// The victory page's figures from the eight floor records.
struct VictoryTally {
    int timeDigits[4];  // minutes and seconds, two digits each; 9999 beyond 99 minutes
    std::int32_t kill, secret, treasure;  // averages over all eight records
};
VictoryTally TallyVictory(const LevelRatio* ratios);
// The three capital letters that vouch for a total time; out holds 4 bytes.
void VerificationCode(const int timeDigits[4], char* out);

// Pages ----------------------------------------------------------------------------
void RunIntermission();     // after a completed floor
void RunVictorySequence();  // when the game is won

// Shared ---------------------------------------------------------------------------
// Large-letter text at cell (x, y) (cells of 8 art units); pictures 55..97
// must be loaded.
void DrawBigText(int x, int y, const char* text);
// A number in large digits whose last digit ends at cell endX.
void DrawBigNumber(int endX, int y, std::int64_t value);
// Called while the pages wait; swaps the portrait when it is due.
void AnimateBreathing();
extern int breathFrame;               // 0 or 1
extern std::int32_t lastBreathTics;   // tic clock at the last swap
extern std::int32_t breathDelay;      // 10 until the first swap, then 35

// Jukebox --------------------------------------------------------------------------
constexpr int kJukeboxTracks = 18;  // three pages of six
extern const int jukeboxTracks[kJukeboxTracks];
const char* JukeboxTitle(int item);
// The music page reached by holding "m" at start-up: choose a track, Esc leaves.
void RunJukebox();

// Test seam: called with every effect the pages play, before it is played.
void SetPageSoundObserver(std::function<void(int)> observer);
