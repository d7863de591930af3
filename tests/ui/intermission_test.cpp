// The floor-completed and victory pages on a small fixture: the arithmetic
// of time, par, ratios and bonuses; the pages run whole with their sounds,
// a key cutting the count short, the secret-floor page and the records they
// leave; the victory averages and its 99:99; the large letters and the
// breathing portrait's delays; the jukebox's titles.
//
// Every page picture is a plain block whose colour is its own number, so a
// pixel tells which picture was drawn there.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/clock.h"
#include "frame/savegame.h"
#include "mkdata/audio/music.h"
#include "platform/input.h"
#include "render/video.h"
#include "support/graphics_fixture.h"
#include "support/screen.h"
#include "ui/intermission.h"
#include "ui/text.h"
#include "world/statusbar.h"
#include "world/world.h"

namespace {

void InstallPagePictures() {
    InstallPlainPicture(55, 96, 96, 55);
    InstallPlainPicture(96, 96, 96, 96);
    for (int chunk = 56; chunk <= 95; ++chunk) {
        const bool narrow = chunk == 56 || chunk == 94 || chunk == 95;
        InstallPlainPicture(chunk, narrow ? 8 : 16, 16, static_cast<std::uint8_t>(chunk));
    }
    InstallPlainPicture(97, 72, 136, 97);
}

// The colour of the picture drawn at cell (x, y) of the large letters.
int CellPicture(int x, int y) { return BufferPixel(8 * x + 1, 8 * y + 1); }
int DigitAt(int x, int y) { return CellPicture(x, y) - 57; }

class Pages : public ::testing::Test {
protected:
    void SetUp() override {
        OpenTestScreen(320, 200);
        ResetGraphics();
        InstallPagePictures();
        InstallBlockFont(1, 8, 4, "", true);
        IN_PumpEvents();
        IN_ResetKeys();
        savedProgress_ = progress;
        std::memcpy(savedRatios_, levelRatios, sizeof levelRatios);
        savedBreath_ = {breathFrame, lastBreathTics, breathDelay};
        savedBorder_ = borderColour;
        savedFont_ = fontNumber;
        borderColour = kDefaultBorderColour;
        progress = {};
        progress.nextExtraLife = 1 << 30;  // no extra life in the way
        progress.score = 1000;
        for (LevelRatio& r : levelRatios) r = {-1, -1, -1, -1};
    }
    void TearDown() override {
        SetPageSoundObserver(nullptr);
        useJoystick = false;
        IN_UseTestJoystick(nullptr);
        IN_PumpEvents();
        IN_ResetKeys();
        progress = savedProgress_;
        std::memcpy(levelRatios, savedRatios_, sizeof levelRatios);
        breathFrame = savedBreath_.frame;
        lastBreathTics = savedBreath_.last;
        breathDelay = savedBreath_.delay;
        borderColour = savedBorder_;
        fontNumber = savedFont_;
    }

    // Runs a page to its end. Sounds are recorded; with skipAtSound > 0 a
    // key goes down as that sound (1-based) is played. The page's last wait
    // for a key ends as soon as the page has scored or written its record;
    // `final_` then holds the screen as it stood.
    void RunPage(void (*page)(), int skipAtSound = 0) {
        sounds_.clear();
        SetPageSoundObserver([this, skipAtSound](int effect) {
            sounds_.push_back(effect);
            if (static_cast<int>(sounds_.size()) == skipAtSound) PushKey(SDLK_SPACE, true);
        });
        const std::int32_t scoreBefore = progress.score;
        LevelRatio ratiosBefore[kLevelRatioCount];
        std::memcpy(ratiosBefore, levelRatios, sizeof levelRatios);
        int calls = 0;
        bool pushed = false;
        IN_UseTestJoystick([&] {
            const bool done = progress.score != scoreBefore ||
                              std::memcmp(ratiosBefore, levelRatios, sizeof levelRatios) != 0;
            ++calls;
            if ((done || calls > 200000) && !pushed) {
                final_ = SurfacePixels(drawBuffer);
                PushKey(SDLK_RETURN, true);
                pushed = true;
            }
            return TestJoystickState{};
        });
        page();
        IN_UseTestJoystick(nullptr);
        ASSERT_LE(calls, 200000) << "the page never came to its end";
    }
    int FinalPixel(int x, int y) const { return final_[static_cast<std::size_t>(y) * 320 + x]; }
    int FinalDigitAt(int x, int y) const { return FinalPixel(8 * x + 1, 8 * y + 1) - 57; }
    int Count(int effect) const {
        int n = 0;
        for (int s : sounds_) n += s == effect;
        return n;
    }

    std::vector<int> sounds_;
    std::vector<std::uint8_t> final_;
    GameProgress savedProgress_{};
    LevelRatio savedRatios_[kLevelRatioCount]{};
    struct {
        int frame;
        std::int32_t last, delay;
    } savedBreath_{};
    std::uint8_t savedBorder_ = 0;
    std::int32_t savedFont_ = 0;
};

// Arithmetic --------------------------------------------------------------------------

struct TallyCase {
    const char* name;
    std::int32_t levelTics;
    float par;
    int kills, killTotal, secrets, secretTotal, treasure, treasureTotal;
    std::int32_t minutes, seconds, steps, timeBonus, kill, secret, treasureRatio, total;
};

const TallyCase kTallyCases[] = {
    {"TwoThirtyOneAgainstThreeMinutes", 151 * 70, 3.0f, 5, 10, 1, 4, 3, 10, 2, 31, 29, 14500, 50, 25, 30, 14500},
    {"OneTicUnderPar", 3 * 4200 - 1, 3.0f, 5, 10, 1, 4, 3, 10, 2, 59, 1, 500, 50, 25, 30, 500},
    {"ExactlyPar", 3 * 4200, 3.0f, 5, 10, 1, 4, 3, 10, 3, 0, 0, 0, 50, 25, 30, 0},
    {"NoEnemiesNoSecretsNoTreasure", 100 * 70, 1.5f, 0, 0, 0, 0, 0, 0, 1, 40, 0, 0, 0, 0, 0, 0},
    {"EverythingPerfect", 151 * 70, 3.0f, 10, 10, 4, 4, 10, 10, 2, 31, 29, 14500, 100, 100, 100, 44500},
    {"MoreThanAllCountsAsPerfect", 200 * 70, 1.0f, 11, 10, 0, 3, 0, 5, 3, 20, 0, 0, 110, 0, 0, 10000},
    {"OverNinetyNineMinutes", 6000 * 70, 8.5f, 1, 3, 0, 1, 2, 3, 99, 0, 0, 0, 33, 0, 66, 0},
    {"HalfMinutePar", 89 * 70 + 69, 1.5f, 1, 2, 0, 1, 0, 1, 1, 29, 1, 500, 50, 0, 0, 500},
    {"NegativeTimeFromASpoiltGame", -700, 1.0f, 0, 1, 0, 1, 0, 1, 0, 0, 60, 30000, 0, 0, 0, 30000},
};

class FloorArithmetic : public ::testing::TestWithParam<TallyCase> {};

TEST_P(FloorArithmetic, TimeBonusAndRatios) {
    const TallyCase& c = GetParam();
    const FloorTally t = TallyFloor(c.levelTics, c.par, c.kills, c.killTotal, c.secrets, c.secretTotal,
                                    c.treasure, c.treasureTotal);
    EXPECT_EQ(t.minutes, c.minutes);
    EXPECT_EQ(t.seconds, c.seconds);
    EXPECT_EQ(t.bonusSteps, c.steps);
    EXPECT_EQ(t.timeBonus, c.timeBonus);
    EXPECT_EQ(t.kill, c.kill);
    EXPECT_EQ(t.secret, c.secret);
    EXPECT_EQ(t.treasure, c.treasureRatio);
    EXPECT_EQ(t.total, c.total);
}

INSTANTIATE_TEST_SUITE_P(Floors, FloorArithmetic, ::testing::ValuesIn(kTallyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ParTimes, TextsMatchTheMinutes) {
    for (int i = 0; i < kParTimeCount; ++i) {
        SCOPED_TRACE(i);
        const ParTime& par = parTimes[i];
        if (i % 10 >= 8) {
            EXPECT_EQ(par.minutes, 0.0f);
            EXPECT_STREQ(par.text, "??:??");
            continue;
        }
        const int seconds = static_cast<int>(par.minutes * 60.0f);
        char text[16];
        std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
        EXPECT_STREQ(par.text, text);
        EXPECT_GT(par.minutes, 0.0f);
    }
    EXPECT_EQ(parTimes[13].minutes, 2.0f);  // episode 2, floor 4
    EXPECT_EQ(parTimes[57].minutes, 8.5f);  // episode 6, floor 8
}

struct VictoryCase {
    const char* name;
    std::vector<LevelRatio> records;  // the rest are 0
    int digits[4];
    std::int32_t kill, secret, treasure;
};

const VictoryCase kVictoryCases[] = {
    {"AllEightCountEvenWhenUnplayed", {{100, 50, 80, 90}, {100, 50, 80, 95}}, {0, 3, 0, 5}, 25, 12, 20},
    {"AveragesTruncate", {{7, 7, 7, 0}}, {0, 0, 0, 0}, 0, 0, 0},
    {"NinetyNineMinutesShown", {{0, 0, 0, 5940}, {0, 0, 0, 59}}, {9, 9, 5, 9}, 0, 0, 0},
    {"BeyondNinetyNineMinutes", {{0, 0, 0, 5940}, {0, 0, 0, 60}}, {9, 9, 9, 9}, 0, 0, 0},
    {"EightFullRecords",
     std::vector<LevelRatio>(8, LevelRatio{100, 100, 100, 5940}), {9, 9, 9, 9}, 100, 100, 100},
};

class VictoryArithmetic : public ::testing::TestWithParam<VictoryCase> {};

TEST_P(VictoryArithmetic, TotalTimeAndAverages) {
    const VictoryCase& c = GetParam();
    LevelRatio records[kLevelRatioCount] = {};
    for (std::size_t i = 0; i < c.records.size(); ++i) records[i] = c.records[i];
    const VictoryTally t = TallyVictory(records);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(t.timeDigits[i], c.digits[i]) << "digit " << i;
    EXPECT_EQ(t.kill, c.kill);
    EXPECT_EQ(t.secret, c.secret);
    EXPECT_EQ(t.treasure, c.treasure);
}

INSTANTIATE_TEST_SUITE_P(Games, VictoryArithmetic, ::testing::ValuesIn(kVictoryCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Verification, EveryTimeGivesThreeCapitals) {
    int digits[4];
    char code[4];
    for (int t = 0; t < 10000; ++t) {
        digits[0] = t / 1000, digits[1] = t / 100 % 10, digits[2] = t / 10 % 10, digits[3] = t % 10;
        VerificationCode(digits, code);
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(code[i] >= 'A' && code[i] <= 'Z') << t << ": " << code;
        ASSERT_EQ(code[3], '\0');
    }
    // The minutes pick the first letter and the seconds the second.
    char other[4];
    const int a[4] = {1, 2, 3, 4}, b[4] = {2, 1, 3, 4}, c[4] = {1, 2, 4, 3};
    VerificationCode(a, code);
    VerificationCode(b, other);
    EXPECT_STREQ(code, other);  // the exclusive-or does not see the order
    VerificationCode(c, other);
    EXPECT_EQ(code[0], other[0]);
}

// The jukebox shows the stock music under the titles the music was written
// with, so a renamed or renumbered song shows up here.
TEST(Jukebox, TitlesAreTheStockMusicsOwn) {
    for (int item = 0; item < kJukeboxTracks; ++item) {
        SCOPED_TRACE(item);
        const std::string title = JukeboxTitle(item);
        EXPECT_LE(title.size(), 35u);
        EXPECT_EQ(title.rfind(stock::MusicTitle(jukeboxTracks[item]), 0), 0u) << title;
    }
}

// Large letters and breathing ------------------------------------------------------------

TEST_F(Pages, LargeLettersAdvanceByTheirWidths) {
    FillSurface(drawBuffer, 0);
    DrawBigText(2, 3, "a!1 %\nZ':b?");
    EXPECT_EQ(CellPicture(2, 3), 68);   // a
    EXPECT_EQ(CellPicture(4, 3), 94);   // ! is one cell wide
    EXPECT_EQ(CellPicture(5, 3), 58);   // 1
    EXPECT_EQ(CellPicture(7, 3), 0);    // space
    EXPECT_EQ(CellPicture(9, 3), 67);   // %
    EXPECT_EQ(CellPicture(2, 5), 93);   // a newline goes back to the start, two cells down
    EXPECT_EQ(CellPicture(4, 5), 95);   // '
    EXPECT_EQ(CellPicture(5, 5), 56);   // :
    EXPECT_EQ(CellPicture(6, 5), 69);   // b
    EXPECT_EQ(CellPicture(8, 5), 0);    // a character without a letter leaves its room empty

    FillSurface(drawBuffer, 0);
    DrawBigNumber(36, 7, 14500);  // ends at cell 36: starts 10 cells before
    EXPECT_EQ(CellPicture(25, 7), 0);
    EXPECT_EQ(DigitAt(26, 7), 1);
    EXPECT_EQ(DigitAt(34, 7), 0);
    EXPECT_EQ(CellPicture(36, 7), 0);
}

TEST_F(Pages, BreathingWaitsTenTicsOnceThenThirtyFive) {
    breathFrame = 0;
    breathDelay = 10;
    lastBreathTics = GetTimeCount();
    const std::int32_t start = lastBreathTics;
    FillSurface(drawBuffer, 0);
    std::vector<std::int32_t> swaps;
    while (swaps.size() < 3) {
        const int before = breathFrame;
        AnimateBreathing();
        if (breathFrame != before) {
            swaps.push_back(GetTimeCount() - start);
            EXPECT_EQ(BufferPixel(5, 20), breathFrame == 1 ? 96 : 55);
        }
    }
    // Each swap comes on the first 5 ms step past the delay.
    EXPECT_EQ(swaps[0], 11);
    EXPECT_EQ(swaps[1], 11 + 36);
    EXPECT_EQ(swaps[2], 11 + 72);
    EXPECT_EQ(breathDelay, 35);
}

// The intermission ----------------------------------------------------------------------------

struct FloorRun {
    const char* name;
    int floor;
    std::int32_t levelTics;
    int kills, killTotal, secrets, secretTotal, treasure, treasureTotal;
    int skipAtSound;
    std::int32_t points;
    LevelRatio record;
    int ticks, perfects, nones;  // sounds 42, 48 and 47 played
};

// Floor 4 of episode 1 has a par of 3 minutes, floor 0 of 1.5.
const FloorRun kFloorRuns[] = {
    {"TimeBonusCountedInSteps", 4, 151 * 70, 5, 10, 1, 4, 3, 10, 0, 14500, {50, 25, 30, 151}, 1 + 6 + 3 + 4, 0, 0},
    {"NoEnemies", 0, 100 * 70, 0, 0, 1, 2, 1, 2, 0, 0, {0, 50, 50, 100}, 1 + 6 + 6, 0, 1},
    {"AllPerfect", 4, 151 * 70, 10, 10, 4, 4, 10, 10, 0, 44500, {100, 100, 100, 151}, 1 + 3 * 11, 3, 0},
    {"OverNinetyNineMinutes", 0, 6000 * 70, 1, 2, 1, 2, 1, 2, 0, 0, {50, 50, 50, 5940}, 3 * 6, 0, 0},
    {"AKeyDuringTheBonusGivesAllAtOnce", 4, 151 * 70, 10, 10, 4, 4, 10, 10, 1, 44500, {100, 100, 100, 151}, 1, 0, 0},
    {"AKeyDuringTheKillCount", 4, 151 * 70, 5, 10, 4, 4, 10, 10, 4, 34500, {50, 100, 100, 151}, 3, 0, 0},
};

class FloorPage : public Pages, public ::testing::WithParamInterface<FloorRun> {};

TEST_P(FloorPage, CountsUpScoresAndKeepsTheRecord) {
    const FloorRun& c = GetParam();
    progress.episode = 0;
    progress.floorIndex = static_cast<std::int16_t>(c.floor);
    progress.levelTics = c.levelTics;
    progress.kills = static_cast<std::int16_t>(c.kills);
    progress.killTotal = static_cast<std::int16_t>(c.killTotal);
    progress.secretsFound = static_cast<std::int16_t>(c.secrets);
    progress.secretTotal = static_cast<std::int16_t>(c.secretTotal);
    progress.treasureFound = static_cast<std::int16_t>(c.treasure);
    progress.treasureTotal = static_cast<std::int16_t>(c.treasureTotal);
    RunPage(RunIntermission, c.skipAtSound);

    EXPECT_EQ(progress.score, 1000 + c.points);
    const LevelRatio& r = levelRatios[c.floor];
    EXPECT_EQ(r.kill, c.record.kill);
    EXPECT_EQ(r.secret, c.record.secret);
    EXPECT_EQ(r.treasure, c.record.treasure);
    EXPECT_EQ(r.seconds, c.record.seconds);
    for (int other = 0; other < kLevelRatioCount; ++other)
        if (other != c.floor) {
            EXPECT_EQ(levelRatios[other].seconds, -1) << "record " << other;
        }
    EXPECT_EQ(Count(42), c.ticks);
    EXPECT_EQ(Count(48), c.perfects);
    EXPECT_EQ(Count(47), c.nones);

    // The totals on the page as it waited for the last key.
    ASSERT_FALSE(final_.empty());
    const int totalDigits = static_cast<int>(std::to_string(c.points).size());
    EXPECT_EQ(FinalDigitAt(36 - 2 * totalDigits, 7), std::to_string(c.points)[0] - '0');
    EXPECT_EQ(FinalDigitAt(35, 14), c.record.kill % 10);
    EXPECT_EQ(FinalDigitAt(35, 18), c.record.treasure % 10);
    EXPECT_EQ(FinalPixel(8 * 37 + 1, 8 * 14 + 1), 67);  // the % sign after the kill ratio
    // Time: minutes and seconds in digit pictures.
    EXPECT_EQ(FinalPixel(225, 81) - 57, c.record.seconds / 60 % 10);
    EXPECT_EQ(FinalPixel(265, 81) - 57, c.record.seconds % 10);
}

INSTANTIATE_TEST_SUITE_P(Floors, FloorPage, ::testing::ValuesIn(kFloorRuns),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Pages, TheCountEndsWithItsSoundsInOrder) {
    progress.floorIndex = 4;
    progress.levelTics = 151 * 70;
    progress.kills = 10, progress.killTotal = 10;  // perfect
    progress.secretsFound = 0, progress.secretTotal = 3;  // none
    progress.treasureFound = 1, progress.treasureTotal = 2;  // half
    RunPage(RunIntermission);
    std::vector<int> ends;
    for (int s : sounds_)
        if (s != 42) ends.push_back(s);
    EXPECT_EQ(ends, (std::vector<int>{43, 48, 47, 43}));
}

TEST_F(Pages, SecretFloorsGiveFifteenThousandAndNoRecord) {
    for (int floor : {8, 9}) {
        SCOPED_TRACE(floor);
        InstallPagePictures();  // the page released them
        progress.score = 1000;
        progress.floorIndex = static_cast<std::int16_t>(floor);
        progress.levelTics = 100 * 70;
        progress.kills = 3, progress.killTotal = 3;
        RunPage(RunIntermission);
        EXPECT_EQ(progress.score, 16000);
        for (const LevelRatio& r : levelRatios) EXPECT_EQ(r.seconds, -1);
        EXPECT_TRUE(sounds_.empty());
        ASSERT_FALSE(final_.empty());
        EXPECT_EQ(FinalPixel(8 * 10 + 1, 8 * 16 + 1), 58);  // "15000 bonus!"
        EXPECT_EQ(FinalPixel(8 * 14 + 1, 8 * 4 + 1), 68 + ('S' - 'A'));
    }
}

TEST_F(Pages, AFloorOutsideTheGameHasNoParAndNoRecord) {
    progress.episode = 40;  // spoilt
    progress.floorIndex = 2;
    progress.levelTics = 10 * 70;
    progress.kills = 1, progress.killTotal = 2;
    RunPage(RunIntermission);
    EXPECT_EQ(progress.score, 1000);  // no time bonus without a par
    EXPECT_EQ(levelRatios[2].seconds, 10);
}

// The victory page ------------------------------------------------------------------------------

TEST_F(Pages, VictoryShowsTotalTimeAveragesAndTheCodeOnHardGames) {
    levelRatios[0] = {100, 100, 100, 754};  // 12:34 in all
    for (int i = 1; i < kLevelRatioCount; ++i) levelRatios[i] = {100, 0, 50, 0};
    for (int difficulty : {1, 2}) {
        SCOPED_TRACE(difficulty);
        InstallPagePictures();
        progress.difficulty = static_cast<std::int16_t>(difficulty);
        FillSurface(drawBuffer, 0);
        IN_UseTestJoystick([] {
            PushKey(SDLK_ESCAPE, true);  // past the page and the episode's closing text
            return TestJoystickState{};
        });
        useJoystick = true;  // the closing text reads the pad
        RunVictorySequence();
        useJoystick = false;
        IN_UseTestJoystick(nullptr);
        const int time[4] = {1, 2, 3, 4};
        EXPECT_EQ(BufferPixel(114, 65) - 57, time[0]);
        EXPECT_EQ(BufferPixel(130, 65) - 57, time[1]);
        EXPECT_EQ(BufferPixel(8 * 18 + 1, 65), 56);  // the colon
        EXPECT_EQ(BufferPixel(154, 65) - 57, time[2]);
        EXPECT_EQ(BufferPixel(170, 65) - 57, time[3]);
        EXPECT_EQ(DigitAt(24, 14), 1);  // kill 100, ending at cell 30
        EXPECT_EQ(DigitAt(28, 14), 0);
        EXPECT_EQ(DigitAt(26, 16), 1);  // secret 12
        EXPECT_EQ(DigitAt(28, 16), 2);
        EXPECT_EQ(DigitAt(26, 18), 5);  // treasure 56
        EXPECT_EQ(DigitAt(28, 18), 6);
        EXPECT_EQ(BufferPixel(9, 5), 97);  // the victory picture
        // The code, in font 0 (solid blocks here) and colour 71.
        bool code = false;
        for (int x = 241; x < 260; ++x) code = code || BufferPixel(x, 72) == 71;
        EXPECT_EQ(code, difficulty == 2);
    }
}

}  // namespace
