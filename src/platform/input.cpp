// The input manager.
//
// Owns the keyboard state, the joystick handle, the acknowledge test's record
// of held buttons, the per-frame control state and the bindings with their
// enable flags (the configuration reads and writes those). Every wait of the
// game that ends on a key or button comes through here; menus read
// ReadMenuControl, the play loop ReadControls.
//
// Sections: state; character tables; events; joystick; acknowledge; menus;
// play controls; frame timing.
#include "platform/input.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "base/clock.h"
#include "base/quit.h"
#include "frame/playloop.h"
#include "platform/handheld.h"
#include "render/video.h"

// State -------------------------------------------------------------------------------

bool keyDown[kKeyCodeCount];
std::int32_t lastKeyCode = 0;
std::uint8_t lastChar = 0;
bool pauseRequested = false;
bool inputGrabbed = false;

std::int32_t joyButtonCount = 0;
bool haveMouse = false;

bool buttonsDown[kControlButtons];
bool buttonsPrev[kControlButtons];
std::int32_t moveX = 0;
std::int32_t moveY = 0;

bool useJoystick = false;
bool useMouse = false;
std::int32_t keyBindings[kControlButtons];
std::int32_t moveKeys[4];
std::int32_t mouseBindings[4];
std::int32_t joyBindings[32];

namespace {

// Initial bindings. Keyboard: attack, strafe, run, use, weapons 1-4; the rest
// unbound. Joystick buttons 0-9 each have a logical button; 10-31 none.
constexpr std::int32_t kDefaultKeyBindings[kControlButtons] = {
    SDLK_LCTRL,   // attack
    SDLK_LALT,    // strafe
    SDLK_LSHIFT,  // run
    SDLK_SPACE,   // use
    SDLK_1, SDLK_2, SDLK_3, SDLK_4,  // weapons 1-4
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0,    // buttons 8-17
};
constexpr std::int32_t kDefaultMoveKeys[4] = {SDLK_UP, SDLK_RIGHT, SDLK_DOWN, SDLK_LEFT};
constexpr std::int32_t kDefaultMouseBindings[4] = {buttonAttack, buttonStrafe, buttonUse, -1};
constexpr std::int32_t kDefaultJoyBindings[10] = {
    buttonAttack, buttonStrafe, buttonUse,  buttonRun,        buttonStepLeft,
    buttonStepRight, buttonMenu, buttonPause, buttonPrevWeapon, buttonNextWeapon,
};

// Keys that drive the menus.
constexpr int kMenuButton0 = SDLK_LCTRL;
constexpr int kMenuButton1 = SDLK_LALT;
constexpr int kMenuUpLeft = SDLK_HOME;
constexpr int kMenuUp = SDLK_UP;
constexpr int kMenuUpRight = SDLK_PAGEUP;
constexpr int kMenuLeft = SDLK_LEFT;
constexpr int kMenuRight = SDLK_RIGHT;
constexpr int kMenuDownLeft = SDLK_END;
constexpr int kMenuDown = SDLK_DOWN;
constexpr int kMenuDownRight = SDLK_PAGEDOWN;

// Raw buttons of the acknowledge test: bits 0-3 would be a mouse, joystick
// button j is bit j + 4; only bits 0..17 are looked at.
constexpr int kAckButtons = 18;
bool ackHeld[kAckButtons];

bool started = false;
SDL_Joystick* joystick = nullptr;
std::function<TestJoystickState()> testJoystick;

}  // namespace

void IN_DefaultBindings() {
    std::copy(std::begin(kDefaultKeyBindings), std::end(kDefaultKeyBindings), keyBindings);
    std::copy(std::begin(kDefaultMoveKeys), std::end(kDefaultMoveKeys), moveKeys);
    std::copy(std::begin(kDefaultMouseBindings), std::end(kDefaultMouseBindings), mouseBindings);
    std::fill(std::begin(joyBindings), std::end(joyBindings), -1);
    std::copy(std::begin(kDefaultJoyBindings), std::end(kDefaultJoyBindings), joyBindings);
}

namespace {
// The bindings hold their initial values from the start, before (and without)
// a configuration file.
const bool bindingsInitialised = (IN_DefaultBindings(), true);
}  // namespace

// Character tables ----------------------------------------------------------------------
//
// Indexed by key code 0..127 after letters were turned into their upper-case
// codes 65..90. Sixteen codes a line.

namespace {

constexpr std::uint8_t kPlainCharacters[128] = {
    0,   0,   0,   0,   0,   0,   0,   0,   8,   9,   0,   0,   0,   13,  0,   0,     // 0
    0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,     // 16
    ' ', 0,   0,   0,   0,   0,   0,   '\'', 0,  0,   '*', '+', ',', '-', '.', '/',   // 32
    '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 0,   ';', 0,   '=', 0,   0,     // 48
    '`', 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o',   // 64
    'p', 'q', 'r', 's', 't', 'u', 'v', 'w', 'x', 'y', 'z', '[', '\\', ']', 0,  0,     // 80
    0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,     // 96
    0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,     // 112
};

constexpr std::uint8_t kShiftedCharacters[128] = {
    0,   0,   0,   0,   0,   0,   0,   0,   8,   9,   0,   0,   0,   13,  0,   0,     // 0
    0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,     // 16
    ' ', 0,   0,   0,   0,   0,   0,   '"', 0,   0,   '*', '+', '<', '_', '>', '?',   // 32
    ')', '!', '@', '#', '$', '%', '^', '&', '*', '(', 0,   ':', 0,   '+', 0,   0,     // 48
    '~', 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O',   // 64
    'P', 'Q', 'R', 'S', 'T', 'U', 'V', 'W', 'X', 'Y', 'Z', '{', '|', '}', 0,   0,     // 80
    0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,     // 96
    0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,     // 112
};

}  // namespace

std::uint8_t IN_KeyCharacter(int code, bool shifted) {
    if (code >= 'a' && code <= 'z') code -= 'a' - 'A';
    if (code < 0 || code >= 128) return 0;
    return shifted ? kShiftedCharacters[code] : kPlainCharacters[code];
}

// Events ---------------------------------------------------------------------------------

void IN_ResetKeys() {
    lastKeyCode = 0;
    lastChar = 0;
    std::fill(std::begin(keyDown), std::end(keyDown), false);
}

void IN_Start() {
    if (started) return;
    started = true;

    IN_ResetKeys();
    if (SDL_NumJoysticks() > 0) {
        joystick = SDL_JoystickOpen(0);
        if (joystick != nullptr) joyButtonCount = std::min(SDL_JoystickNumButtons(joystick), 32);
    }
    SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
    if (fullScreen) {
        SDL_WM_GrabInput(SDL_GRAB_ON);
        inputGrabbed = true;
    }
    haveMouse = false;
}

void IN_Stop() {
    if (joystick != nullptr) SDL_JoystickClose(joystick);
    joystick = nullptr;
    if (testJoystick == nullptr) joyButtonCount = 0;
    started = false;
}

namespace {

// Right-hand modifiers count as the left ones, keypad Enter as Return, and
// without Num Lock the keypad's arrows as the arrow keys.
int TranslateKey(int code, SDLMod mod) {
    switch (code) {
        case SDLK_KP_ENTER: return SDLK_RETURN;
        case SDLK_RSHIFT: return SDLK_LSHIFT;
        case SDLK_RALT: return SDLK_LALT;
        case SDLK_RCTRL: return SDLK_LCTRL;
        default: break;
    }
    if ((mod & KMOD_NUM) == 0) {
        switch (code) {
            case SDLK_KP2: return SDLK_DOWN;
            case SDLK_KP4: return SDLK_LEFT;
            case SDLK_KP6: return SDLK_RIGHT;
            case SDLK_KP8: return SDLK_UP;
            default: break;
        }
    }
    return code;
}

void SetKey(int code, bool down) {
    if (code >= 0 && code < kKeyCodeCount) keyDown[code] = down;
}

void KeyPressed(const SDL_keysym& keysym) {
    int code = keysym.sym;
    if (code == SDLK_F12 || code == SDLK_SCROLLOCK) {
        inputGrabbed = !inputGrabbed;
        SDL_WM_GrabInput(inputGrabbed ? SDL_GRAB_ON : SDL_GRAB_OFF);
        return;
    }
    if (code == SDLK_PRINT) {  // the desktop's screenshot key
        SaveScreenshot();
        return;
    }
    lastKeyCode = code;
    if (code == SDLK_F4 && (keyDown[SDLK_LALT] || (keysym.mod & KMOD_LALT) != 0)) Quit();

    code = TranslateKey(code, keysym.mod);
    const bool shifted = (keysym.mod & (KMOD_SHIFT | KMOD_CAPS)) != 0;
    const std::uint8_t character = IN_KeyCharacter(code, shifted);
    if (character != 0) lastChar = character;
    SetKey(code, true);
    if (code == SDLK_PAUSE) pauseRequested = true;
}

}  // namespace

void IN_DispatchEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
            KeyPressed(event.key.keysym);
            break;
        case SDL_KEYUP:
            SetKey(TranslateKey(event.key.keysym.sym, event.key.keysym.mod), false);
            break;
        // On the handheld its buttons also become key presses; elsewhere a
        // button acts through the joystick bindings and the acknowledge test.
        case SDL_JOYBUTTONDOWN:
            if (handheldServices) HandheldButtonDown(event.jbutton.button);
            break;
        case SDL_JOYBUTTONUP:
            if (handheldServices) HandheldButtonUp(event.jbutton.button);
            break;
        case SDL_QUIT:
            Quit();
        default:
            break;
    }
}

void IN_PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) IN_DispatchEvent(event);
}

void IN_WaitEvents() {
    SDL_Event event;
    if (SDL_WaitEvent(&event)) IN_DispatchEvent(event);
    IN_PumpEvents();
}

// Joystick ----------------------------------------------------------------------------

void IN_UseTestJoystick(std::function<TestJoystickState()> reader, int buttonCount) {
    testJoystick = std::move(reader);
    joyButtonCount = testJoystick ? std::min(buttonCount, 32) : 0;
}

bool JoystickPresent() { return testJoystick != nullptr || joystick != nullptr; }

std::uint32_t JoystickButtons() {
    if (testJoystick) return testJoystick().buttons;
    if (joystick == nullptr) return 0;
    SDL_JoystickUpdate();
    std::uint32_t mask = 0;
    for (int i = 0; i < joyButtonCount; ++i) {
        if (SDL_JoystickGetButton(joystick, i)) mask |= std::uint32_t{1} << i;
    }
    return mask;
}

void JoystickDelta(std::int32_t* dx, std::int32_t* dy) {
    std::int32_t x = 0;
    std::int32_t y = 0;
    if (testJoystick) {
        const TestJoystickState state = testJoystick();
        x = state.axisX;
        y = state.axisY;
    } else if (joystick != nullptr) {
        SDL_JoystickUpdate();
        x = SDL_JoystickGetAxis(joystick, 0);
        y = SDL_JoystickGetAxis(joystick, 1);
    }
    // The high byte, signed: -1 stays -1 rather than rounding to 0.
    *dx = x >> 8;
    *dy = y >> 8;
}

// Acknowledge ------------------------------------------------------------------------

namespace {

std::uint32_t RawButtons() {
    return (JoystickButtons() << 4) & ((std::uint32_t{1} << kAckButtons) - 1);
}

}  // namespace

void IN_ArmAck() {
    IN_PumpEvents();
    IN_ResetKeys();
    const std::uint32_t raw = RawButtons();
    for (int i = 0; i < kAckButtons; ++i) ackHeld[i] = (raw >> i & 1) != 0;
}

bool IN_TestAck() {
    IN_PumpEvents();
    if (lastKeyCode != 0) return true;

    const std::uint32_t raw = RawButtons();
    for (int i = 0; i < kAckButtons; ++i) {
        const std::uint32_t bit = std::uint32_t{1} << i;
        if ((raw & bit) == 0) {
            ackHeld[i] = false;
        } else if (!ackHeld[i]) {
            // A fresh press counts once it is let go, so that the button
            // does not also act on whatever comes next.
            while ((RawButtons() & bit) != 0) {
                IN_PumpEvents();
                SleepMilliseconds(5);
            }
            return true;
        }
    }
    return false;
}

void IN_WaitAck() {
    IN_ArmAck();
    while (!IN_TestAck()) IN_WaitEvents();
}

bool IN_WaitInput(std::int32_t tics) {
    const std::uint32_t start = static_cast<std::uint32_t>(GetTimeCount());
    IN_ArmAck();
    for (;;) {
        SDL_Event event;
        if (SDL_PollEvent(&event)) {
            IN_DispatchEvent(event);
            continue;
        }
        if (IN_TestAck()) return true;
        SleepMilliseconds(5);
        // Counted in unsigned arithmetic so that a wrapping tic clock still
        // measures the wait.
        const std::uint32_t elapsed = static_cast<std::uint32_t>(GetTimeCount()) - start;
        if (static_cast<std::int64_t>(elapsed) >= tics) return false;
    }
}

std::int32_t IN_NextKey() {
    while (lastKeyCode == 0) IN_WaitEvents();
    const std::int32_t key = lastKeyCode;
    lastKeyCode = 0;
    return key;
}

std::uint8_t IN_NextChar() {
    while (lastChar == 0) IN_WaitEvents();
    const std::uint8_t character = lastChar;
    lastChar = 0;
    return character;
}

// Menus --------------------------------------------------------------------------------

namespace {

// Direction for a move of (x, y), indexed by 3 * (y + 1) + (x + 1).
constexpr std::int32_t kMenuDirections[9] = {
    3, 2, 1,  // north-west, north, north-east
    4, 8, 0,  // west, still, east
    5, 6, 7,  // south-west, south, south-east
};

}  // namespace

void ReadMenuControl(MenuControl* info) {
    IN_PumpEvents();

    std::int32_t xMove = 0;
    std::int32_t yMove = 0;
    if (keyDown[kMenuUpLeft]) {
        xMove = -1, yMove = -1;
    } else if (keyDown[kMenuUpRight]) {
        xMove = 1, yMove = -1;
    } else if (keyDown[kMenuDownLeft]) {
        xMove = -1, yMove = 1;
    } else if (keyDown[kMenuDownRight]) {
        xMove = 1, yMove = 1;
    }

    std::int16_t y;
    if (keyDown[kMenuUp]) {
        yMove = -1, y = -127;
    } else if (keyDown[kMenuDown]) {
        yMove = 1, y = 127;
    } else {
        y = static_cast<std::int16_t>(127 * yMove);
    }
    std::int16_t x;
    if (keyDown[kMenuLeft]) {
        xMove = -1, x = -127;
    } else if (keyDown[kMenuRight]) {
        xMove = 1, x = 127;
    } else {
        x = static_cast<std::int16_t>(127 * xMove);
    }

    info->button0 = keyDown[kMenuButton0];
    info->button1 = keyDown[kMenuButton1];
    info->button2 = false;
    info->button3 = false;
    info->x = x;
    info->y = y;
    info->xMove = xMove;
    info->yMove = yMove;
    info->direction = kMenuDirections[3 * (yMove + 1) + (xMove + 1)];
}

// Play controls --------------------------------------------------------------------------

namespace {

constexpr std::int32_t kWalkPerTic = 35;
constexpr std::int32_t kRunPerTic = 70;
constexpr std::int32_t kMovePerTicLimit = 100;
constexpr std::int32_t kJoystickThreshold = 64;

// Bindings come from the configuration file, so a key code or logical button
// outside its table simply binds nothing.
bool BoundKeyDown(std::int32_t code) { return code > 0 && code < kKeyCodeCount && keyDown[code]; }

}  // namespace

void ReadControls() {
    IN_PumpEvents();
    CalcFrameTics();

    moveX = 0;
    moveY = 0;
    std::copy(std::begin(buttonsDown), std::end(buttonsDown), buttonsPrev);
    std::fill(std::begin(buttonsDown), std::end(buttonsDown), false);

    for (int i = 0; i < kControlButtons; ++i) {
        if (BoundKeyDown(keyBindings[i])) buttonsDown[i] = true;
    }
    if (useJoystick) {
        const std::uint32_t buttons = JoystickButtons();
        for (int j = 0; j < joyButtonCount; ++j) {
            const std::int32_t bound = joyBindings[j];
            if ((buttons >> j & 1) != 0 && bound >= 0 && bound < kControlButtons) buttonsDown[bound] = true;
        }
    }

    const std::int32_t step = frameTics * (buttonsDown[buttonRun] ? kRunPerTic : kWalkPerTic);
    if (BoundKeyDown(moveKeys[moveUp])) moveY -= step;
    if (BoundKeyDown(moveKeys[moveDown])) moveY += step;
    if (BoundKeyDown(moveKeys[moveLeft])) moveX -= step;
    if (BoundKeyDown(moveKeys[moveRight])) moveX += step;

    // The joystick's own directions, and buttons 14-17 bound to anything,
    // move only while the joystick is enabled.
    if (useJoystick) {
        std::int32_t dx = 0, dy = 0;
        JoystickDelta(&dx, &dy);
        if (dx > kJoystickThreshold || buttonsDown[buttonTurnRight]) {
            moveX += step;
        } else if (dx < -kJoystickThreshold || buttonsDown[buttonTurnLeft]) {
            moveX -= step;
        }
        if (dy > kJoystickThreshold || buttonsDown[buttonBackward]) {
            moveY += step;
        } else if (dy < -kJoystickThreshold || buttonsDown[buttonForward]) {
            moveY -= step;
        }
    }

    const std::int32_t limit = kMovePerTicLimit * frameTics;
    moveX = std::clamp(moveX, -limit, limit);
    moveY = std::clamp(moveY, -limit, limit);
}

// Frame timing -------------------------------------------------------------------------

std::int32_t lastTickStamp = 0;

void CalcFrameTics() {
    constexpr std::int64_t kMaxFrameTics = 10;
    std::int64_t now = GetTimeCount();
    if (lastTickStamp > now) lastTickStamp = static_cast<std::int32_t>(now);  // the clock went back
    // At least one tic a frame; the wait spins on the clock without sleeping.
    while (now - lastTickStamp == 0) now = GetTimeCount();
    frameTics = static_cast<std::int32_t>(std::min(now - lastTickStamp, kMaxFrameTics));
    lastTickStamp = static_cast<std::int32_t>(now);
}
