// The input manager: SDL events and the joystick turned into a keyboard
// state, the last key and character typed, an acknowledge test, and once per
// play frame the control state of eighteen logical buttons and a movement
// vector.
//
// Contents
//   Keyboard state ....... keyDown, lastKeyCode, lastChar, pauseRequested, inputGrabbed
//   Joystick ............. JoystickPresent, JoystickButtons, JoystickDelta, joyButtonCount
//   Control state ........ buttonsDown, buttonsPrev, moveX, moveY, the logical buttons
//   Bindings ............. keyBindings, moveKeys, mouseBindings, joyBindings, enable flags
//   Events ............... IN_Start, IN_Stop, IN_DispatchEvent, IN_PumpEvents,
//                          IN_WaitEvents, IN_ResetKeys, IN_KeyCharacter
//   Acknowledge .......... IN_ArmAck, IN_TestAck, IN_WaitAck, IN_WaitInput,
//                          IN_NextKey, IN_NextChar
//   Menus and play ....... ReadMenuControl, ReadControls
//   Frame timing ......... lastTickStamp, CalcFrameTics (the play loop's)
//   Test seam ............ IN_UseTestJoystick
//
// Keys are SDL 1.2 key codes everywhere. Right Shift, Alt and Ctrl arrive as
// their left forms, keypad Enter as Return.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>

// Keyboard state -------------------------------------------------------------------
constexpr int kKeyCodeCount = 323;  // SDL key codes 0..322
extern bool keyDown[kKeyCodeCount];
extern std::int32_t lastKeyCode;  // 0 when consumed
extern std::uint8_t lastChar;     // 0 when consumed
extern bool pauseRequested;
extern bool inputGrabbed;

// Joystick ---------------------------------------------------------------------------
extern std::int32_t joyButtonCount;  // at most 32
extern bool haveMouse;               // never: no mouse is read
bool JoystickPresent();
// Bit i set while joystick button i is down.
std::uint32_t JoystickButtons();
// Axes 0 and 1 as -128..127 (their high bytes).
void JoystickDelta(std::int32_t* dx, std::int32_t* dy);

// Control state -----------------------------------------------------------------------
constexpr int kControlButtons = 18;
enum ControlButton {
    buttonAttack = 0,
    buttonStrafe = 1,
    buttonRun = 2,
    buttonUse = 3,
    buttonWeapon1 = 4,
    buttonWeapon2 = 5,
    buttonWeapon3 = 6,
    buttonWeapon4 = 7,
    buttonNextWeapon = 8,
    buttonPrevWeapon = 9,
    buttonMenu = 10,
    buttonPause = 11,
    buttonStepLeft = 12,
    buttonStepRight = 13,
    buttonForward = 14,
    buttonBackward = 15,
    buttonTurnLeft = 16,
    buttonTurnRight = 17,
};
extern bool buttonsDown[kControlButtons];
extern bool buttonsPrev[kControlButtons];
extern std::int32_t moveX;  // turning or sideways, positive = right
extern std::int32_t moveY;  // positive = backward

// Bindings, kept in the configuration file -----------------------------------------
extern bool useJoystick;
extern bool useMouse;
extern std::int32_t keyBindings[kControlButtons];  // key code per logical button, 0 = none
enum MoveKey { moveUp = 0, moveRight = 1, moveDown = 2, moveLeft = 3 };
extern std::int32_t moveKeys[4];        // up, right, down, left
extern std::int32_t mouseBindings[4];   // logical button per mouse button, -1 = none
extern std::int32_t joyBindings[32];    // logical button per joystick button, -1 = none
// Puts every binding back to its initial value.
void IN_DefaultBindings();

// Events --------------------------------------------------------------------------------
void IN_Start();
void IN_Stop();
void IN_DispatchEvent(const SDL_Event& event);
void IN_PumpEvents();
void IN_WaitEvents();
void IN_ResetKeys();
// The character a key (after translation) types, 0 for none.
std::uint8_t IN_KeyCharacter(int code, bool shifted);

// Acknowledge ---------------------------------------------------------------------------
void IN_ArmAck();
bool IN_TestAck();
void IN_WaitAck();
// Waits up to `tics` tics; true when a key or button ended the wait.
bool IN_WaitInput(std::int32_t tics);
std::int32_t IN_NextKey();
std::uint8_t IN_NextChar();

// Menus and play ----------------------------------------------------------------------
struct MenuControl {
    bool button0 = false;
    bool button1 = false;
    bool button2 = false;
    bool button3 = false;
    std::int16_t x = 0;  // -127, 0 or 127
    std::int16_t y = 0;
    std::int32_t xMove = 0;  // -1, 0 or 1
    std::int32_t yMove = 0;
    std::int32_t direction = 8;  // east 0 ... southEast 7, 8 = still
};
void ReadMenuControl(MenuControl* info);
// Builds the control state for one play frame and sets frameTics.
void ReadControls();

// Frame timing --------------------------------------------------------------------------
// The play loop's frame timing, which ReadControls runs first thing. It is
// kept here until the play loop itself is part of the program.
extern std::int32_t lastTickStamp;  // tic clock at the end of the last frame's timing
// frameTics = tics since lastTickStamp, at least 1 (waits for it) and at most 10.
void CalcFrameTics();

// Test seam: a joystick whose button mask and axes come from the given reader
// (called on every read); an empty reader removes it again.
struct TestJoystickState {
    std::uint32_t buttons = 0;
    std::int32_t axisX = 0;  // -32768..32767, as SDL reports axes
    std::int32_t axisY = 0;
};
void IN_UseTestJoystick(std::function<TestJoystickState()> reader, int buttonCount = 19);
