// Actor stepping, walking, choosing, noticing, damage and death.
//
// Sections: the per-kind tables; stepping; moving (Walk, MoveObj, the
// pursuit step loop); the choosers; noticing; damage and death.
//
// Records come from saved games as well as from level set-up, so the grids
// are only read or written at tiles inside the map, and sums of positions and
// counters are made wrapping (through unsigned) or in 64 bits, never by
// overflowing a signed value.
#include "world/actors.h"

#include <cstdlib>
#include <initializer_list>
#include <utility>

#include "base/quit.h"
#include "base/random.h"
#include "frame/game.h"
#include "frame/playloop.h"
#include "sound/soundmanager.h"
#include "world/doors.h"
#include "world/playerstatus.h"
#include "world/sight.h"
#include "world/spawn.h"
#include "world/statics.h"

namespace {

// The per-kind tables ---------------------------------------------------------

// How long an enemy that has noticed the player takes to react: rnd/divisor
// + 1 tics, or a fixed number when divisor is 0.
struct ReactionDelay {
    ActorKind kind;
    std::int16_t divisor;
    std::int16_t fixed;
};

constexpr ReactionDelay kReactionDelays[] = {
    {ActorKind::rifleman,   4, 0},  // 1..64
    {ActorKind::striker,    0, 2},
    {ActorKind::gunner,     6, 0},  // 1..43
    {ActorKind::marksman,   6, 0},
    {ActorKind::hound,      8, 0},  // 1..32
    {ActorKind::warlord,    0, 1},
    {ActorKind::grenadier,  0, 1},
    {ActorKind::flamer,     0, 1},
    {ActorKind::colossus,   0, 1},
    {ActorKind::overseer,   0, 1},
    {ActorKind::rocketeer,  0, 1},
    {ActorKind::bombardier, 0, 1},
    {ActorKind::captain,    0, 1},
};

// The alert and the death of each kind that has them. Speed: a multiplier of
// moveSpeed (Speed::times), or the new speed itself (Speed::set). Items are item kinds; the
// gunner's drop depends on the player's weapons. Replay kinds keep the
// player's place for the replay of their death.
enum class Speed : bool { times, set };
constexpr std::int16_t kNoSound = -1;
constexpr std::int16_t kNoDrop = -1;
constexpr std::int16_t kMachineGunOrClip = -2;  // the machine gun until the player owns one
constexpr std::int16_t kClipItem = 23;
constexpr std::int16_t kMachineGunItem = 25;

struct KindRow {
    ActorKind kind;
    std::int16_t alertSound;
    bool positioned;  // the alert is placed at the actor
    Speed speedRule;
    std::int32_t speed;
    StateId pursue;
    StateId pain1, pain2;  // noState: no pain states
    std::int32_t points;
    std::int16_t drop;
    bool replay;
    StateId die1;
};

// clang-format off
constexpr KindRow kKindRows[] = {
    // kind                     alert     placed  speed         pursuit entry         pain 1          pain 2          points  drop                replay  death entry
    {ActorKind::rifleman,       21,       true,   Speed::times, 3,    riflemanPursue1,     riflemanPain1,  riflemanPain2,  100,  23,                 false, riflemanDie1},
    {ActorKind::striker,        66,       true,   Speed::times, 5,    strikerPursue1,      strikerPain1,   strikerPain2,   400,  23,                 false, strikerDie1},
    {ActorKind::gunner,         51,       true,   Speed::times, 4,    gunnerPursue1,       gunnerPain1,    gunnerPain2,    500,  kMachineGunOrClip,  false, gunnerDie1},
    {ActorKind::hound,          41,       true,   Speed::times, 2,    houndPursue1,        noState,        noState,        200,  kNoDrop,            false, houndDie1},
    {ActorKind::marksman,       kNoSound, false,  Speed::times, 3,    marksmanPursue1,     marksmanPain1,  marksmanPain2,  700,  23,                 false, marksmanDie1},
    {ActorKind::warlord,        55,       false,  Speed::set,   1536, warlordPursue1,      noState,        noState,        5000, 5,                  false, warlordDie1},
    {ActorKind::overseer,       82,       false,  Speed::times, 3,    overseerPursue1,     noState,        noState,        5000, 5,                  false, overseerDie1},
    {ActorKind::captain,        27,       false,  Speed::set,   1536, captainPursue1,      noState,        noState,        1000, 26,                 false, captainDie1},
    {ActorKind::flamer,         62,       false,  Speed::times, 3,    flamerPursue1,       noState,        noState,        2000, kNoDrop,            false, flamerDie1},
    {ActorKind::colossus,       53,       false,  Speed::times, 3,    colossusPursue1,     noState,        noState,        5000, kNoDrop,            false, colossusDie1},
    {ActorKind::grenadier,      64,       false,  Speed::times, 3,    grenadierPursue1,    noState,        noState,        5000, kNoDrop,            true,  grenadierDie1},
    {ActorKind::rocketeer,      80,       false,  Speed::times, 3,    rocketeerPursue1,    noState,        noState,        5000, kNoDrop,            true,  rocketeerDie1},
    {ActorKind::bombardier,     81,       false,  Speed::times, 3,    bombardierPursue1,   noState,        noState,        5000, kNoDrop,            true,  bombardierDie1},
    {ActorKind::bareColossus,   53,       false,  Speed::times, 5,    bareColossusPursue1, noState,        noState,        5000, kNoDrop,            true,  bareColossusDie1},
};
// clang-format on

// The row of a kind, or null for the kinds that have none (player, inert,
// projectiles, runner, phantom): they get no cry, speed, points, state or
// item from the alert and the death.
const KindRow* RowOf(ActorKind kind) {
    for (const KindRow& row : kKindRows) {
        if (row.kind == kind) return &row;
    }
    return nullptr;
}

std::int16_t NoticeDelay(ActorKind kind) {
    for (const ReactionDelay& row : kReactionDelays) {
        if (row.kind != kind) continue;
        if (row.divisor == 0) return row.fixed;
        return static_cast<std::int16_t>(US_RandomByte() / row.divisor + 1);
    }
    return 0;  // no such kind ever watches
}

// Arithmetic -------------------------------------------------------------------

// 16-bit counters (state time, reaction time, hit points) step as 16-bit
// values do.
std::int16_t Sub16(std::int16_t value, std::int32_t amount) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(value) - static_cast<std::uint16_t>(amount));
}
std::int16_t Add16(std::int16_t value, std::int32_t amount) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(value) + static_cast<std::uint16_t>(amount));
}
std::int32_t Add32(std::int32_t value, std::int64_t amount) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) + static_cast<std::uint32_t>(amount));
}
std::int32_t Mul32(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

std::int64_t Gap(std::int32_t a, std::int32_t b) { return std::llabs(std::int64_t{a} - b); }

bool HasFlag(const ActorObject* actor, std::uint32_t flag) { return (actor->actorFlags & flag) != 0; }

// The cell under an actor, or null for a tile off the map (a damaged saved
// game): such an actor is never put into the grid.
MapCell* CellUnder(const ActorObject* actor) {
    if (!TileInMap(actor->tileX, actor->tileY)) return nullptr;
    return &actorMap[actor->tileX][actor->tileY];
}

void RunRoutine(Routine routine, ActorObject* actor) {
    if (ActorRoutine body = RoutineOf(routine)) body(actor);
}

}  // namespace

// Stepping ------------------------------------------------------------------------

void StepActor(ActorObject* actor) {
    // Only the player can be in the list without a state: a map without a
    // player start leaves its record blank, and it is never removed.
    if (actor->currentState == nullptr) {
        if (actor != playerObject) RemoveObj(actor);
        return;
    }
    if (actor->awake == 0 && !areaReached[actor->area]) return;

    // Out of the grid while it moves, so that it does not block itself.
    const bool neverMarked = HasFlag(actor, kActorNeverMarked);
    const bool markIfEmpty = HasFlag(actor, kActorMarkIfEmpty);
    if (!neverMarked && !markIfEmpty) {
        if (MapCell* cell = CellUnder(actor)) *cell = kEmptyCell;
    }

    if (actor->stateTicsLeft != 0) {
        actor->stateTicsLeft = Sub16(actor->stateTicsLeft, frameTics);
        while (actor->stateTicsLeft <= 0) {
            RunRoutine(actor->currentState->action, actor);
            if (actor->currentState == nullptr) {
                RemoveObj(actor);
                return;
            }
            // The action may have put the actor in another state: the next
            // of that state follows.
            const StateId next = actor->currentState->next;
            if (next == noState) {
                RemoveObj(actor);
                return;
            }
            actor->currentState = StateOf(next);
            if (actor->currentState->tics == 0) {
                actor->stateTicsLeft = 0;
                break;
            }
            actor->stateTicsLeft = Add16(actor->stateTicsLeft, actor->currentState->tics);
        }
    }
    RunRoutine(actor->currentState->think, actor);
    if (actor->currentState == nullptr) {
        RemoveObj(actor);
        return;
    }

    if (neverMarked) return;
    MapCell* cell = CellUnder(actor);
    if (cell == nullptr) return;
    if (!markIfEmpty || *cell == kEmptyCell) *cell = ActorCellOf(actor);
}

// Moving ----------------------------------------------------------------------------

namespace {

// Hound, flamer and phantom cannot work doors: a door is a wall to them.
bool OpensDoors(ActorKind kind) {
    return kind != ActorKind::hound && kind != ActorKind::flamer && kind != ActorKind::phantom;
}

// The cell a step looks at; off the map counts as wall.
MapCell CellAt(int x, int y) { return TileInMap(x, y) ? actorMap[x][y] : MapCell{1}; }

// Whether a diagonal step may pass a cell: only an empty one or one holding
// an actor that does not block (a body).
bool PassableDiagonally(MapCell cell) {
    if (cell == kEmptyCell) return true;
    return CellHoldsActor(cell) && !HasFlag(CellActor(cell), kActorShootable);
}

// The door a cell stands for, or -1: a code 128 + d names door d only while
// d is one of the level's doors; any other code blocks like a wall.
int DoorOfCell(MapCell cell) {
    if (cell < 128 || cell > 255) return -1;
    return IsDoor(cell - 128) ? cell - 128 : -1;
}

bool IsStraight(std::int32_t heading) { return heading == east || heading == north || heading == west || heading == south; }

}  // namespace

bool Walk(ActorObject* actor) {
    const std::int32_t heading = actor->heading;
    if (heading == noDirection) return false;
    if (heading < 0 || heading > noDirection) Quit("Walk: Bad dir");

    const int x = actor->tileX + kDirectionStepX[heading];
    const int y = actor->tileY + kDirectionStepY[heading];
    if (IsStraight(heading)) {
        const MapCell cell = CellAt(x, y);
        if (CellHoldsActor(cell)) {
            if (HasFlag(CellActor(cell), kActorShootable)) return false;
        } else if (cell != kEmptyCell) {
            const int door = DoorOfCell(cell);
            if (door < 0 || !OpensDoors(actor->actorKind)) return false;
            // Ask for the door and wait in front of it.
            BeginDoorOpen(door);
            actor->stepRemaining = ~door;
            return true;
        }
    } else {
        // Both cells beside the corner must be free too, so that nothing
        // cuts past a wall's edge; diagonal steps never open doors.
        if (!PassableDiagonally(CellAt(x, y)) || !PassableDiagonally(CellAt(x, actor->tileY)) ||
            !PassableDiagonally(CellAt(actor->tileX, y))) {
            return false;
        }
    }

    actor->tileX = static_cast<std::uint16_t>(x);
    actor->tileY = static_cast<std::uint16_t>(y);
    actor->area = AreaOfCode(WallCode(x, y));
    actor->stepRemaining = kTileGlobal;
    return true;
}

void MoveObj(ActorObject* actor, std::int32_t move) {
    const std::int32_t heading = actor->heading;
    if (heading == noDirection) return;
    if (heading < 0 || heading > noDirection) Quit("MoveObj: bad dir!");

    // A diagonal moves the full amount along both axes.
    const std::int32_t oldX = actor->posX;
    const std::int32_t oldY = actor->posY;
    actor->posX = Add32(oldX, std::int64_t{kDirectionStepX[heading]} * move);
    actor->posY = Add32(oldY, std::int64_t{kDirectionStepY[heading]} * move);

    // An actor that sees the player stops a tile short of it; a phantom
    // hurts it by pushing.
    const ActorObject& player = *playerObject;
    if (areaReached[actor->area] && Gap(actor->posX, player.posX) <= kTileGlobal &&
        Gap(actor->posY, player.posY) <= kTileGlobal && OutOfSight(*actor) == 0) {
        if (actor->actorKind == ActorKind::phantom) HurtPlayer(frameTics * 2, actor);
        actor->posX = oldX;
        actor->posY = oldY;
        return;
    }
    actor->stepRemaining = Add32(actor->stepRemaining, -std::int64_t{move});
}

void PursuitStepLoop(ActorObject* actor, Chooser chooser, DoorWait doorWait) {
    std::int32_t move = Mul32(frameTics, actor->moveSpeed);
    if (move == 0) return;

    for (;;) {
        if (doorWait == DoorWait::yes && actor->stepRemaining < 0) {
            const int door = ~actor->stepRemaining;
            if (!IsDoor(door)) {
                // A wait for a door the level does not have (a damaged saved
                // game): the actor chooses again at its tile centre.
                actor->stepRemaining = 0;
            } else {
                BeginDoorOpen(door);
                if (doorList[door].doorAction != doorOpen) return;
                actor->stepRemaining = kTileGlobal;
                Walk(actor);
            }
        }
        if (move < actor->stepRemaining) break;

        // At the centre of its tile: the rest of the move goes on from there.
        actor->posX = TileCentre(actor->tileX);
        actor->posY = TileCentre(actor->tileY);
        move = Add32(move, -std::int64_t{actor->stepRemaining});

        chooser(actor);
        if (actor->heading == noDirection) return;
        if (move == 0) return;
    }
    MoveObj(actor, move);
}

// Choosing a heading ------------------------------------------------------------------

namespace {

std::int32_t OppositeOf(std::int32_t heading) {
    // A heading outside the table (a damaged saved game) has no opposite; Walk
    // reports it when it is tried.
    return heading >= 0 && heading <= noDirection ? oppositeDir[heading] : noDirection;
}

bool TryHeading(ActorObject* actor, std::int32_t heading) {
    actor->heading = heading;
    return Walk(actor);
}

// Tile differences to the player.
struct TileGap {
    int dx, dy;
};

TileGap GapToPlayer(const ActorObject* actor) {
    return {playerObject->tileX - actor->tileX, playerObject->tileY - actor->tileY};
}

}  // namespace

void ChooseChaseDir(ActorObject* actor) {
    const std::int32_t old = actor->heading;
    const std::int32_t turnaround = OppositeOf(old);
    const TileGap gap = GapToPlayer(actor);

    std::int32_t d1 = gap.dx > 0 ? east : gap.dx < 0 ? west : noDirection;
    std::int32_t d2 = gap.dy > 0 ? south : gap.dy < 0 ? north : noDirection;
    // The longer way first; on equal distances the x direction.
    if (std::abs(gap.dx) < std::abs(gap.dy)) std::swap(d1, d2);
    if (d1 == turnaround) d1 = noDirection;
    if (d2 == turnaround) d2 = noDirection;

    for (std::int32_t heading : {d1, d2, old}) {
        if (heading != noDirection && TryHeading(actor, heading)) return;
    }

    // Nothing toward the player: a short search, in an order chosen at random.
    const bool northFirst = US_RandomByte() > 128;
    const std::int32_t search[3] = {northFirst ? north : west, northWest, northFirst ? west : north};
    for (std::int32_t heading : search) {
        if (heading != turnaround && TryHeading(actor, heading)) return;
    }

    if (turnaround != noDirection && TryHeading(actor, turnaround)) return;
    actor->heading = noDirection;
}

void ChooseDodgeDir(ActorObject* actor) {
    std::int32_t turnaround;
    if (HasFlag(actor, kActorFirstAttack)) {
        // The first move after the alert may be any way at all.
        turnaround = noDirection;
        actor->actorFlags &= ~kActorFirstAttack;
    } else {
        turnaround = OppositeOf(actor->heading);
    }

    const TileGap gap = GapToPlayer(actor);
    std::int32_t tries[5];
    tries[1] = gap.dx > 0 ? east : west;
    tries[3] = gap.dx > 0 ? west : east;
    tries[2] = gap.dy > 0 ? south : north;
    tries[4] = gap.dy > 0 ? north : south;
    if (std::abs(gap.dy) < std::abs(gap.dx)) {
        std::swap(tries[1], tries[2]);
        std::swap(tries[3], tries[4]);
    }
    if (US_RandomByte() < 128) {
        std::swap(tries[1], tries[2]);
        std::swap(tries[3], tries[4]);
    }
    tries[0] = diagonalDir[tries[1]][tries[2]];

    for (std::int32_t heading : tries) {
        if (heading == noDirection || heading == turnaround) continue;
        if (TryHeading(actor, heading)) return;
    }
    if (turnaround != noDirection && TryHeading(actor, turnaround)) return;
    actor->heading = noDirection;
}

void ChooseRetreatDir(ActorObject* actor) {
    const TileGap gap = GapToPlayer(actor);
    std::int32_t d1 = gap.dx < 0 ? east : west;
    std::int32_t d2 = gap.dy < 0 ? south : north;
    if (std::abs(gap.dx) < std::abs(gap.dy)) std::swap(d1, d2);
    if (TryHeading(actor, d1) || TryHeading(actor, d2)) return;

    // The way back toward the player is not excluded here.
    const bool westFirst = US_RandomByte() <= 128;
    const std::int32_t search[3] = {westFirst ? west : north, northWest, westFirst ? north : west};
    for (std::int32_t heading : search) {
        if (TryHeading(actor, heading)) return;
    }
    actor->heading = noDirection;
}

void ChoosePathDir(ActorObject* actor) {
    // Object codes 90..97 turn a patrol: east, northEast, ... southEast.
    constexpr std::uint16_t kFirstTurnMarker = 90;
    if (TileInMap(actor->tileX, actor->tileY)) {
        const int turn = ObjectCode(actor->tileX, actor->tileY) - kFirstTurnMarker;
        if (turn >= 0 && turn <= 7) actor->heading = turn;
    }
    actor->stepRemaining = kTileGlobal;
    if (!Walk(actor)) actor->heading = noDirection;
}

// Noticing ---------------------------------------------------------------------------------

bool SightPlayer(ActorObject* actor) {
    if (HasFlag(actor, kActorAttackMode)) Quit("An actor in ATTACKMODE called SightPlayer!");

    std::int16_t& reaction = ReactionTics(*actor);
    if (reaction != 0) {
        reaction = Sub16(reaction, frameTics);
        if (reaction > 0) return false;
        reaction = 0;
        ReactToPlayer(actor);
        return true;
    }

    if (!areaReached[actor->area]) return false;
    if (HasFlag(actor, kActorAmbush)) {
        // Lying in wait: only the sight of the player counts, never a noise.
        if (!CanSeePlayer(actor)) return false;
        actor->actorFlags &= ~kActorAmbush;
    } else if (!noiseHeard && !CanSeePlayer(actor)) {
        return false;
    }

    reaction = NoticeDelay(actor->actorKind);
    return false;
}

void ReactToPlayer(ActorObject* actor) {
    if (const KindRow* row = RowOf(actor->actorKind)) {
        if (row->alertSound != kNoSound) {
            if (row->positioned) {
                PlaySoundAt(row->alertSound, actor->posX, actor->posY);
            } else {
                SD_PlaySound(row->alertSound);
            }
        }
        SetActorState(actor, row->pursue);
        actor->moveSpeed = row->speedRule == Speed::set ? row->speed : Mul32(actor->moveSpeed, row->speed);
    }
    // An actor waiting at a door takes up its step afresh from the tile centre.
    if (actor->stepRemaining < 0) actor->stepRemaining = 0;
    actor->actorFlags |= kActorAttackMode | kActorFirstAttack;
}

// Damage and death ---------------------------------------------------------------------------

void HurtActor(ActorObject* actor, int damage) {
    noiseHeard = true;
    // Caught unawares an enemy takes double damage.
    if (!HasFlag(actor, kActorAttackMode)) damage *= 2;
    actor->hitPoints = Sub16(actor->hitPoints, damage);
    if (actor->hitPoints <= 0) {
        ActorDies(actor);
        return;
    }

    if (!HasFlag(actor, kActorAttackMode)) ReactToPlayer(actor);
    // The soldiers flinch: which of their two pain frames shows by what is left.
    const KindRow* row = RowOf(actor->actorKind);
    if (row != nullptr && row->pain1 != noState) {
        SetActorState(actor, (actor->hitPoints & 1) != 0 ? row->pain1 : row->pain2);
    }
}

void ActorDies(ActorObject* actor) {
    // The body lies in the tile its position is in. A position off the map
    // (a damaged saved game) keeps the tile the actor had.
    const int bodyX = actor->posX >> 16;
    const int bodyY = actor->posY >> 16;
    if (TileInMap(bodyX, bodyY)) {
        actor->tileX = static_cast<std::uint16_t>(bodyX);
        actor->tileY = static_cast<std::uint16_t>(bodyY);
    }
    const bool inMap = TileInMap(actor->tileX, actor->tileY);

    if (const KindRow* row = RowOf(actor->actorKind)) {
        AddScore(row->points);
        SetActorState(actor, row->die1);
        std::int16_t drop = row->drop;
        if (drop == kMachineGunOrClip) drop = progress.bestWeapon < 2 ? kMachineGunItem : kClipItem;
        if (drop != kNoDrop && inMap) PlaceItemType(drop, actor->tileX, actor->tileY);
        if (row->replay) {
            progress.killerX = playerObject->posX;
            progress.killerY = playerObject->posY;
        }
    }
    progress.kills = Add16(progress.kills, 1);

    // A body neither blocks nor can be shot, and lies only where nothing else is.
    actor->actorFlags &= ~kActorShootable;
    if (inMap) actorMap[actor->tileX][actor->tileY] = kEmptyCell;
    actor->actorFlags |= kActorMarkIfEmpty;
}
