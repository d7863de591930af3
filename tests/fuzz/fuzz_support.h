// What every fuzz target shares: a scratch working directory, the stock data
// set to fill in the files a target does not fuzz, headless SDL, and a way
// to live through the program's exit.
//
// Surviving Quit: the targets are linked with -Wl,--wrap=exit,--wrap=malloc,
// --wrap=calloc,--wrap=realloc,--wrap=free,--wrap=open,--wrap=close. While
// RunGuarded runs its body, exit() jumps back into RunGuarded instead of
// ending the process, so one process runs input after input at full speed.
// Quit's own shutdown runs only the first time in a process (after that it
// goes straight to exit), so Init ends one Quit on purpose and every target
// does its shutdown itself in its cleanup routine. Blocks the body allocated
// and files it opened are tracked; whatever the cleanup did not release
// after an exit (the temporaries of a reader that gave up half way) is a
// leak on an error path: it is reported with its count and sizes, and the
// input ends as a crash (a finding). LeakSanitizer stays off: SDL keeps
// allocations of its own, which are not tracked (only the program's own
// calls are wrapped).
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

namespace fuzz {

// Once per process: a scratch directory as the working directory (so give
// libFuzzer absolute paths; the directory is removed at exit), dummy SDL drivers, the manual clock (no Quit or
// wait sleeps for real), the data-set names for "bk6", and Quit's one-time
// shutdown spent - unless BRACKMOOR_FUZZ_VERBOSE is set, so that the first
// Quit prints its message when one input is reproduced.
void Init();

// The stock data set (BRACKMOOR_FUZZ_DATA or the build's default): a file
// of it, read whole, empty if it is not there.
const std::string& StockFile(const std::string& name);
// Copies a stock file into the working directory.
void PutStockFile(const std::string& name);
void PutFile(const std::string& name, const std::uint8_t* data, std::size_t size);
void RemoveFile(const std::string& name);

// Runs body; true when it returned, false when it ended the program (Quit,
// or exit from anywhere). After an exit, cleanup runs (it must release what
// the body's module state holds); a block or file the body made and nothing
// released then is a leak, reported and ended with abort(). Cleanup also
// runs after a normal return.
bool RunGuarded(void (*body)(), void (*cleanup)());

// Reads every byte of a buffer so that the sanitizers see any that lies
// outside it; returns a sum so the reads are not optimised away.
std::uint32_t Touch(const std::uint8_t* data, std::size_t size);

// SDL video on the dummy driver at 320 x 200 (once), with the trigonometric
// tables.
void StartVideo();

// The stock graphics files opened, with the video above, the picture table,
// the given font chunk and the text layer: what a target that prints needs.
void StartStockText(int fontChunk);

// What a target that builds and plays levels needs, done once: every stock
// file in place, the page file loaded, the map, graphics and audio files
// opened (which also gives the plane buffers, allocated outside the
// tracking), the text layer, the given graphics chunks, the latches, the
// wall pages and the play screen's view size.
void StartStockGame(std::initializer_list<int> graphicsChunks);

}  // namespace fuzz
