// The player: actor record 0, placed by level set-up and driven each frame by
// the think of its walking or attacking state. Turns the control state into
// turning and movement, slides the player's box along walls, doors, a moving
// push-wall and shootable actors, and plays the spin after the exit marker.
//
// Owns the player's per-frame values below. The use command is
// world/playeruse, the weapons world/weapons, and the changes to health,
// score, lives, weapons and keys world/playerstatus.
//
// Contents
//   State ........... playerStride, turnRemainder, playerFineX, playerFineY, faceTimer
//   Placement ....... PlacePlayer
//   Thinks .......... PlayerThink, PlayerAttackThink
//   Movement ........ ApplyMovementControls, MovePlayer, PlayerFits, VictorySpin
#pragma once

#include <cstdint>

struct ActorObject;

// State ------------------------------------------------------------------------------
extern std::int32_t playerStride;   // movement asked for in this frame, 1/65536 tile
extern std::int16_t turnRemainder;  // turning carried to the next frame, 1/20 degree
extern std::uint16_t playerFineX;   // posX >> 8 after the frame's movement
extern std::uint16_t playerFineY;   // posY >> 8
extern std::int32_t faceTimer;      // tics since the status-bar face last changed

// Movement constants, 1/65536 tile.
constexpr std::int32_t kPlayerHalfSize = 0x5800;  // half the side of the player's box
constexpr std::int32_t kLargestMove = 0xAFFF;     // one MovePlayer never goes further
constexpr std::int32_t kStepSpeed = 5250;         // step-left/right buttons, per tic
constexpr std::int32_t kRunStepSpeed = 10500;
constexpr std::int32_t kForwardSpeed = 150;       // per unit of moveY
constexpr std::int32_t kBackwardSpeed = 100;
constexpr std::int32_t kStrafeSpeed = 150;        // per unit of moveX with strafe held
constexpr std::int32_t kActorBlockDistance = 0x10000;

// Placement ---------------------------------------------------------------------------
// Puts the player on tile (x, y) facing 0 north, 1 east, 2 south or 3 west,
// in its walking state, settles it there as a move of length 0 does (its
// area, the exit marker) and marks its area as the one reached.
void PlacePlayer(int x, int y, int facing);

// Thinks ----------------------------------------------------------------------------------
// Walking: weapon choice, use, starting an attack, movement.
void PlayerThink(ActorObject* player);
// Attacking: movement while the weapon's frames run.
void PlayerAttackThink(ActorObject* player);

// Movement --------------------------------------------------------------------------------
// Step buttons, strafing or turning, forward and backward, from the control
// state and frameTics. Resets playerStride first.
void ApplyMovementControls(ActorObject* player);
// Moves the player speed units along angle (degrees), trying the whole move,
// then its x part alone, then its y part alone. Then the tile, the area and
// the exit marker under the player.
void MovePlayer(int angle, std::int32_t speed);
// Whether the player's box fits at (x, y): no wall, door, blocking static or
// the moving push-wall's block in the tiles it touches, and no shootable actor
// within a tile on both axes.
bool PlayerFits(std::int32_t x, std::int32_t y);
// After the exit marker: turn to face south, then back away north.
void VictorySpin(ActorObject* player);
