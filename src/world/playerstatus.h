// The changes to the player's health, score, lives, weapons, keys and
// ammunition that pickups, tables, enemies and the in-game keys make, with
// their rules: the difficulty's mercy, death, the extra life every 40000
// points, the caps.
//
// Works on progress (world/world.h); the red flash is the play loop's. Each
// change redraws the status bar's fields it touches (world/statusbar).
//
// Contents
//   Health .......... HurtPlayer, RestoreHealth
//   Score and lives . AddScore, AwardExtraLife
//   Weapons, keys ... AwardWeapon, AwardKey
//   Ammunition ...... GiveAmmo, GiveBeltAmmo
#pragma once

#include <cstdint>

struct ActorObject;

constexpr std::int16_t kMaxHealth = 100;
constexpr std::int16_t kMaxAmmo = 99;
constexpr std::int16_t kMaxBeltAmmo = 200;
constexpr std::int16_t kMaxLives = 9;
constexpr std::int32_t kExtraLifePoints = 40000;

// Health ------------------------------------------------------------------------------
// Takes points of health (a quarter of them at difficulty 0); at 0 the player
// dies, killed by attacker (null: nothing in particular). Once the game is
// won only lastHurtBy changes.
void HurtPlayer(int points, ActorObject* attacker);
void RestoreHealth(int points);

// Score and lives ---------------------------------------------------------------------
// A life for every 40000 points passed, lives never above 9.
void AddScore(std::int32_t points);
void AwardExtraLife();

// Weapons and keys --------------------------------------------------------------------
// A better weapon than any owned becomes the best, the one in hand and the
// chosen one.
void AwardWeapon(int weapon);
// Key bit 0..3.
void AwardKey(int key);

// Ammunition --------------------------------------------------------------------------
// Adds bullets (at most 99) or gatling-gun belt (at most 200). Gaining
// ammunition when it was gone, with no attack under way, puts the chosen
// weapon back in hand.
void GiveAmmo(int amount);
void GiveBeltAmmo(int amount);
