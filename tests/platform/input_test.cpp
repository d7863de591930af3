// The input manager: key translations and characters, the grab and quit
// keys, the acknowledge test with a button already held, the timed wait, the
// joystick's high bytes and the menu control's directions.
#include <gtest/gtest.h>

#include <string>

#include "base/clock.h"
#include "platform/input.h"
#include "support/exit_watch.h"
#include "support/screen.h"

namespace {

// Gives each test an open 320 by 200 screen with no key held and no event waiting. The test bodies
// push events or install a joystick callback, then call the input functions and check the shared
// globals they leave behind, so state left by one test would show up in the next.
class Input : public ::testing::Test {
protected:
    void SetUp() override {
        OpenTestScreen(320, 200);
        // The queue is drained before the keys are reset; the other way round, a leftover event
        // would set a key again after the reset. The pause request is cleared last because pumping
        // can raise it.
        IN_PumpEvents();
        IN_ResetKeys();
        pauseRequested = false;
    }
    void TearDown() override {
        // The joystick callbacks capture locals of the test body by reference, and those are gone
        // by now, so the callback is removed before anything here could read it.
        IN_UseTestJoystick(nullptr);
        IN_PumpEvents();
        IN_ResetKeys();
    }
};

// Key presses -------------------------------------------------------------------------

struct KeyCase {
    const char* name;
    int code;
    int mod;
    int held;             // keyDown entry set by the press
    // What lastChar holds after the press; 0 means that the key types nothing.
    std::uint8_t character;
};

const KeyCase kKeyCases[] = {
    {"RightShiftIsLeftShift", SDLK_RSHIFT, KMOD_RSHIFT, SDLK_LSHIFT, 0},
    {"RightAltIsLeftAlt", SDLK_RALT, 0, SDLK_LALT, 0},
    {"RightCtrlIsLeftCtrl", SDLK_RCTRL, 0, SDLK_LCTRL, 0},
    {"KeypadEnterIsReturn", SDLK_KP_ENTER, 0, SDLK_RETURN, 13},
    {"Keypad8WithoutNumLockIsUp", SDLK_KP8, 0, SDLK_UP, 0},
    {"Keypad2WithoutNumLockIsDown", SDLK_KP2, 0, SDLK_DOWN, 0},
    {"Keypad4WithoutNumLockIsLeft", SDLK_KP4, 0, SDLK_LEFT, 0},
    {"Keypad6WithoutNumLockIsRight", SDLK_KP6, 0, SDLK_RIGHT, 0},
    {"Keypad8WithNumLockStays", SDLK_KP8, KMOD_NUM, SDLK_KP8, 0},
    {"Letter", SDLK_q, 0, SDLK_q, 'q'},
    {"ShiftedLetter", SDLK_q, KMOD_LSHIFT, SDLK_q, 'Q'},
    {"CapsLockLetter", SDLK_q, KMOD_CAPS, SDLK_q, 'Q'},
    {"Digit", SDLK_2, 0, SDLK_2, '2'},
    {"ShiftedDigit", SDLK_2, KMOD_RSHIFT, SDLK_2, '@'},
    {"CapsLockShiftsDigitsToo", SDLK_0, KMOD_CAPS, SDLK_0, ')'},
    {"Quote", SDLK_QUOTE, 0, SDLK_QUOTE, '\''},
    {"ShiftedQuote", SDLK_QUOTE, KMOD_SHIFT, SDLK_QUOTE, '"'},
    {"ShiftedSlash", SDLK_SLASH, KMOD_SHIFT, SDLK_SLASH, '?'},
    {"Space", SDLK_SPACE, 0, SDLK_SPACE, ' '},
    {"Backspace", SDLK_BACKSPACE, 0, SDLK_BACKSPACE, 8},
    {"EscapeTypesNothing", SDLK_ESCAPE, 0, SDLK_ESCAPE, 0},
    {"KeypadKeyTypesNothing", SDLK_KP_PLUS, 0, SDLK_KP_PLUS, 0},
};

class KeyPress : public Input, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyPress, SetsTheTranslatedKeyAndItsCharacter) {
    const KeyCase& c = GetParam();
    // Cleared so that a case expecting 0 proves this press stored no character.
    lastChar = 0;
    PushKey(c.code, true, c.mod);
    IN_PumpEvents();
    EXPECT_TRUE(keyDown[c.held]);
    EXPECT_EQ(lastKeyCode, c.code);  // the key as pressed
    EXPECT_EQ(lastChar, c.character);
    // A translated key must leave its own entry clear: keypad 8 without Num Lock sets the entry
    // for Up and not the one for keypad 8. The bound keeps a large key code from indexing past
    // keyDown.
    if (c.held != c.code && c.code < kKeyCodeCount) {
        EXPECT_FALSE(keyDown[c.code]);
    }

    // The release carries the same modifiers as the press, because Num Lock decides which entry a
    // keypad key maps to.
    PushKey(c.code, false, c.mod);
    IN_PumpEvents();
    EXPECT_FALSE(keyDown[c.held]);
}

INSTANTIATE_TEST_SUITE_P(Translations, KeyPress, ::testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Input, PauseKeyRequestsAPause) {
    PushKey(SDLK_PAUSE, true);
    IN_PumpEvents();
    EXPECT_TRUE(pauseRequested);
    EXPECT_TRUE(keyDown[SDLK_PAUSE]);
}

TEST_F(Input, GrabKeysToggleTheGrabAndNothingElse) {
    const bool before = inputGrabbed;
    // Two different grab keys are pressed in turn, so each is shown to toggle and the grab ends as
    // it was found.
    PushKey(SDLK_F12, true);
    IN_PumpEvents();
    EXPECT_EQ(inputGrabbed, !before);
    PushKey(SDLK_SCROLLOCK, true);
    IN_PumpEvents();
    EXPECT_EQ(inputGrabbed, before);
    EXPECT_EQ(lastKeyCode, 0);
    EXPECT_FALSE(keyDown[SDLK_F12]);
}

TEST_F(Input, F4WithoutAltIsAnOrdinaryKey) {
    PushKey(SDLK_F4, true);
    IN_PumpEvents();
    EXPECT_EQ(lastKeyCode, SDLK_F4);
}

TEST_F(Input, AltF4EndsTheProgramNormally) {
    // The block runs in a child process, so the exit and the key state it sets do not reach the
    // other tests. The pattern is matched against what the child writes to stderr.
    EXPECT_EXIT(
        {
            WatchExit(true);
            PushKey(SDLK_RALT, true);  // either Alt counts once translated
            PushKey(SDLK_F4, true);
            IN_PumpEvents();
        },
        ::testing::ExitedWithCode(0), "^slept=0\n$");
}

TEST_F(Input, ClosingTheWindowEndsTheProgramNormally) {
    EXPECT_EXIT(
        {
            WatchExit(true);
            SDL_Event event{};
            event.type = SDL_QUIT;
            SDL_PushEvent(&event);
            IN_PumpEvents();
        },
        ::testing::ExitedWithCode(0), "^slept=0\n$");
}

// Acknowledge ---------------------------------------------------------------------------

TEST_F(Input, AButtonHeldWhenArmedCountsOnlyAfterBeingPressedAgain) {
    std::uint32_t buttons = 1u << 2;  // joystick button 2 down
    int reads = 0;
    // The callback reads buttons by reference, so assigning to the variable later changes what the
    // next read reports.
    IN_UseTestJoystick([&] {
        ++reads;
        return TestJoystickState{buttons, 0, 0};
    });
    IN_ArmAck();
    EXPECT_FALSE(IN_TestAck());  // still the same press
    EXPECT_FALSE(IN_TestAck());
    buttons = 0;
    EXPECT_FALSE(IN_TestAck());  // let go
    // Pressed again: the test waits for the release before it answers.
    buttons = 1u << 2;
    // The first read after this makes the difference 1, so reads one to three report the button
    // down and the fourth reports it up. A single IN_TestAck call must therefore read at least
    // four times. IN_ArmAck is not called again, so the earlier arming has to carry over.
    int pressedAt = reads;
    IN_UseTestJoystick([&] {
        ++reads;
        return TestJoystickState{reads - pressedAt < 4 ? buttons : 0u, 0, 0};
    });
    EXPECT_TRUE(IN_TestAck());
    EXPECT_GE(reads - pressedAt, 4);
}

TEST_F(Input, OnlyJoystickButtonsUpTo13CountForTheAcknowledge) {
    std::uint32_t buttons = 0;
    IN_UseTestJoystick([&] { return TestJoystickState{buttons, 0, 0}; }, 32);
    IN_ArmAck();
    buttons = 1u << 14;
    EXPECT_FALSE(IN_TestAck());
    int reads = 0;
    // Button 13 is down on the first read alone; the acknowledge test waits for a release, so the
    // button has to come up for the call to return.
    IN_UseTestJoystick([&] { return TestJoystickState{++reads == 1 ? 1u << 13 : 0u, 0, 0}; }, 32);
    EXPECT_TRUE(IN_TestAck());
}

TEST_F(Input, KeysBeforeArmingAreForgottenAndKeysAfterCount) {
    // This press is still queued when IN_ArmAck runs, so arming has to take it off the queue as
    // well as clear the held keys. The later press of b is likewise left for IN_TestAck to pump.
    PushKey(SDLK_a, true);
    IN_ArmAck();
    EXPECT_FALSE(keyDown[SDLK_a]);
    EXPECT_FALSE(IN_TestAck());
    PushKey(SDLK_b, true);
    EXPECT_TRUE(IN_TestAck());
}

TEST_F(Input, WaitInputGivesUpAfterItsTics) {
    // Starting away from zero shows that the wait is measured from the call and not from the
    // clock's origin.
    UseManualClock(5000);
    ResetSleptMilliseconds();
    EXPECT_FALSE(IN_WaitInput(700));  // 10 s
    EXPECT_GE(SleptMilliseconds(), 10000u);
    // At 70 tics a second one tic is about 14.3 ms, so the margin allows an overshoot of roughly
    // one tic.
    EXPECT_LT(SleptMilliseconds(), 10000u + 20);
}

TEST_F(Input, WaitInputEndsOnAButtonPress) {
    UseManualClock(0);
    ResetSleptMilliseconds();
    int reads = 0;
    // Up when armed, pressed after about a second, let go at once.
    IN_UseTestJoystick([&reads] { return TestJoystickState{++reads == 200 ? 1u : 0u, 0, 0}; });
    EXPECT_TRUE(IN_WaitInput(700));
    // The full wait would be 10 s, so a total below 2 s shows that the button ended it.
    EXPECT_LT(SleptMilliseconds(), 2000u);
}

// One press feeds both the key code and the character, and taking the first leaves the second to
// be read.
TEST_F(Input, NextKeyAndNextCharConsumeWhatWasTyped) {
    PushKey(SDLK_k, true);
    EXPECT_EQ(IN_NextKey(), SDLK_k);
    EXPECT_EQ(lastKeyCode, 0);
    EXPECT_EQ(IN_NextChar(), 'k');
    EXPECT_EQ(lastChar, 0);
}

// Joystick ---------------------------------------------------------------------------------

TEST_F(Input, JoystickDeltaIsEachAxisHighByte) {
    struct { std::int32_t axis, delta; } cases[] = {
        {0, 0}, {255, 0}, {256, 1}, {32767, 127}, {-1, -1}, {-256, -1}, {-257, -2}, {-32768, -128},
    };
    for (const auto& c : cases) {
        // The y axis gets the mirror value -axis - 1, which stays in the signed 16-bit range at
        // both ends: -32768 gives 32767, where plain negation would give 32768. The shift rounds
        // downwards, so -1 gives -1 and -257 gives -2.
        IN_UseTestJoystick([&c] { return TestJoystickState{0, c.axis, -c.axis - 1}; });
        // Starting at 99, which no case expects, exposes a call that leaves its outputs unwritten.
        std::int32_t dx = 99, dy = 99;
        JoystickDelta(&dx, &dy);
        EXPECT_EQ(dx, c.delta) << c.axis;
        EXPECT_EQ(dy, (-c.axis - 1) >> 8) << c.axis;
    }
    IN_UseTestJoystick(nullptr);
    std::int32_t dx = 99, dy = 99;
    JoystickDelta(&dx, &dy);
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(JoystickButtons(), 0u);
    EXPECT_FALSE(JoystickPresent());
}

// Menu control -----------------------------------------------------------------------------

struct MenuCase {
    const char* name;
    std::vector<int> keys;
    std::int16_t x, y;
    // Moves are -1, 0 or 1, with negative y upwards. Directions count eighths of a turn
    // anticlockwise from right at 0, so up is 2, left 4 and down 6; 8 means no movement.
    std::int32_t xMove, yMove, direction;
    bool button0, button1;
};

// Where keys conflict, arrows are applied over the diagonal keys one axis at a time: Home gives
// -127, -127, then Down replaces y with 127 and leaves x, which makes down-left, direction 5.
const MenuCase kMenuCases[] = {
    {"Still", {}, 0, 0, 0, 0, 8, false, false},
    {"Up", {SDLK_UP}, 0, -127, 0, -1, 2, false, false},
    {"Down", {SDLK_DOWN}, 0, 127, 0, 1, 6, false, false},
    {"Left", {SDLK_LEFT}, -127, 0, -1, 0, 4, false, false},
    {"Right", {SDLK_RIGHT}, 127, 0, 1, 0, 0, false, false},
    {"HomeIsUpLeft", {SDLK_HOME}, -127, -127, -1, -1, 3, false, false},
    {"PageUpIsUpRight", {SDLK_PAGEUP}, 127, -127, 1, -1, 1, false, false},
    {"EndIsDownLeft", {SDLK_END}, -127, 127, -1, 1, 5, false, false},
    {"PageDownIsDownRight", {SDLK_PAGEDOWN}, 127, 127, 1, 1, 7, false, false},
    {"UpWinsOverDown", {SDLK_UP, SDLK_DOWN}, 0, -127, 0, -1, 2, false, false},
    {"ArrowOverridesADiagonal", {SDLK_HOME, SDLK_DOWN}, -127, 127, -1, 1, 5, false, false},
    {"KeypadUpWithoutNumLock", {SDLK_KP8}, 0, -127, 0, -1, 2, false, false},
    {"Buttons", {SDLK_LCTRL, SDLK_RALT}, 0, 0, 0, 0, 8, true, true},
};

class MenuControlRead : public Input, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(MenuControlRead, GivesTheMoveAndDirection) {
    const MenuCase& c = GetParam();
    // The presses are only queued here, so ReadMenuControl has to pump the events itself before it
    // looks at the keys.
    for (int key : c.keys) PushKey(key, true);
    MenuControl info;
    ReadMenuControl(&info);
    EXPECT_EQ(info.x, c.x);
    EXPECT_EQ(info.y, c.y);
    EXPECT_EQ(info.xMove, c.xMove);
    EXPECT_EQ(info.yMove, c.yMove);
    EXPECT_EQ(info.direction, c.direction);
    EXPECT_EQ(info.button0, c.button0);
    EXPECT_EQ(info.button1, c.button1);
    EXPECT_FALSE(info.button2);
    EXPECT_FALSE(info.button3);
}

INSTANTIATE_TEST_SUITE_P(Keys, MenuControlRead, ::testing::ValuesIn(kMenuCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
