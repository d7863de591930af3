// Fixture for the sound manager: a page file with the 50 digitized sounds
// of the sound map and an audio file with FM effects and 27 music tracks,
// written with the data-set writers into a scratch directory; the manager
// started on them with the mixer open; and a recorder of what the mixer
// sends to the device.
//
// The mixer's thread is paused while a test starts, so that the music hook
// runs only when the test calls it and every tick is the test's own. Tests
// that want the real audio thread resume it with RunMixer(). When a test
// process opens the audio first, it opens SDL's disk driver writing to
// /dev/null without delay, so that mixing runs far faster than real time and
// such tests wait for no clock.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "data/audiofile.h"
#include "data/pagefile.h"
#include "sound/fmchip.h"
#include "sound/soundmanager.h"
#include "support/exit_watch.h"
#include "support/program.h"
#include "support/scoped_variable.h"
#include "writers/audio.h"
#include "writers/pagefile.h"

namespace soundtest {

constexpr int kTicks = 15;  // frames per music tick at 11025 Hz

// A digitized sound: `length` samples of a square wave of the given period
// (in 7042 Hz samples) and amplitude around the silence value 128.
inline bk::DigitizedSound SquareSound(int length, int period, int amplitude) {
    bk::DigitizedSound sound;
    for (int i = 0; i < length; ++i) {
        const bool high = (i % period) < period / 2;
        sound.samples.push_back(static_cast<std::uint8_t>(high ? 128 + amplitude : 128 - amplitude));
    }
    return sound;
}

// An instrument that sounds: a sine carrier at full level, the modulator
// silent (so the carrier's pitch is the note's), sustained while keyed.
inline std::array<std::uint8_t, 16> SineInstrument() {
    std::array<std::uint8_t, 16> instrument{};
    instrument[0] = 0x21;  // modulator: sustain hold, multiple 1
    instrument[1] = 0x21;  // carrier: sustain hold, multiple 1
    instrument[2] = 0x3F;  // modulator level: silent
    instrument[3] = 0x00;  // carrier level: loudest
    instrument[4] = 0xF0;  // attack fast, no decay
    instrument[5] = 0xF0;
    instrument[6] = 0x0F;  // sustain top, release fast
    instrument[7] = 0x0F;
    return instrument;
}

struct SoundSet {
    bk::PageFileContent pages;
    bk::AudioContent audio;
};

// Digitized sound i lasts 100 + i samples, except sound 0 (one second of a
// 440 Hz square wave, 7042 samples) and sound 3 (the door, half a second).
// FM effect n has priority 10 x (n mod 5), three notes with a rest in the
// middle, octave block n mod 8. Track t is four events on FM channel 1.
inline SoundSet DefaultSoundSet() {
    SoundSet set;
    set.pages.walls.resize(1);
    for (int i = 0; i < 50; ++i) set.pages.sounds.push_back(SquareSound(100 + i, 16, 40));
    set.pages.sounds[0] = SquareSound(7042, 16, 64);
    set.pages.sounds[3] = SquareSound(3521, 32, 64);

    for (int n = 0; n < bk::kEffectCount; ++n) {
        set.audio.tone[n].priority = static_cast<std::uint16_t>(10 * (n % 5));
        set.audio.tone[n].data = {1, 2, 3};
        bk::FMEffect& fm = set.audio.fm[n];
        fm.priority = static_cast<std::uint16_t>(10 * (n % 5));
        fm.instrument = SineInstrument();
        fm.block = static_cast<std::uint8_t>(n % 8);
        fm.notes = {0x50, 0, 0x60};
    }
    for (int t = 0; t < 27; ++t) {
        bk::MusicTrack track;
        track.events = {{0xA1, static_cast<std::uint8_t>(t), 1},
                        {0xB1, 0x31, 100},
                        {0xB1, 0x11, 1},
                        {0xA1, static_cast<std::uint8_t>(t + 1), 50}};
        set.audio.music.push_back(track);
    }
    return set;
}

// What the mixer hands the device, appended by its post-mix callback on the
// audio thread.
class MixRecorder {
public:
    void Start() {
        {
            SoundLock lock;
            frames_.clear();
        }
        Mix_SetPostMix(&MixRecorder::Record, this);
    }
    void Stop() { Mix_SetPostMix(nullptr, nullptr); }
    ~MixRecorder() { Stop(); }

    // Interleaved left, right.
    std::vector<std::int16_t> Samples() const {
        SoundLock lock;
        return frames_;
    }
    std::size_t FrameCount() const {
        SoundLock lock;
        return frames_.size() / 2;
    }

private:
    static void Record(void* self, Uint8* stream, int length) {
        auto* recorder = static_cast<MixRecorder*>(self);
        const auto* samples = reinterpret_cast<const std::int16_t*>(stream);
        recorder->frames_.insert(recorder->frames_.end(), samples, samples + length / 2);
    }

    std::vector<std::int16_t> frames_;
};

// Waits (in real time, bounded) until the condition holds; the mixer runs
// on its own thread meanwhile.
inline bool WaitUntil(const std::function<bool()>& condition, int seconds = 10) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

// The square root of the energy of one side (0 left, 1 right) of
// interleaved samples: proportional to the side's volume, whatever silence
// was recorded around the sound.
inline double SideEnergy(const std::vector<std::int16_t>& samples, int side) {
    double sum = 0;
    for (std::size_t i = side; i < samples.size(); i += 2) sum += static_cast<double>(samples[i]) * samples[i];
    return std::sqrt(sum);
}

}  // namespace soundtest

class SoundTest : public ::testing::Test {
protected:
    // The data set the test starts on; tests override it for odd files.
    virtual soundtest::SoundSet MakeSet() { return soundtest::DefaultSoundSet(); }

    void SetUp() override {
        // The mixer opens on the disk driver, writing nowhere and as fast as
        // it is asked; the variables go back to what they were at the end,
        // so that the programs later tests start play in real time.
        driver_.emplace("SDL_AUDIODRIVER", "disk");
        file_.emplace("SDL_DISKAUDIOFILE", "/dev/null");
        pace_.emplace("SDL_DISKAUDIODELAY", "0");
        if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
            // As the program does through SDL_Quit: the audio thread is
            // stopped before the process tears down what it uses.
            std::atexit([] { SDL_QuitSubSystem(SDL_INIT_AUDIO); });
        }
        ASSERT_NE(getcwd(savedDirectory_, sizeof savedDirectory_), nullptr);
        ASSERT_EQ(chdir(dir.path().c_str()), 0);
        std::strcpy(dataExtension, "bk6");
        std::strcpy(audioExtension, "bk6");
        const soundtest::SoundSet set = MakeSet();
        bk::WritePageFile(dir.path(), "bk6", set.pages);
        bk::WriteAudioFiles(dir.path(), "bk6", set.audio);

        PM_LoadPageFile();
        SD_Initialize();
        ASSERT_TRUE(soundStarted);
        SDL_PauseAudio(1);
        CA_OpenAudioFiles();
        SD_MapDigitizedSounds();
        SoundLock lock;
        samplesLeftInTick = 0;
        effectTickDivider = kEffectTickDivider;
        for (ChannelSoundPosition& position : channelSoundPositions) position = {};
    }

    void TearDown() override {
        SDL_PauseAudio(1);
        Mix_HaltChannel(-1);
        SD_Terminate();
        SD_SetDigitizedMode(0);
        SD_SetSoundMode(0);
        SD_SelectMusicMode(0);
        CA_CloseAudioFiles();
        PM_FreePageFile();
        pace_.reset();
        file_.reset();
        driver_.reset();
        ASSERT_EQ(chdir(savedDirectory_), 0);
    }

    // Modes as the configuration would set them, with the effects of the
    // effect mode loaded.
    void SetModes(int sound, int digitized, int music) {
        SD_SelectMusicMode(music);
        SD_SetSoundMode(sound);
        SD_SetDigitizedMode(digitized);
        CA_LoadSoundsForMode(soundMode);
    }

    // Runs the hook for whole ticks (from a tick boundary).
    void Ticks(int count) {
        std::vector<std::int16_t> buffer(2 * soundtest::kTicks);
        for (int i = 0; i < count; ++i)
            SD_MusicHook(nullptr, reinterpret_cast<std::uint8_t*>(buffer.data()),
                         static_cast<int>(buffer.size() * sizeof(std::int16_t)));
    }
    void EffectSteps(int count) { Ticks(kEffectTickDivider * count); }

    // Lets the mixer's thread run.
    void RunMixer() { SDL_PauseAudio(0); }

    const FmChannel& Channel(int channel) const { return FM_Chip(0)->channels[channel]; }
    bool Keyed(int channel) const {
        return Channel(channel).slots[0].key != 0 || Channel(channel).slots[1].key != 0;
    }

    ScratchDir dir;

private:
    std::optional<ScopedVariable> driver_, file_, pace_;
    char savedDirectory_[PATH_MAX] = "";
};

// A fatal message as a death-test pattern that matches it literally.
inline std::string LiteralMessage(const std::string& text) {
    std::string pattern;
    for (char c : text) {
        if (std::strchr("\\^$.|?*+()[]{}", c) != nullptr) pattern += '\\';
        pattern += c;
    }
    return pattern;
}

#define EXPECT_SOUND_QUITS(statement, message)                                 \
    EXPECT_EXIT(                                                               \
        {                                                                      \
            SendOutputToDeathTest();                                           \
            statement;                                                         \
        },                                                                     \
        ::testing::ExitedWithCode(1), LiteralMessage(message))
