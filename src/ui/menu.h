// The menu engine's control reader and the message boxes.
//
// Menus, message boxes and the text field read the pad and keys through
// ReadMenuInput: one direction and four buttons. Message draws a framed box
// with a text in font 1; Confirm asks a yes-or-no question in one.
//
// Contents
//   Control reader ... MenuInput, ReadMenuInput, WaitInputIdle, WaitTics
//   Message boxes .... Message, Confirm
//   Menu music ....... menuMusicTrack, StartMenuMusic
#pragma once

#include <cstdint>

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

// The mouse sensitivity set in the control panel, 0..9 (kept in the
// configuration).
extern std::int32_t mouseSensitivity;
// Stops the music and starts `track` from its beginning, its chunk read
// afresh.
void StartMenuMusic(int track);
