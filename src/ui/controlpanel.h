// The control panel: the main menu over the title or over play, and the
// screens it leads to (new game, sound, control, customize, load and save,
// change view, Read This!, high scores, end game, quit), with the slot names
// of the ten saved-game files and the in-game function keys.
//
// Owns the menu tables and cursors, the slot names and flags and the quick
// slot. The title loop and the play loop call RunControlPanel; the game loop
// puts the main menu's seventh item back to "View Scores" at a game's end;
// the configuration takes the highlight off "Read This!" once it was read.
//
// Contents
//   Slots ........... kSaveSlotCount, saveSlotUsed, saveSlotNames, ReadSaveSlots
//   Panel ........... RunControlPanel, RestoreViewScoresItem, MarkHelpSeen,
//                     ResetControlPanel, DrawMenuWindow
//   Pieces .......... QuitMessageIndex, kQuitMessages, KeyName, kEpisodeTitles,
//                     mainMenuItems, mainMenu
#pragma once

#include <cstdint>

#include "ui/menu.h"

// Slots ----------------------------------------------------------------------------
constexpr int kSaveSlotCount = 10;
constexpr int kSaveSlotNameBytes = 32;  // 31 characters and the terminator
extern bool saveSlotUsed[kSaveSlotCount];
extern char saveSlotNames[kSaveSlotCount][kSaveSlotNameBytes];

// At start-up: a slot whose file "savegam?.<ext>" opens is used, and its
// first 32 bytes are its name.
void ReadSaveSlots();

// Panel ----------------------------------------------------------------------------
// Opens the panel: with 0 (the title, or the menu button in play) or a key
// code. F1..F6 open their screen directly; during a game F7..F10 are the
// end-game, quick save, quick load and quit keys; anything else opens the
// main menu. Returns when the panel closes; startGameRequested or
// restoredFromSave tell the caller a game was started or loaded.
void RunControlPanel(int key);

// The main menu's seventh item reads "View Scores" again, with the
// high-score screen as its action (at the end of a game).
void RestoreViewScoresItem();

// "Read This!" loses its highlight and the main menu's cursor starts on
// "New Game" (a configuration was found: the game was played before).
void MarkHelpSeen();

// Every menu's cursor, the main menu's items, the quick slot and the music
// toggle as they are at start-up.
void ResetControlPanel();

// A menu window: the menu background with a dark edge at the top and left
// and a light one at the bottom and right (the jukebox's list sits in one).
void DrawMenuWindow(int x, int y, int w, int h);

// Pieces, for the tests -------------------------------------------------------------
constexpr int kQuitMessageCount = 9;
extern const char* const kQuitMessages[kQuitMessageCount];
// The quit message for two random bytes: 0..7, or 0 or 8 when the second is
// odd.
int QuitMessageIndex(int firstByte, int secondByte);

// The customize screen's name for an SDL key code, "?" for codes it has no
// name for.
const char* KeyName(int code);

constexpr int kEpisodeCount = 6;
extern const char* const kEpisodeTitles[kEpisodeCount];

constexpr int kMainMenuCount = 10;
extern MenuItem mainMenuItems[kMainMenuCount];
extern MenuPlacement mainMenu;
