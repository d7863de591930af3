// The play screen around the 3D view: the status bar with its numbers, keys,
// weapon and the animated face, the frame and border around a view smaller
// than the screen, and the overlay that shows the status bar over a
// full-screen view while Tab is held.
//
// The status bar is a 320 x 40 picture (graphics chunk 98, loaded at
// start-up) at the bottom of the screen, scaled by scaleFactor and centred
// across the screen; its fields are latched pictures drawn at fixed places on
// it. Owns borderColour and the overlay's flag. The player's status changes
// (world/playerstatus), pickups, the weapons, the play loop and the game loop
// redraw the fields they change; RenderFrame draws the overlay and the
// border beside the message line.
//
// Contents
//   Border colour ... borderColour
//   Fields .......... StatusFace, StatusGrinningFace, StatusHealth, StatusLives,
//                     StatusFloor, StatusAmmo, StatusKeys, StatusWeapon,
//                     StatusScore, StatusNumber
//   Face ............ AnimateFace, FacePicture
//   Play screen ..... DrawGameScreen, DrawViewFrame, DrawViewFrameSides,
//                     DrawStatusBarSurround, DrawStatusOverlay
#pragma once

#include <cstdint>

// Border colour -------------------------------------------------------------------
constexpr std::uint8_t kDefaultBorderColour = 127;
// The colour around a small view; 127 is the status bar's own.
extern std::uint8_t borderColour;

// Fields ----------------------------------------------------------------------------
// Each redraws one field of the status bar. While a game runs at view size 21
// the status bar is hidden and they draw nothing, except inside the overlay.
void StatusFace();
// The grin of a freshly found gatling gun, in place of the face.
void StatusGrinningFace();
void StatusHealth();
void StatusLives();
void StatusFloor();
void StatusAmmo();  // the ammunition of the weapon in hand
void StatusKeys();
void StatusWeapon();  // the weapon's picture and its ammunition
void StatusScore();
// The value right-aligned in `width` digit cells from cell `column` (units
// of 8 art pixels) on line `line` of the bar; unneeded leading cells get the
// blank digit, and a longer number shows only its last `width` digits.
void StatusNumber(int column, int line, int width, std::int32_t value);

// Face ------------------------------------------------------------------------------
constexpr int kGatlingPickupSound = 38;  // the face grins while it plays
// Every frame of both player thinks: now and then the face looks another way.
void AnimateFace();
// The face picture StatusFace draws for the present health, face frame and
// what hurt the player last.
int FacePicture();

// Play screen -----------------------------------------------------------------------
// The status bar, the frame around the view and every field.
void DrawGameScreen();
// The status bar's surround, and unless the view fills the height above the
// status bar, the border: the area above the bar in borderColour, the view
// cleared to black and framed.
void DrawViewFrame();
// The border and frame alone, leaving the status bar and the view's contents
// as they are; nothing at view size 21.
void DrawViewFrameSides();
// The ground beside and around the status bar in `colour` with its bevel
// lines, for borders of another colour than the bar's (DrawViewFrame) and
// for screens that put the bar's colour back (the intermission).
void DrawStatusBarSurround(int colour);
// The status bar over the bottom of a full-screen view: the bar picture
// without its rim, then every field.
void DrawStatusOverlay();
