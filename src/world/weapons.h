// The player's four weapons: choosing one, the attack table that paces each
// weapon's frames, the guns' hit rule and the hand weapon's strike.
//
// Weapons are the values of progress.weapon, bestWeapon and chosenWeapon: 0
// the hand weapon, 1 the pistol, 2 the machine gun, 3 the gatling gun. The
// pistol and the machine gun use ammo; the gatling gun uses beltAmmo, or ammo
// in plain mode. The player's thinks (world/player) call in here; the
// attack frames live in progress (attackFrame, attackCount, weaponFrame).
//
// Contents
//   Attack table ..... AttackCode, AttackFrame, attackTable
//   Ammunition ....... WeaponAmmoEmpty, WeaponCanFire
//   Choosing ......... ChooseWeaponFromControls
//   Attacking ........ BeginAttack, AdvanceAttack
//   Hits ............. NearestActorInAim, FireHitscan, StrikeWithHandWeapon
#pragma once

#include <cstdint>

struct ActorObject;

// Attack table ------------------------------------------------------------------------
enum class AttackCode : std::int8_t {
    end = -1,         // back to walking
    none = 0,
    fire = 1,         // one shot, one round
    strike = 2,       // the hand weapon
    repeat = 3,       // machine gun: again while the button is held
    repeatFire = 4,   // gatling gun: again while held, and a shot
};

struct AttackFrame {
    std::int16_t tics;
    AttackCode code;
    std::int16_t sprite;  // weapon sprite frame shown during this frame
};

constexpr int kNumWeapons = 4;
constexpr int kAttackFrames = 4;
extern const AttackFrame attackTable[kNumWeapons][kAttackFrames];

enum Weapon : std::int32_t { handWeapon = 0, pistol = 1, machineGun = 2, gatlingGun = 3 };

// The strike reaches this far in view depth.
constexpr std::int32_t kStrikeReach = 0x72000;

// Ammunition --------------------------------------------------------------------------
// Whether the ammunition the weapon uses is gone (never for the hand weapon).
bool WeaponAmmoEmpty(int weapon);
bool WeaponCanFire(int weapon);

// Choosing ----------------------------------------------------------------------------
// Next and previous weapon (newly pressed) or the weapon buttons 1-4, never
// beyond the best weapon owned.
void ChooseWeaponFromControls();

// Attacking ---------------------------------------------------------------------------
// Switches the player to its attacking state at the weapon's first frame.
void BeginAttack(ActorObject* player);
// Counts the frame's tics off the attack and acts on every frame that ends.
void AdvanceAttack(ActorObject* player);

// Hits --------------------------------------------------------------------------------
// The nearest (in view depth) shootable actor drawn in the last frame inside
// the aiming window, or null.
ActorObject* NearestActorInAim();
// One shot of the gun in hand: its sound, noise, and the hit roll on the
// nearest actor in aim if the line to it is clear.
void FireHitscan(ActorObject* player);
// The hand weapon: a blow at the nearest actor in aim within reach.
void StrikeWithHandWeapon();
