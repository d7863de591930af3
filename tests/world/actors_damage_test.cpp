// Hits and kills: double damage on an enemy caught unawares, pain by what is
// left, what each kind's death gives (points, death state, item, the kill,
// the replay's place), and the player's gun bringing a soldier down.
#include <gtest/gtest.h>

#include <string>

#include "world/actors.h"
#include "world/actors_fixture.h"
#include "world/weapons.h"

namespace {

using actortest::ActorTest;

// A room of area 0 from (2, 2) to (8, 8).
constexpr std::initializer_list<const char*> kRoom = {
    "#########", "#aaaaaaa#", "#aaaaaaa#", "#aaaaaaa#", "#aaaaaaa#",
    "#aaaaaaa#", "#aaaaaaa#", "#aaaaaaa#", "#########",
};

// The pickup of item kind `kind` lying on (x, y), or null.
const StaticObject* ItemOn(int kind, int x, int y) {
    // The list ends before laststatobj, and a slot with spriteNum -1 holds no item, so both
    // helpers pass over it; its old kind and tile may still be there.
    for (const StaticObject* s = staticList; s < laststatobj; ++s) {
        if (s->spriteNum != -1 && s->itemKind == kind && s->tileX == x && s->tileY == y) return s;
    }
    return nullptr;
}

int ItemsLying() {
    int count = 0;
    // The comparison adds 1 for a slot in use and 0 for a free one.
    for (const StaticObject* s = staticList; s < laststatobj; ++s) count += s->spriteNum != -1;
    return count;
}

// HurtActor -------------------------------------------------------------------------

struct HurtCase {
    const char* name;
    ActorKind kind;
    StateId state;
    // Chooses between Alerted() and Enemy(), that is, whether kActorAttackMode is set before the
    // hit; without it the damage counts twice.
    bool alerted;
    std::int16_t hitPoints;
    // Points as handed to HurtActor, before any doubling.
    int damage;
    // Hit points afterwards, which may fall below zero: 25 - 2 * 13 = -1.
    std::int16_t left;
    // For a kind without pain states this is the state it was already in, unless the hit has just
    // alerted it.
    StateId after;
};

class Hurting : public ActorTest, public ::testing::WithParamInterface<HurtCase> {};

TEST_P(Hurting, TakesDamageAlertsAndFlinches) {
    const HurtCase& c = GetParam();
    BuildLevel(kRoom, 2, 2);
    ActorObject* actor = c.alerted ? Alerted(c.kind, c.state, 6, 6) : Enemy(c.kind, c.state, 6, 6, west);
    // Has to follow the spawn, since Enemy() fills in the kind's own starting hit points.
    actor->hitPoints = c.hitPoints;

    HurtActor(actor, c.damage);
    // Expected on every row, the killing hit included.
    EXPECT_TRUE(noiseHeard);
    EXPECT_EQ(actor->hitPoints, c.left);
    EXPECT_EQ(actor->currentState, StateOf(c.after));
    // A hit it survives alerts it; a kill does not.
    EXPECT_EQ((actor->actorFlags & kActorAttackMode) != 0, c.alerted || c.left > 0);
}

// Among kinds that flinch, an odd remainder leads to the first pain state and an even one to the
// second: 100 - 7 = 93 gives gunnerPain1, 100 - 8 = 92 gives gunnerPain2. The unaware warlord
// loses 2 * 100 of 850 and goes straight into pursuit.
INSTANTIATE_TEST_SUITE_P(
    Hits, Hurting,
    ::testing::Values(
        HurtCase{"UnawareRiflemanDiesFromThirteen", ActorKind::rifleman, riflemanWatch, false, 25, 13, -1, riflemanDie1},
        HurtCase{"UnawareRiflemanSurvivesTwelve", ActorKind::rifleman, riflemanWatch, false, 25, 12, 1, riflemanPain1},
        HurtCase{"GunnerOddLeftFirstPain", ActorKind::gunner, gunnerPursue1, true, 100, 7, 93, gunnerPain1},
        HurtCase{"GunnerEvenLeftSecondPain", ActorKind::gunner, gunnerPursue1, true, 100, 8, 92, gunnerPain2},
        HurtCase{"MarksmanWhileShooting", ActorKind::marksman, marksmanShoot2, true, 55, 10, 45, marksmanPain1},
        HurtCase{"HoundHasNoPain", ActorKind::hound, houndPursue2, true, 10, 3, 7, houndPursue2},
        HurtCase{"WarlordHasNoPain", ActorKind::warlord, warlordShoot3, true, 850, 100, 750, warlordShoot3},
        HurtCase{"UnawareWarlordGivesChase", ActorKind::warlord, warlordWatch, false, 850, 100, 650, warlordPursue1}),
    [](const auto& info) { return std::string(info.param.name); });

// ActorDies ---------------------------------------------------------------------------

struct DeathCase {
    const char* name;
    ActorKind kind;
    StateId state;
    // Matters to the gunner's drop: at 1 it leaves item 25, at 2 item 23.
    std::int32_t bestWeapon;
    std::int32_t points;
    int drop;  // item kind, -1 none
    StateId death;
    // Whether the death stores the player's position in killerX and killerY.
    bool replay;
};

class Dying : public ActorTest, public ::testing::WithParamInterface<DeathCase> {};

TEST_P(Dying, ScoresDropsAndCountsTheKill) {
    const DeathCase& c = GetParam();
    BuildLevel(kRoom, 2, 2);
    progress.bestWeapon = c.bestWeapon;
    // Off the tile's centre, so that a stored position rounded to the tile would fail the
    // comparison below.
    PutPlayer(TileCentre(2) + 0x1234, TileCentre(3));
    // Shot in the middle of a step east: it holds (6, 5) but lies in (5, 5).
    ActorObject* actor = Alerted(c.kind, c.state, 5, 5, east);
    // A quarter tile past the centre, from 5.5 to 5.75, so the position still falls in column 5
    // while tileX already names column 6.
    actor->posX += 0x4000;
    actor->tileX = 6;
    // Counted beforehand, so the checks below depend on the change and not on what the level
    // already holds.
    const int itemsBefore = ItemsLying();

    ActorDies(actor);
    EXPECT_EQ(progress.score, c.points);
    EXPECT_EQ(progress.kills, 1);
    EXPECT_EQ(actor->currentState, StateOf(c.death));
    // The tile is taken from the position again, undoing the claim on (6, 5); the drop must land
    // here too.
    EXPECT_EQ(actor->tileX, 5);
    // Dying leaves the cell empty; the body enters itself in the map on a later step.
    EXPECT_EQ(actorMap[5][5], kEmptyCell);
    EXPECT_EQ(actor->actorFlags & kActorShootable, 0u);
    // This flag lets the body take a cell only while it is free, so it never displaces a living
    // actor.
    EXPECT_NE(actor->actorFlags & kActorMarkIfEmpty, 0u);
    if (c.drop >= 0) {
        EXPECT_NE(ItemOn(c.drop, 5, 5), nullptr);
        // Exactly one more, so a second item dropped on another tile would be caught.
        EXPECT_EQ(ItemsLying(), itemsBefore + 1);
    } else {
        EXPECT_EQ(ItemsLying(), itemsBefore);
    }
    // Rows without a replay rely on both fields still being zero from the setup.
    EXPECT_EQ(progress.killerX, c.replay ? Player().posX : 0);
    EXPECT_EQ(progress.killerY, c.replay ? Player().posY : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, Dying,
    ::testing::Values(
        DeathCase{"Rifleman", ActorKind::rifleman, riflemanPursue1, 1, 100, 23, riflemanDie1, false},
        DeathCase{"Striker", ActorKind::striker, strikerPursue1, 1, 400, 23, strikerDie1, false},
        DeathCase{"GunnerLeavesTheMachineGun", ActorKind::gunner, gunnerPursue1, 1, 500, 25, gunnerDie1, false},
        DeathCase{"GunnerLeavesAClipOnceItIsOwned", ActorKind::gunner, gunnerPursue1, 2, 500, 23, gunnerDie1, false},
        DeathCase{"Hound", ActorKind::hound, houndPursue1, 1, 200, -1, houndDie1, false},
        DeathCase{"Marksman", ActorKind::marksman, marksmanPursue1, 1, 700, 23, marksmanDie1, false},
        DeathCase{"WarlordLeavesTheKey", ActorKind::warlord, warlordPursue1, 1, 5000, 5, warlordDie1, false},
        DeathCase{"Overseer", ActorKind::overseer, overseerPursue1, 1, 5000, 5, overseerDie1, false},
        DeathCase{"CaptainLeavesTheGatlingGun", ActorKind::captain, captainPursue1, 1, 1000, 26, captainDie1, false},
        DeathCase{"Flamer", ActorKind::flamer, flamerPursue1, 1, 2000, -1, flamerDie1, false},
        DeathCase{"Colossus", ActorKind::colossus, colossusPursue1, 1, 5000, -1, colossusDie1, false},
        DeathCase{"GrenadierKeepsThePlayersPlace", ActorKind::grenadier, grenadierPursue1, 1, 5000, -1, grenadierDie1, true},
        DeathCase{"Rocketeer", ActorKind::rocketeer, rocketeerPursue1, 1, 5000, -1, rocketeerDie1, true},
        DeathCase{"Bombardier", ActorKind::bombardier, bombardierPursue1, 1, 5000, -1, bombardierDie1, true},
        DeathCase{"BareColossus", ActorKind::bareColossus, bareColossusPursue1, 1, 5000, -1, bareColossusDie1, true},
        // A kind without a row still counts its kill, and nothing else.
        DeathCase{"PhantomOnlyCounts", ActorKind::phantom, phantom2a, 1, 0, -1, phantom2a, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ActorTest, ADeadSoldiersBodyLiesOnlyWhereNothingElseIs) {
    BuildLevel(kRoom, 2, 2);
    ActorObject* soldier = Alerted(ActorKind::rifleman, riflemanPursue1, 5, 5);
    ActorDies(soldier);
    // The body claims its cell in this step, not in ActorDies.
    StepAll();
    EXPECT_EQ(actorMap[5][5], ActorCellOf(soldier));

    // Something else steps onto the body's tile: the body does not take it back.
    ActorObject* other = Alerted(ActorKind::rifleman, riflemanPursue1s, 5, 5);
    // Steps the body as well as the newcomer, giving the body its chance to overwrite the cell.
    StepAll();
    EXPECT_EQ(actorMap[5][5], ActorCellOf(other));
}

// The player's gun ----------------------------------------------------------------------

TEST_F(ActorTest, APistolShotAtCloseRangeKillsAnUnawareRifleman) {
    BuildLevel(kRoom, 2, 5);
    // Runs before the rifleman exists, so it settles the player without giving the enemy a step in
    // which to notice him.
    StepAll();
    ActorObject* rifleman = Enemy(ActorKind::rifleman, riflemanWatch, 3, 5, west);
    // The shot finds its target through these view fields, set by hand because the test draws no
    // frame. The depth 0x10000 is one tile, the distance from (2, 5) to (3, 5).
    rifleman->actorFlags |= kActorVisible;
    rifleman->screenX = playertest::kAimCentre;
    rifleman->viewDepth = 0x10000;

    // Must come right before the shot, as any draw in between would use up the chosen byte.
    NextRandom(63);  // 63 / 4 = 15 points, doubled
    FireHitscan(playerObject);
    EXPECT_EQ(rifleman->hitPoints, 25 - 30);
    EXPECT_EQ(rifleman->currentState, StateOf(riflemanDie1));
    EXPECT_EQ(progress.kills, 1);
    EXPECT_EQ(progress.score, 100);
    EXPECT_NE(ItemOn(23, 3, 5), nullptr);

    // The body falls, cries and stays.
    for (int frame = 0; frame < 10; ++frame) StepAll(10);
    // Ten steps of 10 tics, 100 in all, outlast the fall; with no tics left to count the last
    // state holds.
    EXPECT_EQ(rifleman->currentState, StateOf(riflemanDead));
    EXPECT_EQ(rifleman->stateTicsLeft, 0);
}

}  // namespace
