// Saved games on the stock data set: a floor played for a few hundred frames
// from a stock demo (enemies awake, doors open, a secret block pushed),
// saved, and loaded by a fresh process of this test program, which must find
// the same world and, playing on with the demo's next frames, end where the
// saving process ended.
//
// The file holds the world, not the random table's place or the control
// state of the frame before, so the child is given those two as the game
// loop would have them; everything else comes from the file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/random.h"
#include "data/graphicsfile.h"
#include "frame/game.h"
#include "frame/gamesound.h"
#include "frame/playloop.h"
#include "frame/savegame.h"
#include "frame/savegame_world.h"
#include "mkdata/demos/demos.h"
#include "render/pictures.h"
#include "render/raycast.h"
#include "render/video.h"
#include "render/view.h"
#include "support/png.h"
#include "support/program.h"
#include "support/screen.h"
#include "support/stock_data.h"
#include "world/level.h"
#include "world/pushwall.h"
#include "world/world.h"

namespace {

constexpr int kPlayOn = 100;  // frames played after the save

std::vector<std::uint8_t> DemoChunk(int demo) {
    const int chunk = 151 + demo;
    CA_LoadGraphicsChunk(chunk);
    std::vector<std::uint8_t> bytes(graphicsChunks[chunk], graphicsChunks[chunk] + graphicsChunkSizes[chunk]);
    CA_FreeGraphicsChunk(chunk);
    return bytes;
}

// One frame as the play loop runs it during a demo, the view drawn but not
// shown (drawing wakes what the player sees).
void PlayFrame() {
    ReadDemoControls();
    StepWorld();
    DrawView();
    progress.levelTics = static_cast<std::int32_t>(static_cast<std::uint32_t>(progress.levelTics) + frameTics);
    UpdateSoundPositions();
}

std::string Hex(std::uint64_t value) {
    std::ostringstream out;
    out << std::hex << value;
    return out.str();
}

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Quiet(const char*) {}

class StockSaves : public StockDataSuite {};

struct SavedFloor {
    int demo;
    int saveFrame;  // frames played before the save
    bool doorOpen;  // a door is open then
    bool pushed;    // a secret block has moved by then
    bool moving;    // and is still on its way
};

class StockSaveFloors : public StockSaves, public testing::WithParamInterface<SavedFloor> {};

TEST_P(StockSaveFloors, LoadInAFreshProcessAndPlayOnAsIfNeverSaved) {
    ASSERT_NE(data_, nullptr);
    ScratchDir work;
    const std::string savePath = work.File("savegam0.bk6");
    const std::string demoPath = work.File("demo");
    std::uint64_t atSave = 0, afterPlay = 0;
    std::int32_t random = 0;
    {
        stock::DemoSession session(data_->path());
        const std::vector<std::uint8_t> demo = DemoChunk(GetParam().demo);
        ASSERT_GE(demo.size(), 4u + 3u * (GetParam().saveFrame + kPlayOn));
        WriteFile(demoPath, demo);

        BeginNewGame(1, 0);
        progress.difficulty = 3;
        progress.floorIndex = demo[0];
        startGameRequested = false;
        demoPlayback = true;
        BuildLevel();
        BeginLevelLoop();
        demoPtr = demo.data() + 4;
        demoEnd = demo.data() + demo.size();
        for (int frame = 0; frame < GetParam().saveFrame; ++frame) PlayFrame();
        ASSERT_EQ(exitReason, 0);

        // What the save holds: enemies that have woken, a door not closed,
        // the block if the route has pushed it by now.
        int awake = 0;
        for (const ActorObject* a = playerObject->nextActor; a != nullptr; a = a->nextActor) awake += a->awake;
        EXPECT_GT(awake, 0);
        int doorsOpen = 0;
        for (int d = 0; d < doorCount; ++d) doorsOpen += doorSlide[d] != 0;
        EXPECT_EQ(doorsOpen > 0, GetParam().doorOpen);
        EXPECT_EQ(progress.secretsFound != 0, GetParam().pushed);
        EXPECT_EQ(movingWallTimer != 0, GetParam().moving);

        savedMusicOffset = 5555;
        std::vector<std::uint8_t> file(kSlotNameBytes, 0);
        SaveGameData(file, 0, 0);
        WriteFile(savePath, file);
        atSave = savetest::WorldDigest(false);
        random = randomIndex;

        for (int frame = 0; frame < kPlayOn; ++frame) PlayFrame();
        ASSERT_EQ(exitReason, 0);
        afterPlay = savetest::WorldDigest(false);
        demoPlayback = false;
        demoPtr = demoEnd = nullptr;
    }

    const ProgramRun child = RunExecutable(
        "/proc/self/exe", {"--gtest_filter=StockSaveChild.LoadsAndPlaysOn"}, work.path(),
        {{"BRACKMOOR_SAVE_CHILD_DATA", data_->path()},
         {"BRACKMOOR_SAVE_CHILD_FILE", savePath},
         {"BRACKMOOR_SAVE_CHILD_DEMO", demoPath},
         {"BRACKMOOR_SAVE_CHILD_RANDOM", std::to_string(random)},
         {"BRACKMOOR_SAVE_CHILD_FRAME", std::to_string(GetParam().saveFrame)}},
        240);
    ASSERT_EQ(child.status, 0) << child.output;

    EXPECT_NE(child.output.find("loaded " + Hex(atSave) + "\n"), std::string::npos) << child.output;
    EXPECT_NE(child.output.find("played " + Hex(afterPlay) + "\n"), std::string::npos) << child.output;
}

// The disk animation: a save flips the picture 12 times, a load 11 times and
// once per actor record, each flip drawing the next of pictures 36 and 37
// where it was asked.
// (It shares the floors' process and their data set.)
TEST_F(StockSaveFloors, TheDiskPictureFlipsThroughASaveAndALoad) {
    ASSERT_NE(data_, nullptr);
    stock::DemoSession session(data_->path());
    CA_LoadGraphicsChunk(36);
    CA_LoadGraphicsChunk(37);
    BeginNewGame(2, 0);
    startGameRequested = false;
    BuildLevel();
    int actors = 0;
    for (const ActorObject* a = playerObject; a != nullptr; a = a->nextActor) ++actors;

    // What the last flip of a save draws: the twelfth flip, picture 37.
    FillSurface(drawBuffer, 0);
    VH_DrawPicture(104, 85, 37);
    const std::vector<std::uint8_t> expected = SurfacePixels(drawBuffer);

    FillSurface(drawBuffer, 0);
    diskFlip = 0;
    std::vector<std::uint8_t> file(kSlotNameBytes, 0);
    SaveGameData(file, 104, 85);
    EXPECT_EQ(diskFlip, 0);
    EXPECT_EQ(SurfacePixels(drawBuffer), expected);
    IndexedImage shot{drawBuffer->w, drawBuffer->h, SurfacePixels(drawBuffer), {}};
    std::copy(gamePalette, gamePalette + 256, shot.palette.begin());
    WriteIndexedPng(testing::TempDir() + "savegame_disk.png", shot);

    saveGameNotice = Quiet;
    restoredFromSave = true;
    ASSERT_TRUE(LoadGameData(file.data() + kSlotNameBytes, file.size() - kSlotNameBytes, 104, 85, nullptr));
    restoredFromSave = false;
    saveGameNotice = ShowSaveGameNotice;
    EXPECT_EQ(diskFlip, (11 + actors) % 2);
    diskFlip = 0;
    CA_FreeGraphicsChunk(36);
    CA_FreeGraphicsChunk(37);
}

INSTANTIATE_TEST_SUITE_P(, StockSaveFloors,
                         testing::Values(SavedFloor{0, 390, true, false, false},
                                         SavedFloor{1, 400, true, false, false},
                                         SavedFloor{2, 560, false, true, true},
                                         SavedFloor{3, 300, true, true, false}),
                         [](const testing::TestParamInfo<SavedFloor>& info) {
                             return "Demo" + std::to_string(info.param.demo);
                         });

// The fresh process: loads the file over a session of its own and plays on.
// Skipped unless a parent test started it.
TEST(StockSaveChild, LoadsAndPlaysOn) {
    const char* data = std::getenv("BRACKMOOR_SAVE_CHILD_DATA");
    if (data == nullptr) GTEST_SKIP() << "run by StockSaveFloors";
    const std::vector<std::uint8_t> file = ReadFile(std::getenv("BRACKMOOR_SAVE_CHILD_FILE"));
    const std::vector<std::uint8_t> demo = ReadFile(std::getenv("BRACKMOOR_SAVE_CHILD_DEMO"));
    ASSERT_GT(file.size(), kSlotNameBytes);

    stock::DemoSession session(data);
    saveGameNotice = Quiet;
    demoPlayback = true;
    restoredFromSave = true;
    std::string fault;
    ASSERT_TRUE(LoadGameData(file.data() + kSlotNameBytes, file.size() - kSlotNameBytes, 0, 0, &fault)) << fault;
    restoredFromSave = false;
    std::printf("loaded %s\n", Hex(savetest::WorldDigest(false)).c_str());

    // As the game loop goes on: the level loop starts afresh, the demo's
    // frame before the save still held in the controls.
    BeginLevelLoop();
    randomIndex = std::atoi(std::getenv("BRACKMOOR_SAVE_CHILD_RANDOM"));
    const int saveFrame = std::atoi(std::getenv("BRACKMOOR_SAVE_CHILD_FRAME"));
    demoPtr = demo.data() + 4 + 3 * (saveFrame - 1);
    demoEnd = demo.data() + demo.size();
    ReadDemoControls();
    for (int frame = 0; frame < kPlayOn; ++frame) PlayFrame();
    std::printf("played %s\n", Hex(savetest::WorldDigest(false)).c_str());
    std::fflush(stdout);
    saveGameNotice = ShowSaveGameNotice;
    demoPlayback = false;
    demoPtr = demoEnd = nullptr;
}

}  // namespace
