// The stock demos as the title plays them. mkdata builds the data set; the
// game's play loop replays each demo chunk from it, headless, and must end
// where the recorder ended: at the demo's last record, the player alive, the
// whole world in the same state. Replays cut short at checkpoints compare
// the player's place with what the recorder saw after that frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/graphicsfile.h"
#include "frame/game.h"
#include "frame/playloop.h"
#include "mkdata/demos/demos.h"
#include "render/video.h"
#include "render/view.h"
#include "support/program.h"
#include "support/stock_data.h"
#include "tools/demo_session_suite.h"
#include "world/level.h"
#include "world/world.h"

namespace stock {

void PrintTo(const DemoPose& pose, std::ostream* out) {
    *out << "(" << pose.x / 65536.0 << ", " << pose.y / 65536.0 << ") facing " << pose.angle << ", health "
         << pose.health;
}

}  // namespace stock

namespace {

class StockDemos : public DemoSessionSuite {
protected:
    // The demo chunk as the data set holds it.
    static std::vector<std::uint8_t> Chunk(int demo) {
        const int chunk = 151 + demo;
        CA_LoadGraphicsChunk(chunk);
        std::vector<std::uint8_t> bytes;
        if (graphicsChunks[chunk] != nullptr)
            bytes.assign(graphicsChunks[chunk], graphicsChunks[chunk] + graphicsChunkSizes[chunk]);
        CA_FreeGraphicsChunk(chunk);
        return bytes;
    }

    // The first `frames` records of a demo through the play loop, set up as
    // the title sets up a demo.
    static void Replay(const std::vector<std::uint8_t>& demo, std::size_t frames) {
        BeginNewGame(1, 0);
        progress.difficulty = 3;
        progress.floorIndex = static_cast<std::int8_t>(demo[0]);
        demoPtr = demo.data() + 4;
        demoEnd = demoPtr + 3 * frames;
        startGameRequested = false;
        demoPlayback = true;
        BuildLevel();
        LevelLoop();
        demoPlayback = false;
    }

};

TEST_F(StockDemos, PlayTheirWholeLengthAndEndWhereTheRecorderEnded) {
    std::set<int> floors;
    for (int d = 0; d < stock::kStockDemoCount; ++d) {
        SCOPED_TRACE("demo " + std::to_string(d));
        const std::vector<std::uint8_t> demo = Chunk(d);
        ASSERT_GE(demo.size(), 4u);
        const stock::RecordedDemo recorded = stock::RecordDemo(d);
        ASSERT_EQ(demo, recorded.chunk) << "the built demo is not what the recorder makes";

        const std::size_t length = demo[1] | demo[2] << 8;
        ASSERT_EQ(length, demo.size());
        ASSERT_EQ((length - 4) % 3, 0u);
        const std::size_t frames = (length - 4) / 3;
        ASSERT_EQ(frames, recorded.poses.size());
        EXPECT_GE(frames, 350u) << "shorter than 20 seconds";
        EXPECT_LE(frames, 1050u) << "longer than 60 seconds";
        floors.insert(demo[0]);

        Replay(demo, frames);
        EXPECT_EQ(exitReason, 1);
        EXPECT_EQ(demoPtr, demo.data() + demo.size());
        EXPECT_GT(progress.health, 0);
        EXPECT_EQ(stock::CurrentWorldDigest().player, recorded.end.player);
        EXPECT_TRUE(stock::CurrentWorldDigest() == recorded.end) << "the world differs at the end";
    }
    EXPECT_EQ(floors.size(), static_cast<std::size_t>(stock::kStockDemoCount)) << "two demos on one floor";
}

// A replay that stops early stands where the recorder stood after that frame.
TEST_F(StockDemos, StandWhereTheRecorderStoodAtEveryCheckpoint) {
    for (int d = 0; d < stock::kStockDemoCount; ++d) {
        const std::vector<std::uint8_t> demo = Chunk(d);
        const stock::RecordedDemo recorded = stock::RecordDemo(d);
        const std::size_t frames = recorded.poses.size();
        for (std::size_t at = 1; at < frames; at += at < 20 ? 6 : 97) {
            Replay(demo, at);
            ASSERT_EQ(exitReason, 1) << "demo " << d << " frame " << at;
            ASSERT_EQ(stock::CurrentWorldDigest().player, recorded.poses[at - 1]) << "demo " << d << " frame " << at;
        }
    }
}

// Between them the demos show what the game is about: every one walks through
// a door, fights and picks something up, and follows its route to the end.
TEST_F(StockDemos, ShowDoorsFightsAndPickups) {
    for (int d = 0; d < stock::kStockDemoCount; ++d) {
        SCOPED_TRACE("demo " + std::to_string(d));
        const stock::RecordedDemo recorded = stock::RecordDemo(d);
        EXPECT_GE(recorded.doorsOpened, 1);
        EXPECT_GE(recorded.shotsFired, 1);
        EXPECT_GE(recorded.kills, 1);
        EXPECT_GE(recorded.pickups, 1);
        EXPECT_EQ(recorded.stepsLeft, 0) << "the route was not walked to its end";
        EXPECT_EQ(recorded.stepsDropped, 0) << "a waypoint was not reached";
    }
}

// The demos are recorded at the default view size on the handheld's screen;
// a player who chose another size or screen sees the same demo, since what
// the player can see and aim at hardly hangs on the number of columns cast.
// (The one exception is the smallest view on a 320-wide screen: sixteen
// columns are too coarse to find everything the default view finds.)
TEST_F(StockDemos, PlayTheSameOnEveryScreenAndViewSize) {
    std::array<stock::RecordedDemo, stock::kStockDemoCount> recorded;
    for (int d = 0; d < stock::kStockDemoCount; ++d) recorded[d] = stock::RecordDemo(d);
    struct Screen {
        std::uint32_t width, height;
        int viewSize;
    };
    for (Screen screen : {Screen{320, 240, 2}, Screen{320, 240, 21}, Screen{320, 200, 16}, Screen{640, 480, 1},
                          Screen{640, 480, 20}}) {
        screenWidth = screen.width;
        screenHeight = screen.height;
        VL_SetVideoMode();
        NewViewSize(screen.viewSize);
        for (int d = 0; d < stock::kStockDemoCount; ++d) {
            Replay(recorded[d].chunk, recorded[d].poses.size());
            EXPECT_TRUE(stock::CurrentWorldDigest() == recorded[d].end)
                << "demo " << d << " on " << screen.width << "x" << screen.height << " at view size " << screen.viewSize;
        }
    }
}

// The demo player on its own, one route at a time on the stock floors.
TEST_F(StockDemos, DemoPlayerFollowsItsRoute) {
    using Op = stock::RouteStep::Op;
    struct Case {
        const char* what;
        int floor;
        std::vector<stock::RouteStep> steps;
        int endX, endY;     // tile it stands on at the end
        int angle;          // facing at the end, -1 any
        int dropped;        // steps given up
        int doors, pushes;  // at least this many
        bool centred;       // stopped by a waypoint, near the middle of its tile
    };
    const Case cases[] = {
        {"turns to a facing exactly", 0, {{Op::face, 271}}, 31, 43, 271, 0, 0, 0, true},
        {"opens a door from beside it and stays", 0, {{Op::open, 31, 35}}, 31, 36, 90, 0, 1, 0, false},
        {"walks through two doors to a tile", 0, {{Op::go, 44, 37}}, 44, 37, -1, 0, 2, 0, true},
        {"gives up a waypoint in a wall and goes on", 0, {{Op::go, 24, 40}, {Op::go, 31, 38}}, 31, 38, -1, 1, 0, 0, true},
        {"never steps on a hint book", 0, {{Op::go, 28, 42}, {Op::wait, 1}, {Op::go, 12, 43}}, 28, 42, -1, 1, 0, 0, true},
        {"pushes a secret wall and follows it", 5, {{Op::go, 25, 46}, {Op::push, 24, 46}, {Op::go, 22, 46}}, 22, 46, -1,
         0, 0, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const stock::RecordedDemo walked = stock::RecordRoute(c.floor, c.steps, 1000);
        EXPECT_EQ(walked.exitReason, 0);
        EXPECT_EQ(walked.stepsLeft, 0);
        EXPECT_EQ(walked.stepsDropped, c.dropped);
        EXPECT_GE(walked.doorsOpened, c.doors);
        EXPECT_GE(walked.wallsPushed, c.pushes);
        EXPECT_EQ(playerObject->posX >> 16, c.endX);
        EXPECT_EQ(playerObject->posY >> 16, c.endY);
        if (c.angle >= 0) {
            EXPECT_EQ(playerObject->angleDeg, c.angle);
        }
        if (c.centred) {
            EXPECT_LE(std::abs((playerObject->posX & 0xFFFF) - 0x8000), 0x3000);
            EXPECT_LE(std::abs((playerObject->posY & 0xFFFF) - 0x8000), 0x3000);
        }
    }
}

// A route the player dies on still makes a demo when the death comes late
// enough: it ends two seconds before, and plays back alive.
TEST_F(StockDemos, ARouteThePlayerDiesOnEndsBeforeTheDeath) {
    using Op = stock::RouteStep::Op;
    // Into the great hall at the hardest difficulty with a pistol.
    const std::vector<stock::RouteStep> late = {{Op::wait, 330}, {Op::go, 31, 36}, {Op::wait, 600}};
    const stock::RecordedDemo fatal = stock::RecordRoute(3, late, 1050);
    ASSERT_EQ(fatal.exitReason, 2) << "the hall no longer kills; this test needs a deadlier route";
    const std::size_t death = fatal.poses.size();
    ASSERT_GT(death, 385u);

    const stock::RecordedDemo demo = stock::MakeDemo("late", 3, late);
    EXPECT_EQ(demo.exitReason, 0);
    EXPECT_EQ(demo.poses.size(), death - 35);
    EXPECT_GT(demo.end.player.health, 0);
    Replay(demo.chunk, demo.poses.size());
    EXPECT_EQ(exitReason, 1);
    EXPECT_GT(progress.health, 0);

    // Dying before twenty seconds are up is no demo at all.
    const std::vector<stock::RouteStep> early = {{Op::go, 31, 36}, {Op::wait, 600}};
    EXPECT_THROW(stock::MakeDemo("early", 3, early), std::runtime_error);
}

}  // namespace
