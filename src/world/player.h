// The player. For now its placement at the start of a level; its thinks,
// movement and weapons follow.
#pragma once

// Puts the player on tile (x, y) facing 0 north, 1 east, 2 south or 3 west,
// in its walking state, and marks its area as the one reached.
void PlacePlayer(int x, int y, int facing);
