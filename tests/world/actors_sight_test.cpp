// Sight and noticing: the line test through doors by how far they are open,
// the watch's facing and its short range through walls, noise and ambush,
// and each kind's delay before it reacts.
#include <gtest/gtest.h>

#include <string>

#include "support/exit_watch.h"
#include "world/actors.h"
#include "world/actors_fixture.h"
#include "world/doors.h"
#include "world/sight.h"

namespace {

using actortest::ActorTest;

// The line test -------------------------------------------------------------------

struct DoorSightCase {
    const char* name;
    bool acrossColumns;  // the line runs east-west through a vertical door
    std::uint16_t slide;
    bool sees;
};

class SightThroughADoor : public ActorTest, public ::testing::WithParamInterface<DoorSightCase> {};

// The line meets the door halfway through its tile, in row (or column) 10:
// at 10.5 tiles, 2688 in 1/256 tile. The door must have slid further than
// that out of 0xFFFF.
TEST_P(SightThroughADoor, NeedsTheDoorOpenPastTheCrossing) {
    const DoorSightCase& c = GetParam();
    ActorObject* actor;
    if (c.acrossColumns) {
        DrawWalls({"##########", "#aaa|bbbb#", "##########"}, 1, 9);  // door at (5, 10)
        PutObject(8, 10, 20);
        Build();
        actor = Enemy(ActorKind::rifleman, riflemanWatch, 2, 10);
        PutPlayerOnTile(8, 10);
    } else {
        DrawWalls({"###", "#a#", "#a#", "#-#", "#b#", "#b#", "#b#", "###"}, 9, 1);  // door at (10, 4)
        PutObject(10, 7, 20);
        Build();
        actor = Enemy(ActorKind::rifleman, riflemanWatch, 10, 2);
        PutPlayerOnTile(10, 7);
    }
    doorSlide[0] = c.slide;
    EXPECT_EQ(HasLineOfSight(actor), c.sees);
}

INSTANTIATE_TEST_SUITE_P(
    Slides, SightThroughADoor,
    ::testing::Values(DoorSightCase{"ClosedVertical", true, 0, false},
                      DoorSightCase{"JustShortOfTheCrossingVertical", true, 2687, false},
                      DoorSightCase{"AtTheCrossingVertical", true, 2688, true},
                      DoorSightCase{"FullyOpenVertical", true, 0xFFFF, true},
                      DoorSightCase{"ClosedHorizontal", false, 0, false},
                      DoorSightCase{"JustShortOfTheCrossingHorizontal", false, 2687, false},
                      DoorSightCase{"AtTheCrossingHorizontal", false, 2688, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The watch ------------------------------------------------------------------------

// An open room of area 0 from (2, 2) to (14, 14).
constexpr std::initializer_list<const char*> kHall = {
    "###############", "#aaaaaaaaaaaaa#", "#aaaaaaaaaaaaa#", "#aaaaaaaaaaaaa#", "#aaaaaaaaaaaaa#",
    "#aaaaaaaaaaaaa#", "#aaaaaaaaaaaaa#", "#aaaaaaaaaaaaa#", "#aaaaaaaaaaaaa#", "#aaaaaaaaaaaaa#",
    "#aaaaaaaaaaaaa#", "#aaaaaaaaaaaaa#", "#aaaaaaaaaaaaa#", "#aaaaaaaaaaaaa#", "###############",
};

struct FacingCase {
    const char* name;
    std::int32_t heading;
    std::int32_t dx, dy;  // the player from the watcher
    bool sees;
};

class Facing : public ActorTest, public ::testing::WithParamInterface<FacingCase> {};

TEST_P(Facing, SeesOnlyTheSideItFacesBeyondATileAndAHalf) {
    const FacingCase& c = GetParam();
    BuildLevel(kHall, 3, 3);
    ActorObject* actor = Enemy(ActorKind::rifleman, riflemanWatch, 8, 8, c.heading);
    PutPlayer(actor->posX + c.dx, actor->posY + c.dy);
    EXPECT_EQ(CanSeePlayer(actor), c.sees);
}

INSTANTIATE_TEST_SUITE_P(
    Headings, Facing,
    ::testing::Values(FacingCase{"CloseBehindIsNoticed", west, 0x17FFF, 0x17FFF, true},
                      FacingCase{"BehindAtATileAndAHalf", west, 0x18000, 0, false},
                      FacingCase{"AheadAtATileAndAHalf", east, 0x18000, 0, true},
                      FacingCase{"NorthIsSmallerY", north, 0, -0x30000, true},
                      FacingCase{"SouthOfANorthWatcher", north, 0, 0x30000, false},
                      FacingCase{"NorthEastOnTheDiagonal", northEast, 0x30000, 0x30000, true},
                      FacingCase{"NorthEastBeyondIt", northEast, 0x20000, 0x30000, false},
                      FacingCase{"SouthWest", southWest, -0x30000, 0x20000, true},
                      FacingCase{"SouthWestBehind", southWest, 0x30000, 0x20000, false},
                      FacingCase{"NoHeadingSeesEveryWay", noDirection, -0x40000, 0x50000, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Area 1 (west) and area 0 (east) meet only at a wall corner: (4, 4) and
// (5, 5) touch diagonally, with walls at (5, 4) and (4, 5). The door at
// (5, 2) joins them.
constexpr std::initializer_list<const char*> kCornerRooms = {
    "#########",
    "#bbb|aaa#",
    "#bbb#aaa#",
    "#bbb#aaa#",
    "####aaaa#",
    "#########",
};

TEST_F(ActorTest, APlayerCloseByIsNoticedThroughAWallOnlyWhenTheAreasAreJoined) {
    BuildLevel(kCornerRooms, 7, 3);
    ActorObject* actor = Enemy(ActorKind::rifleman, riflemanWatch, 4, 4, west);
    // In the corner of (5, 5) nearest the watcher: behind it, within a tile
    // and a half, with the wall corner in the line.
    PutPlayer(5 * 0x10000 + 0x5800, 5 * 0x10000 + 0xA000);
    ASSERT_FALSE(HasLineOfSight(actor));

    EXPECT_FALSE(SightPlayer(actor));
    EXPECT_EQ(ReactionTics(*actor), 0);

    BeginDoorOpen(0);
    RunFrames(7, 10, [] { AdvanceDoors(); });
    ASSERT_TRUE(areaReached[actor->area]);
    const int byte = NextRandom(200);
    EXPECT_FALSE(SightPlayer(actor));
    EXPECT_EQ(ReactionTics(*actor), byte / 4 + 1);
}

// Noise and ambush -----------------------------------------------------------------------

struct NoticeCase {
    const char* name;
    bool ambush;
    bool inFront;  // else behind it, out of the close range
    bool noise;
    bool notices;
};

class Noticing : public ActorTest, public ::testing::WithParamInterface<NoticeCase> {};

TEST_P(Noticing, ByNoiseUnlessLyingInWait) {
    const NoticeCase& c = GetParam();
    BuildLevel(kHall, 3, 3);
    const std::uint32_t flags = kActorShootable | (c.ambush ? kActorAmbush : 0);
    ActorObject* actor = Enemy(ActorKind::rifleman, riflemanWatch, 8, 8, west, flags);
    PutPlayerOnTile(c.inFront ? 3 : 13, 8);
    noiseHeard = c.noise;

    const int byte = NextRandom(104);
    EXPECT_FALSE(SightPlayer(actor));
    EXPECT_EQ(ReactionTics(*actor), c.notices ? byte / 4 + 1 : 0);
    // Lying in wait ends only with the sight of the player.
    EXPECT_EQ((actor->actorFlags & kActorAmbush) != 0, c.ambush && !c.notices);
}

INSTANTIATE_TEST_SUITE_P(
    Watchers, Noticing,
    ::testing::Values(NoticeCase{"HearsAShot", false, false, true, true},
                      NoticeCase{"AmbushIgnoresAShot", true, false, true, false},
                      NoticeCase{"AmbushSeesThePlayer", true, true, false, true},
                      NoticeCase{"NeitherSeenNorHeard", false, false, false, false},
                      NoticeCase{"SeesThePlayer", false, true, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

struct ReactionCase {
    const char* name;
    ActorKind kind;
    StateId watch;
    std::int32_t startSpeed;
    int byte;   // the random byte drawn when it notices
    int delay;  // tics from noticing to the alert
    StateId pursuit;
    std::int32_t alertSpeed;
};

class Reacting : public ActorTest, public ::testing::WithParamInterface<ReactionCase> {};

TEST_P(Reacting, AfterTheKindsDelayIntoPursuit) {
    const ReactionCase& c = GetParam();
    BuildLevel(kHall, 3, 3);
    ActorObject* actor = Enemy(c.kind, c.watch, 8, 8, west);
    actor->moveSpeed = c.startSpeed;
    actor->stepRemaining = ~0;  // waiting at a door
    PutPlayerOnTile(13, 8);
    noiseHeard = true;

    NextRandom(c.byte);
    EXPECT_FALSE(SightPlayer(actor));
    ASSERT_EQ(ReactionTics(*actor), c.delay);
    noiseHeard = false;
    for (int tic = 1; tic < c.delay; ++tic) EXPECT_FALSE(SightPlayer(actor)) << "tic " << tic;
    EXPECT_TRUE(SightPlayer(actor));

    EXPECT_EQ(ReactionTics(*actor), 0);
    EXPECT_EQ(actor->currentState, StateOf(c.pursuit));
    EXPECT_EQ(actor->moveSpeed, c.alertSpeed);
    EXPECT_EQ(actor->actorFlags & (kActorAttackMode | kActorFirstAttack), kActorAttackMode | kActorFirstAttack);
    EXPECT_EQ(actor->stepRemaining, 0);  // takes up its step afresh
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, Reacting,
    ::testing::Values(
        ReactionCase{"RiflemanSlowest", ActorKind::rifleman, riflemanWatch, 512, 255, 64, riflemanPursue1, 1536},
        ReactionCase{"RiflemanQuickest", ActorKind::rifleman, riflemanWatch, 512, 0, 1, riflemanPursue1, 1536},
        ReactionCase{"StrikerAlwaysTwo", ActorKind::striker, strikerWatch, 512, 255, 2, strikerPursue1, 2560},
        ReactionCase{"Gunner", ActorKind::gunner, gunnerWatch, 512, 255, 43, gunnerPursue1, 2048},
        ReactionCase{"Marksman", ActorKind::marksman, marksmanWatch, 512, 120, 21, marksmanPursue1, 1536},
        ReactionCase{"Hound", ActorKind::hound, houndPath1, 1500, 255, 32, houndPursue1, 3000},
        ReactionCase{"WarlordAtOnce", ActorKind::warlord, warlordWatch, 512, 255, 1, warlordPursue1, 1536},
        ReactionCase{"Captain", ActorKind::captain, captainWatch, 512, 255, 1, captainPursue1, 1536},
        ReactionCase{"Overseer", ActorKind::overseer, overseerWatch, 512, 255, 1, overseerPursue1, 1536}),
    [](const auto& info) { return std::string(info.param.name); });

using ActorDeathTest = ActorTest;

TEST_F(ActorDeathTest, AnAlertedActorMayNotWatch) {
    BuildLevel(kHall, 3, 3);
    ActorObject* actor = Alerted(ActorKind::rifleman, riflemanPursue1, 8, 8);
    EXPECT_EXIT(
        {
            SendOutputToDeathTest();
            SightPlayer(actor);
        },
        ::testing::ExitedWithCode(1), "^An actor in ATTACKMODE called SightPlayer!\n");
}

}  // namespace
