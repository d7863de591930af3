// Door creation and movement.
#include "world/doors.h"

#include "base/quit.h"
#include "frame/game.h"
#include "frame/playloop.h"
#include "sound/soundmanager.h"
#include "world/world.h"

namespace {

constexpr int kDoorCloseSound = 19;
constexpr int kDoorOpenSound = 18;
constexpr int kNoWaySound = 6;
constexpr std::int32_t kPlayerHalfSize = 0x5800;

// A door joins the tiles west and east of it (vertical) or north and south.
struct DoorSides {
    int firstX, firstY;    // west / south
    int secondX, secondY;  // east / north
};

DoorSides SidesOf(const DoorObject& door) {
    if (door.vertical) return {door.tileX - 1, door.tileY, door.tileX + 1, door.tileY};
    return {door.tileX, door.tileY + 1, door.tileX, door.tileY - 1};
}

// The wall-plane code beside a door, or 0 off the map.
std::uint16_t CodeAt(int x, int y) { return TileInMap(x, y) ? WallCode(x, y) : 0; }

// Adds `change` to the link between the door's two areas, when both sides are
// floor areas, and refreshes the reached areas if the player stands in one.
void ChangeDoorLink(const DoorObject& door, int change) {
    const DoorSides sides = SidesOf(door);
    const std::uint16_t first = CodeAt(sides.firstX, sides.firstY);
    const std::uint16_t second = CodeAt(sides.secondX, sides.secondY);
    if (IsFloorAreaCode(first) && IsFloorAreaCode(second)) {
        const int a = first - kFirstAreaCode;
        const int b = second - kFirstAreaCode;
        areaLinks[a][b] = static_cast<std::uint8_t>(areaLinks[a][b] + change);
        areaLinks[b][a] = static_cast<std::uint8_t>(areaLinks[b][a] + change);
    }
    if (playerObject->area < kNumAreas) RelinkAreas();
}

bool PlayerInTile(int x, int y) { return playerObject->tileX == x && playerObject->tileY == y; }

ActorObject* ActorIn(int x, int y) {
    if (!TileInMap(x, y) || !CellHoldsActor(actorMap[x][y])) return nullptr;
    return CellActor(actorMap[x][y]);
}

// Whether the player's box or an actor in a neighbouring tile reaches into
// the door's tile across the line the door slides along.
bool SomethingOverlaps(const DoorObject& door) {
    const int x = door.tileX;
    const int y = door.tileY;
    const ActorObject& player = *playerObject;
    if (door.vertical) {
        if (player.tileY == y &&
            ((player.posX + kPlayerHalfSize) >> 16 == x || (player.posX - kPlayerHalfSize) >> 16 == x)) {
            return true;
        }
        if (const ActorObject* west = ActorIn(x - 1, y); west && (west->posX + kPlayerHalfSize) >> 16 == x) return true;
        if (const ActorObject* east = ActorIn(x + 1, y); east && (east->posX - kPlayerHalfSize) >> 16 == x) return true;
    } else {
        if (player.tileX == x &&
            ((player.posY + kPlayerHalfSize) >> 16 == y || (player.posY - kPlayerHalfSize) >> 16 == y)) {
            return true;
        }
        if (const ActorObject* north = ActorIn(x, y - 1); north && (north->posY + kPlayerHalfSize) >> 16 == y) return true;
        if (const ActorObject* south = ActorIn(x, y + 1); south && (south->posY - kPlayerHalfSize) >> 16 == y) return true;
    }
    return false;
}

void PlayAtDoor(int sound, const DoorObject& door) {
    PlaySoundAt(sound, TileCentre(door.tileX), TileCentre(door.tileY));
}

}  // namespace

void CreateDoor(int x, int y, bool vertical, std::uint8_t lockKind) {
    if (doorCount == kMaxDoors) Quit("64+ doors on level!");
    const int n = doorCount;
    DoorObject& door = doorList[n];
    doorSlide[n] = 0;
    door.tileX = static_cast<std::uint8_t>(x);
    door.tileY = static_cast<std::uint8_t>(y);
    door.vertical = vertical ? 1 : 0;
    door.lockKind = lockKind;
    door.doorAction = doorClosed;
    door.openTics = 0;
    actorMap[x][y] = DoorCell(n);
    tileMap[x][y] = static_cast<std::uint8_t>(DoorCell(n));

    // The door tile belongs to the area on its west (north) side, and the
    // walls it sits between show the door frame on their door side.
    const auto markFrame = [](int fx, int fy) {
        if (TileInMap(fx, fy)) tileMap[fx][fy] |= 64;
    };
    if (vertical) {
        if (TileInMap(x - 1, y)) SetWallCode(x, y, WallCode(x - 1, y));
        markFrame(x, y - 1);
        markFrame(x, y + 1);
    } else {
        if (TileInMap(x, y - 1)) SetWallCode(x, y, WallCode(x, y - 1));
        markFrame(x - 1, y);
        markFrame(x + 1, y);
    }
    doorCount += 1;
}

// Door numbers reach these routines from tileMap cells and from actors
// waiting at a door, both of which a saved game restores; a number past the
// level's doors is ignored.
bool IsDoor(int door) { return door >= 0 && door < doorCount; }

void BeginDoorOpen(int door) {
    if (!IsDoor(door)) return;
    if (doorList[door].doorAction == doorOpen) {
        doorList[door].openTics = 0;
    } else {
        doorList[door].doorAction = doorOpening;
    }
}

void BeginDoorClose(int door) {
    if (!IsDoor(door)) return;
    DoorObject& record = doorList[door];
    const int x = record.tileX;
    const int y = record.tileY;
    if (actorMap[x][y] != kEmptyCell || PlayerInTile(x, y)) return;
    if (SomethingOverlaps(record)) return;

    if (areaReached[AreaOfCode(WallCode(x, y))]) PlayAtDoor(kDoorCloseSound, record);
    record.doorAction = doorClosing;
    actorMap[x][y] = DoorCell(door);
}

void UseDoor(int door) {
    if (!IsDoor(door)) return;
    DoorObject& record = doorList[door];
    if (record.lockKind >= 1 && record.lockKind <= 4 && (progress.keys & (1u << (record.lockKind - 1))) == 0) {
        SD_PlaySound(kNoWaySound);
        ShowViewMessage("This door is locked.");
        return;
    }
    switch (record.doorAction) {
    case doorOpen:
    case doorOpening:
        BeginDoorClose(door);
        break;
    case doorClosed:
    case doorClosing:
        record.doorAction = doorOpening;
        break;
    default:
        break;
    }
}

namespace {

void AdvanceOpening(int n) {
    DoorObject& door = doorList[n];
    if (doorSlide[n] == 0) {
        ChangeDoorLink(door, +1);
        const DoorSides sides = SidesOf(door);
        if (areaReached[AreaOfCode(CodeAt(sides.secondX, sides.secondY))]) PlayAtDoor(kDoorOpenSound, door);
    }
    const std::int32_t slide = doorSlide[n] + kDoorSpeed * frameTics;
    if (slide >= kDoorFullyOpen) {
        doorSlide[n] = kDoorFullyOpen;
        door.doorAction = doorOpen;
        door.openTics = 0;
        actorMap[door.tileX][door.tileY] = kEmptyCell;
    } else {
        doorSlide[n] = static_cast<std::uint16_t>(slide);
    }
}

void AdvanceClosing(int n) {
    DoorObject& door = doorList[n];
    if (actorMap[door.tileX][door.tileY] != DoorCell(n) || PlayerInTile(door.tileX, door.tileY)) {
        door.doorAction = doorOpening;  // something stepped in: open again
        return;
    }
    const std::int32_t slide = doorSlide[n] - kDoorSpeed * frameTics;
    if (slide <= 0) {
        doorSlide[n] = 0;
        door.doorAction = doorClosed;
        ChangeDoorLink(door, -1);
    } else {
        doorSlide[n] = static_cast<std::uint16_t>(slide);
    }
}

void AdvanceOpen(int n) {
    DoorObject& door = doorList[n];
    door.openTics = static_cast<std::uint16_t>(door.openTics + frameTics);
    if (door.openTics >= kDoorCloseDelay) BeginDoorClose(n);
}

}  // namespace

void AdvanceDoors() {
    if (progress.victory) return;
    for (int n = 0; n < doorCount; ++n) {
        switch (doorList[n].doorAction) {
        case doorOpening:
            AdvanceOpening(n);
            break;
        case doorClosing:
            AdvanceClosing(n);
            break;
        case doorOpen:
            AdvanceOpen(n);
            break;
        default:
            break;
        }
    }
}
