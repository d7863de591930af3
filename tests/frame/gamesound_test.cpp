// Positioned sounds and the level music: the stereo pan of a world point,
// the channel records of positioned digitized sounds and their re-panning in
// the mix, and the songs of the levels.
#include "frame/gamesound.h"

#include <gtest/gtest.h>

#include <vector>

#include "data/audiofile.h"
#include "render/raycast.h"
#include "sound/sound_fixture.h"
#include "sound/soundmanager.h"
#include "world/world.h"

namespace {

using soundtest::MixRecorder;
using soundtest::SideEnergy;
using soundtest::WaitUntil;

constexpr std::int32_t kTile = 65536;
constexpr std::int32_t kHalf = 32768;

TEST(StereoPan, DepthAndSideOfTheSoundPickTheVolumes) {
    struct Case {
        const char* where;
        std::int32_t x, y;            // the sound
        std::int32_t sin, cos;        // the view direction
        std::int32_t left, right;
    };
    // The listener stands at tile (10, 10)'s centre.
    const std::int32_t e = 10 * kTile + kHalf;
    const Case cases[] = {
        {"at the view point", e, e, 0, kTile, 0, 0},
        {"14 tiles ahead", e + 14 * kTile, e, 0, kTile, 8, 8},
        {"20 tiles behind", e - 20 * kTile, e, 0, kTile, 8, 8},
        {"far to the right", e, e + 20 * kTile, 0, kTile, 8, 8},  // facing east, south is right
        {"5 to the right", e, e + 5 * kTile, 0, kTile, 7, 3},
        {"5 to the left", e, e - 5 * kTile, 0, kTile, 1, 7},
        {"3 ahead, 2 right", e + 3 * kTile, e + 2 * kTile, 0, kTile, 5, 1},
        {"1.5 tiles ahead is 1 deep", e + kTile + kHalf, e, 0, kTile, 0, 0},
        {"1.5 tiles behind is 2 deep", e - kTile - kHalf, e, 0, kTile, 1, 0},
        {"facing north, east is right", e + 5 * kTile, e, kTile, 0, 7, 3},
        {"facing north, 3 ahead", e, e - 3 * kTile, kTile, 0, 2, 1},
        {"facing west, north is right", e, e - 5 * kTile, 0, -kTile, 7, 3},
    };
    for (const Case& c : cases) {
        ComputeStereoPanFrom(c.x, c.y, e, e, c.sin, c.cos);
        EXPECT_EQ(panLeft, c.left) << c.where;
        EXPECT_EQ(panRight, c.right) << c.where;
    }
}

constexpr int kDoorOpens = 18;  // sound 3, any channel of group 1
constexpr int kFMOnly = 3;

TEST_F(SoundTest, PositionedDigitizedSoundsRememberTheirChannel) {
    SetModes(2, 2, 0);
    PlaySoundAt(kDoorOpens, 5 * kTile, 7 * kTile);
    const ChannelSoundPosition& first = channelSoundPositions[2];
    EXPECT_EQ(first.valid, 1);
    EXPECT_EQ(first.x, 5 * kTile);
    EXPECT_EQ(first.y, 7 * kTile);

    // An FM effect has no channel and no position.
    PlaySoundAt(kFMOnly, kTile, kTile);
    int valid = 0;
    for (const ChannelSoundPosition& position : channelSoundPositions) valid += position.valid;
    EXPECT_EQ(valid, 1);
    EXPECT_EQ(effectNumber, kFMOnly);

    // The channel's end (here a halt) forgets the position.
    SD_HaltDigitized();
    EXPECT_EQ(channelSoundPositions[2].valid, 0);
}

TEST_F(SoundTest, PositionedSoundsArePannedAndRepannedInTheMix) {
    SetModes(0, 2, 0);
    // A door 5 tiles north of a view point at the map's corner.
    struct Case {
        std::int32_t startCos, nowCos;  // the view east (+1) or west (-1) when the door starts, and now
        double rightShare;              // of the left side's level
    };
    const Case cases[] = {
        {kTile, kTile, 143.0 / 239.0},   // looking east the door is on the left: left 1, right 7
        {kTile, -kTile, 207.0 / 143.0},  // turned round before it played: right 3, left 7
    };
    MixRecorder recorder;
    for (const Case& c : cases) {
        SDL_PauseAudio(1);
        eyeX = eyeY = eyeSin = 0;
        eyeCos = c.startCos;
        PlaySoundAt(kDoorOpens, 0, -5 * kTile);
        const int channel = 2;
        ASSERT_EQ(channelSoundPositions[channel].valid, 1);
        eyeCos = c.nowCos;
        UpdateSoundPositions();
        recorder.Start();
        RunMixer();
        ASSERT_TRUE(WaitUntil([&] { return Mix_Playing(channel) == 0; }));
        const std::vector<std::int16_t> samples = recorder.Samples();
        recorder.Stop();
        EXPECT_NEAR(SideEnergy(samples, 1) / SideEnergy(samples, 0), c.rightShare, 0.03) << c.nowCos;
        EXPECT_EQ(channelSoundPositions[channel].valid, 0);
    }
    eyeCos = 0;
}

TEST_F(SoundTest, EachLevelStartsItsSong) {
    SetModes(0, 0, 1);
    struct Case {
        int episode, floor;
        int song;
    };
    const Case cases[] = {
        {0, 0, 3}, {0, 9, 0}, {1, 3, 4}, {2, 9, 26}, {3, 8, 2}, {5, 9, 15},
    };
    for (const Case& c : cases) {
        progress.episode = static_cast<std::int16_t>(c.episode);
        progress.floorIndex = static_cast<std::int16_t>(c.floor);
        StartLevelMusic();
        EXPECT_EQ(currentSong, c.song) << c.episode << "/" << c.floor;
        ASSERT_NE(audioChunks[kMusicStart + c.song], nullptr);
        EXPECT_EQ(musicStart, audioChunks[kMusicStart + c.song] + 2);
        EXPECT_EQ(SD_MusicActive(), 1);

        Ticks(2);
        EXPECT_EQ(StopLevelMusic(), 4);
        EXPECT_EQ(audioChunks[kMusicStart + c.song], nullptr);
        EXPECT_EQ(SD_MusicActive(), 0);

        ResumeLevelMusic(4);
        EXPECT_EQ(musicPtr - musicStart, 8);
        EXPECT_EQ(SD_MusicActive(), 1);
        StopLevelMusic();
    }
    // Spoilt values (a saved game's) stay inside the table.
    progress.episode = 6;
    progress.floorIndex = 3;
    StartLevelMusic();
    EXPECT_EQ(currentSong, 15);
    progress = GameProgress{};
}

}  // namespace
