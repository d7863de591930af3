// The millisecond and tic clock, with the manual clock that tests drive.
// State: which clock is active, the manual clock's time and read step, and a
// running count of slept milliseconds. Used by every wait and every timed loop.
#include "base/clock.h"

#include <SDL.h>

namespace {
bool manual = false;
std::uint64_t manualNow = 0;
std::uint32_t manualReadStep = 0;
std::uint64_t sleptTotal = 0;
}  // namespace

std::uint32_t ClockMilliseconds() {
    if (!manual) return SDL_GetTicks();
    const std::uint64_t now = manualNow;
    manualNow += manualReadStep;
    return static_cast<std::uint32_t>(now);
}

std::int32_t GetTimeCount() {
    // Widened so that ms x 7 cannot overflow; the result wraps like a 32-bit
    // counter would after about 355 days.
    const std::uint64_t tics = std::uint64_t{ClockMilliseconds()} * 7 / 100;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(tics));
}

void SleepMilliseconds(std::uint32_t ms) {
    sleptTotal += ms;
    if (manual) {
        manualNow += ms;
        return;
    }
    SDL_Delay(ms);
}

void UseManualClock(std::uint32_t startMs, std::uint32_t readStepMs) {
    manual = true;
    manualNow = startMs;
    manualReadStep = readStepMs;
}

void UseRealClock() { manual = false; }

void AdvanceManualClock(std::uint32_t ms) { manualNow += ms; }

bool ManualClockActive() { return manual; }

std::uint64_t SleptMilliseconds() { return sleptTotal; }

void ResetSleptMilliseconds() { sleptTotal = 0; }
