// The machinery every enemy is built from: the per-frame step through an
// actor's states, walking the tile grid one tile at a time (opening doors on
// the way), the four ways of choosing a heading, how a watching or patrolling
// enemy notices the player and reacts, and what a hit or a kill does.
//
// Owns no state of its own beyond the direction tables: everything lives in
// the actor's record (world/world.h) and in the level's grids. The play loop
// calls StepActor for every actor, the player first; the thinks of
// world/enemies (and of the bosses) move with the pursuit step loop and the
// choosers; the player's weapons call HurtActor. The line test itself is
// world/sight.
//
// Contents
//   Direction tables ... oppositeDir, diagonalDir
//   Working fields ..... ReactionTics, OutOfSight
//   Stepping ........... StepActor
//   Moving ............. Walk, MoveObj, PursuitStepLoop
//   Choosing a heading . ChooseChaseDir, ChooseDodgeDir, ChooseRetreatDir, ChoosePathDir
//   Noticing ........... SightPlayer, ReactToPlayer
//   Damage and death ... HurtActor, ActorDies
#pragma once

#include <array>
#include <cstdint>

#include "world/world.h"

// Direction tables ---------------------------------------------------------------
// The heading straight back; noDirection stays noDirection.
constexpr std::int32_t oppositeDir[9] = {
    west, southWest, south, southEast, east, northEast, north, northWest, noDirection,
};

// The diagonal between a straight east/west heading and a straight
// north/south one, in either order; every other pair gives noDirection.
constexpr std::array<std::array<std::int32_t, 9>, 9> diagonalDir = [] {
    std::array<std::array<std::int32_t, 9>, 9> table{};
    for (auto& row : table) row.fill(noDirection);
    const auto join = [&table](int a, int b, std::int32_t diagonal) {
        table[a][b] = diagonal;
        table[b][a] = diagonal;
    };
    join(east, north, northEast);
    join(east, south, southEast);
    join(west, north, northWest);
    join(west, south, southWest);
    return table;
}();

// Working fields -------------------------------------------------------------------
// The countdown of an enemy that has noticed the player.
inline std::int16_t& ReactionTics(ActorObject& actor) { return actor.scratch2; }
// Set by the pursuit thinks: 1 when the line to the player was blocked this
// frame. Only an actor that sees the player backs off from it.
inline std::int16_t& OutOfSight(ActorObject& actor) { return actor.scratch3; }

// Stepping ---------------------------------------------------------------------------
// One actor's share of a frame: nothing while it is dormant out of the
// player's reach; otherwise out of actorMap, the state's time, the actions of
// the states that end and the move to their next, the think, and back into
// actorMap. An actor whose state ends with no next is removed.
void StepActor(ActorObject* actor);

// Moving -------------------------------------------------------------------------------
// Begins a step of one tile in the heading if the way is free, or starts the
// door ahead opening and waits at it. False for a refused step and for
// noDirection; "Walk: Bad dir" for a heading outside 0..8.
bool Walk(ActorObject* actor);
// Moves the actor `move` along its heading, unless that brings an actor that
// sees the player within a tile of it (a phantom hurts the player instead).
// "MoveObj: bad dir!" for a heading outside 0..8.
void MoveObj(ActorObject* actor, std::int32_t move);

// A routine that picks the heading at a tile centre and starts its step.
using Chooser = void (*)(ActorObject* actor);
enum class DoorWait : bool { no, yes };
// This frame's movement of a pursuing or patrolling actor: on to each tile
// centre it reaches, a new heading there from `chooser`, the rest of the
// move toward the next one. With DoorWait::yes an actor at a door keeps it
// opening and goes on only once it is fully open.
void PursuitStepLoop(ActorObject* actor, Chooser chooser, DoorWait doorWait);

// Choosing a heading -------------------------------------------------------------------
// Each sets the heading and begins its step, or leaves noDirection when no way
// is free.
// Toward the player along the longer axis first, never straight back unless
// nothing else is free.
void ChooseChaseDir(ActorObject* actor);
// Toward the player diagonally first, the axis order at random: the weaving
// of an enemy that sees the player.
void ChooseDodgeDir(ActorObject* actor);
// Away from the player.
void ChooseRetreatDir(ActorObject* actor);
// From the turn marker under the actor (object codes 90..97), else straight on.
void ChoosePathDir(ActorObject* actor);

// Noticing -------------------------------------------------------------------------------
// The watch of a standing or patrolling enemy: notices the player by sight or
// by noise in a joined area and, after its kind's delay, reacts. True in the
// frame it reacts. "An actor in ATTACKMODE called SightPlayer!" for one that
// is already chasing.
bool SightPlayer(ActorObject* actor);
// The alert: its kind's cry, pursuit state and speed; attack mode.
void ReactToPlayer(ActorObject* actor);

// Damage and death -----------------------------------------------------------------------
// A hit of `damage` points (doubled on an enemy that has not noticed the
// player yet): noise, the alert, a pain state or death.
void HurtActor(ActorObject* actor, int damage);
// Points, the death states, the dropped item and the kill; the body no longer
// blocks.
void ActorDies(ActorObject* actor);
