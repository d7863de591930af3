// Doors over many frames: opening time, the automatic close, refusing to
// close on something in the way, the area links they make and break, and
// locks.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "frame/playloop.h"
#include "world/doors.h"
#include "world/level_fixture.h"
#include "world/world.h"

namespace {

using worldtest::LevelTest;

// Two rooms joined by door 0 at (3, 2); the player starts in room a at (2, 2).
class DoorTest : public LevelTest {
protected:
    // Build must come last, since it reads the planes that DrawWalls and PutObject fill. The
    // drawing's top-left glyph lies on tile (1, 1), so the bar in its second row lands on (3, 2).
    void SetUp() override {
        LevelTest::SetUp();
        DrawWalls({
            "#####",
            "#a|b#",
            "#####",
        });
        PutObject(2, 2, 20);
        Build();
    }

    static void Frames(int frames, int tics) { RunFrames(frames, tics, AdvanceDoors); }

    // 64 tics at 1024 a tic cover the whole slide of 65536. The ASSERT returns from this helper
    // alone; the calling test still runs on after a failure.
    static void OpenFully() {
        UseDoor(0);
        Frames(64, 1);
        ASSERT_EQ(doorList[0].doorAction, doorOpen);
    }
};

struct OpeningCase {
    int tics;
    int frames;  // frames until the door is fully open
};

class DoorOpeningTest : public DoorTest, public ::testing::WithParamInterface<OpeningCase> {};

TEST_P(DoorOpeningTest, SlidesOpenAtItsSpeed) {
    const OpeningCase& c = GetParam();
    UseDoor(0);
    EXPECT_EQ(doorList[0].doorAction, doorOpening);

    // Stops one frame short. With 10 tics a frame that is 6 frames, and the slide stands at 6 * 10
    // * 1024 = 61440.
    Frames(c.frames - 1, c.tics);
    EXPECT_EQ(doorList[0].doorAction, doorOpening);
    EXPECT_EQ(doorSlide[0], (c.frames - 1) * c.tics * 1024);
    EXPECT_EQ(actorMap[3][2], DoorCell(0)) << "still blocks while sliding";

    Frames(1, c.tics);
    EXPECT_EQ(doorList[0].doorAction, doorOpen);
    // The slide is 16 bits wide and is held at its top value: 64 * 1024 = 65536 would wrap to 0,
    // and seven frames of 10 tics would overshoot to 71680.
    EXPECT_EQ(doorSlide[0], 0xFFFF);
    EXPECT_EQ(doorList[0].openTics, 0);
    EXPECT_EQ(actorMap[3][2], kEmptyCell);
}

INSTANTIATE_TEST_SUITE_P(FrameLengths, DoorOpeningTest,
                         ::testing::Values(OpeningCase{1, 64}, OpeningCase{10, 7}, OpeningCase{4, 16}));

TEST_F(DoorTest, OpeningJoinsTheAreasAndClosingCutsThem) {
    EXPECT_TRUE(areaReached[0]);
    EXPECT_FALSE(areaReached[1]);

    UseDoor(0);
    Frames(1, 1);
    EXPECT_EQ(areaLinks[0][1], 1);
    EXPECT_EQ(areaLinks[1][0], 1);
    EXPECT_TRUE(areaReached[1]) << "joined as soon as the door starts to move";

    Frames(63, 1);
    UseDoor(0);
    EXPECT_EQ(doorList[0].doorAction, doorClosing);
    // Closing from 0xFFFF, 63 tics take off 64512 and leave 1023, so the door is still open by a
    // crack; the 64th tic shuts it.
    Frames(63, 1);
    EXPECT_TRUE(areaReached[1]) << "still joined until fully shut";
    Frames(1, 1);
    EXPECT_EQ(doorList[0].doorAction, doorClosed);
    EXPECT_EQ(doorSlide[0], 0);
    EXPECT_EQ(areaLinks[0][1], 0);
    EXPECT_EQ(areaLinks[1][0], 0);
    EXPECT_FALSE(areaReached[1]);
    EXPECT_TRUE(areaReached[0]);
}

TEST_F(DoorTest, AreasBeyondAnOpenDoorChainThroughTheirOwnLinks) {
    // Room b is also joined to area 5 by a door that is open elsewhere.
    areaLinks[1][5] = areaLinks[5][1] = 1;
    // Area 1 becomes reachable through the door and area 5 through area 1, so the search has to
    // follow links of links. Area 2 has none and stays out.
    UseDoor(0);
    Frames(1, 1);
    EXPECT_TRUE(areaReached[1]);
    EXPECT_TRUE(areaReached[5]);
    EXPECT_FALSE(areaReached[2]);
}

TEST_F(DoorTest, AnOpenDoorClosesItselfAfterThreeHundredTics) {
    OpenFully();
    // 29 * 10 = 290 tics, still short of the limit; the next frame reaches 300 exactly.
    Frames(29, 10);
    EXPECT_EQ(doorList[0].doorAction, doorOpen);
    EXPECT_EQ(doorList[0].openTics, 290);

    Frames(1, 10);
    EXPECT_EQ(doorList[0].doorAction, doorClosing);
    EXPECT_EQ(actorMap[3][2], DoorCell(0)) << "blocks again as it starts to close";

    Frames(7, 10);
    EXPECT_EQ(doorList[0].doorAction, doorClosed);
    EXPECT_FALSE(areaReached[1]);
}

TEST_F(DoorTest, UsingAnOpenDoorClosesIt) {
    OpenFully();
    UseDoor(0);
    EXPECT_EQ(doorList[0].doorAction, doorClosing);
}

TEST_F(DoorTest, AClosingDoorOpensAgainWhenSomethingStepsIn) {
    OpenFully();
    UseDoor(0);
    Frames(10, 1);
    ASSERT_EQ(doorList[0].doorAction, doorClosing);
    // Read before the blocker arrives. The frame that notices it only turns the door round, so two
    // frames later the slide has grown by one step of 1024, not two.
    const std::uint16_t slide = doorSlide[0];

    actorMap[3][2] = ActorCellOf(GetNewActor());
    Frames(1, 1);
    EXPECT_EQ(doorList[0].doorAction, doorOpening);
    Frames(1, 1);
    EXPECT_EQ(doorSlide[0], slide + 1024) << "opens from where it was, without joining the areas twice";
    EXPECT_EQ(areaLinks[0][1], 1);
}

TEST_F(DoorTest, RequestsToOpenAnOpenDoorKeepItOpenLonger) {
    OpenFully();
    // 200 of the 300 tics are used up here; the request has to start the count over, not just find
    // the door open.
    Frames(20, 10);
    BeginDoorOpen(0);
    EXPECT_EQ(doorList[0].openTics, 0);
    EXPECT_EQ(doorList[0].doorAction, doorOpen);
}

// What keeps an open door from closing.
struct BlockerCase {
    const char* name;
    void (*place)();
};

void ActorInTheDoor() { actorMap[3][2] = ActorCellOf(GetNewActor()); }
void PlayerInTheDoor() {
    playerObject->tileX = 3;
    playerObject->posX = TileCentre(3);
}
// tileX stays 2, so only the reach of the player's box, 0x2A900 + 0x5800 = 0x30100, can hold the
// door.
void PlayerBoxReachesIn() { playerObject->posX = 2 * 65536 + 0xA900; }  // + 0x5800 crosses into x = 3
void ActorWestReachesIn() {
    ActorObject* actor = GetNewActor();
    actor->posX = 2 * 65536 + 0xA900;
    actorMap[2][2] = ActorCellOf(actor);
}
// The actor is entered in the cell east of the door, not in the door's own: 0x45000 - 0x5800 =
// 0x3F800, which is still tile 3.
void ActorEastReachesIn() {
    ActorObject* actor = GetNewActor();
    actor->posX = 4 * 65536 + 0x5000;  // - 0x5800 reaches back into x = 3
    actorMap[4][2] = ActorCellOf(actor);
}

const BlockerCase kBlockers[] = {
    {"ActorInTheDoorTile", ActorInTheDoor},
    {"PlayerInTheDoorTile", PlayerInTheDoor},
    {"PlayerBoxFromTheWest", PlayerBoxReachesIn},
    {"ActorFromTheWest", ActorWestReachesIn},
    {"ActorFromTheEast", ActorEastReachesIn},
};

class DoorBlockerTest : public DoorTest, public ::testing::WithParamInterface<BlockerCase> {};

TEST_P(DoorBlockerTest, StaysOpenAndTriesAgainEveryFrameUntilClear) {
    OpenFully();
    const ActorObject savedPlayer = *playerObject;
    const MapCell west = actorMap[2][2];
    const MapCell door = actorMap[3][2];
    const MapCell east = actorMap[4][2];
    GetParam().place();

    // 350 tics pass the limit by 50. openTics keeps counting while the close is refused, so a
    // single tic is enough once the way is clear.
    Frames(35, 10);
    EXPECT_EQ(doorList[0].doorAction, doorOpen);
    EXPECT_EQ(doorList[0].openTics, 350);

    // Clear the way: the very next frame starts the close.
    *playerObject = savedPlayer;
    actorMap[2][2] = west;
    actorMap[3][2] = door;
    actorMap[4][2] = east;
    Frames(1, 1);
    EXPECT_EQ(doorList[0].doorAction, doorClosing);
}

INSTANTIATE_TEST_SUITE_P(Blockers, DoorBlockerTest, ::testing::ValuesIn(kBlockers),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DoorTest, AnActorFarEnoughFromTheDoorDoesNotHoldItOpen) {
    OpenFully();
    ActorObject* actor = GetNewActor();
    // 0x2A7FF + 0x5800 = 0x2FFFF, the last position inside tile 2. ActorWestReachesIn stands 0x101
    // further east and does block.
    actor->posX = 2 * 65536 + 0xA7FF;  // + 0x5800 stays in x = 2
    actorMap[2][2] = ActorCellOf(actor);
    Frames(30, 10);
    EXPECT_EQ(doorList[0].doorAction, doorClosing);
}

TEST_F(DoorTest, ANumberPastTheLevelsDoorsIsIgnored) {
    // Entry 5 lies past the one door of this level. It is set to closed so that a request that got
    // through would show as a changed action.
    doorList[5].doorAction = doorClosed;
    UseDoor(5);
    BeginDoorOpen(63);
    BeginDoorClose(127);
    EXPECT_EQ(doorList[5].doorAction, doorClosed);
    EXPECT_EQ(doorList[0].doorAction, doorClosed);
}

TEST_F(DoorTest, NothingMovesOnceTheGameIsWon) {
    UseDoor(0);
    progress.victory = 1;
    Frames(10, 10);
    EXPECT_EQ(doorSlide[0], 0);
}

// Locks --------------------------------------------------------------------------

class LockedDoorTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        DrawWalls({
            "#####",
            "#aDb#",  // locked with the first key (code 92)
            "#####",
        });
        PutObject(2, 2, 20);
        Build();
    }
};

TEST_F(LockedDoorTest, StaysShutWithoutItsKey) {
    // keys holds one bit for each key: 2 is the second key alone, 1 is the first, which this door
    // asks for.
    progress.keys = 2;  // the other key
    UseDoor(0);
    EXPECT_EQ(doorList[0].doorAction, doorClosed);
    EXPECT_STREQ(progress.messageText, "This door is locked.");
    EXPECT_EQ(messageTics, 150);
}

TEST_F(LockedDoorTest, OpensWithItsKey) {
    progress.keys = 1;
    UseDoor(0);
    EXPECT_EQ(doorList[0].doorAction, doorOpening);
    EXPECT_EQ(messageTics, 0);
}

TEST_F(LockedDoorTest, ActorsOpenItWithoutAKey) {
    // The key check belongs to UseDoor; BeginDoorOpen starts the door without asking, and no key
    // has been given here.
    BeginDoorOpen(0);
    EXPECT_EQ(doorList[0].doorAction, doorOpening);
}

}  // namespace
