// The running level: every record, grid and pool the world simulation, the
// renderer and the game flow work on, and the set-up that builds them from a
// map's planes.
//
// Units: positions are 16.16 fixed point (65536 = one tile, x east, y south);
// angles whole degrees counter-clockwise from east; time in tics of 1/70 s.
// The grids are indexed [x][y]; the map planes y * 64 + x.
//
// Owns the actor pool (`objlist`, the active and free lists), the statics and
// doors (filled by world/statics and world/doors), `tileMap`, `actorMap`,
// `visibleTiles`, the area graph, `progress` and the level's corner features.
// Everything lives for the whole run and is rebuilt in place by each level.
// Level set-up from the data files is BuildLevel (world/level.h); the play
// loop, renderer, actors and saved games read and change these records.
#pragma once

#include <cstdint>

#include "data/mapfile.h"
#include "world/actorstate.h"

// Sizes and units -------------------------------------------------------------
constexpr int kMaxActors = 500;
constexpr int kMaxStatics = 1000;
constexpr int kMaxDoors = 64;
constexpr int kNumAreas = 42;

constexpr std::int32_t kTileGlobal = 0x10000;  // one tile in 16.16
constexpr std::int32_t TileCentre(int tile) { return tile * kTileGlobal + kTileGlobal / 2; }

// Wall-plane codes: 1..63 walls, 90..101 doors, 106 an ambush tile (floor
// whose area comes from a neighbour), 107..148 floor areas 0..41.
constexpr std::uint16_t kAmbushCode = 106;
constexpr std::uint16_t kFirstAreaCode = 107;
constexpr bool IsFloorAreaCode(std::uint16_t code) {
    return code >= kFirstAreaCode && code < kFirstAreaCode + kNumAreas;
}

// Object-plane codes the world reacts to after set-up.
constexpr std::uint16_t kPushWallMarker = 98;
constexpr std::uint16_t kExitMarker = 99;

// Headings ---------------------------------------------------------------------
enum Direction : std::int32_t {
    east,
    northEast,
    north,
    northWest,
    west,
    southWest,
    south,
    southEast,
    noDirection,
};
// The tile step of each heading, noDirection included.
constexpr int kDirectionStepX[9] = {1, 1, 0, -1, -1, -1, 0, 1, 0};
constexpr int kDirectionStepY[9] = {0, -1, -1, -1, 0, 1, 1, 1, 0};

// Actors -------------------------------------------------------------------------
constexpr std::uint32_t kActorShootable = 1;     // can be hit; blocks movement
constexpr std::uint32_t kActorNeverMarked = 4;   // never put in actorMap (the player)
constexpr std::uint32_t kActorVisible = 8;       // drawn in the last frame
constexpr std::uint32_t kActorAttackMode = 16;   // chasing the player
constexpr std::uint32_t kActorFirstAttack = 32;  // first attack pending
constexpr std::uint32_t kActorAmbush = 64;       // wakes on sight only, never on noise
constexpr std::uint32_t kActorMarkIfEmpty = 128; // marked only in an empty cell (bodies)

struct ActorObject {
    std::int32_t awake;          // 0 dormant, 1 awake
    std::int16_t stateTicsLeft;  // 0: the state does not time out
    ActorKind actorKind;
    ActorState* currentState;    // null: remove the actor
    std::uint32_t actorFlags;
    std::int32_t stepRemaining;  // to the centre of the tile being entered; -(n+1) waiting for door n
    std::int32_t heading;        // a Direction
    std::int32_t posX, posY;
    std::uint16_t tileX, tileY;
    std::uint8_t area;
    std::int16_t screenX;        // renderer: sprite centre column
    std::uint16_t projHeight;    // renderer: projected height, 0 out of view
    std::int32_t viewDepth, viewSide;
    std::int16_t angleDeg;
    std::int16_t hitPoints;
    std::int32_t moveSpeed;      // 1/65536 tile per tic
    std::int16_t scratch1, scratch2, scratch3;
    ActorObject* nextActor;
    ActorObject* prevActor;      // also the link of the free list
};

extern ActorObject objlist[kMaxActors];
extern ActorObject* playerObject;  // always &objlist[0], first in the active list
extern ActorObject* spawnedActor;  // the record GetNewActor returned last
extern std::int32_t actorCount;
extern ActorObject* objFreeHead;
extern ActorObject* objListTail;
extern ActorObject* killer;      // what killed the player, or null
extern ActorObject* lastHurtBy;  // what hurt the player last, or null

// Takes a cleared record from the free list and appends it to the active list.
ActorObject* GetNewActor();
// Unlinks an actor and frees its record; it keeps its nextActor so a walk of
// the list that is standing on it can go on. Its actorMap mark stays.
void RemoveObj(ActorObject* actor);
// All records free, then record 0 taken as the player.
void ResetActorPool();

// Static objects ---------------------------------------------------------------
constexpr std::uint32_t kStaticAnimated = 1;
constexpr std::uint32_t kStaticPickup = 2;
constexpr std::uint32_t kStaticFullBright = 256;
constexpr std::uint32_t kStaticPanelMask = 512 | 1024 | 2048;  // a flat directional panel

struct StaticObject {
    std::uint8_t tileX, tileY;
    std::int16_t spriteNum;  // -1: a free slot (a collected pickup)
    std::uint8_t* seenCell;  // visibleTiles[tileX][tileY]
    std::uint32_t staticFlags;
    std::uint8_t itemKind;
};

extern StaticObject staticList[kMaxStatics];
extern StaticObject* laststatobj;  // one past the last slot in use

void ResetStaticList();

// Doors ------------------------------------------------------------------------------
enum DoorAction : std::int32_t { doorOpen, doorClosed, doorOpening, doorClosing };

struct DoorObject {
    std::uint8_t tileX, tileY;
    std::uint8_t vertical;  // 1: wall neighbours north and south, passage west-east
    std::uint8_t lockKind;  // 0 or 5 none, 1..4 needs key bit lockKind - 1
    std::int32_t doorAction;
    std::uint16_t openTics;
};

extern DoorObject doorList[kMaxDoors];
extern std::uint16_t doorCount;
extern std::uint16_t doorSlide[kMaxDoors];  // 0 closed .. 0xFFFF fully open

// Grids --------------------------------------------------------------------------
// tileMap: 0 floor, 1..63 wall code (+64 beside a door), 64 a moving
// push-wall, 128 + n door n.
extern std::uint8_t tileMap[kMapSize][kMapSize];
extern std::uint8_t visibleTiles[kMapSize][kMapSize];

// actorMap cells: 0 empty, 1..255 a blocking code (wall code, 64 for a
// blocking static or moving push-wall, 128 + n for door n), or an actor.
// An actor is held as kActorCell + its index in objlist, which is also how
// saved games store it.
using MapCell = std::uint16_t;
constexpr MapCell kEmptyCell = 0;
constexpr MapCell kActorCell = 0x8000;
constexpr MapCell kBlockingStaticCell = 64;
constexpr MapCell DoorCell(int door) { return static_cast<MapCell>(128 + door); }

extern MapCell actorMap[kMapSize][kMapSize];

inline bool CellHoldsActor(MapCell cell) { return (cell & kActorCell) != 0; }
inline bool CellIsBlockingCode(MapCell cell) { return cell != kEmptyCell && !CellHoldsActor(cell); }
// The index is kept inside the pool whatever a restored cell held.
inline ActorObject* CellActor(MapCell cell) { return &objlist[(cell & ~kActorCell) % kMaxActors]; }
inline MapCell ActorCellOf(const ActorObject* actor) {
    return static_cast<MapCell>(kActorCell | (actor - objlist));
}

constexpr bool TileInMap(int x, int y) { return x >= 0 && x < kMapSize && y >= 0 && y < kMapSize; }

// The planes of the level being played (read by set-up, patrols, the player's
// exit test and push-walls).
inline std::uint16_t WallCode(int x, int y) { return mapPlanes[0][y * kMapSize + x]; }
inline void SetWallCode(int x, int y, std::uint16_t code) { mapPlanes[0][y * kMapSize + x] = code; }
inline std::uint16_t ObjectCode(int x, int y) { return mapPlanes[1][y * kMapSize + x]; }
inline void SetObjectCode(int x, int y, std::uint16_t code) { mapPlanes[1][y * kMapSize + x] = code; }

// The area a floor tile's wall-plane code stands for. Any u8 is a valid index
// of areaReached; codes that are no floor area give numbers of 42 or more,
// which are never reached.
inline std::uint8_t AreaOfCode(std::uint16_t code) { return static_cast<std::uint8_t>(code - kFirstAreaCode); }

// The area code an ambush tile takes: the first floor area among its west,
// south and north neighbours, else its east neighbour's code if that is at
// least 106, else 106. Neighbours off the map count as no floor.
std::uint16_t AmbushAreaCode(int x, int y);

// Areas -----------------------------------------------------------------------
// areaLinks counts the open doors between two areas (both orders). areaReached
// marks the areas joined to the player's; it is sized for any u8 area number
// so that an actor standing on a non-floor tile reads "not reached" safely.
extern std::uint8_t areaLinks[kNumAreas][kNumAreas];
extern bool areaReached[256];

void InitAreaLinks();   // clears both tables and the door list
void MarkPlayerArea();  // only the player's own area
void RelinkAreas();     // every area joined to the player's through open doors

// Progress -------------------------------------------------------------------------
struct GameProgress {
    std::int16_t difficulty;  // 0..3
    std::int16_t floorIndex;  // 0..9 within the episode
    std::int32_t startScore;
    std::int32_t score;
    std::int32_t nextExtraLife;
    std::int16_t lives;
    std::int16_t health;
    std::int16_t ammo;
    std::int16_t beltAmmo;
    std::uint16_t keys;  // key bits 0..3
    std::int32_t bestWeapon;
    std::int32_t weapon;
    std::int32_t chosenWeapon;
    std::int16_t faceFrame;
    std::int16_t attackFrame;
    std::int16_t attackCount;
    std::int16_t weaponFrame;
    std::int16_t episode;  // 0..5
    std::int16_t secretsFound, treasureFound, kills;
    std::int16_t secretTotal, treasureTotal, killTotal;
    std::int32_t levelTics;
    std::int32_t killerX, killerY;
    std::uint8_t victory;
    char messageText[43];
};

extern GameProgress progress;

// The difficulty as a table index: progress comes from saved games too, so a
// value outside 0..3 is taken as the nearest end.
int DifficultyIndex();

// Level features ------------------------------------------------------------------
// Read from the corners of the wall plane at set-up. A non-zero plain mode
// turns the other three off.
extern std::uint16_t levelPlainMode;     // from (63, 63)
extern std::uint16_t levelShadeCode;     // from (0, 0)
extern std::uint16_t levelFeatureFlags;  // from (63, 0)
extern std::uint16_t levelSkyCode;       // from (0, 63)

// Level set-up ---------------------------------------------------------------------
// Builds the world from the planes in mapPlanes: counters, random seed,
// corners, grids, pools, doors, objects and ambush tiles. BuildLevel
// (world/level.h) loads the planes first.
void BuildLevelFromPlanes();
