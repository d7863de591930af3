// Health, score, lives, weapons, keys and ammunition.
//
// progress may come from a saved game, so sums are made in wider types and
// kept within the field: a score near the top of its range stops there
// instead of wrapping to a negative number.
#include "world/playerstatus.h"

#include <algorithm>
#include <limits>

#include "frame/playloop.h"
#include "sound/soundmanager.h"
#include "world/statusbar.h"
#include "world/world.h"

namespace {

constexpr int kExtraLifeSound = 44;

std::int16_t AddCapped(std::int16_t value, int amount, std::int16_t cap) {
    return static_cast<std::int16_t>(std::min<std::int32_t>(std::int32_t{value} + amount, cap));
}

// Ammunition that was gone comes back: the weapon the player chose, unless an
// attack is running (its end puts the chosen weapon back anyway).
void RestoreChosenWeaponIfEmptied(std::int16_t before) {
    if (before == 0 && progress.attackFrame == 0) progress.weapon = progress.chosenWeapon;
}

}  // namespace

// Health ------------------------------------------------------------------------------

void HurtPlayer(int points, ActorObject* attacker) {
    lastHurtBy = attacker;
    if (progress.victory != 0) return;
    if (progress.difficulty == 0) points >>= 2;

    const std::int32_t health = std::int32_t{progress.health} - points;
    if (health <= 0) {
        progress.health = 0;
        exitReason = 2;
        killer = attacker;
    } else {
        progress.health = static_cast<std::int16_t>(std::min<std::int32_t>(health, std::numeric_limits<std::int16_t>::max()));
    }
    AddDamageFlash(points);
    StatusHealth();
    StatusFace();
}

void RestoreHealth(int points) {
    progress.health = AddCapped(progress.health, points, kMaxHealth);
    StatusHealth();
    StatusFace();
}

// Score and lives ---------------------------------------------------------------------

void AddScore(std::int32_t points) {
    constexpr std::int64_t kTop = std::numeric_limits<std::int32_t>::max();
    const std::int64_t score = std::clamp<std::int64_t>(std::int64_t{progress.score} + points, std::numeric_limits<std::int32_t>::min(), kTop);
    progress.score = static_cast<std::int32_t>(score);

    std::int64_t next = progress.nextExtraLife;
    while (score >= next) {
        if (progress.lives < kMaxLives) progress.lives = static_cast<std::int16_t>(progress.lives + 1);
        next += kExtraLifePoints;
        StatusLives();
        SD_PlaySound(kExtraLifeSound);
    }
    // Past the top of the range no score can reach the next life.
    progress.nextExtraLife = static_cast<std::int32_t>(std::min(next, kTop));
    StatusScore();
}

void AwardExtraLife() {
    if (progress.lives < kMaxLives) progress.lives = static_cast<std::int16_t>(progress.lives + 1);
    StatusLives();
    SD_PlaySound(kExtraLifeSound);
}

// Weapons and keys --------------------------------------------------------------------

void AwardWeapon(int weapon) {
    if (progress.bestWeapon < weapon) {
        progress.bestWeapon = weapon;
        progress.weapon = weapon;
        progress.chosenWeapon = weapon;
    }
    StatusWeapon();
}

void AwardKey(int key) {
    if (key < 0 || key > 3) return;
    progress.keys = static_cast<std::uint16_t>(progress.keys | (1u << key));
    StatusKeys();
}

// Ammunition --------------------------------------------------------------------------

void GiveAmmo(int amount) {
    const std::int16_t before = progress.ammo;
    RestoreChosenWeaponIfEmptied(before);
    progress.ammo = AddCapped(before, amount, kMaxAmmo);
    StatusAmmo();
}

void GiveBeltAmmo(int amount) {
    const std::int16_t before = progress.beltAmmo;
    RestoreChosenWeaponIfEmptied(before);
    progress.beltAmmo = AddCapped(before, amount, kMaxBeltAmmo);
    StatusAmmo();
}
