// For death tests of the game's exit path. Call WatchExit first thing inside
// the EXPECT_EXIT statement: the program's standard output is sent to standard
// error (where the death test matches), time becomes the manual clock, and at
// exit the milliseconds slept are printed as "slept=<n>".
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "base/clock.h"
#include "base/quit.h"

inline void WatchExit(bool picturesLoaded) {
    std::fflush(stdout);
    dup2(STDERR_FILENO, STDOUT_FILENO);
    UseManualClock(0);
    ResetSleptMilliseconds();
    pictureTableLoaded = picturesLoaded;
    std::atexit([] {
        std::fprintf(stderr, "slept=%llu\n", static_cast<unsigned long long>(SleptMilliseconds()));
    });
}

// The same without the "slept=" report, for tests that match a message only.
inline void SendOutputToDeathTest() {
    std::fflush(stdout);
    dup2(STDERR_FILENO, STDOUT_FILENO);
    UseManualClock(0);
}
