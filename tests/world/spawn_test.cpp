// Spawners: what each kind starts with, how it is counted, where a patrol
// stands, and the bosses' death pauses by sound mode.
#include <gtest/gtest.h>

#include <string>

#include "base/random.h"
#include "sound/soundmanager.h"
#include "world/level_fixture.h"
#include "world/spawn.h"
#include "world/world.h"

namespace {

using worldtest::LevelTest;

// Calls the spawn functions on a small floor and checks what they leave behind: the actor's state,
// tile, heading and flags, its mark in actorMap, and the kill counters in progress. SetUp builds
// the level before each test; the new actor is then read from the returned pointer or from
// Actors(), which leaves the player out. The soldier, patrol and boss suites run one body over a
// table of cases. The difficulty, restoredFromSave and digiMode are globals that act during the
// spawn, so they are set before the call.
class SpawnTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        DrawWalls({"aaaaaaa", "aaaaaaa", "aaaaaaa", "aaaaaaa", "aaaaaaa"}, 10, 10);
        // The rest of the floor is area 0, so code 110 (107 + 3) lets a test tell the spawn tile's
        // area from its neighbours'. It must come before Build, which reads the wall plane.
        SetWallCode(12, 12, 110);  // area 3 under the spawn tile
        Build();
    }
};

TEST_F(SpawnTest, AnActorStartsARandomWayIntoItsFirstState) {
    randomIndex = 0;  // the next byte is 8
    ActorObject* actor = SpawnActorAt(12, 12, riflemanPath1);  // 20 tics
    // The first wait is spread over 1 to the state's full time: the byte modulo 20 gives 0 to 19,
    // and the 1 added keeps it off 0. Here 8 % 20 + 1 = 9 tics.
    EXPECT_EQ(actor->stateTicsLeft, 8 % 20 + 1);
    EXPECT_EQ(actor->currentState, StateOf(riflemanPath1));
    EXPECT_EQ(actor->posX, TileCentre(12));
    EXPECT_EQ(actor->posY, TileCentre(12));
    EXPECT_EQ(actor->heading, noDirection);
    EXPECT_EQ(actor->area, 3);
    EXPECT_EQ(actorMap[12][12], ActorCellOf(actor));
    EXPECT_EQ(spawnedActor, actor);

    // A state without a time draws no random number.
    ActorObject* watcher = SpawnActorAt(13, 12, riflemanWatch);
    EXPECT_EQ(watcher->stateTicsLeft, 0);
    // Still 1: the first spawn drew one byte and this one none.
    EXPECT_EQ(randomIndex, 1);
}

TEST_F(SpawnTest, SetActorStateTakesTheStatesFullTime) {
    ActorObject* actor = SpawnActorAt(12, 12, riflemanWatch);
    SetActorState(actor, gunnerShoot1);
    EXPECT_EQ(actor->currentState, StateOf(gunnerShoot1));
    EXPECT_EQ(actor->stateTicsLeft, 20);
}

struct SoldierCase {
    const char* name;
    int type;
    int difficulty;
    ActorKind kind;
    int hitPoints;
};

// Type 8 appears three times because the marksman's hit points rise with the difficulty: 45 at 0,
// 55 at 2 and 65 at 3.
const SoldierCase kSoldiers[] = {
    {"Rifleman", 0, 3, ActorKind::rifleman, 25},
    {"Striker", 1, 0, ActorKind::striker, 50},
    {"Gunner", 2, 1, ActorKind::gunner, 100},
    {"MarksmanEasiest", 8, 0, ActorKind::marksman, 45},
    {"MarksmanMedium", 8, 2, ActorKind::marksman, 55},
    {"MarksmanHardest", 8, 3, ActorKind::marksman, 65},
};

class StandingTest : public SpawnTest, public ::testing::WithParamInterface<SoldierCase> {};

TEST_P(StandingTest, WatchesDormantAndIsCounted) {
    const SoldierCase& c = GetParam();
    progress.difficulty = static_cast<std::int16_t>(c.difficulty);
    SpawnStanding(c.type, 12, 12, 2);  // facing west

    const auto actors = Actors();
    ASSERT_EQ(actors.size(), 1u);
    const ActorObject& actor = *actors[0];
    EXPECT_EQ(actor.actorKind, c.kind);
    EXPECT_EQ(actor.hitPoints, c.hitPoints);
    EXPECT_EQ(actor.heading, west);
    EXPECT_EQ(actor.moveSpeed, 512);
    EXPECT_EQ(actor.awake, 0);
    // Equality rather than a bit test, so a soldier on plain floor must not carry the ambush flag.
    EXPECT_EQ(actor.actorFlags, kActorShootable);
    EXPECT_EQ(actor.tileX, 12);
    EXPECT_EQ(progress.killTotal, 1);
}

INSTANTIATE_TEST_SUITE_P(Soldiers, StandingTest, ::testing::ValuesIn(kSoldiers),
                         [](const auto& info) { return std::string(info.param.name); });

struct PatrolCase {
    int dir;
    int heading;
    int nextX, nextY;
};

class PatrolTest : public SpawnTest, public ::testing::WithParamInterface<PatrolCase> {};

TEST_P(PatrolTest, StartsMidStepHoldingTheNextTile) {
    const PatrolCase& c = GetParam();
    SpawnPatrolling(0, 12, 12, c.dir);

    const ActorObject& actor = *Actors().at(0);
    EXPECT_EQ(actor.heading, c.heading);
    // The tile and the mark are already those of the step's goal, while the position is still at
    // the start. For direction 0 that is tile 13 with posX at the centre of 12.
    EXPECT_EQ(actor.tileX, c.nextX);
    EXPECT_EQ(actor.tileY, c.nextY);
    EXPECT_EQ(actorMap[c.nextX][c.nextY], ActorCellOf(&actor));
    EXPECT_EQ(actorMap[12][12], kEmptyCell) << "its spawn tile is free for others";
    EXPECT_EQ(actor.posX, TileCentre(12));
    EXPECT_EQ(actor.posY, TileCentre(12));
    EXPECT_EQ(actor.area, 3) << "the area stays that of the spawn tile";
    // One whole tile, 65536 units, is left to walk, which agrees with a position still at the
    // spawn tile's centre.
    EXPECT_EQ(actor.stepRemaining, 0x10000);
    EXPECT_EQ(actor.awake, 1);
    EXPECT_EQ(actor.moveSpeed, 512);
    EXPECT_EQ(actor.actorFlags, kActorShootable);
    EXPECT_EQ(progress.killTotal, 1);
}

INSTANTIATE_TEST_SUITE_P(Facings, PatrolTest,
                         ::testing::Values(PatrolCase{0, east, 13, 12}, PatrolCase{1, north, 12, 11},
                                           PatrolCase{2, west, 11, 12}, PatrolCase{3, south, 12, 13}));

TEST_F(SpawnTest, AHoundPatrolsFastAndDiesFromOneHit) {
    SpawnPatrolling(3, 12, 12, 0);
    const ActorObject& hound = *Actors().at(0);
    EXPECT_EQ(hound.actorKind, ActorKind::hound);
    EXPECT_EQ(hound.currentState, StateOf(houndPath1));
    EXPECT_EQ(hound.moveSpeed, 1500);
    EXPECT_EQ(hound.hitPoints, 1);
}

// Column 63 is the last, so a step east would claim actorMap[64][20], outside the grid. The actor
// keeps and marks its own tile instead.
TEST_F(SpawnTest, APatrolFacingOffTheMapStaysInItsTile) {
    SpawnPatrolling(0, 63, 20, 0);
    const ActorObject& actor = *Actors().at(0);
    EXPECT_EQ(actor.tileX, 63);
    EXPECT_EQ(actorMap[63][20], ActorCellOf(&actor));
}

// The saved counters already hold these enemies. Standing, patrolling, phantom and boss spawns are
// each tried, and the phantom would otherwise raise kills as well as killTotal.
TEST_F(SpawnTest, ARestoredGameDoesNotCountItsEnemiesAgain) {
    restoredFromSave = true;
    SpawnStanding(0, 12, 12, 0);
    SpawnPatrolling(1, 14, 12, 0);
    SpawnPhantom(9, 10, 10);
    SpawnWarlord(11, 11);
    restoredFromSave = false;
    EXPECT_EQ(progress.killTotal, 0);
    EXPECT_EQ(progress.kills, 0);
}

TEST_F(SpawnTest, PhantomsCountAsKilledFromTheStart) {
    SpawnPhantom(12, 12, 12);
    const ActorObject& phantom = *Actors().at(0);
    EXPECT_EQ(phantom.actorKind, ActorKind::phantom);
    EXPECT_EQ(phantom.currentState, StateOf(phantom4a));
    EXPECT_EQ(phantom.heading, east);
    EXPECT_EQ(phantom.moveSpeed, 1500);
    EXPECT_EQ(phantom.actorFlags, kActorAmbush) << "never shootable";
    EXPECT_EQ(progress.killTotal, 1);
    // Kills rises together with killTotal, so a phantom, which cannot be shot, leaves no enemy
    // open in the count.
    EXPECT_EQ(progress.kills, 1);
}

TEST_F(SpawnTest, ACorpseIsADecorationOnly) {
    SpawnCorpse(12, 12);
    const ActorObject& corpse = *Actors().at(0);
    EXPECT_EQ(corpse.actorKind, ActorKind::inert);
    EXPECT_EQ(corpse.currentState, StateOf(riflemanDead));
    EXPECT_EQ(corpse.actorFlags, kActorMarkIfEmpty);
    EXPECT_EQ(progress.killTotal, 0);
}

// Each boss has its own spawn function with the same (x, y) parameters, so a pointer to it lets
// one test body serve them all.
struct BossCase {
    const char* name;
    void (*spawn)(int, int);
    ActorKind kind;
    StateId first;
    int difficulty;
    int hitPoints;
};

const BossCase kBosses[] = {
    {"Warlord", SpawnWarlord, ActorKind::warlord, warlordWatch, 0, 850},
    {"Overseer", SpawnOverseer, ActorKind::overseer, overseerWatch, 3, 1200},
    {"Captain", SpawnCaptain, ActorKind::captain, captainWatch, 2, 150},
    {"Colossus", SpawnColossus, ActorKind::colossus, colossusWatch, 0, 800},
    {"Grenadier", SpawnGrenadier, ActorKind::grenadier, grenadierWatch, 3, 2400},
    {"Rocketeer", SpawnRocketeer, ActorKind::rocketeer, rocketeerWatch, 1, 950},
    {"Bombardier", SpawnBombardier, ActorKind::bombardier, bombardierWatch, 2, 1050},
    {"Flamer", SpawnFlamer, ActorKind::flamer, flamerWatch, 3, 500},
};

class BossTest : public SpawnTest, public ::testing::WithParamInterface<BossCase> {};

TEST_P(BossTest, WaitsInAmbushWithItsHitPoints) {
    const BossCase& c = GetParam();
    progress.difficulty = static_cast<std::int16_t>(c.difficulty);
    c.spawn(12, 12);

    const ActorObject& boss = *Actors().at(0);
    EXPECT_EQ(boss.actorKind, c.kind);
    EXPECT_EQ(boss.currentState, StateOf(c.first));
    EXPECT_EQ(boss.hitPoints, c.hitPoints);
    EXPECT_EQ(boss.heading, noDirection);
    EXPECT_EQ(boss.moveSpeed, 512);
    // Unlike a standing soldier, a boss gets the ambush flag on plain floor, with no ambush tile
    // under it.
    EXPECT_EQ(boss.actorFlags, kActorShootable | kActorAmbush);
    EXPECT_EQ(boss.awake, 0);
    EXPECT_EQ(progress.killTotal, 1);
}

INSTANTIATE_TEST_SUITE_P(Bosses, BossTest, ::testing::ValuesIn(kBosses),
                         [](const auto& info) { return std::string(info.param.name); });

// The four bosses whose digitized death cry needs time before the fall.
TEST_F(SpawnTest, DeathPausesFollowTheDigitizedSoundMode) {
    struct Pause {
        void (*spawn)(int, int);
        StateId state;
    };
    // For SpawnColossus the state is a bareColossus one, so the spawn prepares a state that the
    // new actor is not yet in.
    const Pause pauses[] = {
        {SpawnColossus, bareColossusDie2},
        {SpawnGrenadier, grenadierDie2},
        {SpawnRocketeer, rocketeerDie2},
        {SpawnBombardier, bombardierDie2},
    };
    for (const Pause& pause : pauses) {
        // Mode 0 stands between the other two so that the time has to go from 140 down to 5 and up
        // again; a value left by the spawn before would show.
        for (const auto& [mode, tics] : {std::pair{1, 140}, std::pair{0, 5}, std::pair{2, 140}}) {
            // Has to be set before the spawn, because the check reads the time from the shared
            // state table right after it.
            digiMode = mode;
            pause.spawn(12, 12);
            EXPECT_EQ(StateOf(pause.state)->tics, tics) << StateOf(pause.state) - StateOf(playerWalking)
                                                        << " with digiMode " << mode;
        }
    }
    digiMode = 0;
}

}  // namespace
