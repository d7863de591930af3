// The enemies' thinks and actions: when a pursuing soldier opens fire, the
// hit roll of a shot by distance, view and the player's speed, the hound's
// leap and reach, the death cries, and the patrol that leaves the map.
#include <gtest/gtest.h>

#include <string>

#include "support/exit_watch.h"
#include "world/actors.h"
#include "world/actors_fixture.h"
#include "world/enemies.h"
#include "world/player.h"

namespace {

using actortest::ActorTest;
using actortest::kLongHall;
using actortest::kRow;

// T_Pursue ------------------------------------------------------------------------

struct PursueCase {
    const char* name;
    ActorKind kind;
    int tiles;                  // the pursuer's tile east of the player's
    // Counts twice in the distance: 0x7000 turns adjacent tile centres, 0x10000 apart, into
    // 0x1E000 while the tile numbers stay one apart.
    std::int32_t spread;        // both moved this far apart within their tiles
    int frameTics;
    int roll;                   // the next random byte
    bool fires;
    bool wallBetween = false;
    bool victory = false;
};

class Pursuing : public ActorTest, public ::testing::WithParamInterface<PursueCase> {};

// Distance, frame length and the next random byte are set up so that one call of T_Pursue has a
// single right outcome: the kind's own attack state, or no change of state.
TEST_P(Pursuing, OpensFireByDistanceAndFrameLength) {
    const PursueCase& c = GetParam();
    BuildLevel(kLongHall, 3, kRow);
    PutPlayer(TileCentre(3) - c.spread, TileCentre(kRow));
    ActorObject* actor = Alerted(c.kind, riflemanPursue1, 3 + c.tiles, kRow, west);
    actor->posX += c.spread;
    // Written into tileMap after the level is built. Tile 4 lies between the player on tile 3 and
    // a pursuer five tiles east, on tile 8.
    if (c.wallBetween) tileMap[4][kRow] = 1;
    progress.victory = c.victory ? 1 : 0;
    frameTics = c.frameTics;
    NextRandom(c.roll);
    // Read after NextRandom, so that a later difference can only come from T_Pursue itself.
    const int indexBefore = randomIndex;

    T_Pursue(actor);
    const StateId attack = AttackEntryState(c.kind);
    EXPECT_EQ(actor->currentState, StateOf(c.fires ? attack : riflemanPursue1));
    if (c.fires) {
        // The attack begins with the full length of its first state; no tics are carried over from
        // the pursuit.
        EXPECT_EQ(actor->stateTicsLeft, StateOf(attack)->tics);
    }
    if (c.victory) {
        EXPECT_EQ(randomIndex, indexBefore);  // nothing is even considered
    } else {
        EXPECT_EQ(OutOfSight(*actor), c.wallBetween ? 1 : 0);
    }
}

// The rolls fit a limit of 16 * tics / tiles in whole numbers, with a shot when the byte is below
// it: 16 / 1 = 16, 16 / 20 = 0, 160 / 20 = 8 and 64 / 2 = 32. A roll of 255 that still fires shows
// that no limit applies at close range. The wall and victory cases use settings that would fire
// otherwise.
INSTANTIATE_TEST_SUITE_P(
    Chances, Pursuing,
    ::testing::Values(
        PursueCase{"OnThePlayersTileAlways", ActorKind::rifleman, 0, 0, 1, 255, true},
        PursueCase{"AdjacentAndCloseAlways", ActorKind::rifleman, 1, 0, 1, 255, true},
        PursueCase{"AdjacentButApartBelowSixteen", ActorKind::striker, 1, 0x7000, 1, 15, true},
        PursueCase{"AdjacentButApartNotFromSixteen", ActorKind::striker, 1, 0x7000, 1, 16, false},
        PursueCase{"TwentyTilesNeverInOneTic", ActorKind::rifleman, 20, 0, 1, 0, false},
        PursueCase{"TwentyTilesInTenTicsBelowEight", ActorKind::marksman, 20, 0, 10, 7, true},
        PursueCase{"TwentyTilesInTenTicsNotFromEight", ActorKind::marksman, 20, 0, 10, 8, false},
        PursueCase{"GunnerBurst", ActorKind::gunner, 2, 0, 4, 8, true},
        PursueCase{"WarlordBurst", ActorKind::warlord, 0, 0, 1, 255, true},
        PursueCase{"NotThroughAWall", ActorKind::rifleman, 5, 0, 10, 0, false, true},
        PursueCase{"NothingOnceTheGameIsWon", ActorKind::rifleman, 0, 0, 1, 255, false, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// One tile away and centred, a soldier fires at any roll, so the 255 does not spare the hound.
// T_Pursue has to find that the kind has no attack and then neither change its state nor move it.
TEST_F(ActorTest, AKindWithoutAnAttackHoldsStillWhenItWouldFire) {
    BuildLevel(kLongHall, 3, kRow);
    PutPlayerOnTile(3, kRow);
    ActorObject* actor = Alerted(ActorKind::hound, riflemanPursue1, 4, kRow, west);
    const std::int32_t x = actor->posX;
    NextRandom(255);
    T_Pursue(actor);
    EXPECT_EQ(actor->currentState, StateOf(riflemanPursue1));
    EXPECT_EQ(actor->posX, x);
}

// FireAtPlayer ----------------------------------------------------------------------------

struct ShotCase {
    const char* name;
    ActorKind kind;
    int tiles;  // east of the player
    bool inView;
    // Goes into playerStride. The cases sit on both sides of the limit: 5999 still counts as slow,
    // 6000 as fast.
    std::int32_t stride;
    int roll;
    int damageDivisor;  // of the second byte; 0: a miss
    // When false, the shooter is put into area 5, which is not joined to the player's area.
    bool joined = true;
    bool wallBetween = false;
};

class Shooting : public ActorTest, public ::testing::WithParamInterface<ShotCase> {};

TEST_P(Shooting, HitsByDistanceViewAndThePlayersSpeed) {
    const ShotCase& c = GetParam();
    BuildLevel(kLongHall, 3, kRow);
    PutPlayerOnTile(3, kRow);
    ActorObject* actor = Alerted(c.kind, riflemanShoot2, 3 + c.tiles, kRow, west);
    if (c.inView) actor->actorFlags |= kActorVisible;
    if (!c.joined) actor->area = 5;
    if (c.wallBetween) tileMap[4][kRow] = 1;
    playerStride = c.stride;
    NextRandom(c.roll);
    // Looked up before the shot, because FireAtPlayer uses up the bytes: the first decides the
    // hit, the second the damage.
    const int damageByte = RandomAfterNext(1);

    FireAtPlayer(actor);
    const int damage = c.damageDivisor != 0 ? damageByte / c.damageDivisor : 0;
    EXPECT_EQ(progress.health, 100 - damage);
    // Health alone cannot tell a weak hit from a miss, since a damage byte of 10 divided by 16 is
    // 0. The recorded attacker can.
    EXPECT_EQ(lastHurtBy, c.damageDivisor != 0 ? actor : nullptr);
}

// A still player in view is hit below 256 - 16 * tiles: 96 at ten tiles, 0 at sixteen. Out of view
// the factor is 8, so 256 - 80 = 176. Gunner, warlord and captain count two thirds of the
// distance, rounded down: 3 becomes 2, giving a limit of 224, so 211 hits where a rifleman's limit
// of 208 makes it miss. The same counted distance picks the divisor: 4 below two tiles, 8 below
// four, 16 from there on.
INSTANTIATE_TEST_SUITE_P(
    Rolls, Shooting,
    ::testing::Values(
        ShotCase{"InViewAtSixteenNeverHitsAStillPlayer", ActorKind::rifleman, 16, true, 0, 0, 0},
        ShotCase{"InViewAtTenBelowNinetySix", ActorKind::rifleman, 10, true, 0, 95, 16},
        ShotCase{"InViewAtTenNotFromNinetySix", ActorKind::rifleman, 10, true, 0, 96, 0},
        ShotCase{"AtTenNeverHitsAFastPlayer", ActorKind::rifleman, 10, true, 6000, 0, 0},
        ShotCase{"AtTenSlowerThanFastBelowNinetySix", ActorKind::rifleman, 10, true, 5999, 95, 16},
        ShotCase{"OutOfViewAtTenBelow176", ActorKind::rifleman, 10, false, 0, 175, 16},
        ShotCase{"GunnerAtThreeAimsAsFromTwo", ActorKind::gunner, 3, true, 0, 211, 8},
        ShotCase{"RiflemanAtThreeMissesThere", ActorKind::rifleman, 3, true, 0, 211, 0},
        ShotCase{"AdjacentQuarterDamage", ActorKind::striker, 1, true, 0, 0, 4},
        ShotCase{"GunnerAtOneAimsAsFromNone", ActorKind::gunner, 1, true, 0, 0, 4},
        ShotCase{"WarlordAtSixAimsAsFromFour", ActorKind::warlord, 6, true, 0, 0, 16},
        ShotCase{"CaptainAtFiveAimsAsFromThree", ActorKind::captain, 5, true, 0, 0, 8},
        ShotCase{"NotThroughAWall", ActorKind::rifleman, 5, true, 0, 0, 0, true, true},
        ShotCase{"NoShotOutsideTheJoinedAreas", ActorKind::rifleman, 2, true, 0, 0, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The hound ---------------------------------------------------------------------------------

struct BiteCase {
    const char* name;
    std::int32_t dx, dy;  // the hound from the player
    int roll;
    bool bites;
};

class Biting : public ActorTest, public ::testing::WithParamInterface<BiteCase> {};

// The hound is moved off its tile centre to an exact offset from the player, so that a single unit
// decides whether it reaches.
TEST_P(Biting, ReachesTwoTilesOnEachAxis) {
    const BiteCase& c = GetParam();
    BuildLevel(kLongHall, 8, kRow);
    PutPlayerOnTile(8, kRow);
    ActorObject* hound = Alerted(ActorKind::hound, houndJump2, 10, kRow, west);
    hound->posX = Player().posX + c.dx;
    hound->posY = Player().posY + c.dy;
    NextRandom(c.roll);
    const int damageByte = RandomAfterNext(1);

    BiteAtPlayer(hound);
    EXPECT_EQ(progress.health, c.bites ? 100 - damageByte / 16 : 100);
}

// Exactly 0x20000 still reaches and 0x20001 does not. Each axis is tested alone and without its
// sign, so the far diagonal bites too. Rolls of 0 leave only the distance to decide; the last two
// cases do the opposite.
INSTANTIATE_TEST_SUITE_P(
    Reach, Biting,
    ::testing::Values(BiteCase{"TwoTilesOnBothAxes", 0x20000, -0x20000, 0, true},
                      BiteCase{"JustBeyondEast", 0x20001, 0, 0, false},
                      BiteCase{"JustBeyondSouth", 0, 0x20001, 0, false},
                      BiteCase{"RollOf178Bites", 0x10000, 0, 178, true},
                      BiteCase{"RollAbove179Misses", 0x10000, 0, 184, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct LeapCase {
    const char* name;
    std::int32_t dx;
    bool leaps;
};

class Leaping : public ActorTest, public ::testing::WithParamInterface<LeapCase> {};

TEST_P(Leaping, WhenThisFramesRunWouldBringItWithinATile) {
    const LeapCase& c = GetParam();
    BuildLevel(kLongHall, 8, kRow);
    PutPlayerOnTile(8, kRow);
    ActorObject* hound = Alerted(ActorKind::hound, houndPursue1, 10, kRow, west);
    hound->moveSpeed = 3000;
    // More than the 30000 units this frame can cover, so the hound does not come to the end of its
    // step and has no new direction to choose.
    hound->stepRemaining = 0x10000;
    hound->posX = Player().posX + c.dx;
    frameTics = 10;

    T_HoundPursue(hound);
    EXPECT_EQ(hound->currentState, StateOf(c.leaps ? houndJump1 : houndPursue1));
}

// The run is 3000 * 10 = 30000 units. From 0x10000 + 30000 it would end exactly one tile away,
// which counts as near enough; one unit more does not.
INSTANTIATE_TEST_SUITE_P(Distances, Leaping,
                         ::testing::Values(LeapCase{"ATileAndARun", 0x10000 + 30000, true},
                                           LeapCase{"OneFurther", 0x10000 + 30001, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Death cries -------------------------------------------------------------------------------

struct CryCase {
    const char* name;
    ActorKind kind;
    int floor;
    int roll;  // the next random byte; -1 when none is drawn
    // How far the random index has to move. It matters because a draw too many would shift every
    // later roll taken from the same table.
    int draws;
    int sound;
    // Not compared when sound is -1, as there is no cry to place.
    bool positioned;
};

class Crying : public ActorTest, public ::testing::WithParamInterface<CryCase> {};

// On floor 9 a first byte of 0 gives the rare cry and 8 does not. The rifleman then draws again
// for one of eight cries, so 8 is followed by 109 and gives the sixth. Elsewhere the first byte
// picks the cry directly. The warlord draws a byte as well but keeps its own cry.
TEST_P(Crying, EachKindHasItsCryAndTheSecretFloorARareOne) {
    const CryCase& c = GetParam();
    progress.floorIndex = static_cast<std::int16_t>(c.floor);
    // A bare actor outside the actor list is enough, since ChooseDeathCry only returns its choice
    // and the test reads nothing else from the actor.
    ActorObject actor{};
    actor.actorKind = c.kind;
    if (c.roll >= 0) NextRandom(c.roll);
    const int indexBefore = randomIndex;

    const DeathCrySound cry = ChooseDeathCry(&actor);
    EXPECT_EQ(cry.sound, c.sound);
    if (c.sound >= 0) {
        EXPECT_EQ(cry.positioned, c.positioned);
    }
    // The index wraps after 255. Going from 255 to 0 gives -255, and masking with 255 turns that
    // into the one draw it was.
    EXPECT_EQ((randomIndex - indexBefore) & 255, c.draws);
}

// After a first byte of 8 the table gives 109 (109 mod 8 = 5).
INSTANTIATE_TEST_SUITE_P(
    Kinds, Crying,
    ::testing::Values(CryCase{"RiflemanRareOnTheSecretFloor", ActorKind::rifleman, 9, 0, 1, 75, true},
                      CryCase{"RiflemanOwnOnTheSecretFloor", ActorKind::rifleman, 9, 8, 2, 76, true},
                      CryCase{"RiflemanOnAnotherFloor", ActorKind::rifleman, 3, 0, 1, 29, true},
                      CryCase{"RiflemanSixthCry", ActorKind::rifleman, 0, 109, 1, 76, true},
                      CryCase{"GunnerRare", ActorKind::gunner, 9, 0, 1, 75, true},
                      CryCase{"GunnerOwn", ActorKind::gunner, 9, 8, 1, 56, true},
                      CryCase{"HoundRare", ActorKind::hound, 9, 0, 1, 75, true},
                      CryCase{"MarksmanOwn", ActorKind::marksman, 2, -1, 0, 52, true},
                      CryCase{"StrikerOwn", ActorKind::striker, 2, -1, 0, 67, true},
                      CryCase{"WarlordHasNoRareCry", ActorKind::warlord, 9, 0, 1, 50, false},
                      CryCase{"CaptainPlain", ActorKind::captain, 0, -1, 0, 17, false},
                      CryCase{"BareColossusPlain", ActorKind::bareColossus, 0, -1, 0, 54, false},
                      CryCase{"BombardierPlain", ActorKind::bombardier, 0, -1, 0, 84, false},
                      CryCase{"PhantomSilent", ActorKind::phantom, 0, -1, 0, -1, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Patrols ----------------------------------------------------------------------------------

using EnemyDeathTest = ActorTest;

// The exit check runs its block in a child process, so the exit with code 1 does not end the test
// run. Output is redirected inside the block because it is the child that has to write the
// message.
TEST_F(EnemyDeathTest, APatrolOffTheMapEndsTheProgram) {
    BuildLevel(kLongHall, 3, kRow);
    ActorObject* patrol = Enemy(ActorKind::rifleman, riflemanPath1, 20, kRow, east);
    patrol->tileX = 65;  // only damaged data can put it there
    // With no step left, the patrol has to deal with its tile at once instead of walking on first.
    patrol->stepRemaining = 0;
    EXPECT_EXIT(
        {
            SendOutputToDeathTest();
            T_Path(patrol);
        },
        ::testing::ExitedWithCode(1), "^T_Path hit a wall at 65,3, dir 0\n");
}

}  // namespace
