// Doors: sliding panels that open on request, close by themselves after a
// while, refuse to close on anything in their way, and join the areas on
// their two sides while they are open.
//
// Level set-up creates them (CreateDoor); the use command works them
// (UseDoor); actors waiting at a door ask for it (BeginDoorOpen); the play
// loop moves them once a frame (AdvanceDoors). The records are world/world.h's
// `doorList`, `doorCount` and `doorSlide`.
#pragma once

#include <cstdint>

constexpr std::int32_t kDoorSpeed = 1024;        // slide units per tic: 64 tics to open
constexpr std::uint16_t kDoorFullyOpen = 0xFFFF;
constexpr std::uint16_t kDoorCloseDelay = 300;   // tics fully open before it closes itself

// Door number doorCount at (x, y); "64+ doors on level!" when the list is full.
void CreateDoor(int x, int y, bool vertical, std::uint8_t lockKind);
// The door routines ignore a number that is not one of the level's doors.
bool IsDoor(int door);
void BeginDoorOpen(int door);
void BeginDoorClose(int door);
// The use command on a door: locked without the key, else open or close it.
void UseDoor(int door);
// Once a frame: slide, link and unlink areas, close after the delay.
void AdvanceDoors();
