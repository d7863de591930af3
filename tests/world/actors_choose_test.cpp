// The four ways of choosing a heading, each from set positions: the heading
// taken, the step begun, and how many random bytes the choice drew.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "world/actors.h"
#include "world/actors_fixture.h"

namespace {

using actortest::ActorTest;

// An open room of area 0 from (2, 2) to (14, 14); the chooser stands at (8, 8).
constexpr std::initializer_list<const char*> kHall = {
    "###############", "#aaaaaaaaaaaaa#", "#aaaaaaaaaaaaa#", "#aaaaaaaaaaaaa#", "#aaaaaaaaaaaaa#",
    "#aaaaaaaaaaaaa#", "#aaaaaaaaaaaaa#", "#aaaaaaaaaaaaa#", "#aaaaaaaaaaaaa#", "#aaaaaaaaaaaaa#",
    "#aaaaaaaaaaaaa#", "#aaaaaaaaaaaaa#", "#aaaaaaaaaaaaa#", "#aaaaaaaaaaaaa#", "###############",
};
constexpr int kAt = 8;

struct ChooseCase {
    const char* name;
    Chooser chooser;
    int playerX, playerY;
    std::int32_t old;  // the heading before
    std::vector<std::pair<int, int>> walls;
    int roll;   // the next random byte, -1 when none should be drawn
    std::int32_t expected;
    bool firstAttack = false;
    std::uint16_t marker = 0;  // object code under the chooser
};

class Choosing : public ActorTest, public ::testing::WithParamInterface<ChooseCase> {};

// Places the player and a rifleman, calls the chooser once and checks the heading, the step begun
// and the random bytes used. The last check tells a heading reached by rule from the same heading
// reached by the random search.
TEST_P(Choosing, TakesTheFirstFreeHeadingInItsOrder) {
    const ChooseCase& c = GetParam();
    BuildLevel(kHall, c.playerX, c.playerY);
    PutPlayerOnTile(c.playerX, c.playerY);
    const std::uint32_t flags = kActorShootable | kActorAttackMode | (c.firstAttack ? kActorFirstAttack : 0);
    ActorObject* actor = Enemy(ActorKind::rifleman, riflemanPursue1, kAt, kAt, c.old, flags);
    // Walls go into the actor map after BuildLevel, so the cases share one hall. A diagonal step
    // needs its straight neighbours free too: with a wall to the north, north-west is barred
    // though (7, 7) is open.
    for (auto [x, y] : c.walls) actorMap[x][y] = 1;
    if (c.marker != 0) PutObject(kAt, kAt, c.marker);
    if (c.roll >= 0) NextRandom(c.roll);
    // Read after NextRandom, which may itself move the index, and compared modulo 256 below: going
    // from 255 to 0 is still one byte drawn.
    const int indexBefore = randomIndex;

    c.chooser(actor);
    EXPECT_EQ(actor->heading, c.expected);
    EXPECT_EQ((randomIndex - indexBefore) & 255, c.roll >= 0 ? 1 : 0) << "random bytes drawn";
    // A chosen step claims the target tile at once: tileX and tileY already name the next tile
    // while the whole distance is still to go. With no heading the actor stays where it is.
    if (c.expected != noDirection) {
        EXPECT_EQ(actor->tileX, kAt + kDirectionStepX[c.expected]);
        EXPECT_EQ(actor->tileY, kAt + kDirectionStepY[c.expected]);
        EXPECT_EQ(actor->stepRemaining, 0x10000);
    } else {
        EXPECT_EQ(actor->tileX, kAt);
        EXPECT_EQ(actor->tileY, kAt);
    }
    // The flag lets the first choice turn back and is used up by it.
    if (c.firstAttack) {
        EXPECT_EQ(actor->actorFlags & kActorFirstAttack, 0u);
    }
}

// Walls around (8, 8).
const std::pair<int, int> kEast{9, 8}, kNorth{8, 7}, kWest{7, 8}, kSouth{8, 9};
const std::pair<int, int> kNorthWest{7, 7}, kSouthEast{9, 9};

// The player's distances decide first: (12, 9) is 4 east and 1 south, so east is tried, then
// south. After that comes the old heading, and a random byte is drawn only when that is blocked
// too; 200 searches from north, while 128 still counts as low and searches from west. Straight
// back is the last resort, and the search does not reach south.
INSTANTIATE_TEST_SUITE_P(
    Chase, Choosing,
    ::testing::Values(
        ChooseCase{"LongerAxisFirst", ChooseChaseDir, 12, 9, east, {}, -1, east},
        ChooseCase{"YWhenFarther", ChooseChaseDir, 9, 12, east, {}, -1, south},
        ChooseCase{"EqualDistancesXFirst", ChooseChaseDir, 11, 11, north, {}, -1, east},
        ChooseCase{"OtherAxisWhenBlocked", ChooseChaseDir, 12, 9, east, {kEast}, -1, south},
        ChooseCase{"NeverStraightBackWhileTheOldWayIsFree", ChooseChaseDir, 4, 8, east, {}, -1, east},
        ChooseCase{"TheOldWayWhenBothAreBlocked", ChooseChaseDir, 12, 10, north, {kEast, kSouth}, -1, north},
        ChooseCase{"SearchNorthFirstOnAHighRoll", ChooseChaseDir, 4, 8, east, {kEast}, 200, north},
        ChooseCase{"SearchWestFirstOnALowRollButNotBack", ChooseChaseDir, 4, 8, east, {kEast}, 128, northWest},
        ChooseCase{"BackOnlyWhenNothingElse", ChooseChaseDir, 4, 8, east, {kEast, kNorth}, 200, west},
        ChooseCase{"NothingFree", ChooseChaseDir, 4, 8, east, {kEast, kNorth, kWest}, 200, noDirection}),
    [](const auto& info) { return std::string(info.param.name); });

// The player at (12, 10): east and south, x the longer way.
INSTANTIATE_TEST_SUITE_P(
    Dodge, Choosing,
    ::testing::Values(
        ChooseCase{"DiagonalFirst", ChooseDodgeDir, 12, 10, east, {}, 200, southEast},
        ChooseCase{"ThenYOnAHighRoll", ChooseDodgeDir, 12, 10, east, {kSouthEast}, 200, south},
        ChooseCase{"ThenXOnALowRoll", ChooseDodgeDir, 12, 10, east, {kSouthEast}, 8, east},
        ChooseCase{"AwayOnTheOtherAxis", ChooseDodgeDir, 12, 10, east, {kEast, kSouth}, 200, north},
        ChooseCase{"BackOnlyWhenNothingElse", ChooseDodgeDir, 12, 10, east, {kEast, kSouth, kNorth}, 200, west},
        ChooseCase{"NeverBackTowardThePlayer", ChooseDodgeDir, 12, 10, northWest, {}, 200, south},
        ChooseCase{"TheFirstMoveAfterTheAlertMayTurnBack", ChooseDodgeDir, 12, 10, northWest, {}, 200, southEast, true},
        ChooseCase{"StraightBelowCountsAsWest", ChooseDodgeDir, 8, 12, north, {}, 200, southWest},
        ChooseCase{"NothingFree", ChooseDodgeDir, 12, 10, east, {kEast, kSouth, kNorth, kWest}, 200, noDirection}),
    [](const auto& info) { return std::string(info.param.name); });

// The directions are mirrored: a player at (5, 7), 3 west and 1 north, sends the actor east, then
// south. The old heading gets no preference: SearchWestFirstOnALowRoll draws a byte and goes west
// though north, the old way, is free.
INSTANTIATE_TEST_SUITE_P(
    Retreat, Choosing,
    ::testing::Values(
        ChooseCase{"AwayAlongTheLongerAxis", ChooseRetreatDir, 5, 7, north, {}, -1, east},
        ChooseCase{"AwayInYWhenFarther", ChooseRetreatDir, 7, 4, north, {}, -1, south},
        ChooseCase{"TheOtherAxisWhenBlocked", ChooseRetreatDir, 5, 7, north, {kEast}, -1, south},
        ChooseCase{"SearchWestFirstOnALowRoll", ChooseRetreatDir, 5, 7, north, {kEast, kSouth}, 128, west},
        ChooseCase{"SearchNorthFirstOnAHighRoll", ChooseRetreatDir, 5, 7, north, {kEast, kSouth}, 200, north},
        ChooseCase{"OnThePlayersTileWest", ChooseRetreatDir, 8, 8, east, {}, -1, west},
        ChooseCase{"NothingFree", ChooseRetreatDir, 5, 7, north, {kEast, kSouth, kWest, kNorth, kNorthWest}, 200,
                   noDirection}),
    [](const auto& info) { return std::string(info.param.name); });

// Object codes 91, 92 and 94 under the actor give north-east, north and west; without a marker it
// goes straight on. A marker pointing at a wall yields no heading: no other way is tried and no
// random byte drawn.
INSTANTIATE_TEST_SUITE_P(
    Path, Choosing,
    ::testing::Values(
        ChooseCase{"StraightOnWithoutAMarker", ChoosePathDir, 3, 3, east, {}, -1, east},
        ChooseCase{"TurnsNorthAtAMarker", ChoosePathDir, 3, 3, east, {}, -1, north, false, 92},
        ChooseCase{"TurnsNorthEast", ChoosePathDir, 3, 3, west, {}, -1, northEast, false, 91},
        ChooseCase{"StopsWhereTheMarkerPointsAtAWall", ChoosePathDir, 3, 3, east, {kWest}, -1, noDirection, false,
                   94}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
