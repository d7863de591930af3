// Moving on the grid: which steps Walk allows for which kinds, the stop a
// tile short of the player, the phantom's push, a patrol waiting at a door,
// and the two bad-heading checks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/exit_watch.h"
#include "world/actors.h"
#include "world/actors_fixture.h"
#include "world/doors.h"
#include "world/spawn.h"

namespace {

using actortest::ActorTest;

// A room of area 0 with a door in its east wall at (6, 5) into area 1.
constexpr std::initializer_list<const char*> kRoomWithDoor = {
    "#########",
    "#aaaa#bb#",
    "#aaaa#bb#",
    "#aaaa#bb#",
    "#aaaa|bb#",
    "#aaaa#bb#",
    "#aaaa#bb#",
    "#########",
};
constexpr int kDoorX = 6;

// Walk -----------------------------------------------------------------------------

enum class Occupant { wall, shootable, body };

struct Blocker {
    int dx, dy;  // from the walker's tile
    Occupant what;
};

struct WalkCase {
    const char* name;
    ActorKind kind;
    std::int32_t heading;
    std::vector<Blocker> blockers;
    bool walks;     // Walk's result
    bool entered;   // tileX, tileY moved on
};

class Walking : public ActorTest, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(Walking, TakesOnlyTheStepsTheWayAllows) {
    const WalkCase& c = GetParam();
    BuildLevel(kRoomWithDoor, 2, 2);
    ActorObject* walker = Enemy(c.kind, riflemanWatch, 5, 5, c.heading);
    for (const Blocker& b : c.blockers) {
        const int x = 5 + b.dx;
        const int y = 5 + b.dy;
        switch (b.what) {
        case Occupant::wall: actorMap[x][y] = 1; break;
        case Occupant::shootable: Enemy(ActorKind::rifleman, riflemanWatch, x, y); break;
        case Occupant::body: Enemy(ActorKind::inert, riflemanDead, x, y, noDirection, kActorMarkIfEmpty); break;
        }
    }
    walker->stepRemaining = 0;

    EXPECT_EQ(Walk(walker), c.walks);
    const bool entered = walker->tileX != 5 || walker->tileY != 5;
    EXPECT_EQ(entered, c.entered);
    if (c.entered) {
        EXPECT_EQ(walker->tileX, 5 + kDirectionStepX[c.heading]);
        EXPECT_EQ(walker->tileY, 5 + kDirectionStepY[c.heading]);
        EXPECT_EQ(walker->stepRemaining, 0x10000);
        EXPECT_EQ(walker->area, 0);
    } else if (!c.walks) {
        EXPECT_EQ(walker->stepRemaining, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Steps, Walking,
    ::testing::Values(
        WalkCase{"OntoFloor", ActorKind::rifleman, north, {}, true, true},
        WalkCase{"IntoAWall", ActorKind::rifleman, north, {{0, -1, Occupant::wall}}, false, false},
        WalkCase{"IntoAShootableActor", ActorKind::rifleman, north, {{0, -1, Occupant::shootable}}, false, false},
        WalkCase{"OverABody", ActorKind::rifleman, north, {{0, -1, Occupant::body}}, true, true},
        WalkCase{"Diagonally", ActorKind::hound, northWest, {}, true, true},
        WalkCase{"DiagonallyPastAWallToTheSide", ActorKind::rifleman, northWest, {{-1, 0, Occupant::wall}}, false, false},
        WalkCase{"DiagonallyPastAWallAhead", ActorKind::rifleman, northWest, {{0, -1, Occupant::wall}}, false, false},
        WalkCase{"DiagonallyPastAnActorToTheSide", ActorKind::rifleman, southWest, {{0, 1, Occupant::shootable}}, false, false},
        WalkCase{"DiagonallyPastABody", ActorKind::rifleman, northWest, {{-1, 0, Occupant::body}}, true, true},
        WalkCase{"DiagonallyOntoAShootableActor", ActorKind::rifleman, northWest, {{-1, -1, Occupant::shootable}}, false, false},
        WalkCase{"NoDirection", ActorKind::rifleman, noDirection, {}, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct DoorCase {
    const char* name;
    ActorKind kind;
    bool waits;
};

class WalkingIntoADoor : public ActorTest, public ::testing::WithParamInterface<DoorCase> {};

TEST_P(WalkingIntoADoor, OpensItOnlyForKindsThatWorkDoors) {
    const DoorCase& c = GetParam();
    BuildLevel(kRoomWithDoor, 2, 2);
    ActorObject* walker = Enemy(c.kind, riflemanWatch, kDoorX - 1, 5, east);
    walker->stepRemaining = 0;

    EXPECT_EQ(Walk(walker), c.waits);
    // A door is asked for and waited at; the walker stays in its own tile.
    EXPECT_EQ(walker->tileX, kDoorX - 1);
    EXPECT_EQ(walker->stepRemaining, c.waits ? ~0 : 0);
    EXPECT_EQ(doorList[0].doorAction, c.waits ? doorOpening : doorClosed);
}

INSTANTIATE_TEST_SUITE_P(Kinds, WalkingIntoADoor,
                         ::testing::Values(DoorCase{"Rifleman", ActorKind::rifleman, true},
                                           DoorCase{"Warlord", ActorKind::warlord, true},
                                           DoorCase{"Hound", ActorKind::hound, false},
                                           DoorCase{"Flamer", ActorKind::flamer, false},
                                           DoorCase{"Phantom", ActorKind::phantom, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ActorTest, DiagonalStepsNeverOpenDoors) {
    BuildLevel(kRoomWithDoor, 2, 2);
    // From (5, 4) south-east is the door tile; the wall at (6, 4) beside the
    // corner is taken away so that only the door stands in the way.
    actorMap[kDoorX][4] = kEmptyCell;
    ActorObject* walker = Enemy(ActorKind::rifleman, riflemanWatch, kDoorX - 1, 4, southEast);
    EXPECT_FALSE(Walk(walker));
    EXPECT_EQ(doorList[0].doorAction, doorClosed);
}

// MoveObj --------------------------------------------------------------------------

struct BackOffCase {
    const char* name;
    std::int32_t endDx;  // the actor's x less the player's after the move
    std::int32_t dy;
    std::int16_t outOfSight;
    bool areaJoined;
    bool moves;
};

class BackingOff : public ActorTest, public ::testing::WithParamInterface<BackOffCase> {};

TEST_P(BackingOff, StopsATileShortOfAPlayerItSees) {
    const BackOffCase& c = GetParam();
    BuildLevel(kRoomWithDoor, 2, 2);
    PutPlayerOnTile(2, 5);
    constexpr std::int32_t kMove = 0x1000;
    ActorObject* actor = Alerted(ActorKind::rifleman, riflemanPursue1, 4, 5, west);
    const std::int32_t startX = Player().posX + c.endDx + kMove;
    const std::int32_t startY = Player().posY + c.dy;
    actor->posX = startX;
    actor->posY = startY;
    actor->stepRemaining = 0x8000;
    OutOfSight(*actor) = c.outOfSight;
    if (!c.areaJoined) actor->area = 1;

    MoveObj(actor, kMove);
    EXPECT_EQ(actor->posX, c.moves ? startX - kMove : startX);
    EXPECT_EQ(actor->posY, startY);
    EXPECT_EQ(actor->stepRemaining, c.moves ? 0x8000 - kMove : 0x8000);
    EXPECT_EQ(progress.health, 100);  // only phantoms hurt by pushing
}

INSTANTIATE_TEST_SUITE_P(
    Distances, BackingOff,
    ::testing::Values(BackOffCase{"PutBackAtOneTile", 0x10000, 0, 0, true, false},
                      BackOffCase{"MovesAtOneTileAndOne", 0x10001, 0, 0, true, true},
                      BackOffCase{"PutBackAtOneTileOnBothAxes", 0x10000, -0x10000, 0, true, false},
                      BackOffCase{"MovesBesideThePlayerOnTheOtherAxis", 0x8000, 0x10001, 0, true, true},
                      BackOffCase{"OutOfSightWalksIntoThePlayersSquare", 0, 0, 1, true, true},
                      BackOffCase{"OutsideTheJoinedAreas", 0x8000, 0, 0, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A corridor of area 1 from (2, 2) to (8, 2).
constexpr std::initializer_list<const char*> kCorridor = {
    "#########",
    "#bbbbbbb#",
    "#########",
};

TEST_F(ActorTest, APhantomPushesAtTheTileLimitAndHurtsEachFrame) {
    BuildLevel(kCorridor, 3, 2);
    StepAll();  // settles the player's fine position
    SpawnPhantom(9, 8, 2);
    ActorObject* phantom = Actors().back();
    constexpr int kTics = 3;

    // It turns back from the east wall and comes down the corridor until its
    // next move would bring it within a tile.
    int frames = 0;
    while (progress.health == 100 && frames < 200) {
        StepAll(kTics);
        ++frames;
    }
    ASSERT_LT(frames, 200);
    EXPECT_EQ(phantom->heading, west);
    const std::int32_t pushX = phantom->posX;
    // Tile centres are reached by the step loop, not through the push test,
    // so it may stand exactly a tile away.
    EXPECT_GE(pushX - Player().posX, 0x10000);
    EXPECT_LE(pushX - Player().posX, 0x10000 + kTics * 1500);

    for (int i = 1; i <= 4; ++i) {
        StepAll(kTics);
        EXPECT_EQ(phantom->posX, pushX);
        EXPECT_EQ(progress.health, 100 - (i + 1) * kTics * 2);
    }
    EXPECT_EQ(lastHurtBy, phantom);
}

// A patrol at a door -----------------------------------------------------------------

// A passage of area 0 with a door at (5, 2) into area 1, and a closet of
// area 2 for the player, joined to neither.
constexpr std::initializer_list<const char*> kPassageWithDoor = {
    "###########",
    "#aaa|bbb#c#",
    "###########",
};

TEST_F(ActorTest, APatrolWaitsAtADoorUntilItIsFullyOpen) {
    BuildLevel(kPassageWithDoor, 10, 2);
    SpawnPatrolling(0, 2, 2, 0);  // a rifleman heading east
    ActorObject* patrol = Actors().back();
    constexpr int kDoor = 0;

    bool waited = false;
    int frames = 0;
    while (patrol->tileX != 5 && frames < 2000) {
        Frame({});
        ++frames;
        if (patrol->tileX == 5) break;
        if (patrol->stepRemaining < 0) {
            waited = true;
            EXPECT_EQ(patrol->stepRemaining, ~kDoor);
            EXPECT_EQ(patrol->posX, TileCentre(4));  // at the centre of the tile before the door
            EXPECT_NE(doorList[kDoor].doorAction, doorOpen);
        }
    }
    ASSERT_EQ(patrol->tileX, 5);
    EXPECT_TRUE(waited);
    EXPECT_EQ(doorList[kDoor].doorAction, doorOpen);
    EXPECT_EQ(doorSlide[kDoor], 0xFFFF);
    EXPECT_EQ(patrol->stepRemaining, 0x10000 - 512 * frameTics);
}

// Bad headings ------------------------------------------------------------------------

using ActorDeathTest = ActorTest;

TEST_F(ActorDeathTest, AHeadingOutsideTheEightEndsTheProgram) {
    BuildLevel(kRoomWithDoor, 2, 2);
    ActorObject* actor = Enemy(ActorKind::rifleman, riflemanWatch, 4, 4, 9);
    EXPECT_EXIT(
        {
            SendOutputToDeathTest();
            Walk(actor);
        },
        ::testing::ExitedWithCode(1), "^Walk: Bad dir\n");
    EXPECT_EXIT(
        {
            SendOutputToDeathTest();
            MoveObj(actor, 0x100);
        },
        ::testing::ExitedWithCode(1), "^MoveObj: bad dir!\n");
}

}  // namespace
