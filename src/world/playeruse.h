// The use command: what the player's use button does to the tile faced -
// push a secret wall, take what lies on a table, throw the exit switch, work
// a door.
//
// Called by the walking think (world/player) every frame the use button is
// down. The button's "held" mark in the control state (buttonsPrev) keeps one
// press from acting twice: the first thing that takes the press marks it.
//
// Contents
//   Facing ........ FacedTile
//   Use ........... UseCommand
#pragma once

// Facing ----------------------------------------------------------------------------
// The tile next to the player in the direction it faces (45..134 north,
// 135..224 west, 225..315 south, otherwise east) and that direction as a push
// direction: 0 north, 1 east, 2 south, 3 west.
struct FacedTile {
    int x;
    int y;
    int direction;
};
FacedTile FaceTile();

// Use -------------------------------------------------------------------------------
void UseCommand();
