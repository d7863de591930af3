// The control panel played with keys, as a player uses it, on the stock data
// set: what each screen does to the game (the new game's episode and
// difficulty, sound modes, bindings, the view size, ending and quitting), the
// slot names read at start-up, and golden images of the screens.
#include <fcntl.h>
#include <sys/stat.h>

#include "base/random.h"
#include "frame/config.h"
#include "frame/savegame.h"
#include "support/exit_watch.h"
#include "ui/controlpanel_fixture.h"

namespace {

using panel::StockPanel;
using panel::Tap;

constexpr Tap kUp{SDLK_UP}, kDown{SDLK_DOWN}, kLeft{SDLK_LEFT}, kRight{SDLK_RIGHT};
constexpr Tap kEnter{SDLK_RETURN}, kEsc{SDLK_ESCAPE};
constexpr Tap kYes{SDLK_y}, kNo{SDLK_n};

// New game ---------------------------------------------------------------------------------

struct NewGameCase {
    const char* name;
    std::vector<Tap> moves;  // on the episode screen, then the difficulty screen
    int episode;
    int difficulty;
};

const NewGameCase kNewGameCases[] = {
    {"FirstEpisodeEasiest", {kEnter, kUp, kUp, kEnter}, 0, 0},
    {"ThirdEpisodeHardest", {kDown, kDown, kEnter, kDown, kEnter}, 2, 3},
    {"UpWrapsToTheSixthEpisode", {kUp, kEnter, kEnter}, 5, 2},
    {"DifficultyWrapsFromTheLast", {kEnter, kDown, kDown, kEnter}, 0, 0},
};

TEST_F(StockPanel, TheEpisodeAndDifficultyChosenReachTheNewGame) {
    for (const NewGameCase& c : kNewGameCases) {
        SCOPED_TRACE(c.name);
        Fresh();
        std::vector<Tap> taps = {{SDLK_n}, kEnter};  // "N" jumps to "New Game"
        taps.insert(taps.end(), c.moves.begin(), c.moves.end());
        Play(taps);
        progress.score = 999;
        RunControlPanel(0);
        EXPECT_TRUE(ScriptFinished());
        EXPECT_TRUE(startGameRequested);
        EXPECT_EQ(progress.episode, c.episode);
        EXPECT_EQ(progress.difficulty, c.difficulty);
        EXPECT_EQ(progress.score, 0);
        EXPECT_EQ(progress.lives, 3);
    }
}

struct AvailabilityCase {
    const char* name;
    const char* available;  // six flags
    int downs;              // episode lines moved down to
    int startedEpisode;     // -1: refused (the script then takes episode 1)
};

const AvailabilityCase kAvailabilityCases[] = {
    {"OneEpisodeSetRefusesTheSecond", "\1\0\0\0\0\0", 1, -1},
    {"ThreeEpisodeSetOffersTheThird", "\1\1\1\0\0\0", 2, 2},
    {"ThreeEpisodeSetRefusesTheFourth", "\1\1\1\0\0\0", 3, -1},
    {"SixEpisodeSetOffersTheSixth", "\1\1\1\1\1\1", 5, 5},
};

TEST_F(StockPanel, TheEpisodesOfferedFollowTheDataSet) {
    for (const AvailabilityCase& c : kAvailabilityCases) {
        SCOPED_TRACE(c.name);
        Fresh();
        std::memcpy(episodeAvailable, c.available, 6);
        std::vector<Tap> taps = {{SDLK_n}, kEnter};
        for (int i = 0; i < c.downs; ++i) taps.push_back(kDown);
        taps.push_back(kEnter);
        if (c.startedEpisode < 0) {
            // Refused: the episode screen is back, with the cursor where it was.
            for (int i = 0; i < c.downs; ++i) taps.push_back(kUp);
            taps.push_back(kEnter);
        }
        taps.push_back(kEnter);  // the difficulty
        Play(taps);
        RunControlPanel(0);
        EXPECT_TRUE(ScriptFinished());
        EXPECT_TRUE(startGameRequested);
        EXPECT_EQ(progress.episode, c.startedEpisode < 0 ? 0 : c.startedEpisode);
    }
}

TEST_F(StockPanel, BackingOutOfTheDifficultyReturnsToTheEpisodes) {
    Play({{SDLK_n}, kEnter, kEnter, kEsc, kDown, kEnter, kEnter});
    RunControlPanel(0);
    EXPECT_TRUE(startGameRequested);
    EXPECT_EQ(progress.episode, 1);
}

TEST_F(StockPanel, ANewGameDuringPlayAsksFirst) {
    StartPlaying(0);
    progress.score = 500;
    // No keeps the game; the second time yes starts the new one.
    Play({{SDLK_n}, kEnter, kDown, kEnter, kNo, kDown, kEnter, kYes, kEnter});
    RunControlPanel(SDLK_ESCAPE);
    EXPECT_TRUE(ScriptFinished());
    EXPECT_TRUE(startGameRequested);
    EXPECT_EQ(progress.episode, 2);
    EXPECT_EQ(progress.score, 0);
}

// Sound ---------------------------------------------------------------------------------------

struct SoundCase {
    const char* name;
    int downs;  // from the first line; the cursor skips the lines that cannot be chosen
    std::int32_t effects, digitized, music;  // the modes before
    std::int32_t effectsAfter, digitizedAfter, musicAfter;
};

const SoundCase kSoundCases[] = {
    {"EffectsOnTheChipPastThePCSpeaker", 1, 0, 0, 0, 2, 0, 0},
    {"EffectsOff", 0, 2, 0, 0, 0, 0, 0},
    {"DigitizedOff", 2, 0, 2, 0, 0, 0, 0},
    {"DigitizedOnPastTheSoundSource", 3, 0, 0, 0, 0, 2, 0},
    {"MusicOff", 4, 0, 0, 1, 0, 0, 0},
    {"MusicOn", 5, 0, 0, 0, 0, 0, 1},
};

TEST_F(StockPanel, EachSoundLineSetsItsMode) {
    for (const SoundCase& c : kSoundCases) {
        SCOPED_TRACE(c.name);
        Fresh();
        fmChipPresent = true;
        digiDevicePresent = true;
        SD_SetSoundMode(c.effects);
        SD_SetDigitizedMode(c.digitized);
        SD_SelectMusicMode(c.music);
        CA_LoadSoundsForMode(soundMode);
        std::vector<Tap> taps(static_cast<std::size_t>(c.downs), kDown);
        taps.push_back(kEnter);
        taps.push_back(kEsc);
        Play(taps);
        RunControlPanel(SDLK_F4);
        EXPECT_TRUE(ScriptFinished());
        EXPECT_EQ(soundMode, c.effectsAfter);
        EXPECT_EQ(digiMode, c.digitizedAfter);
        EXPECT_EQ(musicMode, c.musicAfter);
        EXPECT_EQ(menuMusicTrack, 14);  // the panel's song, started again for music on
        SD_PauseMusic();
    }
}

// Control and customize --------------------------------------------------------------------------

TEST_F(StockPanel, TheJoystickLineTogglesWhenAJoystickIsPresent) {
    IN_UseTestJoystick([] { return TestJoystickState{}; });
    useJoystick = false;
    // The cursor starts on the first enabled line: the joystick's.
    Play({kEnter, kEnter, kEsc});
    RunControlPanel(SDLK_F6);
    EXPECT_TRUE(ScriptFinished());
    EXPECT_FALSE(useJoystick);  // on, then off again
    Play({kEnter, kEsc});
    RunControlPanel(SDLK_F6);
    EXPECT_TRUE(useJoystick);
}

struct BindCase {
    const char* name;
    std::vector<Tap> taps;  // on the customize screen
    std::vector<std::pair<int, int>> keys;   // (logical button, key) after
    std::vector<std::pair<int, int>> moves;  // (move key, key) after
};

const BindCase kBindCases[] = {
    // The keyboard row is the first enabled one; its columns are run, open,
    // fire, strafe.
    {"OpenOnE", {kEnter, kRight, kEnter, {SDLK_e}, kEsc, kEsc}, {{buttonUse, SDLK_e}, {buttonRun, SDLK_LSHIFT}}, {}},
    {"StrafeByWrappingLeft", {kEnter, kLeft, kEnter, {SDLK_s}, kEsc, kEsc}, {{buttonStrafe, SDLK_s}}, {}},
    {"FireOnTheOpenKeySwapsThem",
     {kEnter, kRight, kRight, kEnter, {SDLK_SPACE}, kEsc, kEsc},
     {{buttonAttack, SDLK_SPACE}, {buttonUse, SDLK_LCTRL}},
     {}},
    {"EscapeCancelsTheBinding", {kEnter, kEnter, kEsc, kEsc, kEsc}, {{buttonRun, SDLK_LSHIFT}}, {}},
    {"ForwardOnW", {kDown, kEnter, kRight, kRight, kEnter, {SDLK_w}, kEsc, kEsc}, {}, {{moveUp, SDLK_w}, {moveDown, SDLK_DOWN}}},
    {"ForwardOnTheLeftKeySwapsThem",
     {kDown, kEnter, kRight, kRight, kEnter, {SDLK_LEFT}, kEsc, kEsc},
     {},
     {{moveUp, SDLK_LEFT}, {moveLeft, SDLK_UP}}},
};

TEST_F(StockPanel, ABindingTakesEffectAndSurvivesARestart) {
    for (const BindCase& c : kBindCases) {
        SCOPED_TRACE(c.name);
        Fresh();
        std::vector<Tap> taps = {kEnter};  // "Customize controls", the only enabled line
        taps.insert(taps.end(), c.taps.begin(), c.taps.end());
        taps.push_back(kEsc);  // leave the control screen
        Play(taps);
        RunControlPanel(SDLK_F6);
        EXPECT_TRUE(ScriptFinished());
        auto check = [&c](const char* when) {
            for (const auto& [logical, key] : c.keys) EXPECT_EQ(keyBindings[logical], key) << when << " button " << logical;
            for (const auto& [move, key] : c.moves) EXPECT_EQ(moveKeys[move], key) << when << " move " << move;
        };
        check("in the panel");

        // The configuration keeps it for the next start.
        SaveSettings();
        IN_DefaultBindings();
        LoadSettings();
        check("after a restart");
    }
}

TEST(KeyNames, FollowTheKeyCodes) {
    const std::pair<int, const char*> kNames[] = {
        {8, "BkSp"},    {9, "Tab"},    {13, "Return"}, {19, "Pause"},   {27, "Esc"},  {32, "Space"},
        {33, "!"},      {37, "?"},     {49, "1"},      {65, "A"},       {97, "a"},    {126, "~"},
        {127, "?"},     {0, "?"},      {271, "Enter"}, {273, "Up"},     {281, "PgDn"}, {282, "F1"},
        {293, "F12"},   {294, "?"},    {300, "NumLk"}, {304, "Shift"},  {308, "Alt"}, {316, "PrtSc"},
        {321, "?"},     {322, "Undo"}, {-1, "?"},      {400, "?"},
    };
    for (const auto& [code, name] : kNames) EXPECT_STREQ(KeyName(code), name) << code;
}

// Change view -------------------------------------------------------------------------------------

struct ViewCase {
    const char* name;
    std::vector<Tap> taps;
    int size;
};

const ViewCase kViewCases[] = {
    {"GrowToTheWholeScreen", {kUp, kRight, kUp, kEnter}, 21},
    {"ShrinkByTwo", {kDown, kLeft, kEnter}, 17},
    {"EscapeKeepsTheSize", {kDown, kDown, kEsc}, 19},
    {"NotBelowOne", std::vector<Tap>(20, kDown), 1},
};

TEST_F(StockPanel, TheViewSizeChosenSetsTheViewWindow) {
    for (const ViewCase& c : kViewCases) {
        SCOPED_TRACE(c.name);
        Fresh();
        std::vector<Tap> taps = c.taps;
        if (c.size == 1) taps.push_back(kEnter);
        Play(taps);
        RunControlPanel(SDLK_F5);
        EXPECT_TRUE(ScriptFinished());
        EXPECT_EQ(viewSize, c.size);
        const ViewWindowSize expected = ViewWindowForSize(c.size);
        EXPECT_EQ(viewWidth, expected.width / 16 * 16);
        EXPECT_EQ(viewHeight, expected.height / 2 * 2);
    }
}

// Ending and quitting ------------------------------------------------------------------------------

TEST(QuitMessages, IndexRule) {
    struct { int first, second, index; } cases[] = {
        {0, 0, 0}, {7, 0, 7}, {8, 0, 0}, {15, 0, 7}, {255, 0, 7},
        {8, 1, 8}, {15, 1, 8}, {255, 255, 8}, {7, 1, 0}, {0xF7, 3, 0}, {9, 1, 8},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QuitMessageIndex(c.first, c.second), c.index) << c.first << "," << c.second;
    }
    // Every index the rule gives has its message.
    for (int a = 0; a < 256; ++a) {
        for (int b = 0; b < 2; ++b) {
            const int index = QuitMessageIndex(a, b);
            ASSERT_GE(index, 0);
            ASSERT_LT(index, kQuitMessageCount);
        }
    }
}

TEST_F(StockPanel, EndGameFromTheMenuEndsItAndTheMenuShowsViewScoresAgain) {
    StartPlaying(0);
    Play({{SDLK_e}, kEnter, kYes});  // "E" jumps to "End Game"
    RunControlPanel(SDLK_ESCAPE);
    EXPECT_TRUE(ScriptFinished());
    EXPECT_EQ(exitReason, 2);
    EXPECT_EQ(progress.lives, 0);
    EXPECT_FALSE(startGameRequested);
    EXPECT_STREQ(mainMenuItems[7].text, "View Scores");
    EXPECT_NE(mainMenuItems[7].routine, nullptr);
}

TEST_F(StockPanel, F7AsksBeforeEndingTheGame) {
    StartPlaying(0);
    Play({kNo});
    RunControlPanel(SDLK_F7);
    EXPECT_EQ(exitReason, 0);
    EXPECT_EQ(progress.lives, 3);
    Play({kYes});
    RunControlPanel(SDLK_F7);
    EXPECT_EQ(exitReason, 2);
    EXPECT_EQ(progress.lives, 0);
}

TEST_F(StockPanel, BackToGameLeavesThePlayGoingOn) {
    StartPlaying(0);
    Play({{SDLK_b}, kEnter});
    RunControlPanel(SDLK_ESCAPE);
    EXPECT_TRUE(ScriptFinished());
    EXPECT_FALSE(startGameRequested);
    EXPECT_FALSE(restoredFromSave);
    EXPECT_EQ(exitReason, 0);
}

TEST_F(StockPanel, BackToDemoAtTheTitleStartsNoGame) {
    Play({{SDLK_b}, kEnter});
    RunControlPanel(0);
    EXPECT_FALSE(startGameRequested);
    EXPECT_FALSE(restoredFromSave);
    EXPECT_EQ(menuMusicTrack, 7);  // the title's song again
}

TEST_F(StockPanel, EscapeInPlayOpensThePanelAndTheMusicGoesOn) {
    StartPlaying(0);
    musicMode = 0;
    paletteFaded = false;
    lastKeyCode = SDLK_ESCAPE;
    // Escape in the menu asks to quit; N keeps playing; then back to the game.
    Play({kEsc, kNo, {SDLK_b}, kEnter});
    CheckInGameKeys();
    EXPECT_TRUE(ScriptFinished());
    EXPECT_EQ(exitReason, 0);
    EXPECT_FALSE(startGameRequested);
}

TEST_F(StockPanel, TheMenuButtonOpensTheMainMenu) {
    StartPlaying(0);
    paletteFaded = false;
    buttonsDown[buttonMenu] = true;
    Play({{SDLK_b}, kEnter});
    CheckInGameKeys();
    buttonsDown[buttonMenu] = false;
    EXPECT_TRUE(ScriptFinished());
    EXPECT_EQ(exitReason, 0);
}

TEST_F(StockPanel, QuitWithYesEndsTheProgramNormally) {
    EXPECT_EXIT(
        {
            WatchExit(true);
            Play({kEsc, kYes});
            RunControlPanel(0);
        },
        ::testing::ExitedWithCode(0), "");
}

// Slots ---------------------------------------------------------------------------------------------

TEST_F(StockPanel, SlotNamesComeFromTheFilesThatOpen) {
    auto put = [](int slot, const std::string& bytes) {
        const int file = open(SlotName(slot).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(file, 0);
        ASSERT_EQ(write(file, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        close(file);
    };
    std::string first = "First floor";
    first.resize(32, '\0');
    put(0, first + "the game");
    put(2, "Short");                      // shorter than a name
    put(3, std::string(40, 'x'));         // no terminator in the 32 bytes
    put(4, std::string("Tab\there", 8));  // a control character
    put(5, "");                           // empty
    ASSERT_EQ(mkdir(SlotName(6).c_str(), 0755), 0);   // a directory
    ASSERT_EQ(mkfifo(SlotName(7).c_str(), 0644), 0);  // a pipe would block a plain open

    ReadSaveSlots();
    const struct { bool used; const char* name; } expected[kSaveSlotCount] = {
        {true, "First floor"}, {false, ""}, {true, "Short"}, {true, "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"},
        {true, "Tab?here"},    {true, ""},  {false, ""},     {false, ""}, {false, ""}, {false, ""},
    };
    for (int slot = 0; slot < kSaveSlotCount; ++slot) {
        EXPECT_EQ(saveSlotUsed[slot], expected[slot].used) << slot;
        EXPECT_STREQ(saveSlotNames[slot], expected[slot].name) << slot;
    }
    rmdir(SlotName(6).c_str());
}

TEST_F(StockPanel, QuickSaveWithoutAChosenSlotOpensTheSaveScreen) {
    StartPlaying(0);
    saveSlotUsed[0] = true;
    std::strcpy(saveSlotNames[0], "Old");
    Play({kEsc});
    RunControlPanel(SDLK_F8);
    EXPECT_TRUE(ScriptFinished());
    // The save screen was up: the black band of the menu screens across the
    // top, the menu red below it.
    const std::vector<std::uint8_t>& shown = ScreenBefore(0);
    EXPECT_EQ(shown[20 * 320 + 0], 0);
    EXPECT_EQ(shown[60 * 320 + 0], 41);
}

TEST_F(StockPanel, AFailedSaveLeavesTheSlotEmpty) {
    // The saved-game writer refuses (a directory stands where the file goes),
    // so the slot keeps no name.
    StartPlaying(0);
    ASSERT_EQ(mkdir(SlotName(0).c_str(), 0755), 0);
    // The first Escape leaves the slot screen, or the failure's message box
    // first if it waits for a key.
    Play({kEnter, {SDLK_a}, {SDLK_b}, kEnter, kEsc, kEsc, kEsc});
    RunControlPanel(SDLK_F2);
    EXPECT_FALSE(saveSlotUsed[0]);
    EXPECT_STREQ(saveSlotNames[0], "");
    rmdir(SlotName(0).c_str());
}

}  // namespace

namespace {

using panel::StockPanel;
using panel::Tap;

TEST_F(StockPanel, PauseInAMenuStopsTheMusicAndTheNextPauseLetsItGoOn) {
    const Tap pause{SDLK_PAUSE}, back{SDLK_b}, enter{SDLK_RETURN};
    Play({pause, back, enter});
    RunControlPanel(0);
    EXPECT_EQ(musicToggle, 0);
    Play({pause, back, enter});
    RunControlPanel(0);
    EXPECT_EQ(musicToggle, 1);
}

TEST_F(StockPanel, AConfigurationFoundTakesTheHighlightOffReadThis) {
    std::remove(configFileName);
    LoadSettings();
    EXPECT_EQ(mainMenuItems[6].active, itemSpecial);
    EXPECT_EQ(mainMenu.cursor, 6);
    SaveSettings();
    LoadSettings();
    EXPECT_EQ(mainMenuItems[6].active, itemNormal);
    EXPECT_EQ(mainMenu.cursor, 0);
}

}  // namespace

namespace {

using panel::StockPanel;
using panel::Tap;

TEST_F(StockPanel, F10AsksToQuitAndNoGoesBackToPlay) {
    StartPlaying(0);
    Play({{SDLK_n}});
    RunControlPanel(SDLK_F10);
    EXPECT_TRUE(ScriptFinished());
    EXPECT_EQ(windowH, 200);
    EXPECT_EQ(exitReason, 0);
    // The question stood over the view, in the upper 160 lines.
    const std::vector<std::uint8_t>& shown = ScreenBefore(0);
    int boxTop = -1;
    for (int y = 0; y < 240 && boxTop < 0; ++y) {
        if (shown[static_cast<std::size_t>(y) * 320 + 160] == 29) boxTop = y;
    }
    EXPECT_GT(boxTop, 0);
    EXPECT_LT(boxTop, 80);
}

TEST_F(StockPanel, QuickLoadWithoutAChosenSlotOpensTheLoadScreen) {
    StartPlaying(0);
    saveSlotUsed[1] = true;
    std::strcpy(saveSlotNames[1], "Somewhere");
    Play({{SDLK_ESCAPE}});
    RunControlPanel(SDLK_F9);
    EXPECT_TRUE(ScriptFinished());
    EXPECT_FALSE(restoredFromSave);
    EXPECT_EQ(exitReason, 0);
    const std::vector<std::uint8_t>& shown = ScreenBefore(0);
    EXPECT_EQ(shown[20 * 320 + 0], 0);   // the menu screens' band
    EXPECT_EQ(shown[60 * 320 + 0], 41);  // the menu red
}

}  // namespace
