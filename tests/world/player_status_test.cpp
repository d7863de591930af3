// Health, score and lives: the damage rule by difficulty and at death, the
// extra life every 40000 points, and the caps of the awards.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "frame/playloop.h"
#include "world/playerstatus.h"
#include "world/world.h"

namespace {

// Checks the rules for damage, healing, score, lives, weapons, keys and ammunition by calling the
// status functions directly, with no level built. Those functions work on globals: the progress
// record, the exit reason, the killer, the last attacker and the damage flash. The fixture
// therefore resets them before each test, and a test then overwrites just the fields its rule
// depends on. Damage and score run from tables whose rows hold the state before, the input and the
// expected state after; the other rules are short call sequences where later steps build on
// earlier ones.
class Status : public ::testing::Test {
protected:
    void SetUp() override {
        // Clears every field first, so score, keys, ammunition and victory left by an earlier test
        // cannot leak in; the assignments below must follow it.
        progress = GameProgress{};
        progress.health = 100;
        progress.lives = 3;
        progress.nextExtraLife = 40000;
        progress.bestWeapon = 1;
        progress.weapon = 1;
        progress.chosenWeapon = 1;
        progress.difficulty = 2;
        exitReason = 0;
        killer = nullptr;
        lastHurtBy = nullptr;
        ResetFlashes();
    }
};

// Damage ------------------------------------------------------------------------------------

struct HurtCase {
    const char* name;
    int difficulty;
    std::int16_t health;
    // Damage as dealt, before the difficulty scales it.
    int points;
    bool won;
    std::int16_t healthAfter;
    // 0 while the player survives, 2 in the rows where the hit kills.
    std::int32_t exitReason;
    // The scaled damage, not the health really lost: 45 points against 10 health still flash 45.
    std::int32_t flash;
};

class Hurt : public Status, public ::testing::WithParamInterface<HurtCase> {};

TEST_P(Hurt, TakesHealthByDifficultyAndKillsAtZero) {
    const HurtCase& c = GetParam();
    progress.difficulty = static_cast<std::int16_t>(c.difficulty);
    progress.health = c.health;
    progress.victory = c.won ? 1 : 0;
    // Only the slot's address matters, as it is compared with the recorded pointers.
    ActorObject* attacker = &objlist[7];

    HurtPlayer(c.points, attacker);
    EXPECT_EQ(progress.health, c.healthAfter);
    EXPECT_EQ(exitReason, c.exitReason);
    EXPECT_EQ(killer, c.exitReason == 2 ? attacker : nullptr);
    EXPECT_EQ(lastHurtBy, attacker);  // even once the game is won
    EXPECT_EQ(damageFlash, c.flash);
}

// Difficulty 0 divides by four and drops the fraction: 30 points become 7, leaving 93, and 3
// points become 0.
INSTANTIATE_TEST_SUITE_P(
    Rules, Hurt,
    ::testing::Values(HurtCase{"Normal", 2, 100, 30, false, 70, 0, 30},
                      HurtCase{"DifficultyZeroTakesAQuarter", 0, 100, 30, false, 93, 0, 7},
                      HurtCase{"DifficultyOneTakesAll", 1, 100, 30, false, 70, 0, 30},
                      HurtCase{"ExactlyToZeroKills", 3, 30, 30, false, 0, 2, 30},
                      HurtCase{"BelowZeroStopsAtZero", 3, 10, 45, false, 0, 2, 45},
                      HurtCase{"AQuarterOfThreeIsNothing", 0, 100, 3, false, 100, 0, 0},
                      HurtCase{"NothingOnceWon", 2, 10, 45, true, 10, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Status, RestoringHealthStopsAtOneHundred) {
    progress.health = 95;
    RestoreHealth(25);
    EXPECT_EQ(progress.health, 100);
    // 95 + 25 had to be cut to 100; 40 + 25 shows that a gift below the cap arrives whole.
    progress.health = 40;
    RestoreHealth(25);
    EXPECT_EQ(progress.health, 65);
}

// Score and extra lives ----------------------------------------------------------------------

struct ScoreCase {
    const char* name;
    std::int32_t score;
    // Set apart from the score, since each threshold passed moves it on by 40000.
    std::int32_t nextLife;
    std::int16_t lives;
    std::int32_t points;
    std::int32_t scoreAfter;
    std::int32_t nextLifeAfter;
    std::int16_t livesAfter;
};

class Score : public Status, public ::testing::WithParamInterface<ScoreCase> {};

TEST_P(Score, GivesALifeForEveryThresholdPassed) {
    const ScoreCase& c = GetParam();
    progress.score = c.score;
    progress.nextExtraLife = c.nextLife;
    progress.lives = c.lives;
    AddScore(c.points);
    EXPECT_EQ(progress.score, c.scoreAfter);
    EXPECT_EQ(progress.nextExtraLife, c.nextLifeAfter);
    EXPECT_EQ(progress.lives, c.livesAfter);
}

// Adding 5000 to a score of kTop - 10 would overflow 32 bits, as would adding 40000 to a threshold
// of kTop - 20000.
constexpr std::int32_t kTop = std::numeric_limits<std::int32_t>::max();
// Reaching a threshold exactly counts. 35000 + 50000 = 85000 passes both 40000 and 80000, so two
// lives are given and the next is due at 120000. At nine lives the threshold still advances. At
// the top, score and threshold both end on kTop, yet just one life is given.
INSTANTIATE_TEST_SUITE_P(
    Thresholds, Score,
    ::testing::Values(ScoreCase{"JustShort", 39000, 40000, 3, 999, 39999, 40000, 3},
                      ScoreCase{"ExactlyOnTheThreshold", 39000, 40000, 3, 1000, 40000, 80000, 4},
                      ScoreCase{"TwoThresholdsAtOnce", 35000, 40000, 3, 50000, 85000, 120000, 5},
                      ScoreCase{"LivesStopAtNine", 79000, 80000, 9, 5000, 84000, 120000, 9},
                      // A restored game near the top of the range: the score
                      // stops there and the next life stays out of reach.
                      ScoreCase{"NearTheTopOfTheRange", kTop - 10, kTop - 20000, 3, 5000, kTop, kTop, 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Status, AnExtraLifeNeverMakesMoreThanNine) {
    // One below the cap, so the first award reaches nine and the second must change nothing.
    progress.lives = 8;
    AwardExtraLife();
    EXPECT_EQ(progress.lives, 9);
    AwardExtraLife();
    EXPECT_EQ(progress.lives, 9);
}

// Weapons, keys and ammunition ----------------------------------------------------------------

TEST_F(Status, OnlyABetterWeaponIsTakenIntoHand) {
    progress.weapon = 0;  // the player chose the hand weapon
    // Weapon 1 is already the best owned, so the hand weapon stays selected.
    AwardWeapon(1);
    EXPECT_EQ(progress.weapon, 0);
    AwardWeapon(2);
    EXPECT_EQ(progress.bestWeapon, 2);
    EXPECT_EQ(progress.weapon, 2);
    EXPECT_EQ(progress.chosenWeapon, 2);
}

TEST_F(Status, KeysAreBitsAndAmmunitionIsCapped) {
    AwardKey(1);
    AwardKey(3);
    // Key n sets bit n: 2 + 8 = 10.
    EXPECT_EQ(progress.keys, 0b1010);
    progress.ammo = 95;
    GiveAmmo(8);
    EXPECT_EQ(progress.ammo, 99);
    progress.beltAmmo = 190;
    GiveBeltAmmo(50);
    EXPECT_EQ(progress.beltAmmo, 200);
}

TEST_F(Status, AmmunitionAfterNoneBringsTheChosenWeaponBackUnlessAnAttackRuns) {
    progress.weapon = 0;
    progress.chosenWeapon = 2;
    progress.ammo = 0;
    progress.attackFrame = 2;
    GiveAmmo(4);
    EXPECT_EQ(progress.weapon, 0);
    // Emptied again because the first gift left ammunition, and the switch back is tied to
    // starting from none.
    progress.ammo = 0;
    progress.attackFrame = 0;
    GiveAmmo(4);
    EXPECT_EQ(progress.weapon, 2);
}

}  // namespace
