// Golden images of the pages around play, drawn with the stock data set's
// pictures on a 320 x 240 screen: the intermission while it counts and once
// it has counted, the secret-floor page, the victory page, the high-score
// table with a name just entered, and a jukebox page with a track chosen.
//
// They belong to the StockViews suite, which builds the stock set once. Each
// image was looked at by a person before it was committed;
// BRACKMOOR_UPDATE_GOLDEN=1 rewrites them.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/clock.h"
#include "data/audiofile.h"
#include "frame/savegame.h"
#include "platform/input.h"
#include "render/stock_views.h"
#include "sound/soundmanager.h"
#include "support/screen.h"
#include "ui/highscores.h"
#include "ui/intermission.h"
#include "ui/menu.h"
#include "ui/text.h"
#include "world/statusbar.h"
#include "world/world.h"

namespace {

using stockviews::StockViews;

void ExpectPageGolden(const std::string& name, const std::vector<std::uint8_t>& pixels) {
    stockviews::ExpectGoldenPixels("ui/" + name, pixels);
}

// The game records the pages read and write, put back after each test.
class PageRecords {
public:
    PageRecords() {
        progress_ = progress;
        std::memcpy(ratios_, levelRatios, sizeof levelRatios);
        std::memcpy(scores_, highScores, sizeof highScores);
        breath_[0] = breathFrame, breath_[1] = lastBreathTics, breath_[2] = breathDelay;
    }
    ~PageRecords() {
        SetPageSoundObserver(nullptr);
        IN_UseTestJoystick(nullptr);
        useJoystick = false;
        IN_PumpEvents();
        IN_ResetKeys();
        progress = progress_;
        std::memcpy(levelRatios, ratios_, sizeof levelRatios);
        std::memcpy(highScores, scores_, sizeof highScores);
        breathFrame = breath_[0], lastBreathTics = breath_[1], breathDelay = breath_[2];
        fontNumber = 0;
    }

private:
    GameProgress progress_;
    LevelRatio ratios_[kLevelRatioCount];
    HighScoreEntry scores_[kHighScoreCount];
    std::int32_t breath_[3];
};

// A game on floor `floor` of episode 1 with the play screen drawn.
void FinishedFloor(int floor, std::int32_t seconds, int kills, int killTotal, int secrets, int secretTotal,
                   int treasure, int treasureTotal) {
    progress = {};
    progress.floorIndex = static_cast<std::int16_t>(floor);
    progress.score = 12300;
    progress.nextExtraLife = 40000;
    progress.lives = 3;
    progress.health = 100;
    progress.ammo = 8;
    progress.weapon = progress.bestWeapon = progress.chosenWeapon = 1;
    progress.levelTics = seconds * 70;
    progress.kills = static_cast<std::int16_t>(kills);
    progress.killTotal = static_cast<std::int16_t>(killTotal);
    progress.secretsFound = static_cast<std::int16_t>(secrets);
    progress.secretTotal = static_cast<std::int16_t>(secretTotal);
    progress.treasureFound = static_cast<std::int16_t>(treasure);
    progress.treasureTotal = static_cast<std::int16_t>(treasureTotal);
    DrawGameScreen();
}

// Ends the page's last wait once it has scored, keeping the screen it shows.
void EndWhenScored(std::vector<std::uint8_t>* screen) {
    const std::int32_t before = progress.score;
    IN_UseTestJoystick([before, screen] {
        if (progress.score != before && screen->empty()) {
            *screen = SurfacePixels(drawBuffer);
            PushKey(SDLK_RETURN, true);
        }
        return TestJoystickState{};
    });
}

TEST_F(StockViews, TheIntermissionWhileItCountsAndWhenItHasCounted) {
    PageRecords records;
    // Floor 5 (par 3:00) in 2:31: 14500 for the time, every enemy killed.
    FinishedFloor(4, 151, 12, 12, 1, 3, 14, 20);
    std::vector<std::uint8_t> counting, counted;
    int ticks = 0;
    SetPageSoundObserver([&](int effect) {
        // The seventh tick is the kill ratio at 50.
        if (effect == 42 && ++ticks == 7) counting = SurfacePixels(drawBuffer);
    });
    EndWhenScored(&counted);
    RunIntermission();
    ExpectPageGolden("intermission_counting", counting);
    ExpectPageGolden("intermission_counted", counted);
    EXPECT_EQ(progress.score, 12300 + 14500 + 10000);
}

TEST_F(StockViews, TheSecretFloorPage) {
    PageRecords records;
    FinishedFloor(9, 100, 3, 3, 0, 0, 0, 0);
    std::vector<std::uint8_t> page;
    EndWhenScored(&page);
    RunIntermission();
    ExpectPageGolden("intermission_secret_floor", page);
}

TEST_F(StockViews, TheVictoryPage) {
    PageRecords records;
    FinishedFloor(8, 300, 0, 0, 0, 0, 0, 0);
    progress.difficulty = 3;
    const LevelRatio played[kLevelRatioCount] = {
        {100, 100, 90, 95}, {80, 50, 100, 170}, {100, 0, 75, 120}, {95, 100, 100, 200},
        {70, 33, 60, 150}, {100, 100, 100, 180}, {88, 66, 40, 130}, {100, 50, 85, 210},
    };
    std::memcpy(levelRatios, played, sizeof played);
    std::vector<std::uint8_t> page;
    IN_UseTestJoystick([&page] {
        if (page.empty()) page = SurfacePixels(drawBuffer);
        PushKey(SDLK_ESCAPE, true);  // past the page and the episode's closing text
        return TestJoystickState{};
    });
    useJoystick = true;  // the closing text reads the pad
    RunVictorySequence();
    ExpectPageGolden("victory", page);
}

// Presses the keys one every few reads of the pad; a key with `shift` is
// typed with Shift held.
struct TypedKey {
    int code;
    bool shift;
};
void TypeKeys(std::vector<TypedKey> keys) {
    auto reads = std::make_shared<int>(0);
    IN_UseTestJoystick([keys, reads] {
        const int n = ++*reads;
        const std::size_t k = static_cast<std::size_t>(n / 12);
        if (n % 12 == 0 && k >= 1 && k <= keys.size()) {
            const TypedKey& key = keys[k - 1];
            if (key.shift) PushKey(SDLK_LSHIFT, true);
            PushKey(key.code, true, key.shift ? KMOD_LSHIFT : 0);
            PushKey(key.code, false);
            if (key.shift) PushKey(SDLK_LSHIFT, false);
        }
        if (n > 100000) PushKey(SDLK_ESCAPE, true);  // never hang
        return TestJoystickState{};
    });
    useJoystick = true;
}

TEST_F(StockViews, TheHighScoreTableWithANameEntered) {
    PageRecords records;
    ResetHighScores();
    progress = {};
    progress.episode = 1;
    TypeKeys({{'t', true}, {'e', false}, {'s', false}, {'s', false}, {' ', false}, {'v', true}, {'a', false},
              {'n', false}, {'e', false}, {SDLK_RETURN, false}});
    EnterHighScore(48600, 6);
    EXPECT_STREQ(highScores[0].name, "Tess Vane");
    ExpectPageGolden("high_scores_entered", SurfacePixels(drawBuffer));
}

TEST_F(StockViews, AJukeboxPageWithATrackChosen) {
    PageRecords records;
    CA_OpenAudioFiles();
    const bool fm = fmChipPresent;
    fmChipPresent = true;
    UseManualClock(10);  // the clock chooses the page: here, after the fade, the first
    std::vector<std::uint8_t> page;
    auto reads = std::make_shared<int>(0);
    IN_UseTestJoystick([reads, &page] {
        const int n = ++*reads;
        if (n == 20) PushKey(SDLK_DOWN, true);
        if (n == 30) PushKey(SDLK_DOWN, false);
        if (n == 200) PushKey(SDLK_RETURN, true);
        if (n == 210) PushKey(SDLK_RETURN, false);
        if (n == 400) {
            page = SurfacePixels(drawBuffer);
            PushKey(SDLK_ESCAPE, true);
        }
        return TestJoystickState{};
    });
    useJoystick = true;
    RunJukebox();
    fmChipPresent = fm;
    ExpectPageGolden("jukebox", page);
    EXPECT_EQ(menuMusicTrack, jukeboxTracks[1]);  // the second item
}

}  // namespace
