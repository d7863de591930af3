// Saved games: the ten slot files, each a 32-byte name followed by the whole
// level between two frames (progress, floor results, grids, areas, actors,
// statics, doors, the push-wall), a checksum and the song's position.
//
// Owns the floor results (they travel in saved games) and the song position
// of the last save or load. The control panel saves and loads through the
// slot routines; the intermission writes levelRatios and the victory page
// reads them.
//
// Contents
//   Floor results ... LevelRatio, kLevelRatioCount, levelRatios
//   Song position ... savedMusicOffset
//   Slots ........... SlotFileName, SaveGameToSlot, LoadGameFromSlot
#pragma once

#include <cstddef>
#include <cstdint>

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
// before the call and false is returned.
bool LoadGameFromSlot(int slot, int x, int y);
