// The player's links to the actor machinery. See the header for why these
// live here for now.
#include "world/playerlinks.h"

#include <cstdlib>

#include "frame/playloop.h"
#include "world/player.h"
#include "world/spawn.h"
#include "world/world.h"

// Line of sight --------------------------------------------------------------------

namespace {

// A cell of the line test: walls block; a door blocks while its slide is not
// past the crossing point (the full coordinate in 1/256 tile, tile number
// included). Cells off the map block.
bool CellBlocksSight(int x, int y, std::int32_t crossing) {
    if (!TileInMap(x, y)) return true;
    const std::uint8_t cell = tileMap[x][y];
    if (cell == 0) return false;
    if ((cell & 0x80) == 0) return true;
    const int door = cell & 0x7F;
    if (door >= kMaxDoors) return true;
    return static_cast<std::uint32_t>(crossing) > doorSlide[door];
}

// Slope of the line in 1/256 tile per tile, limited as the line test wants.
std::int32_t SightSlope(std::int32_t along, std::int32_t across) {
    const std::int32_t span = std::abs(along);
    // The tiles differ, so the span is at least one; a player record whose
    // fine position disagrees with its tile (a restored game) could still
    // make it 0, and then the line is taken as flat.
    if (span == 0) return 0;
    std::int32_t slope = across * 256 / span;
    if (slope > 0x7FFF) slope = 0x7FFF;
    if (slope < -0x7FFF) slope = -0x7FFF;
    return slope;
}

}  // namespace

bool ActorSeesPlayer(const ActorObject* actor) {
    const ActorObject& player = *playerObject;
    const std::int32_t x1 = actor->posX >> 8;
    const std::int32_t y1 = actor->posY >> 8;
    const int xt1 = actor->posX >> 16;
    const int yt1 = actor->posY >> 16;
    const std::int32_t x2 = playerFineX;
    const std::int32_t y2 = playerFineY;
    const int xt2 = player.tileX;
    const int yt2 = player.tileY;

    // Columns between the two: where the line crosses each one.
    if (xt1 != xt2) {
        const int xInc = xt2 > xt1 ? 1 : -1;
        const std::int32_t lead = xInc > 0 ? 256 - (x1 & 255) : x1 & 255;
        const std::int32_t yInc = SightSlope(x2 - x1, y2 - y1);
        std::int32_t yAt = y1 + ((yInc * lead) >> 8);
        for (int x = xt1 + xInc;; x += xInc) {
            const int y = yAt >> 8;
            yAt += yInc;
            if (CellBlocksSight(x, y, yAt - yInc / 2)) return false;
            if (x == xt2) break;
        }
    }

    // Rows between the two, the same with the axes exchanged.
    if (yt1 != yt2) {
        const int yInc = yt2 > yt1 ? 1 : -1;
        const std::int32_t lead = yInc > 0 ? 256 - (y1 & 255) : y1 & 255;
        const std::int32_t xInc = SightSlope(y2 - y1, x2 - x1);
        std::int32_t xAt = x1 + ((xInc * lead) >> 8);
        for (int y = yt1 + yInc;; y += yInc) {
            const int x = xAt >> 8;
            xAt += xInc;
            if (CellBlocksSight(x, y, xAt - xInc / 2)) return false;
            if (y == yt2) break;
        }
    }
    return true;
}

// Damage -------------------------------------------------------------------------------

void DamageActor(ActorObject* actor, int damage) {
    noiseHeard = true;
    // An actor that has not noticed the player takes double damage.
    if ((actor->actorFlags & kActorAttackMode) == 0) damage *= 2;
    actor->hitPoints = static_cast<std::int16_t>(static_cast<std::uint16_t>(actor->hitPoints) -
                                                 static_cast<std::uint16_t>(damage));
}

// Victory runner ------------------------------------------------------------------------

void SpawnVictoryRunner() {
    const ActorObject& player = *playerObject;
    // The tile south of the player; a marker on the map's last row (a map
    // without its border wall) keeps the runner on the player's own tile.
    const int tileY = player.tileY + 1 < kMapSize ? player.tileY + 1 : player.tileY;
    ActorObject* runner = SpawnActorAt(player.tileX, tileY, runnerRun1);
    runner->posX = player.posX;
    runner->posY = player.posY;
    runner->actorKind = ActorKind::runner;
    runner->scratch1 = 6;
    runner->heading = north;
}

// Actor step ---------------------------------------------------------------------------

namespace {

void RunRoutine(Routine routine, ActorObject* actor) {
    if (ActorRoutine body = RoutineOf(routine)) body(actor);
}

// An actor restored from a saved game may name a tile off the map; such an
// actor is simply never put into the grid.
MapCell* CellUnder(const ActorObject* actor) {
    if (!TileInMap(actor->tileX, actor->tileY)) return nullptr;
    return &actorMap[actor->tileX][actor->tileY];
}

}  // namespace

void StepActorOnce(ActorObject* actor) {
    // Only the player can be in the list without a state: a map without a
    // player start leaves its record blank.
    if (actor->currentState == nullptr) {
        if (actor != playerObject) RemoveObj(actor);
        return;
    }
    if (actor->awake == 0 && !areaReached[actor->area]) return;

    const bool neverMarked = (actor->actorFlags & kActorNeverMarked) != 0;
    const bool markIfEmpty = (actor->actorFlags & kActorMarkIfEmpty) != 0;
    // Out of the grid while it moves, so that it does not block itself.
    if (!neverMarked && !markIfEmpty) {
        if (MapCell* cell = CellUnder(actor)) *cell = kEmptyCell;
    }

    if (actor->stateTicsLeft != 0) {
        actor->stateTicsLeft = static_cast<std::int16_t>(static_cast<std::uint16_t>(actor->stateTicsLeft) -
                                                         static_cast<std::uint16_t>(frameTics));
        while (actor->stateTicsLeft <= 0) {
            RunRoutine(actor->currentState->action, actor);
            if (actor->currentState == nullptr) {
                RemoveObj(actor);
                return;
            }
            // The action may have put the actor in another state; its next
            // is the one that follows.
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
            actor->stateTicsLeft = static_cast<std::int16_t>(static_cast<std::uint16_t>(actor->stateTicsLeft) +
                                                             static_cast<std::uint16_t>(actor->currentState->tics));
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
