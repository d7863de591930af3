// Music and the music hook: tick timing, events on time and the loop,
// fast-forwarding, pause and resume, the music mode, the menu music, and the
// main thread and the mixer's thread working on the manager at once.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "data/audiofile.h"
#include "frame/gamesound.h"
#include "sound/fmchip.h"
#include "sound/sound_fixture.h"
#include "sound/soundmanager.h"
#include "ui/menu.h"

namespace {

using soundtest::MixRecorder;
using soundtest::WaitUntil;

constexpr int kTrack5 = kMusicStart + 5;  // A1=5 (1 tick), B1 key on (100), B1 key off (1), A1=6 (50)

std::uint32_t FrequencyLow(int channel) { return FM_Chip(0)->channels[channel].blockFrequency & 0xFF; }

TEST_F(SoundTest, TheHookGeneratesInRunsBetweenTicks) {
    SetModes(0, 0, 1);
    SD_PlayMusic(kTrack5);
    // 15 frames a tick: 128 frames start 9 ticks (8 whole and 8 frames of
    // the ninth) and leave 7 of it for the next call.
    struct Call {
        int frames;
        std::uint32_t ticks;  // begun so far (the music clock)
        int left;
    };
    const Call calls[] = {
        {128, 9, 7}, {7, 9, 0}, {1, 10, 14}, {14, 10, 0}, {30, 12, 0}, {0, 12, 0},
    };
    for (const Call& call : calls) {
        // Different halves, so that any frame the hook skips would show.
        std::vector<std::int16_t> buffer(2 * call.frames + 2);
        for (std::size_t i = 0; i < buffer.size(); i += 2) buffer[i] = 0x1234, buffer[i + 1] = 0x4321;
        SD_MusicHook(nullptr, reinterpret_cast<std::uint8_t*>(buffer.data()), 4 * call.frames);
        EXPECT_EQ(musicTime, call.ticks) << "after " << call.frames << " frames";
        EXPECT_EQ(samplesLeftInTick, call.left) << "after " << call.frames << " frames";
        for (int frame = 0; frame < call.frames; ++frame)
            ASSERT_EQ(buffer[2 * frame], buffer[2 * frame + 1]) << "frame " << frame;
        EXPECT_EQ(buffer[2 * call.frames], 0x1234) << "written past the request";
    }
}

TEST_F(SoundTest, MusicEventsPlayOnTimeAndTheTrackLoops) {
    SetModes(0, 0, 1);
    SD_PlayMusic(kTrack5);
    struct Row {
        int tick;            // ticks run so far
        std::uint32_t time;  // musicTime afterwards
        std::uint32_t frequency;
        bool keyed;
        std::ptrdiff_t played;  // bytes of the list played
    };
    const Row rows[] = {
        {1, 1, 5, false, 4},
        {2, 2, 5, true, 8},       // after 1 tick: the key-on
        {101, 101, 5, true, 8},   // held for 100 ticks
        {102, 102, 5, false, 12},
        {103, 0, 6, false, 0},    // the last event, and the list starts over
        {104, 1, 5, false, 4},
    };
    int ticks = 0;
    for (const Row& row : rows) {
        Ticks(row.tick - ticks);
        ticks = row.tick;
        EXPECT_EQ(musicTime, row.time) << "tick " << row.tick;
        EXPECT_EQ(FrequencyLow(1), row.frequency) << "tick " << row.tick;
        EXPECT_EQ(Keyed(1), row.keyed) << "tick " << row.tick;
        EXPECT_EQ(musicPtr - musicStart, row.played) << "tick " << row.tick;
    }
    EXPECT_EQ(musicBytesLeft, musicLength - 4);
}

class FastForwardTest : public SoundTest {
protected:
    soundtest::SoundSet MakeSet() override {
        soundtest::SoundSet set = soundtest::DefaultSoundSet();
        // Rhythm mode with every drum, a note keyed on channel 1, then two
        // frequencies.
        set.audio.music[0].events = {{0xBD, 0xFF, 0}, {0xB1, 0x31, 0}, {0xA1, 0x44, 0}, {0xA2, 0x55, 10}};
        return set;
    }
};

TEST_F(FastForwardTest, FastForwardSetsTheChipButKeysNothingOn) {
    SetModes(0, 0, 1);
    struct Case {
        std::int32_t offset;  // words
        std::ptrdiff_t at;    // bytes of the list passed
        std::uint8_t percussion;
        std::uint32_t channel1;
        std::uint32_t channel2Low;
    };
    const Case cases[] = {
        {0, 0, 0, 0x000, 0},
        {2, 4, 0x20, 0x000, 0},    // rhythm mode stays, the drums' keys go
        {4, 8, 0x20, 0x100 | 4 << 10, 0},  // channel 1's block and frequency, not its key
        {6, 12, 0x20, 0x144 | 4 << 10, 0},
        {7, 0, 0x20, 0x144 | 4 << 10, 0x55},  // an odd offset at the end: all four, then the start
    };
    for (const Case& c : cases) {
        SD_PauseMusic();
        for (int reg = 0xA0; reg <= 0xA8; ++reg) FM_WriteRegister(0, reg, 0);
        for (int reg = 0xB0; reg <= 0xB8; ++reg) FM_WriteRegister(0, reg, 0);
        SD_StartMusic(kMusicStart, c.offset);
        EXPECT_EQ(musicPtr - musicStart, c.at) << "offset " << c.offset;
        EXPECT_EQ(musicBytesLeft, musicLength - c.at) << "offset " << c.offset;
        EXPECT_EQ(FM_Chip(0)->percussion, c.percussion) << "offset " << c.offset;
        EXPECT_EQ(FM_Chip(0)->channels[1].blockFrequency, c.channel1) << "offset " << c.offset;
        EXPECT_EQ(FrequencyLow(2), c.channel2Low) << "offset " << c.offset;
        for (int channel = 0; channel < fmChannelCount; ++channel)
            EXPECT_FALSE(Keyed(channel)) << "channel " << channel << " at offset " << c.offset;
        EXPECT_EQ(musicTime, 0u);
        EXPECT_EQ(musicActive, 1);
    }
    EXPECT_SOUND_QUITS(SD_StartMusic(kMusicStart, 8), "SD_StartMusic: Illegal startoffs provided!");
}

TEST_F(SoundTest, PausingGivesThePositionAndResumingGoesOn) {
    SetModes(0, 0, 1);
    SD_PlayMusic(kTrack5);
    Ticks(2);
    ASSERT_TRUE(Keyed(1));
    EXPECT_EQ(SD_PauseMusic(), 4);  // two events, 16-bit words
    EXPECT_FALSE(Keyed(1));
    EXPECT_EQ(SD_MusicActive(), 0);
    Ticks(5);
    EXPECT_EQ(musicTime, 2u);

    SD_ResumeMusic();
    EXPECT_EQ(SD_MusicActive(), 1);
    Ticks(1);
    EXPECT_EQ(musicTime, 3u);

    SD_StartMusic(kTrack5, 4);
    EXPECT_EQ(musicPtr - musicStart, 8);
    EXPECT_EQ(musicTime, 0u);
}

TEST_F(SoundTest, APausedTrackWhoseChunkWasFreedDoesNotResume) {
    SetModes(0, 0, 1);
    SD_PlayMusic(kTrack5);
    Ticks(2);
    SD_PauseMusic();
    CA_FreeAudioChunk(kTrack5);  // as the level and menu songs are released
    SD_ResumeMusic();
    EXPECT_EQ(SD_MusicActive(), 0);
    EXPECT_EQ(musicStart, nullptr);
    Ticks(3);  // the hook reads nothing

    // Resumed while its chunk is still loaded, it goes on.
    SD_PlayMusic(kTrack5);
    SD_PauseMusic();
    SD_ResumeMusic();
    EXPECT_EQ(SD_MusicActive(), 1);
}

TEST_F(SoundTest, WithMusicOffNoTrackStartsOrResumes) {
    SetModes(0, 0, 1);
    SD_PlayMusic(kMusicStart + 1);
    Ticks(2);
    EXPECT_TRUE(SD_SelectMusicMode(0));
    EXPECT_EQ(musicActive, 0);
    EXPECT_FALSE(Keyed(1));

    SD_PlayMusic(kMusicStart + 2);
    EXPECT_EQ(audioChunks[kMusicStart + 2], nullptr);
    EXPECT_EQ(musicStart, nullptr);
    // The last track's chunk may go; a resume must not reach for it.
    CA_FreeAudioChunk(kMusicStart + 1);
    SD_ResumeMusic();
    EXPECT_EQ(musicActive, 0);
    EXPECT_EQ(SD_MusicActive(), 0);
    Ticks(3);
}

TEST_F(SoundTest, MusicModes) {
    struct Step {
        int mode;
        bool chip;
        bool accepted;
        int musicMode;
    };
    const Step steps[] = {
        {1, true, true, 1}, {2, true, false, 1}, {0, false, true, 0}, {1, false, false, 0}, {-1, true, false, 0},
    };
    for (const Step& step : steps) {
        fmChipPresent = step.chip;
        EXPECT_EQ(SD_SelectMusicMode(step.mode), step.accepted) << step.mode;
        EXPECT_EQ(musicMode, step.musicMode) << step.mode;
    }
    fmChipPresent = true;
}

TEST_F(SoundTest, MenuMusicStartsItsTrackFromTheFile) {
    SetModes(0, 0, 1);
    StartMenuMusic(7);
    EXPECT_EQ(menuMusicTrack, 7);
    ASSERT_NE(audioChunks[kMusicStart + 7], nullptr);
    EXPECT_EQ(musicStart, audioChunks[kMusicStart + 7] + 2);
    EXPECT_EQ(SD_MusicActive(), 1);
    Ticks(3);

    // Started again, the track is read afresh and plays from its start.
    audioChunks[kMusicStart + 7][3] = 99;  // the first event's value
    StartMenuMusic(7);
    EXPECT_EQ(audioChunks[kMusicStart + 7][3], 7);
    EXPECT_EQ(musicPtr, musicStart);
    EXPECT_EQ(musicTime, 0u);
}

TEST_F(SoundTest, TheMainThreadAndTheMixersThreadShareTheManager) {
    SetModes(2, 2, 1);
    MixRecorder recorder;
    recorder.Start();
    RunMixer();
    for (int i = 0; i < 400; ++i) {
        SD_PlaySound(i % kSoundEffects);
        PlaySoundAt(18 + (i & 1), (i % 64) << 16, (i % 7) << 16);
        UpdateSoundPositions();
        switch (i % 100) {
        case 0: SD_PlayMusic(kMusicStart + i % 27); break;
        case 30: SD_StartMusic(kMusicStart + 3, SD_PauseMusic() & ~1); break;
        case 50: SD_PauseMusic(); break;
        case 60: SD_ResumeMusic(); break;
        case 70:
            SD_SetSoundMode(1);
            CA_LoadSoundsForMode(soundMode);
            SD_SetSoundMode(2);
            CA_LoadSoundsForMode(soundMode);
            break;
        case 80: SD_StopEffects(); break;
        case 90: SD_HaltDigitized(); break;
        default: break;
        }
        SD_EffectPlaying();
        SD_MusicActive();
        std::this_thread::yield();
    }
    ASSERT_TRUE(WaitUntil([&recorder] { return recorder.FrameCount() > 11025; }));
    SD_PauseMusic();
    SD_StopEffects();
    SDL_PauseAudio(1);
    const std::vector<std::int16_t> samples = recorder.Samples();
    int loud = 0;
    for (std::int16_t sample : samples) loud += sample > 1000 || sample < -1000;
    EXPECT_GT(loud, 1000);
}

}  // namespace
