// Positioned sound effects and the level music.
//
// A positioned effect is panned once when it starts and, while its digitized
// channel plays, again every frame from the position remembered for that
// channel; an effect the FM chip plays is not positioned. The pan comes from
// two tables by the sound's depth and lateral offset in whole tiles.
//
// Sections: stereo pan; positioned sounds; level music.
#include "frame/gamesound.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "data/audiofile.h"
#include "render/raycast.h"
#include "render/view.h"
#include "sound/soundmanager.h"
#include "world/world.h"

// Stereo pan --------------------------------------------------------------------------------

// Sounds straight ahead are loudest on both sides; one to the right is
// quieter on the left, and the other way round. The tables are not mirror
// images of each other.
const std::uint8_t panLeftTable[kPanDepths][kPanColumns] = {
    {8, 8, 8, 8, 8, 8, 8, 8, 5, 3, 1, 0, 0, 0, 0, 0, 6, 7, 7, 7, 7, 7, 7, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 6, 4, 2, 0, 0, 0, 0, 0, 4, 6, 7, 7, 7, 7, 7, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 6, 4, 2, 1, 0, 0, 0, 1, 4, 6, 6, 7, 7, 7, 7, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 7, 5, 3, 2, 1, 0, 1, 2, 4, 5, 6, 7, 7, 7, 7, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 8, 6, 5, 3, 3, 2, 2, 3, 4, 5, 6, 7, 7, 7, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 8, 7, 6, 5, 4, 4, 4, 4, 5, 6, 6, 7, 7, 7, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 7, 6, 6, 5, 5, 5, 6, 6, 7, 7, 7, 8, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 7, 7, 6, 6, 7, 7, 7, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8},
};

const std::uint8_t panRightTable[kPanDepths][kPanColumns] = {
    {8, 8, 8, 8, 8, 8, 8, 7, 7, 7, 7, 7, 7, 6, 0, 0, 0, 0, 0, 1, 3, 5, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 7, 7, 7, 7, 7, 6, 4, 0, 0, 0, 0, 0, 2, 4, 6, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 7, 7, 7, 7, 6, 6, 4, 1, 0, 0, 0, 1, 2, 4, 6, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 7, 7, 7, 7, 6, 5, 4, 2, 1, 0, 1, 2, 3, 5, 7, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 7, 7, 7, 6, 5, 4, 3, 2, 2, 3, 3, 5, 6, 8, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 7, 7, 7, 6, 6, 5, 4, 4, 4, 4, 5, 6, 7, 8, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 8, 7, 7, 7, 6, 6, 5, 5, 5, 6, 6, 7, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 7, 7, 7, 6, 6, 7, 7, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8},
};

std::int32_t panLeft = 0;
std::int32_t panRight = 0;

namespace {

// Differences of positions wrap as 32-bit values would; worked out in
// unsigned arithmetic so that no signed overflow can occur.
constexpr std::int32_t WrapSub(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

}  // namespace

void ComputeStereoPanFrom(std::int32_t x, std::int32_t y, std::int32_t eyeX, std::int32_t eyeY,
                          std::int32_t eyeSin, std::int32_t eyeCos) {
    const std::int32_t dx = WrapSub(x, eyeX);
    const std::int32_t dy = WrapSub(y, eyeY);
    // Whole tiles along the view (either way: behind sounds like in front)
    // and across it.
    const std::int64_t along = (std::int64_t{FixedMul(dx, eyeCos)} - FixedMul(dy, eyeSin)) >> 16;
    const std::int64_t across = (std::int64_t{FixedMul(dx, eyeSin)} + FixedMul(dy, eyeCos)) >> 16;
    const auto depth = static_cast<int>(std::min<std::int64_t>(along < 0 ? -along : along, kPanDepths - 1));
    const auto lateral = static_cast<int>(std::clamp<std::int64_t>(across, -15, 14));
    panLeft = panLeftTable[depth][lateral + 15];
    panRight = panRightTable[depth][lateral + 15];
}

void ComputeStereoPan(std::int32_t x, std::int32_t y) {
    ComputeStereoPanFrom(x, y, ::eyeX, ::eyeY, ::eyeSin, ::eyeCos);
}

// Positioned sounds ---------------------------------------------------------------------------------

void PlaySoundAt(int sound, std::int32_t x, std::int32_t y) {
    ComputeStereoPan(x, y);
    SD_SetNextPosition(panLeft, panRight);
    const int played = SD_PlaySound(sound);
    if (played == 0) return;  // not digitized: the FM chip has no stereo
    // Under the mixer's lock: a sound that has already ended (and whose end
    // cleared the record) must not leave a position behind for the next
    // sound on its channel.
    SoundLock lock;
    if (Mix_Playing(played - 1) != 0) channelSoundPositions[played - 1] = {1, x, y};
}

void UpdateSoundPositions() {
    // A copy, so that the mixer is not held up while the channels are panned.
    ChannelSoundPosition positions[kMixerChannels];
    {
        SoundLock lock;
        std::copy(std::begin(channelSoundPositions), std::end(channelSoundPositions), positions);
    }
    for (int channel = 0; channel < kMixerChannels; ++channel) {
        if (positions[channel].valid == 0) continue;
        ComputeStereoPan(positions[channel].x, positions[channel].y);
        SD_SetPosition(channel, panLeft, panRight);
    }
}

// Level music ---------------------------------------------------------------------------------------

// Track numbers by episode (rows) and floor 0..9; floor 8 is the boss floor,
// 9 the secret floor.
// clang-format off
const std::uint8_t levelSongs[kLevelSongCount] = {
    3,  11,  9, 12,  3, 11,  9, 12,  2,  0,  // episode 1
    8,  18, 17,  4,  8, 18,  4, 17,  2,  1,  // episode 2
    6,  20, 22, 21,  6, 20, 22, 21, 19, 26,  // episode 3
    3,  11,  9, 12,  3, 11,  9, 12,  2,  0,  // episode 4
    8,  18, 17,  4,  8, 18,  4, 17,  2,  1,  // episode 5
    6,  20, 22, 21,  6, 20, 22, 21, 19, 15,  // episode 6
};
// clang-format on

std::int32_t currentSong = 0;

namespace {

// The song of the level in progress. Episode and floor may come from a
// saved game; the table index stays inside.
std::int32_t SongOfLevel() {
    const int index = progress.episode * 10 + progress.floorIndex;
    return levelSongs[std::clamp(index, 0, kLevelSongCount - 1)];
}

}  // namespace

void StartLevelMusic() {
    SD_PauseMusic();
    currentSong = SongOfLevel();
    SD_PlayMusic(kMusicStart + currentSong);
}

void ResumeLevelMusic(std::int32_t position) {
    SD_PauseMusic();
    currentSong = SongOfLevel();
    SD_StartMusic(kMusicStart + currentSong, position);
}

std::int32_t StopLevelMusic() {
    const std::int32_t position = SD_PauseMusic();
    CA_FreeAudioChunk(kMusicStart + currentSong);
    return position;
}
