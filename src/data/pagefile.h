// The page file: every wall texture, sprite shape and digitized sound of the
// data set, read whole at start-up and reached by page index afterwards.
// Also the detection of the data set, which fixes the extension of every
// data file, the configuration, saved games and hint texts.
//
// Owns pageData and pagePointers (freed at shutdown), the header values, the
// data-set extensions and file names, and DigiList (built for the sound
// manager, which alone reads it).
//
// A page file is untrusted: loading ends through Quit, naming the file and the
// fault, unless the pages lie in index order without overlap inside the file.
// Once PM_LoadPageFile returns, every non-empty wall page holds at least
// 128 x 128 texels and every non-empty sprite page is a well-formed shape whose
// column table, posts and pixel runs all lie inside the page, so the renderer
// may draw them without further checks. An empty page has size 0 (its pointer
// is the next page's): users skip it.
#pragma once

#include <cstdint>

#include "base/quit.h"

// Data-set detection -------------------------------------------------------
extern char dataExtension[4];      // "bk6", "bk3" or "bk1"
extern char graphicsExtension[4];
extern char audioExtension[4];
extern char configFileName[13];    // "config." + extension
extern char saveGameFileName[13];  // "savegam?." + extension; '?' is the slot digit
extern char hintFileName[13];      // "hintep1." + extension; '1' is the episode digit

// Which episodes the data set offers (1 = selectable in the episode menu and
// available); episode 1 always is. Read by the control panel.
extern std::uint8_t episodeAvailable[6];

void DetectDataSet();

// The page file -------------------------------------------------------------
extern std::int32_t pageCount;
extern std::int32_t PMSpriteStart;
extern std::int32_t PMSoundStart;
extern std::uint8_t* pageData;
extern std::uint8_t** pagePointers;  // pageCount + 1 entries
extern bool lastPagePadded;

void PM_LoadPageFile();
// Safe to call when the page file was never loaded, and more than once.
void PM_FreePageFile();

[[noreturn]] void PM_IllegalPage(const char* routine, std::int32_t page);

// Address of a page's first byte; ends the program for an index outside the file.
inline std::uint8_t* PM_GetPage(std::int32_t page) {
    if (page < 0 || page >= pageCount) PM_IllegalPage("PM_GetPage", page);
    return pagePointers[page];
}

// Size in bytes, counting a pad byte inserted in front of the following page.
inline std::uint32_t PM_GetPageSize(std::int32_t page) {
    if (page < 0 || page >= pageCount) PM_IllegalPage("PM_GetPageSize", page);
    return static_cast<std::uint32_t>(pagePointers[page + 1] - pagePointers[page]);
}

// The digitized-sound list --------------------------------------------------
struct DigiListEntry {
    std::uint32_t startPage;  // relative to PMSoundStart
    std::uint32_t length;     // bytes
};
extern DigiListEntry* DigiList;  // std::malloc block of digiCount entries
extern std::uint16_t digiCount;

// Builds DigiList from the last page; the sound manager's start-up calls it.
// Every length it stores fits in the sound's pages, so length bytes can be
// read on from the sound's first page.
void PM_BuildDigiList();
// Frees DigiList (the sound manager's shutdown); safe when it was never built.
void PM_FreeDigiList();
