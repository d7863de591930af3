// Level set-up from map planes: the corner features, the grids, door
// numbering and door tiles, the object-plane dispatch with its difficulty
// gates, ambush tiles, the player start, and the fixed pools at their limits.
#include <gtest/gtest.h>

#include <string>

#include "base/random.h"
#include "frame/game.h"
#include "support/exit_watch.h"
#include "world/doors.h"
#include "world/level_fixture.h"
#include "world/pushwall.h"
#include "world/spawn.h"
#include "world/statics.h"
#include "world/world.h"

namespace {

using worldtest::LevelTest;

// Corners -----------------------------------------------------------------------

struct CornerCase {
    const char* name;
    // Wall codes for the corners (63, 63), (0, 0), (63, 0) and (0, 63), in this order.
    std::uint16_t plain, shade, features, sky;
    std::uint16_t expectPlain, expectShade, expectFeatures, expectSky;
};

// The code in the plain corner decides about the other three: at 1 the codes 3, 6 and 2 are
// dropped and their globals read 0, at 0 they come through unchanged.
const CornerCase kCornerCases[] = {
    {"AllFeaturesKept", 0, 3, 6, 2, 0, 3, 6, 2},
    {"PlainModeTurnsTheRestOff", 1, 3, 6, 2, 1, 0, 0, 0},
    {"NothingSet", 0, 0, 0, 0, 0, 0, 0, 0},
};

class CornerTest : public LevelTest, public ::testing::WithParamInterface<CornerCase> {};

// The corner codes are settings, not walls, so Build has to read them before it overwrites each
// with a neighbour's code. The globals show the old codes and the wall plane the new ones, so the
// test fails if the two steps change places.
TEST_P(CornerTest, ReadsFeaturesAndDrawsCornersAsTheirNeighbours) {
    const CornerCase& c = GetParam();
    SetWallCode(63, 63, c.plain);
    SetWallCode(0, 0, c.shade);
    SetWallCode(63, 0, c.features);
    SetWallCode(0, 63, c.sky);
    // Distinct neighbours, to see which one each corner copies.
    SetWallCode(62, 63, 11);
    // (0, 0) copies the tile east of it, (63, 63) the one to the west, (63, 0) the one to the
    // south and (0, 63) the one to the north.
    SetWallCode(1, 0, 12);
    SetWallCode(63, 1, 13);
    SetWallCode(0, 62, 14);

    Build();

    EXPECT_EQ(levelPlainMode, c.expectPlain);
    EXPECT_EQ(levelShadeCode, c.expectShade);
    EXPECT_EQ(levelFeatureFlags, c.expectFeatures);
    EXPECT_EQ(levelSkyCode, c.expectSky);
    EXPECT_EQ(WallCode(63, 63), 11);
    EXPECT_EQ(WallCode(0, 0), 12);
    EXPECT_EQ(WallCode(63, 0), 13);
    EXPECT_EQ(WallCode(0, 63), 14);
    EXPECT_EQ(tileMap[63][63], 11);  // the grids see the patched corner
    EXPECT_EQ(actorMap[0][0], 12);
}

INSTANTIATE_TEST_SUITE_P(Corners, CornerTest, ::testing::ValuesIn(kCornerCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Grids ---------------------------------------------------------------------------

TEST_F(LevelTest, WallCodesFillBothGridsAndFloorLeavesThemEmpty) {
    // The drawing starts at tile (1, 1), so the first # lands there with wall code 1, and a and b
    // beside it become the area codes 107 and 108.
    DrawWalls({"#ab", "c#e"});
    SetWallCode(4, 1, 105);  // still a wall code
    SetWallCode(5, 1, 200);  // beyond the floor areas: not a wall either
    Build();

    EXPECT_EQ(tileMap[1][1], 1);
    EXPECT_EQ(actorMap[1][1], 1);
    EXPECT_EQ(tileMap[2][1], 0);
    EXPECT_EQ(actorMap[2][1], kEmptyCell);
    // 105 lies above the door codes 90 to 101 and is a wall all the same, so a test for walls
    // cannot simply stop at the first door code.
    EXPECT_EQ(tileMap[4][1], 105);
    EXPECT_EQ(actorMap[4][1], 105);
    EXPECT_EQ(tileMap[5][1], 0);
    EXPECT_EQ(actorMap[5][1], kEmptyCell);
}

// Doors -------------------------------------------------------------------------

TEST_F(LevelTest, DoorsAreNumberedRowByRowWithTheirAreasAndFrames) {
    // Row 2: a horizontal door at x=3, a vertical one at x=6. Row 5: a
    // vertical door at x=3 and a horizontal one locked with key 4 at x=7.
    DrawWalls({
        "##a#####",
        "##-#b|d#",
        "##e#####",
        "######k#",
        "#c|f##-#",
        "######m#",
    });
    SetWallCode(7, 5, 99);  // horizontal, lock (99 - 91) / 2 = 4
    Build();

    struct Expected {
        int x, y;
        bool vertical;
        int lock;
        std::uint16_t areaCode;  // the door tile's wall-plane code after set-up
    };
    // In the order Build finds them: row 2 from west to east, then row 5. The index is the door's
    // number in doorList and doorSlide and also goes into both grids, so the order matters.
    const Expected expected[] = {
        {3, 2, false, 0, 107},  // its north side, area a
        {6, 2, true, 0, 108},   // its west side, area b
        {3, 5, true, 0, 109},   // its west side, area c
        {7, 5, false, 4, 117},  // its north side, area k
    };
    ASSERT_EQ(doorCount, 4);
    for (int n = 0; n < 4; ++n) {
        SCOPED_TRACE(n);
        const DoorObject& door = doorList[n];
        EXPECT_EQ(door.tileX, expected[n].x);
        EXPECT_EQ(door.tileY, expected[n].y);
        EXPECT_EQ(door.vertical != 0, expected[n].vertical);
        EXPECT_EQ(door.lockKind, expected[n].lock);
        EXPECT_EQ(door.doorAction, doorClosed);
        EXPECT_EQ(doorSlide[n], 0);
        // 128 marks a door and the rest is its number, so the third door reads 130.
        EXPECT_EQ(tileMap[door.tileX][door.tileY], 128 + n);
        EXPECT_EQ(actorMap[door.tileX][door.tileY], DoorCell(n));
        // The door code is gone from the plane: Build puts the code of one neighbouring area in
        // its place, so the doorway belongs to an area. For the locked door at (7, 5) that is 117,
        // from the k to its north.
        EXPECT_EQ(WallCode(door.tileX, door.tileY), expected[n].areaCode);
    }
    // A horizontal door marks the walls west and east of it as door frames,
    // a vertical one those north and south; its open sides stay floor.
    EXPECT_EQ(tileMap[2][2], 1 + 64);
    EXPECT_EQ(tileMap[4][2], 1 + 64);
    EXPECT_EQ(tileMap[6][1], 1 + 64);
    EXPECT_EQ(tileMap[6][3], 1 + 64);
    EXPECT_EQ(tileMap[3][4], 1 + 64);
    EXPECT_EQ(tileMap[6][5], 1 + 64);
    // (3, 1) lies north of the horizontal door and (5, 2) west of the vertical one. A frame mark
    // on either would put a wall code in the way through.
    EXPECT_EQ(tileMap[3][1], 0);
    EXPECT_EQ(tileMap[5][2], 0);
}

TEST_F(LevelTest, EveryDoorCodeGivesItsOrientationAndLock) {
    // The codes go into columns 2 to 13 of one row, so door n gets code 90 + n.
    for (int code = 90; code <= 101; ++code) SetWallCode(code - 88, 5, static_cast<std::uint16_t>(code));
    Build();

    ASSERT_EQ(doorCount, 12);
    for (int n = 0; n < 12; ++n) {
        const int code = 90 + n;
        // Even codes are vertical, and each even code shares its lock with the odd one after it:
        // 92 and 93 both give 1, as 3 / 2 is cut to a whole number.
        EXPECT_EQ(doorList[n].vertical, code % 2 == 0 ? 1 : 0) << code;
        EXPECT_EQ(doorList[n].lockKind, (code - 90) / 2) << code;
    }
}

TEST_F(LevelTest, SixtyFourDoorsFitAndTheNextEndsTheProgram) {
    // Set-up writes area codes over the door tiles, so the doors are drawn
    // again before the second build.
    const auto drawDoors = [](int count) {
        // Sixty doors to a row from column 1, with rows two apart: n = 59 goes to (60, 2), n = 60
        // to (1, 4), and the door too many, n = 64, to (5, 4).
        for (int n = 0; n < count; ++n) SetWallCode(1 + n % 60, 2 + n / 60 * 2, 90);
    };
    drawDoors(64);
    Build();
    EXPECT_EQ(doorCount, 64);

    drawDoors(65);
    EXPECT_EXIT(
        {
            SendOutputToDeathTest();
            Build();
        },
        ::testing::ExitedWithCode(1), "^64\\+ doors on level!\n");
}

// The object plane ---------------------------------------------------------------

struct ObjectCase {
    const char* name;
    std::uint16_t code;
    int difficulty;
    // What appears on tile (5, 5): a static sprite, or an actor of a kind in
    // a state with a heading, or nothing.
    int staticSprite;  // -1: no static
    ActorKind kind;    // ActorKind{}: no actor
    StateId state;
    int heading;
};

// Several rows sit on either side of a difficulty gate: 148 gives nothing at 1 and a patrol at 2,
// 180 needs 3, and 232 changes its sprite at 2 but 233 only at 3. The soldier codes come in fours,
// one for each facing, in the order east, north, west, south: 109 is 108 + 1, so north.
const ObjectCase kObjectCases[] = {
    {"FirstStatic", 1, 0, 436, {}, noState, 0},
    {"LastOfFirstStaticRange", 18, 0, 453, {}, noState, 0},
    {"StaticFromSecondRange", 23, 0, 2, {}, noState, 0},
    {"CodeSeventyTwoAndSeventyFiveShareAnEntry", 75, 0, 454, {}, noState, 0},
    {"StaticBeforeTheSoldiers", 107, 0, 4, {}, noState, 0},
    {"TableAtCode134", 134, 0, 499, {}, noState, 0},
    {"PanelAt228", 228, 0, 481, {}, noState, 0},
    {"LastStatic245", 245, 0, 487, {}, noState, 0},
    {"TrapTable232AtEasy", 232, 1, 467, {}, noState, 0},
    {"TrapTable232AtHard", 232, 2, 483, {}, noState, 0},
    {"TrapTable233AtHard", 233, 2, 467, {}, noState, 0},
    {"TrapTable233AtHardest", 233, 3, 483, {}, noState, 0},
    {"StandingRiflemanNorth", 109, 0, -1, ActorKind::rifleman, riflemanWatch, north},
    {"PatrollingStrikerSouth", 123, 0, -1, ActorKind::striker, strikerPath1, south},
    {"StandingGunnerWest", 128, 0, -1, ActorKind::gunner, gunnerWatch, west},
    {"PatrollingHoundEast", 138, 0, -1, ActorKind::hound, houndPath1, east},
    {"Corpse", 124, 0, -1, ActorKind::inert, riflemanDead, noDirection},
    {"Code148AtDifficulty1", 148, 1, -1, {}, noState, 0},
    {"Code148AtDifficulty2", 148, 2, -1, ActorKind::rifleman, riflemanPath1, east},
    {"Code177AtDifficulty2", 177, 2, -1, ActorKind::hound, houndPath1, south},
    {"Code180AtDifficulty2", 180, 2, -1, {}, noState, 0},
    {"Code180AtDifficulty3", 180, 3, -1, ActorKind::rifleman, riflemanWatch, east},
    {"Code213AtDifficulty3", 213, 3, -1, ActorKind::hound, houndPath1, south},
    {"MarksmanStanding", 216, 0, -1, ActorKind::marksman, marksmanWatch, east},
    {"MarksmanPatrolling239AtDifficulty2", 239, 2, -1, ActorKind::marksman, marksmanPath1, north},
    {"Marksman252AtDifficulty2", 252, 2, -1, {}, noState, 0},
    {"Flamer", 160, 0, -1, ActorKind::flamer, flamerWatch, noDirection},
    {"Colossus", 178, 0, -1, ActorKind::colossus, colossusWatch, noDirection},
    {"Bombardier", 179, 0, -1, ActorKind::bombardier, bombardierWatch, noDirection},
    {"Grenadier", 196, 0, -1, ActorKind::grenadier, grenadierWatch, noDirection},
    {"Overseer", 197, 0, -1, ActorKind::overseer, overseerWatch, noDirection},
    {"Warlord", 214, 0, -1, ActorKind::warlord, warlordWatch, noDirection},
    {"Rocketeer", 215, 0, -1, ActorKind::rocketeer, rocketeerWatch, noDirection},
    {"PhantomVariant11", 226, 0, -1, ActorKind::phantom, phantom3a, east},
    {"Captain249", 249, 0, -1, ActorKind::captain, captainWatch, noDirection},
    {"Captain250AtDifficulty1", 250, 1, -1, {}, noState, 0},
    {"Captain250AtDifficulty2", 250, 2, -1, ActorKind::captain, captainWatch, noDirection},
    {"Captain251AtDifficulty2", 251, 2, -1, {}, noState, 0},
    {"TurnMarker", 93, 3, -1, {}, noState, 0},
    {"ExitMarker", 99, 3, -1, {}, noState, 0},
    {"Code170AtDifficulty3", 170, 3, -1, {}, noState, 0},
    {"Code209AtDifficulty3", 209, 3, -1, {}, noState, 0},
    {"Code260", 260, 3, -1, {}, noState, 0},
};

class ObjectCodeTest : public LevelTest, public ::testing::WithParamInterface<ObjectCase> {};

// Both the static list and the actors are checked for each code, so one that places something
// extra fails as well as one that places nothing.
TEST_P(ObjectCodeTest, PlacesWhatTheCodeNames) {
    const ObjectCase& c = GetParam();
    // Floor from (1, 2) to (9, 8) with (5, 5) at its centre, so a patrol finds a free next tile in
    // each of the four directions.
    DrawWalls({"aaaaaaaaa", "aaaaaaaaa", "aaaaaaaaa", "aaaaaaaaa", "aaaaaaaaa", "aaaaaaaaa", "aaaaaaaaa"}, 1, 2);
    // Build clears the counters in progress but keeps the difficulty, which decides what some
    // codes place.
    progress.difficulty = static_cast<std::int16_t>(c.difficulty);
    PutObject(5, 5, c.code);
    Build();

    const int statics = static_cast<int>(laststatobj - staticList);
    if (c.staticSprite >= 0) {
        ASSERT_EQ(statics, 1);
        EXPECT_EQ(staticList[0].spriteNum, c.staticSprite);
        EXPECT_EQ(staticList[0].tileX, 5);
        EXPECT_EQ(staticList[0].tileY, 5);
    } else {
        EXPECT_EQ(statics, 0);
    }

    const auto actors = Actors();
    if (c.kind != ActorKind{}) {
        ASSERT_EQ(actors.size(), 1u);
        EXPECT_EQ(actors[0]->actorKind, c.kind);
        EXPECT_EQ(actors[0]->currentState, StateOf(c.state));
        EXPECT_EQ(actors[0]->heading, c.heading);
        // The position is compared and not the tile, because a patrol already holds the next tile
        // while it still stands at the centre of this one.
        EXPECT_EQ(actors[0]->posX, TileCentre(5));
        EXPECT_EQ(actors[0]->posY, TileCentre(5));
    } else {
        EXPECT_TRUE(actors.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Dispatch, ObjectCodeTest, ::testing::ValuesIn(kObjectCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelTest, CountersStartFromZeroAndCountSecretsTreasureAndEnemies) {
    DrawWalls({"aaaaaa"});
    // Values left from an earlier level. They would show if Build counted on from them: kills
    // would end at 7 + 1 = 8.
    progress.kills = 7;
    progress.levelTics = 900;
    progress.secretsFound = 2;
    PutObject(1, 1, 98);   // push-wall marker
    PutObject(2, 1, 98);
    PutObject(3, 1, 53);   // entry 48: treasure (kind 10)
    PutObject(4, 1, 108);  // a rifleman
    PutObject(5, 1, 224);  // a phantom: counted and killed at once
    Build();

    EXPECT_EQ(progress.secretTotal, 2);
    EXPECT_EQ(progress.treasureTotal, 1);
    EXPECT_EQ(progress.killTotal, 2);
    EXPECT_EQ(progress.kills, 1);
    EXPECT_EQ(progress.secretsFound, 0);
    EXPECT_EQ(progress.levelTics, 0);
}

TEST_F(LevelTest, ARestoredGameKeepsItsCountersAndPush) {
    DrawWalls({"aaaaaa"});
    restoredFromSave = true;
    // These differ from what the objects below would give on a fresh count, which is 1, 1, 2 and
    // 1, so a reset and a second count would both be noticed.
    progress.secretTotal = 3;
    progress.treasureTotal = 4;
    progress.killTotal = 5;
    progress.kills = 2;
    progress.levelTics = 900;
    movingWallTimer = 40;
    PutObject(1, 1, 98);
    PutObject(3, 1, 53);
    PutObject(4, 1, 108);
    PutObject(5, 1, 224);
    Build();
    restoredFromSave = false;

    EXPECT_EQ(progress.secretTotal, 3);
    EXPECT_EQ(progress.treasureTotal, 4);
    EXPECT_EQ(progress.killTotal, 5);
    EXPECT_EQ(progress.kills, 2);
    EXPECT_EQ(progress.levelTics, 900);
    EXPECT_EQ(movingWallTimer, 40);
    movingWallTimer = 0;
}

TEST_F(LevelTest, DemoPlaybackSeedsTheRandomNumbersAtZero) {
    demoPlayback = true;
    // The map holds no objects, so nothing draws a number after the seeding and moves the index on
    // from 0.
    randomIndex = 99;
    Build();
    demoPlayback = false;
    EXPECT_EQ(randomIndex, 0);
}

// Ambush tiles -------------------------------------------------------------------

struct AmbushCase {
    const char* name;
    const char* rows[3];  // the ambush tile is the centre of the 3 x 3 drawing
    std::uint16_t expected;
};

// The open sides have different areas, which shows the order of choice: south before north and
// east, north before east, and west before east. In the second row north, south and east offer
// 110, 111 and 109, and the south's 111 wins.
const AmbushCase kAmbushCases[] = {
    {"WestBeatsEast", {"###", "b*c", "###"}, 108},
    {"SouthWhenWestIsWall", {"#d#", "#*c", "#e#"}, 111},
    {"NorthWhenWestAndSouthAreWalls", {"#d#", "#*c", "###"}, 110},
    {"EastWhenOnlyEastIsFloor", {"###", "#*c", "###"}, 109},
    {"NothingButWalls", {"###", "#*#", "###"}, 106},
};

class AmbushTest : public LevelTest, public ::testing::WithParamInterface<AmbushCase> {};

TEST_P(AmbushTest, TileTakesANeighboursAreaAndBecomesFloor) {
    const AmbushCase& c = GetParam();
    DrawWalls({c.rows[0], c.rows[1], c.rows[2]}, 10, 10);
    Build();
    EXPECT_EQ(WallCode(11, 11), c.expected);
    // This holds even when no neighbour offers an area: the plane then keeps 106, but the grids
    // must not show it as a wall.
    EXPECT_EQ(tileMap[11][11], 0);
    EXPECT_EQ(actorMap[11][11], kEmptyCell);
}

INSTANTIATE_TEST_SUITE_P(Ambush, AmbushTest, ::testing::ValuesIn(kAmbushCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The soldier must come out with the ambush flag although the ambush code is gone from the plane
// afterwards. Emptying the tile also has to spare the mark of an actor that stands on it.
TEST_F(LevelTest, ASoldierOnAnAmbushTileLiesInWaitInTheWestArea) {
    DrawWalls({"###", "b*c", "###"}, 10, 10);
    PutObject(11, 11, 108);
    Build();

    const auto actors = Actors();
    ASSERT_EQ(actors.size(), 1u);
    EXPECT_NE(actors[0]->actorFlags & kActorAmbush, 0u);
    // The b to the west is code 108, and 108 - 107 = 1. The actor has to carry this area itself,
    // as well as the tile.
    EXPECT_EQ(actors[0]->area, 1);
    EXPECT_EQ(WallCode(11, 11), 108);
    EXPECT_EQ(tileMap[11][11], 0);
    EXPECT_EQ(actorMap[11][11], ActorCellOf(actors[0])) << "the soldier stays marked in its tile";
}

// Column 0 has no tile to its west, the side that otherwise comes before the east, so the area has
// to come from (1, 30).
TEST_F(LevelTest, AmbushTileOnTheMapEdgeIgnoresTheMissingNeighbour) {
    SetWallCode(0, 30, kAmbushCode);
    SetWallCode(1, 30, 112);
    Build();
    EXPECT_EQ(WallCode(0, 30), 112);
}

// The player start -----------------------------------------------------------------

struct StartCase {
    // Each step in the code takes 90 degrees off the angle, which wraps below 0: code 19 is 90, 20
    // is 0, and 21 would be -90, so 270.
    std::uint16_t code;
    int angle;
};

class PlayerStartTest : public LevelTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(PlayerStartTest, PlacesThePlayerFacingItsWay) {
    DrawWalls({"aab", "acb"}, 20, 20);
    // This is the c of the drawing, area 2. The tiles around it are a and b, so a start on the
    // wrong tile would show in the area.
    PutObject(21, 21, GetParam().code);
    Build();

    const ActorObject& player = *playerObject;
    EXPECT_EQ(&player, &objlist[0]);
    EXPECT_EQ(player.actorKind, ActorKind::player);
    EXPECT_EQ(player.angleDeg, GetParam().angle);
    // Written out without TileCentre, which pins the scale itself: 65536 units to a tile and half
    // a tile more, 1376256 + 32768 = 1409024.
    EXPECT_EQ(player.posX, 21 * 65536 + 32768);
    EXPECT_EQ(player.posY, 21 * 65536 + 32768);
    EXPECT_EQ(player.tileX, 21);
    EXPECT_EQ(player.tileY, 21);
    EXPECT_EQ(player.area, 2);
    EXPECT_EQ(player.awake, 1);
    EXPECT_EQ(player.actorFlags, kActorNeverMarked);
    EXPECT_EQ(player.currentState, StateOf(playerWalking));
    EXPECT_EQ(actorMap[21][21], kEmptyCell) << "the player is never marked";
    // The areas that must be false are compared too, so the player's own area is the only one
    // reached at the start.
    for (int area = 0; area < kNumAreas; ++area) EXPECT_EQ(areaReached[area], area == 2) << area;
}

INSTANTIATE_TEST_SUITE_P(Facings, PlayerStartTest,
                         ::testing::Values(StartCase{19, 90}, StartCase{20, 0}, StartCase{21, 270},
                                           StartCase{22, 180}));

TEST_F(LevelTest, AMapWithoutAStartLeavesThePlayerAtTheOrigin) {
    DrawWalls({"bbb"});
    PutObject(2, 1, 108);
    Build();

    // Slot 0 belongs to the player even when the map has no start. A null currentState tells this
    // player from one that was placed.
    EXPECT_EQ(playerObject, &objlist[0]);
    EXPECT_EQ(playerObject->posX, 0);
    EXPECT_EQ(playerObject->posY, 0);
    EXPECT_EQ(playerObject->area, 0);
    EXPECT_EQ(playerObject->currentState, nullptr);
    EXPECT_EQ(Actors().size(), 1u) << "the rest of the level is still built";
}

// Pools ---------------------------------------------------------------------------

TEST_F(LevelTest, TheActorListKeepsOrderThroughRemovals) {
    Build();
    ActorObject* a = GetNewActor();
    ActorObject* b = GetNewActor();
    ActorObject* c = GetNewActor();
    EXPECT_EQ(actorCount, 4);
    EXPECT_EQ(a, &objlist[1]);
    EXPECT_EQ(spawnedActor, c);

    RemoveObj(b);  // from the middle
    EXPECT_EQ(a->nextActor, c);
    EXPECT_EQ(c->prevActor, a);
    // A loop that removes the actor it stands on can therefore still step to the next one.
    EXPECT_EQ(b->nextActor, c) << "a removed actor still leads to its old successor";
    EXPECT_EQ(b->currentState, nullptr);

    RemoveObj(c);  // the tail
    EXPECT_EQ(objListTail, a);
    EXPECT_EQ(a->nextActor, nullptr);
    EXPECT_EQ(actorCount, 2);

    // The free list is last in, first out.
    EXPECT_EQ(GetNewActor(), c);
    EXPECT_EQ(GetNewActor(), b);
    // c was freed last and came back first, then b. With both in use again, the pool goes on to
    // slot 4, which has not been handed out before.
    EXPECT_EQ(GetNewActor(), &objlist[4]);
}

TEST_F(LevelTest, FiveHundredActorsFitAndTheNextEndsTheProgram) {
    Build();
    // Starts at 1 because the player already holds a slot: 499 calls fill the 500.
    for (int i = 1; i < kMaxActors; ++i) GetNewActor();
    EXPECT_EQ(actorCount, 500);
    EXPECT_EQ(objListTail, &objlist[499]);
    EXPECT_EXIT(
        {
            SendOutputToDeathTest();
            GetNewActor();
        },
        ::testing::ExitedWithCode(1), "^GetNewActor: No free spots in objlist!\n");
}

TEST_F(LevelTest, RemovingThePlayerEndsTheProgram) {
    Build();
    EXPECT_EXIT(
        {
            SendOutputToDeathTest();
            RemoveObj(playerObject);
        },
        ::testing::ExitedWithCode(1), "^RemoveObj: Tried to remove the player!\n");
}

TEST_F(LevelTest, NineHundredNinetyNineStaticsFitAndTheThousandthEndsTheProgram) {
    // Sixty to a row from (1, 1). The last, i = 998, goes to (39, 17), so row 30 is free for one
    // more.
    for (int i = 0; i < 999; ++i) PutObject(1 + i % 60, 1 + i / 60, 24);  // entry 19, a blocking decoration
    Build();
    EXPECT_EQ(laststatobj - staticList, 999);

    // Unlike the door tiles, the objects need no second drawing, so one more makes a thousand.
    PutObject(1, 30, 24);
    EXPECT_EXIT(
        {
            SendOutputToDeathTest();
            Build();
        },
        ::testing::ExitedWithCode(1), "^Too many static objects!\n");
}

}  // namespace
