// The menu engine: menus as tables of items placed by a small record, drawn
// by DrawMenu and driven by HandleMenu with its blinking cursor picture; the
// control reader every menu, message box and text field reads; the message
// boxes; the menu music.
//
// Menus, message boxes and the text field read the pad and keys through
// ReadMenuInput: one direction and four buttons. Message draws a framed box
// with a text in font 1; Confirm asks a yes-or-no question in one.
//
// Contents
//   Menus ............ MenuItem, MenuPlacement, MenuRoutine, MenuHook, DrawMenu,
//                      HandleMenu, SetMenuTextColor, NextMenuItem, MenuItemForLetter
//   Control reader ... MenuInput, ReadMenuInput, SetMenuInputObserver, WaitInputIdle,
//                      WaitTics
//   Message boxes .... Message, Confirm
//   Menu music ....... menuMusicTrack, musicToggle, StartMenuMusic, ToggleMenuMusic
#pragma once

#include <cstdint>
#include <functional>

// Menus ---------------------------------------------------------------------------------
// An item's action, run with the item's index once it is chosen. A routine
// that starts or loads a game says so through the game-flow flags
// (startGameRequested, restoredFromSave).
using MenuRoutine = void (*)(int item);
// Called with the current item after every cursor move and blink.
using MenuHook = void (*)(int item);

enum MenuActive : std::int16_t {
    itemDisabled = 0,
    itemNormal = 1,
    itemSpecial = 2,      // highlighted
    itemUnavailable = 3,  // shown, cannot be played
};

constexpr int kMenuTextBytes = 36;
struct MenuItem {
    std::int16_t active;
    char text[kMenuTextBytes];
    MenuRoutine routine;  // may be null
};

struct MenuPlacement {
    std::int16_t x, y;
    std::int16_t count;
    std::int16_t cursor;  // -1: the first enabled item, chosen when drawn
    std::int16_t indent;  // text starts at x + indent
};

constexpr int kMenuItemSpacing = 13;
constexpr int kMenuBackground = 45;
constexpr int kCursorPicture = 23;      // 24 is its blink frame
constexpr int kMenuMoveSound = 4;
constexpr int kMenuHalfStepSound = 5;
constexpr int kMenuSelectSound = 24;
constexpr int kMenuBackSound = 39;

// Prints every item in its colour, the one under the cursor in its cursor
// colour. A cursor of -1 first moves to the first enabled item.
void DrawMenu(MenuPlacement* placement, const MenuItem* items);
// Runs the menu until an item is chosen (its index; its routine, if any, has
// run) or the player backs out (-1). The placement keeps the cursor.
int HandleMenu(MenuPlacement* placement, const MenuItem* items, MenuHook hook);
// The text colours of an item, normal or under the cursor, on the menu
// background.
void SetMenuTextColor(const MenuItem& item, bool underCursor);

// Forgets which item the last menu ended on (as at start-up).
void ResetMenuState();

// The enabled item after `from` in the direction `step` (+1 or -1), wrapping
// at both ends; `from` itself when no other item is enabled.
int NextMenuItem(const MenuPlacement& placement, const MenuItem* items, int from, int step);
// The next enabled item after `from`, wrapping to the top, whose text starts
// with the letter (either case); `from` when there is none.
int MenuItemForLetter(const MenuPlacement& placement, const MenuItem* items, int from,
                      std::uint8_t letter);

// Control reader ----------------------------------------------------------------------
enum MenuDirection {
    menuUp = 0,
    menuRight = 2,
    menuDown = 4,
    menuLeft = 6,
    menuStill = 8,
};
struct MenuInput {
    bool button0 = false;
    bool button1 = false;
    bool button2 = false;
    bool button3 = false;
    std::int32_t direction = menuStill;
};
void ReadMenuInput(MenuInput* info);
// Test seam: called first thing in every ReadMenuInput (empty: none), so
// that a test can hand the menus their keys one read at a time.
void SetMenuInputObserver(std::function<void()> observer);
// Reads until no button is pressed and none of Space, Return and Escape is held.
void WaitInputIdle();
// Sleeps until n tics have passed or the pad direction is let go.
void WaitTics(int n);

// Message boxes -------------------------------------------------------------------------
// "~" in the text also breaks a line. The box is drawn and shown.
void Message(const char* text);
// True for Y or button 0; N, Escape and button 1 answer no.
bool Confirm(const char* text);

// Menu music ----------------------------------------------------------------------------
// The track the menus (and the screens they lead to) last started.
extern std::int32_t menuMusicTrack;
// 1 while the menu music plays, 0 once the Pause key stopped it.
extern std::int32_t musicToggle;
// The Pause key in a menu: stops the music or lets it go on.
void ToggleMenuMusic();

// The mouse sensitivity set in the control panel, 0..9 (kept in the
// configuration).
extern std::int32_t mouseSensitivity;
// Stops the music and starts `track` from its beginning, its chunk read
// afresh.
void StartMenuMusic(int track);
