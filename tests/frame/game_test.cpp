// The game loop: the floor that follows each exit in every episode, the
// death turn's target and direction, and - on the stock data set, through
// the real title loop and game loop - the attract sequence with its four
// demos, a key during a demo, demo chunks whose length field is wrong, and
// death with the restart of the floor and the game over.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/clock.h"
#include "data/graphicsfile.h"
#include "frame/game.h"
#include "frame/playloop.h"
#include "frame/signon.h"
#include "mkdata/demos/demos.h"
#include "platform/input.h"
#include "render/pictures.h"
#include "render/video.h"
#include "support/program.h"
#include "support/screen.h"
#include "support/stock_data.h"
#include "ui/controlpanel_fixture.h"
#include "ui/menu.h"
#include "ui/text.h"
#include "world/actors.h"
#include "world/level.h"
#include "world/playerstatus.h"
#include "world/statusbar.h"
#include "world/world.h"

namespace {

// The next floor ---------------------------------------------------------------------

TEST(NextFloor, FollowsEachExitInEveryEpisode) {
    struct Case {
        int floor;
        int reason;
        int next[6];  // by episode
    };
    const Case cases[] = {
        {0, 1, {1, 1, 1, 1, 1, 1}},
        {3, 1, {4, 4, 4, 4, 4, 4}},
        {7, 1, {8, 8, 8, 8, 8, 8}},
        {8, 1, {9, 9, 9, 9, 9, 9}},  // the boss floor left by a normal exit
        // The secret exit (it lies on floor 0 in no episode, but any floor
        // that has one leads to the secret floor).
        {0, 9, {9, 9, 9, 9, 9, 9}},
        {6, 9, {9, 9, 9, 9, 9, 9}},
        // Back from the secret floor by either exit.
        {9, 1, {1, 1, 7, 3, 5, 3}},
        {9, 9, {1, 1, 7, 3, 5, 3}},
        // The won game, a death and an abort have no next floor.
        {8, 6, {-1, -1, -1, -1, -1, -1}},
        {4, 2, {-1, -1, -1, -1, -1, -1}},
        {4, 7, {-1, -1, -1, -1, -1, -1}},
    };
    for (const Case& c : cases) {
        for (int episode = 0; episode < 6; ++episode) {
            EXPECT_EQ(NextFloor(episode, c.floor, c.reason), c.next[episode])
                << "episode " << episode << " floor " << c.floor << " exit " << c.reason;
        }
    }
    for (int floor = 0; floor < 8; ++floor) EXPECT_EQ(NextFloor(2, floor, 1), floor + 1);
    EXPECT_EQ(kNoNextFloor, -1);
}

// The death turn -----------------------------------------------------------------------

TEST(DeathTurn, FacesTheKillerOrTurnsAroundTheShorterWay) {
    constexpr std::int32_t kTile = 65536;
    struct Case {
        const char* what;
        int dx, dy;  // killer - player in tiles; both 0: no killer
        int angle;   // the player's
        int target;
        bool clockwise;
    };
    const Case cases[] = {
        {"killer due east", 3, 0, 90, 0, true},
        {"killer due north (smaller y)", 0, -2, 0, 90, false},
        {"killer due south", 0, 5, 0, 270, true},
        {"killer north-west", -4, -4, 300, 135, true},
        {"no killer: straight back, clockwise", 0, 0, 30, 210, true},
        {"no killer from 200: the sum passes 360", 0, 0, 200, 20, true},
        {"killer east while facing east: one frame", 1, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ActorObject player{};
        player.posX = 20 * kTile + kTile / 2;
        player.posY = 30 * kTile + kTile / 2;
        player.angleDeg = static_cast<std::int16_t>(c.angle);
        ActorObject enemy{};
        enemy.posX = player.posX + c.dx * kTile;
        enemy.posY = player.posY + c.dy * kTile;
        const bool none = c.dx == 0 && c.dy == 0;
        const int target = DeathTurnTarget(player, none ? nullptr : &enemy);
        EXPECT_EQ(target, c.target);
        EXPECT_EQ(DeathTurnIsClockwise(c.angle, target), c.clockwise);
    }
    // Close calls: 179 degrees counter-clockwise wins over 181 clockwise,
    // and the other way round.
    EXPECT_FALSE(DeathTurnIsClockwise(10, 189));
    EXPECT_TRUE(DeathTurnIsClockwise(10, 191));
}

// The loading bar ----------------------------------------------------------------------

TEST(LoadingBar, FillsItsShareOfTheBannersBottomEdge) {
    OpenTestScreen(640, 480);  // scale 2
    windowX = 96;
    windowY = 152;
    windowW = 448;
    windowH = 96;
    struct Case {
        int current, total;
        int filled;  // screen pixels of the 428-pixel bar
    };
    const Case cases[] = {{10, 10, 428}, {5, 10, 214}, {1, 3, 142}, {0, 10, 0}, {3, 0, 0}, {12, 10, 428}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.current) + " of " + std::to_string(c.total));
        FillSurface(drawBuffer, 7);
        DrawLoadingBar(c.current, c.total);
        const int left = 96 + 10, top = 152 + 96 - 6;
        for (int x = left - 1; x <= left + 428; ++x) {
            // The lit upper line stops one art pixel short of the bar's end.
            const int upper = x < left || x >= left + 428 ? 7 : x < left + c.filled - 2 ? 50 : x < left + c.filled ? 32 : 0;
            const int lower = x < left || x >= left + 428 ? 7 : x < left + c.filled ? 32 : 0;
            ASSERT_EQ(BufferPixel(x, top), upper) << "x " << x;
            ASSERT_EQ(BufferPixel(x, top + 1), upper) << "x " << x;
            ASSERT_EQ(BufferPixel(x, top + 2), lower) << "x " << x;
            ASSERT_EQ(BufferPixel(x, top + 3), lower) << "x " << x;
        }
        EXPECT_EQ(BufferPixel(left, top - 1), 7);
        EXPECT_EQ(BufferPixel(left, top + 4), 7);
    }
}

// On the stock data set --------------------------------------------------------------------

// Each test gets the data set opened as the game opens it, with the latched
// pictures, the flash palettes and a clock that moves on by itself, so that
// the frame timing's busy wait ends.
class StockGameLoop : public StockDataSuite {
protected:
    void SetUp() override {
        ASSERT_NE(data_, nullptr);
        session_ = new stock::DemoSession(data_->path());
        CA_LoadGraphicsChunk(98);
        VH_BuildLatches();
        InitFlashPalettes();
        UseManualClock(0, 1);
        IN_ResetKeys();
        // The tests play through the joystick seam.
        hadJoystick_ = useJoystick;
        useJoystick = true;
        exitReason = 0;
        startGameRequested = restoredFromSave = gameInProgress = false;
        highScoreCalls.clear();
        SetHighScoreEntryObserver([](std::int32_t score, int completed) {
            highScoreCalls.push_back({score, completed});
        });
    }
    void TearDown() override {
        SetHighScoreEntryObserver(nullptr);
        SetMenuInputObserver(nullptr);
        IN_UseTestJoystick(nullptr);
        useJoystick = hadJoystick_;
        VL_SetPaletteObserver(nullptr);
        IN_ResetKeys();
        gameInProgress = false;
        delete session_;
        session_ = nullptr;
    }

    // In play on the floor built last (not in its intro, whose wait reads
    // the controls too): the floor's clock has started.
    static bool InPlay() { return gameInProgress && !demoPlayback && progress.levelTics > 0 && exitReason == 0; }

    struct HighScoreCall {
        std::int32_t score;
        int completed;
    };
    inline static std::vector<HighScoreCall> highScoreCalls;
    stock::DemoSession* session_ = nullptr;
    bool hadJoystick_ = false;
};

TEST_F(StockGameLoop, TheAttractSequencePlaysEachDemoToWhereItsRecordingEnded) {
    std::vector<stock::RecordedDemo> recorded;
    for (int d = 0; d < stock::kStockDemoCount; ++d) recorded.push_back(stock::RecordDemo(d));

    // Nothing is pressed: every round shows the title screens, the scores
    // and the next demo, and comes back for the next round.
    int demoCounter = 0;
    for (int round = 0; round < 5; ++round) {
        const int d = round % 4;
        SCOPED_TRACE("round " + std::to_string(round) + ", demo " + std::to_string(d));
        TitleLoopRound(demoCounter);
        EXPECT_EQ(demoCounter, (d + 1) % 4);
        EXPECT_EQ(exitReason, 1);
        EXPECT_FALSE(demoPlayback);
        EXPECT_FALSE(gameInProgress);
        EXPECT_EQ(progress.difficulty, 3);
        EXPECT_EQ(progress.floorIndex, recorded[d].chunk[0]);
        EXPECT_TRUE(stock::CurrentWorldDigest() == recorded[d].end) << "the world differs at the demo's end";
        EXPECT_EQ(stock::CurrentWorldDigest().player, recorded[d].end.player);
    }
    EXPECT_TRUE(highScoreCalls.empty()) << "a demo is no game";
}

TEST_F(StockGameLoop, AKeyDuringADemoGoesBackToTheTitleWhereTheGameStarts) {
    // A button pressed for one read, 40 frames into the first demo; then at
    // the control panel a new game on the first episode at the default
    // difficulty, in which the player dies on each life.
    panel::KeyScript script({{SDLK_n}, {SDLK_RETURN}, {SDLK_RETURN}, {SDLK_RETURN}});
    SetMenuInputObserver([&script] { script.Read(); });
    static int demoReads, deaths;
    static int demoFloor, gameDifficulty;
    demoReads = deaths = 0;
    demoFloor = gameDifficulty = -1;
    IN_UseTestJoystick([] {
        TestJoystickState state;
        if (demoPlayback && ++demoReads == 40) {
            demoFloor = progress.floorIndex;
            state.buttons = 1;
        }
        if (InPlay()) {
            gameDifficulty = progress.difficulty;
            ++deaths;
            HurtPlayer(1000, nullptr);
        }
        return state;
    });
    const int firstDemoFloor = stock::RecordDemo(0).chunk[0];
    int demoCounter = 0;
    TitleLoopRound(demoCounter);

    EXPECT_EQ(demoFloor, firstDemoFloor) << "the first demo was not playing";
    EXPECT_EQ(demoCounter, 1);
    SetMenuInputObserver(nullptr);
    EXPECT_TRUE(script.Finished());
    // The panel started a game at difficulty 2, which ran until its three
    // lives and the last one were lost.
    EXPECT_EQ(gameDifficulty, 2);
    EXPECT_EQ(deaths, 4);
    EXPECT_EQ(progress.lives, -1);
    ASSERT_EQ(highScoreCalls.size(), 1u);
    EXPECT_EQ(highScoreCalls[0].score, 0);
    EXPECT_EQ(highScoreCalls[0].completed, 1);
    EXPECT_FALSE(gameInProgress);
}

TEST_F(StockGameLoop, ADemoWhoseLengthFieldIsWrongEndsAfterItsLastWholeRecord) {
    // Five records turning left, with what the length field says, in a chunk
    // of exactly `bytes` bytes.
    struct Case {
        const char* what;
        int length;
        int bytes;
        int frames;  // played before the demo ended
    };
    const Case cases[] = {
        {"a well-made demo", 4 + 15, 4 + 15, 5},
        {"a length that is not 4 + 3n", 4 + 15 + 2, 4 + 15 + 2, 5},
        {"a length past the chunk", 4 + 300, 4 + 15, 5},
        {"a length past the chunk, the chunk cut in a record", 4 + 300, 4 + 14, 4},
        {"a length inside the header", 2, 4 + 15, 1},
        {"a length of 0", 0, 4 + 15, 1},
        {"the header alone", 4, 4, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* bytes = static_cast<std::uint8_t*>(std::malloc(c.bytes));
        ASSERT_NE(bytes, nullptr);
        bytes[0] = 0;  // floor 1
        bytes[1] = static_cast<std::uint8_t>(c.length & 0xFF);
        bytes[2] = static_cast<std::uint8_t>(c.length >> 8);
        bytes[3] = 0;
        for (int i = 4; i < c.bytes; ++i) bytes[i] = (i - 4) % 3 == 1 ? 0xF0 : 0;  // moveX -16 a tic
        // The chunk as if the graphics file held it.
        CA_FreeGraphicsChunk(151);
        graphicsChunks[151] = bytes;
        graphicsChunkSizes[151] = c.bytes;

        RunDemo(0);
        EXPECT_EQ(exitReason, 1);
        EXPECT_EQ(progress.levelTics, 4 * c.frames);
        EXPECT_EQ(graphicsChunks[151], nullptr) << "the demo was not released";
    }

    // A chunk too short to hold its header is no demo: nothing is played.
    auto* stub = static_cast<std::uint8_t*>(std::malloc(2));
    ASSERT_NE(stub, nullptr);
    stub[0] = 0;
    stub[1] = 40;
    CA_FreeGraphicsChunk(152);
    graphicsChunks[152] = stub;
    graphicsChunkSizes[152] = 2;
    exitReason = 0;
    progress.levelTics = 1234;
    RunDemo(1);
    EXPECT_EQ(exitReason, 1);
    EXPECT_EQ(progress.levelTics, 1234);
    EXPECT_EQ(graphicsChunks[152], nullptr);
    EXPECT_FALSE(demoPlayback);
}

// What a floor looks like at the start of play, to compare the restarted
// floor with.
struct FloorState {
    int actors = 0;
    int hitPoints = 0;
    int statics = 0;
    bool operator==(const FloorState&) const = default;
};

FloorState CurrentFloorState() {
    FloorState state;
    for (ActorObject* actor = playerObject->nextActor; actor != nullptr; actor = actor->nextActor) {
        ++state.actors;
        state.hitPoints += actor->hitPoints;
    }
    for (StaticObject* s = staticList; s != laststatobj; ++s) state.statics += s->spriteNum != -1;
    return state;
}

TEST_F(StockGameLoop, ADeathRestartsTheFloorAsItBeganAndTheLastLifeEndsTheGame) {
    struct Seen {
        int plays = 0;  // floors (re)started
        FloorState first, restarted;
        GameProgress restartProgress{};
        int palettesBetween = -1;  // palette uploads from the death to the restarted floor's play
        int angleBeforeDeath = 0;
    };
    static Seen seen;
    static int palettes;
    seen = Seen{};
    palettes = 0;
    VL_SetPaletteObserver([](const SDL_Color*) { ++palettes; });
    IN_UseTestJoystick([] {
        if (!InPlay()) return TestJoystickState{};
        ++seen.plays;
        if (seen.plays == 1) {
            // The floor as it began; then the player does well on it: points,
            // keys, a better weapon, an item taken and an enemy hurt, and is
            // killed by an enemy due east.
            seen.first = CurrentFloorState();
            progress.score += 2500;
            progress.keys = 3;
            progress.ammo = 60;
            progress.beltAmmo = 40;
            progress.bestWeapon = progress.weapon = progress.chosenWeapon = 3;
            for (StaticObject* s = staticList; s != laststatobj; ++s) {
                if ((s->staticFlags & kStaticPickup) != 0) {
                    s->spriteNum = -1;
                    break;
                }
            }
            ActorObject* enemy = playerObject->nextActor;
            enemy->hitPoints = static_cast<std::int16_t>(enemy->hitPoints - 1);
            enemy->posX = playerObject->posX + 3 * 65536;
            enemy->posY = playerObject->posY;
            seen.angleBeforeDeath = playerObject->angleDeg;
            palettes = 0;
            HurtPlayer(1000, enemy);
        } else if (seen.plays == 2) {
            seen.palettesBetween = palettes;
            seen.restarted = CurrentFloorState();
            seen.restartProgress = progress;
            // The last life.
            progress.lives = 0;
            HurtPlayer(1000, nullptr);
        }
        return TestJoystickState{};
    });

    BeginNewGame(2, 0);
    progress.floorIndex = 2;
    progress.startScore = 500;  // what the player had when the floor began
    RunGame();

    ASSERT_EQ(seen.plays, 2);
    EXPECT_GT(seen.first.actors, 0);
    EXPECT_GT(seen.first.statics, 0);
    EXPECT_TRUE(seen.restarted == seen.first) << "enemies or items are not back";
    const GameProgress& p = seen.restartProgress;
    EXPECT_EQ(p.floorIndex, 2);
    EXPECT_EQ(p.score, 500);
    EXPECT_EQ(p.lives, 2);
    EXPECT_EQ(p.health, 100);
    EXPECT_EQ(p.ammo, 8);
    EXPECT_EQ(p.beltAmmo, 0);
    EXPECT_EQ(p.weapon, 1);
    EXPECT_EQ(p.chosenWeapon, 1);
    EXPECT_EQ(p.bestWeapon, 1);
    EXPECT_EQ(p.keys, 0);
    // No intro: the screen was not faded out and in on the way (an intro
    // fades in and out over 30 steps each).
    EXPECT_GE(seen.palettesBetween, 0);
    EXPECT_LT(seen.palettesBetween, 30);

    // The game is over, scored at the floor reached.
    EXPECT_EQ(progress.lives, -1);
    ASSERT_EQ(highScoreCalls.size(), 1u);
    EXPECT_EQ(highScoreCalls[0].score, 500);
    EXPECT_EQ(highScoreCalls[0].completed, 3);
    EXPECT_FALSE(gameInProgress);
    EXPECT_FALSE(startGameRequested);
}

TEST_F(StockGameLoop, TheDeathTurnEndsFacingTheKiller) {
    struct Case {
        const char* what;
        int dx, dy;  // tiles; 0, 0: no killer
        int from, to;
    };
    const Case cases[] = {
        {"east", 2, 0, 100, 0},
        {"north", 0, -2, 350, 90},
        {"none", 0, 0, 45, 225},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BeginNewGame(2, 0);
        startGameRequested = false;
        BuildLevel();
        ActorObject* enemy = playerObject->nextActor;
        ASSERT_NE(enemy, nullptr);
        enemy->posX = playerObject->posX + c.dx * 65536;
        enemy->posY = playerObject->posY + c.dy * 65536;
        playerObject->angleDeg = static_cast<std::int16_t>(c.from);
        killer = c.dx == 0 && c.dy == 0 ? nullptr : enemy;
        frameTics = 3;
        HandlePlayerDeath();
        EXPECT_EQ(playerObject->angleDeg, c.to);
        EXPECT_EQ(progress.lives, 2);
        EXPECT_EQ(progress.weapon, 1);
    }
}

TEST_F(StockGameLoop, TheIntroShowsTheBannerAndGivesTheTextWindowBack) {
    BeginNewGame(2, 0);
    startGameRequested = false;
    BuildLevel();
    windowX = 0;
    windowY = 0;
    windowW = 320;
    windowH = 200;
    std::vector<std::vector<std::uint8_t>> shown;
    static std::vector<std::vector<std::uint8_t>>* frames;
    frames = &shown;
    // The screen as it was when each fade began.
    VL_SetPaletteObserver([](const SDL_Color*) {
        if (frames->empty()) frames->push_back(SurfacePixels(displaySurface));
    });
    ShowLevelIntro();
    VL_SetPaletteObserver(nullptr);
    EXPECT_EQ(windowX, 0);
    EXPECT_EQ(windowY, 0);
    EXPECT_EQ(windowW, 320);
    EXPECT_EQ(windowH, 200);
    ASSERT_FALSE(shown.empty());
    // The banner in the border's colour above the status bar: the border at
    // the top-left, the banner's own colours in the middle.
    const std::vector<std::uint8_t>& intro = shown.front();
    EXPECT_EQ(intro[0], borderColour);
    EXPECT_NE(intro[100 * 320 + 160], borderColour);
    EXPECT_TRUE(paletteFaded) << "the intro ends faded out, for the level's first frame to fade in";
}

}  // namespace
