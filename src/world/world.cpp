// World records, the actor pool, the area graph and the level set-up.
//
// Sections: storage; the actor pool; areas; level set-up (corners, grids,
// doors, the object-plane dispatch, ambush tiles).
#include "world/world.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "base/quit.h"
#include "base/random.h"
#include "frame/game.h"
#include "world/doors.h"
#include "world/player.h"
#include "world/pushwall.h"
#include "world/spawn.h"
#include "world/statics.h"

// Storage -----------------------------------------------------------------------
ActorObject objlist[kMaxActors];
ActorObject* playerObject = &objlist[0];
ActorObject* spawnedActor = nullptr;
std::int32_t actorCount = 0;
ActorObject* objFreeHead = nullptr;
ActorObject* objListTail = nullptr;
ActorObject* killer = nullptr;
ActorObject* lastHurtBy = nullptr;

StaticObject staticList[kMaxStatics];
StaticObject* laststatobj = staticList;

DoorObject doorList[kMaxDoors];
std::uint16_t doorCount = 0;
std::uint16_t doorSlide[kMaxDoors];

std::uint8_t tileMap[kMapSize][kMapSize];
std::uint8_t visibleTiles[kMapSize][kMapSize];
MapCell actorMap[kMapSize][kMapSize];

std::uint8_t areaLinks[kNumAreas][kNumAreas];
bool areaReached[256];

GameProgress progress;

std::uint16_t levelPlainMode = 0;
std::uint16_t levelShadeCode = 0;
std::uint16_t levelFeatureFlags = 0;
std::uint16_t levelSkyCode = 0;

int DifficultyIndex() { return std::clamp<int>(progress.difficulty, 0, 3); }

// The actor pool ---------------------------------------------------------------
ActorObject* GetNewActor() {
    if (objFreeHead == nullptr) Quit("GetNewActor: No free spots in objlist!");
    ActorObject* actor = objFreeHead;
    objFreeHead = actor->prevActor;

    *actor = ActorObject{};
    if (objListTail != nullptr) {
        actor->prevActor = objListTail;
        objListTail->nextActor = actor;
    }
    objListTail = actor;
    actorCount += 1;
    spawnedActor = actor;
    return actor;
}

void RemoveObj(ActorObject* actor) {
    if (actor == playerObject) Quit("RemoveObj: Tried to remove the player!");
    actor->currentState = nullptr;

    if (actor == objListTail) {
        objListTail = actor->prevActor;
    } else {
        actor->nextActor->prevActor = actor->prevActor;
    }
    // The player is always first, so every other actor has a predecessor.
    actor->prevActor->nextActor = actor->nextActor;

    actor->prevActor = objFreeHead;
    objFreeHead = actor;
    actorCount -= 1;
}

void ResetActorPool() {
    for (int i = 0; i < kMaxActors; ++i) {
        objlist[i].nextActor = nullptr;
        objlist[i].prevActor = i + 1 < kMaxActors ? &objlist[i + 1] : nullptr;
    }
    objFreeHead = &objlist[0];
    objListTail = nullptr;
    actorCount = 0;
    playerObject = GetNewActor();
}

void ResetStaticList() { laststatobj = staticList; }

// Areas ----------------------------------------------------------------------------
void InitAreaLinks() {
    std::memset(areaReached, 0, sizeof areaReached);
    std::memset(areaLinks, 0, sizeof areaLinks);
    std::memset(doorList, 0, sizeof doorList);
    doorCount = 0;
}

void MarkPlayerArea() {
    std::memset(areaReached, 0, sizeof areaReached);
    if (playerObject->area < kNumAreas) areaReached[playerObject->area] = true;
}

namespace {

// Depth-first from area `from`: an area is marked before its own neighbours
// are visited, neighbours in increasing number. At most 42 levels deep.
void MarkAreasJoinedTo(int from) {
    for (int area = 0; area < kNumAreas; ++area) {
        if (areaLinks[from][area] != 0 && !areaReached[area]) {
            areaReached[area] = true;
            MarkAreasJoinedTo(area);
        }
    }
}

}  // namespace

void RelinkAreas() {
    std::memset(areaReached, 0, sizeof areaReached);
    const int home = playerObject->area;
    if (home >= kNumAreas) return;
    areaReached[home] = true;
    MarkAreasJoinedTo(home);
}

std::uint16_t AmbushAreaCode(int x, int y) {
    const auto floorAt = [](int nx, int ny) -> std::uint16_t {
        if (!TileInMap(nx, ny)) return 0;
        const std::uint16_t code = WallCode(nx, ny);
        return code > kAmbushCode ? code : 0;
    };
    if (const std::uint16_t code = floorAt(x - 1, y)) return code;
    if (const std::uint16_t code = floorAt(x, y + 1)) return code;
    if (const std::uint16_t code = floorAt(x, y - 1)) return code;
    if (TileInMap(x + 1, y)) return std::max(WallCode(x + 1, y), kAmbushCode);
    return kAmbushCode;
}

// Level set-up -------------------------------------------------------------------
namespace {

// What an object-plane code places. Ranges with a facing pass code - first;
// statics pass code - base as the item-table entry.
enum class Placement : std::uint8_t {
    staticItem,       // item entry code - base
    playerStart,      // facing code - first: north, east, south, west
    pushWallMarker,   // counts a secret
    standing,         // enemy type `type`, facing code - first
    patrolling,       // enemy type `type`, facing code - first
    corpse,
    phantom,          // variant code - base
    boss,             // the single enemy of kind `kind`
    trappedTable,     // the booby-trapped table from `minDifficulty` on, else the belt-ammunition table
};

struct ObjectCodeRange {
    std::uint16_t first, last;
    std::int16_t minDifficulty;
    Placement what;
    std::int16_t base;  // entry or variant offset, or the enemy type
    ActorKind kind;     // for boss
};

using P = Placement;
using K = ActorKind;

// Every object-plane code that places something; all others (0, 73-74, the
// turn markers 90-97, the exit marker 99, 125, 136-137, 142-143, 161,
// 170-173, 206-209, 246-248 and above 259) place nothing.
//
// 170-173 and 206-209 stand where standing hounds would be, but hounds only
// patrol, and taken literally the codes would give a patrolling hound a
// facing far outside 0..3 (a heading no step routine accepts); they are
// ignored at every difficulty.
constexpr ObjectCodeRange kObjectCodes[] = {
    // {first, last, minimum difficulty, what, base or enemy type, boss kind}
    {1,    18,   0, P::staticItem,       1,   K{}},
    {19,   22,   0, P::playerStart,      19,  K{}},
    {23,   72,   0, P::staticItem,       5,   K{}},
    {75,   89,   0, P::staticItem,       8,   K{}},
    {98,   98,   0, P::pushWallMarker,   0,   K{}},
    {100,  107,  0, P::staticItem,       18,  K{}},
    {108,  111,  0, P::standing,         0,   K{}},
    {112,  115,  0, P::patrolling,       0,   K{}},
    {116,  119,  0, P::standing,         1,   K{}},
    {120,  123,  0, P::patrolling,       1,   K{}},
    {124,  124,  0, P::corpse,           0,   K{}},
    {126,  129,  0, P::standing,         2,   K{}},
    {130,  133,  0, P::patrolling,       2,   K{}},
    {134,  135,  0, P::staticItem,       36,  K{}},
    {138,  141,  0, P::patrolling,       3,   K{}},
    {144,  147,  2, P::standing,         0,   K{}},
    {148,  151,  2, P::patrolling,       0,   K{}},
    {152,  155,  2, P::standing,         1,   K{}},
    {156,  159,  2, P::patrolling,       1,   K{}},
    {160,  160,  0, P::boss,             0,   K::flamer},
    {162,  165,  2, P::standing,         2,   K{}},
    {166,  169,  2, P::patrolling,       2,   K{}},
    {174,  177,  2, P::patrolling,       3,   K{}},
    {178,  178,  0, P::boss,             0,   K::colossus},
    {179,  179,  0, P::boss,             0,   K::bombardier},
    {180,  183,  3, P::standing,         0,   K{}},
    {184,  187,  3, P::patrolling,       0,   K{}},
    {188,  191,  3, P::standing,         1,   K{}},
    {192,  195,  3, P::patrolling,       1,   K{}},
    {196,  196,  0, P::boss,             0,   K::grenadier},
    {197,  197,  0, P::boss,             0,   K::overseer},
    {198,  201,  3, P::standing,         2,   K{}},
    {202,  205,  3, P::patrolling,       2,   K{}},
    {210,  213,  3, P::patrolling,       3,   K{}},
    {214,  214,  0, P::boss,             0,   K::warlord},
    {215,  215,  0, P::boss,             0,   K::rocketeer},
    {216,  219,  0, P::standing,         8,   K{}},
    {220,  223,  0, P::patrolling,       8,   K{}},
    {224,  227,  0, P::phantom,          215, K{}},
    {228,  231,  0, P::staticItem,       138, K{}},
    {232,  232,  2, P::trappedTable,    0,   K{}},
    {233,  233,  3, P::trappedTable,    0,   K{}},
    {234,  237,  2, P::standing,         8,   K{}},
    {238,  241,  2, P::patrolling,       8,   K{}},
    {242,  245,  0, P::staticItem,       148, K{}},
    {249,  249,  0, P::boss,             0,   K::captain},
    {250,  250,  2, P::boss,             0,   K::captain},
    {251,  251,  3, P::boss,             0,   K::captain},
    {252,  255,  3, P::standing,         8,   K{}},
    {256,  259,  3, P::patrolling,       8,   K{}},
};

constexpr int kBoobyTrapTableEntry = 93;
constexpr int kBeltAmmoTableEntry = 80;

// The table's entry for every code up to its last (kNoRange: none): a level
// build finds the range of each of its 4096 cells in one step instead of a
// walk of the table.
constexpr std::uint16_t kLastObjectCode = std::max_element(std::begin(kObjectCodes), std::end(kObjectCodes),
                                                           [](const ObjectCodeRange& a, const ObjectCodeRange& b) {
                                                               return a.last < b.last;
                                                           })->last;
constexpr std::uint8_t kNoRange = 0xff;
static_assert(std::size(kObjectCodes) < kNoRange);

constexpr auto kObjectCodeIndex = [] {
    std::array<std::uint8_t, kLastObjectCode + 1> index{};
    index.fill(kNoRange);
    // The first range that holds a code is its range.
    for (std::size_t r = std::size(kObjectCodes); r-- > 0;) {
        for (int code = kObjectCodes[r].first; code <= kObjectCodes[r].last; ++code)
            index[static_cast<std::size_t>(code)] = static_cast<std::uint8_t>(r);
    }
    return index;
}();

// The index gives every code the range a walk of the table finds first.
static_assert([] {
    for (int code = 0; code <= kLastObjectCode; ++code) {
        std::uint8_t first = kNoRange;
        for (std::size_t r = 0; r < std::size(kObjectCodes) && first == kNoRange; ++r) {
            if (code >= kObjectCodes[r].first && code <= kObjectCodes[r].last) first = static_cast<std::uint8_t>(r);
        }
        if (kObjectCodeIndex[static_cast<std::size_t>(code)] != first) return false;
    }
    return true;
}());

const ObjectCodeRange* FindObjectCode(std::uint16_t code) {
    if (code > kLastObjectCode || kObjectCodeIndex[code] == kNoRange) return nullptr;
    return &kObjectCodes[kObjectCodeIndex[code]];
}

void PlaceObject(int x, int y, std::uint16_t code) {
    const ObjectCodeRange* range = FindObjectCode(code);
    if (range == nullptr) return;
    const int difficulty = progress.difficulty;
    const int offset = code - range->first;

    switch (range->what) {
    case P::staticItem:
        PlaceStatic(x, y, code - range->base);
        return;
    case P::playerStart:
        PlacePlayer(x, y, offset);
        return;
    case P::pushWallMarker:
        if (!restoredFromSave) progress.secretTotal += 1;
        return;
    case P::trappedTable:
        PlaceStatic(x, y, difficulty >= range->minDifficulty ? kBoobyTrapTableEntry : kBeltAmmoTableEntry);
        return;
    default:
        break;
    }

    if (difficulty < range->minDifficulty) return;
    switch (range->what) {
    case P::standing:
        SpawnStanding(range->base, x, y, offset);
        break;
    case P::patrolling:
        SpawnPatrolling(range->base, x, y, offset);
        break;
    case P::corpse:
        SpawnCorpse(x, y);
        break;
    case P::phantom:
        SpawnPhantom(code - range->base, x, y);
        break;
    case P::boss:
        SpawnBoss(range->kind, x, y);
        break;
    default:
        break;
    }
}

// Reads a corner into its feature value and draws the corner as its
// neighbour, so the marker never shows as a wall texture.
std::uint16_t TakeCorner(int x, int y, int fromX, int fromY) {
    const std::uint16_t value = WallCode(x, y);
    SetWallCode(x, y, WallCode(fromX, fromY));
    return value;
}

constexpr std::uint16_t kFirstDoorCode = 90;
constexpr std::uint16_t kLastDoorCode = 101;
constexpr std::uint16_t kLastWallCode = 106;  // codes up to here are copied into the grids

}  // namespace

void BuildLevelFromPlanes() {
    if (!restoredFromSave) {
        progress.levelTics = 0;
        progress.secretsFound = progress.treasureFound = progress.kills = 0;
        progress.secretTotal = progress.treasureTotal = progress.killTotal = 0;
        ResetPushWall();
        killer = nullptr;
        lastHurtBy = nullptr;
    }
    US_InitRandom(!demoPlayback);

    levelPlainMode = TakeCorner(63, 63, 62, 63);
    levelShadeCode = TakeCorner(0, 0, 1, 0);
    levelFeatureFlags = TakeCorner(63, 0, 63, 1);
    levelSkyCode = TakeCorner(0, 63, 0, 62);
    if (levelPlainMode != 0) levelShadeCode = levelFeatureFlags = levelSkyCode = 0;

    std::memset(tileMap, 0, sizeof tileMap);
    std::memset(actorMap, 0, sizeof actorMap);
    for (int y = 0; y < kMapSize; ++y) {
        for (int x = 0; x < kMapSize; ++x) {
            const std::uint16_t code = WallCode(x, y);
            if (code <= kLastWallCode) {
                tileMap[x][y] = static_cast<std::uint8_t>(code);
                actorMap[x][y] = code;
            }
        }
    }

    ResetActorPool();
    InitAreaLinks();
    ResetStaticList();

    // Row by row, which fixes the door numbers.
    for (int y = 0; y < kMapSize; ++y) {
        for (int x = 0; x < kMapSize; ++x) {
            const std::uint16_t code = WallCode(x, y);
            if (code < kFirstDoorCode || code > kLastDoorCode) continue;
            if (code % 2 == 0) {
                CreateDoor(x, y, true, static_cast<std::uint8_t>((code - 90) / 2));
            } else {
                CreateDoor(x, y, false, static_cast<std::uint8_t>((code - 91) / 2));
            }
        }
    }

    for (int y = 0; y < kMapSize; ++y) {
        for (int x = 0; x < kMapSize; ++x) PlaceObject(x, y, ObjectCode(x, y));
    }

    for (int y = 0; y < kMapSize; ++y) {
        for (int x = 0; x < kMapSize; ++x) {
            if (WallCode(x, y) != kAmbushCode) continue;
            tileMap[x][y] = 0;
            if (actorMap[x][y] == kAmbushCode) actorMap[x][y] = kEmptyCell;
            SetWallCode(x, y, AmbushAreaCode(x, y));
        }
    }
}
