// The stock floors are fair to a new player at difficulty 2: on every floor
// that has a walkthrough, the demo player takes it from the start - the way
// a newcomer who fights with care would go - and reaches the exit switch
// alive. On the first floor of an episode, where the player starts with a
// pistol and eight bullets, it also finds ammunition before more than two
// enemies have come for it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "mkdata/demos/demos.h"
#include "mkdata/maps/episodes.h"
#include "tools/demo_session_suite.h"

namespace {

struct Walk {
    int episode, floor;
};

std::vector<Walk> FloorsWithWalkthroughs() {
    std::vector<Walk> walks;
    const auto& all = stock::episodes::AllEpisodes();
    for (std::size_t e = 0; e < all.size(); ++e)
        for (std::size_t f = 0; f < all[e].size(); ++f)
            if (!all[e][f].walkthrough.empty()) walks.push_back({static_cast<int>(e), static_cast<int>(f)});
    return walks;
}

class StockWalkthroughs : public DemoSessionSuite, public ::testing::WithParamInterface<Walk> {};

// The walkthrough in map tiles.
std::vector<stock::RouteStep> OnTheMap(const stock::design::LevelPlan& plan) {
    using Op = stock::RouteStep::Op;
    const stock::design::MapPoint origin = stock::design::SketchOrigin(plan);
    std::vector<stock::RouteStep> route = plan.walkthrough;
    for (stock::RouteStep& step : route) {
        if (step.op == Op::face || step.op == Op::wait) continue;
        step.a += origin.x;
        step.b += origin.y;
    }
    return route;
}

TEST_P(StockWalkthroughs, ReachTheExitAliveAtDifficultyTwo) {
    const Walk walk = GetParam();
    const stock::design::LevelPlan& plan = stock::episodes::AllEpisodes()[walk.episode][walk.floor];
    const std::vector<stock::RouteStep> route = OnTheMap(plan);
    ASSERT_EQ(route.back().op, stock::RouteStep::Op::push) << "a walkthrough ends at the exit switch";
    const int switchX = route.back().a, switchY = route.back().b;

    const stock::RecordedDemo walked = stock::RecordRoute(walk.floor, route, 20000, 2, walk.episode);
    const int x = walked.end.player.x >> 16, y = walked.end.player.y >> 16;
    SCOPED_TRACE(std::string(plan.name) + ": " + std::to_string(walked.poses.size()) + " frames, health " +
                 std::to_string(walked.end.player.health) + ", " + std::to_string(walked.kills) +
                 " kills, ended on tile (" + std::to_string(x) + ", " + std::to_string(y) + "), " +
                 std::to_string(walked.stepsLeft) + " steps left");
    EXPECT_EQ(walked.exitReason, 1) << "the exit was not reached";
    EXPECT_EQ(std::abs(x - switchX) + std::abs(y - switchY), 1) << "not beside the exit switch";
    EXPECT_GT(walked.end.player.health, 0);
    EXPECT_EQ(walked.stepsDropped, 0) << "a waypoint was not reached";
    if (walk.floor == 0) {
        EXPECT_GE(walked.enemiesBeforeAmmo, 0) << "no ammunition picked up";
        EXPECT_LE(walked.enemiesBeforeAmmo, 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Floors, StockWalkthroughs, ::testing::ValuesIn(FloorsWithWalkthroughs()),
                         [](const ::testing::TestParamInfo<Walk>& info) {
                             return "Episode" + std::to_string(info.param.episode + 1) + "Floor" +
                                    std::to_string(info.param.floor + 1);
                         });

}  // namespace
