// The per-frame step: dormant actors, the marks in actorMap, states running
// out (several in one frame, into a state without time, into none), and an
// action that puts the actor into another state.
#include <gtest/gtest.h>

#include <string>

#include "world/actors.h"
#include "world/actors_fixture.h"

namespace {

using actortest::ActorTest;

// Area 0 from (2, 2) to (6, 4); area 1 from (8, 2) to (10, 4), not joined.
constexpr std::initializer_list<const char*> kTwoRooms = {
    "###########",
    "#aaaaa#bbb#",
    "#aaaaa#bbb#",
    "#aaaaa#bbb#",
    "###########",
};

struct DormantCase {
    const char* name;
    std::int32_t awake;
    bool inPlayersArea;
    bool steps;
};

class Dormant : public ActorTest, public ::testing::WithParamInterface<DormantCase> {};

TEST_P(Dormant, StepsOnceAwakeOrReached) {
    const DormantCase& c = GetParam();
    BuildLevel(kTwoRooms, 2, 3);
    const int x = c.inPlayersArea ? 4 : 9;
    ActorObject* actor = Enemy(ActorKind::rifleman, riflemanPath1s, x, 3);
    actor->awake = c.awake;
    actor->stateTicsLeft = 3;
    actorMap[x][3] = kEmptyCell;

    StepAll();
    EXPECT_EQ(actor->stateTicsLeft, c.steps ? 2 : 3);
    EXPECT_EQ(actorMap[x][3], c.steps ? ActorCellOf(actor) : kEmptyCell);
}

INSTANTIATE_TEST_SUITE_P(Actors, Dormant,
                         ::testing::Values(DormantCase{"AsleepOutOfReach", 0, false, false},
                                           DormantCase{"AsleepInReach", 0, true, true},
                                           DormantCase{"AwakeOutOfReach", 1, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ActorTest, MarksFollowTheFlags) {
    BuildLevel(kTwoRooms, 2, 3);
    ActorObject* other = Enemy(ActorKind::rifleman, riflemanPath1s, 6, 2);

    // An ordinary actor always takes its cell.
    ActorObject* soldier = Enemy(ActorKind::rifleman, riflemanPath1s, 4, 2);
    actorMap[4][2] = ActorCellOf(other);
    // A body lies only in an empty cell.
    ActorObject* bodyOnEmpty = Enemy(ActorKind::inert, riflemanDead, 3, 4, noDirection, kActorMarkIfEmpty);
    actorMap[3][4] = kEmptyCell;
    Enemy(ActorKind::inert, riflemanDead, 5, 4, noDirection, kActorMarkIfEmpty);
    actorMap[5][4] = ActorCellOf(other);
    // Never marked: a puff of smoke.
    ActorObject* smoke = Enemy(ActorKind::inert, smoke1, 6, 4, noDirection, kActorNeverMarked);
    actorMap[6][4] = kEmptyCell;
    smoke->stateTicsLeft = 3;

    StepAll();
    EXPECT_EQ(actorMap[4][2], ActorCellOf(soldier));
    EXPECT_EQ(actorMap[3][4], ActorCellOf(bodyOnEmpty));
    EXPECT_EQ(actorMap[5][4], ActorCellOf(other));
    EXPECT_EQ(actorMap[6][4], kEmptyCell);
}

TEST_F(ActorTest, AWalkerLeavesItsOldCellEmpty) {
    BuildLevel(kTwoRooms, 9, 3);  // the player out of the patrol's sight
    SpawnPatrolling(0, 2, 4, 0);  // east along the bottom row, holding (3, 4)
    ActorObject* patrol = Actors().back();
    int frames = 0;
    while (patrol->tileX != 4 && frames < 1000) {
        StepAll();
        ++frames;
    }
    ASSERT_EQ(patrol->tileX, 4);
    EXPECT_EQ(actorMap[3][4], kEmptyCell);
    EXPECT_EQ(actorMap[4][4], ActorCellOf(patrol));
}

struct TimeCase {
    const char* name;
    StateId start;
    std::int16_t ticsLeft;
    int frameTics;
    StateId end;
    std::int16_t endTicsLeft;
};

class StateTime : public ActorTest, public ::testing::WithParamInterface<TimeCase> {};

TEST_P(StateTime, RunsOutIntoTheNextStates) {
    const TimeCase& c = GetParam();
    BuildLevel(kTwoRooms, 2, 3);
    ActorObject* actor = Alerted(ActorKind::rifleman, c.start, 4, 3);
    actor->stateTicsLeft = c.ticsLeft;
    StepAll(c.frameTics);
    EXPECT_EQ(actor->currentState, StateOf(c.end));
    EXPECT_EQ(actor->stateTicsLeft, c.endTicsLeft);
}

// Die1 15, Die2 15, Die3 15 tics, then Dead, which has no time.
INSTANTIATE_TEST_SUITE_P(
    Dying, StateTime,
    ::testing::Values(TimeCase{"TimeLeft", riflemanDie2, 12, 10, riflemanDie2, 2},
                      TimeCase{"IntoTheNext", riflemanDie1, 2, 10, riflemanDie2, 7},
                      TimeCase{"ExactlyOut", riflemanDie1, 10, 10, riflemanDie2, 15},
                      TimeCase{"ThroughTwoStatesIntoOneWithoutTime", riflemanDie2, 5, 20, riflemanDead, 0},
                      TimeCase{"AStateWithoutTimeStays", riflemanDead, 0, 10, riflemanDead, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ActorTest, AStateRunningIntoNoneRemovesTheActorAndTheWalkGoesOn) {
    BuildLevel(kTwoRooms, 2, 3);
    ActorObject* first = Enemy(ActorKind::inert, smoke4, 3, 2, noDirection, kActorNeverMarked);
    ActorObject* second = Enemy(ActorKind::inert, smoke4, 4, 2, noDirection, kActorNeverMarked);
    ActorObject* after = Enemy(ActorKind::rifleman, riflemanPath1s, 5, 2);
    first->stateTicsLeft = 1;
    second->stateTicsLeft = 2;
    after->stateTicsLeft = 4;
    const std::int32_t count = actorCount;

    StepAll(2);
    EXPECT_EQ(actorCount, count - 2);
    EXPECT_EQ(first->currentState, nullptr);
    EXPECT_EQ(second->currentState, nullptr);
    ASSERT_EQ(Actors().size(), 1u);
    EXPECT_EQ(Actors()[0], after);
    EXPECT_EQ(after->stateTicsLeft, 2);
}

// Puts a state's action back as the table has it when the test ends.
class ActionSwap {
public:
    ActionSwap(StateId state, Routine action) : state_(StateOf(state)), saved_(state_->action) { state_->action = action; }
    ~ActionSwap() { state_->action = saved_; }
    ActionSwap(const ActionSwap&) = delete;
    ActionSwap& operator=(const ActionSwap&) = delete;

private:
    ActorState* state_;
    Routine saved_;
};

TEST_F(ActorTest, AnActionThatChangesTheStateGoesOnWithTheNewStatesNext) {
    BuildLevel(kTwoRooms, 2, 3);
    // The end of a watch's countdown as the action of a timed state: the
    // alert it gives sets riflemanPursue1 (10 tics) in the middle of the step.
    const ActionSwap swap(riflemanPath1s, Routine::SightPlayer);
    ActorObject* actor = Enemy(ActorKind::rifleman, riflemanPath1s, 4, 3, west);
    actor->stateTicsLeft = 1;
    ReactionTics(*actor) = 1;

    StepAll();
    // riflemanPursue1's next, with its 3 tics added to the 10 just set.
    EXPECT_EQ(actor->currentState, StateOf(riflemanPursue1s));
    EXPECT_EQ(actor->stateTicsLeft, 13);
}

}  // namespace
