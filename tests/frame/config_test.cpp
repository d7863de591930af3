// The configuration file: what a normal exit writes, what start-up reads
// back, the values brought into range, and the files treated as absent.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "data/pm.h"
#include "frame/config.h"
#include "platform/input.h"
#include "render/view.h"
#include "sound/sd.h"
#include "support/program.h"
#include "ui/highscores.h"
#include "ui/menu.h"

namespace {

// Field offsets of the 738-byte record.
constexpr std::size_t kEffectsAt = 478, kMusicAt = 482, kDigitizedAt = 486;
constexpr std::size_t kJoystickAt = 491, kViewSizeAt = 730, kSensitivityAt = 734;

void PutS32(std::string& bytes, std::size_t at, std::int32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}
std::int32_t GetS32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
    return static_cast<std::int32_t>(value);
}

class ConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(getcwd(oldDirectory_, sizeof oldDirectory_), oldDirectory_);
        ASSERT_EQ(chdir(dir_.path().c_str()), 0);
        std::strcpy(configFileName, "config.bk6");
        fmChipPresent = true;
        digiDevicePresent = true;
        ResetHighScores();
        IN_UseTestJoystick(nullptr);
    }
    void TearDown() override {
        IN_UseTestJoystick(nullptr);
        ASSERT_EQ(chdir(oldDirectory_), 0);
    }
    // A record as the game writes it with the current settings.
    std::string Saved() {
        SaveSettings();
        return dir_.Read("config.bk6");
    }

    ScratchDir dir_;
    char oldDirectory_[4096] = {};
};

TEST_F(ConfigTest, ANormalExitWritesTheWholeRecordAndStartUpReadsItBack) {
    std::strcpy(highScores[2].name, "Tamsin");
    highScores[2].score = 123456;
    viewSize = 14;
    mouseSensitivity = 7;
    keyBindings[0] = 120;
    moveKeys[1] = 100;
    const std::string bytes = Saved();
    ASSERT_EQ(bytes.size(), 738u);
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
    const std::string again = Saved();
    EXPECT_EQ(GetS32(again, kEffectsAt), 1);
    EXPECT_EQ(GetS32(again, kMusicAt), 0);
    EXPECT_EQ(GetS32(again, kDigitizedAt), 0);
}

struct RangeCase {
    std::size_t at;
    std::int32_t stored;
    std::int32_t* value;
    std::int32_t read;
};

TEST_F(ConfigTest, ValuesOutOfRangeAreBroughtIntoRange) {
    const RangeCase cases[] = {
        {kViewSizeAt, 0, &viewSize, 1},
        {kViewSizeAt, 25, &viewSize, 21},
        {kSensitivityAt, -3, &mouseSensitivity, 0},
        {kSensitivityAt, 12, &mouseSensitivity, 9},
    };
    for (const RangeCase& c : cases) {
        std::string bytes = Saved();
        PutS32(bytes, c.at, c.stored);
        dir_.Write("config.bk6", bytes);
        LoadSettings();
        EXPECT_EQ(*c.value, c.read) << "stored " << c.stored << " at " << c.at;
    }
}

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

    fmChipPresent = false;
    LoadSettings();
    EXPECT_EQ(soundMode, 1);
    EXPECT_EQ(musicMode, 0);
}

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
    bytes[kJoystickAt] = 7;
    dir_.Write("config.bk6", bytes);
    LoadSettings();
    EXPECT_FALSE(useJoystick);
    IN_UseTestJoystick([] { return TestJoystickState{}; });
    LoadSettings();
    EXPECT_TRUE(useJoystick);
}

TEST_F(ConfigTest, ForeignMissingAndShortFilesGiveTheDefaults) {
    struct FileCase {
        const char* name;
        bool write;
        std::size_t length;  // of a saved record
        bool swapMagic;
    };
    const FileCase cases[] = {
        {"missing", false, 0, false},
        {"bytes swapped magic", true, 738, true},
        {"short record", true, 500, false},
    };
    for (const FileCase& c : cases) {
        viewSize = 12;
        mouseSensitivity = 2;
        std::strcpy(highScores[0].name, "Someone");
        std::string bytes = Saved();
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
    EXPECT_EQ(static_cast<std::uint8_t>(Saved()[0]), 0xFA);
}

TEST_F(ConfigTest, ALongerFileKeepsItsTail) {
    dir_.Write("config.bk6", std::string(800, 'x'));
    const std::string bytes = Saved();
    ASSERT_EQ(bytes.size(), 800u);
    EXPECT_EQ(bytes.substr(738), std::string(62, 'x'));
}

}  // namespace
