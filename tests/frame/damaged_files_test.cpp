// The real program against damaged files: for every data file and the
// configuration, something that is no file (a named pipe, a directory, a
// link to itself, a file it may not read), files cut short and offsets far
// past the data; and audio chunks the program reads only later (effects of
// length 0, a chunk longer than any file could hold). A damaged data file
// ends the program at once with a message that names the file (never
// waiting on it, never writing the configuration); a damaged configuration
// is reported and the program carries on with its defaults. A program that
// waits on a file is caught by the run's time limit.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "support/fixture_dataset.h"
#include "support/program.h"
#include "support/xsession.h"

namespace {

enum class Damage { pipe, directory, selfLink, unreadable, cut, farOffset };

struct DamageCase {
    DamageCase(std::string name_, std::string file_, Damage damage_, std::size_t keep_ = 0)
        : name(std::move(name_)), file(std::move(file_)), damage(damage_), keep(keep_) {}
    std::string name;
    std::string file;
    Damage damage;
    std::size_t keep = 0;        // bytes kept by a cut
    std::string output;          // the whole output, when it is known exactly
    std::string mentions;        // otherwise a text the output must hold
    int quitWaitMs = 800;        // the wait Quit makes after its message (reported only)
    bool carriesOn = false;      // the program goes on (the configuration)
};

// A saved configuration that must come through every failure unchanged.
std::string StoredConfig() { return std::string("\xFA\xFE", 2) + std::string(736, '\x03'); }

void SetU32(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
}
std::uint32_t U32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

const char* const kDataFiles[] = {"vswap.bk6",   "maphead.bk6",  "gamemaps.bk6", "vgadict.bk6",
                                  "vgahead.bk6", "vgagraph.bk6", "audiohed.bk6", "audiot.bk6"};

// Quit waits longer once the graphics header is read (the audio files come after it).
int QuitWaitFor(const std::string& file) { return file.rfind("audio", 0) == 0 ? 1600 : 800; }

std::vector<DamageCase> Cases() {
    std::vector<DamageCase> cases;
    struct Place {
        Damage damage;
        const char* label;
        const char* reason;
    };
    const Place places[] = {
        {Damage::pipe, "Pipe", "not a regular file"},
        {Damage::directory, "Directory", "is a directory"},
        {Damage::selfLink, "SelfLink", "Too many levels of symbolic links"},
        {Damage::unreadable, "Unreadable", "Permission denied"},
    };
    auto label = [](const std::string& file) {
        std::string name;
        for (char c : file) {
            if (c == '.') break;
            name += c;
        }
        return name;
    };
    for (const char* file : kDataFiles) {
        for (const Place& place : places) {
            DamageCase c{std::string(place.label) + "_" + label(file), file, place.damage};
            const std::string name = file;
            c.output = name + ": " + place.reason + "\nCan't open " + name + "!\n\n";
            // The page file is found by its status; a link to itself has none,
            // so there is no data set at all.
            if (name == "vswap.bk6" && place.damage == Damage::selfLink)
                c.output = "NO BRACKMOOR 3-D DATA FILES to be found!\n";
            c.quitWaitMs = QuitWaitFor(name);
            cases.push_back(c);
        }
        for (std::size_t keep : {std::size_t{3}, std::size_t{0}}) {
            DamageCase c{std::string(keep == 0 ? "Empty_" : "Cut3_") + label(file), file, Damage::cut, keep};
            c.mentions = file;
            c.quitWaitMs = QuitWaitFor(file);
            cases.push_back(c);
        }
    }
    {
        DamageCase c{"FarPage_vswap", "vswap.bk6", Damage::farOffset};
        c.mentions = "vswap.bk6: page ";
        cases.push_back(c);
    }
    {
        DamageCase c{"FarChunk_audiohed", "audiohed.bk6", Damage::farOffset};
        c.mentions = "past the end of audiot.bk6";
        c.quitWaitMs = 1600;
        cases.push_back(c);
    }
    for (const Place& place : places) {
        DamageCase c{std::string(place.label) + "_config", "config.bk6", place.damage};
        c.mentions = std::string("config.bk6: ") + place.reason + "; the default settings are used\n";
        c.carriesOn = true;
        cases.push_back(c);
    }
    return cases;
}

// Puts the damage in place in a directory holding the fixture data set.
void Damage_(const DamageCase& c, const ScratchDir& dir) {
    const std::string path = dir.File(c.file);
    switch (c.damage) {
    case Damage::pipe:
        unlink(path.c_str());
        ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
        break;
    case Damage::directory:
        unlink(path.c_str());
        ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
        break;
    case Damage::selfLink:
        unlink(path.c_str());
        ASSERT_EQ(symlink(c.file.c_str(), path.c_str()), 0);
        break;
    case Damage::unreadable:
        ASSERT_EQ(chmod(path.c_str(), 0), 0);
        break;
    case Damage::cut:
        ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(c.keep)), 0);
        break;
    case Damage::farOffset: {
        constexpr std::uint32_t kFarOut = 0xE0000000u;
        std::string bytes = dir.Read(c.file);
        if (c.file == "vswap.bk6") {
            // The last page that holds data moved 3.5 GB out into a sparse file.
            const std::uint32_t count = static_cast<std::uint8_t>(bytes[0]) | (static_cast<std::uint8_t>(bytes[1]) << 8);
            std::size_t entry = 0;
            for (std::uint32_t page = 0; page < count; ++page)
                if (U32(bytes, 6 + 4 * page) != 0) entry = 6 + 4 * page;
            ASSERT_NE(entry, 6u) << "the fixture has a second page with data";
            const std::uint32_t listAt = U32(bytes, entry);
            const std::string list = bytes.substr(listAt);
            SetU32(bytes, entry, kFarOut);
            dir.Write(c.file, bytes.substr(0, listAt));
            const int handle = open(path.c_str(), O_WRONLY);
            ASSERT_GE(handle, 0);
            ASSERT_EQ(pwrite(handle, list.data(), list.size(), kFarOut), static_cast<ssize_t>(list.size()));
            close(handle);
        } else {
            // The end of the last chunk far past the end of the audio file.
            SetU32(bytes, bytes.size() - 4, kFarOut);
            dir.Write(c.file, bytes);
        }
        break;
    }
    }
}

class DamagedFiles : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedFiles, EndAtOnceNamingTheFileOrCarryOn) {
    const DamageCase& c = GetParam();
    if (c.damage == Damage::unreadable && geteuid() == 0) GTEST_SKIP() << "root reads any file";
    ScratchDir dir;
    WriteFixtureDataSet(dir.path());
    dir.Write("config.bk6", StoredConfig());
    Damage_(c, dir);

    ProgramOptions options;
    // Long enough for start-up to reach the configuration on a loaded machine;
    // a program that ends does so long before.
    options.timeoutSeconds = c.carriesOn ? 3 : 10;
    const auto start = std::chrono::steady_clock::now();
    const ProgramRun run = RunProgram(options, &dir);
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);

    if (c.carriesOn) {
        EXPECT_TRUE(run.timedOut) << "the program ended: " << run.output;
        EXPECT_NE(run.output.find(c.mentions), std::string::npos) << run.output;
        // Whatever stood in the configuration's place is still there.
        struct stat status;
        EXPECT_EQ(lstat(dir.File(c.file).c_str(), &status), 0);
        EXPECT_FALSE(S_ISREG(status.st_mode) && c.damage != Damage::unreadable);
        if (c.damage == Damage::unreadable) {
            ASSERT_EQ(chmod(dir.File(c.file).c_str(), 0644), 0);
            EXPECT_EQ(dir.Read(c.file), StoredConfig());
        }
        return;
    }
    EXPECT_FALSE(run.timedOut) << "still running after " << options.timeoutSeconds << " s: " << run.output;
    EXPECT_EQ(run.status, 1) << run.output;
    if (!c.output.empty()) {
        EXPECT_EQ(run.output, c.output);
    } else {
        EXPECT_NE(run.output.find(c.mentions), std::string::npos) << run.output;
    }
    // How long it took besides the wait Quit makes to show its message (not
    // asserted: a loaded machine may be slow; a hang is what the timeout
    // above catches).
    RecordProperty("milliseconds_past_quit_wait", static_cast<int>(took.count()) - c.quitWaitMs);
    EXPECT_EQ(dir.Read("config.bk6"), StoredConfig()) << "a fatal error never writes the configuration";
}

INSTANTIATE_TEST_SUITE_P(EveryFile, DamagedFiles, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

// Effects and music are read only once the program is past its prompts: the
// menu track after the notice screen, the effects of the sound mode when the
// control panel opens. These cases run on a virtual display, a key pressed
// now and then until the program ends.
struct LateCase {
    std::string name;
    std::string config;  // the stored configuration
    std::function<void(const ScratchDir&)> damage;
    std::string mentions;
};

void PrintTo(const LateCase& c, std::ostream* out) { *out << c.name; }

// The chunk's offset in the audio file, from the fixture's header.
std::uint32_t ChunkStart(const ScratchDir& dir, int chunk) {
    return U32(dir.Read("audiohed.bk6"), 4 * static_cast<std::size_t>(chunk));
}

void ZeroEffectLength(const ScratchDir& dir, int chunk) {
    std::string data = dir.Read("audiot.bk6");
    SetU32(data, ChunkStart(dir, chunk), 0);
    dir.Write("audiot.bk6", data);
}

// The chunk grows by a hole of `gap` bytes in a sparse audio file; the later
// chunks move with their offsets.
void SpreadChunk(const ScratchDir& dir, int chunk, std::uint32_t gap) {
    std::string header = dir.Read("audiohed.bk6");
    const std::string data = dir.Read("audiot.bk6");
    const std::uint32_t end = U32(header, 4 * static_cast<std::size_t>(chunk + 1));
    for (std::size_t at = 4 * static_cast<std::size_t>(chunk + 1); at + 4 <= header.size(); at += 4)
        SetU32(header, at, U32(header, at) + gap);
    dir.Write("audiohed.bk6", header);
    dir.Write("audiot.bk6", data.substr(0, end));
    const int handle = open(dir.File("audiot.bk6").c_str(), O_WRONLY);
    ASSERT_GE(handle, 0);
    const std::string rest = data.substr(end);
    ASSERT_EQ(pwrite(handle, rest.data(), rest.size(), static_cast<off_t>(end) + gap),
              static_cast<ssize_t>(rest.size()));
    close(handle);
}

std::vector<LateCase> LateCases() {
    constexpr std::size_t kSoundModeAt = 2 + 7 * 68;  // after the magic and the high scores
    std::string toneConfig = StoredConfig();
    SetU32(toneConfig, kSoundModeAt, 1);
    return {
        {"ZeroLengthFMEffect_audiot", StoredConfig(), [](const ScratchDir& dir) { ZeroEffectLength(dir, 87 + 5); },
         "audiot.bk6: FM effect chunk 92 has no notes (length 0)"},
        {"ZeroLengthToneEffect_audiot", toneConfig, [](const ScratchDir& dir) { ZeroEffectLength(dir, 3); },
         "audiot.bk6: tone effect chunk 3 has no sound data (length 0)"},
        // The menu track (music 7) past 3.5 GiB.
        {"HugeMusicChunk_audiohed", StoredConfig(), [](const ScratchDir& dir) { SpreadChunk(dir, 261 + 7, 0xE0000000u); },
         "audiot.bk6: chunk 268 is "},
    };
}

class DamagedAudioChunks : public ::testing::TestWithParam<LateCase> {};

TEST_P(DamagedAudioChunks, EndWhenReadNamingTheFile) {
    const LateCase& c = GetParam();
    const std::string missing = MissingXTools();
    if (!missing.empty()) GTEST_SKIP() << "needs " << missing;
    ScratchDir work;
    ScratchDir dir;
    XSession x;
    ASSERT_TRUE(x.Start(work.path())) << "no virtual display";
    WriteFixtureDataSet(dir.path());
    dir.Write("config.bk6", c.config);
    c.damage(dir);
    if (HasFatalFailure()) return;

    const Launch launch = x.GameLaunch(dir.path(), work.File("game.out"));
    ChildProcess game;
    ASSERT_TRUE(game.Start(launch));

    // A key every 2 s: the sign-on prompt, the notice, the title; the
    // damaged chunk ends the program at one of them.
    int status = -1;
    auto lastKey = std::chrono::steady_clock::now();
    for (int key = 0; key < 15 && status == -1; ++key) {
        status = game.WaitForExit(2.0);
        if (status != -1) break;
        x.Tap("space");
        lastKey = std::chrono::steady_clock::now();
    }
    if (status == -1) status = game.WaitForExit(2.0);
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - lastKey);
    const std::string output = work.Read("game.out");
    ASSERT_NE(status, -1) << "still running after 15 keys: " << output;
    EXPECT_EQ(status, 1) << output;
    EXPECT_NE(output.find(c.mentions), std::string::npos) << output;
    // From the key that reached the chunk to the end, Quit's wait included
    // (reported only: a loaded machine may be slow).
    RecordProperty("milliseconds_after_key", static_cast<int>(took.count()));
    EXPECT_EQ(dir.Read("config.bk6"), c.config) << "a fatal error never writes the configuration";
}

INSTANTIATE_TEST_SUITE_P(Audio, DamagedAudioChunks, ::testing::ValuesIn(LateCases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
