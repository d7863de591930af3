// The bosses' own behaviour: the ranged bosses and the flamer keeping their
// distance, the shells, rockets and flames they throw, the rocket's smoke and
// blast, the colossus's second form, the replay of a boss's death that ends
// an episode, and the runner that ends it from the exit marker.
//
// Owns no state: each routine works on the actor it is given, the player, the
// grids and `progress`. StepActor (world/actors) calls them through the state
// table's routine bindings (world/actorstate); the bosses that shoot in bursts
// use the soldiers' T_Pursue and FireAtPlayer (world/enemies), and the
// spawners are world/spawn's. The player's movement calls SpawnRunner on the
// exit marker. A replay or the runner ends the level with exitReason 6.
//
// Contents
//   Thinks ........ T_RangedPursue, T_FlamerPursue, T_Flight, T_Runner, RunnerStride
//   Launches ...... ThrowShell, LaunchRocket, LaunchFlame, EmitSmokePuff
//   Colossus ...... SpawnBareColossus, StompSound, BareColossusCry
//   Death replay .. DeathReplay, kReplayMessage
//   Runner ........ SpawnRunner, RunnerShout, RunnerFinish
#pragma once

#include <cstdint>

struct ActorObject;

// Thinks ---------------------------------------------------------------------------
// Grenadier, rocketeer and bombardier: with the player in sight it may open
// fire or weaves toward it; out of sight it chases; within three tiles it
// steps away at every tile centre.
void T_RangedPursue(ActorObject* actor);
// The flamer weaves toward the player whether it sees it or not and never
// opens doors.
void T_FlamerPursue(ActorObject* actor);
// One movement of a shell, rocket or flame: it stops at anything that blocks
// (a wall, a door, a blocking static, the map's edge) and at the player,
// whom it hurts, but flies through other actors and bodies.
void T_Flight(ActorObject* actor);
// The runner's run north along the turn markers; after six tile centres it
// jumps.
void T_Runner(ActorObject* actor);
// The jump's slow drift on.
void RunnerStride(ActorObject* actor);

// Launches -------------------------------------------------------------------------
// Each sends its projectile from the launcher toward the player.
void ThrowShell(ActorObject* actor);
void LaunchRocket(ActorObject* actor);
void LaunchFlame(ActorObject* actor);
// A puff of the rocket's trail where it is.
void EmitSmokePuff(ActorObject* actor);

// Colossus -------------------------------------------------------------------------
// The second, faster form where the colossus fell.
void SpawnBareColossus(ActorObject* actor);
void StompSound(ActorObject* actor);
void BareColossusCry(ActorObject* actor);

// Death replay ---------------------------------------------------------------------
inline constexpr const char* kReplayMessage = "Let's see that again!";
// The Dead state of a replay boss: the first time, the message and the death
// once more from where the player stood; the second time the level is won.
void DeathReplay(ActorObject* actor);

// Runner ---------------------------------------------------------------------------
// The runner holds the tile south of the player but is drawn where the player
// stands, heading north with six tiles to run.
void SpawnRunner();
void RunnerShout(ActorObject* actor);
// The end of the episode.
void RunnerFinish(ActorObject* actor);
