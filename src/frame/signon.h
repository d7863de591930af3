// The screens of start-up: the sign-on picture with its decorations and
// prompt, the notice screen, and the title loop.
//
// Contents
//   Sign-on ....... kSignOnWidth, kSignOnHeight, PaintSignOnPicture,
//                   DrawSignOnScreen, DrawSignOnDecorations, SignOnPrompt
//   Notice ........ ShowNoticeScreen
//   Title loop .... TitleLoop, ShowTitlePictures
#pragma once

#include <cstdint>

// Sign-on --------------------------------------------------------------------------
constexpr int kSignOnWidth = 320;
constexpr int kSignOnHeight = 200;

// Paints the sign-on picture, row by row, into 320 x 200 palette indices.
void PaintSignOnPicture(std::uint8_t* pixels);
// Paints it, turns it into the planar layout and draws it at (0, 0).
void DrawSignOnScreen();
// The gauge bars and the hardware indicators over the picture.
void DrawSignOnDecorations();
// "Press a key", a wait for a key or button, then "Working...".
void SignOnPrompt();

// Notice ---------------------------------------------------------------------------
void ShowNoticeScreen();

// Title loop -----------------------------------------------------------------------
// The first title screen (pictures 100 and 99) or the second (picture 101),
// drawn and shown; the caller fades.
void ShowTitlePictures(bool second);
[[noreturn]] void TitleLoop();
