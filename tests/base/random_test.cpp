// The random sequence: its fixed start for demos, the clock seed, the wrap of
// the index and the once-per-run start.
#include <gtest/gtest.h>

#include "base/clock.h"
#include "base/random.h"

namespace {

class RandomTest : public ::testing::Test {
protected:
    void SetUp() override { UseManualClock(0); }
    void TearDown() override {
        US_StopRandom();
        UseRealClock();
    }
};

TEST_F(RandomTest, DemoSeedStartsAtTheTableHead) {
    randomIndex = 77;
    US_InitRandom(false);
    EXPECT_EQ(US_RandomByte(), 8);
    EXPECT_EQ(US_RandomByte(), 109);
    EXPECT_EQ(US_RandomByte(), 220);
}

TEST_F(RandomTest, ClockSeedUsesMillisecondsOverSixteen) {
    // 0x1234 ms >> 4 = 0x123, low byte 0x23 = 35: the next byte is entry 36.
    UseManualClock(0x1234);
    US_InitRandom(true);
    EXPECT_EQ(randomIndex, 35);
    EXPECT_EQ(US_RandomByte(), 22);
}

TEST_F(RandomTest, IndexWrapsFromTheLastEntryToTheFirst) {
    randomIndex = 254;
    EXPECT_EQ(US_RandomByte(), 249);  // entry 255
    EXPECT_EQ(US_RandomByte(), 0);    // entry 0
    EXPECT_EQ(US_RandomByte(), 8);
}

TEST_F(RandomTest, StartSeedsOnceUntilStopped) {
    UseManualClock(16 * 10);
    US_StartRandom();
    EXPECT_EQ(randomIndex, 10);
    UseManualClock(16 * 20);
    US_StartRandom();  // already started: the index stays
    EXPECT_EQ(randomIndex, 10);
    US_StopRandom();
    US_StartRandom();
    EXPECT_EQ(randomIndex, 20);
}

}  // namespace
