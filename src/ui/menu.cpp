// The menu engine's control reader, the message boxes and the menu music.
//
// Its one piece of state is the menu track last started. It reads the input
// manager (keys, the menu control and the joystick when it is enabled),
// draws with the picture and text layers and starts music through the sound
// manager. Callers: the text field, the sign-on and game screens that ask or
// tell the player something, the title loop and the control panel.
//
// Sections: control reader; message boxes; menu music.
#include "ui/menu.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "data/ca.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "render/vh.h"
#include "render/vl.h"
#include "sound/sd.h"
#include "ui/text.h"

// Control reader -------------------------------------------------------------------------

namespace {

// The menu control's compass direction (east 0 counter-clockwise to
// south-east 7, 8 still) as a menu direction. Menus move by rows, so on a
// diagonal the vertical part wins.
constexpr std::int32_t kMenuDirectionOf[9] = {
    menuRight,  // east
    menuUp,     // north-east
    menuUp,     // north
    menuUp,     // north-west
    menuLeft,   // west
    menuDown,   // south-west
    menuDown,   // south
    menuDown,   // south-east
    menuStill,  // still
};

constexpr std::int32_t kJoystickThreshold = 60;

}  // namespace

void ReadMenuInput(MenuInput* info) {
    MenuControl control;
    ReadMenuControl(&control);
    info->button0 = control.button0;
    info->button1 = control.button1;
    info->button2 = control.button2;
    info->button3 = control.button3;
    info->direction = kMenuDirectionOf[std::clamp(control.direction, 0, 8)];

    if (useJoystick && JoystickPresent()) {
        std::int32_t dx = 0, dy = 0;
        JoystickDelta(&dx, &dy);
        if (dy < -kJoystickThreshold) {
            info->direction = menuUp;
        } else if (dy > kJoystickThreshold) {
            info->direction = menuDown;
        } else if (dx > kJoystickThreshold) {
            info->direction = menuRight;
        } else if (dx < -kJoystickThreshold) {
            info->direction = menuLeft;
        }
        const std::uint32_t buttons = JoystickButtons();
        info->button0 = info->button0 || (buttons & 1) != 0;
        info->button1 = info->button1 || (buttons & 2) != 0;
        info->button2 = info->button2 || (buttons & 4) != 0;
        info->button3 = info->button3 || (buttons & 8) != 0;
    }
}

void WaitInputIdle() {
    for (;;) {
        IN_PumpEvents();
        MenuInput input;
        ReadMenuInput(&input);
        if (!input.button0 && !input.button1 && !input.button2 && !input.button3 &&
            !keyDown[SDLK_SPACE] && !keyDown[SDLK_RETURN] && !keyDown[SDLK_ESCAPE]) {
            return;
        }
        SleepMilliseconds(5);
    }
}

void WaitTics(int n) {
    const std::uint32_t start = static_cast<std::uint32_t>(GetTimeCount());
    for (;;) {
        MenuInput input;
        ReadMenuInput(&input);
        if (input.direction == menuStill) return;
        if (static_cast<std::uint32_t>(GetTimeCount()) - start >= static_cast<std::uint32_t>(std::max(n, 0))) return;
        SleepMilliseconds(5);
    }
}

// Message boxes ------------------------------------------------------------------------------

namespace {

constexpr int kMessageFontChunk = 2;
constexpr int kBoxColour = 29;
constexpr int kTextColour = 0;

// The box's edges: a light outer frame on the top and left, a dark one on the
// bottom and right, and a second frame just inside it.
void DrawMessageBox(int x, int y, int w, int h) {
    VH_Bar(x, y, w, h, kBoxColour);
    const int right = x + w - 1;
    const int bottom = y + h - 1;
    VH_Hlin(x, right, y, 43);
    VH_Vlin(y, bottom, x, 43);
    VH_Hlin(x, right, bottom, 35);
    VH_Vlin(y, bottom, right, 35);
    VH_Hlin(x + 1, right - 1, y + 1, 22);
    VH_Vlin(y + 1, bottom - 1, x + 1, 22);
    VH_Hlin(x + 1, right - 1, bottom - 1, 0);
    VH_Vlin(y + 1, bottom - 1, right - 1, 0);
}

}  // namespace

void Message(const char* text) {
    CA_LoadGraphicsChunk(kMessageFontChunk);
    fontNumber = 1;

    std::vector<char> copy(text, text + std::strlen(text) + 1);
    std::replace(copy.begin(), copy.end(), '~', '\n');

    // h counts every line; w is the widest line but the last, or the last
    // with room for the answer cursor of Confirm after it.
    int lines = 1;
    int widest = 0;
    int lastWidth = 0;
    const int lineHeight = US_FontHeight();
    std::vector<char> line;
    for (const char* p = copy.data();; ++p) {
        if (*p == '\n' || *p == '\0') {
            line.push_back('\0');
            int width = 0, height = 0;
            US_MeasureString(line.data(), &width, &height);
            line.clear();
            if (*p == '\0') {
                lastWidth = width;
                break;
            }
            widest = std::max(widest, width);
            ++lines;
        } else {
            line.push_back(*p);
        }
    }
    const int h = lineHeight * lines;
    const int w = std::max(widest, lastWidth + 10);

    const int x = 160 - w / 2;
    const int y = windowH / 2 - h / 2;
    DrawMessageBox(x - 5, y - 5, w + 10, h + 10);

    windowX = printX = static_cast<std::uint16_t>(x);
    windowY = printY = static_cast<std::uint16_t>(y);
    US_SetColors(kTextColour, kBoxColour);
    US_Print(copy.data());
    VL_PresentScreen();
}

bool Confirm(const char* text) {
    Message(text);
    IN_ResetKeys();
    WaitInputIdle();

    // The answer cursor blinks just after the last line of the message.
    const int cursorX = printX;
    const int cursorY = printY;
    bool shown = false;
    std::uint32_t blinkTime = static_cast<std::uint32_t>(GetTimeCount()) - 10;
    bool yes = false;
    for (;;) {
        const std::uint32_t now = static_cast<std::uint32_t>(GetTimeCount());
        if (now - blinkTime >= 10) {
            shown = !shown;
            const std::uint8_t saved = fontColor;
            fontColor = shown ? kTextColour : kBoxColour;
            penX = cursorX;
            penY = cursorY;
            US_DrawString("_");
            fontColor = saved;
            VL_PresentScreen();
            blinkTime = now;
        }

        MenuInput input;
        ReadMenuInput(&input);
        if (keyDown[SDLK_y] || input.button0) {
            yes = true;
            break;
        }
        if (keyDown[SDLK_n] || keyDown[SDLK_ESCAPE] || input.button1) break;
        SleepMilliseconds(5);
    }

    IN_ResetKeys();
    WaitInputIdle();
    SD_PlaySound(yes ? 24 : 39);
    return yes;
}

// Menu music ---------------------------------------------------------------------------------

std::int32_t mouseSensitivity = 5;
std::int32_t menuMusicTrack = 0;

void StartMenuMusic(int track) {
    menuMusicTrack = track;
    SD_PauseMusic();
    CA_FreeAudioChunk(kMusicStart + track);
    SD_PlayMusic(kMusicStart + track);
}
