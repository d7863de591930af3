// A level loaded from real map files, written with the data-set writer and
// read back through the map reader, then built.
#include <gtest/gtest.h>

#include "data/data_dir.h"
#include "data/mapfile.h"
#include "frame/game.h"
#include "world/level.h"
#include "world/world.h"
#include "writers/mapfile.h"

namespace {

class LevelFileTest : public DataDirTest {
protected:
    void SetUp() override {
        DataDirTest::SetUp();
        progress = GameProgress{};
        restoredFromSave = false;
        demoPlayback = false;
    }

    // Map 12 (episode 1, floor 2): a room of area 4 west of a door and a room
    // of area 5 east of it, the player facing east, a standing rifleman.
    void WriteMaps() {
        bk::MapLevel level;
        level.name = "Test floor";
        auto& walls = level.planes[0];
        auto& objects = level.planes[1];
        walls.fill(1);
        walls[0] = walls[63] = walls[63 * 64] = walls[63 * 64 + 63] = 0;
        const auto at = [](int x, int y) { return y * 64 + x; };
        for (int x = 2; x <= 4; ++x) walls[at(x, 3)] = 111;
        walls[at(5, 3)] = 90;
        for (int x = 6; x <= 8; ++x) walls[at(x, 3)] = 112;
        walls[at(0, 0)] = 3;  // a shade definition
        objects[at(2, 3)] = 20;
        objects[at(8, 3)] = 110;

        bk::MapSet maps;
        maps[12] = level;
        bk::WriteMapFiles(dir.path(), "bk6", maps);
        CA_OpenMapFiles();
    }
};

TEST_F(LevelFileTest, BuildsTheFloorOfTheCurrentEpisode) {
    WriteMaps();
    progress.episode = 1;
    progress.floorIndex = 2;
    LoadLevelPlanes();
    EXPECT_EQ(currentMap, 2) << "the map number within the episode";
    BuildLevelFromPlanes();

    EXPECT_EQ(levelShadeCode, 3);
    ASSERT_EQ(doorCount, 1);
    EXPECT_EQ(doorList[0].tileX, 5);
    EXPECT_EQ(WallCode(5, 3), 111);
    EXPECT_EQ(playerObject->tileX, 2);
    EXPECT_EQ(playerObject->angleDeg, 0);
    EXPECT_EQ(playerObject->area, 4);
    ASSERT_NE(playerObject->nextActor, nullptr);
    EXPECT_EQ(playerObject->nextActor->actorKind, ActorKind::rifleman);
    EXPECT_EQ(playerObject->nextActor->area, 5);
    EXPECT_EQ(progress.killTotal, 1);
}

struct MissingCase {
    int episode, floorIndex;
    const char* message;
};

class MissingLevelTest : public LevelFileTest, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingLevelTest, EndsTheProgramNamingTheMapFile) {
    WriteMaps();
    progress.episode = static_cast<std::int16_t>(GetParam().episode);
    progress.floorIndex = static_cast<std::int16_t>(GetParam().floorIndex);
    EXPECT_QUITS(LoadLevelPlanes(), GetParam().message);
}

// A floor index outside 0..9 (from a damaged saved game) must not reach into
// another episode's maps, and an absent level is never expanded.
INSTANTIATE_TEST_SUITE_P(
    Levels, MissingLevelTest,
    ::testing::Values(MissingCase{1, 1, "BuildLevel: gamemaps.bk6 has no level 11"},
                      MissingCase{0, 12, "BuildLevel: gamemaps.bk6 has no level 12"},
                      MissingCase{6, 0, "BuildLevel: gamemaps.bk6 has no level 60"},
                      MissingCase{-1, 5, "BuildLevel: gamemaps.bk6 has no level -5"}));

}  // namespace
