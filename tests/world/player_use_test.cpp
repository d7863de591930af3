// The use command: which tile the player faces, push-walls by facing, the
// items on tables (each row, and refusals that still take the press), the
// exit switch and doors with and without their key.
#include <gtest/gtest.h>

#include <string>

#include "world/player_fixture.h"
#include "world/playeruse.h"
#include "world/statics.h"

namespace {

using playertest::PlayerTest;
using playertest::faceEast;

// A 5 x 5 room of area 1 ('b'); the player stands in its middle, (5, 5).
constexpr std::initializer_list<const char*> kRoom = {
    "#######",
    "#bbbbb#",
    "#bbbbb#",
    "#bbbbb#",
    "#bbbbb#",
    "#bbbbb#",
    "#######",
};

// Shared base for the use tests. Drawn at (2, 2), kRoom has its walls in columns and rows 2 and 8,
// so the tile the player faces from (5, 5) is one step away: (6, 5) east, (5, 4) north, since y
// grows southward.
class Use : public PlayerTest {
protected:
    // The angle goes in after Build, which creates the player from object 20 facing east; set
    // earlier, it would have no player to apply to. Statics are placed after this call, so the
    // first one becomes staticList[0].
    void BuildRoom(int angle) {
        DrawWalls(kRoom, 2, 2);
        PutObject(5, 5, 20);
        Build();
        Player().angleDeg = static_cast<std::int16_t>(angle);
    }
    // One frame with use pressed (held from this frame on if repeated).
    void PressUse() { Frame({{buttonUse}}); }
};

// Push-walls by facing -----------------------------------------------------------------

struct PushCase {
    // Degrees counterclockwise from east: 0 is east, 90 north, 180 west, 270 south.
    int angle;
    int wallX, wallY;
    // Index into kPushStepX and kPushStepY: 0 north, 1 east, 2 south, 3 west.
    int dir;
};

class PushByFacing : public Use, public ::testing::WithParamInterface<PushCase> {};

// Does not use BuildRoom, because the block's wall code and its marker must be on the map before
// Build reads it.
TEST_P(PushByFacing, PushesTheFacedWallAwayFromThePlayer) {
    const PushCase& c = GetParam();
    DrawWalls(kRoom, 2, 2);
    SetWallCode(c.wallX, c.wallY, 3);
    PutObject(c.wallX, c.wallY, kPushWallMarker);
    PutObject(5, 5, 20);
    Build();
    Player().angleDeg = static_cast<std::int16_t>(c.angle);

    PressUse();
    // A nonzero timer means a block is under way; without one the movingWall values below would
    // say nothing, so the test stops here.
    ASSERT_NE(movingWallTimer, 0);
    EXPECT_EQ(movingWallDir, c.dir);
    EXPECT_EQ(movingWallX, c.wallX);
    EXPECT_EQ(movingWallY, c.wallY);
    // 64 marks a tile held by the moving block. At 90 degrees the block at (5, 4) steps by
    // direction 0 to (5, 3), still inside the room and therefore free to enter.
    EXPECT_EQ(tileMap[c.wallX + kPushStepX[c.dir]][c.wallY + kPushStepY[c.dir]], 64);
    EXPECT_EQ(progress.secretsFound, 1);
    EXPECT_STREQ(progress.messageText, "You found a Pushwall!");
}

// The angles sit on both sides of the sector borders: 45 to 134 is north, 135 to 224 west, 225 to
// 315 south, and 316 round through 0 to 44 east. The sectors are not equal: south spans 91 whole
// degrees and east 89, so rounding them to an even 90 would fail at 315.
INSTANTIATE_TEST_SUITE_P(Facings, PushByFacing,
                         ::testing::Values(PushCase{90, 5, 4, 0}, PushCase{45, 5, 4, 0}, PushCase{134, 5, 4, 0},
                                           PushCase{135, 4, 5, 3}, PushCase{224, 4, 5, 3},
                                           PushCase{225, 5, 6, 2}, PushCase{315, 5, 6, 2},
                                           PushCase{316, 6, 5, 1}, PushCase{0, 6, 5, 1}, PushCase{44, 6, 5, 1}));

// Table items ----------------------------------------------------------------------------

struct TableCase {
    const char* name;
    int entry;  // item-table entry placed on the faced tile
    // Before
    std::int16_t health, ammo, beltAmmo;
    std::int32_t weapon;
    int difficulty;
    bool plain;
    // After
    std::int16_t healthAfter, ammoAfter, beltAfter;
    // A value per key, not a count: entry 82 gives 1 and entry 83 alone gives 2.
    std::uint16_t keysAfter;
    std::int32_t bestAfter, weaponAfter;
    const char* message;  // "" when refused
    // The table's picture after the press. A refused item keeps the sprite it had, so it can still
    // be taken later.
    std::int16_t spriteAfter;
    // 18 when something was gained; 0 for a refusal, a lamp or the booby trap.
    std::int32_t bonusFlash;
    // 2 when the trap kills, otherwise 0.
    std::int32_t exitReason;
};

class TableItems : public Use, public ::testing::WithParamInterface<TableCase> {};

// Gains stop at a cap: a belt of 190 plus 75 shots ends at 200, and 90 bullets plus 25 end at 99.
// The trap costs 30 health, but at difficulty 0 a quarter of that rounded down, so 100 becomes 93.
TEST_P(TableItems, TakeThePressAndGiveWhatTheRowSays) {
    const TableCase& c = GetParam();
    BuildRoom(0);
    PlaceStatic(6, 5, c.entry);
    // The only static in the room, held by reference so that the sprite check below sees the
    // change made by the press.
    StaticObject& table = staticList[0];
    progress.health = c.health;
    progress.ammo = c.ammo;
    progress.beltAmmo = c.beltAmmo;
    progress.weapon = c.weapon;
    // Stays 1 even in the row that starts with weapon 0 in hand, which is how that row can tell
    // that new bullets bring the chosen weapon back.
    progress.chosenWeapon = 1;
    progress.difficulty = static_cast<std::int16_t>(c.difficulty);
    // Must follow BuildRoom, because building a level sets this flag from the map.
    levelPlainMode = c.plain ? 1 : 0;

    PressUse();
    // Checked for refusals too: the button counts as already held, so the following frames do not
    // see a new press.
    EXPECT_TRUE(buttonsPrev[buttonUse]) << "the press is taken";
    EXPECT_EQ(progress.health, c.healthAfter);
    EXPECT_EQ(progress.ammo, c.ammoAfter);
    EXPECT_EQ(progress.beltAmmo, c.beltAfter);
    EXPECT_EQ(progress.keys, c.keysAfter);
    EXPECT_EQ(progress.bestWeapon, c.bestAfter);
    EXPECT_EQ(progress.weapon, c.weaponAfter);
    EXPECT_STREQ(progress.messageText, c.message);
    EXPECT_EQ(table.spriteNum, c.spriteAfter);
    EXPECT_EQ(bonusFlash, c.bonusFlash);
    EXPECT_EQ(exitReason, c.exitReason);

    // Holding the button does not take the table twice.
    const GameProgress after = progress;
    Frames(3, {{buttonUse}});
    EXPECT_EQ(progress.health, after.health);
    EXPECT_EQ(progress.ammo, after.ammo);
    EXPECT_EQ(progress.beltAmmo, after.beltAmmo);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Rows, TableItems,
    ::testing::Values(
        //        name                         entry  hp  ammo belt wpn diff plain    hp  ammo belt keys best wpn  message                             after flash exit
        TableCase{"BeltBoxUpToTheCap",           80, 100,  8, 190, 1, 2, false,  100,  8, 200, 0, 1, 1, "75 Gatling Gun shots obtained!",  475, 18, 0},
        TableCase{"BeltBoxRefusedWhenFull",      80, 100,  8, 200, 1, 2, false,  100,  8, 200, 0, 1, 1, "",                                467,  0, 0},
        TableCase{"SmallBelt",                   99, 100,  8,   0, 1, 2, false,  100,  8,  15, 0, 1, 1, "15 Gatling Gun shots obtained.",  459, 18, 0},
        TableCase{"GatlingGun",                  98, 100,  8,   0, 1, 2, false,  100,  8,  50, 0, 3, 3, "Gatling gun!!!!!!!",              459, 18, 0},
        TableCase{"GatlingGunInPlainModeBullets",98, 100,  8,   0, 1, 2, true,   100, 14,   0, 0, 3, 3, "Gatling gun!!!!!!!",              459, 18, 0},
        TableCase{"BoobyTrap",                   93, 100,  8,   0, 1, 2, false,   70,  8,   0, 0, 1, 1, "Booby-trapped!",                  475,  0, 0},
        TableCase{"BoobyTrapAtDifficultyZero",   93, 100,  8,   0, 1, 0, false,   93,  8,   0, 0, 1, 1, "Booby-trapped!",                  475,  0, 0},
        TableCase{"BoobyTrapKills",              93,  30,  8,   0, 1, 2, false,    0,  8,   0, 0, 1, 1, "Booby-trapped!",                  475,  0, 2},
        TableCase{"FirstKey",                    82, 100,  8,   0, 1, 2, false,  100,  8,   0, 1, 1, 1, "Got a key from a table.",         468, 18, 0},
        TableCase{"SecondKey",                   83, 100,  8,   0, 1, 2, false,  100,  8,   0, 2, 1, 1, "Got a key from a table.",         468, 18, 0},
        TableCase{"FoodUpToTheCap",              84,  95,  8,   0, 1, 2, false,  100,  8,   0, 0, 1, 1, "Got food from a table.",          468, 18, 0},
        TableCase{"FoodRefusedAtFullHealth",     84, 100,  8,   0, 1, 2, false,  100,  8,   0, 0, 1, 1, "",                                471,  0, 0},
        TableCase{"Medkit",                      85,  50,  8,   0, 1, 2, false,   75,  8,   0, 0, 1, 1, "Got a medkit from a table.",      468, 18, 0},
        TableCase{"MedkitRefusedAtFullHealth",   85, 100,  8,   0, 1, 2, false,  100,  8,   0, 0, 1, 1, "",                                472,  0, 0},
        TableCase{"AmmoUpToTheCap",              86, 100, 90,   0, 1, 2, false,  100, 99,   0, 0, 1, 1, "Got 25 ammo from a table.",       468, 18, 0},
        TableCase{"AmmoRefusedWhenFull",         86, 100, 99,   0, 1, 2, false,  100, 99,   0, 0, 1, 1, "",                                473,  0, 0},
        // Out of bullets in plain mode the hand weapon was put in hand; bullets
        // bring back the weapon the player chose.
        TableCase{"AmmoBringsBackTheChosenWeapon",86, 100,  0,   0, 0, 2, true,   100, 25,   0, 0, 1, 1, "Got 25 ammo from a table.",       468, 18, 0},
        // A lamp takes the press and does nothing.
        TableCase{"PlainStatic",                 10, 100,  8,   0, 1, 2, false,  100,  8,   0, 0, 1, 1, "",                                446,  0, 0}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(Use, BoobyTrapKillsWithNoKillerAndClearsWhoHurtLast) {
    BuildRoom(0);
    PlaceStatic(6, 5, 93);
    // Both pointers start non-null, so the null checks below prove that the trap cleared them.
    lastHurtBy = playerObject;  // anything
    killer = playerObject;
    progress.health = 10;
    PressUse();
    EXPECT_EQ(exitReason, 2);
    EXPECT_EQ(killer, nullptr);
    EXPECT_EQ(lastHurtBy, nullptr);
    // The flash equals the trap's full 30 points, not the 10 health that were left.
    EXPECT_EQ(damageFlash, 30);
}

// With victory set the trap leaves health at 100 but still writes its message. UseCommand is
// called directly, so the rest of a frame plays no part in the result.
TEST_F(Use, BoobyTrapAfterTheGameIsWonOnlyShowsItsMessage) {
    BuildRoom(0);
    PlaceStatic(6, 5, 93);
    progress.victory = 1;
    UseCommand();
    EXPECT_EQ(progress.health, 100);
    EXPECT_STREQ(progress.messageText, "Booby-trapped!");
}

// The search stops at the first static on the tile, whether or not it gives anything. The key is
// second in the list and is not reached by any of the four presses.
TEST_F(Use, TheFirstStaticOnTheTileTakesThePressAndTheNextWaitsForANewOne) {
    BuildRoom(0);
    PlaceStatic(6, 5, 85);  // a medkit, refused at full health
    PlaceStatic(6, 5, 82);  // a key under it
    PressUse();
    EXPECT_EQ(progress.keys, 0);
    // A frame without the button releases it; otherwise the next PressUse would count as holding.
    Frame({});
    PressUse();
    EXPECT_EQ(progress.keys, 0);  // the medkit is still first and still refused
    // Below full health the medkit is accepted: 50 plus 25 gives 75.
    progress.health = 50;
    Frame({});
    PressUse();
    EXPECT_EQ(progress.health, 75);
    EXPECT_EQ(progress.keys, 0);
    Frame({});
    PressUse();  // the emptied table (468) is first now and takes the press
    EXPECT_EQ(progress.keys, 0);
}

// The exit switch ---------------------------------------------------------------------------

struct SwitchCase {
    const char* name;
    int angle;
    int switchX, switchY;
    std::uint16_t floorCode;  // under the player
    // 1 for the normal exit, 9 for the secret one, 0 when the switch does not react.
    std::int32_t exitReason;
};

class ExitSwitch : public Use, public ::testing::WithParamInterface<SwitchCase> {};

// Wall code 21 is the unused switch, which turns into 22 when worked. The floor code is written
// after DrawWalls, which would otherwise overwrite it, and before Build.
TEST_P(ExitSwitch, WorksOnlyFacingEastOrWestAndPicksTheSecretExitByTheFloor) {
    const SwitchCase& c = GetParam();
    DrawWalls(kRoom, 2, 2);
    SetWallCode(c.switchX, c.switchY, 21);
    SetWallCode(5, 5, c.floorCode);
    PutObject(5, 5, 20);
    Build();
    Player().angleDeg = static_cast<std::int16_t>(c.angle);

    PressUse();
    EXPECT_EQ(exitReason, c.exitReason);
    EXPECT_EQ(tileMap[c.switchX][c.switchY], c.exitReason != 0 ? 22 : 21);
    // Unlike a refused table, a switch faced from the north or south side does not take the press.
    EXPECT_EQ(buttonsPrev[buttonUse], c.exitReason != 0);
}

// The two idle cases use different floors, 108 and 107, so neither floor code lets a switch work
// along the north-south axis.
INSTANTIATE_TEST_SUITE_P(
    Facings, ExitSwitch,
    ::testing::Values(SwitchCase{"East", 0, 6, 5, 108, 1}, SwitchCase{"West", 180, 4, 5, 108, 1},
                      SwitchCase{"EastFromTheSecretExitFloor", 0, 6, 5, 107, 9},
                      SwitchCase{"WestFromTheSecretExitFloor", 180, 4, 5, 107, 9},
                      SwitchCase{"NorthDoesNothing", 90, 5, 4, 108, 0},
                      SwitchCase{"SouthDoesNothing", 270, 5, 6, 107, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Doors -------------------------------------------------------------------------------------

struct DoorCase {
    const char* name;
    char door;  // legend glyph
    std::uint16_t keys;
    // The door's state after the single frame of the press: a door that accepts it is already
    // opening, a locked one stays closed.
    std::int32_t action;
    const char* message;
};

class UseDoorCase : public Use, public ::testing::WithParamInterface<DoorCase> {};

// Drawn at (2, 4), the middle row lies at y = 5 and its fifth glyph, the door, at x = 6, directly
// in front of the player facing east.
TEST_P(UseDoorCase, OpensWithTheRightKeyOnly) {
    const DoorCase& c = GetParam();
    const std::string row = std::string("#bbb") + c.door + "cc#";
    DrawWalls({"########", row.c_str(), "########"}, 2, 4);
    PutObject(5, 5, 20);
    Build();
    progress.keys = c.keys;
    PressUse();
    // Guards the read of doorList[0] below.
    ASSERT_EQ(doorCount, 1);
    EXPECT_EQ(doorList[0].doorAction, c.action);
    EXPECT_STREQ(progress.messageText, c.message);
}

// Door 'D' wants key value 1. Holding the other key, value 2, is not enough.
INSTANTIATE_TEST_SUITE_P(
    Locks, UseDoorCase,
    ::testing::Values(DoorCase{"Plain", '|', 0, doorOpening, ""},
                      DoorCase{"LockedWithoutTheKey", 'D', 2, doorClosed, "This door is locked."},
                      DoorCase{"LockedWithTheKey", 'D', 1, doorOpening, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Were a held button read as repeated presses, the open door would be told to close during the 80
// frames. The empty frame afterwards is what makes the second PressUse a new press.
TEST_F(Use, HoldingUseWorksADoorOnceAndANewPressClosesIt) {
    DrawWalls({"########", "#bbb|cc#", "########"}, 2, 4);
    PutObject(5, 5, 20);
    Build();
    PressUse();
    Frames(80, {{buttonUse}});  // held throughout: the door opens fully and stays open
    EXPECT_EQ(doorList[0].doorAction, doorOpen);
    Frame({});
    PressUse();
    EXPECT_EQ(doorList[0].doorAction, doorClosing);
}

// Statics are looked up before doors, and even a lamp that gives nothing ends the command, so the
// unlocked door at (6, 5) does not start to open.
TEST_F(Use, AStaticOnTheDoorTileTakesThePressBeforeTheDoor) {
    DrawWalls({"########", "#bbb|cc#", "########"}, 2, 4);
    PutObject(5, 5, 20);
    Build();
    PlaceStatic(6, 5, 10);  // a lamp hanging in the doorway
    PressUse();
    EXPECT_EQ(doorList[0].doorAction, doorClosed);
}

}  // namespace
