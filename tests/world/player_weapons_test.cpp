// The weapons: choosing one, the pace of each weapon's attack with the button
// held, running out of ammunition, the guns' hit roll by distance, which
// actor a shot goes to, and the hand weapon's reach.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "world/player_fixture.h"
#include "world/weapons.h"

namespace {

using playertest::PlayerTest;

// A corridor 14 tiles long, area 1, with the player at its west end (2, 5)
// facing east.
constexpr std::initializer_list<const char*> kCorridor = {
    "################",
    "#bbbbbbbbbbbbbb#",
    "#bbbbbbbbbbbbbb#",
    "#bbbbbbbbbbbbbb#",
    "################",
};

class Weapons : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        DrawWalls(kCorridor, 1, 3);
        PutObject(2, 5, 20);
        Build();
        Frame({});  // settles the fine position the line test starts from
    }
    static void Arm(int weapon) {
        progress.bestWeapon = 3;
        progress.weapon = weapon;
        progress.chosenWeapon = weapon;
    }
};

// Choosing ------------------------------------------------------------------------------

struct ChoiceCase {
    const char* name;
    std::int32_t best;
    std::int32_t weapon;
    int button;
    bool plainWithoutAmmo;
    std::int32_t chosen;
};

class Choice : public Weapons, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(Choice, NeverGoesBeyondTheBestWeapon) {
    const ChoiceCase& c = GetParam();
    progress.bestWeapon = c.best;
    progress.weapon = c.weapon;
    progress.chosenWeapon = c.weapon;
    if (c.plainWithoutAmmo) {
        levelPlainMode = 1;
        progress.ammo = 0;
    }
    Frame({{c.button}});
    EXPECT_EQ(progress.weapon, c.chosen);
    EXPECT_EQ(progress.chosenWeapon, c.chosen);
    Frame({{c.button}});  // held: the next and previous buttons step once per press
    EXPECT_EQ(progress.weapon, c.chosen);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, Choice,
    ::testing::Values(ChoiceCase{"Next", 2, 1, buttonNextWeapon, false, 2},
                      ChoiceCase{"NextWrapsPastTheBest", 2, 2, buttonNextWeapon, false, 0},
                      ChoiceCase{"PreviousWrapsToTheBest", 3, 0, buttonPrevWeapon, false, 3},
                      ChoiceCase{"Previous", 3, 1, buttonPrevWeapon, false, 0},
                      ChoiceCase{"WeaponButtonBeyondTheBest", 2, 1, buttonWeapon4, false, 1},
                      ChoiceCase{"WeaponButtonOfTheBest", 2, 1, buttonWeapon3, false, 2},
                      ChoiceCase{"HandWeaponButton", 1, 1, buttonWeapon1, false, 0},
                      ChoiceCase{"NothingInPlainModeWithoutBullets", 3, 0, buttonNextWeapon, true, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Pace of fire --------------------------------------------------------------------------------

struct PaceCase {
    const char* name;
    std::int32_t weapon;
    int tics;    // per frame
    int frames;  // the button held throughout
    int shots;
};

class Pace : public Weapons, public ::testing::WithParamInterface<PaceCase> {};

TEST_P(Pace, ShotsWhileTheButtonIsHeld) {
    const PaceCase& c = GetParam();
    Arm(c.weapon);
    progress.ammo = 99;
    progress.beltAmmo = 200;
    Frame({{buttonAttack}});  // the press starts the attack
    for (int i = 0; i < c.frames; ++i) Frame({{buttonAttack}}, c.tics);
    const int used = (99 - progress.ammo) + (200 - progress.beltAmmo);
    EXPECT_EQ(used, c.shots);
}

// After the press the attack's frames end every 6 tics; the first shot comes
// 12 tics in. So 132 tics of holding are 21 codes past the first shot's.
INSTANTIATE_TEST_SUITE_P(
    Weapons, Pace,
    ::testing::Values(PaceCase{"PistolFiresOncePerPress", pistol, 1, 132, 1},
                      PaceCase{"MachineGunEveryTwelveTics", machineGun, 1, 132, 11},
                      PaceCase{"GatlingGunTwiceEveryTwelveTics", gatlingGun, 1, 132, 21},
                      PaceCase{"GatlingGunInFourTicFrames", gatlingGun, 4, 33, 21},
                      PaceCase{"GatlingGunInTenTicFrames", gatlingGun, 10, 12, 19},
                      PaceCase{"HandWeaponUsesNothing", handWeapon, 1, 132, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Weapons, ReleasingTheButtonEndsTheBurstAndTheAttack) {
    Arm(gatlingGun);
    progress.beltAmmo = 200;
    Frame({{buttonAttack}});
    Frames(30, {{buttonAttack}});
    const std::int16_t belt = progress.beltAmmo;
    Frames(30, {});
    // The frames already under way still shoot (a fire frame and the
    // repeat-and-fire frame after it); then the burst stops.
    EXPECT_LE(belt - progress.beltAmmo, 2);
    EXPECT_EQ(Player().currentState, StateOf(playerWalking));
    EXPECT_EQ(progress.attackFrame, 0);
    EXPECT_EQ(progress.weaponFrame, 0);
}

TEST_F(Weapons, ABeltRunningOutEndsTheBurstAndKeepsTheGun) {
    Arm(gatlingGun);
    progress.beltAmmo = 3;
    Frame({{buttonAttack}});
    Frames(100, {{buttonAttack}});
    EXPECT_EQ(progress.beltAmmo, 0);
    EXPECT_EQ(Player().currentState, StateOf(playerWalking));
    EXPECT_EQ(progress.weapon, gatlingGun);
    // Without ammunition a new press does not start an attack.
    Frame({});
    Frame({{buttonAttack}});
    EXPECT_EQ(Player().currentState, StateOf(playerWalking));
}

TEST_F(Weapons, InPlainModeTheLastBulletPutsTheHandWeaponInHand) {
    Arm(machineGun);
    levelPlainMode = 1;
    progress.ammo = 2;
    Frame({{buttonAttack}});
    Frames(100, {{buttonAttack}});
    EXPECT_EQ(progress.ammo, 0);
    EXPECT_EQ(progress.weapon, handWeapon);
    EXPECT_EQ(progress.chosenWeapon, machineGun);
}

TEST_F(Weapons, APressDuringTheAttackIsDroppedAndAChosenWeaponComesAtItsEnd) {
    Arm(pistol);
    progress.ammo = 50;
    Frame({{buttonAttack}});
    Frames(3, {});
    Frame({{buttonAttack, buttonUse}});  // a fresh press in the middle of the attack
    EXPECT_FALSE(buttonsDown[buttonAttack]);
    EXPECT_FALSE(buttonsDown[buttonUse]);
    progress.chosenWeapon = machineGun;  // as a pickup would choose it
    Frames(30, {});
    EXPECT_EQ(progress.ammo, 49);
    EXPECT_EQ(progress.weapon, machineGun);
}

// Hit roll ---------------------------------------------------------------------------------------

struct RollCase {
    const char* name;
    int distance;  // tiles east of the player
    int minFirst, maxFirst;  // the first random byte lies in this range
    int divisor;   // damage = the byte used / divisor; 0: a miss
    bool secondByte;  // the damage comes from a second byte
};

class HitRoll : public Weapons, public ::testing::WithParamInterface<RollCase> {};

TEST_P(HitRoll, DependsOnTheDistanceInTiles) {
    const RollCase& c = GetParam();
    Arm(pistol);
    ActorObject* target = TargetAt(2 + c.distance, 5);
    const int first = PrimeRandom([&](int b) { return b >= c.minFirst && b <= c.maxFirst; });
    const int second = randomTable[(randomIndex + 2) & 255];
    FireHitscan(playerObject);
    const int damage = c.divisor == 0 ? 0 : (c.secondByte ? second : first) / c.divisor;
    EXPECT_EQ(target->hitPoints, 1000 - damage);
    EXPECT_TRUE(noiseHeard);
}

INSTANTIATE_TEST_SUITE_P(
    Distances, HitRoll,
    ::testing::Values(RollCase{"AdjacentQuarterOfTheByte", 1, 0, 255, 4, false},
                      RollCase{"ThreeTilesSixthOfTheByte", 3, 0, 255, 6, false},
                      RollCase{"FiveTilesHitsFromSixty", 5, 60, 255, 6, true},
                      RollCase{"FiveTilesMissesBelowSixty", 5, 0, 59, 0, false},
                      RollCase{"FourTilesHitsFromFortyEight", 4, 48, 59, 6, true},
                      RollCase{"TwelveTilesMissesBelowOneHundredFortyFour", 12, 0, 143, 0, false},
                      RollCase{"TwelveTilesHitsFromOneHundredFortyFour", 12, 144, 255, 6, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Which actor a shot goes to ------------------------------------------------------------------

struct AimCase {
    const char* name;
    std::uint32_t flags;
    int screenOffset;  // from the aim's centre column
    bool hit;
};

class Aim : public Weapons, public ::testing::WithParamInterface<AimCase> {};

TEST_P(Aim, OnlyShootableActorsDrawnInsideTheWindowAreHit) {
    const AimCase& c = GetParam();
    Arm(pistol);
    ActorObject* target = TargetAt(4, 5);
    target->actorFlags = c.flags;
    target->screenX = static_cast<std::int16_t>(playertest::kAimCentre + c.screenOffset);
    PrimeRandom([](int b) { return b >= 8; });
    FireHitscan(playerObject);
    EXPECT_EQ(target->hitPoints < 1000, c.hit);
}

constexpr int kHalf = playertest::kAimHalfWidth;
INSTANTIATE_TEST_SUITE_P(
    Targets, Aim,
    ::testing::Values(AimCase{"InTheMiddle", kActorShootable | kActorVisible, 0, true},
                      AimCase{"JustInsideTheWindow", kActorShootable | kActorVisible, kHalf - 1, true},
                      AimCase{"AtTheWindowsEdge", kActorShootable | kActorVisible, kHalf, false},
                      AimCase{"JustInsideOnTheLeft", kActorShootable | kActorVisible, -(kHalf - 1), true},
                      AimCase{"NotDrawnLastFrame", kActorShootable, 0, false},
                      AimCase{"NotShootable", kActorVisible, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Weapons, TheNearestInAimTakesTheShotEvenBehindAWallAndNoOneElseDoes) {
    Arm(pistol);
    ActorObject* near = TargetAt(8, 5, 0x30000);
    ActorObject* far = TargetAt(9, 4, 0x50000);
    // A pillar just in front of the near one; the far one is in the clear.
    tileMap[7][5] = 1;
    PrimeRandom([](int b) { return b >= 120; });
    FireHitscan(playerObject);
    EXPECT_EQ(near->hitPoints, 1000);
    EXPECT_EQ(far->hitPoints, 1000);

    tileMap[7][5] = 0;
    PrimeRandom([](int b) { return b >= 120; });
    FireHitscan(playerObject);
    EXPECT_LT(near->hitPoints, 1000);
    EXPECT_EQ(far->hitPoints, 1000);
}

TEST_F(Weapons, AClosedDoorStopsTheShotAndAnOpenOneLetsItThrough) {
    // A door across the corridor at column 6, row 5.
    CreateDoor(6, 5, true, 0);
    ActorObject* target = TargetAt(9, 5);
    Arm(pistol);
    PrimeRandom([](int b) { return b >= 120; });
    FireHitscan(playerObject);
    EXPECT_EQ(target->hitPoints, 1000);
    doorSlide[0] = 0xFFFF;
    PrimeRandom([](int b) { return b >= 120; });
    FireHitscan(playerObject);
    EXPECT_LT(target->hitPoints, 1000);
}

// The hand weapon -------------------------------------------------------------------------------

struct StrikeCase {
    const char* name;
    std::int32_t depth;
    bool hit;
};

class Strike : public Weapons, public ::testing::WithParamInterface<StrikeCase> {};

TEST_P(Strike, ReachesTheNearestActorInAimWithinItsDepth) {
    const StrikeCase& c = GetParam();
    ActorObject* target = TargetAt(3, 5, c.depth);
    const int byte = PrimeRandom([](int b) { return b >= 16; });
    StrikeWithHandWeapon();
    EXPECT_EQ(target->hitPoints, c.hit ? 1000 - (byte >> 4) : 1000);
    EXPECT_EQ(noiseHeard, c.hit);  // a blow that lands is heard; a swing is not
}

INSTANTIATE_TEST_SUITE_P(Depths, Strike,
                         ::testing::Values(StrikeCase{"Close", 0x8000, true}, StrikeCase{"AtItsReach", kStrikeReach, true},
                                           StrikeCase{"JustBeyond", kStrikeReach + 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Weapons, TheHandWeaponStrikesOnItsSecondFrame) {
    Arm(handWeapon);
    ActorObject* target = TargetAt(3, 5, 0x8000);
    PrimeRandom([](int b) { return b >= 16; });
    Frame({{buttonAttack}});
    Frames(11, {});
    EXPECT_EQ(target->hitPoints, 1000);
    Frame({});
    EXPECT_LT(target->hitPoints, 1000);
}

}  // namespace
