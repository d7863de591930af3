// The ordinary enemies' behaviour: the thinks and actions their state tables
// name - patrolling, the soldiers' pursuit (shared with the bosses that shoot
// in bursts), the hound's chase and bite, the phantoms' chase, the hitscan
// shot and the death cry.
//
// Owns no state: each routine works on the actor it is given, the player and
// the grids. StepActor (world/actors) calls them through the state table's
// routine bindings (world/actorstate). The kinds' spawners, hit points and
// speeds at the start are world/spawn's; the alert, pain, points and drops of
// each kind are world/actors' tables.
//
// Contents
//   Thinks ....... T_Path, T_Pursue, T_HoundPursue, T_PhantomPursue
//   Actions ...... FireAtPlayer, BiteAtPlayer, DeathCry
//   Death cries .. DeathCrySound, ChooseDeathCry
#pragma once

#include <cstdint>

#include "world/actorstate.h"

struct ActorObject;

// Thinks ---------------------------------------------------------------------------
// Patrolling: the watch first, then along the turn markers, waiting at doors.
void T_Path(ActorObject* actor);
// An alerted soldier or burst-firing boss: with the player in sight it may
// open fire (at once when close) or weaves toward it; out of sight it chases.
void T_Pursue(ActorObject* actor);
// The alerted hound: weaves toward the player and leaps when within reach.
void T_HoundPursue(ActorObject* actor);
// Phantoms chase without end; they hurt only by touch.
void T_PhantomPursue(ActorObject* actor);

// The state an alerted kind opens fire with from T_Pursue, or noState.
StateId AttackEntryState(ActorKind kind);

// Actions --------------------------------------------------------------------------
// One hitscan shot at the player: the hit roll falls with distance, with the
// shooter being in view and with the player moving fast; the shot is heard
// whether it hits or not.
void FireAtPlayer(ActorObject* actor);
// The hound's bite, within two tiles on both axes.
void BiteAtPlayer(ActorObject* actor);
// The cry of the first death state.
void DeathCry(ActorObject* actor);

// Death cries ----------------------------------------------------------------------
struct DeathCrySound {
    std::int16_t sound;  // -1: silent
    bool positioned;     // placed at the actor, else played plainly
};
// The cry DeathCry plays for the actor, drawing the random numbers it draws.
DeathCrySound ChooseDeathCry(const ActorObject* actor);
