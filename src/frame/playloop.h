// The play loop: one level frame by frame, with its timing, palette flashes
// and the on-screen message line.
//
// For now this holds the per-frame values the world reads and sets and the
// message line's entry point; the loop itself follows with the game loop.
#pragma once

#include <cstdint>

extern std::int32_t frameTics;     // tics this frame stands for, 1..10 (4 in a demo)
extern std::int32_t exitReason;    // 0 playing, 1 completed, 2 died, 6 won, 7 aborted, 9 secret exit
extern bool noiseHeard;            // the player made a noise this frame
extern std::int32_t frameCounter;  // frames drawn since the level began
extern std::int32_t messageTics;   // tics the message line stays up

constexpr int kMessageTextLimit = 42;  // characters, without the terminator
constexpr std::int32_t kMessageShowTics = 150;

// Puts text on the message line for 150 tics; longer texts are cut at 42
// characters.
void ShowViewMessage(const char* text);
