// Patrols, pursuits, shots, bites and death cries.
//
// Sections: the per-kind tables; thinks; actions.
#include "world/enemies.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <iterator>

#include "base/quit.h"
#include "base/random.h"
#include "frame/game.h"
#include "frame/playloop.h"
#include "sound/soundmanager.h"
#include "world/actors.h"
#include "world/player.h"
#include "world/playerstatus.h"
#include "world/sight.h"
#include "world/spawn.h"
#include "world/world.h"

namespace {

// The per-kind tables ---------------------------------------------------------

struct AttackEntry {
    ActorKind kind;
    StateId shoot1;
};

constexpr AttackEntry kAttackEntries[] = {
    {ActorKind::rifleman,     riflemanShoot1},
    {ActorKind::striker,      strikerShoot1},
    {ActorKind::gunner,       gunnerShoot1},
    {ActorKind::marksman,     marksmanShoot1},
    {ActorKind::warlord,      warlordShoot1},
    {ActorKind::overseer,     overseerShoot1},
    {ActorKind::captain,      captainShoot1},
    {ActorKind::colossus,     colossusShoot1},
    {ActorKind::bareColossus, bareColossusShoot1},
};

struct ShotSound {
    ActorKind kind;
    std::int16_t sound;
};

constexpr ShotSound kShotSounds[] = {
    {ActorKind::gunner,       60},
    {ActorKind::warlord,      59},
    {ActorKind::captain,      59},
    {ActorKind::colossus,     59},
    {ActorKind::bareColossus, 59},
    {ActorKind::bombardier,   85},
    {ActorKind::rifleman,     58},
    {ActorKind::striker,      58},
    {ActorKind::marksman,     58},
    {ActorKind::overseer,     58},
};

// clang-format off
constexpr DeathCrySound kDeathCries[] = {
    // indexed by actor kind 0..29; -1 silent
    {-1, false},  // 0
    {-1, false},  // player
    {-1, false},  // inert
    {-1, true},   // rifleman: one of kRiflemanCries
    {67, true},   // striker
    {56, true},   // gunner
    {10, true},   // hound
    {50, false},  // warlord
    {63, false},  // grenadier
    {65, false},  // flamer
    {57, false},  // colossus
    {52, true},   // marksman
    {-1, false},  // shell
    {-1, false},  // flame
    {-1, false},  // runner
    {-1, false},  // phantom
    {54, false},  // bareColossus
    {83, false},  // overseer
    {79, false},  // rocketeer
    {84, false},  // bombardier
    {-1, false},  // rocket
    {-1, false}, {-1, false}, {-1, false}, {-1, false},  // 21..24
    {-1, false}, {-1, false}, {-1, false}, {-1, false},  // 25..28
    {17, false},  // captain
};
// clang-format on
constexpr std::int16_t kRiflemanCries[8] = {29, 22, 25, 73, 74, 76, 77, 78};
constexpr std::int16_t kSecretFloorCry = 75;
constexpr int kSecretFloor = 9;

constexpr int kBiteSound = 68;

bool IsSoldierOrHound(ActorKind kind) {
    return kind == ActorKind::rifleman || kind == ActorKind::striker || kind == ActorKind::gunner ||
           kind == ActorKind::hound || kind == ActorKind::marksman;
}

// Distance in whole tiles to the player, the larger of the two axes.
int TileDistance(const ActorObject* actor) {
    return std::max(std::abs(actor->tileX - playerObject->tileX), std::abs(actor->tileY - playerObject->tileY));
}

std::int64_t Gap(std::int32_t a, std::int32_t b) { return std::llabs(std::int64_t{a} - b); }

}  // namespace

StateId AttackEntryState(ActorKind kind) {
    for (const AttackEntry& entry : kAttackEntries) {
        if (entry.kind == kind) return entry.shoot1;
    }
    return noState;
}

// Thinks ---------------------------------------------------------------------------

namespace {

// A patrol's chooser: the markers under the tiles it reaches. A patrol that
// has left the map can only come from damaged data; the game stops there.
void NextPatrolTile(ActorObject* actor) {
    if (actor->tileX > kMapSize || actor->tileY > kMapSize) {
        Quit("T_Path hit a wall at %u,%u, dir %u", static_cast<unsigned>(actor->tileX),
             static_cast<unsigned>(actor->tileY), static_cast<unsigned>(actor->heading));
    }
    ChoosePathDir(actor);
}

}  // namespace

void T_Path(ActorObject* actor) {
    if (SightPlayer(actor)) return;
    if (actor->heading == noDirection) {
        ChoosePathDir(actor);
        if (actor->heading == noDirection) return;
    }
    PursuitStepLoop(actor, NextPatrolTile, DoorWait::yes);
}

void T_Pursue(ActorObject* actor) {
    if (progress.victory != 0) return;

    Chooser chooser;
    if (HasLineOfSight(actor)) {
        OutOfSight(*actor) = 0;
        const int dist = TileDistance(actor);
        // Close up it always fires; farther off the chance per frame falls
        // with distance and grows with the frame's length.
        constexpr std::int64_t kPointBlank = 0x14000;
        int chance;
        if (dist == 0 || (dist == 1 && Gap(actor->posX, playerObject->posX) < kPointBlank &&
                          Gap(actor->posY, playerObject->posY) < kPointBlank)) {
            chance = 300;
        } else {
            chance = static_cast<int>(static_cast<unsigned>(frameTics * 16) / static_cast<unsigned>(dist));
        }
        if (US_RandomByte() < chance) {
            const StateId attack = AttackEntryState(actor->actorKind);
            if (attack != noState) SetActorState(actor, attack);
            return;
        }
        chooser = ChooseDodgeDir;
    } else {
        OutOfSight(*actor) = 1;
        chooser = ChooseChaseDir;
    }

    if (actor->heading == noDirection) {
        chooser(actor);
        if (actor->heading == noDirection) return;
    }
    PursuitStepLoop(actor, chooser, DoorWait::yes);
}

void T_HoundPursue(ActorObject* actor) {
    if (actor->heading == noDirection) {
        ChooseDodgeDir(actor);
        if (actor->heading == noDirection) return;
    }
    std::int32_t move = static_cast<std::int32_t>(static_cast<std::uint32_t>(frameTics) *
                                                  static_cast<std::uint32_t>(actor->moveSpeed));
    if (move == 0) return;

    const ActorObject& player = *playerObject;
    for (;;) {
        // Within a tile of the player by the end of this move: leap.
        if (Gap(player.posX, actor->posX) - move <= kTileGlobal && Gap(player.posY, actor->posY) - move <= kTileGlobal) {
            SetActorState(actor, houndJump1);
            return;
        }
        if (move < actor->stepRemaining) break;

        actor->posX = TileCentre(actor->tileX);
        actor->posY = TileCentre(actor->tileY);
        move = static_cast<std::int32_t>(static_cast<std::uint32_t>(move) - static_cast<std::uint32_t>(actor->stepRemaining));
        ChooseDodgeDir(actor);
        if (actor->heading == noDirection) return;
        if (move == 0) return;
    }
    MoveObj(actor, move);
}

void T_PhantomPursue(ActorObject* actor) {
    if (actor->heading == noDirection) {
        ChooseChaseDir(actor);
        if (actor->heading == noDirection) return;
    }
    PursuitStepLoop(actor, ChooseChaseDir, DoorWait::no);
}

// Actions --------------------------------------------------------------------------

void FireAtPlayer(ActorObject* actor) {
    if (!areaReached[actor->area]) return;

    if (HasLineOfSight(actor)) {
        int dist = TileDistance(actor);
        // The burst-firing kinds spray: they hit as if nearer.
        const ActorKind kind = actor->actorKind;
        if (kind == ActorKind::gunner || kind == ActorKind::warlord || kind == ActorKind::captain) dist = dist * 2 / 3;

        // A player on the move is harder to hit, and so is one the shooter
        // is not in view of.
        constexpr std::int32_t kFastStride = 6000;
        const int base = playerStride < kFastStride ? 256 : 160;
        const bool inView = (actor->actorFlags & kActorVisible) != 0;
        const int hitChance = base - dist * (inView ? 16 : 8);
        if (US_RandomByte() < hitChance) {
            int damage;
            if (dist < 2) {
                damage = US_RandomByte() / 4;
            } else if (dist < 4) {
                damage = US_RandomByte() / 8;
            } else {
                damage = US_RandomByte() / 16;
            }
            HurtPlayer(damage, actor);
        }
    }

    for (const ShotSound& shot : kShotSounds) {
        if (shot.kind == actor->actorKind) {
            PlaySoundAt(shot.sound, actor->posX, actor->posY);
            break;
        }
    }
}

void BiteAtPlayer(ActorObject* actor) {
    PlaySoundAt(kBiteSound, actor->posX, actor->posY);
    // The reach: two tiles on each axis, the bounds included.
    constexpr std::int64_t kReach = 0x20000;
    if (Gap(playerObject->posX, actor->posX) > kReach || Gap(playerObject->posY, actor->posY) > kReach) return;
    if (US_RandomByte() > 179) return;  // 180 chances in 256 to hit
    HurtPlayer(US_RandomByte() / 16, actor);
}

DeathCrySound ChooseDeathCry(const ActorObject* actor) {
    const ActorKind kind = actor->actorKind;
    // On the secret floor a fallen soldier now and then gives a cry of its own.
    if (progress.floorIndex == kSecretFloor && US_RandomByte() == 0 && IsSoldierOrHound(kind)) {
        return {kSecretFloorCry, true};
    }
    const auto index = static_cast<std::size_t>(kind);
    if (index >= std::size(kDeathCries)) return {-1, false};
    if (kind == ActorKind::rifleman) return {kRiflemanCries[US_RandomByte() % 8], true};
    return kDeathCries[index];
}

void DeathCry(ActorObject* actor) {
    const DeathCrySound cry = ChooseDeathCry(actor);
    if (cry.sound < 0) return;
    if (cry.positioned) {
        PlaySoundAt(cry.sound, actor->posX, actor->posY);
    } else {
        SD_PlaySound(cry.sound);
    }
}
