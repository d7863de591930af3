// The use command and the items that lie on tables.
//
// A table item is a static whose sprite names a row below. Using it takes the
// press whether or not the row's condition holds, and so does any other
// static on the tile (a lamp on a table), which keeps one press from also
// working a door behind it.
#include "world/playeruse.h"

#include "frame/playloop.h"
#include "platform/input.h"
#include "sound/soundmanager.h"
#include "world/doors.h"
#include "world/player.h"
#include "world/playerstatus.h"
#include "world/pushwall.h"
#include "world/statusbar.h"
#include "world/weapons.h"
#include "world/world.h"

namespace {

enum class Needs { always, beltBelowFull, healthBelowFull, ammoBelowFull };
enum class Gives { beltAmmo, gatlingGun, boobyTrap, key, health, ammo };

struct TableItem {
    std::int16_t sprite;
    Needs needs;
    Gives gives;
    int amount;  // ammunition, health, damage or key bit
    int sound;
    const char* message;
    std::int16_t spriteAfter;  // what is left on the table
};

// clang-format off
constexpr TableItem kTableItems[] = {
    // sprite  needs                   gives              amount sound  message                              after
    {467, Needs::beltBelowFull,   Gives::beltAmmo,    75,  15, "75 Gatling Gun shots obtained!",  475},
    {500, Needs::beltBelowFull,   Gives::beltAmmo,    15,  14, "15 Gatling Gun shots obtained.",  459},
    {499, Needs::always,          Gives::gatlingGun,   0,  38, "Gatling gun!!!!!!!",              459},
    {483, Needs::always,          Gives::boobyTrap,   30,  16, "Booby-trapped!",                  475},
    {469, Needs::always,          Gives::key,          0,  12, "Got a key from a table.",         468},
    {470, Needs::always,          Gives::key,          1,  12, "Got a key from a table.",         468},
    {471, Needs::healthBelowFull, Gives::health,      10,  33, "Got food from a table.",          468},
    {472, Needs::healthBelowFull, Gives::health,      25,  34, "Got a medkit from a table.",      468},
    {473, Needs::ammoBelowFull,   Gives::ammo,        25,  32, "Got 25 ammo from a table.",       468},
};
// clang-format on

constexpr int kExitSwitch = 21;
constexpr int kExitSwitchSound = 40;
constexpr std::uint16_t kSecretExitFloor = 107;

bool Satisfied(Needs needs) {
    switch (needs) {
    case Needs::always: return true;
    case Needs::beltBelowFull: return progress.beltAmmo < kMaxBeltAmmo;
    case Needs::healthBelowFull: return progress.health < kMaxHealth;
    case Needs::ammoBelowFull: return progress.ammo < kMaxAmmo;
    }
    return false;
}

void Give(const TableItem& item) {
    switch (item.gives) {
    case Gives::beltAmmo:
        GiveBeltAmmo(item.amount);
        break;
    case Gives::gatlingGun:
        if (levelPlainMode != 0) {
            GiveAmmo(6);
        } else {
            GiveBeltAmmo(50);
        }
        AwardWeapon(gatlingGun);
        StatusGrinningFace();  // while the pickup sound plays
        faceTimer = 0;
        break;
    case Gives::boobyTrap:
        HurtPlayer(item.amount, nullptr);  // a quarter of it at difficulty 0
        break;
    case Gives::key:
        AwardKey(item.amount);
        break;
    case Gives::health:
        RestoreHealth(item.amount);
        break;
    case Gives::ammo:
        GiveAmmo(item.amount);
        break;
    }
}

void UseTableItem(StaticObject& item) {
    for (const TableItem& row : kTableItems) {
        if (row.sprite != item.spriteNum) continue;
        if (!Satisfied(row.needs)) return;
        Give(row);
        SD_PlaySound(row.sound);
        ShowViewMessage(row.message);
        item.spriteNum = row.spriteAfter;
        if (row.gives != Gives::boobyTrap) BeginPickupFlash();
        return;
    }
}

}  // namespace

FacedTile FaceTile() {
    const ActorObject& player = *playerObject;
    const int x = player.tileX;
    const int y = player.tileY;
    const int angle = player.angleDeg;
    if (angle >= 45 && angle <= 134) return {x, y - 1, 0};
    if (angle >= 135 && angle <= 224) return {x - 1, y, 3};
    if (angle >= 225 && angle <= 315) return {x, y + 1, 2};
    return {x + 1, y, 1};
}

void UseCommand() {
    const FacedTile faced = FaceTile();
    if (!TileInMap(faced.x, faced.y)) return;

    if (ObjectCode(faced.x, faced.y) == kPushWallMarker) {
        StartPushWall(faced.x, faced.y, faced.direction);
        return;
    }

    for (StaticObject* item = staticList; item < laststatobj && !buttonsPrev[buttonUse]; ++item) {
        if (item->spriteNum == -1 || item->tileX != faced.x || item->tileY != faced.y) continue;
        buttonsPrev[buttonUse] = true;
        UseTableItem(*item);
    }
    if (buttonsPrev[buttonUse]) return;

    const std::uint8_t tile = tileMap[faced.x][faced.y];
    const bool facingEastOrWest = faced.direction == 1 || faced.direction == 3;
    if (tile == kExitSwitch && facingEastOrWest) {
        buttonsPrev[buttonUse] = true;
        tileMap[faced.x][faced.y] = kExitSwitch + 1;  // drawn thrown
        const ActorObject& player = *playerObject;
        exitReason = WallCode(player.tileX, player.tileY) == kSecretExitFloor ? 9 : 1;
        SD_PlaySound(kExitSwitchSound);
        SD_WaitForEffect();  // the level ends once the switch has sounded
    } else if ((tile & 0x80) != 0) {
        buttonsPrev[buttonUse] = true;
        UseDoor(tile & 0x7F);
    }
}
