// Spawners. Each kind's starting values live in one row of the tables below:
// its states, hit points by difficulty and patrol speed.
#include "world/spawn.h"

#include <iterator>

#include "base/quit.h"
#include "base/random.h"
#include "frame/game.h"
#include "world/world.h"

namespace {

constexpr std::int32_t kSoldierSpeed = 512;
constexpr std::int32_t kFastSpeed = 1500;  // hound and phantoms
constexpr std::int32_t kBossSpeed = 512;

// One row per map enemy type. path1 doubles as the mark of a usable row: EnemyTypeOf refuses a row
// whose path1 is noState, even for a standing spawn, so a new type needs a path1 state whatever
// its watch state.
struct EnemyType {
    ActorKind kind;
    StateId watch;  // noState: this type never stands
    StateId path1;  // noState: this type never patrols
    std::int32_t patrolSpeed;
};

// Indexed by the map's enemy type; 4..7 name no enemy.
constexpr EnemyType kEnemyTypes[9] = {
    {ActorKind::rifleman, riflemanWatch, riflemanPath1, kSoldierSpeed},
    {ActorKind::striker,  strikerWatch,  strikerPath1,  kSoldierSpeed},
    {ActorKind::gunner,   gunnerWatch,   gunnerPath1,   kSoldierSpeed},
    {ActorKind::hound,    noState,       houndPath1,    kFastSpeed},
    {ActorKind{},         noState,       noState,       0},
    {ActorKind{},         noState,       noState,       0},
    {ActorKind{},         noState,       noState,       0},
    {ActorKind{},         noState,       noState,       0},
    {ActorKind::marksman, marksmanWatch, marksmanPath1, kSoldierSpeed},
};

// A boss has one starting state and no patrol. deathPause is handed to SetDeathPause when the boss
// is spawned, not when it dies.
struct BossType {
    ActorKind kind;
    StateId first;
    StateId deathPause;  // noState: no pause to set
};

constexpr BossType kBossTypes[] = {
    {ActorKind::warlord,    warlordWatch,    noState},
    {ActorKind::overseer,   overseerWatch,   noState},
    {ActorKind::captain,    captainWatch,    noState},
    {ActorKind::colossus,   colossusWatch,   bareColossusDie2},
    {ActorKind::grenadier,  grenadierWatch,  grenadierDie2},
    {ActorKind::rocketeer,  rocketeerWatch,  rocketeerDie2},
    {ActorKind::bombardier, bombardierWatch, bombardierDie2},
    {ActorKind::flamer,     flamerWatch,     noState},
};

// Found by kind, not by position, so the order of the rows is free. The four columns follow
// DifficultyIndex.
struct HitPointRow {
    ActorKind kind;
    std::int16_t byDifficulty[4];
};

constexpr HitPointRow kHitPoints[] = {
    {ActorKind::rifleman,     {25, 25, 25, 25}},
    {ActorKind::striker,      {50, 50, 50, 50}},
    {ActorKind::gunner,       {100, 100, 100, 100}},
    {ActorKind::hound,        {1, 1, 1, 1}},
    {ActorKind::marksman,     {45, 55, 55, 65}},
    {ActorKind::warlord,      {850, 950, 1050, 1200}},
    {ActorKind::overseer,     {850, 950, 1050, 1200}},
    {ActorKind::captain,      {150, 150, 150, 150}},
    {ActorKind::colossus,     {800, 950, 1050, 1200}},
    {ActorKind::bareColossus, {500, 700, 800, 900}},
    {ActorKind::grenadier,    {850, 950, 1550, 2400}},
    {ActorKind::rocketeer,    {850, 950, 1050, 1200}},
    {ActorKind::bombardier,   {850, 950, 1050, 1200}},
    {ActorKind::flamer,       {200, 300, 400, 500}},
};

// The range test comes first so that the table is not read outside its nine rows; type 5 passes it
// and is then stopped by its empty path1. This relies on Quit not returning. The spawner's name
// serves only the message.
const EnemyType& EnemyTypeOf(int type, const char* spawner) {
    if (type < 0 || type >= static_cast<int>(std::size(kEnemyTypes)) || kEnemyTypes[type].path1 == noState) {
        Quit("%s: bad enemy type %i", spawner, type);
    }
    return kEnemyTypes[type];
}

// With restoredFromSave set the total stays as it is, so spawning does not add the same enemies a
// second time.
void CountEnemy() {
    if (!restoredFromSave) progress.killTotal += 1;
}

}  // namespace

// The common base of the spawners: it places and marks the actor, and the caller then adds kind,
// flags and whatever else differs. The tile must be on the map, as actorMap is indexed unchecked.
ActorObject* SpawnActorAt(int tx, int ty, StateId state) {
    ActorObject* actor = GetNewActor();
    actor->currentState = StateOf(state);
    const std::int16_t tics = actor->currentState->tics;
    // A random start within the state, 1 to tics, keeps actors spawned together from changing
    // frames in step: with 20 tics a random 47 gives 8. A state of 0 tics keeps 0, which also
    // avoids dividing by zero.
    actor->stateTicsLeft = tics != 0 ? static_cast<std::int16_t>(US_RandomByte() % tics + 1) : 0;
    actor->posX = TileCentre(tx);
    actor->posY = TileCentre(ty);
    actor->tileX = static_cast<std::uint16_t>(tx);
    actor->tileY = static_cast<std::uint16_t>(ty);
    actor->heading = noDirection;
    actorMap[tx][ty] = ActorCellOf(actor);
    actor->area = AreaOfCode(WallCode(tx, ty));
    return actor;
}

// Unlike a spawn, a change of state starts with the state's full time.
void SetActorState(ActorObject* actor, StateId state) {
    actor->currentState = StateOf(state);
    actor->stateTicsLeft = actor->currentState->tics;
}

// A marksman at difficulty index 3 gets 65. A kind without a row, such as a phantom, gets 0.
std::int16_t StartingHitPoints(ActorKind kind) {
    for (const HitPointRow& row : kHitPoints) {
        if (row.kind == kind) return row.byDifficulty[DifficultyIndex()];
    }
    return 0;
}

void SpawnStanding(int type, int tx, int ty, int dir) {
    const EnemyType& enemy = EnemyTypeOf(type, "SpawnStanding");
    // A hound gets past EnemyTypeOf because it can patrol, but it has no standing state, so it is
    // stopped here.
    if (enemy.watch == noState) Quit("SpawnStanding: bad enemy type %i", type);
    ActorObject* actor = SpawnActorAt(tx, ty, enemy.watch);
    actor->moveSpeed = kSoldierSpeed;
    CountEnemy();

    // An ambush tile: floor that takes a neighbour's area; the soldier on it
    // waits to see the player and ignores noise.
    if (WallCode(tx, ty) == kAmbushCode) {
        // Zero lets the line test pass through this cell; a wall code left here would block sight.
        tileMap[tx][ty] = 0;
        const std::uint16_t code = AmbushAreaCode(tx, ty);
        SetWallCode(tx, ty, code);
        // SpawnActorAt took the area from the ambush code, so it is worked out again from the
        // replacement.
        actor->area = AreaOfCode(code);
        actor->actorFlags |= kActorAmbush;
    }

    actor->actorKind = enemy.kind;
    actor->hitPoints = StartingHitPoints(enemy.kind);
    // dir counts four directions and heading eight, so dir 3 becomes heading 6.
    actor->heading = 2 * dir;
    actor->actorFlags |= kActorShootable;
}

// EnemyTypeOf has already made sure of path1, so no second test is needed here.
void SpawnPatrolling(int type, int tx, int ty, int dir) {
    const EnemyType& enemy = EnemyTypeOf(type, "SpawnPatrolling");
    ActorObject* actor = SpawnActorAt(tx, ty, enemy.path1);
    actor->moveSpeed = enemy.patrolSpeed;
    CountEnemy();

    actor->actorKind = enemy.kind;
    // Must be set before the step tables below are indexed with it.
    actor->heading = 2 * dir;
    actor->hitPoints = StartingHitPoints(enemy.kind);
    actor->stepRemaining = kTileGlobal;
    actor->actorFlags |= kActorShootable;
    actor->awake = 1;

    // The patrol starts already stepping: it holds the next tile and leaves
    // its own free, while its position stays at the centre of its own tile.
    // A patrol facing off the map edge stays in its own tile.
    const int nextX = tx + kDirectionStepX[actor->heading];
    const int nextY = ty + kDirectionStepY[actor->heading];
    if (TileInMap(nextX, nextY)) {
        // From (10, 20) with a step of +1 in x, cell (10, 20) is emptied and (11, 20) marked,
        // while posX still lies in column 10. That is why HasLineOfSight takes the actor's tile
        // from its position.
        actorMap[tx][ty] = kEmptyCell;
        actor->tileX = static_cast<std::uint16_t>(nextX);
        actor->tileY = static_cast<std::uint16_t>(nextY);
        actorMap[nextX][nextY] = ActorCellOf(actor);
    }
}

// Neither counted as an enemy nor made shootable, so it leaves the kill total alone.
void SpawnCorpse(int tx, int ty) {
    ActorObject* actor = SpawnActorAt(tx, ty, riflemanDead);
    actor->actorKind = ActorKind::inert;
    actor->actorFlags |= kActorMarkIfEmpty;
}

void SpawnPhantom(int variant, int tx, int ty) {
    static constexpr StateId kFirstStates[4] = {phantom1a, phantom2a, phantom3a, phantom4a};
    // Checked before the subtraction is used as an index: variant 11 picks entry 2, phantom3a.
    if (variant < 9 || variant > 12) Quit("SpawnPhantom: bad variant %i", variant);
    ActorObject* actor = SpawnActorAt(tx, ty, kFirstStates[variant - 9]);
    actor->moveSpeed = kFastSpeed;
    actor->actorKind = ActorKind::phantom;
    actor->heading = east;
    actor->actorFlags |= kActorAmbush;
    // Phantoms cannot be killed, so each counts as killed from the start.
    if (!restoredFromSave) {
        progress.killTotal += 1;
        progress.kills += 1;
    }
}

// A kind without a row in kBossTypes, bareColossus for one, ends in Quit.
void SpawnBoss(ActorKind kind, int tx, int ty) {
    const BossType* boss = nullptr;
    for (const BossType& row : kBossTypes) {
        if (row.kind == kind) boss = &row;
    }
    if (boss == nullptr) Quit("SpawnBoss: bad kind %i", static_cast<int>(kind));

    if (boss->deathPause != noState) SetDeathPause(boss->deathPause);
    ActorObject* actor = SpawnActorAt(tx, ty, boss->first);
    actor->moveSpeed = kBossSpeed;
    actor->actorKind = kind;
    // Without a heading, CanSeePlayer skips its facing test, so a boss looks every way, unlike a
    // standing soldier.
    actor->heading = noDirection;
    actor->hitPoints = StartingHitPoints(kind);
    actor->actorFlags |= kActorShootable | kActorAmbush;
    CountEnemy();
}

// These wrappers fix the kind, and each kind named here has its row in kBossTypes.
void SpawnWarlord(int tx, int ty) { SpawnBoss(ActorKind::warlord, tx, ty); }
void SpawnOverseer(int tx, int ty) { SpawnBoss(ActorKind::overseer, tx, ty); }
void SpawnCaptain(int tx, int ty) { SpawnBoss(ActorKind::captain, tx, ty); }
void SpawnColossus(int tx, int ty) { SpawnBoss(ActorKind::colossus, tx, ty); }
void SpawnGrenadier(int tx, int ty) { SpawnBoss(ActorKind::grenadier, tx, ty); }
void SpawnRocketeer(int tx, int ty) { SpawnBoss(ActorKind::rocketeer, tx, ty); }
void SpawnBombardier(int tx, int ty) { SpawnBoss(ActorKind::bombardier, tx, ty); }
void SpawnFlamer(int tx, int ty) { SpawnBoss(ActorKind::flamer, tx, ty); }
