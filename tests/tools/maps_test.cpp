// The stock levels: every one builds and passes the level checker with the
// rules of its place in the episode.
#include <gtest/gtest.h>

#include "mkdata/levelcheck.h"
#include "mkdata/maps/maps.h"

namespace {

TEST(StockMaps, EveryLevelPassesTheChecker) {
    bk::MapSet maps = stock::BuildMaps();
    for (int map = 0; map < 60; ++map) {
        if (!maps[map]) {
            ADD_FAILURE() << "level " << map << " is missing";
            continue;
        }
        for (const std::string& fault : stock::CheckLevel(*maps[map], stock::RulesForFloor(map / 10, map % 10)))
            ADD_FAILURE() << "level " << map << ": " << fault;
    }
}

}  // namespace
