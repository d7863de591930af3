// Placing statics from the item table and dropping pickups into the list.
#include <gtest/gtest.h>

#include <string>

#include "support/exit_watch.h"
#include "world/level_fixture.h"
#include "world/statics.h"
#include "world/world.h"

namespace {

using worldtest::LevelTest;

// Places statics and drops pickups, then reads back the shared list that runs from staticList to
// laststatobj. PlaceStatic appends the itemTable entry it is given and may block the tile in
// actorMap or add to progress.treasureTotal. PlaceItemType is given a kind instead, looks it up in
// the table, and takes a slot whose spriteNum is -1 before it extends the list. Build comes first
// in each test, so the list starts empty.
struct StaticCase {
    const char* name;
    int entry;
    std::uint32_t flags;
    bool blocks;
    int treasure;  // added to treasureTotal
};

const StaticCase kStaticCases[] = {
    {"Decoration", 41, 0, false, 0},                         // kind 0
    {"BlockingDecoration", 19, 0, true, 0},                  // kind 1
    {"BrightBlockingDecoration", 16, kStaticFullBright, true, 0},
    {"Pickup", 24, kStaticPickup, false, 0},                 // kind 3
    {"Treasure", 47, kStaticPickup, false, 1},               // kind 9
    {"BrightTreasure", 51, kStaticPickup | kStaticFullBright, false, 1},  // kind 28
    {"BlockingAnimatedObject", 20, kStaticAnimated, true, 0},             // kind 32
    {"TurnedPanel", 10, 512 | 2048, false, 0},
    {"BlockingPanel", 91, 512, true, 0},
};

class PlaceStaticTest : public LevelTest, public ::testing::WithParamInterface<StaticCase> {};

TEST_P(PlaceStaticTest, TakesFlagsAndBlockingFromItsKind) {
    const StaticCase& c = GetParam();
    Build();
    PlaceStatic(7, 9, c.entry);

    ASSERT_EQ(laststatobj - staticList, 1);
    const StaticObject& placed = staticList[0];
    EXPECT_EQ(placed.spriteNum, itemTable[c.entry].sprite);
    EXPECT_EQ(placed.tileX, 7);
    EXPECT_EQ(placed.tileY, 9);
    // The address is compared, not the value: the static has to follow the live cell of its own
    // tile.
    EXPECT_EQ(placed.seenCell, &visibleTiles[7][9]);
    EXPECT_EQ(placed.staticFlags, c.flags);
    EXPECT_EQ(placed.itemKind, itemTable[c.entry].kind);
    // Checked both ways, so a static that does not block must leave the cell without the mark.
    EXPECT_EQ(actorMap[7][9] == kBlockingStaticCell, c.blocks);
    EXPECT_EQ(progress.treasureTotal, c.treasure);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PlaceStaticTest, ::testing::ValuesIn(kStaticCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelTest, ADropReusesACollectedSlotFirst) {
    Build();
    PlaceStatic(1, 1, 24);
    PlaceStatic(2, 1, 24);
    staticList[0].spriteNum = -1;  // collected

    PlaceItemType(23, 5, 6);  // a used ammunition clip
    EXPECT_EQ(laststatobj - staticList, 2);
    EXPECT_EQ(staticList[0].spriteNum, 28);
    EXPECT_EQ(staticList[0].itemKind, 23);
    EXPECT_EQ(staticList[0].staticFlags, kStaticPickup);
    EXPECT_EQ(staticList[0].tileX, 5);
    // The pointer has to move with the tile; left as it was, the reused slot would go by the
    // visibility of (1, 1).
    EXPECT_EQ(staticList[0].seenCell, &visibleTiles[5][6]);

    PlaceItemType(5, 3, 3);  // the first key: no free slot, so a new one
    EXPECT_EQ(laststatobj - staticList, 3);
    EXPECT_EQ(staticList[2].spriteNum, 22);
}

TEST_F(LevelTest, ADropIntoAFullListIsSkipped) {
    Build();
    // No slot holds -1 now, so a drop can only go to the end of the list.
    for (StaticObject& slot : staticList) slot.spriteNum = 2;
    laststatobj = staticList + kMaxStatics - 1;
    PlaceItemType(23, 5, 5);  // the last slot is still free to a drop
    EXPECT_EQ(laststatobj, staticList + kMaxStatics);
    PlaceItemType(23, 6, 6);
    EXPECT_EQ(laststatobj, staticList + kMaxStatics);
    // Still 5, from the first drop; the second, at 6, wrote nothing.
    EXPECT_EQ(staticList[kMaxStatics - 1].tileX, 5);
}

TEST_F(LevelTest, DroppingAKindTheTableLacksEndsTheProgram) {
    Build();
    // The block runs in a child process, so its exit does not end the test run.
    EXPECT_EXIT(
        {
            SendOutputToDeathTest();
            PlaceItemType(30, 1, 1);
        },
        ::testing::ExitedWithCode(1), "^PlaceItemType: couldn't find type!\n");
}

}  // namespace
