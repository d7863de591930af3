// The menu engine, its control reader, the message boxes and the menu music.
//
// State: the menu track last started and the music toggle; the item the
// last menu ended on and whether it must be reprinted. It reads the input
// manager (keys, the menu control and the joystick when it is enabled),
// draws with the picture and text layers and plays and starts sound through
// the sound manager. Callers: the control panel and the jukebox (menus), the
// text field, the sign-on and game screens that ask or tell the player
// something, the title loop.
//
// Sections: menus; control reader; message boxes; menu music.
#include "ui/menu.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "base/clock.h"
#include "data/audiofile.h"
#include "data/graphicsfile.h"
#include "platform/input.h"
#include "render/pictures.h"
#include "render/video.h"
#include "sound/soundmanager.h"
#include "ui/text.h"

// Menus ------------------------------------------------------------------------------------

namespace {

struct ItemColours {
    std::uint8_t normal;
    std::uint8_t underCursor;
};
// By the item's active value: disabled, normal, special, unavailable.
constexpr ItemColours kItemColours[4] = {{43, 43}, {29, 22}, {74, 71}, {107, 103}};

constexpr int kCursorBlinkPicture = 24;
constexpr std::int32_t kCursorLitTics = 8;
constexpr std::int32_t kCursorDarkTics = 70;
constexpr int kCursorWidth = 24;
constexpr int kCursorHeight = 16;
constexpr std::uint32_t kHalfStepMs = 114;
constexpr int kMoveRepeatTics = 20;

// The item the last menu ended on, and whether it was reprinted in its
// normal colour then (the next menu puts its cursor colour back).
int lastItem = -1;
bool redrawItem = false;

bool Enabled(const MenuItem& item) { return item.active != itemDisabled; }

int CursorY(const MenuPlacement& placement, int item) {
    return placement.y - 2 + kMenuItemSpacing * item;
}

void PrintItem(const MenuPlacement& placement, const MenuItem* items, int item, bool underCursor) {
    SetMenuTextColor(items[item], underCursor);
    printX = windowX = static_cast<std::uint16_t>(placement.x + placement.indent);
    printY = static_cast<std::uint16_t>(placement.y + kMenuItemSpacing * item);
    US_Print(items[item].text);
    US_SetColors(29, kMenuBackground);
}

void DrawCursor(const MenuPlacement& placement, int y, int picture) {
    VH_DrawPicture(placement.x, y, picture);
}

// The bar reaches from the cursor picture's left edge (its x rounded down to
// a multiple of 8, as pictures are drawn) to where the picture ends, so that
// no column of it is left behind.
void EraseCursor(const MenuPlacement& placement, int y) {
    const int left = std::min(placement.x - 1, placement.x & ~7);
    const int right = (placement.x & ~7) + kCursorWidth;
    VH_Bar(left, y, right - left + 1, kCursorHeight, kMenuBackground);
}

void MoveCursor(const MenuPlacement& placement, const MenuItem* items, int from, int to) {
    EraseCursor(placement, CursorY(placement, from));
    PrintItem(placement, items, from, false);
    DrawCursor(placement, CursorY(placement, to), kCursorPicture);
    PrintItem(placement, items, to, true);
}

int FirstEnabled(const MenuPlacement& placement, const MenuItem* items) {
    for (int i = 0; i < placement.count; ++i) {
        if (Enabled(items[i])) return i;
    }
    return 0;
}

}  // namespace

void ResetMenuState() {
    lastItem = -1;
    redrawItem = false;
}

void SetMenuTextColor(const MenuItem& item, bool underCursor) {
    const int active = std::clamp<int>(item.active, 0, 3);
    const ItemColours& colours = kItemColours[active];
    US_SetColors(underCursor ? colours.underCursor : colours.normal, kMenuBackground);
}

int NextMenuItem(const MenuPlacement& placement, const MenuItem* items, int from, int step) {
    const int count = placement.count;
    if (count <= 0) return from;
    int at = from;
    for (int tried = 0; tried < count; ++tried) {
        at = ((at + step) % count + count) % count;
        if (Enabled(items[at])) return at;
    }
    return from;
}

int MenuItemForLetter(const MenuPlacement& placement, const MenuItem* items, int from,
                      std::uint8_t letter) {
    const int count = placement.count;
    const int wanted = std::toupper(letter);
    for (int step = 1; step < count; ++step) {
        const int at = (from + step) % count;
        const auto first = static_cast<unsigned char>(items[at].text[0]);
        if (Enabled(items[at]) && first != 0 && std::toupper(first) == wanted) return at;
    }
    return from;
}

void DrawMenu(MenuPlacement* placement, const MenuItem* items) {
    if (placement->cursor < 0 || placement->cursor >= placement->count ||
        !Enabled(items[placement->cursor])) {
        placement->cursor = static_cast<std::int16_t>(FirstEnabled(*placement, items));
    }
    windowX = printX = static_cast<std::uint16_t>(placement->x + placement->indent);
    windowY = printY = static_cast<std::uint16_t>(placement->y);
    windowW = 320;
    windowH = 200;
    for (int i = 0; i < placement->count; ++i) PrintItem(*placement, items, i, i == placement->cursor);
}

int HandleMenu(MenuPlacement* placement, const MenuItem* items, MenuHook hook) {
    if (placement->cursor < 0 || placement->cursor >= placement->count) {
        placement->cursor = static_cast<std::int16_t>(FirstEnabled(*placement, items));
    }
    int which = placement->cursor;

    DrawCursor(*placement, CursorY(*placement, which), kCursorPicture);
    if (redrawItem) PrintItem(*placement, items, which, true);
    if (hook != nullptr) hook(which);
    VL_PresentScreen();
    IN_ResetKeys();

    int picture = kCursorPicture;
    std::uint32_t blinkStart = static_cast<std::uint32_t>(GetTimeCount());
    bool chosen = false;
    for (;;) {
        const std::uint32_t now = static_cast<std::uint32_t>(GetTimeCount());
        const std::uint32_t blinkTics = picture == kCursorPicture ? kCursorLitTics : kCursorDarkTics;
        if (now - blinkStart > blinkTics) {
            picture = picture == kCursorPicture ? kCursorBlinkPicture : kCursorPicture;
            DrawCursor(*placement, CursorY(*placement, which), picture);
            if (hook != nullptr) hook(which);
            VL_PresentScreen();
            blinkStart = now;
        } else {
            SleepMilliseconds(5);
        }

        if (pauseRequested) {
            ToggleMenuMusic();
            pauseRequested = false;
            SleepMilliseconds(24);
            IN_ResetKeys();
        }

        if (lastChar != 0) {
            const std::uint8_t letter = lastChar;
            lastChar = 0;
            const int to = MenuItemForLetter(*placement, items, which, letter);
            if (to != which) {
                MoveCursor(*placement, items, which, to);
                which = to;
                picture = kCursorPicture;
                if (hook != nullptr) hook(which);
                VL_PresentScreen();
                SD_PlaySound(kMenuMoveSound);
            }
        }

        MenuInput input;
        ReadMenuInput(&input);
        if (input.direction == menuUp || input.direction == menuDown) {
            const bool up = input.direction == menuUp;
            EraseCursor(*placement, CursorY(*placement, which));
            PrintItem(*placement, items, which, false);
            const int neighbour = up ? which - 1 : which + 1;
            if (neighbour >= 0 && neighbour < placement->count && Enabled(items[neighbour])) {
                const int halfY = CursorY(*placement, which) + (up ? -6 : 6);
                DrawCursor(*placement, halfY, kCursorPicture);
                VL_PresentScreen();
                SD_PlaySound(kMenuHalfStepSound);
                SleepMilliseconds(kHalfStepMs);
                EraseCursor(*placement, halfY);
            }
            which = NextMenuItem(*placement, items, which, up ? -1 : 1);
            DrawCursor(*placement, CursorY(*placement, which), kCursorPicture);
            PrintItem(*placement, items, which, true);
            picture = kCursorPicture;
            blinkStart = static_cast<std::uint32_t>(GetTimeCount());
            if (hook != nullptr) hook(which);
            VL_PresentScreen();
            SD_PlaySound(kMenuMoveSound);
            WaitTics(kMoveRepeatTics);
        }

        const bool select = input.button0 || keyDown[SDLK_SPACE] || keyDown[SDLK_RETURN];
        const bool back = (input.button1 && !keyDown[SDLK_LALT]) || keyDown[SDLK_ESCAPE];
        if (back) break;
        if (select) {
            chosen = true;
            break;
        }
    }

    IN_ResetKeys();
    if (which != lastItem) {
        PrintItem(*placement, items, which, false);
        lastItem = which;
        redrawItem = true;
    }
    if (hook != nullptr) hook(which);
    VL_PresentScreen();
    placement->cursor = static_cast<std::int16_t>(which);

    if (!chosen) {
        SD_PlaySound(kMenuBackSound);
        return -1;
    }
    if (items[which].routine != nullptr) {
        SD_PlaySound(kMenuSelectSound);
        VL_FadeToColor(0, 255, 43, 0, 0, 10);
        items[which].routine(which);
    }
    return which;
}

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

std::function<void()> menuInputObserver;

}  // namespace

void SetMenuInputObserver(std::function<void()> observer) { menuInputObserver = std::move(observer); }

void ReadMenuInput(MenuInput* info) {
    if (menuInputObserver) menuInputObserver();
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
std::int32_t musicToggle = 1;

void ToggleMenuMusic() {
    if (musicToggle == 0) {
        SD_ResumeMusic();
    } else {
        SD_PauseMusic();
    }
    musicToggle ^= 1;
}

void StartMenuMusic(int track) {
    menuMusicTrack = track;
    SD_PauseMusic();
    CA_FreeAudioChunk(kMusicStart + track);
    SD_PlayMusic(kMusicStart + track);
}
