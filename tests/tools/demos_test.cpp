// The stock demos as the title plays them. mkdata builds the data set; the
// game's play loop replays each demo chunk from it, headless, and must end
// where the recorder ended: at the demo's last record, the player alive, the
// whole world in the same state. Replays cut short at checkpoints compare
// the player's place with what the recorder saw after that frame.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "data/ca.h"
#include "frame/game.h"
#include "frame/playloop.h"
#include "mkdata/demos/demos.h"
#include "render/view.h"
#include "support/program.h"
#include "world/level.h"
#include "world/world.h"

namespace stock {

void PrintTo(const DemoPose& pose, std::ostream* out) {
    *out << "(" << pose.x / 65536.0 << ", " << pose.y / 65536.0 << ") facing " << pose.angle << ", health "
         << pose.health;
}

}  // namespace stock

namespace {

class StockDemos : public testing::Test {
protected:
    static void SetUpTestSuite() {
        data_ = new ScratchDir;
        const ProgramRun built = RunExecutable(BRACKMOOR_MKDATA_PATH, {data_->path()}, data_->path(), {}, 240);
        ASSERT_EQ(built.status, 0) << "mkdata failed: " << built.output;
    }
    static void TearDownTestSuite() {
        delete data_;
        data_ = nullptr;
    }
    void SetUp() override {
        ASSERT_NE(data_, nullptr);
        session_ = new stock::DemoSession(data_->path());
    }
    void TearDown() override {
        delete session_;
        session_ = nullptr;
    }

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

    static ScratchDir* data_;
    stock::DemoSession* session_ = nullptr;
};

ScratchDir* StockDemos::data_ = nullptr;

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

}  // namespace
