// Whether an actor can see the player: the line test through the tile map,
// where walls block and a door blocks until it has slid open past the point
// where the line crosses it, and the wider test of a watching enemy that also
// notices a player close by and looks only the way it faces.
//
// Reads the tile map, the doors' slides and the player's place (its tile and
// playerFineX, playerFineY, stored by the player's movement each frame).
// Called by the enemies' thinks and shots, the noticing of world/actors and
// the player's guns.
#pragma once

struct ActorObject;

// True when a straight line from the actor to the player crosses no wall and
// no door that is not open far enough where the line crosses it.
bool HasLineOfSight(const ActorObject* actor);
// Within one and a half tiles on both axes the player is noticed through
// anything; farther off only in the half-plane the actor faces, and then only
// with a clear line.
bool CanSeePlayer(const ActorObject* actor);
