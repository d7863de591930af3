// The handheld's services: its buttons as key presses and releases, the
// volume steps, the module and mixer commands against fakes, and screenshot
// names that never replace a file.
#include "platform/handheld.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/input.h"
#include "render/raycast.h"
#include "render/video.h"
#include "support/program.h"
#include "support/screen.h"
#include "world/world.h"

namespace {

// What the fakes saw, in order.
std::vector<std::string> calls;
// The result both device fakes return, so one switch makes the speed-up device and the mixer fail
// together.
bool deviceOpens = true;

void FakeCommand(const char* command) { calls.push_back(std::string("run ") + command); }
bool FakeSpeedUpDevice() {
    calls.push_back("open speed-up device");
    return deviceOpens;
}
// The call is recorded before the result is given, so a mixer that fails still shows up in the
// list.
bool FakeMixer(int level) {
    calls.push_back("mixer " + std::to_string(level));
    return deviceOpens;
}

class Handheld : public ::testing::Test {
protected:
    // Each test starts as the handheld build with the fakes installed, volume 30 and no button or
    // key held. The button rules depend on what is already held, so a leftover entry in buttonHeld
    // would change what the next press does.
    void SetUp() override {
        saved_ = progress;
        handheldServices = true;
        handheldSystem = {FakeCommand, FakeSpeedUpDevice, FakeMixer};
        calls.clear();
        deviceOpens = true;
        mixerVolume = 30;
        std::fill(std::begin(buttonHeld), std::end(buttonHeld), false);
        IN_ResetKeys();
        frameRateShown = false;
    }
    void TearDown() override {
        // The real commands go back in before handheldServices is turned off, so nothing after
        // this test reaches the fakes.
        handheldSystem = kRealHandheldSystem;
        handheldServices = false;
        mixerVolume = 30;
        screenshotCount = 0;
        std::fill(std::begin(buttonHeld), std::end(buttonHeld), false);
        IN_ResetKeys();
        frameRateShown = false;
        progress = saved_;
    }

private:
    // A full copy of the game's progress: the weapon cases write to the global one, and other
    // tests would see it.
    GameProgress saved_;
};

// Collects the whole key table, so a comparison catches a key left stuck down as well as one that
// is missing.
std::set<int> KeysDown() {
    std::set<int> down;
    for (int key = 0; key < kKeyCodeCount; ++key) {
        if (keyDown[key]) down.insert(key);
    }
    return down;
}

// Button rules ----------------------------------------------------------------------

struct Step {
    int button;
    bool down;
};

// The steps run in order and both results are read after the last one. lastKey is the last key
// pressed: a plain release leaves it alone, so B pressed and released still ends with left Shift.
// It is 0 when no key was pressed. The two weapon fields matter to the Y button.
struct ButtonCase {
    const char* name;
    std::vector<Step> steps;
    std::set<int> keys;  // held afterwards
    int lastKey;
    int chosenWeapon = 1;
    int bestWeapon = 1;
};

// Releasing one shoulder while the other is held presses the remaining one's strafe again, so
// lastKey changes there even though the last step is a release. Diagonals press the sideways key
// first and the vertical one second, which makes the vertical one lastKey. Y goes by the weapons:
// chosen 1 with best 3 presses key 3, while chosen 2 with best 2 starts over at key 1.
const ButtonCase kButtonCases[] = {
    {"BothShouldersGiveTabAndMap", {{shoulderRight, true}, {shoulderLeft, true}},
     {SDLK_TAB, SDLK_m}, SDLK_m},
    {"BothShouldersCancelTheStrafe", {{shoulderLeft, true}, {shoulderRight, true}},
     {SDLK_TAB, SDLK_m}, SDLK_m},
    {"APadDirectionTurnsUnderBothShoulders", {{padLeft, true}, {shoulderLeft, true}, {shoulderRight, true}},
     {SDLK_TAB, SDLK_m, SDLK_LEFT}, SDLK_LEFT},
    {"ReleasingTheLeftShoulderGivesTheRightOnesStrafeBack",
     {{shoulderRight, true}, {shoulderLeft, true}, {shoulderLeft, false}},
     {SDLK_LALT, SDLK_LEFT}, SDLK_LEFT},
    {"ReleasingTheRightShoulderGivesTheLeftOnesStrafeBack",
     {{shoulderLeft, true}, {shoulderRight, true}, {shoulderRight, false}},
     {SDLK_LALT, SDLK_RIGHT}, SDLK_RIGHT},
    {"RightShoulderStrafesLeft", {{shoulderRight, true}}, {SDLK_LALT, SDLK_LEFT}, SDLK_LEFT},
    {"APadDirectionOverridesTheShoulder", {{shoulderRight, true}, {padRight, true}},
     {SDLK_RIGHT}, SDLK_RIGHT},
    {"PadUpLeftIsLeftAndUp", {{padUpLeft, true}}, {SDLK_LEFT, SDLK_UP}, SDLK_UP},
    {"ReleasingUpLeftWithUpHeldKeepsUp", {{padUpLeft, true}, {padUp, true}, {padUpLeft, false}},
     {SDLK_UP}, SDLK_UP},
    {"PadDownRightIsRightAndDown", {{padDownRight, true}}, {SDLK_RIGHT, SDLK_DOWN}, SDLK_DOWN},
    {"StartIsReturn", {{buttonStart, true}}, {SDLK_RETURN}, SDLK_RETURN},
    {"SelectIsEscape", {{buttonSelect, true}}, {SDLK_ESCAPE}, SDLK_ESCAPE},
    {"StartAndSelectArePause", {{buttonStart, true}, {buttonSelect, true}},
     {SDLK_RETURN, SDLK_PAUSE}, SDLK_PAUSE},
    // Pause is released only once neither is held.
    {"ReleasingSelectWithStartHeldKeepsReturn",
     {{buttonStart, true}, {buttonSelect, true}, {buttonSelect, false}},
     {SDLK_RETURN, SDLK_PAUSE}, SDLK_PAUSE},
    {"ReleasingBothLetsPauseGo",
     {{buttonStart, true}, {buttonSelect, true}, {buttonSelect, false}, {buttonStart, false}},
     {}, SDLK_PAUSE},
    {"XFires", {{buttonX, true}}, {SDLK_LCTRL}, SDLK_LCTRL},
    {"AUses", {{buttonA, true}}, {SDLK_SPACE}, SDLK_SPACE},
    {"BRuns", {{buttonB, true}}, {SDLK_n, SDLK_LSHIFT}, SDLK_LSHIFT},
    {"BReleased", {{buttonB, true}, {buttonB, false}}, {}, SDLK_LSHIFT},
    {"YAtTheBestWeaponGoesBackToTheFirst", {{buttonY, true}}, {SDLK_y, SDLK_1}, SDLK_1, 2, 2},
    {"YWithWeapon1ChoosesWeapon3", {{buttonY, true}}, {SDLK_y, SDLK_3}, SDLK_3, 1, 3},
    {"YReleased", {{buttonY, true}, {buttonY, false}}, {}, SDLK_3, 1, 3},
    {"VolumeButtonsPressNoKey", {{volumeUp, true}, {volumeDown, true}}, {}, 0},
    {"AButtonBeyondTheHandheldsIsIgnored", {{40, true}, {40, false}}, {}, 0},
};

class ButtonRules : public Handheld, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(ButtonRules, GiveTheirKeys) {
    const ButtonCase& c = GetParam();
    progress.chosenWeapon = c.chosenWeapon;
    progress.bestWeapon = c.bestWeapon;
    testing::internal::CaptureStdout();  // the volume buttons print
    for (const Step& step : c.steps) {
        if (step.down) {
            HandheldButtonDown(step.button);
        } else {
            HandheldButtonUp(step.button);
        }
    }
    // The text is thrown away, but the call is needed: it ends the capture, and GoogleTest allows
    // only one at a time.
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(KeysDown(), c.keys);
    EXPECT_EQ(lastKeyCode, c.lastKey);
}

INSTANTIATE_TEST_SUITE_P(Buttons, ButtonRules, ::testing::ValuesIn(kButtonCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The typed letter is separate from the key held: B types 'b' although the keys it holds down are
// n and left Shift.
TEST_F(Handheld, LetterButtonsTypeTheirLetters) {
    const std::pair<int, char> letters[] = {{buttonA, 'a'}, {buttonB, 'b'}, {buttonY, 'y'}, {buttonX, 'x'}};
    for (const auto& [button, letter] : letters) {
        HandheldButtonDown(button);
        HandheldButtonUp(button);
        EXPECT_EQ(lastChar, letter);
    }
}

// The rule looks at which buttons are held, not at which one was just pressed. With Select and the
// stick still down, pressing A flips the counter a second time, back to off.
TEST_F(Handheld, SelectAndStickPressToggleTheCounterOnEveryFurtherPress) {
    HandheldButtonDown(buttonSelect);
    HandheldButtonDown(stickPress);
    EXPECT_TRUE(frameRateShown);
    HandheldButtonDown(buttonA);  // the held combination acts again
    EXPECT_FALSE(frameRateShown);
}

TEST_F(Handheld, JoystickButtonEventsReachTheRulesOnlyInTheHandheldBuild) {
    OpenTestScreen(320, 200);
    SDL_Event event{};
    event.type = SDL_JOYBUTTONDOWN;
    event.jbutton.button = buttonA;
    // The same event is sent twice, first with the services off and then on, so the flag alone
    // makes the difference.
    handheldServices = false;
    IN_DispatchEvent(event);
    EXPECT_FALSE(keyDown[SDLK_SPACE]);
    handheldServices = true;
    IN_DispatchEvent(event);
    EXPECT_TRUE(keyDown[SDLK_SPACE]);
    // Only the type changes; the button number set above still applies, as SDL uses the same
    // jbutton member for presses and releases.
    event.type = SDL_JOYBUTTONUP;
    IN_DispatchEvent(event);
    EXPECT_FALSE(keyDown[SDLK_SPACE]);
}

// Volume ----------------------------------------------------------------------------

struct VolumeCase {
    // Direction 1 lowers the volume, 2 raises it and 0 leaves it as it is.
    int from;
    int direction;
    int to;
};

TEST_F(Handheld, VolumeStepsAndClamps) {
    // The step is 2 above a volume of 10 and 1 from 10 down: 11 falls to 9, but 10 rises to 11.
    // The result is held to 0..100, so 99 raised by 2 gives 100 and not 101.
    const VolumeCase cases[] = {
        {30, 1, 28}, {30, 2, 32}, {11, 1, 9}, {10, 2, 11}, {10, 1, 9},
        {1, 1, 0},   {0, 1, 0},   {99, 2, 100}, {100, 2, 100}, {30, 0, 30},
    };
    for (const VolumeCase& c : cases) {
        mixerVolume = c.from;
        calls.clear();
        testing::internal::CaptureStdout();
        ChangeVolume(c.direction);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(mixerVolume, c.to) << c.from << " direction " << c.direction;
        EXPECT_EQ(out, "Volume Change: " + std::to_string(c.to) + "\n");
        // Multiplying by 257 puts the same level in both low bytes: 28 becomes 7196, or 0x1C1C.
        // The mixer is set and the line printed even when the volume did not change, as at 0, at
        // 100 or with direction 0.
        EXPECT_EQ(calls, std::vector<std::string>{"mixer " + std::to_string(c.to * 257)});
    }
}

// Volume buttons are not recorded as held, so a second press without a release steps again: 30,
// 28, 26, then up to 28.
TEST_F(Handheld, VolumeButtonsStepTheMixer) {
    testing::internal::CaptureStdout();
    HandheldButtonDown(volumeDown);
    HandheldButtonDown(volumeDown);
    HandheldButtonDown(volumeUp);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(mixerVolume, 28);
    EXPECT_FALSE(buttonHeld[volumeDown]);
}

TEST_F(Handheld, OnTheDesktopTheVolumeIsOnlyTrackedAndPrinted) {
    handheldServices = false;
    testing::internal::CaptureStdout();
    ChangeVolume(2);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Volume Change: 32\n");
    EXPECT_TRUE(calls.empty());
}

// Start and stop --------------------------------------------------------------------

TEST_F(Handheld, StartLoadsTheModuleAndAppliesTheVolume) {
    // The second pass makes both devices fail. The calls and their order must stay the same, and
    // only the module's message differs: a failed speed-up device does not keep the volume from
    // being applied.
    for (const bool opens : {true, false}) {
        calls.clear();
        deviceOpens = opens;
        testing::internal::CaptureStdout();
        PlatformStart();
        const std::string out = testing::internal::GetCapturedStdout();
        // The old module is removed before the new one is inserted, and the device is opened after
        // that. 7710 is 30 * 257, the starting volume in both bytes.
        EXPECT_EQ(calls, (std::vector<std::string>{"run /sbin/rmmod mmuhack", "run /sbin/insmod mmuhack.o",
                                                   "open speed-up device", "mixer 7710"}));
        EXPECT_EQ(out, std::string(opens ? "MMU hack loaded\n" : "MMU hack failed\n") + "Volume Change: 30\n");
    }
    calls.clear();
    PlatformStop();
    EXPECT_EQ(calls, std::vector<std::string>{"run /sbin/rmmod mmuhack"});
}

TEST_F(Handheld, TheDesktopRunsNoCommand) {
    handheldServices = false;
    testing::internal::CaptureStdout();
    PlatformStart();
    PlatformStop();
    // Not even the volume line appears, although ChangeVolume itself does print on the desktop.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(calls.empty());
}

TEST_F(Handheld, TheRealCommandsFailQuietlyWhereTheHandheldsFilesAreMissing) {
    // This machine has neither the module nor its device: nothing may stop.
    handheldSystem = kRealHandheldSystem;
    // Returning at all is the check here: the command's path does not exist, and the failure must
    // not end the program.
    kRealHandheldSystem.runCommand("/nonexistent/command with arguments");
    EXPECT_FALSE(kRealHandheldSystem.touchSpeedUpDevice());
}

// Screenshots -----------------------------------------------------------------------

class Screenshots : public Handheld {
protected:
    // Screenshots are written under relative names, so the test moves the whole process into a
    // scratch directory. The old directory is noted first, as TearDown needs it to get back.
    void SetUp() override {
        Handheld::SetUp();
        OpenTestScreen(320, 200);
        char here[4096];
        ASSERT_NE(getcwd(here, sizeof here), nullptr);
        home_ = here;
        ASSERT_EQ(chdir(dir_.path().c_str()), 0);
        screenshotCount = 0;
    }
    void TearDown() override {
        // EXPECT and not ASSERT, so that the base class still restores its globals if the move
        // back fails. TearDown runs before the fixture's members are destroyed, so the process has
        // left the scratch directory before dir_ goes.
        EXPECT_EQ(chdir(home_.c_str()), 0);
        Handheld::TearDown();
    }
    ScratchDir dir_;
    std::string home_;
};

TEST_F(Screenshots, SkipNamesThatExistAndLeaveThemAlone) {
    dir_.Write("Screenshot_0.bmp", "mine");
    dir_.Write("Screenshot_1.bmp", "mine too");
    SaveScreenshot();
    SaveScreenshot();
    EXPECT_EQ(dir_.Read("Screenshot_0.bmp"), "mine");
    EXPECT_EQ(dir_.Read("Screenshot_1.bmp"), "mine too");
    for (const char* name : {"Screenshot_2.bmp", "Screenshot_3.bmp"}) {
        // Loading the file back proves it is a whole BMP of the display's size and not just a name
        // in the directory.
        SDL_Surface* picture = SDL_LoadBMP(dir_.File(name).c_str());
        ASSERT_NE(picture, nullptr) << name;
        EXPECT_EQ(picture->w, displaySurface->w);
        EXPECT_EQ(picture->h, displaySurface->h);
        SDL_FreeSurface(picture);
    }
    // The count moves past taken names too: the first save skips 0 and 1, writes 2 and leaves 3;
    // the second writes 3 and leaves 4.
    EXPECT_EQ(screenshotCount, 4);
}

// Like the frame counter, the pair acts on each further press while held, so A takes a second
// picture under the next number.
TEST_F(Screenshots, StartAndStickPressTakeOne) {
    HandheldButtonDown(buttonStart);
    HandheldButtonDown(stickPress);
    EXPECT_TRUE(dir_.Exists("Screenshot_0.bmp"));
    HandheldButtonDown(buttonA);  // the held combination acts again
    EXPECT_TRUE(dir_.Exists("Screenshot_1.bmp"));
}

TEST_F(Screenshots, AFailedWriteIsPrintedAndLeavesNoFile) {
    // A full disk, as far as this process can tell.
    struct rlimit old;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    struct rlimit tiny = old;
    // Only the soft limit is lowered, so the process may raise it again afterwards. 64 bytes hold
    // a BMP's headers but not its pixels, so the write fails partway.
    tiny.rlim_cur = 64;
    // Writing past the limit raises SIGXFSZ, which ends the process by default. When it is
    // ignored, the write returns an error instead, and that is what SaveScreenshot has to handle.
    auto* previous = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
    testing::internal::CaptureStdout();
    SaveScreenshot();
    const std::string out = testing::internal::GetCapturedStdout();
    // The limit goes back before the signal's handler; in the other order, a write in between
    // could still end the process.
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, previous);
    // rfind from position 0 tests only the start of the text, since the reason after it comes from
    // the system.
    EXPECT_EQ(out.rfind("Screenshot not saved: ", 0), 0u) << out;
    // The part already written must have been removed, or a broken picture would keep this name.
    EXPECT_FALSE(dir_.Exists("Screenshot_0.bmp"));
}

}  // namespace
