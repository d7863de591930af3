// The push-wall: a secret wall block that slides away when pushed, two tiles
// in plain mode and three otherwise, or less when something is in its way.
//
// Owns the state of the one block that can move at a time. The use command
// starts a push (StartPushWall); the play loop moves it once a frame
// (AdvancePushWall); level set-up stops any push in progress (ResetPushWall);
// the player's collision test and the ray caster read the state.
#pragma once

#include <cstdint>

extern std::uint16_t movingWallTimer;   // 0 idle, else tics since the push began + 1
extern std::uint16_t movingWallOffset;  // how far into its next tile, 0..63
extern std::uint16_t movingWallX, movingWallY;  // the tile the block is leaving
extern std::uint8_t movingWallDir;      // 0 north, 1 east, 2 south, 3 west
extern std::uint8_t movingWallCode;     // the block's wall code

// The tile step of each push direction.
constexpr int kPushStepX[4] = {0, 1, 0, -1};
constexpr int kPushStepY[4] = {-1, 0, 1, 0};

void ResetPushWall();
// Pushes the block at (x, y), a tile whose object-plane code is the push-wall
// marker, in direction dir.
void StartPushWall(int x, int y, int dir);
void AdvancePushWall();
