// The high-score table: where a new score goes, the page's layout on 200-
// and 240-line screens, and the entry of a name (typed, cancelled, or none
// when the score does not enter, with the page's wait).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/clock.h"
#include "platform/input.h"
#include "support/graphics_fixture.h"
#include "support/screen.h"
#include "ui/highscores.h"
#include "ui/text.h"
#include "world/world.h"

namespace {

constexpr int kPage = 41, kText = 15;

// Font 0 for the page: "A", "B", "E", "/" and "L" two columns wide, the
// second digits (129..138) two wide, the ordinary digits absent (width 0),
// so a digit drawn from the wrong set shows as a gap.
void InstallScoreFont() {
    std::vector<TestGlyph> glyphs;
    for (unsigned char c : std::string("ABEL/adn")) glyphs.push_back({c, {"##", "##"}});
    for (int c = 129; c <= 138; ++c) glyphs.push_back({static_cast<unsigned char>(c), {"##", "##"}});
    glyphs.push_back({128, {"#", "#"}});  // the edit cursor
    InstallFont(1, 2, glyphs);
}

class HighScores : public ::testing::Test {
protected:
    void SetUp() override {
        std::memcpy(saved_, highScores, sizeof highScores);
        savedProgress_ = progress;
        savedFont_ = fontNumber;
        Open(320, 200);
    }
    void TearDown() override {
        std::memcpy(highScores, saved_, sizeof highScores);
        progress = savedProgress_;
        fontNumber = savedFont_;
        useJoystick = false;
        IN_UseTestJoystick(nullptr);
        IN_PumpEvents();
        IN_ResetKeys();
    }
    void Open(std::uint32_t w, std::uint32_t h) {
        OpenTestScreen(w, h);
        ResetGraphics();
        InstallPlainPicture(102, 224, 48, 102);
        InstallPlainPicture(50, 48, 8, 50);
        InstallPlainPicture(51, 48, 8, 51);
        InstallPlainPicture(52, 48, 8, 52);
        InstallScoreFont();
        IN_PumpEvents();
        IN_ResetKeys();
    }
    void SetTable(const std::vector<std::pair<std::int32_t, int>>& rows) {
        for (int i = 0; i < kHighScoreCount; ++i) {
            highScores[i] = {};
            std::snprintf(highScores[i].name, kHighScoreNameBytes, "row%d", i);
            highScores[i].score = rows[static_cast<std::size_t>(i)].first;
            highScores[i].completed = static_cast<std::uint16_t>(rows[static_cast<std::size_t>(i)].second);
        }
    }

    HighScoreEntry saved_[kHighScoreCount]{};
    GameProgress savedProgress_{};
    std::int32_t savedFont_ = 0;
};

const std::vector<std::pair<std::int32_t, int>> kLadder = {
    {50000, 3}, {40000, 3}, {30000, 3}, {20000, 3}, {10000, 3}, {5000, 3}, {1000, 3},
};

struct InsertCase {
    const char* name;
    std::int32_t score;
    int completed;
    int row;  // -1: not entered
};

const InsertCase kInsertCases[] = {
    {"Best", 60000, 1, 0},
    {"EqualScoreSameFloorGoesBelow", 30000, 3, 3},
    {"EqualScoreHigherFloorGoesAbove", 30000, 4, 2},
    {"EqualScoreLowerFloorGoesBelow", 30000, 2, 3},
    {"LastRow", 1001, 1, 6},
    {"EqualToTheLastRowDoesNotEnter", 1000, 3, -1},
    {"BelowTheTable", 999, 9, -1},
};

class HighScoreInsert : public HighScores, public ::testing::WithParamInterface<InsertCase> {};

TEST_P(HighScoreInsert, FindsItsRowAndDropsTheLast) {
    const InsertCase& c = GetParam();
    SetTable(kLadder);
    HighScoreEntry before[kHighScoreCount];
    std::memcpy(before, highScores, sizeof highScores);
    EXPECT_EQ(InsertHighScore(c.score, c.completed, 4), c.row);
    if (c.row < 0) {
        EXPECT_EQ(std::memcmp(before, highScores, sizeof highScores), 0);
        return;
    }
    for (int i = 0; i < kHighScoreCount; ++i) {
        SCOPED_TRACE(i);
        if (i < c.row) {
            EXPECT_STREQ(highScores[i].name, before[i].name);
        } else if (i > c.row) {
            EXPECT_STREQ(highScores[i].name, before[i - 1].name);
        }
    }
    EXPECT_STREQ(highScores[c.row].name, "");
    EXPECT_EQ(highScores[c.row].score, c.score);
    EXPECT_EQ(highScores[c.row].completed, c.completed);
    EXPECT_EQ(highScores[c.row].episode, 4);
}

INSTANTIATE_TEST_SUITE_P(Table, HighScoreInsert, ::testing::ValuesIn(kInsertCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HighScores, TheBuiltInTableTakesNoScoreOf9000) {
    ResetHighScores();
    EXPECT_EQ(InsertHighScore(9000, 1, 0), -1);
    EXPECT_STREQ(highScores[0].name, "orb foundry-'92");
    EXPECT_EQ(InsertHighScore(10000, 2, 0), 0);  // the same score, a floor further
}

struct LayoutCase {
    std::uint32_t width, height;
    int firstRow, heading;
};

TEST_F(HighScores, PageLayoutOnShortAndTallScreens) {
    const LayoutCase cases[] = {{320, 200, 76, 68}, {320, 240, 96, 88}, {640, 400, 76, 68}};
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.height);
        Open(c.width, c.height);
        const int s = static_cast<int>(scaleFactor);
        SetTable(kLadder);
        std::strcpy(highScores[0].name, "AB");
        highScores[0].score = 10000;
        highScores[0].completed = 3;
        highScores[0].episode = 1;
        FillSurface(drawBuffer, 7);
        DrawScoreTable();
        auto at = [s](int x, int y) { return BufferPixel(x * s, y * s); };
        EXPECT_EQ(at(0, static_cast<int>(c.height) / s - 1), kPage);  // the page fills the screen
        EXPECT_EQ(at(0, 9), kPage);
        EXPECT_EQ(at(0, 10), 0);  // the title stripe
        EXPECT_EQ(at(0, 32), 44);
        EXPECT_EQ(at(48, 0), 102);
        EXPECT_EQ(at(32, c.heading), 51);
        EXPECT_EQ(at(160, c.heading), 50);
        EXPECT_EQ(at(224, c.heading), 52);

        const int y = c.firstRow;
        EXPECT_EQ(ScoreRowY(0), y);
        EXPECT_EQ(at(32, y), kText);  // "AB"
        EXPECT_EQ(at(35, y), kText);
        EXPECT_EQ(at(36, y), kPage);
        // "E2/L" then the floor in second digits (one glyph, 2 wide): it
        // starts at 176 - 2 - 6; the ordinary "2" has no width here.
        EXPECT_EQ(at(167, y), kPage);
        for (int x = 168; x < 176; ++x) EXPECT_EQ(at(x, y), kText) << x;
        EXPECT_EQ(at(176, y), kPage);
        // The score in second digits, ending at 264: five glyphs.
        EXPECT_EQ(at(253, y), kPage);
        for (int x = 254; x < 264; ++x) EXPECT_EQ(at(x, y), kText) << x;
        EXPECT_EQ(at(264, y), kPage);
        // Row 6 (1000: four glyphs), 16 lines a row further down.
        EXPECT_EQ(at(255, y + 6 * 16), kPage);
        EXPECT_EQ(at(256, y + 6 * 16), kText);
    }
    // 480 lines at scale 1: the tall page's 240 lines, on a screen cleared
    // to black first because 480 is not a multiple of 200.
    Open(320, 480);
    FillSurface(drawBuffer, 7);
    DrawScoreTable();
    EXPECT_EQ(BufferPixel(0, 239), kPage);
    EXPECT_EQ(BufferPixel(0, 240), 0);
}

// Name entry ---------------------------------------------------------------------------------

// Types `keys` one every few reads of the pad, as a player would.
void TypeKeys(const std::vector<int>& keys) {
    auto next = std::make_shared<std::size_t>(0);
    auto reads = std::make_shared<int>(0);
    IN_UseTestJoystick([keys, next, reads] {
        if (++*reads % 12 == 0 && *next < keys.size()) {
            PushKey(keys[*next], true);
            PushKey(keys[*next], false);
            ++*next;
        }
        if (*reads > 100000) PushKey(SDLK_ESCAPE, true);  // never hang
        return TestJoystickState{};
    });
    useJoystick = true;
}

TEST_F(HighScores, ANameTypedIntoTheNewRowStays) {
    SetTable(kLadder);
    progress.episode = 2;
    TypeKeys({'a', 'd', 'a', SDLK_RETURN});
    EnterHighScore(35000, 5);
    EXPECT_STREQ(highScores[2].name, "ada");
    EXPECT_EQ(highScores[2].score, 35000);
    EXPECT_EQ(highScores[2].completed, 5);
    EXPECT_EQ(highScores[2].episode, 2);
    EXPECT_STREQ(highScores[3].name, "row2");
    EXPECT_EQ(BufferPixel(32, ScoreRowY(2)), kText);  // drawn where the row is
}

TEST_F(HighScores, ACancelledEntryLeavesTheRowNameless) {
    SetTable(kLadder);
    TypeKeys({'a', SDLK_ESCAPE});
    EnterHighScore(60000, 1);
    EXPECT_STREQ(highScores[0].name, "");
    EXPECT_EQ(highScores[0].score, 60000);
}

TEST_F(HighScores, AScoreThatDoesNotEnterWaitsFiveHundredTics) {
    ResetHighScores();
    HighScoreEntry before[kHighScoreCount];
    std::memcpy(before, highScores, sizeof highScores);
    const std::int32_t start = GetTimeCount();
    EnterHighScore(9000, 1);
    EXPECT_GE(GetTimeCount() - start, 500);
    EXPECT_LE(GetTimeCount() - start, 560);  // the fade and the wait, nothing more
    EXPECT_EQ(std::memcmp(before, highScores, sizeof highScores), 0);

    // A key ends the wait at once.
    InstallPlainPicture(102, 224, 48, 102);  // the page releases its title
    const std::int32_t again = GetTimeCount();
    IN_UseTestJoystick([] {
        PushKey(SDLK_SPACE, true);
        return TestJoystickState{};
    });
    EnterHighScore(9000, 1);
    EXPECT_LT(GetTimeCount() - again, 100);
}

}  // namespace
