// The sound manager: start-up and the digitized-sound map, the conversion of
// digitized sounds, effects with their priority slot and channels, panning in
// the mix, the modes, the fatal and printed messages, and shutdown.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstdlib>
#include <string>
#include <vector>

#include "data/audiofile.h"
#include "data/file_io.h"
#include "data/pagefile.h"
#include "sound/fmchip.h"
#include "sound/sound_fixture.h"
#include "sound/soundmanager.h"
#include "support/fixture_dataset.h"
#include "support/program.h"

namespace {

using soundtest::MixRecorder;
using soundtest::SideEnergy;
using soundtest::WaitUntil;

// Effects of the default set by what they are for here. Priorities are
// 10 x (effect mod 5).
constexpr int kFMOnly = 3;          // no digitized rendition; priority 30
constexpr int kFMOnlyLow = 5;       // priority 0
constexpr int kFMOnlyTen = 1;       // priority 10
constexpr int kFMOnlyTenToo = 6;    // priority 10
constexpr int kDigitized = 21;      // sound 0, any channel of group 1
constexpr int kDigitizedOnZero = 24;  // sound 5, reserved channel 0
constexpr int kDigitizedOnOne = 59;   // sound 10, reserved channel 1

// Start-up ---------------------------------------------------------------------------------

TEST_F(SoundTest, StartUpOpensTheMixerAndAppliesTheDigitizedMap) {
    EXPECT_EQ(Mix_AllocateChannels(-1), kMixerChannels);
    EXPECT_EQ(Mix_GroupCount(kDigiGroup), kMixerChannels - kReservedChannels);
    EXPECT_EQ(outputRate, 11025);
    EXPECT_EQ(samplesPerTick, 15);
    EXPECT_EQ(FM_Chip(0)->waveformSelect, 0x20);
    EXPECT_EQ(soundMode, 0);
    EXPECT_EQ(musicMode, 0);
    EXPECT_TRUE(fmChipPresent);
    EXPECT_TRUE(digiDevicePresent);

    // Both soldier deaths share sound 13, converted once.
    EXPECT_EQ(digiMap[22], 13);
    EXPECT_EQ(digiMap[25], 13);
    EXPECT_EQ(digiChannel[4], 0);
    EXPECT_EQ(digiChannel[10], 1);
    EXPECT_EQ(digiChannel[0], kNoDigitized);
    EXPECT_EQ(digiMap[kFMOnly], kNoDigitized);
    for (int sound = 0; sound < 50; ++sound) {
        EXPECT_NE(SoundChunks[sound], nullptr) << sound;
        EXPECT_NE(soundBuffers[sound], nullptr) << sound;
    }
}

class FewSoundsTest : public SoundTest {
protected:
    soundtest::SoundSet MakeSet() override {
        soundtest::SoundSet set = soundtest::DefaultSoundSet();
        set.pages.sounds.resize(10);
        return set;
    }
};

TEST_F(FewSoundsTest, EffectsWhoseSoundIsMissingStayWithTheChip) {
    EXPECT_EQ(digiMap[21], 0);      // sound 0
    EXPECT_EQ(digiMap[59], kNoDigitized);  // sound 10: missing
    EXPECT_EQ(digiMap[17], kNoDigitized);  // sound 49
    SetModes(2, 2, 0);
    EXPECT_EQ(SD_PlaySound(59), 0);
    EXPECT_EQ(effectNumber, 59);
}

TEST(SoundStartUp, AMixerThatCannotOpenLeavesTheGameRunningSilently) {
    ScratchDir dir;
    WriteFixtureDataSet(dir.path());
    ProgramOptions options;
    options.env = {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", "/nonexistent/sound.raw"}};
    options.timeoutSeconds = 3;  // it waits at the sign-on prompt
    const ProgramRun run = RunProgram(options, &dir);
    EXPECT_TRUE(run.timedOut) << run.output;
    EXPECT_EQ(run.output.rfind("Unable to open audio: ", 0), 0u) << run.output;
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
}

// Conversion -------------------------------------------------------------------------------

class ConversionTest : public SoundTest {
protected:
    soundtest::SoundSet MakeSet() override {
        soundtest::SoundSet set = soundtest::DefaultSoundSet();
        set.pages.sounds[1].samples = {128, 228, 128};
        set.pages.sounds[2].samples = {0, 255, 255};
        return set;
    }

    // Converts a sound again at another output rate.
    void Reconvert(int sound, int rate) {
        Mix_FreeChunk(SoundChunks[sound]);
        SoundChunks[sound] = nullptr;
        std::free(soundBuffers[sound]);
        soundBuffers[sound] = nullptr;
        const int saved = outputRate;
        outputRate = rate;
        ASSERT_TRUE(SD_PrepageSound(sound));
        outputRate = saved;
    }

    std::vector<std::int16_t> Samples(int sound) const {
        const std::uint8_t* wav = soundBuffers[sound];
        std::vector<std::int16_t> samples(data_io::U32At(wav + 40) / 2);
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<std::int16_t>(data_io::U16At(wav + 44 + 2 * i));
        return samples;
    }
};

TEST_F(ConversionTest, SoundsAreResampledToTheOutputRate) {
    struct Case {
        int sound;
        int rate;
        std::uint32_t samples;
    };
    const Case cases[] = {
        {0, 11025, 11025},  // one second at 7042 Hz stays one second
        {0, 22050, 22050},
        {1, 11025, 4},      // 3 x 11025 / 7042 = 4.70, truncated
    };
    for (const Case& c : cases) {
        Reconvert(c.sound, c.rate);
        const std::uint8_t* wav = soundBuffers[c.sound];
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(wav), 4), "RIFF");
        EXPECT_EQ(data_io::U32At(wav + 4), 36 + 2 * c.samples) << c.rate;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(wav + 8), 8), "WAVEfmt ");
        EXPECT_EQ(data_io::U16At(wav + 20), 1);  // PCM
        EXPECT_EQ(data_io::U16At(wav + 22), 1);  // mono
        EXPECT_EQ(data_io::U32At(wav + 24), static_cast<std::uint32_t>(c.rate));
        EXPECT_EQ(data_io::U32At(wav + 28), static_cast<std::uint32_t>(2 * c.rate));
        EXPECT_EQ(data_io::U16At(wav + 34), 16);
        EXPECT_EQ(data_io::U32At(wav + 40), 2 * c.samples) << c.sound << " at " << c.rate;
        EXPECT_NE(SoundChunks[c.sound], nullptr);
    }
}

TEST_F(ConversionTest, SamplesAreInterpolatedThroughThreePoints) {
    // Four output samples at positions 0, 0.75, 1.5 and 2.25 of the source.
    // Around a peak of +100: 0; 0.5 x 0.75 x 1.75 x 100 = 65.625; 0.75 x 100;
    // 0.5 x 0.25 x -0.75 x 100, each x 256. Around a jump from -128 to +127
    // the third point overshoots and is clamped.
    struct Case {
        int sound;
        std::vector<std::int16_t> samples;
    };
    const Case cases[] = {
        {1, {0, 16800, 19200, -2400}},
        {2, {-32768, 7000, 32767, 27432}},
    };
    for (const Case& c : cases) EXPECT_EQ(Samples(c.sound), c.samples) << "sound " << c.sound;
}

// Effects ------------------------------------------------------------------------------------

TEST_F(SoundTest, EqualPriorityReplacesAndLowerIsIgnoredWhileAnEffectSounds) {
    SetModes(2, 0, 0);
    struct Step {
        int effect;
        int holder;  // effectNumber afterwards
    };
    const Step steps[] = {
        {kFMOnlyTen, kFMOnlyTen},
        {kFMOnlyTenToo, kFMOnlyTenToo},  // equal: replaces
        {kFMOnlyLow, kFMOnlyTenToo},     // lower: ignored
        {kFMOnly, kFMOnly},              // higher
        {kFMOnlyTen, kFMOnly},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(SD_PlaySound(step.effect), 0);
        EXPECT_EQ(effectNumber, step.holder) << "after effect " << step.effect;
    }
    EXPECT_EQ(effectPriority, 30);
    EXPECT_EQ(fmEffectRequest, reinterpret_cast<const FMSoundChunk*>(audioChunks[87 + kFMOnly])->notes());
    EXPECT_EQ(SD_EffectPlaying(), kFMOnly);

    // Once its last note is played any priority may start.
    EffectSteps(3);
    EXPECT_EQ(effectNumber, 0);
    EXPECT_EQ(effectPriority, 0);
    EXPECT_EQ(SD_EffectPlaying(), 0);
    SD_PlaySound(kFMOnlyLow);
    EXPECT_EQ(effectNumber, kFMOnlyLow);
}

TEST_F(SoundTest, FMEffectPlaysOneNotePerStepOnChannelZero) {
    SetModes(2, 0, 0);
    SD_PlaySound(kFMOnly);  // block 3, notes 0x50, rest, 0x60
    EXPECT_EQ(fmEffectBlock, 0x20 + 3 * 4);
    EXPECT_EQ(Channel(0).slots[1].totalLevel, 0);          // the instrument's carrier level
    EXPECT_EQ(Channel(0).slots[0].totalLevel, 0x3F * 4);   // and modulator level
    EXPECT_FALSE(Keyed(0));

    struct Step {
        bool keyed;
        std::uint32_t blockFrequency;
        int holder;
    };
    // A rest, and the end, write 0 to register 0xB0, which clears the block
    // with the key bit.
    const Step steps[] = {
        {true, 3 << 10 | 0x50, kFMOnly},
        {false, 0x50, kFMOnly},  // a rest
        {false, 0x60, 0},        // the last note ends the effect at once
    };
    for (const Step& step : steps) {
        // The effect steps on every fifth tick: four ticks change nothing.
        Ticks(kEffectTickDivider - 1);
        Ticks(1);
        EXPECT_EQ(Keyed(0), step.keyed);
        EXPECT_EQ(Channel(0).blockFrequency, step.blockFrequency);
        EXPECT_EQ(effectNumber, step.holder);
    }
    EXPECT_EQ(fmEffectRequest, nullptr);
}

TEST_F(SoundTest, TheSameEffectAgainStartsFromItsFirstNote) {
    SetModes(2, 0, 0);
    SD_PlaySound(kFMOnly);
    EffectSteps(2);
    SD_PlaySound(kFMOnly);
    EffectSteps(1);
    EXPECT_TRUE(Keyed(0));
    EXPECT_EQ(Channel(0).blockFrequency, 3u << 10 | 0x50);
    EXPECT_EQ(effectNumber, kFMOnly);
}

TEST_F(SoundTest, ModesDecideWhichRenditionPlays) {
    struct Case {
        int sound, digitized;
        int effect;
        int result;       // SD_PlaySound's value
        int holder;       // effectNumber afterwards
        bool fmRequest;   // an FM effect was handed to the hook
    };
    const Case cases[] = {
        {1, 1, kDigitized, 0, 0, false},  // digitized without panning and tone effects: nothing
        {1, 2, kDigitized, 3, 0, false},  // the first channel of group 1, + 1
        {2, 1, kDigitized, 3, 0, false},
        {0, 2, kDigitized, 3, 0, false},
        {1, 1, kFMOnly, 0, kFMOnly, false},  // tone device: takes the slot, makes no sound
        {2, 2, kFMOnly, 0, kFMOnly, true},
        {0, 2, kFMOnly, 0, 0, false},
        {0, 0, kDigitized, 0, 0, false},
        {2, 0, kDigitized, 0, kDigitized, true},  // digitized off: the FM rendition
    };
    for (const Case& c : cases) {
        SetModes(c.sound, c.digitized, 0);
        SD_StopEffects();
        Mix_HaltChannel(-1);
        EXPECT_EQ(SD_PlaySound(c.effect), c.result)
            << "effect " << c.effect << " in modes " << c.sound << "/" << c.digitized;
        EXPECT_EQ(effectNumber, c.holder) << "effect " << c.effect << " in modes " << c.sound << "/" << c.digitized;
        EXPECT_EQ(fmEffectRequest != nullptr, c.fmRequest);
        EXPECT_EQ(Mix_Playing(-1), c.result != 0 ? 1 : 0);
    }
}

TEST_F(SoundTest, ADigitizedEffectNeverTouchesTheFMEffectOrTheSlot) {
    SetModes(2, 2, 0);
    SD_PlaySound(kFMOnly);  // priority 30
    const std::uint8_t* request = fmEffectRequest;
    // Lower (10) and higher (40) FM priorities alike.
    EXPECT_EQ(SD_PlaySound(kDigitized), 3);
    EXPECT_EQ(SD_PlaySound(kDigitizedOnZero), 1);
    EXPECT_EQ(effectNumber, kFMOnly);
    EXPECT_EQ(effectPriority, 30);
    EXPECT_EQ(fmEffectRequest, request);
    EXPECT_EQ(digiPlaying, 1);
}

TEST_F(SoundTest, DigitizedSoundsTakeTheirReservedChannelOrTheOldestOfTheGroup) {
    SetModes(0, 2, 0);
    // The mixer is paused, so nothing finishes: six sounds fill channels 2..7
    // and the seventh takes the oldest. The mixer times starts in
    // milliseconds, so the first is made the oldest by a millisecond.
    EXPECT_EQ(SD_PlaySound(kDigitized), 3);
    for (const Uint32 start = SDL_GetTicks(); SDL_GetTicks() == start;) {
    }
    const int expected[] = {4, 5, 6, 7, 8, 3};
    for (int result : expected) EXPECT_EQ(SD_PlaySound(kDigitized), result);
    // A channel that finishes is the first available again.
    Mix_HaltChannel(5);
    EXPECT_EQ(SD_PlaySound(kDigitized), 6);
    EXPECT_EQ(SD_PlaySound(kDigitizedOnZero), 1);
    EXPECT_EQ(SD_PlaySound(kDigitizedOnOne), 2);
    EXPECT_EQ(SD_PlaySound(11), 1);  // the gatling gun shares channel 0
}

TEST_F(SoundTest, ASoundThatWasNotConvertedIsReportedAndStartsNothing) {
    SetModes(0, 2, 0);
    for (int sound : {0, 5}) {
        Mix_FreeChunk(SoundChunks[sound]);
        SoundChunks[sound] = nullptr;
    }
    testing::internal::CaptureStdout();
    // Sound 5 has channel 0: its failure must not read as a start there.
    EXPECT_EQ(SD_PlaySound(kDigitized), 0);
    EXPECT_EQ(SD_PlaySound(kDigitizedOnZero), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "SoundChunks[0] is NULL!\nSoundChunks[5] is NULL!\n");
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_EQ(SD_PlayDigitized(5, 0, 0), 0);
}

TEST_F(SoundTest, StoppingEffectsSilencesBothRenditions) {
    SetModes(2, 2, 0);
    SD_PlaySound(kFMOnly);
    EffectSteps(1);
    SD_PlaySound(kDigitized);
    ASSERT_TRUE(Keyed(0));
    SD_StopEffects();
    EXPECT_FALSE(Keyed(0));
    EXPECT_EQ(fmEffectRequest, nullptr);
    EXPECT_EQ(effectNumber, 0);
    EXPECT_EQ(effectPriority, 0);
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_EQ(digiPlaying, 0);
    EffectSteps(2);
    EXPECT_FALSE(Keyed(0));
}

TEST_F(SoundTest, HaltingDigitizedSoundsByMode) {
    struct Case {
        int sound, digitized;
        int stillPlaying;  // channels playing after SD_HaltDigitized
        int holder;
    };
    const Case cases[] = {
        {2, 2, 0, kFMOnly},
        {1, 1, 1, 0},  // tone effects with unpanned digitized: the slot is freed instead
        {2, 1, 1, kFMOnly},
    };
    for (const Case& c : cases) {
        SetModes(c.sound, c.digitized, 0);
        Mix_HaltChannel(-1);
        SD_StopEffects();
        SD_PlaySound(kFMOnly);
        SD_PlayDigitized(0, 0, 0);
        SD_HaltDigitized();
        EXPECT_EQ(digiPlaying, 0);
        EXPECT_EQ(Mix_Playing(-1), c.stillPlaying) << c.sound << "/" << c.digitized;
        EXPECT_EQ(effectNumber, c.holder) << c.sound << "/" << c.digitized;
    }
}

// Positions -----------------------------------------------------------------------------------

TEST_F(SoundTest, PositionsOutsideTheRangeEndTheProgram) {
    SetModes(0, 2, 0);
    struct Case {
        int left, right;
        bool legal;
    };
    const Case cases[] = {
        {0, 0, true},   {0, 15, true},  {15, 0, true},  {15, 15, false},
        {16, 0, false}, {0, 16, false}, {-1, 0, false}, {0, -1, false},
    };
    for (const Case& c : cases) {
        if (c.legal) {
            SD_SetPosition(2, c.left, c.right);
            SD_SetNextPosition(c.left, c.right);
            EXPECT_EQ(SD_PlaySound(kDigitized), 3);
            Mix_HaltChannel(-1);
        } else {
            EXPECT_SOUND_QUITS(SD_SetPosition(2, c.left, c.right), "SD_SetPosition: Illegal position");
            EXPECT_SOUND_QUITS(
                {
                    SD_SetNextPosition(c.left, c.right);
                    SD_PlaySound(kDigitized);
                },
                "SD_SetPosition: Illegal position");
        }
    }
}

TEST_F(SoundTest, PanningSetsEachSidesVolumeInTheMix) {
    struct Case {
        int digitized;
        int left, right;
        double leftShare, rightShare;  // of the unpanned level
    };
    const Case cases[] = {
        {2, 0, 0, 1.0, 1.0},             // centred, full volume
        {2, 0, 15, 1.0, 15.0 / 255.0},  // fully left
        {2, 8, 2, 127.0 / 255.0, 223.0 / 255.0},
        {1, 0, 15, 1.0, 1.0},            // digitized mode 1 does not pan
    };
    RunMixer();
    MixRecorder recorder;
    double full = 0;
    for (const Case& c : cases) {
        SetModes(0, c.digitized, 0);
        for (int channel = 0; channel < kMixerChannels; ++channel) Mix_SetPanning(channel, 255, 255);
        recorder.Start();
        SD_SetNextPosition(c.left, c.right);
        const int channel = SD_PlaySound(kDigitized) - 1;
        ASSERT_GE(channel, 0);
        ASSERT_TRUE(WaitUntil([channel] { return Mix_Playing(channel) == 0; }));
        const std::vector<std::int16_t> samples = recorder.Samples();
        recorder.Stop();
        const double left = SideEnergy(samples, 0), right = SideEnergy(samples, 1);
        if (full == 0) full = left;
        ASSERT_GT(full, 1e5);
        EXPECT_NEAR(left / full, c.leftShare, 0.02) << c.left << "," << c.right;
        EXPECT_NEAR(right / full, c.rightShare, 0.02) << c.left << "," << c.right;
    }
}

// Modes ------------------------------------------------------------------------------------------

TEST_F(SoundTest, EffectModes) {
    struct Case {
        int mode;
        bool chip;
        int soundMode;
        int effectTable;
    };
    const Case cases[] = {
        {0, true, 0, 87},  // effects off still rank by the FM priorities
        {1, true, 1, 0},
        {2, true, 2, 87},
        {2, false, 1, 0},  // no chip: the tone device
        {0, false, 0, 87},
    };
    for (const Case& c : cases) {
        fmChipPresent = c.chip;
        EXPECT_TRUE(SD_SetSoundMode(c.mode));
        EXPECT_EQ(soundMode, c.soundMode) << c.mode << (c.chip ? " with chip" : " without");
        EXPECT_EQ(effectTable, c.effectTable);
    }
    fmChipPresent = true;
    EXPECT_SOUND_QUITS(SD_SetSoundMode(3), "SD_SetSoundMode: Invalid sound mode 3");
}

TEST_F(SoundTest, LeavingTheFMModeSilencesItsEffect) {
    SetModes(2, 0, 0);
    SD_PlaySound(kFMOnly);
    EffectSteps(1);
    ASSERT_TRUE(Keyed(0));
    EXPECT_TRUE(SD_SetSoundMode(1));
    EXPECT_FALSE(Keyed(0));
    EXPECT_EQ(fmEffectRequest, nullptr);
    EXPECT_EQ(effectNumber, 0);
    // The chunks may go now: the hook holds nothing of them.
    CA_LoadSoundsForMode(soundMode);
    EffectSteps(3);
    EXPECT_FALSE(Keyed(0));
}

TEST_F(SoundTest, DigitizedModes) {
    struct Case {
        int from, to;
        bool device;
        int result;
    };
    const Case cases[] = {
        {0, 2, true, 2}, {0, 2, false, 0}, {2, 1, true, 1}, {1, 0, false, 0}, {0, 1, false, 1},
    };
    for (const Case& c : cases) {
        digiDevicePresent = true;
        SD_SetDigitizedMode(c.from);
        SD_PlayDigitized(0, 0, 0);
        digiDevicePresent = c.device;
        SD_SetDigitizedMode(c.to);
        EXPECT_EQ(digiMode, c.result) << c.from << " -> " << c.to;
        if (c.from == 2) {
            EXPECT_EQ(Mix_Playing(-1), 0);  // changing mode halts
        }
        Mix_HaltChannel(-1);
    }
    digiDevicePresent = true;
}

// Fatal messages --------------------------------------------------------------------------------

TEST_F(SoundTest, EffectsThatCannotPlayEndTheProgram) {
    // Effects not loaded for the mode.
    SD_SetSoundMode(2);
    EXPECT_SOUND_QUITS(SD_PlaySound(kFMOnly), "SD_PlaySound() - Uncached sound");
    CA_LoadSoundsForMode(soundMode);
    EXPECT_SOUND_QUITS(SD_PlaySound(kSoundEffects), "SD_PlaySound() - Uncached sound");

    auto* effect = reinterpret_cast<FMSoundChunk*>(audioChunks[87 + kFMOnly]);
    effect->length = 0;
    EXPECT_SOUND_QUITS(SD_PlaySound(kFMOnly), "SD_PlaySound() - Zero length sound");
    effect->length = 3;
    effect->instrument[6] = effect->instrument[7] = 0;  // both sustain/release bytes
    EXPECT_SOUND_QUITS(SD_PlaySound(kFMOnly), "SDL_ALPlaySound() - Bad instrument");

    SD_SetDigitizedMode(2);
    EXPECT_SOUND_QUITS(SD_PlayDigitized(50, 0, 0), "SD_PlayDigitized: bad sound number 50");
    EXPECT_SOUND_QUITS(SD_PlayDigitized(-1, 0, 0), "SD_PlayDigitized: bad sound number 65535");

    PM_FreeDigiList();
    EXPECT_SOUND_QUITS(SD_PrepageSound(0), "SD_PrepageSound(0): DigiList not initialized!\n");
}

// Shutdown ------------------------------------------------------------------------------------------

TEST_F(SoundTest, TerminateFreesTheSoundsAndARestartFindsTheChip) {
    SetModes(2, 2, 1);
    SD_PlayMusic(261);
    SD_PlaySound(kFMOnly);
    SD_PlaySound(kDigitized);
    SD_Terminate();
    EXPECT_FALSE(soundStarted);
    EXPECT_EQ(DigiList, nullptr);
    EXPECT_EQ(musicActive, 0);
    EXPECT_EQ(fmEffectRequest, nullptr);
    EXPECT_EQ(Mix_Playing(-1), 0);
    for (int sound = 0; sound < kSoundEffects; ++sound) {
        EXPECT_EQ(SoundChunks[sound], nullptr);
        EXPECT_EQ(soundBuffers[sound], nullptr);
    }
    SD_Terminate();  // once stopped, nothing more

    testing::internal::CaptureStdout();
    SD_Initialize();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(soundStarted);
    EXPECT_NE(DigiList, nullptr);
    SDL_PauseAudio(1);
}

}  // namespace
