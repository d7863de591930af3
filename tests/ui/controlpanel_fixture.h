// Fixture for the control panel's tests: the stock data set, built once for
// the suite (which runs in a process of its own), read through the game's
// readers on a 320 x 240 screen with the latches and tables built; keys
// played to the panel from a script; golden images of its screens.
//
// The script rides on the menus' input observer, which every menu read
// calls: each step presses a key a few reads after the previous one was let
// go, and lets it go a few reads later, so that the menus see one press at a
// time as a player makes them.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/ca.h"
#include "data/pm.h"
#include "frame/game.h"
#include "frame/savegame.h"
#include "frame/playloop.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "render/raycast.h"
#include "render/shade.h"
#include "render/vh.h"
#include "render/view.h"
#include "render/vl.h"
#include "sound/sd.h"
#include "support/png.h"
#include "support/program.h"
#include "support/screen.h"
#include "support/stock_data.h"
#include "ui/controlpanel.h"
#include "ui/menu.h"
#include "ui/text.h"
#include "world/level.h"
#include "world/statusbar.h"
#include "world/world.h"

namespace panel {

// One step of a script: a key tapped, with the shift key held when `shift`.
struct Tap {
    int key;
    bool shift = false;
};



class KeyScript {
public:
    explicit KeyScript(std::vector<Tap> taps) : taps_(std::move(taps)) {}

    // Called by every menu read: the next key when due.
    void Read() {
        ++reads_;
        if (next_ >= taps_.size()) {
            // A menu that waits for more than the script gives would wait
            // for ever: stop the test program rather than hang it.
            if (++idle_ > kIdleLimit) {
                std::fprintf(stderr, "the key script ran out while the panel still waited\n");
                std::abort();
            }
        } else if (!held_ && reads_ - last_ >= kGapReads) {
            const Tap& tap = taps_[next_];
            screens_.push_back(SurfacePixels(drawBuffer));
            PushKey(tap.key, true, tap.shift ? KMOD_LSHIFT : 0);
            held_ = true;
            last_ = reads_;
        } else if (held_ && reads_ - last_ >= kHoldReads) {
            PushKey(taps_[next_].key, false);
            held_ = false;
            last_ = reads_;
            ++next_;
        }
    }
    const std::vector<std::uint8_t>& ScreenBefore(std::size_t index) const { return screens_.at(index); }
    // Every tap was pressed (the last may still be held when the panel closes).
    bool Finished() const { return Played() >= taps_.size(); }
    std::size_t Played() const { return next_ + (held_ ? 1 : 0); }

private:
    static constexpr long kGapReads = 30;
    static constexpr long kHoldReads = 3;
    static constexpr long kIdleLimit = 200000;
    std::vector<Tap> taps_;
    std::vector<std::vector<std::uint8_t>> screens_;
    std::size_t next_ = 0;
    long reads_ = 0;
    long last_ = 0;
    long idle_ = 0;
    bool held_ = false;
};

// Compares the whole draw buffer with tests/golden/ui/<name>.png; a screen
// that differs is written beside the build for a look.
// BRACKMOOR_UPDATE_GOLDEN=1 writes the golden file instead.
inline void ExpectGoldenScreen(const std::string& name, const std::vector<std::uint8_t>& pixels) {
    IndexedImage shot;
    shot.width = drawBuffer->w;
    shot.height = drawBuffer->h;
    shot.pixels = pixels;
    for (int i = 0; i < 256; ++i) shot.palette[i] = gamePalette[i];
    const std::string path = GoldenPath("ui/" + name);
    if (UpdatingGoldens()) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        ASSERT_TRUE(WriteIndexedPng(path, shot)) << path;
        return;
    }
    IndexedImage golden;
    ASSERT_TRUE(ReadIndexedPng(path, &golden)) << "no golden image " << path;
    ASSERT_EQ(golden.width, shot.width);
    ASSERT_EQ(golden.height, shot.height);
    int differing = 0, first = -1;
    for (std::size_t i = 0; i < shot.pixels.size(); ++i) {
        if (shot.pixels[i] == golden.pixels[i]) continue;
        if (first < 0) first = static_cast<int>(i);
        ++differing;
    }
    if (differing > 0) {
        const std::string actual = std::string(BRACKMOOR_BINARY_DIR) + "/ui_" + name + "_actual.png";
        WriteIndexedPng(actual, shot);
        ADD_FAILURE() << name << ": " << differing << " pixels differ, the first at (" << first % shot.width << ", "
                      << first / shot.width << "); this screen is in " << actual;
    }
}

class StockPanel : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        data_ = new ScratchDir;
        const ProgramRun built = BuildStockDataSet(data_->path());
        ASSERT_EQ(built.status, 0) << "mkdata failed: " << built.output;
    }
    static void TearDownTestSuite() {
        delete data_;
        data_ = nullptr;
    }

    void SetUp() override {
        ASSERT_NE(data_, nullptr);
        OpenTestScreen(320, 240);
        ASSERT_NE(getcwd(saved_, sizeof saved_), nullptr);
        ASSERT_EQ(chdir(data_->path().c_str()), 0);
        std::strcpy(dataExtension, "bk6");
        std::strcpy(graphicsExtension, "bk6");
        std::strcpy(audioExtension, "bk6");
        std::strcpy(configFileName, "config.bk6");
        PM_FreePageFile();
        PM_LoadPageFile();
        CA_OpenDataFiles();
        CA_LoadGraphicsChunk(1);
        CA_LoadGraphicsChunk(98);
        VH_BuildLatches();
        BuildTrigTables();
        InitWallPageTables();
        VL_ApplyPalette(gamePalette);

        Fresh();
    }
    void TearDown() override {
        SetMenuInputObserver(nullptr);
        IN_UseTestJoystick(nullptr);
        useJoystick = false;
        IN_PumpEvents();
        IN_ResetKeys();
        IN_DefaultBindings();
        gameInProgress = false;
        startGameRequested = false;
        restoredFromSave = false;
        exitReason = 0;
        soundMode = musicMode = digiMode = 0;
        fmChipPresent = digiDevicePresent = false;
        ResetControlPanel();
        NewViewSize(19);
        std::memcpy(episodeAvailable, "\1\0\0\0\0\0", 6);
        for (int slot = 0; slot < kSaveSlotCount; ++slot) std::remove(SlotName(slot).c_str());
        std::remove(configFileName);
        PM_FreePageFile();
        CA_CloseDataFiles();
        EXPECT_EQ(chdir(saved_), 0);
    }

    // The state every case starts from: the title, no game, the menus as at
    // start-up, default bindings, sound off, view size 19, no slots.
    void Fresh() {
        SetMenuInputObserver(nullptr);
        IN_UseTestJoystick(nullptr);
        useJoystick = false;
        fmChipPresent = digiDevicePresent = false;
        std::memcpy(episodeAvailable, "\1\1\1\1\1\1", 6);
        IN_PumpEvents();
        IN_ResetKeys();
        IN_DefaultBindings();
        soundMode = 0;
        musicMode = 0;
        digiMode = 0;
        CA_LoadSoundsForMode();
        borderColour = kDefaultBorderColour;
        NewViewSize(19);
        frameTics = 1;
        messageTics = 0;
        demoPlayback = false;
        gameInProgress = false;
        startGameRequested = false;
        restoredFromSave = false;
        exitReason = 0;
        pauseRequested = false;
        ResetControlPanel();
        for (int slot = 0; slot < kSaveSlotCount; ++slot) {
            saveSlotUsed[slot] = false;
            saveSlotNames[slot][0] = '\0';
        }
        progress = GameProgress{};
    }

    // Plays the taps to whatever runs next.
    void Play(std::vector<Tap> taps) {
        script_ = std::make_shared<KeyScript>(std::move(taps));
        std::shared_ptr<KeyScript> script = script_;
        SetMenuInputObserver([script] { script->Read(); });
    }
    // The screen as it was just before tap `index` was pressed.
    const std::vector<std::uint8_t>& ScreenBefore(std::size_t index) const { return script_->ScreenBefore(index); }
    bool ScriptFinished() const {
        if (script_ != nullptr && !script_->Finished()) std::fprintf(stderr, "played %zu taps\n", script_->Played());
        return script_ != nullptr && script_->Finished();
    }

    static std::string SlotName(int slot) {
        char name[32];
        SlotFileName(slot, name, sizeof name);
        return name;
    }

    // A game in progress on the first floor of an episode, its play screen
    // drawn.
    static void StartPlaying(int episode = 0) {
        BeginNewGame(2, episode);
        startGameRequested = false;
        LoadLevelPlanes();
        BuildLevelFromPlanes();
        BuildShadeTables();
        DrawGameScreen();
        gameInProgress = true;
    }

    inline static ScratchDir* data_ = nullptr;
    char saved_[PATH_MAX] = "";
    std::shared_ptr<KeyScript> script_;
};

}  // namespace panel
