// The player on small maps: placement, turning with its remainder, the
// movement controls, the largest move, sliding along walls, the box against
// actors and against a moving push-wall, and the exit marker with the
// victory spin.
#include <gtest/gtest.h>

#include <vector>

#include "base/clock.h"
#include "world/player_fixture.h"
#include "world/playeruse.h"

namespace {

using playertest::Controls;
using playertest::PlayerTest;
using playertest::faceEast;
using playertest::faceNorth;

// A 7 x 7 room of area 1 ('b') walled all round, the player in its middle.
constexpr std::initializer_list<const char*> kRoom = {
    "#########",
    "#bbbbbbb#",
    "#bbbbbbb#",
    "#bbbbbbb#",
    "#bbbbbbb#",
    "#bbbbbbb#",
    "#bbbbbbb#",
    "#bbbbbbb#",
    "#########",
};
constexpr int kRoomMiddle = 5;  // tiles 2..8 are floor

// Placement --------------------------------------------------------------------------

struct PlacementCase {
    int objectCode;
    int angle;
};

class Placement : public PlayerTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(Placement, FacesTheStartCodesDirectionFromTheTileCentreInItsArea) {
    DrawWalls({"#####", "#bcb#", "#####"}, 3, 3);
    PutObject(5, 4, static_cast<std::uint16_t>(GetParam().objectCode));
    Build();
    EXPECT_EQ(Player().angleDeg, GetParam().angle);
    EXPECT_EQ(Player().posX, TileCentre(5));
    EXPECT_EQ(Player().posY, TileCentre(4));
    EXPECT_EQ(Player().tileX, 5);
    EXPECT_EQ(Player().area, 2);  // 'c'
    EXPECT_TRUE(areaReached[2]);
    EXPECT_FALSE(areaReached[1]);
    EXPECT_EQ(Player().currentState, StateOf(playerWalking));
}

INSTANTIATE_TEST_SUITE_P(StartCodes, Placement,
                         ::testing::Values(PlacementCase{19, 90}, PlacementCase{20, 0}, PlacementCase{21, 270},
                                           PlacementCase{22, 180}));

// Turning ------------------------------------------------------------------------------

struct TurnCase {
    const char* name;
    int startAngle;
    std::vector<std::int32_t> moves;  // moveX of successive frames
    int angle;
    int remainder;
};

class Turning : public PlayerTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(Turning, TurnsWholeDegreesAndCarriesTheRest) {
    const TurnCase& c = GetParam();
    BuildWithPlayer(kRoom, kRoomMiddle, kRoomMiddle, faceEast);
    Player().angleDeg = static_cast<std::int16_t>(c.startAngle);
    for (std::int32_t move : c.moves) Frame({.moveX = move});
    EXPECT_EQ(Player().angleDeg, c.angle);
    EXPECT_EQ(turnRemainder, c.remainder);
    EXPECT_EQ(Player().posX, TileCentre(kRoomMiddle));  // turning does not move
}

INSTANTIATE_TEST_SUITE_P(
    Remainders, Turning,
    ::testing::Values(TurnCase{"RightByThirtyThree", 90, {33}, 89, 13},
                      TurnCase{"LeftByThirtyThreeTruncatesTowardZero", 90, {-33}, 91, -13},
                      TurnCase{"RemainderMakesTheNextDegree", 90, {33, 7}, 88, 0},
                      TurnCase{"OppositeTurnsCancel", 90, {-33, 33}, 90, 0},
                      TurnCase{"RightPastEastWraps", 0, {40}, 358, 0},
                      TurnCase{"LeftPastSouthEastWraps", 359, {-20}, 0, 0},
                      TurnCase{"SmallInputsAddUp", 90, {5, 5, 5, 5, 5}, 89, 5}),
    [](const auto& info) { return std::string(info.param.name); });

// Movement controls ---------------------------------------------------------------------

struct ControlCase {
    const char* name;
    std::vector<int> buttons;
    std::int32_t moveX;
    std::int32_t moveY;
    int tics;
    std::int32_t dx;
    std::int32_t dy;
};

class ControlMove : public PlayerTest, public ::testing::WithParamInterface<ControlCase> {};

TEST_P(ControlMove, MovesTheRightWayByTheRightAmount) {
    const ControlCase& c = GetParam();
    BuildWithPlayer(kRoom, kRoomMiddle, kRoomMiddle, faceEast);
    Frame({c.buttons, c.moveX, c.moveY}, c.tics);
    EXPECT_EQ(Player().posX - TileCentre(kRoomMiddle), c.dx);
    EXPECT_EQ(Player().posY - TileCentre(kRoomMiddle), c.dy);
    EXPECT_EQ(Player().angleDeg, 0);
}

INSTANTIATE_TEST_SUITE_P(
    FacingEast, ControlMove,
    ::testing::Values(ControlCase{"Forward", {}, 0, -10, 1, 1500, 0},
                      ControlCase{"Backward", {}, 0, 10, 1, -1000, 0},
                      ControlCase{"StepLeftTwoTics", {buttonStepLeft}, 0, 0, 2, 0, -10500},
                      ControlCase{"StepRightRunning", {buttonStepRight, buttonRun}, 0, 0, 1, 0, 10500},
                      ControlCase{"StrafeRight", {buttonStrafe}, 20, 0, 1, 0, 3000},
                      ControlCase{"StrafeLeft", {buttonStrafe}, -20, 0, 1, 0, -3000},
                      ControlCase{"StepLeftAndRightCancel", {buttonStepLeft, buttonStepRight}, 0, 0, 1, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerTest, StrideCountsEveryMoveAskedForBeforeTheCap) {
    BuildWithPlayer(kRoom, kRoomMiddle, kRoomMiddle, faceEast);
    Frame({{buttonStepLeft}, 0, -100}, 10);
    EXPECT_EQ(playerStride, 10 * 5250 + 100 * 150);
}

// The largest move --------------------------------------------------------------------------

struct CapCase {
    int angle;
    std::int32_t speed;
    std::int32_t dx;
    std::int32_t dy;
};

class LargestMove : public PlayerTest, public ::testing::WithParamInterface<CapCase> {};

TEST_P(LargestMove, IsCutToJustUnderThreeQuartersOfATile) {
    const CapCase& c = GetParam();
    BuildWithPlayer(kRoom, kRoomMiddle, kRoomMiddle, faceEast);
    playerStride = 0;
    MovePlayer(c.angle, c.speed);
    EXPECT_EQ(Player().posX - TileCentre(kRoomMiddle), c.dx);
    EXPECT_EQ(Player().posY - TileCentre(kRoomMiddle), c.dy);
    EXPECT_EQ(playerStride, c.speed);
}

INSTANTIATE_TEST_SUITE_P(Speeds, LargestMove,
                         ::testing::Values(CapCase{0, 0x10000, 0xAFFF, 0}, CapCase{0, 0xB000, 0xAFFF, 0},
                                           CapCase{0, 0xAFFF, 0xAFFF, 0}, CapCase{90, 0x10000, 0, -0xAFFF},
                                           CapCase{180, 0x8000, -0x8000, 0},
                                           CapCase{270, 0x20000, 0, 0xAFFF}));

// Sliding along walls --------------------------------------------------------------------------

struct SlideCase {
    const char* name;
    std::vector<std::pair<int, int>> walls;  // extra wall tiles around the player on (5, 5)
    bool movesX;
    bool movesY;
};

class Slide : public PlayerTest, public ::testing::WithParamInterface<SlideCase> {};

TEST_P(Slide, KeepsThePartOfABlockedMoveThatFitsTryingXFirst) {
    const SlideCase& c = GetParam();
    DrawWalls(kRoom);
    for (auto [x, y] : c.walls) SetWallCode(x, y, 1);
    PutObject(5, 5, 20);
    Build();
    // North-east, far enough that the box crosses into the next row and column.
    MovePlayer(45, 0x4000);
    EXPECT_EQ(Player().posX != TileCentre(5), c.movesX);
    EXPECT_EQ(Player().posY != TileCentre(5), c.movesY);
    if (c.movesX) {
        EXPECT_GT(Player().posX, TileCentre(5));
    }
    if (c.movesY) {
        EXPECT_LT(Player().posY, TileCentre(5));
    }
}

INSTANTIATE_TEST_SUITE_P(
    NorthEast, Slide,
    ::testing::Values(SlideCase{"OpenFloorTakesTheWholeMove", {}, true, true},
                      // Only the diagonal tile is in the way: either part alone
                      // would fit, and the x part is the one kept.
                      SlideCase{"CornerAheadKeepsTheXPart", {{6, 4}}, true, false},
                      SlideCase{"WallToTheNorthSlidesEast", {{4, 4}, {5, 4}, {6, 4}}, true, false},
                      SlideCase{"WallToTheEastSlidesNorth", {{6, 4}, {6, 5}, {6, 6}}, false, true},
                      SlideCase{"InsideCornerStops", {{5, 4}, {6, 4}, {6, 5}}, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerTest, WalkingIntoAWallForManyFramesStopsAtTheBoxEdge) {
    BuildWithPlayer(kRoom, kRoomMiddle, kRoomMiddle, faceEast);
    Frames(200, {.moveY = -100}, 3);
    // The east wall is at column 9; the box stops short of it, never in it.
    EXPECT_LT(Player().posX + kPlayerHalfSize, 9 * kTileGlobal);
    EXPECT_GT(Player().posX + kPlayerHalfSize, 9 * kTileGlobal - 0xAFFF);
    EXPECT_EQ(Player().tileX, 8);
    EXPECT_EQ(playerFineX, Player().posX >> 8);
}

// The box against actors ----------------------------------------------------------------------

struct ActorBlockCase {
    const char* name;
    std::int32_t dx;
    std::int32_t dy;
    bool shootable;
    bool fits;
};

class ActorBlock : public PlayerTest, public ::testing::WithParamInterface<ActorBlockCase> {};

TEST_P(ActorBlock, OnlyAShootableActorWithinATileOnBothAxesBlocks) {
    const ActorBlockCase& c = GetParam();
    BuildWithPlayer(kRoom, kRoomMiddle, kRoomMiddle, faceEast);
    const std::int32_t x = Player().posX;
    const std::int32_t y = Player().posY;
    ActorObject* actor = TargetAt(kRoomMiddle, kRoomMiddle);
    actor->posX = x + c.dx;
    actor->posY = y + c.dy;
    actorMap[kRoomMiddle][kRoomMiddle] = kEmptyCell;
    actor->tileX = static_cast<std::uint16_t>(actor->posX >> 16);
    actor->tileY = static_cast<std::uint16_t>(actor->posY >> 16);
    actorMap[actor->tileX][actor->tileY] = ActorCellOf(actor);
    if (!c.shootable) actor->actorFlags &= ~kActorShootable;
    EXPECT_EQ(PlayerFits(x, y), c.fits);
}

INSTANTIATE_TEST_SUITE_P(
    Distances, ActorBlock,
    ::testing::Values(ActorBlockCase{"OneTileEast", 0x10000, 0, true, false},
                      ActorBlockCase{"JustBeyondOneTileEast", 0x10001, 0, true, true},
                      ActorBlockCase{"OneTileDiagonally", -0x10000, 0x10000, true, false},
                      ActorBlockCase{"BeyondOnOneAxisOnly", 0x8000, -0x10001, true, true},
                      ActorBlockCase{"BodiesDoNotBlock", 0x4000, 0, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The moving push-wall ------------------------------------------------------------------------

struct PushBoxCase {
    const char* name;
    int dir;
    // The player's position just clear of the block's part of the tile, and
    // the same moved one unit toward it.
    std::int32_t clearX, clearY;
    std::int32_t touchX, touchY;
};

constexpr int kWallTile = 5;
constexpr std::int32_t kCorner = kWallTile * kTileGlobal;
constexpr int kOffset = 20;  // 20/64 of the way into the next tile

class MovingBlockBox : public PlayerTest, public ::testing::WithParamInterface<PushBoxCase> {};

TEST_P(MovingBlockBox, MayEnterThePartTheBlockHasLeft) {
    const PushBoxCase& c = GetParam();
    BuildWithPlayer(kRoom, 3, 3, faceEast);
    // The block leaves (5, 5) toward its next tile, 20/64 of the way there.
    const int nextX = kWallTile + kPushStepX[c.dir];
    const int nextY = kWallTile + kPushStepY[c.dir];
    tileMap[kWallTile][kWallTile] = 64;
    tileMap[nextX][nextY] = 64;
    actorMap[kWallTile][kWallTile] = 7;
    actorMap[nextX][nextY] = 7;
    movingWallX = kWallTile;
    movingWallY = kWallTile;
    movingWallDir = static_cast<std::uint8_t>(c.dir);
    movingWallOffset = kOffset;
    movingWallTimer = 2 * kOffset + 1;
    movingWallCode = 7;

    EXPECT_TRUE(PlayerFits(c.clearX, c.clearY));
    EXPECT_FALSE(PlayerFits(c.touchX, c.touchY));

    // Once it stops, the whole tile is a wall again.
    tileMap[kWallTile][kWallTile] = 7;
    EXPECT_FALSE(PlayerFits(c.clearX, c.clearY));
}

constexpr std::int32_t kMid = TileCentre(kWallTile);
constexpr std::int32_t kLeadingPart = kOffset * 1024;         // the block's rear edge moving east or south
constexpr std::int32_t kTrailingPart = (63 - kOffset) * 1024;  // moving north or west

INSTANTIATE_TEST_SUITE_P(
    Directions, MovingBlockBox,
    ::testing::Values(
        // Moving east the west part is free: the box's east edge may come up to it.
        PushBoxCase{"East", 1, kCorner + kLeadingPart - 1 - kPlayerHalfSize, kMid,
                    kCorner + kLeadingPart - kPlayerHalfSize, kMid},
        PushBoxCase{"South", 2, kMid, kCorner + kLeadingPart - 1 - kPlayerHalfSize, kMid,
                    kCorner + kLeadingPart - kPlayerHalfSize},
        // Moving north the south part is free: the box's north edge may come up to it.
        PushBoxCase{"North", 0, kMid, kCorner + kTrailingPart + 1 + kPlayerHalfSize, kMid,
                    kCorner + kTrailingPart + kPlayerHalfSize},
        PushBoxCase{"West", 3, kCorner + kTrailingPart + 1 + kPlayerHalfSize, kMid,
                    kCorner + kTrailingPart + kPlayerHalfSize, kMid}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerTest, FollowsAPushedWallIntoTheTilesItLeavesWithoutEverEnteringIt) {
    // A corridor with a secret wall on (4, 3); the player pushes it east and
    // keeps walking behind it.
    DrawWalls({"#########", "#bbbbbbbb#", "#########"}, 1, 2);
    SetWallCode(4, 3, 5);
    PutObject(4, 3, kPushWallMarker);
    PutObject(3, 3, 20);
    Build();

    Frame({{buttonUse}});
    ASSERT_NE(movingWallTimer, 0);
    bool enteredVacatedPart = false;
    for (int frame = 0; frame < 500; ++frame) {
        Frame({.moveY = -35});
        const std::int32_t rightEdge = Player().posX + kPlayerHalfSize;
        if (movingWallTimer != 0) {
            ASSERT_LT(rightEdge, movingWallX * kTileGlobal + movingWallOffset * 1024) << "frame " << frame;
            if (Player().posX > 4 * kTileGlobal) enteredVacatedPart = true;
        }
        ASSERT_LT(rightEdge, 7 * kTileGlobal);  // the block ends on (7, 3)
    }
    EXPECT_EQ(movingWallTimer, 0);
    EXPECT_EQ(tileMap[7][3], 5);
    EXPECT_TRUE(enteredVacatedPart);
    EXPECT_EQ(Player().tileX, 6);
}

// The exit marker and the victory spin ------------------------------------------------------

TEST_F(PlayerTest, ExitMarkerStartsOneRunnerAndTheSpinThenBacksAwayNorth) {
    DrawWalls(kRoom);
    PutObject(5, 7, 20);
    PutObject(6, 7, kExitMarker);
    // The level's random numbers start from the clock; from a fixed one the
    // runner's first state time is the same in every run.
    const bool manualClock = ManualClockActive();
    UseManualClock(0);
    Build();
    if (!manualClock) UseRealClock();

    for (int frame = 0; frame < 20 && progress.victory == 0; ++frame) Frame({.moveY = -100}, 2);
    ASSERT_EQ(progress.victory, 1);
    ASSERT_EQ(Player().tileX, 6);
    // A second move in the same frame (a step beside the walk) stands on the
    // marker again and must not start a second runner.
    MovePlayer(90, 0);
    const auto actors = Actors();
    ASSERT_EQ(actors.size(), 1u);
    const ActorObject& runner = *actors[0];
    EXPECT_EQ(runner.actorKind, ActorKind::runner);
    // Spawned for the tile south of the player, where the player stands, it
    // went to that tile's centre and set off north in the same frame.
    EXPECT_EQ(runner.posX, TileCentre(Player().tileX));
    EXPECT_EQ(runner.posY, TileCentre(Player().tileY + 1));
    EXPECT_EQ(runner.tileX, Player().tileX);
    EXPECT_EQ(runner.tileY, Player().tileY);
    EXPECT_EQ(runner.heading, north);
    EXPECT_EQ(runner.scratch1, 5);

    // The spin ignores the controls: a quarter turn less than a full one to
    // face south at 3 degrees a tic, then back north until the stop.
    const int tileY = Player().tileY;
    const int tileX = Player().tileX;
    const std::int32_t x = Player().posX;
    Frames(10, {.moveX = 100, .moveY = -100}, 9);
    EXPECT_EQ(Player().angleDeg, 270);
    const std::int32_t stop = tileY * kTileGlobal - 0x53000;
    Frame({}, 10);
    EXPECT_LT(Player().posY, TileCentre(tileY));
    Frames(100, {}, 7);
    EXPECT_EQ(Player().posY, stop);
    EXPECT_EQ(Player().posX, x);
    EXPECT_EQ(Player().tileY, tileY);  // the tile is no longer followed
    EXPECT_EQ(Player().tileX, tileX);
}

}  // namespace
