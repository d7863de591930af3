// Collecting what lies on the floor: health, keys, treasure, ammunition,
// weapons, extra lives and the hint books with their hint texts.
//
// The renderer hands over every bonus static that the view point comes close
// to (render/sprites); an item that is taken is removed from its slot
// (spriteNum -1) and flashes the screen, one that is refused stays where it
// lies. The changes go through world/playerstatus, so the status bar follows.
//
// Contents
//   Pickups ..... CollectPickup
//   Hint books .. HintLine, FitToMessageBox
#pragma once

#include <cstddef>
#include <cstdint>

struct StaticObject;

// Pickups ---------------------------------------------------------------------------
// Collects a floor item by its itemKind, or refuses it (full health, full
// ammunition) and leaves it lying.
void CollectPickup(StaticObject* item);

// Hint books ------------------------------------------------------------------------
// A hint book shows one line of its episode's hint file, "hintep<n>." plus
// the data set's extension: line (area of the book's tile + 10 x floor),
// counting from 0, at most this many characters of it.
constexpr int kHintCharacters = 99;

// Copies line `index` of the text (lines end with a newline; a last line may
// end with the text) into `line`, which holds kHintCharacters + 1 bytes. A
// carriage return before the newline is dropped. False when the text has no
// such line.
bool HintLine(const std::uint8_t* text, std::int32_t size, std::int32_t index, char* line);

// Makes a text fit the message box on the screen, in the message box's font
// (which must be loaded): '~' becomes a line break as the box would make it,
// lines wider than the box are broken between words (inside a word that is
// too long by itself), and lines beyond the screen's height are left out.
// `out` receives at most outSize - 1 characters.
void FitToMessageBox(const char* text, char* out, std::size_t outSize);
