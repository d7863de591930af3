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

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/clock.h"
#include "data/audiofile.h"
#include "data/pagefile.h"
#include "frame/game.h"
#include "frame/playloop.h"
#include "frame/savegame.h"
#include "platform/input.h"
#include "render/pictures.h"
#include "render/raycast.h"
#include "render/shade.h"
#include "render/stock_views.h"
#include "render/video.h"
#include "render/view.h"
#include "sound/soundmanager.h"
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

// A screen (pixels as SurfacePixels gives them) against
// tests/golden/ui/<name>.png.
inline void ExpectGoldenScreen(const std::string& name, const std::vector<std::uint8_t>& pixels) {
    stockviews::ExpectGoldenPixels("ui/" + name, pixels);
}

class StockPanel : public stockviews::StockViews {
protected:
    void SetUp() override {
        StockViews::SetUp();
        CA_OpenAudioFiles();
        std::strcpy(configFileName, "config.bk6");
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
        StockViews::TearDown();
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
        // No effect has a digitized rendition here (no mixer is open), even
        // if another test of this program mapped them.
        std::fill(std::begin(digiMap), std::end(digiMap), kNoDigitized);
        CA_LoadSoundsForMode(soundMode);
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

    std::shared_ptr<KeyScript> script_;
};

}  // namespace panel
