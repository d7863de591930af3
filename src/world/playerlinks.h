// What the player's routines need from the ray caster and from the actor
// machinery, gathered in one place: the sine table by whole degrees, the
// aiming window of the view, the line test from an actor to the player,
// hurting an actor, the victory runner and the per-frame actor step.
//
// The ray caster (sineByDegree, viewCentreX, aimHalfWidth) and the actor
// module (HasLineOfSight, HurtActor, SpawnRunner, StepActor) are not built
// yet. Until they are, each routine here does that job itself, following the
// same rules, so that the player, the weapons and the play loop can be built
// and tested now; when the real routine arrives, the body here becomes a
// call to it (or the callers call it directly) and nothing else changes.
#pragma once

#include <cstdint>

struct ActorObject;

// sin(degree) in 16.16 for degree 0..449, built like the ray caster's table:
// a single-precision angle stepped one degree at a time, truncated, with
// exact +1 and -1 at 90 and 270. Degrees outside 0..449 are taken modulo 360.
std::int32_t SineOfDegree(int degree);
// cos(degree) = sin(degree + 90), degree 0..359 (others modulo 360).
std::int32_t CosineOfDegree(int degree);

// The screen column of the view centre and the half-width of the aiming
// window: an actor is in aim when |screenX - centre| < half-width. These
// follow the view window once the ray caster sets one; until then they
// describe the 304-pixel view of the default view size.
int AimCentreColumn();
int AimHalfWidth();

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
