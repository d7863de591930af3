// The stock data set as the game sees it: mkdata builds it into a scratch
// directory, and the program's own readers read every file back. Every page,
// chunk, level and audio chunk the game asks for must be there and of the
// size its user needs; every level must still pass the level checker and
// build through the level set-up; the articles must be well-formed mark-up;
// and two builds must give the same bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/audiofile.h"
#include "data/datafiles.h"
#include "data/graphicsfile.h"
#include "data/mapfile.h"
#include "data/pagefile.h"
#include "mkdata/levelcheck.h"
#include "mkdata/maps/maps.h"
#include "support/program.h"
#include "support/stock_data.h"
#include "world/world.h"

namespace {

namespace fs = std::filesystem;

const char* const kFiles[] = {"vswap.", "maphead.", "gamemaps.", "vgadict.", "vgahead.", "vgagraph.",
                              "audiohed.", "audiot.", "hintep1.", "hintep2.", "hintep3.", "hintep4.",
                              "hintep5.", "hintep6."};

std::string Build(const ScratchDir& dir, const std::vector<std::string>& extra = {}) {
    std::vector<std::string> args = extra;
    args.push_back(dir.path());
    ProgramRun run = RunMkdata(args, dir.path());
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

// The mark-up the article viewer lays out: a page first, commands that
// do not stick to a word, words of at most 79 characters, pictures that exist and stay on the page, and ^E within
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
                // Straight after a word the caret would be printed as part of it.
                EXPECT_TRUE(i == 0 || static_cast<unsigned char>(text[i - 1]) <= 32)
                    << "chunk " << chunk << " prints \"" << text.substr(i > 10 ? i - 10 : 0, 16) << "\"";
                if (command == 'G' || command == 'T') {
                    int y = 0, x = 0, picture = 0;
                    ASSERT_GE(std::sscanf(text.c_str() + i + 2, "%d %d %d", &y, &x, &picture), 3) << chunk;
                    EXPECT_GE(picture, kFirstPicture) << chunk;
                    EXPECT_LE(picture, kLastPicture) << chunk;
                    PictureSize size = PictureSizeOf(picture);
                    EXPECT_LE((x & ~7) + size.width, 320) << "chunk " << chunk << " picture " << picture;
                    EXPECT_LE(y + size.height, 176) << "chunk " << chunk << " picture " << picture;
                }
            }
            word = static_cast<unsigned char>(text[i]) > 32 ? word + 1 : 0;
            EXPECT_LT(word, 80u) << chunk;
        }
        used.insert('E');
    }
    for (char command : {'P', 'E', ';', '>', 'B', 'C', 'G', 'L', 'T'}) EXPECT_TRUE(used.count(command)) << command;
}

// Every page's text fits on its page: laid out as the viewer does (15 rows
// from y = 16, edges 16 and 304 moved aside by the pictures, words measured
// in font 0, 7 pixels after a word), no word is left over when the rows run
// out before the next ^P or ^E — the viewer would drop it without a sign.
TEST_F(StockDataSet, ArticlePagesHoldAllTheirText) {
    const std::string font = Chunk(1);
    ASSERT_GE(font.size(), 770u);
    auto measure = [&](const std::string& word) {
        int width = 0;
        for (unsigned char c : word) width += static_cast<unsigned char>(font[514 + c]);
        return width;
    };
    auto numbers = [](const std::string& text, std::size_t at, int count) {
        std::vector<int> values;
        while (static_cast<int>(values.size()) < count && at < text.size()) {
            while (at < text.size() && !std::isdigit(static_cast<unsigned char>(text[at]))) ++at;
            int value = 0;
            while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])))
                value = value * 10 + (text[at++] - '0');
            values.push_back(value);
        }
        return values;
    };
    // A command's line is skipped with its newline.
    auto pastLine = [](const std::string& text, std::size_t at) {
        std::size_t end = text.find('\n', at);
        return end == std::string::npos ? text.size() : end + 1;
    };
    for (int chunk : {150, 155, 156, 157, 158, 159, 160}) {
        const std::string text = Chunk(chunk);
        std::size_t at = text.find("^P");
        ASSERT_NE(at, std::string::npos) << chunk;
        for (int page = 1; at < text.size() && std::toupper(static_cast<unsigned char>(text[at + 1])) == 'P'; ++page) {
            at = pastLine(text, at);
            int left[15], right[15];
            std::fill(std::begin(left), std::end(left), 16);
            std::fill(std::begin(right), std::end(right), 304);
            int row = 0, pen = 16;
            bool full = false;
            auto newRow = [&] {
                if (++row == 15) full = true;
                else pen = left[row];
            };
            while (!full && at < text.size()) {
                const unsigned char c = static_cast<unsigned char>(text[at]);
                if (c == '^') {
                    const char command = static_cast<char>(std::toupper(static_cast<unsigned char>(text[at + 1])));
                    if (command == 'P' || command == 'E') break;
                    if (command == '>') { pen = 160; at += 2; continue; }
                    if (command == 'C') { at += 4; continue; }
                    if (command == 'L') {
                        std::vector<int> v = numbers(text, at + 2, 2);
                        row = (v[0] - 16) / 10;
                        pen = v[1];
                    }
                    if (command == 'G') {
                        std::vector<int> v = numbers(text, at + 2, 3);
                        PictureSize size = PictureSizeOf(v[2]);
                        const int y = v[0], x = v[1];
                        const bool onLeft = x + size.width / 2 <= 160;
                        for (int r = std::max(0, (y - 16) / 10); r <= std::min(14, (y + size.height - 16) / 10); ++r)
                            (onLeft ? left[r] : right[r]) = onLeft ? x + size.width + 8 : x - 8;
                        pen = std::max(pen, left[row]);
                    }
                    at = pastLine(text, at);
                    continue;
                }
                if (c == '\t') { pen = (pen + 8) & ~7; ++at; continue; }
                if (c == '\n') { newRow(); ++at; continue; }
                if (c <= 32) { ++at; continue; }
                std::size_t end = at;
                while (end < text.size() && static_cast<unsigned char>(text[end]) > 32) ++end;
                const std::string word = text.substr(at, end - at);
                const int width = measure(word);
                while (!full && pen + width > right[row]) newRow();
                ASSERT_FALSE(full) << "chunk " << chunk << " page " << page << " loses its text from \""
                                   << text.substr(at, 40) << "\"";
                pen += width;
                for (at = end; at < text.size() && text[at] == ' '; ++at) pen += 7;
            }
            // Rows used up: until the next page only commands may be left.
            while (full && at < text.size()) {
                const unsigned char c = static_cast<unsigned char>(text[at]);
                if (c != '^') {
                    EXPECT_LE(c, 32) << "chunk " << chunk << " page " << page << " loses \"" << text.substr(at, 40) << "\"";
                    if (c > 32) break;
                    ++at;
                    continue;
                }
                const char command = static_cast<char>(std::toupper(static_cast<unsigned char>(text[at + 1])));
                if (command == 'P' || command == 'E') break;
                at = command == 'C' ? at + 4 : command == '>' ? at + 2 : pastLine(text, at);
            }
            at = std::min(text.find("^P", at), text.find("^E", at));
            if (at == std::string::npos) break;
        }
    }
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

// The smaller sets ----------------------------------------------------------------------
//
// bk1 holds episode 1 and bk3 episodes 1 to 3, as start-up's detection makes
// them available; the rest of their content is bk6's, less what only the
// other episodes use. All three are built once and read in turn with the
// game's own readers.

struct SmallerSet {
    const char* extension;
    int episodes;
};
constexpr SmallerSet kSets[] = {{"bk1", 1}, {"bk3", 3}, {"bk6", 6}};

// What a set looks like through the readers, for comparing one with another.
struct SetAsRead {
    std::array<std::uint8_t, 6> available{};
    std::vector<bool> levels;
    std::vector<std::string> pages;   // empty string = empty page
    std::vector<std::string> chunks;  // empty string = missing chunk
    std::vector<bk::MapLevel> planes; // the present levels, in order
    std::int32_t spriteStart = 0, soundStart = 0;
};

class StockSmallerSets : public testing::Test {
protected:
    static void SetUpTestSuite() {
        for (int i = 0; i < 3; ++i) {
            dirs_[i] = new ScratchDir;
            Build(*dirs_[i], {"--ext", kSets[i].extension});
        }
        for (int i = 0; i < 3; ++i) read_[i] = Read(*dirs_[i]);
    }
    static void TearDownTestSuite() {
        for (ScratchDir*& dir : dirs_) {
            delete dir;
            dir = nullptr;
        }
    }

    static SetAsRead Read(const ScratchDir& dir) {
        const fs::path previous = fs::current_path();
        std::uint8_t savedAvailable[6];
        std::memcpy(savedAvailable, episodeAvailable, sizeof savedAvailable);
        for (int e = 0; e < 6; ++e) episodeAvailable[e] = e == 0;  // as the program starts
        fs::current_path(dir.path());
        DetectDataSet();
        PM_LoadPageFile();
        CA_OpenDataFiles();

        SetAsRead set;
        std::memcpy(set.available.data(), episodeAvailable, 6);
        set.spriteStart = PMSpriteStart;
        set.soundStart = PMSoundStart;
        for (int page = 0; page < pageCount; ++page)
            set.pages.emplace_back(reinterpret_cast<const char*>(PM_GetPage(page)), PM_GetPageSize(page));
        // Demos are recorded on each set; the rest of the graphics is compared.
        for (int chunk = 0; chunk < kNumGraphicsChunks; ++chunk)
            set.chunks.push_back(chunk >= 151 && chunk <= 154 ? "" : Chunk(chunk));
        for (int map = 0; map < kNumMaps; ++map) {
            set.levels.push_back(mapHeaders[map] != nullptr);
            if (!mapHeaders[map]) continue;
            CA_LoadMapPlanes(map);
            bk::MapLevel level;
            for (int p = 0; p < 3; ++p)
                for (int t = 0; t < 64 * 64; ++t) level.planes[p][t] = mapPlanes[p][t];
            set.planes.push_back(level);
        }

        CA_CloseDataFiles();
        PM_FreePageFile();
        fs::current_path(previous);
        std::memcpy(episodeAvailable, savedAvailable, sizeof savedAvailable);
        return set;
    }

    static std::uintmax_t TotalBytes(const ScratchDir& dir) {
        std::uintmax_t total = 0;
        for (const auto& entry : fs::directory_iterator(dir.path())) total += entry.file_size();
        return total;
    }

    static ScratchDir* dirs_[3];
    static SetAsRead read_[3];
};
ScratchDir* StockSmallerSets::dirs_[3] = {};
SetAsRead StockSmallerSets::read_[3];

TEST_F(StockSmallerSets, EachSetHoldsItsOwnFilesOnly) {
    for (int i = 0; i < 3; ++i) {
        const std::string ext = kSets[i].extension;
        std::set<std::string> expected;
        for (const char* base : kFiles) {
            const std::string name = base;
            const bool hint = name.rfind("hintep", 0) == 0;
            if (!hint || name[6] - '0' <= kSets[i].episodes) expected.insert(name + ext);
        }
        std::set<std::string> seen;
        for (const auto& entry : fs::directory_iterator(dirs_[i]->path())) seen.insert(entry.path().filename().string());
        EXPECT_EQ(seen, expected) << ext;
    }
}

TEST_F(StockSmallerSets, SmallerSetsAreSmaller) {
    for (const char* base : {"vswap.", "gamemaps."}) {
        const std::uintmax_t b1 = fs::file_size(dirs_[0]->File(std::string(base) + "bk1"));
        const std::uintmax_t b3 = fs::file_size(dirs_[1]->File(std::string(base) + "bk3"));
        const std::uintmax_t b6 = fs::file_size(dirs_[2]->File(std::string(base) + "bk6"));
        EXPECT_LT(b1, b3) << base;
        EXPECT_LT(b3, b6) << base;
    }
    EXPECT_LT(TotalBytes(*dirs_[0]), TotalBytes(*dirs_[1]));
    EXPECT_LT(TotalBytes(*dirs_[1]), TotalBytes(*dirs_[2]));
}

// The episode menu offers what detection made available; each available
// episode has all ten levels and each other one none, and the levels are
// bk6's and pass the level checker.
TEST_F(StockSmallerSets, EpisodesOfferedAreTheEpisodesHeld) {
    const bk::MapSet built = stock::BuildMaps();
    for (int i = 0; i < 3; ++i) {
        const SetAsRead& set = read_[i];
        std::size_t next = 0;
        for (int e = 0; e < 6; ++e) {
            const bool held = e < kSets[i].episodes;
            EXPECT_EQ(set.available[e], held ? 1 : 0) << kSets[i].extension << " episode " << e + 1;
            for (int floor = 0; floor < 10; ++floor) {
                const int map = e * 10 + floor;
                ASSERT_EQ(set.levels[map], held) << kSets[i].extension << " level " << map;
                if (!held) continue;
                bk::MapLevel level = set.planes[next++];
                level.name = built[map]->name;
                EXPECT_EQ(level.planes, built[map]->planes) << kSets[i].extension << " level " << map;
                for (const std::string& fault : stock::CheckLevel(level, stock::RulesForFloor(e, floor)))
                    ADD_FAILURE() << kSets[i].extension << " level " << map << ": " << fault;
            }
        }
    }
}

// Sprites, sounds, pictures, fonts, tiles and the help article are bk6's;
// an end-of-episode article is there only for an episode held; a wall page
// is bk6's or empty, and never empty when a held level's walls or planes
// name it.
TEST_F(StockSmallerSets, EverythingTheHeldEpisodesUseIsThere) {
    const SetAsRead& full = read_[2];
    for (int i = 0; i < 2; ++i) {
        const SetAsRead& set = read_[i];
        const char* ext = kSets[i].extension;
        ASSERT_EQ(set.pages.size(), full.pages.size()) << ext;
        EXPECT_EQ(set.spriteStart, full.spriteStart) << ext;
        EXPECT_EQ(set.soundStart, full.soundStart) << ext;
        std::set<int> named;
        for (int page = 126; page < set.spriteStart; ++page) named.insert(page);
        for (const bk::MapLevel& level : set.planes) {
            for (std::uint16_t code : level.planes[0])
                if (code >= 1 && code < 64) named.insert({2 * (code - 1), 2 * (code - 1) + 1});
            for (std::uint16_t cell : level.planes[2])
                if (cell != 0) named.insert({cell & 0xFF, cell >> 8});
        }
        named.insert({40, 41, 42, 43});  // the exit switch, and the same switch thrown
        int emptyWalls = 0;
        for (std::size_t page = 0; page < set.pages.size(); ++page) {
            const bool wall = static_cast<std::int32_t>(page) < set.spriteStart;
            if (wall && set.pages[page].empty()) {
                ++emptyWalls;
                EXPECT_FALSE(named.count(static_cast<int>(page))) << ext << " page " << page << " is used but empty";
            } else {
                EXPECT_TRUE(set.pages[page] == full.pages[page]) << ext << " page " << page;
            }
        }
        EXPECT_GT(emptyWalls, 0) << ext;
        for (int chunk = 0; chunk < kNumGraphicsChunks; ++chunk) {
            if (chunk >= 155) {
                const bool held = chunk - 155 < kSets[i].episodes;
                EXPECT_EQ(set.chunks[chunk].empty(), !held) << ext << " article chunk " << chunk;
                if (held) {
                    EXPECT_TRUE(set.chunks[chunk] == full.chunks[chunk]) << ext << " chunk " << chunk;
                }
            } else {
                EXPECT_TRUE(set.chunks[chunk] == full.chunks[chunk]) << ext << " chunk " << chunk;
            }
        }
    }
    for (int chunk = 155; chunk <= 160; ++chunk) EXPECT_FALSE(full.chunks[chunk].empty()) << chunk;
}

// The real program starts on each set and waits at its sign-on prompt.
TEST_F(StockSmallerSets, TheGameStartsOnEachSet) {
    for (int i = 0; i < 2; ++i) {
        ProgramOptions options;
        options.copyDirectory = dirs_[i]->path();
        options.timeoutSeconds = 3;
        const ProgramRun run = RunProgram(options);
        EXPECT_TRUE(run.timedOut) << kSets[i].extension << ": " << run.output;
        EXPECT_EQ(run.output, "") << kSets[i].extension;
    }
}

TEST(StockDataBuild, RefusesAnUnknownExtensionOrNoDirectory) {
    ScratchDir dir;
    for (std::vector<std::string> args : {std::vector<std::string>{"--ext", "bk9", dir.path()}, std::vector<std::string>{}}) {
        ProgramRun run = RunMkdata(args, dir.path());
        EXPECT_EQ(run.status, 2);
    }
    EXPECT_FALSE(dir.Exists("vswap.bk9"));
}

}  // namespace
