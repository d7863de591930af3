// The configuration file: what a normal exit writes, what start-up reads
// back, the values brought into range, and the files treated as absent.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "data/file_io.h"
#include "data/pagefile.h"
#include "frame/config.h"
#include "platform/input.h"
#include "render/view.h"
#include "sound/soundmanager.h"
#include "support/program.h"
#include "ui/highscores.h"
#include "ui/menu.h"

namespace {

// Field offsets of the 738-byte record.
constexpr std::size_t kEffectsAt = 478, kMusicAt = 482, kDigitizedAt = 486;
// The joystick flag is a single byte, while the view size and the sensitivity take four bytes
// each. The sensitivity ends the record: 734 + 4 = 738.
constexpr std::size_t kJoystickAt = 491, kViewSizeAt = 730, kSensitivityAt = 734;

// Stores the value low byte first, so 25 becomes 19 00 00 00 and -3 becomes FD FF FF FF in hex.
// The string must already reach at + 4, since nothing here makes it longer.
void PutS32(std::string& bytes, std::size_t at, std::int32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}
// Builds the value from the highest byte down, the reverse of PutS32. The cast to uint8_t keeps a
// byte such as 0xFD from being sign-extended over the bits already gathered.
std::int32_t GetS32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
    return static_cast<std::int32_t>(value);
}

// The settings are globals and the file name is relative, so each test gets a scratch directory as
// its working directory, and what it changes in the settings is put back afterwards.
class ConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        // getcwd returns the buffer it was given on success and null on failure, so comparing
        // pointers is the whole check.
        ASSERT_EQ(getcwd(oldDirectory_, sizeof oldDirectory_), oldDirectory_);
        ASSERT_EQ(chdir(dir_.path().c_str()), 0);
        std::strcpy(configFileName, "config.bk6");
        // Both devices count as present by default, because loading lowers modes whose device is
        // missing. A test about missing hardware clears these itself.
        fmChipPresent = true;
        digiDevicePresent = true;
        ResetHighScores();
        IN_UseTestJoystick(nullptr);
        // Taken before the test body runs, so TearDown can undo whatever LoadSettings applies.
        modes_[0] = soundMode, modes_[1] = musicMode, modes_[2] = digiMode;
        view_ = viewSize, sensitivity_ = mouseSensitivity;
    }
    void TearDown() override {
        // Loading applies what it read; the next test finds things as before.
        SD_SetSoundMode(modes_[0]);
        SD_SelectMusicMode(modes_[1]);
        SD_SetDigitizedMode(modes_[2]);
        viewSize = view_, mouseSensitivity = sensitivity_;
        IN_DefaultBindings();
        ResetHighScores();
        std::strcpy(configFileName, "config.bk6");
        IN_UseTestJoystick(nullptr);
        // TearDown runs before the fixture's members are destroyed, so the process has left the
        // scratch directory by the time dir_ goes.
        ASSERT_EQ(chdir(oldDirectory_), 0);
    }
    // A record as the game writes it with the current settings.
    std::string Saved() {
        // The save goes to the name in configFileName, but the read below uses a fixed name. A
        // test that changes configFileName must set it back before calling this.
        SaveSettings();
        return dir_.Read("config.bk6");
    }

    ScratchDir dir_;
    char oldDirectory_[4096] = {};
    std::int32_t modes_[3] = {};
    std::int32_t view_ = 0, sensitivity_ = 0;
};

// Every value is set, saved, overwritten in memory and then loaded, so a match at the end can come
// only from the file.
TEST_F(ConfigTest, ANormalExitWritesTheWholeRecordAndStartUpReadsItBack) {
    std::strcpy(highScores[2].name, "Tamsin");
    highScores[2].score = 123456;
    viewSize = 14;
    mouseSensitivity = 7;
    keyBindings[0] = 120;
    moveKeys[1] = 100;
    const std::string bytes = Saved();
    ASSERT_EQ(bytes.size(), 738u);
    // The cast matters where char is signed: 0xFA would otherwise compare as -6.
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[0]), 0xFA);
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[1]), 0xFE);

    ResetHighScores();
    viewSize = 1;
    mouseSensitivity = 0;
    keyBindings[0] = 0;
    moveKeys[1] = 0;
    LoadSettings();
    EXPECT_STREQ(highScores[2].name, "Tamsin");
    EXPECT_EQ(highScores[2].score, 123456);
    EXPECT_EQ(viewSize, 14);
    EXPECT_EQ(mouseSensitivity, 7);
    EXPECT_EQ(keyBindings[0], 120);
    EXPECT_EQ(moveKeys[1], 100);
}

// SetUp has both devices present, yet the stored 1, 0, 0 must not be raised to what the hardware
// could do.
TEST_F(ConfigTest, DowngradedModesFromAMachineWithoutAudioReadBackUnchanged) {
    std::string bytes = Saved();
    PutS32(bytes, kEffectsAt, 1);
    PutS32(bytes, kMusicAt, 0);
    PutS32(bytes, kDigitizedAt, 0);
    dir_.Write("config.bk6", bytes);
    LoadSettings();
    EXPECT_EQ(soundMode, 1);
    EXPECT_EQ(musicMode, 0);
    EXPECT_EQ(digiMode, 0);
    // Saving again shows that the low modes also survive the next exit, not just the load.
    const std::string again = Saved();
    EXPECT_EQ(GetS32(again, kEffectsAt), 1);
    EXPECT_EQ(GetS32(again, kMusicAt), 0);
    EXPECT_EQ(GetS32(again, kDigitizedAt), 0);
}

struct RangeCase {
    std::size_t at;
    std::int32_t stored;
    // Points at the global that loading fills, so it is read only after LoadSettings has run.
    std::int32_t* value;
    std::int32_t read;
};

// Each field is tried once below and once above its limits: view size is held to 1 to 21 and
// sensitivity to 0 to 9, so a stored 25 loads as 21 and a stored -3 as 0.
TEST_F(ConfigTest, ValuesOutOfRangeAreBroughtIntoRange) {
    const RangeCase cases[] = {
        {kViewSizeAt, 0, &viewSize, 1},
        {kViewSizeAt, 25, &viewSize, 21},
        {kSensitivityAt, -3, &mouseSensitivity, 0},
        {kSensitivityAt, 12, &mouseSensitivity, 9},
    };
    for (const RangeCase& c : cases) {
        // A fresh record each time round leaves one field out of range; the previous case's value
        // has already been brought into range by its load.
        std::string bytes = Saved();
        PutS32(bytes, c.at, c.stored);
        dir_.Write("config.bk6", bytes);
        LoadSettings();
        EXPECT_EQ(*c.value, c.read) << "stored " << c.stored << " at " << c.at;
    }
}

// The same file is loaded twice with no save between, so the second load starts again from the
// stored 2 and 1 and not from lowered values.
TEST_F(ConfigTest, ModesNeedTheirHardware) {
    std::string bytes = Saved();
    PutS32(bytes, kEffectsAt, 2);
    PutS32(bytes, kMusicAt, 1);
    PutS32(bytes, kDigitizedAt, 2);
    dir_.Write("config.bk6", bytes);

    fmChipPresent = true;
    digiDevicePresent = false;
    LoadSettings();
    EXPECT_EQ(digiMode, 0);  // panned digitized sound needs the device
    EXPECT_EQ(soundMode, 2);
    EXPECT_EQ(musicMode, 1);

    // Without the FM chip, effects drop from 2 to 1 and music from 1 to 0.
    fmChipPresent = false;
    LoadSettings();
    EXPECT_EQ(soundMode, 1);
    EXPECT_EQ(musicMode, 0);
}

// Unlike the view size, a bad mode is not moved to the nearest valid one: music -1 becomes the
// default 1, not 0. The defaults expected here rely on SetUp marking both devices as present.
TEST_F(ConfigTest, ADamagedModeGetsTheDefaultInsteadOfEndingTheProgram) {
    std::string bytes = Saved();
    PutS32(bytes, kEffectsAt, 7);
    PutS32(bytes, kMusicAt, -1);
    PutS32(bytes, kDigitizedAt, 3);
    dir_.Write("config.bk6", bytes);
    LoadSettings();
    EXPECT_EQ(soundMode, 2);
    EXPECT_EQ(musicMode, 1);
    EXPECT_EQ(digiMode, 2);
}

TEST_F(ConfigTest, TheJoystickFlagNeedsAJoystick) {
    std::string bytes = Saved();
    // 7 instead of 1 shows that a nonzero byte other than 1 also counts as set.
    bytes[kJoystickAt] = 7;
    dir_.Write("config.bk6", bytes);
    LoadSettings();
    EXPECT_FALSE(useJoystick);
    // With a joystick now reporting, the unchanged file gives the opposite result, so the first
    // load refused the flag for want of a device.
    IN_UseTestJoystick([] { return TestJoystickState{}; });
    LoadSettings();
    EXPECT_TRUE(useJoystick);
}

TEST_F(ConfigTest, ForeignAndMissingFilesGiveTheDefaults) {
    struct FileCase {
        const char* name;
        bool write;
        std::size_t length;  // of a saved record
        bool swapMagic;
    };
    const FileCase cases[] = {
        {"missing", false, 0, false},
        {"bytes swapped magic", true, 738, true},
        {"only the magic's first byte", true, 1, false},
    };
    for (const FileCase& c : cases) {
        // Neither 12 nor 2 is a default, so the 19 and 5 expected below show that the load really
        // reset them.
        viewSize = 12;
        mouseSensitivity = 2;
        std::strcpy(highScores[0].name, "Someone");
        std::string bytes = Saved();
        // Saved has just created the file; without this the "missing" case would find a valid
        // record.
        unlink("config.bk6");
        if (c.write) {
            if (c.swapMagic) std::swap(bytes[0], bytes[1]);
            dir_.Write("config.bk6", bytes.substr(0, c.length));
        }
        LoadSettings();
        EXPECT_EQ(viewSize, 19) << c.name;
        EXPECT_EQ(mouseSensitivity, 5) << c.name;
        EXPECT_EQ(soundMode, 2) << c.name;
        EXPECT_EQ(musicMode, 1) << c.name;
        EXPECT_EQ(digiMode, 2) << c.name;
        // The built-in table stays: the file's is not taken.
        EXPECT_STREQ(highScores[0].name, "Someone") << c.name;
    }
    // The next normal exit replaces a foreign file with a proper record.
    dir_.Write("config.bk6", std::string("\xFE\xFA", 2) + std::string(736, '\0'));
    // The foreign file began with FE, so FA in front shows that the record was written over it.
    EXPECT_EQ(static_cast<std::uint8_t>(Saved()[0]), 0xFA);
}

TEST_F(ConfigTest, ALongerFileKeepsItsTail) {
    // The old content has no valid magic, and its tail must be kept all the same: 800 - 738 = 62
    // bytes.
    dir_.Write("config.bk6", std::string(800, 'x'));
    const std::string bytes = Saved();
    ASSERT_EQ(bytes.size(), 800u);
    EXPECT_EQ(bytes.substr(738), std::string(62, 'x'));
}

// A file cut short by a crash or a full disk keeps every field it holds
// whole; the field it cuts and those after it take the defaults.
TEST_F(ConfigTest, AShortFileKeepsEveryFieldItHoldsWhole) {
    struct ShortCase {
        const char* name;
        std::size_t length;
        // These follow the order of the fields in the file, so once one is false the later ones
        // are false too.
        bool secondRow, modes, bindings, view, sensitivity;
    };
    // A length of 100 holds the magic, one whole 68-byte row and 30 bytes of the next. 478 stops
    // just before the modes. 732 holds two of the view size's four bytes, and 736 and 737 lack two
    // bytes and one byte of the sensitivity.
    const ShortCase cases[] = {
        {"cut inside the second high-score row", 2 + 68 + 30, false, false, false, false, false},
        {"only the high scores", 478, true, false, false, false, false},
        {"cut inside the view size", 732, true, true, true, false, false},
        {"cut inside the sensitivity", 736, true, true, true, true, false},
        {"one byte short", 737, true, true, true, true, false},
    };
    for (const ShortCase& c : cases) {
        std::strcpy(highScores[0].name, "First");
        std::strcpy(highScores[1].name, "Second");
        keyBindings[3] = 121;
        viewSize = 11;
        mouseSensitivity = 8;
        std::string bytes = Saved();
        // 1, 0, 1 differ from the defaults 2, 1, 2 in every place, so each mode shows whether it
        // came from the file.
        PutS32(bytes, kEffectsAt, 1);
        PutS32(bytes, kMusicAt, 0);
        PutS32(bytes, kDigitizedAt, 1);
        dir_.Write("config.bk6", bytes.substr(0, c.length));

        ResetHighScores();
        IN_DefaultBindings();
        // Read from the table itself, so the test does not depend on which key is the default.
        const std::int32_t defaultKey = keyBindings[3];
        // 3 is neither the saved 11 nor the default 19, so a load that left the field alone would
        // be noticed.
        viewSize = 3;
        mouseSensitivity = 1;
        LoadSettings();
        EXPECT_STREQ(highScores[0].name, "First") << c.name;
        // One comparison covers both directions: the name must be there when the row was whole and
        // must not be there when it was cut.
        EXPECT_EQ(std::strcmp(highScores[1].name, "Second") == 0, c.secondRow) << c.name;
        EXPECT_EQ(soundMode, c.modes ? 1 : 2) << c.name;
        EXPECT_EQ(musicMode, c.modes ? 0 : 1) << c.name;
        EXPECT_EQ(digiMode, c.modes ? 1 : 2) << c.name;
        EXPECT_EQ(keyBindings[3], c.bindings ? 121 : defaultKey) << c.name;
        EXPECT_EQ(viewSize, c.view ? 11 : 19) << c.name;
        EXPECT_EQ(mouseSensitivity, c.sensitivity ? 8 : 5) << c.name;

        // The next exit writes the whole record with what was kept.
        const std::string again = Saved();
        ASSERT_EQ(again.size(), 738u) << c.name;
        // The first row starts right after the two-byte magic, with the name at its head.
        EXPECT_EQ(again.compare(2, 5, "First"), 0) << c.name;
    }
    IN_DefaultBindings();
}

// Something that is not a file in the configuration's place: start-up does
// not wait on it, goes on with the defaults and says why; a missing file is
// the normal first run and says nothing.
TEST_F(ConfigTest, WhatIsNoFileGivesTheDefaultsWithAMessage) {
    struct PlaceCase {
        const char* name;
        // A plain function pointer, so the lambdas capture nothing; they return void, as ASSERT
        // requires.
        void (*make)();
        const char* reason;  // empty: no message
        bool asRootToo;
    };
    const PlaceCase cases[] = {
        {"missing", [] {}, "", true},
        {"named pipe", [] { ASSERT_EQ(mkfifo("config.bk6", 0644), 0); }, "not a regular file", true},
        {"directory", [] { ASSERT_EQ(mkdir("config.bk6", 0755), 0); }, "is a directory", true},
        {"link to itself", [] { ASSERT_EQ(symlink("config.bk6", "config.bk6"), 0); },
         "Too many levels of symbolic links", true},
        {"unreadable", [] {
             // The file gets the right magic before its permissions are removed, so the refusal
             // comes from the permissions and not from the content.
             std::FILE* f = std::fopen("config.bk6", "wb");
             ASSERT_NE(f, nullptr);
             std::fputs("\xFA\xFE", f);
             std::fclose(f);
             ASSERT_EQ(chmod("config.bk6", 0), 0);
         }, "Permission denied", false},
    };
    for (const PlaceCase& c : cases) {
        if (!c.asRootToo && geteuid() == 0) continue;  // root reads any file
        viewSize = 4;
        c.make();
        testing::internal::CaptureStdout();
        LoadSettings();
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(viewSize, 19) << c.name;
        if (c.reason[0] == '\0') {
            EXPECT_EQ(printed, "") << c.name;
        } else {
            EXPECT_EQ(printed, std::string("config.bk6: ") + c.reason + "; the default settings are used\n")
                << c.name;
        }
        // rmdir takes away the directory and unlink the other kinds, including the link itself.
        // The call that does not fit simply fails, and its result is ignored.
        rmdir("config.bk6");
        unlink("config.bk6");
    }
}

// A save that fails leaves the old file as it was and says why.
TEST_F(ConfigTest, AFailedSaveKeepsTheOldFileAndSaysWhy) {
    struct FailCase {
        const char* name;
        const char* fileName;
        void (*arrange)();
        void (*restore)();
        const char* reason;
        bool asRootToo;
    };
    // Static, so that the capture-free lambdas below can share it.
    static rlimit oldLimit;
    const FailCase cases[] = {
        {"full disk", "config.bk6",
         [] {
             // The file-size limit stops the temporary file part way, as a
             // full disk would.
             signal(SIGXFSZ, SIG_IGN);
             ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &oldLimit), 0);
             rlimit small = oldLimit;
             // 100 bytes is less than the 738-byte record, and with SIGXFSZ ignored the write
             // fails with an error instead of ending the process. Only the soft limit is lowered,
             // so an ordinary user may raise it again.
             small.rlim_cur = 100;
             ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
         },
         [] {
             setrlimit(RLIMIT_FSIZE, &oldLimit);
             signal(SIGXFSZ, SIG_DFL);
         },
         "File too large", true},
        // A directory that cannot exist: its name is taken by a file.
        {"directory that cannot be made", "plain/c.bk6",
         [] {
             std::FILE* f = std::fopen("plain", "wb");
             ASSERT_NE(f, nullptr);
             std::fclose(f);
         },
         [] { unlink("plain"); }, "Not a directory", true},
        {"read-only directory", "ro/c.bk6",
         [] {
             ASSERT_EQ(mkdir("ro", 0755), 0);
             // The file has to be made before the directory loses its write permission; the
             // restore step likewise gives the permission back before it deletes.
             std::FILE* f = std::fopen("ro/c.bk6", "wb");
             ASSERT_NE(f, nullptr);
             std::fputs("old", f);
             std::fclose(f);
             ASSERT_EQ(chmod("ro", 0555), 0);
         },
         [] {
             chmod("ro", 0755);
             unlink("ro/c.bk6");
             rmdir("ro");
         },
         "Permission denied", false},
        {"read-only file", "config.bk6", [] { ASSERT_EQ(chmod("config.bk6", 0444), 0); },
         [] { chmod("config.bk6", 0644); }, "Permission denied", false},
    };
    for (const FailCase& c : cases) {
        if (!c.asRootToo && geteuid() == 0) continue;  // root writes anywhere
        std::strcpy(configFileName, c.fileName);
        std::string before;
        if (std::strcmp(c.fileName, "config.bk6") == 0) {
            // The filler makes the old record differ from what a save would write, so a partial or
            // complete overwrite shows.
            before = std::string("\xFA\xFE", 2) + std::string(736, '\x05');
            dir_.Write(c.fileName, before);
        }
        // The old file must be in place first, because arranging may make it read-only or limit
        // files to 100 bytes.
        c.arrange();
        // Picks up a file that the arrange step made itself, such as "old" in the read-only
        // directory. Where there is none, before stays empty.
        if (before.empty() && dir_.Exists(c.fileName)) before = dir_.Read(c.fileName);
        testing::internal::CaptureStdout();
        SaveSettings();
        const std::string printed = testing::internal::GetCapturedStdout();
        const bool existed = dir_.Exists(c.fileName);
        // Read before restoring, which deletes the read-only directory's file. A missing file
        // counts as empty text, so one that was absent before must still be absent.
        const std::string after = existed ? dir_.Read(c.fileName) : std::string();
        c.restore();
        // The line names the file and the system's reason.
        EXPECT_EQ(printed.rfind(std::string(c.fileName) + ": ", 0), 0u) << c.name << ": " << printed;
        EXPECT_NE(printed.find(c.reason), std::string::npos) << c.name << ": " << printed;
        EXPECT_NE(printed.find("saved"), std::string::npos) << c.name << ": " << printed;
        EXPECT_EQ(after, before) << c.name;
        unlink(c.fileName);
    }
    std::strcpy(configFileName, "config.bk6");
}

TEST_F(ConfigTest, ADirectoryInTheFilesPlaceIsLeftAlone) {
    ASSERT_EQ(mkdir("config.bk6", 0755), 0);
    testing::internal::CaptureStdout();
    SaveSettings();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "config.bk6: is a directory; the settings are not saved\n");
    struct stat status;
    // The message alone would not show that the directory survived the save.
    ASSERT_EQ(stat("config.bk6", &status), 0);
    EXPECT_TRUE(S_ISDIR(status.st_mode));
    rmdir("config.bk6");
}

// Killed between writing the new record and putting it in place: the old
// file is whole, and a later save still works.
TEST_F(ConfigTest, AKillBeforeTheRenameLeavesTheOldFile) {
    const std::string before = std::string("\xFA\xFE", 2) + std::string(736, '\x07');
    dir_.Write("config.bk6", before);
    // Differs from the filler in the old record, so the last check can tell the new record from
    // the old.
    viewSize = 9;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Set in the child only, so the parent's later save runs without the hook.
        data_io::SetBeforeRenameHook([](const char*) { raise(SIGKILL); });
        SaveSettings();
        // Ends the child without running the exit handlers or flushing the output buffers it
        // inherited from the parent.
        _exit(0);  // not reached
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Reaching _exit would count as a normal end, so this confirms that the child was killed by a
    // signal during the save.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(dir_.Read("config.bk6"), before);

    // This save has to succeed despite whatever the killed child left in the directory.
    const std::string saved = Saved();
    ASSERT_EQ(saved.size(), 738u);
    EXPECT_EQ(GetS32(saved, kViewSizeAt), 9);
}

}  // namespace
