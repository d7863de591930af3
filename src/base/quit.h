// The program's single exit: fatal errors, the normal exit and the
// out-of-memory check.
//
// Every module reports what it cannot recover from through Quit with a
// printf-style message; Quit without a message is the normal exit. Quit shuts
// the subsystems down in a fixed order (ShutdownAll), prints the message on
// standard output and ends the process.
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

// Stops the subsystems that are running, in the shutdown order. Only Quit
// calls it.
void ShutdownAll();
