// The whole running level as one number, for the saved-game tests: every
// field of progress and the floor results, the grids, the area tables, every
// actor of the active list in order (all fields but the pool links), all
// static and door records and the push-wall, and the song position. The map
// planes are in it only when asked for: a load takes them fresh from the map
// and mends only the tile a pushed block has left, so neither the codes a
// moving block wrote on its way nor the marker of a block still moving when
// the game was saved are expected back.
#pragma once

#include <cstdint>
#include <cstring>

#include "frame/savegame.h"
#include "mkdata/demos/digest.h"
#include "world/pushwall.h"
#include "world/world.h"

namespace savetest {

using Digest = stock::Fnv64;

inline void AddProgress(Digest& d) {
    const GameProgress& p = progress;
    for (std::int64_t v : {std::int64_t{p.difficulty}, std::int64_t{p.floorIndex}, std::int64_t{p.startScore},
                           std::int64_t{p.score}, std::int64_t{p.nextExtraLife}, std::int64_t{p.lives},
                           std::int64_t{p.health}, std::int64_t{p.ammo}, std::int64_t{p.beltAmmo},
                           std::int64_t{p.keys}, std::int64_t{p.bestWeapon}, std::int64_t{p.weapon},
                           std::int64_t{p.chosenWeapon}, std::int64_t{p.faceFrame}, std::int64_t{p.attackFrame},
                           std::int64_t{p.attackCount}, std::int64_t{p.weaponFrame}, std::int64_t{p.episode},
                           std::int64_t{p.secretsFound}, std::int64_t{p.treasureFound}, std::int64_t{p.kills},
                           std::int64_t{p.secretTotal}, std::int64_t{p.treasureTotal}, std::int64_t{p.killTotal},
                           std::int64_t{p.levelTics}, std::int64_t{p.killerX}, std::int64_t{p.killerY},
                           std::int64_t{p.victory}}) {
        d.Add(v);
    }
    d.Bytes(p.messageText, sizeof p.messageText);
}

inline void AddActor(Digest& d, const ActorObject& a) {
    d.Add(a.awake);
    d.Add(a.stateTicsLeft);
    d.Add(static_cast<std::int32_t>(a.actorKind));
    d.Add(a.currentState != nullptr ? StateIdOf(a.currentState) : -1);
    for (std::int64_t v : {std::int64_t{a.actorFlags}, std::int64_t{a.stepRemaining}, std::int64_t{a.heading},
                           std::int64_t{a.posX}, std::int64_t{a.posY}, std::int64_t{a.tileX}, std::int64_t{a.tileY},
                           std::int64_t{a.area}, std::int64_t{a.screenX}, std::int64_t{a.projHeight},
                           std::int64_t{a.viewDepth}, std::int64_t{a.viewSide}, std::int64_t{a.angleDeg},
                           std::int64_t{a.hitPoints}, std::int64_t{a.moveSpeed}, std::int64_t{a.scratch1},
                           std::int64_t{a.scratch2}, std::int64_t{a.scratch3}}) {
        d.Add(v);
    }
}

inline std::uint64_t WorldDigest(bool withPlanes) {
    Digest d;
    AddProgress(d);
    for (const LevelRatio& r : levelRatios) {
        d.Add(r.kill);
        d.Add(r.secret);
        d.Add(r.treasure);
        d.Add(r.seconds);
    }
    d.Bytes(tileMap, sizeof tileMap);
    for (const auto& column : actorMap)
        for (MapCell cell : column) d.Add(cell);
    d.Bytes(areaLinks, sizeof areaLinks);
    for (int area = 0; area < kNumAreas; ++area) d.Add(areaReached[area]);
    for (const ActorObject* a = playerObject; a != nullptr; a = a->nextActor) AddActor(d, *a);
    d.Add(laststatobj - staticList);
    for (const StaticObject& s : staticList) {
        d.Add(s.tileX);
        d.Add(s.tileY);
        d.Add(s.spriteNum);
        d.Add(s.seenCell != nullptr ? s.seenCell - &visibleTiles[0][0] : -1);
        d.Add(s.staticFlags);
        d.Add(s.itemKind);
    }
    d.Add(doorCount);
    d.Bytes(doorSlide, sizeof doorSlide);
    for (const DoorObject& door : doorList) {
        for (std::int64_t v : {std::int64_t{door.tileX}, std::int64_t{door.tileY}, std::int64_t{door.vertical},
                               std::int64_t{door.lockKind}, std::int64_t{door.doorAction},
                               std::int64_t{door.openTics}}) {
            d.Add(v);
        }
    }
    for (std::int64_t v : {std::int64_t{movingWallTimer}, std::int64_t{movingWallCode}, std::int64_t{movingWallX},
                           std::int64_t{movingWallY}, std::int64_t{movingWallDir}, std::int64_t{movingWallOffset}}) {
        d.Add(v);
    }
    d.Add(savedMusicOffset);
    if (withPlanes) {
        d.Bytes(mapPlanes[0], sizeof(std::uint16_t) * kMapSize * kMapSize);
        d.Bytes(mapPlanes[1], sizeof(std::uint16_t) * kMapSize * kMapSize);
    }
    return d.value();
}

}  // namespace savetest
