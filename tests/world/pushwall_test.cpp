// The push-wall over many frames: how far it travels, what stops it, what it
// leaves behind, and the refusal to move into an occupied tile.
#include <gtest/gtest.h>

#include "frame/playloop.h"
#include "world/level_fixture.h"
#include "world/pushwall.h"
#include "world/world.h"

namespace {

using worldtest::LevelTest;

constexpr std::uint16_t kBlockCode = 5;
constexpr int kEast = 1;

// A corridor running east from the player at (2, 2); the block stands at
// (3, 2) with the push-wall marker, free floor up to x = 7.
class PushWallTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        DrawWalls({
            "#########",
            "#a#aaaaa#",
            "#########",
        });
        SetWallCode(3, 2, kBlockCode);
        PutObject(3, 2, 98);
        PutObject(2, 2, 20);
    }

    void TearDown() override { ResetPushWall(); }

    static void Frames(int frames, int tics = 1) { RunFrames(frames, tics, AdvancePushWall); }

    // The column where the block now stands as a wall, or -1.
    static int BlockRestsAt() {
        for (int x = 3; x <= 8; ++x) {
            if (tileMap[x][2] == kBlockCode) return x;
        }
        return -1;
    }
};

TEST_F(PushWallTest, StartingAPushCountsTheSecretAndHoldsTheNextTile) {
    Build();
    StartPushWall(3, 2, kEast);

    EXPECT_EQ(progress.secretsFound, 1);
    EXPECT_STREQ(progress.messageText, "You found a Pushwall!");
    EXPECT_EQ(movingWallTimer, 1);
    EXPECT_EQ(movingWallCode, kBlockCode);
    EXPECT_EQ(tileMap[3][2], 64);
    EXPECT_EQ(tileMap[4][2], 64);
    EXPECT_EQ(actorMap[3][2], kBlockCode);
    EXPECT_EQ(actorMap[4][2], kBlockCode);
    EXPECT_EQ(ObjectCode(3, 2), 0) << "it is a push-wall only once";
    EXPECT_EQ(WallCode(3, 2), 107) << "the opened tile joins the player's area";
}

TEST_F(PushWallTest, TravelsThreeTilesAndBecomesAWall) {
    Build();
    StartPushWall(3, 2, kEast);

    Frames(10);
    EXPECT_EQ(movingWallOffset, 5);

    Frames(117);  // timer 128: it has left (3, 2)
    EXPECT_EQ(movingWallX, 4);
    EXPECT_EQ(tileMap[3][2], 0);
    EXPECT_EQ(actorMap[3][2], kEmptyCell);
    EXPECT_EQ(tileMap[5][2], 64);
    EXPECT_EQ(actorMap[5][2], kBlockCode);
    EXPECT_EQ(movingWallOffset, 0);

    Frames(255);
    EXPECT_EQ(movingWallTimer, 383);
    Frames(1);
    EXPECT_EQ(movingWallTimer, 0);
    EXPECT_EQ(BlockRestsAt(), 6);
    for (int x = 3; x <= 5; ++x) {
        EXPECT_EQ(tileMap[x][2], 0) << x;
        EXPECT_EQ(actorMap[x][2], kEmptyCell) << x;
        EXPECT_EQ(WallCode(x, 2), 107) << x;
    }
    EXPECT_EQ(actorMap[6][2], kBlockCode);
}

TEST_F(PushWallTest, TravelsTwoTilesInPlainMode) {
    SetWallCode(63, 63, 1);
    Build();
    ASSERT_NE(levelPlainMode, 0);
    StartPushWall(3, 2, kEast);
    Frames(26, 10);
    EXPECT_EQ(movingWallTimer, 0);
    EXPECT_EQ(BlockRestsAt(), 5);
    EXPECT_EQ(tileMap[6][2], 0);
}

TEST_F(PushWallTest, StopsShortOfABlockingObject) {
    PutObject(5, 2, 24);  // a blocking decoration two tiles on
    Build();
    StartPushWall(3, 2, kEast);
    Frames(127);
    EXPECT_EQ(movingWallTimer, 0);
    EXPECT_EQ(BlockRestsAt(), 4);
    EXPECT_EQ(actorMap[5][2], kBlockingStaticCell);
}

TEST_F(PushWallTest, StopsShortOfThePlayer) {
    Build();
    StartPushWall(3, 2, kEast);
    playerObject->posX = 6 * 65536 + 0x5000;  // standing in x = 6, the box's west edge lies in x = 5
    Frames(127);
    EXPECT_EQ(movingWallTimer, 0);
    EXPECT_EQ(BlockRestsAt(), 4);
}

TEST_F(PushWallTest, RefusesAnOccupiedTileWithoutCountingASecret) {
    PutObject(4, 2, 24);
    Build();
    StartPushWall(3, 2, kEast);

    EXPECT_STREQ(progress.messageText, "Wrong way, Wally.");
    EXPECT_EQ(progress.secretsFound, 0);
    EXPECT_EQ(movingWallTimer, 0);
    EXPECT_EQ(tileMap[3][2], kBlockCode);
    EXPECT_EQ(ObjectCode(3, 2), 98) << "it can still be pushed another way";
}

TEST_F(PushWallTest, OnlyOneBlockMovesAtATime) {
    Build();
    StartPushWall(3, 2, kEast);
    Frames(5);
    StartPushWall(3, 2, kEast);
    EXPECT_EQ(movingWallTimer, 6);
    EXPECT_EQ(progress.secretsFound, 1);
}

TEST_F(PushWallTest, AtTheMapEdgeItIsTheWrongWay) {
    Build();
    SetWallCode(0, 10, kBlockCode);
    tileMap[0][10] = kBlockCode;
    StartPushWall(0, 10, 3);  // west, off the map
    EXPECT_STREQ(progress.messageText, "Wrong way, Wally.");
    EXPECT_EQ(movingWallTimer, 0);
}

}  // namespace
