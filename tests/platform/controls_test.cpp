// The per-frame control state: keyboard and joystick bindings, walking and
// running steps and their limit, bindings that point outside their tables,
// and the frame timing that sets frameTics.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/clock.h"
#include "frame/playloop.h"
#include "platform/input.h"
#include "support/screen.h"

namespace {

// Pushes key events or installs a test joystick, runs one frame through ReadControls and compares
// the globals it leaves behind: the steps, the button tables and frameTics. The bindings, the
// joystick and the clock are globals too and outlive a test, so the fixture resets them. Input has
// to be queued before ReadFrame, which fixes the frame's length first because the steps grow with
// its tics. The timing tests at the end call CalcFrameTics directly on a clock they set
// themselves.
class Controls : public ::testing::Test {
protected:
    void SetUp() override {
        OpenTestScreen(320, 200);
        // Drain the queue before clearing the keys: a press left over from earlier could otherwise
        // mark its key down again.
        IN_PumpEvents();
        IN_ResetKeys();
        IN_DefaultBindings();
        useJoystick = false;
    }
    void TearDown() override {
        IN_DefaultBindings();
        useJoystick = false;
        IN_UseTestJoystick(nullptr);
        IN_PumpEvents();
        IN_ResetKeys();
        UseManualClock(0);
    }
    // One frame whose timing comes out at exactly `tics` tics.
    void ReadFrame(int tics) {
        UseManualClock(10000, 0);  // tic 700, standing still
        // The distance to tic 700 becomes the frame's length: for 3 tics the stamp is 697.
        lastTickStamp = 700 - tics;
        ReadControls();
        // A failed ASSERT leaves only this helper; the calling test still runs on.
        ASSERT_EQ(frameTics, tics);
    }
};

// The expected steps are for the whole frame, not for one tic. Left and up are negative.
struct MoveCase {
    const char* name;
    std::vector<int> keys;
    TestJoystickState joystick;
    bool joystickEnabled;
    int tics;
    std::int32_t moveX, moveY;
};

// Walking is 35 a tic and running 70, from keys and joystick alike. The last case adds both: 4
// tics of running give 280 from the key and 280 from the stick, 560 in all, held to 4 * 100 = 400.
const MoveCase kMoveCases[] = {
    {"Still", {}, {}, false, 2, 0, 0},
    {"ForwardWalks", {SDLK_UP}, {}, false, 2, 0, -70},
    {"BackwardAndTurnRight", {SDLK_DOWN, SDLK_RIGHT}, {}, false, 3, 105, 105},
    {"RunDoublesTheStep", {SDLK_UP, SDLK_LSHIFT}, {}, false, 2, 0, -140},
    {"RightShiftRunsToo", {SDLK_LEFT, SDLK_RSHIFT}, {}, false, 1, -70, 0},
    {"KeypadEightWalksWithoutNumLock", {SDLK_KP8}, {}, false, 1, 0, -35},
    {"JoystickIgnoredWhenDisabled", {}, {0, 30000, 30000}, false, 1, 0, 0},
    {"JoystickTurnsAndWalks", {}, {0, -20000, 20000}, true, 2, -70, 70},
    {"JoystickInsideItsDeadZone", {}, {0, 64 * 256, -64 * 256}, true, 2, 0, 0},
    {"JoystickRunButton", {}, {1u << 3, 0, -20000}, true, 1, 0, -70},  // button 3 runs
    {"NeverMoreThanAHundredATic", {SDLK_UP, SDLK_LSHIFT}, {0, 0, -20000}, true, 4, 0, -400},
};

class ControlMovement : public Controls, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(ControlMovement, FollowsKeysAndJoystick) {
    const MoveCase& c = GetParam();
    const TestJoystickState state = c.joystick;
    // The state is captured by value, since the callable stays installed until TearDown, after
    // this function's locals are gone.
    IN_UseTestJoystick([state] { return state; });
    useJoystick = c.joystickEnabled;
    for (int key : c.keys) PushKey(key, true);
    ReadFrame(c.tics);
    EXPECT_EQ(moveX, c.moveX);
    EXPECT_EQ(moveY, c.moveY);
}

INSTANTIATE_TEST_SUITE_P(Steps, ControlMovement, ::testing::ValuesIn(kMoveCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Controls, ButtonsComeFromBothBindingsAndThePreviousFrameIsKept) {
    PushKey(SDLK_RCTRL, true);  // attack, as left Ctrl
    PushKey(SDLK_3, true);      // weapon 3
    ReadFrame(1);
    EXPECT_TRUE(buttonsDown[buttonAttack]);
    EXPECT_TRUE(buttonsDown[buttonWeapon3]);
    EXPECT_FALSE(buttonsDown[buttonUse]);

    // Joystick buttons 6 and 9: menu and next weapon.
    PushKey(SDLK_RCTRL, false);
    IN_UseTestJoystick([] { return TestJoystickState{1u << 6 | 1u << 9, 0, 0}; });
    useJoystick = true;
    ReadFrame(1);
    // The first frame's attack has moved to buttonsPrev. Key 3 was not released, so weapon 3 is
    // still down below.
    EXPECT_TRUE(buttonsPrev[buttonAttack]);
    EXPECT_FALSE(buttonsDown[buttonAttack]);
    EXPECT_TRUE(buttonsDown[buttonMenu]);
    EXPECT_TRUE(buttonsDown[buttonNextWeapon]);
    EXPECT_TRUE(buttonsDown[buttonWeapon3]);
}

// No test joystick is installed here, so once useJoystick is on, the step of 35 comes from the
// bound keys alone.
TEST_F(Controls, BoundButtonsFourteenToSeventeenMoveOnlyWithTheJoystickEnabled) {
    keyBindings[buttonForward] = SDLK_w;
    keyBindings[buttonTurnRight] = SDLK_d;
    PushKey(SDLK_w, true);
    PushKey(SDLK_d, true);
    ReadFrame(1);
    EXPECT_TRUE(buttonsDown[buttonForward]);
    EXPECT_EQ(moveY, 0);
    EXPECT_EQ(moveX, 0);
    useJoystick = true;
    ReadFrame(1);
    EXPECT_EQ(moveY, -35);
    EXPECT_EQ(moveX, 35);
}

TEST_F(Controls, BindingsOutsideTheirTablesBindNothing) {
    keyBindings[buttonAttack] = 5000;
    keyBindings[buttonUse] = -7;
    // SDL 1.2 key codes end at 322. Up is pressed below to show that its default binding no longer
    // moves the player.
    moveKeys[moveUp] = 323;
    joyBindings[0] = 18;
    joyBindings[1] = -2;
    // Bits 0 and 1: the two joystick buttons whose bindings were just spoiled.
    IN_UseTestJoystick([] { return TestJoystickState{3u, 0, 0}; });
    useJoystick = true;
    PushKey(SDLK_UP, true);
    ReadFrame(1);
    for (bool down : buttonsDown) EXPECT_FALSE(down);
    EXPECT_EQ(moveY, 0);
}

// Frame timing ----------------------------------------------------------------------

TEST_F(Controls, FrameTimingCountsTicsUpToTen) {
    UseManualClock(1000, 0);  // 70 tics
    lastTickStamp = 67;
    CalcFrameTics();
    EXPECT_EQ(frameTics, 3);
    EXPECT_EQ(lastTickStamp, 70);

    UseManualClock(1300, 0);  // a frame of 300 ms: 21 tics, counted as 10
    CalcFrameTics();
    EXPECT_EQ(frameTics, 10);
    // The stamp takes the true tic, 91 and not 80, so the 11 tics cut off are dropped instead of
    // running into the next frame.
    EXPECT_EQ(lastTickStamp, 91);
}

TEST_F(Controls, FrameTimingWaitsForATicAndSurvivesAClockGoingBack) {
    // Tic 71 begins just after 1014 ms, which a few reads reach. With a step of 0 the wait would
    // not end.
    UseManualClock(1000, 2);  // 70 tics; each read moves 2 ms on
    lastTickStamp = 500;      // later than the clock
    ResetSleptMilliseconds();
    CalcFrameTics();
    EXPECT_EQ(frameTics, 1);  // waited for the next tic
    EXPECT_EQ(lastTickStamp, 71);
    EXPECT_EQ(SleptMilliseconds(), 0u);  // by spinning, not sleeping
}

}  // namespace
