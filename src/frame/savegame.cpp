// Saved games (see savegame.h).
//
// A file is a fixed sequence of little-endian fields. Writing copies the
// world into a byte buffer field by field; reading first walks the whole
// buffer and checks it (CheckFile), and only a file that passes is applied
// (ApplyFile) in the order that rebuilds the level from its map and then
// overwrites what changed in play. References become numbers in the file:
// an actor-map cell holding an actor is 0x8000 + its record's index, a state
// is its distance from playerWalking (the player) or riflemanWatch (every
// other actor) in the state table, times 20, and a static's seen cell is its
// index in visibleTiles. The state numbers follow the order of StateId, so a
// file loads only into a build with the same state table.
//
// Sections: layout; the checksum; writing; checking; applying; the disk
// animation and notices; slots.
#include "frame/savegame.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/clock.h"
#include "data/file_io.h"
#include "data/mapfile.h"
#include "data/pagefile.h"
#include "frame/game.h"
#include "platform/input.h"
#include "render/pictures.h"
#include "render/video.h"
#include "ui/menu.h"
#include "world/level.h"
#include "world/player.h"
#include "world/pushwall.h"
#include "world/world.h"

LevelRatio levelRatios[kLevelRatioCount] = {};
std::int32_t savedMusicOffset = 0;
std::int8_t diskFlip = 0;

const char kCorruptedSaveText[] =
    "Your Save Game file is,\nshall we say, \"corrupted\".\nBut I'll let you go on and\nplay anyway....";

void (*saveGameNotice)(const char* text) = ShowSaveGameNotice;

namespace {

// Layout ------------------------------------------------------------------------------------

// File offsets of the fixed head.
constexpr std::size_t kProgressAt = 32;
constexpr std::size_t kProgressBytes = 116;
constexpr std::size_t kRatiosAt = 148;
constexpr std::size_t kRatiosBytes = 16 * kLevelRatioCount;
constexpr std::size_t kTileMapAt = 276;
constexpr std::size_t kActorMapAt = 4372;
constexpr std::size_t kAreaLinksAt = 12564;
constexpr std::size_t kAreaReachedAt = 14328;
constexpr std::size_t kCells = kMapSize * kMapSize;
static_assert(kAreaReachedAt + kNumAreas == kSaveHeadBytes);

// Offsets of the tail from the static count on (A in the file's layout).
constexpr std::size_t kStaticsAt = 2;
constexpr std::size_t kStaticBytes = 16;
constexpr std::size_t kDoorSlideAt = 16002;
constexpr std::size_t kDoorListAt = 16130;
constexpr std::size_t kDoorBytes = 12;
constexpr std::size_t kWallTimerAt = 16898;
constexpr std::size_t kWallCodeAt = 16900;
constexpr std::size_t kWallXAt = 16901;
constexpr std::size_t kWallYAt = 16903;
constexpr std::size_t kWallDirAt = 16905;
constexpr std::size_t kWallOffsetAt = 16906;
constexpr std::size_t kChecksumAt = 16908;
constexpr std::size_t kMusicAt = 16912;
static_assert(kDoorSlideAt == kStaticsAt + kStaticBytes * kMaxStatics);
static_assert(kMusicAt + 4 == kSaveTailBytes);

// Offsets inside an actor record.
constexpr std::size_t kAwakeAt = 0;
constexpr std::size_t kStateAt = 10;
constexpr std::size_t kLinksAt = 65;  // links and three unused bytes to the end
static_assert(kLinksAt + 8 + 3 == kActorRecordBytes);
constexpr std::int32_t kTerminator = -1;

// The state-number unit: one record of the state table.
constexpr std::int32_t kStateRecordBytes = 20;

// A seen cell that is no cell of visibleTiles (a static slot never filled).
constexpr std::int32_t kNoSeenCell = -1;

// The most actor records a file can hold: the pool and its terminator.
constexpr std::size_t kLargestFile = SaveFileBytes(kMaxActors);

// Little-endian fields into a growing buffer.
class Writer {
public:
    explicit Writer(std::vector<std::uint8_t>& out) : out_(out) {}
    void U8(std::uint32_t value) { out_.push_back(static_cast<std::uint8_t>(value)); }
    void U16(std::uint32_t value) {
        U8(value);
        U8(value >> 8);
    }
    void U32(std::uint32_t value) {
        U16(value);
        U16(value >> 16);
    }
    void S16(std::int32_t value) { U16(static_cast<std::uint32_t>(value)); }
    void S32(std::int32_t value) { U32(static_cast<std::uint32_t>(value)); }
    void Bytes(const void* bytes, std::size_t count) {
        const auto* p = static_cast<const std::uint8_t*>(bytes);
        out_.insert(out_.end(), p, p + count);
    }
    std::size_t size() const { return out_.size(); }

private:
    std::vector<std::uint8_t>& out_;
};

// Little-endian fields at file offsets of a buffer that starts after the
// slot name. Callers have checked that the buffer reaches the field.
class Fields {
public:
    Fields(const std::uint8_t* bytes, std::size_t size) : bytes_(bytes), size_(size) {}
    // True when the file reaches `count` bytes from file offset `at`.
    bool Has(std::size_t at, std::size_t count) const { return at >= kSlotNameBytes && at - kSlotNameBytes + count <= size_; }
    const std::uint8_t* At(std::size_t at) const { return bytes_ + (at - kSlotNameBytes); }
    std::uint8_t U8(std::size_t at) const { return *At(at); }
    std::uint16_t U16(std::size_t at) const { return data_io::U16At(At(at)); }
    std::int16_t S16(std::size_t at) const { return data_io::S16At(At(at)); }
    std::uint32_t U32(std::size_t at) const { return data_io::U32At(At(at)); }
    std::int32_t S32(std::size_t at) const { return static_cast<std::int32_t>(U32(at)); }

private:
    const std::uint8_t* bytes_;
    std::size_t size_;
};

// The checksum ------------------------------------------------------------------------------

// Each byte XOR its successor, summed with a 32-bit wrap.
std::uint32_t AddPairChecksum(std::uint32_t sum, const std::uint8_t* bytes, std::size_t count) {
    for (std::size_t i = 0; i + 1 < count; ++i) sum += static_cast<std::uint32_t>(bytes[i] ^ bytes[i + 1]);
    return sum;
}

// The checksum of a whole file (the buffer after the name) whose tail starts
// at file offset `tail`. Per-cell and per-record blocks are summed one by
// one: the pair that straddles two of them does not count.
std::uint32_t FileChecksum(const Fields& file, std::size_t tail) {
    std::uint32_t sum = 0;
    sum = AddPairChecksum(sum, file.At(kProgressAt), kProgressBytes);
    sum = AddPairChecksum(sum, file.At(kRatiosAt), kRatiosBytes);
    sum = AddPairChecksum(sum, file.At(kTileMapAt), kCells);
    for (std::size_t cell = 0; cell < kCells; ++cell) sum = AddPairChecksum(sum, file.At(kActorMapAt + 2 * cell), 2);
    sum = AddPairChecksum(sum, file.At(tail), 2);
    for (std::size_t i = 0; i < kMaxStatics; ++i) {
        sum = AddPairChecksum(sum, file.At(tail + kStaticsAt + kStaticBytes * i), kStaticBytes);
    }
    sum = AddPairChecksum(sum, file.At(tail + kDoorSlideAt), 2 * kMaxDoors);
    sum = AddPairChecksum(sum, file.At(tail + kDoorListAt), kDoorBytes * kMaxDoors);
    for (std::size_t at : {kWallTimerAt, kWallXAt, kWallYAt, kWallOffsetAt}) sum = AddPairChecksum(sum, file.At(tail + at), 2);
    return sum;
}

// Writing -------------------------------------------------------------------------------------

void Flip(int x, int y) {
    if (x != 0 || y != 0) FlipDiskPicture(x, y);
}

void WriteProgress(Writer& w) {
    const GameProgress& p = progress;
    w.S16(p.difficulty);
    w.S16(p.floorIndex);
    w.S32(p.startScore);
    w.S32(p.score);
    w.S32(p.nextExtraLife);
    w.S16(p.lives);
    w.S16(p.health);
    w.S16(p.ammo);
    w.S16(p.beltAmmo);
    w.U16(p.keys);
    w.S32(p.bestWeapon);
    w.S32(p.weapon);
    w.S32(p.chosenWeapon);
    w.S16(p.faceFrame);
    w.S16(p.attackFrame);
    w.S16(p.attackCount);
    w.S16(p.weaponFrame);
    w.S16(p.episode);
    w.S16(p.secretsFound);
    w.S16(p.treasureFound);
    w.S16(p.kills);
    w.S16(p.secretTotal);
    w.S16(p.treasureTotal);
    w.S16(p.killTotal);
    w.S32(p.levelTics);
    w.S32(p.killerX);
    w.S32(p.killerY);
    w.U8(p.victory);
    w.Bytes(p.messageText, sizeof p.messageText);
}

// A pool link as the file holds it: the record's index, or -1 for none. The
// reader never looks at it; an index keeps files the same from run to run.
std::int32_t LinkIndex(const ActorObject* link) {
    return link != nullptr ? static_cast<std::int32_t>(link - objlist) : -1;
}

std::int32_t StateNumber(const ActorState* state, StateId base) {
    const std::int32_t position = state != nullptr ? StateIdOf(state) : base;
    return (position - base) * kStateRecordBytes;
}

void WriteActor(Writer& w, const ActorObject& actor, std::int32_t awake, StateId base) {
    w.S32(awake);
    w.S16(actor.stateTicsLeft);
    w.S32(static_cast<std::int32_t>(actor.actorKind));
    w.S32(StateNumber(actor.currentState, base));
    w.U32(actor.actorFlags);
    w.S32(actor.stepRemaining);
    w.S32(actor.heading);
    w.S32(actor.posX);
    w.S32(actor.posY);
    w.U16(actor.tileX);
    w.U16(actor.tileY);
    w.U8(actor.area);
    w.S16(actor.screenX);
    w.U16(actor.projHeight);
    w.S32(actor.viewDepth);
    w.S32(actor.viewSide);
    w.S16(actor.angleDeg);
    w.S16(actor.hitPoints);
    w.S32(actor.moveSpeed);
    w.S16(actor.scratch1);
    w.S16(actor.scratch2);
    w.S16(actor.scratch3);
    w.S32(LinkIndex(actor.nextActor));
    w.S32(LinkIndex(actor.prevActor));
    w.Bytes("\0\0\0", 3);
}

std::int32_t SeenCellIndex(const std::uint8_t* cell) {
    const auto first = reinterpret_cast<std::uintptr_t>(&visibleTiles[0][0]);
    const auto at = reinterpret_cast<std::uintptr_t>(cell);
    if (cell == nullptr || at < first || at - first >= kCells) return kNoSeenCell;
    return static_cast<std::int32_t>(at - first);
}

void WriteStatic(Writer& w, const StaticObject& item) {
    w.U8(item.tileX);
    w.U8(item.tileY);
    w.S16(item.spriteNum);
    w.S32(SeenCellIndex(item.seenCell));
    w.U32(item.staticFlags);
    w.U8(item.itemKind);
    w.Bytes("\0\0\0", 3);
}

void WriteDoor(Writer& w, const DoorObject& door) {
    w.U8(door.tileX);
    w.U8(door.tileY);
    w.U8(door.vertical);
    w.U8(door.lockKind);
    w.S32(door.doorAction);
    w.U16(door.openTics);
    w.U16(0);
}

// Checking ------------------------------------------------------------------------------------

// A record of the actor list as it will be applied.
struct ActorPlan {
    std::size_t at;     // file offset of the record
    StateId state;
};

// Everything CheckFile learns that the apply step needs.
struct FilePlan {
    std::vector<ActorPlan> actors;  // the player first
    std::size_t tail = 0;           // file offset of the static count
    bool checksumOk = false;
};

bool Fault(std::string& fault, const char* text) {
    fault = text;
    return false;
}

// The state a stored number stands for, or noState when it names none.
StateId StateFromNumber(std::int32_t number, StateId base) {
    if (number % kStateRecordBytes != 0) return noState;
    const std::int64_t position = std::int64_t{base} + number / kStateRecordBytes;
    if (position < 0 || position >= kNumStates) return noState;
    return static_cast<StateId>(position);
}

bool InMapPosition(std::int32_t coordinate) { return coordinate >= 0 && coordinate < kMapSize * kTileGlobal; }

// An actor-map cell or tile-map byte may name a door only of the 64 records
// the file holds.
bool CellInRange(std::uint16_t cell) {
    if ((cell & kActorCell) != 0) return (cell & ~kActorCell) < kMaxActors;
    return cell < 128 + kMaxDoors;
}

bool CheckProgress(const Fields& file, std::string& fault) {
    const std::int16_t floorIndex = file.S16(kProgressAt + 2);
    const std::int16_t episode = file.S16(kProgressAt + 46);
    if (episode < 0 || episode > 5) return Fault(fault, "its episode is not 1..6.");
    if (floorIndex < 0 || floorIndex > 9) return Fault(fault, "its floor is not 1..10.");
    if (mapHeaders[episode * 10 + floorIndex] == nullptr) return Fault(fault, "the map file lacks its floor.");
    const std::uint8_t* text = file.At(kProgressAt + 73);
    if (std::memchr(text, 0, sizeof progress.messageText) == nullptr) {
        return Fault(fault, "its message has no end.");
    }
    return true;
}

bool CheckGrids(const Fields& file, std::string& fault) {
    for (std::size_t cell = 0; cell < kCells; ++cell) {
        if (file.U8(kTileMapAt + cell) >= 128 + kMaxDoors) return Fault(fault, "a tile names no door.");
        if (!CellInRange(file.U16(kActorMapAt + 2 * cell))) return Fault(fault, "a map cell names nothing.");
    }
    return true;
}

bool CheckActor(const Fields& file, std::size_t at, bool isPlayer, ActorPlan& plan, std::string& fault) {
    const StateId base = isPlayer ? playerWalking : riflemanWatch;
    plan = {at, StateFromNumber(file.S32(at + kStateAt), base)};
    if (plan.state == noState) return Fault(fault, "an actor's state is unknown.");
    // The first states are the player's own; an enemy running the player's
    // think, or the player an enemy's, ends the game at its next step.
    if ((plan.state <= emptyState) != isPlayer) return Fault(fault, "an actor has another's state.");
    // A watching or patrolling actor that is already hunting the player
    // would end the game when it next looks for the player.
    const Routine think = StateOf(plan.state)->think;
    if ((file.U32(at + 14) & kActorAttackMode) != 0 && (think == Routine::SightPlayer || think == Routine::T_Path)) {
        return Fault(fault, "an actor's flags are bad.");
    }
    const std::int32_t stepRemaining = file.S32(at + 18);
    const std::int32_t heading = file.S32(at + 22);
    const std::uint16_t tileX = file.U16(at + 34);
    const std::uint16_t tileY = file.U16(at + 36);
    const std::int16_t angle = file.S16(at + 51);
    if (heading < east || heading > noDirection) return Fault(fault, "an actor's heading is bad.");
    if (!InMapPosition(file.S32(at + 26)) || !InMapPosition(file.S32(at + 30)) || tileX >= kMapSize ||
        tileY >= kMapSize) {
        return Fault(fault, "an actor is off the map.");
    }
    if (stepRemaining < -kMaxDoors) return Fault(fault, "an actor waits for no door.");
    if (angle < 0 || angle > 359) return Fault(fault, "an actor's angle is bad.");
    // Nothing in the game moves a tile a tic; a faster actor would take the
    // world's step tens of thousands of tile steps a frame.
    const std::int32_t speed = file.S32(at + 55);
    if (speed < 0 || speed > kTileGlobal) return Fault(fault, "an actor's speed is bad.");
    return true;
}

bool CheckActors(const Fields& file, FilePlan& plan, std::string& fault) {
    std::size_t at = kSaveHeadBytes;
    for (;;) {
        if (!file.Has(at, kActorRecordBytes)) return Fault(fault, "its actor list has no end.");
        if (file.S32(at + kAwakeAt) == kTerminator && !plan.actors.empty()) break;
        if (plan.actors.size() == kMaxActors) return Fault(fault, "it has too many actors.");
        ActorPlan actor{};
        if (!CheckActor(file, at, plan.actors.empty(), actor, fault)) return false;
        plan.actors.push_back(actor);
        at += kActorRecordBytes;
    }
    plan.tail = at + kActorRecordBytes;
    return true;
}

bool CheckStatics(const Fields& file, std::size_t tail, std::string& fault) {
    if (file.U16(tail) > kMaxStatics) return Fault(fault, "its static count is too big.");
    const std::int32_t sprites = PMSoundStart - PMSpriteStart;
    for (std::size_t i = 0; i < kMaxStatics; ++i) {
        const std::size_t at = tail + kStaticsAt + kStaticBytes * i;
        const std::int16_t sprite = file.S16(at + 2);
        const std::int32_t seen = file.S32(at + 4);
        if (file.U8(at) >= kMapSize || file.U8(at + 1) >= kMapSize) return Fault(fault, "a static is off the map.");
        if (sprite != -1 && (sprite < 0 || sprite >= sprites)) return Fault(fault, "a static's sprite is unknown.");
        // A slot in use is drawn through its seen cell; one never filled has none.
        const bool inUse = i < file.U16(tail);
        if ((seen < 0 || seen >= static_cast<std::int32_t>(kCells)) && (inUse || seen != kNoSeenCell)) {
            return Fault(fault, "a static's seen cell is bad.");
        }
    }
    return true;
}

bool CheckDoorsAndWall(const Fields& file, std::size_t tail, std::string& fault) {
    for (std::size_t d = 0; d < kMaxDoors; ++d) {
        const std::size_t at = tail + kDoorListAt + kDoorBytes * d;
        if (file.U8(at) >= kMapSize || file.U8(at + 1) >= kMapSize) return Fault(fault, "a door is off the map.");
        const std::int32_t action = file.S32(at + 4);
        if (action < doorOpen || action > doorClosing) return Fault(fault, "a door's state is unknown.");
    }
    // A door's code stands in the actor map only on its own tile and only
    // while the door is not open: an actor stepping at a door code whose door
    // is open would wait for it and step again without end.
    for (std::size_t cell = 0; cell < kCells; ++cell) {
        const std::uint16_t code = file.U16(kActorMapAt + 2 * cell);
        if (code < 128 || code >= 128 + kMaxDoors) continue;
        const std::size_t at = tail + kDoorListAt + kDoorBytes * (code - 128);
        if (file.U8(at) * std::size_t{kMapSize} + file.U8(at + 1) != cell || file.S32(at + 4) == doorOpen) {
            return Fault(fault, "a door's map cell is bad.");
        }
    }
    const std::uint16_t timer = file.U16(tail + kWallTimerAt);
    const std::uint16_t x = file.U16(tail + kWallXAt);
    const std::uint16_t y = file.U16(tail + kWallYAt);
    const std::uint8_t dir = file.U8(tail + kWallDirAt);
    if (dir > 3) return Fault(fault, "the push-wall's way is bad.");
    if (x >= kMapSize || y >= kMapSize) return Fault(fault, "the push-wall is off the map.");
    // A moving block writes the tile it enters.
    if (timer != 0 && !TileInMap(x + kPushStepX[dir], y + kPushStepY[dir])) {
        return Fault(fault, "the push-wall leaves the map.");
    }
    if (file.U16(tail + kWallOffsetAt) > 63) return Fault(fault, "the push-wall's offset is bad.");
    return true;
}

bool CheckFile(const Fields& file, FilePlan& plan, std::string& fault) {
    if (!file.Has(kSlotNameBytes, kSaveHeadBytes - kSlotNameBytes)) return Fault(fault, "it ends before its actors.");
    if (!CheckProgress(file, fault) || !CheckGrids(file, fault) || !CheckActors(file, plan, fault)) return false;
    if (!file.Has(plan.tail, kSaveTailBytes)) return Fault(fault, "it ends before its last field.");
    if (!CheckStatics(file, plan.tail, fault) || !CheckDoorsAndWall(file, plan.tail, fault)) return false;
    plan.checksumOk = FileChecksum(file, plan.tail) == file.U32(plan.tail + kChecksumAt);
    return true;
}

// Applying ------------------------------------------------------------------------------------

void ReadProgress(const Fields& file) {
    const std::size_t at = kProgressAt;
    GameProgress& p = progress;
    p.difficulty = file.S16(at + 0);
    p.floorIndex = file.S16(at + 2);
    p.startScore = file.S32(at + 4);
    p.score = file.S32(at + 8);
    p.nextExtraLife = file.S32(at + 12);
    p.lives = file.S16(at + 16);
    p.health = file.S16(at + 18);
    p.ammo = file.S16(at + 20);
    p.beltAmmo = file.S16(at + 22);
    p.keys = file.U16(at + 24);
    p.bestWeapon = file.S32(at + 26);
    p.weapon = file.S32(at + 30);
    p.chosenWeapon = file.S32(at + 34);
    p.faceFrame = file.S16(at + 38);
    p.attackFrame = file.S16(at + 40);
    p.attackCount = file.S16(at + 42);
    p.weaponFrame = file.S16(at + 44);
    p.episode = file.S16(at + 46);
    p.secretsFound = file.S16(at + 48);
    p.treasureFound = file.S16(at + 50);
    p.kills = file.S16(at + 52);
    p.secretTotal = file.S16(at + 54);
    p.treasureTotal = file.S16(at + 56);
    p.killTotal = file.S16(at + 58);
    p.levelTics = file.S32(at + 60);
    p.killerX = file.S32(at + 64);
    p.killerY = file.S32(at + 68);
    p.victory = file.U8(at + 72);
    std::memcpy(p.messageText, file.At(at + 73), sizeof p.messageText);
}

// The fields before the links; the links stay as the pool set them.
void ReadActor(const Fields& file, const ActorPlan& plan, ActorObject& actor) {
    const std::size_t at = plan.at;
    actor.awake = file.S32(at + 0);
    actor.stateTicsLeft = file.S16(at + 4);
    actor.actorKind = static_cast<ActorKind>(file.S32(at + 6));
    actor.currentState = StateOf(plan.state);
    actor.actorFlags = file.U32(at + 14);
    actor.stepRemaining = file.S32(at + 18);
    actor.heading = file.S32(at + 22);
    actor.posX = file.S32(at + 26);
    actor.posY = file.S32(at + 30);
    actor.tileX = file.U16(at + 34);
    actor.tileY = file.U16(at + 36);
    actor.area = file.U8(at + 38);
    actor.screenX = file.S16(at + 39);
    actor.projHeight = file.U16(at + 41);
    actor.viewDepth = file.S32(at + 43);
    actor.viewSide = file.S32(at + 47);
    actor.angleDeg = file.S16(at + 51);
    actor.hitPoints = file.S16(at + 53);
    actor.moveSpeed = file.S32(at + 55);
    actor.scratch1 = file.S16(at + 59);
    actor.scratch2 = file.S16(at + 61);
    actor.scratch3 = file.S16(at + 63);
}

void ReadStatics(const Fields& file, std::size_t tail) {
    laststatobj = staticList + file.U16(tail);
    for (std::size_t i = 0; i < kMaxStatics; ++i) {
        const std::size_t at = tail + kStaticsAt + kStaticBytes * i;
        StaticObject& item = staticList[i];
        item.tileX = file.U8(at);
        item.tileY = file.U8(at + 1);
        item.spriteNum = file.S16(at + 2);
        const std::int32_t seen = file.S32(at + 4);
        item.seenCell = seen == kNoSeenCell ? nullptr : &visibleTiles[0][0] + seen;
        item.staticFlags = file.U32(at + 8);
        item.itemKind = file.U8(at + 12);
    }
}

void ReadDoors(const Fields& file, std::size_t tail) {
    for (std::size_t d = 0; d < kMaxDoors; ++d) doorSlide[d] = file.U16(tail + kDoorSlideAt + 2 * d);
    for (std::size_t d = 0; d < kMaxDoors; ++d) {
        const std::size_t at = tail + kDoorListAt + kDoorBytes * d;
        DoorObject& door = doorList[d];
        door.tileX = file.U8(at);
        door.tileY = file.U8(at + 1);
        door.vertical = file.U8(at + 2);
        door.lockKind = file.U8(at + 3);
        door.doorAction = file.S32(at + 4);
        door.openTics = file.U16(at + 8);
    }
}

// The planes come fresh from the map, so a block pushed away in play still
// has its marker and its wall code there: its old tile becomes floor of a
// neighbour's area.
void RepairPushedWalls() {
    for (int y = 0; y < kMapSize; ++y) {
        for (int x = 0; x < kMapSize; ++x) {
            if (ObjectCode(x, y) != kPushWallMarker || tileMap[x][y] != 0 || IsFloorAreaCode(WallCode(x, y))) continue;
            const int neighbours[4][2] = {{x - 1, y}, {x, y + 1}, {x, y - 1}, {x + 1, y}};
            for (const auto& n : neighbours) {
                if (!TileInMap(n[0], n[1])) continue;
                const std::uint16_t code = WallCode(n[0], n[1]);
                if (code > kAmbushCode) {
                    SetWallCode(x, y, code);
                    break;
                }
            }
            SetObjectCode(x, y, 0);
        }
    }
}

void ApplyFile(const Fields& file, const FilePlan& plan, int x, int y) {
    Flip(x, y);
    ReadProgress(file);
    Flip(x, y);
    for (int i = 0; i < kLevelRatioCount; ++i) {
        const std::size_t at = kRatiosAt + 16 * static_cast<std::size_t>(i);
        levelRatios[i] = {file.S32(at), file.S32(at + 4), file.S32(at + 8), file.S32(at + 12)};
    }

    Flip(x, y);
    BuildLevel();

    Flip(x, y);
    std::memcpy(tileMap, file.At(kTileMapAt), kCells);
    Flip(x, y);
    for (std::size_t cell = 0; cell < kCells; ++cell) actorMap[cell / kMapSize][cell % kMapSize] = file.U16(kActorMapAt + 2 * cell);
    std::memcpy(areaLinks, file.At(kAreaLinksAt), sizeof areaLinks);
    for (int area = 0; area < kNumAreas; ++area) areaReached[area] = file.U8(kAreaReachedAt + area) != 0;

    ResetActorPool();
    for (std::size_t i = 0; i < plan.actors.size(); ++i) {
        Flip(x, y);
        ActorObject* actor = i == 0 ? playerObject : GetNewActor();
        ReadActor(file, plan.actors[i], *actor);
    }
    Flip(x, y);  // the terminator

    Flip(x, y);
    Flip(x, y);
    ReadStatics(file, plan.tail);
    Flip(x, y);
    Flip(x, y);
    ReadDoors(file, plan.tail);

    Flip(x, y);
    movingWallTimer = file.U16(plan.tail + kWallTimerAt);
    movingWallCode = file.U8(plan.tail + kWallCodeAt);
    movingWallX = file.U16(plan.tail + kWallXAt);
    movingWallY = file.U16(plan.tail + kWallYAt);
    movingWallDir = file.U8(plan.tail + kWallDirAt);
    movingWallOffset = file.U16(plan.tail + kWallOffsetAt);

    if (progress.secretsFound != 0) RepairPushedWalls();
    MovePlayer(0, 0);

    savedMusicOffset = std::max(file.S32(plan.tail + kMusicAt), 0);
    if (!plan.checksumOk) {
        saveGameNotice(kCorruptedSaveText);
        progress.beltAmmo = 0;
        progress.score = 0;
        progress.startScore = 0;
        progress.lives = 1;
        progress.bestWeapon = 1;
        progress.weapon = 1;
        progress.chosenWeapon = 1;
        progress.ammo = 8;
    }
}

}  // namespace

// Game data -----------------------------------------------------------------------------------

void SaveGameData(std::vector<std::uint8_t>& out, int x, int y) {
    const std::size_t start = out.size();
    out.reserve(start + SaveFileBytes(static_cast<std::size_t>(std::max(actorCount, 1))) - kSlotNameBytes);
    Writer w(out);
    Flip(x, y);
    WriteProgress(w);
    Flip(x, y);
    for (const LevelRatio& ratio : levelRatios) {
        w.S32(ratio.kill);
        w.S32(ratio.secret);
        w.S32(ratio.treasure);
        w.S32(ratio.seconds);
    }
    Flip(x, y);
    w.Bytes(tileMap, kCells);
    Flip(x, y);
    for (int cx = 0; cx < kMapSize; ++cx)
        for (int cy = 0; cy < kMapSize; ++cy) w.U16(actorMap[cx][cy]);
    w.Bytes(areaLinks, sizeof areaLinks);
    for (int area = 0; area < kNumAreas; ++area) w.U8(areaReached[area] ? 1 : 0);

    Flip(x, y);
    std::size_t last = w.size();
    WriteActor(w, *playerObject, playerObject->awake, playerWalking);
    Flip(x, y);
    // An actor whose state has run out is removed by its next step; it is
    // left out here, as that step would leave it out.
    for (const ActorObject* actor = playerObject->nextActor; actor != nullptr; actor = actor->nextActor) {
        if (actor->currentState == nullptr) continue;
        last = w.size();
        WriteActor(w, *actor, actor->awake, riflemanWatch);
    }
    // The terminator is a copy of the last record with awake -1.
    const std::vector<std::uint8_t> terminator(out.begin() + static_cast<std::ptrdiff_t>(last),
                                               out.begin() + static_cast<std::ptrdiff_t>(last + kActorRecordBytes));
    Flip(x, y);
    w.Bytes(terminator.data(), terminator.size());
    for (std::size_t i = 0; i < 4; ++i) out[out.size() - kActorRecordBytes + i] = 0xFF;

    Flip(x, y);
    w.U16(static_cast<std::uint32_t>(laststatobj - staticList));
    Flip(x, y);
    for (const StaticObject& item : staticList) WriteStatic(w, item);
    Flip(x, y);
    for (std::uint16_t slide : doorSlide) w.U16(slide);
    Flip(x, y);
    for (const DoorObject& door : doorList) WriteDoor(w, door);

    Flip(x, y);
    w.U16(movingWallTimer);
    w.U8(movingWallCode);
    w.U16(movingWallX);
    w.U16(movingWallY);
    w.U8(movingWallDir);
    w.U16(movingWallOffset);

    const Fields file(out.data() + start, out.size() - start);
    const std::size_t tail = kSlotNameBytes + (out.size() - start) - kChecksumAt;
    w.U32(FileChecksum(file, tail));
    w.S32(savedMusicOffset);
}

SaveGameCheck CheckSaveGameData(const std::uint8_t* bytes, std::size_t size) {
    SaveGameCheck check;
    FilePlan plan;
    check.whole = CheckFile(Fields(bytes, size), plan, check.fault);
    check.checksumOk = check.whole && plan.checksumOk;
    check.actors = plan.actors.size();
    return check;
}

bool LoadGameData(const std::uint8_t* bytes, std::size_t size, int x, int y, std::string* fault) {
    const Fields file(bytes, size);
    FilePlan plan;
    std::string why;
    if (!CheckFile(file, plan, why)) {
        if (fault != nullptr) *fault = why;
        return false;
    }
    ApplyFile(file, plan, x, y);
    return true;
}

// The disk animation and notices ----------------------------------------------------------

void FlipDiskPicture(int x, int y) {
    VH_DrawPicture(x, y, 36 + diskFlip);
    VL_PresentScreen();
    diskFlip = static_cast<std::int8_t>(diskFlip ^ 1);
}

void ShowSaveGameNotice(const char* text) {
    Message(text);
    IN_ResetKeys();
    // IN_WaitAck, with the events read through the menus' own reader: the
    // box stands over the load and save screens, and whatever hands the menus
    // their keys has to reach it too.
    IN_ArmAck();
    for (;;) {
        MenuInput input;
        ReadMenuInput(&input);
        if (IN_TestAck()) return;
        SleepMilliseconds(5);
    }
}

// Slots -----------------------------------------------------------------------------------

void SlotFileName(int slot, char* out, std::size_t size) {
    std::snprintf(out, size, "savegam%d.%s", slot, dataExtension);
}

namespace {

void Report(const char* verb, const char* name, const std::string& fault) {
    std::string text = std::string(verb) + " " + name + ":\n" + fault;
    saveGameNotice(text.c_str());
}

}  // namespace

bool SaveGameToSlot(int slot, const char* name, int x, int y) {
    char fileName[32];
    SlotFileName(slot, fileName, sizeof fileName);
    std::vector<std::uint8_t> bytes(kSlotNameBytes, 0);
    // At most 31 characters; the rest of the field stays zero.
    const char* end = static_cast<const char*>(std::memchr(name, 0, kSlotNameBytes - 1));
    std::memcpy(bytes.data(), name, end != nullptr ? static_cast<std::size_t>(end - name) : kSlotNameBytes - 1);
    SaveGameData(bytes, x, y);
    std::string why;
    if (!data_io::ReplaceFile(fileName, bytes.data(), bytes.size(), &why)) {
        Report("Could not save", fileName, why + ".\nThe old file is kept.");
        return false;
    }
    return true;
}

bool LoadGameFromSlot(int slot, int x, int y) {
    char fileName[32];
    SlotFileName(slot, fileName, sizeof fileName);
    std::string why;
    int handle = data_io::OpenForReading(fileName, &why);
    if (handle == -1) {
        restoredFromSave = false;
        Report("Could not load", fileName, why + ".");
        return false;
    }
    // Bytes past the largest game a file can hold are never read.
    const std::int64_t fileSize = data_io::FileSizeOf(handle);
    std::vector<std::uint8_t> bytes;
    bool read = fileSize >= 0;
    if (read) {
        bytes.resize(static_cast<std::size_t>(std::min<std::int64_t>(fileSize, kLargestFile)));
        read = data_io::ReadAt(handle, 0, bytes.data(), bytes.size());
    }
    data_io::CloseFile(handle);
    if (!read) {
        restoredFromSave = false;
        Report("Could not load", fileName, "it cannot be read.");
        return false;
    }
    const std::size_t dataSize = bytes.size() > kSlotNameBytes ? bytes.size() - kSlotNameBytes : 0;
    if (!LoadGameData(bytes.data() + std::min(bytes.size(), kSlotNameBytes), dataSize, x, y, &why)) {
        restoredFromSave = false;
        Report("Could not load", fileName, why);
        return false;
    }
    return true;
}
