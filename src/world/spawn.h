// Bringing actors into the level: the generic SpawnActorAt and SetActorState,
// and the spawners of every kind that a map places - soldiers standing or on
// patrol, the hound, corpses, phantoms and the bosses.
//
// Level set-up calls the spawners for the object-plane codes that name them;
// the behaviours call SetActorState, and projectiles, smoke and the second
// form of the colossus are spawned by world/bosses through SpawnActorAt
// and GetNewActor.
#pragma once

#include <cstdint>

#include "world/actorstate.h"

struct ActorObject;

// A new actor at the centre of tile (tx, ty) in `state`, with a random start
// into the state's time, marked in actorMap, heading noDirection. The caller
// sets the rest.
ActorObject* SpawnActorAt(int tx, int ty, StateId state);
void SetActorState(ActorObject* actor, StateId state);

// Hit points a kind starts with at the current difficulty (0 for kinds that
// have none).
std::int16_t StartingHitPoints(ActorKind kind);

// Enemy types of the map: 0 rifleman, 1 striker, 2 gunner, 3 hound (patrols
// only), 8 marksman; the kind is type + 3. dir: 0 east, 1 north, 2 west, 3 south.
void SpawnStanding(int type, int tx, int ty, int dir);
void SpawnPatrolling(int type, int tx, int ty, int dir);
void SpawnCorpse(int tx, int ty);
void SpawnPhantom(int variant, int tx, int ty);  // variant 9..12

void SpawnWarlord(int tx, int ty);
void SpawnOverseer(int tx, int ty);
void SpawnCaptain(int tx, int ty);
void SpawnColossus(int tx, int ty);
void SpawnGrenadier(int tx, int ty);
void SpawnRocketeer(int tx, int ty);
void SpawnBombardier(int tx, int ty);
void SpawnFlamer(int tx, int ty);
// The spawner above for `kind`, for tables that name bosses by kind.
void SpawnBoss(ActorKind kind, int tx, int ty);
