// Saved games: the ten slot files, each a 32-byte name followed by the whole
// level between two frames (progress, floor results, grids, areas, actors,
// statics, doors, the push-wall), a checksum and the song's position.
//
// Owns the floor results (they travel in saved games), the song position of
// the last save or load and the disk animation's frame. The control panel
// saves and loads through the slot routines; the intermission writes
// levelRatios and the victory page reads them.
//
// A saved game is untrusted input. A load reads the whole file first, checks
// every field that picks a record, a table entry or a grid cell, and only then
// rebuilds the level and applies the file: a refused file leaves the game as
// it was. A save builds the whole file in memory and replaces the old one
// only once the new one is written whole.
//
// Contents
//   Floor results ... LevelRatio, kLevelRatioCount, levelRatios
//   Song position ... savedMusicOffset
//   Layout .......... kSlotNameBytes, kSaveHeadBytes, kActorRecordBytes,
//                     kSaveTailBytes, SaveFileBytes
//   Game data ....... SaveGameData, CheckSaveGameData, LoadGameData
//   Disk animation .. diskFlip, FlipDiskPicture
//   Notices ......... kCorruptedSaveText, saveGameNotice, ShowSaveGameNotice
//   Slots ........... SlotFileName, SaveGameToSlot, LoadGameFromSlot
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Floor results --------------------------------------------------------------------
struct LevelRatio {
    std::int32_t kill;      // percent 0..100
    std::int32_t secret;    // percent 0..100
    std::int32_t treasure;  // percent 0..100
    std::int32_t seconds;   // time taken, at most 5940
};
constexpr int kLevelRatioCount = 8;  // floors 0..7 of the current episode
extern LevelRatio levelRatios[kLevelRatioCount];

// Song position --------------------------------------------------------------------
extern std::int32_t savedMusicOffset;

// Layout ---------------------------------------------------------------------------
constexpr std::size_t kSlotNameBytes = 32;
// From the start of the file to the first actor record.
constexpr std::size_t kSaveHeadBytes = 14370;
constexpr std::size_t kActorRecordBytes = 76;
// From the static count to the end of the file.
constexpr std::size_t kSaveTailBytes = 16916;
// The size of a file holding `actors` actors (the player included).
constexpr std::size_t SaveFileBytes(std::size_t actors) {
    return kSaveHeadBytes + kActorRecordBytes * (actors + 1) + kSaveTailBytes;
}

// Game data ------------------------------------------------------------------------
// Appends everything after the slot name to `out`, flipping the disk picture
// at (x, y) on the way ((0, 0): no animation).
void SaveGameData(std::vector<std::uint8_t>& out, int x, int y);

// What a check of the bytes after the slot name found.
struct SaveGameCheck {
    bool whole = false;       // every field is in the file and in range
    bool checksumOk = false;  // the stored checksum matches
    std::size_t actors = 0;   // records before the terminator, the player included
    std::string fault;        // why it is not whole
};
// Checks the bytes after the slot name against the running data set (its
// levels and sprite pages) without changing anything.
SaveGameCheck CheckSaveGameData(const std::uint8_t* bytes, std::size_t size);

// Loads the bytes after the slot name: checks them whole first and, when they
// hold a sound game, rebuilds the level from its map and applies them (the
// caller has set restoredFromSave). A damaged checksum is shown through
// saveGameNotice and costs the player score, lives and weapons. Returns false
// with `fault` set, and the world untouched, when the bytes are refused.
bool LoadGameData(const std::uint8_t* bytes, std::size_t size, int x, int y, std::string* fault);

// Disk animation -------------------------------------------------------------------
extern std::int8_t diskFlip;  // which of the two disk pictures shows next
// Draws picture 36 + diskFlip at (x, y) in 320 x 200 units, shows the screen
// and turns to the other picture.
void FlipDiskPicture(int x, int y);

// Notices --------------------------------------------------------------------------
extern const char kCorruptedSaveText[];
// Shows a notice of the save routines and waits for a key or button: a
// refused file, a failed write, a damaged checksum. Tests put their own in.
extern void (*saveGameNotice)(const char* text);
// The game's own: a message box, every key released, then a key or button.
void ShowSaveGameNotice(const char* text);

// Slots ----------------------------------------------------------------------------
// "savegam<slot>.<ext>" into `out` (slot 0..9).
void SlotFileName(int slot, char* out, std::size_t size);

// Writes the current game into slot `slot` under `name`, with the disk
// animation at (x, y) in 320 x 200 units ((0, 0): none). The old file is
// replaced only once the new one is whole; a failure is shown in a message
// box naming the file and the fault, and false is returned.
bool SaveGameToSlot(int slot, const char* name, int x, int y);

// Loads slot `slot` (the caller has set restoredFromSave). A file that
// cannot be opened or does not hold a whole, consistent game is refused with
// a message box naming the file and the fault; the game is then as it was
// before the call (restoredFromSave cleared again) and false is returned.
bool LoadGameFromSlot(int slot, int x, int y);
