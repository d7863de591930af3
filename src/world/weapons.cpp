// Weapons: choice, attack frames and hits.
//
// A weapon's attack runs through its four table frames; each frame's code
// acts when the frame's tics are used up. The machine gun and the gatling
// gun loop back two frames while the button stays down, so they keep firing
// every 12 tics (the gatling gun twice in that time).
//
// Progress values may come from a saved game: a weapon or attack frame
// outside the table ends the attack instead of reading past it.
#include "world/weapons.h"

#include <algorithm>
#include <cstdlib>

#include "base/random.h"
#include "frame/playloop.h"
#include "platform/input.h"
#include "render/view.h"
#include "sound/soundmanager.h"
#include "world/actors.h"
#include "world/sight.h"
#include "world/statusbar.h"
#include "world/world.h"

// Attack table ------------------------------------------------------------------------

// clang-format off
const AttackFrame attackTable[kNumWeapons][kAttackFrames] = {
    // frame 1                       frame 2                          frame 3                               frame 4
    {{6, AttackCode::none, 1},     {6, AttackCode::strike, 2},     {6, AttackCode::none, 3},             {6, AttackCode::end, 4}},  // hand weapon
    {{6, AttackCode::none, 1},     {6, AttackCode::fire, 2},       {6, AttackCode::none, 3},             {6, AttackCode::end, 4}},  // pistol
    {{6, AttackCode::none, 1},     {6, AttackCode::fire, 2},       {6, AttackCode::repeat, 3},           {6, AttackCode::end, 4}},  // machine gun
    {{6, AttackCode::none, 1},     {6, AttackCode::fire, 2},       {6, AttackCode::repeatFire, 3},       {6, AttackCode::end, 4}},  // gatling gun
};
// clang-format on

namespace {

constexpr int kPistolSound = 24;
constexpr int kMachineGunSound = 26;
constexpr int kGatlingGunSound = 11;
constexpr int kStrikeSound = 23;

bool IsWeapon(int weapon) { return weapon >= 0 && weapon < kNumWeapons; }

// The one place in this file that decides which counter a weapon draws on. WeaponAmmoEmpty and
// TakeRound both ask it, so the counter tested is the counter reduced.
bool UsesBeltAmmo(int weapon) { return weapon == gatlingGun && levelPlainMode == 0; }

// Does not test for an empty counter itself; FireFrame does so before calling, which keeps the
// count from going below zero.
void TakeRound(int weapon) {
    if (UsesBeltAmmo(weapon)) {
        progress.beltAmmo = static_cast<std::int16_t>(progress.beltAmmo - 1);
    } else {
        progress.ammo = static_cast<std::int16_t>(progress.ammo - 1);
    }
    StatusAmmo();
}

}  // namespace

// Ammunition --------------------------------------------------------------------------

bool WeaponAmmoEmpty(int weapon) {
    // Must come before the counters are read, or the hand weapon would count as empty whenever the
    // bullets run out.
    if (weapon == handWeapon) return false;
    return (UsesBeltAmmo(weapon) ? progress.beltAmmo : progress.ammo) <= 0;
}

// The range test comes first because WeaponAmmoEmpty would judge a number that is no weapon by the
// bullet count.
bool WeaponCanFire(int weapon) { return IsWeapon(weapon) && !WeaponAmmoEmpty(weapon); }

// Choosing ----------------------------------------------------------------------------

void ChooseWeaponFromControls() {
    // Clamped so that a bad value in progress cannot offer a weapon outside the attack table.
    const int best = std::clamp(progress.bestWeapon, 0, kNumWeapons - 1);
    int choice = -1;
    // Next and previous act only on the press, not while held, so one press moves one step. Both
    // wrap round: with best 2, next from 2 gives 0 and previous from 0 gives 2.
    if (buttonsDown[buttonNextWeapon] && !buttonsPrev[buttonNextWeapon]) {
        choice = progress.weapon + 1 > best ? 0 : progress.weapon + 1;
    } else if (buttonsDown[buttonPrevWeapon] && !buttonsPrev[buttonPrevWeapon]) {
        choice = progress.weapon - 1 < 0 ? best : progress.weapon - 1;
    } else {
        for (int w = 0; w < kNumWeapons; ++w) {
            if (!buttonsDown[buttonWeapon1 + w]) continue;
            // The lowest held weapon button decides. If it names a weapon above `best`, the search
            // still stops and the choice stays at -1, leaving the weapon as it is.
            if (w <= best) choice = w;
            break;
        }
    }
    if (choice < 0) return;
    progress.weapon = choice;
    // Remembered apart from the weapon in hand, so EndAttack can bring it back after running dry
    // has forced the hand weapon.
    progress.chosenWeapon = choice;
    StatusAmmo();
    StatusWeapon();
}

// Attacking ---------------------------------------------------------------------------

void BeginAttack(ActorObject* player) {
    player->currentState = StateOf(playerAttacking);
    player->stateTicsLeft = 0;
    // The clamp only keeps this read inside the table; if the weapon is still not a valid one, the
    // next AdvanceAttack ends the attack at once.
    const AttackFrame& first = attackTable[std::clamp(progress.weapon, 0, kNumWeapons - 1)][0];
    progress.attackFrame = 0;
    progress.attackCount = first.tics;
    progress.weaponFrame = first.sprite;
}

namespace {

void EndAttack(ActorObject* player) {
    player->currentState = StateOf(playerWalking);
    player->stateTicsLeft = 0;
    const int before = progress.weapon;
    // chosenWeapon is left alone here, so once there are bullets again the end of a later attack
    // returns to it.
    if (levelPlainMode != 0 && progress.ammo == 0) {
        progress.weapon = handWeapon;
    } else if (progress.chosenWeapon != progress.weapon) {
        progress.weapon = progress.chosenWeapon;
    }
    if (progress.weapon != before) StatusWeapon();
    progress.attackFrame = 0;
    progress.weaponFrame = 0;
}

// A shot: with nothing left the frame after it is skipped as well.
void FireFrame(ActorObject* player, int weapon) {
    if (WeaponAmmoEmpty(weapon)) {
        // AdvanceAttack adds its own step after this one: an empty pistol at index 1 goes to 2
        // here and then to 3, the end frame.
        progress.attackFrame = static_cast<std::int16_t>(progress.attackFrame + 1);
        return;
    }
    FireHitscan(player);
    TakeRound(weapon);
}

}  // namespace

void AdvanceAttack(ActorObject* player) {
    const int weapon = progress.weapon;
    if (!IsWeapon(weapon)) {
        EndAttack(player);
        return;
    }
    // One call may finish several frames, since the time overshot is carried on. With 6 left and
    // 14 tics passed the count is -8; frame 1 brings it to -2, frame 2 acts and leaves 4.
    progress.attackCount = static_cast<std::int16_t>(progress.attackCount - frameTics);
    while (progress.attackCount <= 0) {
        if (progress.attackFrame < 0 || progress.attackFrame >= kAttackFrames) {
            EndAttack(player);
            return;
        }
        const AttackFrame& frame = attackTable[weapon][progress.attackFrame];
        switch (frame.code) {
        case AttackCode::end:
            EndAttack(player);
            return;
        case AttackCode::fire:
            FireFrame(player, weapon);
            break;
        case AttackCode::strike:
            StrikeWithHandWeapon();
            break;
        case AttackCode::repeat:
            if (progress.ammo > 0 && buttonsDown[buttonAttack]) {
                // The common step below adds 1, so index 2 becomes 0 and then 1, the firing frame.
                progress.attackFrame = static_cast<std::int16_t>(progress.attackFrame - 2);
            }
            break;
        case AttackCode::repeatFire:
            if (!WeaponAmmoEmpty(weapon)) {
                // The button decides only whether to loop; the round below is fired either way.
                if (buttonsDown[buttonAttack]) {
                    progress.attackFrame = static_cast<std::int16_t>(progress.attackFrame - 2);
                }
                FireFrame(player, weapon);
            }
            break;
        case AttackCode::none:
            break;
        }
        progress.attackCount = static_cast<std::int16_t>(progress.attackCount + frame.tics);
        progress.attackFrame = static_cast<std::int16_t>(progress.attackFrame + 1);
        if (progress.attackFrame >= 0 && progress.attackFrame < kAttackFrames) {
            progress.weaponFrame = attackTable[weapon][progress.attackFrame].sprite;
        }
    }
}

// Hits --------------------------------------------------------------------------------

ActorObject* NearestActorInAim() {
    const int centre = viewCentreX;
    const int halfWidth = aimHalfWidth;
    ActorObject* nearest = nullptr;
    // Starts after the player's own record, so the player cannot be the target. On equal depth the
    // actor earlier in the list is kept.
    for (ActorObject* actor = playerObject->nextActor; actor != nullptr; actor = actor->nextActor) {
        constexpr std::uint32_t kTargetable = kActorShootable | kActorVisible;
        if ((actor->actorFlags & kTargetable) != kTargetable) continue;
        if (std::abs(actor->screenX - centre) >= halfWidth) continue;
        if (nearest == nullptr || actor->viewDepth < nearest->viewDepth) nearest = actor;
    }
    return nearest;
}

void FireHitscan(ActorObject* player) {
    switch (progress.weapon) {
    case pistol: SD_PlaySound(kPistolSound); break;
    case machineGun: SD_PlaySound(kMachineGunSound); break;
    case gatlingGun: SD_PlaySound(kGatlingGunSound); break;
    default: break;
    }
    // Set before any target is looked for, so a shot that hits nothing is heard too.
    // StrikeWithHandWeapon leaves it unset.
    noiseHeard = true;

    // Only the nearest actor in aim is tried: a wall in front of it stops the
    // shot even if another actor farther away is in the clear.
    ActorObject* target = NearestActorInAim();
    if (target == nullptr || !HasLineOfSight(target)) return;

    // The larger of the two tile offsets, so a diagonal step counts as one: offsets of 3 and 2
    // give distance 3.
    const int distance = std::max(std::abs(target->tileX - player->tileX), std::abs(target->tileY - player->tileY));
    int damage;
    if (distance <= 1) {
        damage = US_RandomByte() / 4;
    } else if (distance <= 3) {
        damage = US_RandomByte() / 6;
    } else {
        // A byte divided by 12 is at most 21, so from 22 tiles on every shot misses. At distance
        // 10, values below 120 miss. The damage comes from a second, separate roll.
        if (US_RandomByte() / 12 < distance) return;  // missed at long range
        damage = US_RandomByte() / 6;
    }
    HurtActor(target, damage);
}

void StrikeWithHandWeapon() {
    SD_PlaySound(kStrikeSound);
    ActorObject* target = NearestActorInAim();
    // Reach is judged by view depth, not by tiles as in FireHitscan. The shift below gives 0 to 15
    // points, so a strike that lands may still do no damage.
    if (target == nullptr || target->viewDepth > kStrikeReach) return;
    HurtActor(target, US_RandomByte() >> 4);
}
