// The program's one source of time.
//
// Every part of the game that reads the time or waits goes through here: the
// millisecond clock, the tic clock of 1/70 s and sleeping. Normally these are
// SDL's ticks and SDL_Delay. Tests switch to a manual clock, on which a sleep
// advances time at once and nothing waits for real, so that timing-dependent
// behaviour is deterministic and fast.
#pragma once

#include <cstdint>

// Milliseconds since the clock started (SDL_GetTicks, or the manual clock).
std::uint32_t ClockMilliseconds();

// The tic clock: milliseconds x 7 / 100, i.e. tics of 1/70 s.
std::int32_t GetTimeCount();

// Waits the given milliseconds (on the manual clock: advances it instead).
void SleepMilliseconds(std::uint32_t ms);

// Test seam. UseManualClock starts a manual clock at startMs; each read of the
// clock then advances it by readStepMs (0 freezes time between sleeps, a
// positive step lets busy-wait loops make progress). UseRealClock goes back.
void UseManualClock(std::uint32_t startMs, std::uint32_t readStepMs = 0);
void UseRealClock();
void AdvanceManualClock(std::uint32_t ms);
bool ManualClockActive();
// Total milliseconds slept through SleepMilliseconds since the last reset.
std::uint64_t SleptMilliseconds();
void ResetSleptMilliseconds();
