// The stock data set as the game sees it: mkdata builds it into a scratch
// directory, and the program's own readers read every file back. Every page,
// chunk, level and audio chunk the game asks for must be there and of the
// size its user needs; every level must still pass the level checker and
// build through the level set-up; the articles must be well-formed mark-up;
// and two builds must give the same bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/ca.h"
#include "data/pm.h"
#include "mkdata/levelcheck.h"
#include "mkdata/maps/maps.h"
#include "support/program.h"
#include "world/world.h"

#if __has_include("mkdata/art/art.h")
constexpr bool kHasArt = true;
#else
constexpr bool kHasArt = false;  // until the art is in, mkdata writes blank pages and no pictures
#endif

namespace {

namespace fs = std::filesystem;

const char* const kFiles[] = {"vswap.", "maphead.", "gamemaps.", "vgadict.", "vgahead.", "vgagraph.",
                              "audiohed.", "audiot.", "hintep1.", "hintep2.", "hintep3.", "hintep4.",
                              "hintep5.", "hintep6."};

std::string Build(const ScratchDir& dir, const std::vector<std::string>& extra = {}) {
    std::vector<std::string> args = extra;
    args.push_back(dir.path());
    ProgramRun run = RunExecutable(BRACKMOOR_MKDATA_PATH, args, dir.path());
    EXPECT_EQ(run.status, 0) << run.output;
    return run.output;
}

// One build for the whole suite, read with the current directory moved into
// it (the readers open their files by name in the working directory).
class StockDataSet : public testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new ScratchDir;
        Build(*dir_);
        previous_ = fs::current_path();
        fs::current_path(dir_->path());
        DetectDataSet();
        PM_LoadPageFile();
        CA_OpenDataFiles();
    }
    static void TearDownTestSuite() {
        CA_CloseDataFiles();
        PM_FreePageFile();
        fs::current_path(previous_);
        delete dir_;
        dir_ = nullptr;
    }
    static ScratchDir* dir_;
    static fs::path previous_;
};
ScratchDir* StockDataSet::dir_ = nullptr;
fs::path StockDataSet::previous_;

TEST_F(StockDataSet, EveryFileIsWritten) {
    for (const char* base : kFiles) EXPECT_TRUE(dir_->Exists(std::string(base) + "bk6")) << base;
    EXPECT_STREQ(dataExtension, "bk6");
}

// Wall pages, the sky panorama, floor textures and doors, then 501 sprites,
// then the digitized sounds and their list.
TEST_F(StockDataSet, PageFileHoldsEveryPage) {
    EXPECT_EQ(PMSpriteStart, 158);
    EXPECT_EQ(PMSoundStart, 158 + 501);
    for (int page = 0; page < PMSpriteStart; ++page) EXPECT_GE(PM_GetPageSize(page), 128u * 128u) << page;
    for (int page = PMSpriteStart; page < PMSoundStart; ++page) EXPECT_GT(PM_GetPageSize(page), 0u) << page;
    PM_BuildDigiList();
    EXPECT_GE(digiCount, 50);
    for (int s = 0; s < 50 && s < digiCount; ++s) EXPECT_GT(DigiList[s].length, 0u) << "digitized sound " << s;
    PM_FreeDigiList();
}

// Every level reads back as it was built, still passes the checker, and the
// game's own set-up builds it at every difficulty without hitting a limit.
TEST_F(StockDataSet, EveryLevelReadsBackAndBuilds) {
    bk::MapSet built = stock::BuildMaps();
    for (int map = 0; map < kNumMaps; ++map) {
        ASSERT_NE(mapHeaders[map], nullptr) << map;
        CA_LoadMapPlanes(map);
        bk::MapLevel read;
        read.name = built[map]->name;
        for (int p = 0; p < 3; ++p) {
            for (int t = 0; t < 64 * 64; ++t) read.planes[p][t] = mapPlanes[p][t];
            EXPECT_EQ(read.planes[p], built[map]->planes[p]) << "level " << map << " plane " << p;
        }
        for (const std::string& fault : stock::CheckLevel(read, stock::RulesForFloor(map / 10, map % 10)))
            ADD_FAILURE() << "level " << map << ": " << fault;
        for (int difficulty = 0; difficulty < 4; ++difficulty) {
            CA_LoadMapPlanes(map);
            progress = {};
            progress.difficulty = static_cast<std::int16_t>(difficulty);
            progress.episode = static_cast<std::int16_t>(map / 10);
            progress.floorIndex = static_cast<std::int16_t>(map % 10);
            BuildLevelFromPlanes();
            EXPECT_NE(playerObject->posX, 0) << "level " << map << ": no player placed";
            EXPECT_GT(progress.killTotal, 0) << "level " << map;
            EXPECT_GT(progress.treasureTotal, 0) << "level " << map;
            EXPECT_GT(progress.secretTotal, 0) << "level " << map;
        }
    }
}

std::string Chunk(int chunk) {
    CA_LoadGraphicsChunk(chunk);
    std::string bytes;
    if (graphicsChunks[chunk])
        bytes.assign(reinterpret_cast<const char*>(graphicsChunks[chunk]), graphicsChunkSizes[chunk]);
    CA_FreeGraphicsChunk(chunk);
    return bytes;
}

// Pictures by the sizes the screens draw them at (the rest must merely
// exist); fonts, the window tiles and the two spare chunks.
TEST_F(StockDataSet, GraphicsHoldEveryChunk) {
    EXPECT_EQ(Chunk(kTileChunk).size(), static_cast<std::size_t>(kTileChunkSize));
    EXPECT_FALSE(Chunk(148).empty());
    EXPECT_FALSE(Chunk(149).empty());
    if (!kHasArt) GTEST_SKIP() << "no art yet";
    EXPECT_FALSE(Chunk(1).empty());
    EXPECT_FALSE(Chunk(2).empty());
    for (int picture = kFirstPicture; picture <= kLastPicture; ++picture) {
        PictureSize size = PictureSizeOf(picture);
        EXPECT_GT(size.width, 0) << "picture " << picture;
        EXPECT_GT(size.height, 0) << "picture " << picture;
        EXPECT_EQ(size.width % 4, 0) << "picture " << picture;
    }
    struct Fixed {
        int picture, width, height;
    };
    for (Fixed f : {Fixed{98, 320, 40}, Fixed{146, 224, 48}}) {
        EXPECT_EQ(PictureSizeOf(f.picture).width, f.width) << f.picture;
        EXPECT_EQ(PictureSizeOf(f.picture).height, f.height) << f.picture;
    }
}

// The mark-up the article viewer lays out: a page first, words of at most
// 79 characters, pictures that exist and stay on the page, and ^E within
// 30000 characters. Between them the articles use every command.
TEST_F(StockDataSet, ArticlesAreWellFormed) {
    std::set<char> used;
    for (int chunk : {150, 155, 156, 157, 158, 159, 160}) {
        std::string text = Chunk(chunk);
        ASSERT_FALSE(text.empty()) << chunk;
        std::size_t first = text.find_first_not_of(std::string("\0 \t\r\n", 5));
        ASSERT_NE(first, std::string::npos);
        EXPECT_EQ(text.substr(first, 2), "^P") << chunk;
        std::size_t end = text.find("^E");
        ASSERT_NE(end, std::string::npos) << chunk;
        EXPECT_LT(end, 30000u) << chunk;
        std::size_t word = 0;
        for (std::size_t i = 0; i < end; ++i) {
            if (text[i] == '^' && i + 1 < text.size()) {
                char command = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i + 1])));
                used.insert(command);
                if (command == 'G' || command == 'T') {
                    int y = 0, x = 0, picture = 0;
                    ASSERT_GE(std::sscanf(text.c_str() + i + 2, "%d %d %d", &y, &x, &picture), 3) << chunk;
                    EXPECT_GE(picture, kFirstPicture) << chunk;
                    EXPECT_LE(picture, kLastPicture) << chunk;
                    if (kHasArt) {
                        PictureSize size = PictureSizeOf(picture);
                        EXPECT_LE((x & ~7) + size.width, 320) << "chunk " << chunk << " picture " << picture;
                        EXPECT_LE(y + size.height, 176) << "chunk " << chunk << " picture " << picture;
                    }
                }
            }
            word = static_cast<unsigned char>(text[i]) > 32 ? word + 1 : 0;
            EXPECT_LT(word, 80u) << chunk;
        }
        used.insert('E');
    }
    for (char command : {'P', 'E', ';', '>', 'B', 'C', 'G', 'L', 'T'}) EXPECT_TRUE(used.count(command)) << command;
}

// Demos 0..3 as the game replays them: a length field of 4 + 3n equal to
// the chunk, on a floor of the first episode.
TEST_F(StockDataSet, DemosAreWhole) {
    for (int chunk = 151; chunk <= 154; ++chunk) {
        std::string demo = Chunk(chunk);
        ASSERT_GE(demo.size(), 4u) << chunk;
        std::size_t length = static_cast<unsigned char>(demo[1]) | static_cast<unsigned char>(demo[2]) << 8;
        EXPECT_EQ(length, demo.size()) << chunk;
        EXPECT_EQ((length - 4) % 3, 0u) << chunk;
        EXPECT_GE(static_cast<signed char>(demo[0]), 0) << chunk;
        EXPECT_LE(static_cast<signed char>(demo[0]), 9) << chunk;
    }
}

// Tone effects, FM effects and the 27 music tracks are present and non-empty.
TEST_F(StockDataSet, AudioHoldsEveryChunk) {
    for (int chunk = kToneEffectsStart; chunk < kUnusedEffectsStart; ++chunk)
        EXPECT_GT(CA_AudioChunkSize(chunk), 0) << "effect chunk " << chunk;
    for (int track = 0; track < 27; ++track) EXPECT_GT(CA_AudioChunkSize(kMusicStart + track), 0) << "track " << track;
}

std::map<std::string, std::string> Files(const ScratchDir& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(dir.path()))
        files[entry.path().filename().string()] = dir.Read(entry.path().filename().string());
    return files;
}

TEST(StockDataBuild, TheSameBytesOnEveryRun) {
    ScratchDir a, b;
    Build(a);
    Build(b);
    std::map<std::string, std::string> first = Files(a), second = Files(b);
    EXPECT_EQ(first.size(), std::size(kFiles));
    for (const auto& [name, bytes] : first) EXPECT_TRUE(second.count(name) && second[name] == bytes) << name;
}

// The smaller sets carry the same content under their own extension.
TEST(StockDataBuild, EveryExtensionNamesItsFiles) {
    for (const char* ext : {"bk3", "bk1"}) {
        ScratchDir dir;
        Build(dir, {"--ext", ext});
        for (const char* base : kFiles) EXPECT_TRUE(dir.Exists(std::string(base) + ext)) << base << ext;
    }
}

TEST(StockDataBuild, RefusesAnUnknownExtensionOrNoDirectory) {
    ScratchDir dir;
    for (std::vector<std::string> args : {std::vector<std::string>{"--ext", "bk9", dir.path()}, std::vector<std::string>{}}) {
        ProgramRun run = RunExecutable(BRACKMOOR_MKDATA_PATH, args, dir.path());
        EXPECT_EQ(run.status, 2);
    }
    EXPECT_FALSE(dir.Exists("vswap.bk9"));
}

}  // namespace
