// What the player's routines and the play loop need from the actor
// machinery, gathered in one place: the line test from an actor to the
// player, hurting an actor, the victory runner and the per-frame actor step.
//
// The actor module (HasLineOfSight, HurtActor, SpawnRunner, StepActor) is not
// built yet. Until it is, each routine here does that job itself, following
// the same rules, so that the player, the weapons and the play loop can be
// built and tested now; when the real routine arrives, the body here becomes
// a call to it (or the callers call it directly) and nothing else changes.
#pragma once

#include <cstdint>

struct ActorObject;

// True when a straight line from the actor to the player crosses no wall and
// no door that is not open far enough at the crossing.
bool ActorSeesPlayer(const ActorObject* actor);

// Damage from the player's weapons. For now: the hit makes noise and takes
// the hit points (twice the damage from an actor that was not yet alerted);
// the alert, pain and death states come with the enemies.
void DamageActor(ActorObject* actor, int damage);

// The runner of the end-of-episode sequence: holds the tile south of the
// player, drawn where the player stands, heading north with six tiles to run.
void SpawnVictoryRunner();

// One actor's share of a frame: its state's time, action, next state and
// think, then its mark in actorMap. Removes an actor whose state ends.
void StepActorOnce(ActorObject* actor);
