// The play loop: the demo timing and demo records, the flash palettes and
// their levels, whole levels run through LevelLoop (from a demo), the in-game
// keys (the two combinations, pause, Esc), the message line and a new game.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "base/clock.h"
#include "data/graphicsfile.h"
#include "data/pagefile.h"
#include "frame/game.h"
#include "frame/playloop.h"
#include "platform/input.h"
#include "render/fixture_floors.h"
#include "render/pictures.h"
#include "render/video.h"
#include "render/view.h"
#include "support/exit_watch.h"
#include "support/graphics_fixture.h"
#include "support/program.h"
#include "support/screen.h"
#include "world/level_fixture.h"
#include "world/player.h"
#include "world/statics.h"
#include "world/world.h"
#include "writers/pagefile.h"

namespace {

// Demo timing -------------------------------------------------------------------------

struct DemoTimingCase {
    const char* name;
    std::uint32_t elapsedMs;  // since the last frame's timing
    std::uint64_t sleptMs;
};

class DemoTiming : public ::testing::TestWithParam<DemoTimingCase> {};

TEST_P(DemoTiming, IsAlwaysFourTicsAndSleepsOnlyWhatIsLeftOfThem) {
    const DemoTimingCase& c = GetParam();
    UseManualClock(10000, 0);
    lastTickStamp = GetTimeCount();
    AdvanceManualClock(c.elapsedMs);
    ResetSleptMilliseconds();
    frameTics = 1;
    CalcDemoFrameTics();
    EXPECT_EQ(frameTics, 4);
    EXPECT_EQ(SleptMilliseconds(), c.sleptMs);
    EXPECT_EQ(lastTickStamp, GetTimeCount());
}

INSTANTIATE_TEST_SUITE_P(Frames, DemoTiming,
                         ::testing::Values(DemoTimingCase{"FastMachineWaitsFourTics", 0, 57},
                                           DemoTimingCase{"HalfwaySleepsTheRest", 30, 28},
                                           DemoTimingCase{"SlowMachineSkipsTheSleep", 300, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Demo records ----------------------------------------------------------------------------

class DemoRecords : public ::testing::Test {
protected:
    void SetUp() override {
        UseManualClock(0, 0);
        lastTickStamp = -100;  // never a sleep
        exitReason = 0;
        std::memset(buttonsDown, 0, sizeof buttonsDown);
    }
    void Play(const std::vector<std::uint8_t>& records) {
        demo = records;
        demoPtr = demo.data();
        demoEnd = demo.data() + demo.size();
    }
    std::vector<std::uint8_t> demo;
};

TEST_F(DemoRecords, GiveButtonsZeroToSevenAndMovementForFourTics) {
    Play({0b10001001, 0xFD, 100, 0x00, 0x7F, 0x80});
    ReadDemoControls();
    EXPECT_TRUE(buttonsDown[buttonAttack]);
    EXPECT_TRUE(buttonsDown[buttonUse]);
    EXPECT_TRUE(buttonsDown[buttonWeapon4]);
    EXPECT_FALSE(buttonsDown[buttonRun]);
    EXPECT_EQ(moveX, -12);
    EXPECT_EQ(moveY, 400);
    EXPECT_EQ(exitReason, 0);

    ReadDemoControls();
    EXPECT_TRUE(buttonsPrev[buttonAttack]);
    EXPECT_FALSE(buttonsDown[buttonAttack]);
    EXPECT_EQ(moveX, 127 * 4);
    EXPECT_EQ(moveY, -128 * 4);
    EXPECT_EQ(exitReason, 1);  // the last record ends the demo
}

TEST_F(DemoRecords, AShortLastRecordIsNeverRead) {
    // Two bytes after the only whole record: a length that is not 3n.
    Play({0x01, 0x00, 0x00, 0x01, 0x05});
    ReadDemoControls();
    EXPECT_EQ(exitReason, 0);
    ReadDemoControls();
    EXPECT_EQ(exitReason, 1);
    EXPECT_FALSE(buttonsDown[buttonAttack]);
    EXPECT_EQ(demoPtr, demo.data() + 3);
}

// Flash palettes ------------------------------------------------------------------------------

TEST(FlashPalettes, MoveEachColourTowardRedOrYellowTruncatingTowardZero) {
    InitFlashPalettes();
    struct Case {
        const SDL_Color* palette;
        int colour;
        int r, g, b;
    };
    // Colour 0 is black, 2 is (0, 170, 0), 4 is (170, 0, 0), 15 is white.
    const Case cases[] = {
        {redFlashPalettes[0], 0, 32, 0, 0},
        {redFlashPalettes[5], 0, 192, 0, 0},
        {redFlashPalettes[0], 4, 180, 0, 0},
        {redFlashPalettes[0], 2, 32, 149, 0},  // 170 - 21.25 is 149, not 148
        {yellowFlashPalettes[2], 0, 38, 37, 0},
        {yellowFlashPalettes[2], 15, 255, 254, 217},
    };
    for (const Case& c : cases) {
        const SDL_Color& colour = c.palette[c.colour];
        EXPECT_EQ(colour.r, c.r) << "colour " << c.colour;
        EXPECT_EQ(colour.g, c.g) << "colour " << c.colour;
        EXPECT_EQ(colour.b, c.b) << "colour " << c.colour;
    }
}

// Which flash a palette upload is: 'R'/'Y' and the level, "game", or "other".
std::string NameOf(const SDL_Color* palette) {
    const std::size_t size = 256 * sizeof(SDL_Color);
    for (int i = 0; i < kRedFlashLevels; ++i) {
        if (std::memcmp(palette, redFlashPalettes[i], size) == 0) return "R" + std::to_string(i + 1);
    }
    for (int i = 0; i < kYellowFlashLevels; ++i) {
        if (std::memcmp(palette, yellowFlashPalettes[i], size) == 0) return "Y" + std::to_string(i + 1);
    }
    if (std::memcmp(palette, gamePalette, size) == 0) return "game";
    return "other";
}

std::vector<std::string> Repeated(const std::string& name, int count) { return std::vector<std::string>(count, name); }

std::vector<std::string> Joined(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

struct FlashCase {
    const char* name;
    int damage;
    bool pickup;
    int tics;
    std::vector<std::string> palettes;  // one upload per frame, until the game palette is back
};

class FlashLevels : public ::testing::TestWithParam<FlashCase> {
protected:
    void SetUp() override {
        InitFlashPalettes();
        ResetFlashes();
        VL_SetPaletteObserver([this](const SDL_Color* palette) { seen.push_back(NameOf(palette)); });
    }
    void TearDown() override { VL_SetPaletteObserver(nullptr); }
    std::vector<std::string> seen;
};

TEST_P(FlashLevels, FollowWhatIsLeftAndRedWinsOverYellow) {
    const FlashCase& c = GetParam();
    if (c.pickup) BeginPickupFlash();
    if (c.damage > 0) AddDamageFlash(c.damage);
    frameTics = c.tics;
    for (int frame = 0; frame < 60; ++frame) StepFlashes();
    EXPECT_EQ(seen, c.palettes);
    EXPECT_FALSE(flashActive);
}

INSTANTIATE_TEST_SUITE_P(
    Counts, FlashLevels,
    ::testing::Values(
        // 35 points: level 4 at once, fading out over 35 tics.
        FlashCase{"ThirtyFiveDamagePoints", 35, false, 1,
                  Joined({Repeated("R4", 6), Repeated("R3", 10), Repeated("R2", 10), Repeated("R1", 9), {"game"}})},
        // A pickup: level 3 while 12 or more tics remain, 2 from 11 to 6, 1 below.
        FlashCase{"PickupEighteenTics", 0, true, 1,
                  Joined({Repeated("Y3", 7), Repeated("Y2", 6), Repeated("Y1", 5), {"game"}})},
        // Both at once: the red shows while it lasts, then what is left of the yellow.
        FlashCase{"RedOverYellow", 10, true, 1,
                  Joined({{"R2"}, Repeated("R1", 9), Repeated("Y2", 3), Repeated("Y1", 5), {"game"}})},
        FlashCase{"LongFrames", 35, false, 10, {"R4", "R3", "R2", "R1", "game"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Flashes, EndingPutsTheGamePaletteBackOnlyWhenAFlashShows) {
    InitFlashPalettes();
    ResetFlashes();
    int uploads = 0;
    VL_SetPaletteObserver([&](const SDL_Color*) { ++uploads; });
    EndFlashes();
    EXPECT_EQ(uploads, 0);
    AddDamageFlash(5);
    frameTics = 1;
    StepFlashes();
    EndFlashes();
    EXPECT_EQ(uploads, 2);
    EXPECT_EQ(std::memcmp(currentPalette, gamePalette, sizeof currentPalette), 0);
    VL_SetPaletteObserver(nullptr);
}

// Whole levels through the loop -------------------------------------------------------------

// A demo frame: buttons 0..7, then movement per tic.
struct DemoFrame {
    std::uint8_t buttons;
    std::int8_t moveX;
    std::int8_t moveY;
};
constexpr std::uint8_t kUse = 1 << buttonUse;

class Loop : public worldtest::LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        OpenTestScreen(320, 200);
        ResetGraphics();
        InstallBlockFont(1, 8, 4);  // the message line's font
        LoadPages();
        BuildTrigTables();
        InitWallPageTables();
        SetViewWindow(304, 144);
        UseManualClock(0, 1);
        IN_PumpEvents();
        IN_ResetKeys();
        IN_DefaultBindings();
        InitFlashPalettes();
        progress.health = 100;
        progress.ammo = 8;
        progress.lives = 3;
        progress.bestWeapon = progress.weapon = progress.chosenWeapon = 1;
        progress.difficulty = 2;
        startGameRequested = false;
        // The player faces north at (5, 5); a table is north of it and the
        // exit switch east.
        DrawWalls({"#######", "#bbbbb#", "#bbbbb#", "#bbbbb#", "#bbbbb#", "#bbbbb#", "#######"}, 2, 2);
        SetWallCode(6, 5, 21);
        PutObject(5, 5, 19);
    }
    void TearDown() override {
        demoPlayback = false;
        IN_UseTestJoystick(nullptr);
        PM_FreePageFile();
    }
    // The render tests' wall and door textures, so that every frame is drawn,
    // with wall codes up to 22 (the exit switch, thrown or not).
    static bk::PageFileContent Pages() {
        bk::PageFileContent content = renderfloors::FixturePages();
        const bk::WallTexture plain = content.walls[0];
        content.walls.insert(content.walls.end() - 8, 2 * (22 - renderfloors::kPlainWalls), plain);
        return content;
    }
    static void LoadPages() {
        ScratchDir dir;
        char saved[PATH_MAX];
        ASSERT_NE(getcwd(saved, sizeof saved), nullptr);
        std::strcpy(dataExtension, "bk6");
        bk::WritePageFile(dir.path(), "bk6", Pages());
        ASSERT_EQ(chdir(dir.path().c_str()), 0);
        PM_FreePageFile();
        PM_LoadPageFile();
        ASSERT_EQ(chdir(saved), 0);
    }
    void PlayDemo(const std::vector<DemoFrame>& frames) {
        demo.clear();
        for (const DemoFrame& f : frames) {
            demo.push_back(f.buttons);
            demo.push_back(static_cast<std::uint8_t>(f.moveX));
            demo.push_back(static_cast<std::uint8_t>(f.moveY));
        }
        demoPtr = demo.data();
        demoEnd = demo.data() + demo.size();
        demoPlayback = true;
        LevelLoop();
    }
    std::size_t FramesPlayed() const { return static_cast<std::size_t>(demoPtr - demo.data()) / 3; }
    std::vector<std::uint8_t> demo;
};

// Take the booby trap, turn to face east (5 frames of 20 degrees), release,
// throw the switch, then a few idle frames that are never reached.
const std::vector<DemoFrame> kTrapThenSwitch = {
    {kUse, 0, 0}, {0, 100, 0}, {0, 100, 0}, {0, 100, 0}, {0, 100, 0}, {0, 100, 0},
    {kUse, 0, 0}, {0, 0, 0},   {0, 0, 0},   {0, 0, 0},
};

TEST_F(Loop, ThrowingTheSwitchEndsTheLevelAndPutsTheGamePaletteBack) {
    Build();
    PlaceStatic(5, 4, 93);  // a booby-trapped table
    PlayDemo(kTrapThenSwitch);
    EXPECT_EQ(exitReason, 1);
    EXPECT_EQ(FramesPlayed(), 7u);
    EXPECT_EQ(tileMap[6][5], 22);
    EXPECT_EQ(progress.health, 70);
    EXPECT_EQ(playerObject->angleDeg, 350);
    EXPECT_EQ(progress.levelTics, 7 * 4);
    // The red flash was still on; leaving ends it.
    EXPECT_FALSE(flashActive);
    EXPECT_EQ(std::memcmp(currentPalette, gamePalette, sizeof currentPalette), 0);
}

TEST_F(Loop, DyingLeavesAtOnceAndKeepsTheRedFlashForTheDeathSequence) {
    Build();
    PlaceStatic(5, 4, 93);
    progress.health = 20;
    PlayDemo(kTrapThenSwitch);
    EXPECT_EQ(exitReason, 2);
    EXPECT_EQ(FramesPlayed(), 1u);
    EXPECT_TRUE(flashActive);
    EXPECT_EQ(std::memcmp(currentPalette, redFlashPalettes[3], sizeof currentPalette), 0);
}

TEST_F(Loop, ADemoRunsOutWithLevelCompleted) {
    Build();
    PlayDemo({{0, 0, -50}, {0, 0, -50}, {0, 0, -50}});
    EXPECT_EQ(exitReason, 1);
    EXPECT_EQ(FramesPlayed(), 3u);
    // Forward at 50 a tic for 12 tics, 150 units each.
    EXPECT_EQ(playerObject->posY, TileCentre(5) - 12 * 50 * 150);
}

TEST_F(Loop, AButtonDuringADemoInterruptsIt) {
    Build();
    int reads = 0;
    // The button goes down on the fifth read and is let go on the next.
    IN_UseTestJoystick([&reads] {
        ++reads;
        return TestJoystickState{reads == 5 ? 1u : 0u, 0, 0};
    });
    PlayDemo(std::vector<DemoFrame>(50, DemoFrame{0, 0, 0}));
    EXPECT_EQ(exitReason, 7);
    EXPECT_LT(FramesPlayed(), 50u);
}

TEST_F(Loop, KeyboardPlayWalksTheLevelUntilTheSwitch) {
    Build();
    keyDown[SDLK_SPACE] = true;
    playerObject->angleDeg = 0;  // facing the switch
    LevelLoop();
    EXPECT_EQ(exitReason, 1);
    EXPECT_EQ(tileMap[6][5], 22);
    EXPECT_GT(progress.levelTics, 0);
    keyDown[SDLK_SPACE] = false;
}

// In-game keys ------------------------------------------------------------------------------

class InGameKeys : public ::testing::Test {
protected:
    void SetUp() override {
        OpenTestScreen(320, 200);
        ResetGraphics();
        IN_PumpEvents();
        IN_ResetKeys();
        IN_DefaultBindings();
        std::memset(buttonsDown, 0, sizeof buttonsDown);
        demoPlayback = false;
        pauseRequested = false;
        progress = GameProgress{};
        progress.health = 40;
        progress.ammo = 3;
        progress.score = 12345;
        progress.levelTics = 700;
        progress.bestWeapon = progress.weapon = progress.chosenWeapon = 1;
        InstallBlockFont(2, 8, 4);
        // A key pressed and let go once the wait for input has begun (the
        // second look at the buttons is the first test of the wait).
        IN_UseTestJoystick([this] {
            if (++reads == 2) {
                PushKey(SDLK_SPACE, true);
                PushKey(SDLK_SPACE, false);
            }
            return TestJoystickState{};
        });
    }
    void TearDown() override {
        IN_UseTestJoystick(nullptr);
        IN_ResetKeys();
    }
    static void Hold(std::initializer_list<int> keys) {
        for (int key : keys) keyDown[key] = true;
    }
    int reads = 0;
};

TEST_F(InGameKeys, MLIGivesEverythingAndCostsTheHighScore) {
    Hold({SDLK_m, SDLK_l, SDLK_i});
    CheckInGameKeys();
    EXPECT_EQ(progress.health, 100);
    EXPECT_EQ(progress.ammo, 99);
    EXPECT_EQ(progress.beltAmmo, 200);
    EXPECT_EQ(progress.keys, 3);
    EXPECT_EQ(progress.score, 0);
    EXPECT_EQ(progress.levelTics, 700 + 42000);
    EXPECT_EQ(progress.bestWeapon, 3);
    EXPECT_EQ(progress.weapon, 3);
    EXPECT_GE(reads, 2);  // it waited for input
    EXPECT_FALSE(keyDown[SDLK_m]);  // keys released, so it does not repeat
    EXPECT_EQ(graphicsChunks[2], nullptr);  // the font is released after the box
}

TEST_F(InGameKeys, BATShowsTheCreditsAndChangesNothing) {
    Hold({SDLK_b, SDLK_a, SDLK_t});
    const std::vector<std::uint8_t> before = SurfacePixels(drawBuffer);
    CheckInGameKeys();
    EXPECT_NE(SurfacePixels(drawBuffer), before);  // the box was drawn
    EXPECT_EQ(progress.score, 12345);
    EXPECT_EQ(progress.health, 40);
    EXPECT_GE(reads, 2);
}

TEST_F(InGameKeys, NothingWhileFadedOutOrDuringADemo) {
    Hold({SDLK_m, SDLK_l, SDLK_i});
    paletteFaded = true;
    CheckInGameKeys();
    EXPECT_EQ(progress.health, 40);
    paletteFaded = false;
    demoPlayback = true;
    CheckInGameKeys();
    EXPECT_EQ(progress.health, 40);
    demoPlayback = false;
}

TEST_F(InGameKeys, PauseShowsThePausedPictureUntilAButtonAndRestartsTheClock) {
    InstallNumberedTiles();
    for (int chunk = kFirstLatchedPicture; chunk <= kLastLatchedPicture; ++chunk) {
        InstallPlainPicture(chunk, 16, 8, static_cast<std::uint8_t>(chunk));
    }
    VH_BuildLatches();
    UseManualClock(5000, 0);
    lastTickStamp = 0;
    buttonsDown[buttonPause] = true;  // the pause button, as the Pause key sets pauseRequested
    CheckInGameKeys();
    EXPECT_EQ(BufferPixel(128, 64), 145);
    EXPECT_EQ(BufferPixel(127, 64), 0);
    EXPECT_FALSE(pauseRequested);
    EXPECT_GE(reads, 2);
    EXPECT_EQ(lastTickStamp, GetTimeCount());
}

// Esc, the menu button and the function keys open the control panel: its
// tests play them (tests/ui/controlpanel_test.cpp).

// Message line ------------------------------------------------------------------------------

TEST(ViewMessage, ShowsForOneHundredFiftyTicsCutAtFortyTwoCharacters) {
    messageTics = 0;
    ShowViewMessage("Got a key from a table.");
    EXPECT_STREQ(progress.messageText, "Got a key from a table.");
    EXPECT_EQ(messageTics, 150);

    const std::string tooLong(60, 'x');
    ShowViewMessage(tooLong.c_str());
    EXPECT_EQ(std::string(progress.messageText), std::string(42, 'x'));
}

// New game ----------------------------------------------------------------------------------

TEST(NewGame, StartsFromAFreshRecordWithThePistolAndThreeLives) {
    progress.score = 999;
    progress.startScore = 500;
    progress.floorIndex = 6;
    progress.keys = 3;
    progress.levelTics = 1234;
    startGameRequested = false;
    BeginNewGame(3, 4);
    EXPECT_TRUE(startGameRequested);
    EXPECT_EQ(progress.difficulty, 3);
    EXPECT_EQ(progress.episode, 4);
    EXPECT_EQ(progress.floorIndex, 0);
    EXPECT_EQ(progress.score, 0);
    EXPECT_EQ(progress.startScore, 0);
    EXPECT_EQ(progress.nextExtraLife, 40000);
    EXPECT_EQ(progress.health, 100);
    EXPECT_EQ(progress.ammo, 8);
    EXPECT_EQ(progress.beltAmmo, 0);
    EXPECT_EQ(progress.bestWeapon, 1);
    EXPECT_EQ(progress.weapon, 1);
    EXPECT_EQ(progress.chosenWeapon, 1);
    EXPECT_EQ(progress.lives, 3);
    EXPECT_EQ(progress.keys, 0);
    EXPECT_EQ(progress.levelTics, 0);
    startGameRequested = false;
}

}  // namespace
