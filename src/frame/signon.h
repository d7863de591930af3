// The screens of start-up: the sign-on picture with its decorations and
// prompt, the notice screen, and the title loop.
//
// Contents
//   Sign-on ....... kSignOnWidth, kSignOnHeight, PaintSignOnPicture,
//                   DrawSignOnScreen, DrawSignOnDecorations, SignOnPrompt
//   Notice ........ DrawNoticeScreen, ShowNoticeScreen
//   Title loop .... DrawTitleScreen, RunAttractSequence, TitleLoopRound, TitleLoop
#pragma once

#include <cstdint>

// Sign-on --------------------------------------------------------------------------
constexpr int kSignOnWidth = 320;
constexpr int kSignOnHeight = 200;

// The built-in 5 x 7 type the sign-on picture is lettered in: the seven rows
// of a character's glyph ('#' set, five columns each), or null for a blank
// or a character the type lacks (it has capitals, digits and a little
// punctuation).
const char* const* SignOnTypeRows(char c);
// Paints the sign-on picture, row by row, into 320 x 200 palette indices.
void PaintSignOnPicture(std::uint8_t* pixels);
// Paints it, turns it into the planar layout and draws it at (0, 0).
void DrawSignOnScreen();
// The gauge bars and the hardware indicators over the picture.
void DrawSignOnDecorations();
// "Press a key", a wait for a key or button, then "Working...".
void SignOnPrompt();

// Notice ---------------------------------------------------------------------------
// Draws the notice (font 1 is loaded for it); ShowNoticeScreen fades it in
// and waits for a key or button.
void DrawNoticeScreen();
void ShowNoticeScreen();

// Title loop -----------------------------------------------------------------------
// Draws the first title screen (pictures 100 and 99, on a cleared screen when
// its height is not a multiple of 200) or the second (picture 101).
void DrawTitleScreen(bool second);
// The attract sequence once: the two title screens, the high-score table
// and the next demo (demoCounter counts them). True when a key or button
// cut it short, to open the control panel.
bool RunAttractSequence(int& demoCounter);
// One round of the title loop: the attract sequence and, when it was cut
// short, the control panel and the game it starts, until that game ends.
void TitleLoopRound(int& demoCounter);
// The title loop, round after round.
[[noreturn]] void TitleLoop();
