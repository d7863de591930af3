// Small levels with the player and a few enemies in them, for the tests of
// actor stepping, movement, sight, damage and the enemies' thinks.
//
// Builds on playertest::PlayerTest (its legend, Frame() and PrimeRandom):
// enemies are placed directly with the fixture's Enemy(), the player is put
// anywhere with PutPlayer(), and NextRandom() makes the next random byte a
// chosen value.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

#include "base/random.h"
#include "world/actors.h"
#include "world/player.h"
#include "world/player_fixture.h"
#include "world/spawn.h"
#include "world/world.h"

namespace actortest {

// A hall 25 tiles long for pursuits along a row, area 0, from (2, 2) to (26, 4).
constexpr std::initializer_list<const char*> kLongHall = {
    "###########################",
    "#aaaaaaaaaaaaaaaaaaaaaaaaa#",
    "#aaaaaaaaaaaaaaaaaaaaaaaaa#",
    "#aaaaaaaaaaaaaaaaaaaaaaaaa#",
    "###########################",
};
constexpr int kRow = 3;

class ActorTest : public playertest::PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        frameTics = 1;
    }

    // Draws the rows (top-left glyph on tile (1, 1)), puts the player's start
    // on (x, y) facing east and builds the level.
    static void BuildLevel(std::initializer_list<const char*> rows, int x, int y) {
        BuildWithPlayer(rows, x, y, playertest::faceEast);
    }

    // The player at a position in 16.16, with the tile, area and fine
    // position its movement would leave, and the areas it reaches.
    static void PutPlayer(std::int32_t posX, std::int32_t posY) {
        ActorObject& player = Player();
        player.posX = posX;
        player.posY = posY;
        player.tileX = static_cast<std::uint16_t>(posX >> 16);
        player.tileY = static_cast<std::uint16_t>(posY >> 16);
        player.area = AreaOfCode(WallCode(player.tileX, player.tileY));
        playerFineX = static_cast<std::uint16_t>(posX >> 8);
        playerFineY = static_cast<std::uint16_t>(posY >> 8);
        RelinkAreas();
    }
    static void PutPlayerOnTile(int x, int y) { PutPlayer(TileCentre(x), TileCentre(y)); }

    // An awake enemy of `kind` in `state` at the centre of (x, y), with its
    // kind's hit points, the watching speed and the given flags.
    static ActorObject* Enemy(ActorKind kind, StateId state, int x, int y, std::int32_t heading = noDirection,
                              std::uint32_t flags = kActorShootable) {
        ActorObject* actor = SpawnActorAt(x, y, state);
        actor->actorKind = kind;
        actor->heading = heading;
        actor->actorFlags = flags;
        actor->hitPoints = StartingHitPoints(kind);
        actor->moveSpeed = 512;
        actor->awake = 1;
        return actor;
    }

    // An alerted enemy, as ReactToPlayer leaves one.
    static ActorObject* Alerted(ActorKind kind, StateId state, int x, int y, std::int32_t heading = noDirection) {
        return Enemy(kind, state, x, y, heading, kActorShootable | kActorAttackMode);
    }

    // The next US_RandomByte returns `value` (which it returns too).
    static int NextRandom(int value) {
        PrimeRandom([value](int b) { return b == value; });
        return value;
    }
    // The byte `n` draws after the next one.
    static int RandomAfterNext(int n) { return randomTable[(randomIndex + 1 + n) & 255]; }

    static void StepAll(int tics = 1) {
        frameTics = tics;
        for (ActorObject* actor = playerObject; actor != nullptr; actor = actor->nextActor) StepActor(actor);
    }
};

}  // namespace actortest
