// The program's single exit: fatal errors, the normal exit and the
// out-of-memory check.
//
// Every module reports what it cannot recover from through Quit with a
// printf-style message; Quit without a message is the normal exit. Quit has
// the subsystems shut down, prints the message on standard output and ends
// the process. The shutdown belongs to the program above this layer: the
// start-up hands Quit its two steps (QuitHooks) before anything else runs,
// so that no reader needs to know the subsystems it would stop. Without
// hooks (a tool, a test) Quit only prints, waits and exits.
#pragma once

// Set by the graphics reader once the picture table is loaded. Before that a
// fatal error is reported with the short wait and the configuration is never
// written.
extern bool pictureTableLoaded;

// Ends the program. With a message: shutdown, the message and a newline on
// standard output, a pause so it can be read, exit status 1. Without one (or
// with an empty one): the configuration is saved (once the pictures are
// loaded), shutdown, exit status 0 - or 1 if the pictures were never loaded.
[[noreturn]] void Quit();
[[noreturn]] void Quit(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Ends the program with "Out of memory at <unitName>:<line>" when pointer is
// null.
void RequireMemory(const void* pointer, const char* unitName, int line);

// What Quit runs before it ends the process: saveSettings on the normal exit
// once the pictures are loaded, then shutdownAll on every exit. Either may be
// null.
struct QuitHooks {
    void (*saveSettings)() = nullptr;
    void (*shutdownAll)() = nullptr;
};
void SetQuitHooks(const QuitHooks& hooks);
