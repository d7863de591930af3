// bktool on the stock data set (the one the build makes for installing), on
// a set whose only level is empty, and on damaged files.
//
// The suite extracts the stock set once; from that extracted form it builds
// an edited set (one wall picture and one map tile changed), which the
// fixture opens with the game's readers for every test, so that a view of
// it can be compared with a golden frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "render/raycast.h"
#include "render/stock_views.h"
#include "support/fixture_dataset.h"
#include "support/program.h"

namespace {

namespace fs = std::filesystem;

const std::string kStockSet = std::string(BRACKMOOR_BINARY_DIR) + "/stockdata";
const char* const kSetFiles[] = {"vswap.bk6",   "maphead.bk6",  "gamemaps.bk6", "vgadict.bk6",  "vgahead.bk6",
                                 "vgagraph.bk6", "audiohed.bk6", "audiot.bk6",   "hintep1.bk6", "hintep6.bk6"};

// Each test judges the tool from outside, by the exit status and the output text. The tests expect
// status 0 for success, 1 for bad data or a refused target, and 2 for a wrong command line.
ProgramRun RunBktool(const std::vector<std::string>& args) {
    return RunExecutable(BRACKMOOR_BKTOOL_PATH, args, fs::temp_directory_path().string(), {}, 300);
}
// Shares its name with the fixture class below. Inside a TEST_F body the fixture's own name hides
// this function, so the tests there have to call it as ::Bktool.
ProgramRun Bktool(const std::string& command, const std::string& directory) { return RunBktool({command, directory}); }

// Reads the bytes untranslated. A file that cannot be opened gives an empty string, not an error,
// so a caller that cares must check for the file first.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}
// The stream is a temporary that closes at the end of the statement, so the bytes are in the file
// before a tool run that follows. A missing file is created, an existing one replaced whole.
void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The extracted tree without what build never reads (the renders and plans).
void CopySources(const std::string& from, const std::string& to) {
    // The iterator gives a directory before its contents, so the target directory exists by the
    // time a file is copied into it.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(from)) {
        const fs::path relative = fs::relative(entry.path(), from);
        // WAV files are sources only under sounds/, and PNG files are sources everywhere but under
        // maps/. So sounds/sound_00.wav and walls/wall_000.png are copied, while audio/fm_00.wav
        // and maps/level_59.png stay behind. rfind with position 0 matches only at the start of
        // the path.
        const std::string extension = entry.path().extension().string();
        if (entry.is_directory()) {
            fs::create_directories(fs::path(to) / relative);
        } else if (extension != ".wav" || relative.string().rfind("sounds/", 0) == 0) {
            if (extension == ".png" && relative.string().rfind("maps/", 0) == 0) continue;
            fs::copy_file(entry.path(), fs::path(to) / relative);
        }
    }
}

// Plane 0's word at (x, y) in a level file.
void SetMapWord(const std::string& path, int x, int y, const char* word) {
    // The ASSERT below ends only this function, so a caller carries on with the file unchanged if
    // the plane is not found.
    std::string text = ReadFile(path);
    std::size_t at = text.find("plane 0\n");
    ASSERT_NE(at, std::string::npos);
    // Eight is the length of "plane 0\n", which leaves the position at the first word of row 0.
    at += 8;
    for (int row = 0; row < y; ++row) at = text.find('\n', at) + 1;
    // A word takes five characters, four hex digits and a separator. For (28, 34) the loop passes
    // 34 line ends and this adds 140. The new word must also be four characters long, or the rest
    // of the row would shift.
    at += static_cast<std::size_t>(5 * x);
    text.replace(at, 4, word);
    WriteFile(path, text);
}

// A wall of two colours in squares of 16, the game's palette.
IndexedImage CheckerWall(int side) {
    IndexedImage wall;
    wall.width = wall.height = side;
    // The indices 15 and 40 pushed below mean the game's colours only because the image carries
    // the game's whole palette.
    for (int i = 0; i < 256; ++i) wall.palette[i] = gamePalette[i];
    // Pixels go in row by row. The sum of the square's column and row decides the colour: (0, 0)
    // gives 40, (16, 0) gives 15 and (16, 16) gives 40 again. A side of 128 makes eight squares
    // each way.
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) wall.pixels.push_back(((x / 16 + y / 16) & 1) ? 15 : 40);
    return wall;
}

// The costly tool runs happen once for the suite and their results stay in static members. SetUp
// turns a failed run into a failure of each test, and only then lets the base open the edited set
// through the inherited data_.
class Bktool : public stockviews::StockViews {
protected:
    static void SetUpTestSuite() {
        if (!fs::exists(kStockSet + "/vswap.bk6")) return;
        extracted_ = new ScratchDir;
        // Extracts into a subdirectory that does not exist yet, as the tool refuses a target that
        // has something in it.
        extractRun_ = RunBktool({"extract", kStockSet, extracted_->File("x")});
        if (extractRun_.status != 0) return;

        // Needed only until build has read it, so it is local, unlike the two directories the
        // tests go on using.
        ScratchDir edited;
        CopySources(extracted_->File("x"), edited.path());
        // East down the first floor's long corridor (y 33..34): a wall block
        // in it at (28, 34), and the corridor's walls in checks.
        SetMapWord(edited.File("maps/level_00.txt"), 28, 34, "0001");
        // 128 is the side build demands of a wall picture; a 64 x 64 one is refused, as a later
        // test shows.
        WriteIndexedPng(edited.File("walls/wall_000.png"), CheckerWall(128));
        WriteIndexedPng(edited.File("walls/wall_001.png"), CheckerWall(128));
        data_ = new ScratchDir;
        editedRun_ = RunBktool({"build", edited.path(), data_->path()});
        // Dropping the directory keeps a half-built set from being taken for a usable one. The
        // kept status and output let SetUp report the failure.
        if (editedRun_.status != 0) {
            delete data_;
            data_ = nullptr;
        }
    }
    // Either pointer may still be null after an early return above, which delete allows. Setting
    // them to null lets the suite be set up again in the same process.
    static void TearDownTestSuite() {
        delete data_;
        data_ = nullptr;
        delete extracted_;
        extracted_ = nullptr;
    }

    // A missing stock set skips the test, while a failed extract or build fails it. Both leave
    // this function early, before the base is set up. The extract is checked first because no
    // build is tried after it fails.
    void SetUp() override {
        if (!fs::exists(kStockSet + "/vswap.bk6")) GTEST_SKIP() << "no stock data set built";
        ASSERT_EQ(extractRun_.status, 0) << extractRun_.output;
        ASSERT_EQ(editedRun_.status, 0) << editedRun_.output;
        StockViews::SetUp();
        opened_ = true;
    }
    // googletest calls this even when SetUp skipped or failed, so the flag keeps the base from
    // tearing down what it never set up.
    void TearDown() override {
        if (opened_) StockViews::TearDown();
    }

    // Valid only once SetUp has passed, since extracted_ is null when there is no stock set.
    static std::string Extracted() { return extracted_->File("x"); }

    bool opened_ = false;
    inline static ScratchDir* extracted_ = nullptr;
    inline static ProgramRun extractRun_, editedRun_;
};

TEST_F(Bktool, InfoNamesTheSetAndEveryLevel) {
    const ProgramRun run = ::Bktool("info", kStockSet);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("data set: bk6\n"), std::string::npos);
    // Sixty levels are six episodes of ten floors, so the two lines looked for below are the first
    // and the last.
    EXPECT_NE(run.output.find("levels: 60 of 60\n"), std::string::npos);
    EXPECT_NE(run.output.find("episode 1 floor  1: "), std::string::npos);
    EXPECT_NE(run.output.find("episode 6 floor 10: "), std::string::npos);
}

TEST_F(Bktool, CheckPassesTheStockLevelsAndReportsBrokenOnes) {
    const ProgramRun stock = ::Bktool("check", kStockSet);
    EXPECT_EQ(stock.status, 0) << stock.output;
    EXPECT_EQ(stock.output, "every level passes\n");

    ScratchDir dir;
    WriteFixtureDataSet(dir.path());  // one level, with nothing on it
    const ProgramRun fixture = ::Bktool("check", dir.path());
    EXPECT_EQ(fixture.status, 1);
    EXPECT_NE(fixture.output.find("episode 1 floor 1: "), std::string::npos) << fixture.output;
}

TEST_F(Bktool, DamagedFilesAreNamedWithTheirFault) {
    struct Case {
        const char* file;
        long keep;  // bytes left of it; -1 for half
        const char* message;
        bool extractOnly;  // info and check open the set the same way
    };
    const Case cases[] = {
        {"vgahead.bk6", 100, "vgahead.bk6: the header is shorter than 486 bytes", false},
        {"maphead.bk6", 10, "maphead.bk6: the file is shorter than its 242 bytes", false},
        {"vswap.bk6", 0, "vswap.bk6", false},
        {"vgadict.bk6", 500, "vgadict.bk6: the dictionary is shorter than 1020 bytes", true},
        {"audiohed.bk6", -1, "audiohed.bk6: ", true},
        {"audiot.bk6", -1, "ends past the end of audiot.bk6", true},
        {"gamemaps.bk6", -1, "gamemaps.bk6: ", true},
        {"vgagraph.bk6", -1, "vgagraph.bk6: chunk ", true},  // a picture only extract loads
    };
    for (const Case& c : cases) {
        ScratchDir dir;
        // A fresh copy for each case, so that one file alone is damaged and the message can only
        // be about that one.
        dir.CopyFrom(kStockSet);
        const std::uintmax_t size = fs::file_size(dir.File(c.file));
        fs::resize_file(dir.File(c.file), c.keep < 0 ? size / 2 : static_cast<std::uintmax_t>(c.keep));
        // The first three cases run all three commands and the other five only extract, which
        // makes 14 runs.
        for (const char* command : {"info", "check", "extract"}) {
            std::vector<std::string> args{command, dir.path()};
            if (std::string(command) == "extract") args.push_back(dir.File("out"));
            else if (c.extractOnly) continue;
            const ProgramRun run = RunBktool(args);
            EXPECT_EQ(run.status, 1) << command << " " << c.file;
            EXPECT_NE(run.output.find(c.message), std::string::npos) << command << ": " << run.output;
        }
    }
    // Extracting over another extracted set would mix the two.
    const ProgramRun over = RunBktool({"extract", kStockSet, Extracted()});
    // The target is the tree the whole suite shares, so the refusal also has to leave it untouched
    // for the other tests.
    EXPECT_EQ(over.status, 1);
    EXPECT_NE(over.output.find(Extracted() + ": not empty"), std::string::npos) << over.output;

    // An unknown command, too few arguments and too many: all are turned down as usage errors,
    // with a status apart from that of bad data.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"unpack"}, {"extract", kStockSet}, {"build", "a", "b", "c"}, {"info", "a", "b"}})
        EXPECT_EQ(RunBktool(args).status, 2) << args[0];
}

// Every path under a directory, relative to it.
std::vector<std::string> TreeOf(const std::string& directory) {
    std::vector<std::string> paths;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(directory))
        paths.push_back(fs::relative(entry.path(), directory).string());
    // Directory iteration has no fixed order, so two listings can be compared only once sorted.
    // Directories are listed too, which makes an empty one left behind show up.
    std::sort(paths.begin(), paths.end());
    return paths;
}

TEST_F(Bktool, AnExtractThatFailsPartWayLeavesNothingBehind) {
    // The small set with one of its files cut short: the readers stop on it
    // after the walls, sprites and maps are already written out.
    struct Damage {
        const char* file;
        const char* message;
    };
    struct Target {
        const char* out;    // under the work directory
        bool existsEmpty;   // an empty directory is there before
    };
    for (const Damage& damage : {Damage{"audiot.bk6", "audiot.bk6"}, Damage{"vgagraph.bk6", "vgagraph.bk6: chunk "}}) {
        ScratchDir set;
        WriteFixtureDataSet(set.path());
        fs::resize_file(set.File(damage.file), fs::file_size(set.File(damage.file)) / 2);
        // The three targets ask for different clean-ups: a directory the tool made must go, an
        // empty one that was there must stay, and for new/deeper/out the parents made on the way
        // must go as well.
        for (const Target& target : {Target{"out", false}, Target{"empty", true}, Target{"new/deeper/out", false}}) {
            SCOPED_TRACE(std::string(damage.file) + " into " + target.out);
            ScratchDir work;
            work.Write("keep.txt", "a file of the user's");
            if (target.existsEmpty) fs::create_directory(work.File(target.out));
            // Taken after the empty directory is made, so that it counts as part of what must
            // remain.
            const std::vector<std::string> before = TreeOf(work.path());
            const ProgramRun run = RunBktool({"extract", set.path(), work.File(target.out)});
            EXPECT_EQ(run.status, 1) << run.output;
            EXPECT_NE(run.output.find(damage.message), std::string::npos) << run.output;
            EXPECT_EQ(TreeOf(work.path()), before);
        }
    }
}

TEST_F(Bktool, ExtractThenBuildGivesBackTheSameFiles) {
    // What a person finds in the extracted form.
    for (const char* file : {"manifest.txt", "walls/wall_000.png", "sprites/sprite_000.png", "sounds/sound_00.wav",
                             "pictures/picture_098.png", "fonts/font_1.png", "tiles.png", "texts/help.txt",
                             "demos/demo_1.bin", "hints/hintep1.txt", "audio/fm_00.txt", "audio/fm_00.wav",
                             "music/music_00.bin", "music/music_00.wav", "maps/level_00.txt", "maps/level_59.png"})
        EXPECT_TRUE(fs::is_regular_file(Extracted() + "/" + file)) << file;
    // A rendered effect holds sound, not only a header.
    EXPECT_GT(fs::file_size(Extracted() + "/audio/fm_00.wav"), 1000u);

    ScratchDir rebuilt;
    // Builds from the full extracted tree, renders and plans included, so this also shows that
    // their presence does not disturb a build.
    const ProgramRun run = RunBktool({"build", Extracted(), rebuilt.path()});
    ASSERT_EQ(run.status, 0) << run.output;
    for (const fs::directory_entry& entry : fs::directory_iterator(kStockSet)) {
        const std::string name = entry.path().filename().string();
        ASSERT_TRUE(rebuilt.Exists(name)) << name;
        // Compared inside EXPECT_TRUE, not with EXPECT_EQ, so that a mismatch does not print whole
        // binary files.
        EXPECT_TRUE(ReadFile(entry.path().string()) == rebuilt.Read(name)) << name << " differs";
    }
}

TEST_F(Bktool, ASmallSetWithOneLevelComesBackTheSame) {
    ScratchDir set, work;
    WriteFixtureDataSet(set.path());
    const ProgramRun extract = RunBktool({"extract", set.path(), work.File("x")});
    ASSERT_EQ(extract.status, 0) << extract.output;
    EXPECT_TRUE(work.Exists("x/maps/level_00.txt"));
    // Only the level the set holds may be written out; the build below must then bring back a set
    // with that single level.
    EXPECT_FALSE(work.Exists("x/maps/level_01.txt"));
    const ProgramRun build = RunBktool({"build", work.File("x"), work.File("set")});
    ASSERT_EQ(build.status, 0) << build.output;
    for (const fs::directory_entry& entry : fs::directory_iterator(set.path())) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(ReadFile(entry.path().string()) == ReadFile(work.File("set/" + name))) << name << " differs";
    }
}

TEST_F(Bktool, TheGameShowsAnEditedWallAndMapTile) {
    // The edited set passes the game's own checks on loading (the fixture
    // opened it) and differs from the stock one only where it was edited.
    EXPECT_FALSE(ReadFile(kStockSet + "/vswap.bk6") == ReadFile(data_->File("vswap.bk6")));
    EXPECT_TRUE(ReadFile(kStockSet + "/vgagraph.bk6") == ReadFile(data_->File("vgagraph.bk6")));
    BuildFloor(0, 0);
    // Confirms that the word written into the level file reached the game's map, so a wrong frame
    // below is not down to a lost edit. The map is indexed x first.
    ASSERT_EQ(tileMap[28][34], 1);
    NewViewSize(kFullScreenViewSize);
    progress.weapon = -1;
    // Stands in row 33, close to its border with row 34, and 2.5 tiles short of the block's near
    // side at x 28. The block in row 34 is thus beside the line of sight and the corridor stays in
    // view past it.
    PlaceViewer(25.5, 33.9, 0);
    RenderFrame();
    stockviews::ExpectGoldenPixels("tools/bktool_edited_view", SurfacePixels(drawBuffer));
}

TEST_F(Bktool, AFaultInTheExtractedFormIsNamedAndNothingIsBuilt) {
    // One copy serves all the cases, so each must find it whole and leave it whole.
    ScratchDir source;
    CopySources(Extracted(), source.path());
    IndexedImage small = CheckerWall(64);
    struct Case {
        const char* file;           // changed, then put back
        std::function<void(const std::string&)> change;
        const char* message;
    };
    auto replaceText = [](const char* from, const char* to) {
        // Captures by copy because the returned function outlives this call. The pointers stay
        // good, as the callers pass string literals.
        return [=](const std::string& path) {
            std::string text = ReadFile(path);
            // Only the first match is changed, and the new text may differ in length, which is how
            // a row or a byte too many gets in.
            const std::size_t at = text.find(from);
            ASSERT_NE(at, std::string::npos) << path;
            WriteFile(path, text.replace(at, std::strlen(from), to));
        };
    };
    const Case cases[] = {
        {"manifest.txt", replaceText("walls ", "wall "), "manifest.txt: no \"walls\" line"},
        {"manifest.txt", replaceText("walls 158", "walls 99999"), "manifest.txt: line 3: \"99999\" is not a number"},
        {"walls/wall_003.png", [](const std::string& p) { fs::resize_file(p, 30); }, "wall_003.png: "},
        {"walls/wall_003.png", [&](const std::string& p) { WriteIndexedPng(p, small); },
         "wall_003.png: the image is 64 x 64, not 128 x 128"},
        {"pictures/picture_098.png",
         [](const std::string& p) {
             // Twelve bytes are four pixels of three bytes, all 1, which gives the colour #010101
             // named in the message.
             RgbImage odd{4, 1, std::vector<std::uint8_t>(12, 1)};
             WriteRgbPng(p, odd);
         },
         "picture_098.png: pixel (0, 0) has the colour #010101, which is not in the game palette"},
        {"sprites/sprite_000.png", [](const std::string& p) { fs::remove(p); }, "sprite_000.png: cannot be read"},
        {"maps/level_00.txt", [](const std::string& p) { SetMapWord(p, 0, 0, "zz01"); },
         "level_00.txt: line 3: \"zz01\" is not a word in four hex digits"},
        {"maps/level_00.txt", replaceText("plane 1\n", "plane 1\n0000\n"), "level_00.txt: line 68: a row holds 64 words"},
        {"maps/level_00.txt", replaceText("plane 2", "plane 3"), "level_00.txt: line 132: \"plane 2\" expected"},
        {"sounds/sound_00.wav", [](const std::string& p) { fs::resize_file(p, 10); }, "sound_00.wav: not a WAV file"},
        {"sounds/sound_00.wav",
         [](const std::string& p) {
             std::string wav = ReadFile(p);
             // The offset counts on the format chunk coming straight after the 12-byte RIFF
             // header: its data starts at 20 and this field lies 14 bytes in. The number is
             // little-endian, so the low byte alone turns 8 into 16.
             wav[34] = 16;  // bits per sample
             WriteFile(p, wav);
         },
         "sound_00.wav: a digitized sound must be uncompressed 8-bit mono at 7042"},
        {"music/music_00.bin", [](const std::string& p) { WriteFile(p, "abc"); }, "music_00.bin: a track is"},
        {"audio/fm_00.txt", replaceText("instrument ", "instrument 00 "), "fm_00.txt: line 2: an instrument is 16 bytes"},
        {"audio/tone_00.txt", replaceText("data ", "data 1 "), "tone_00.txt: line 2: \"1\" is not a byte"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = source.File(c.file);
        // Read before the change, since a case may cut the file short or remove it.
        const std::string original = ReadFile(path);
        c.change(path);
        ScratchDir out;
        const ProgramRun run = RunBktool({"build", source.path(), out.File("set")});
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        // The output directory is new for each case, so a vswap.bk6 in it could only come from
        // this run.
        EXPECT_FALSE(fs::exists(out.File("set/vswap.bk6")));
        // Puts back a removed file too, as WriteFile creates what is missing. The checks above are
        // EXPECTs, so a failed one does not skip this and spoil the cases after it.
        WriteFile(path, original);
    }
}

}  // namespace
