// Music and the music hook.
//
// The hook runs on the mixer's audio thread with SDL's audio lock held; the
// music routines below run on the main thread and take the same lock
// (SoundLock) for every change the hook could see half made. They never end
// the program while holding it.
//
// Sections: state; the hook (effect step, music events, the tick loop);
// starting and stopping music; the music mode.
#include "sound/musichook.h"

#include <cstdint>

#include "base/clock.h"
#include "base/quit.h"
#include "data/audiofile.h"
#include "data/file_io.h"
#include "sound/fmchip.h"
#include "sound/soundmanager.h"

// State ------------------------------------------------------------------------------------

std::uint8_t musicActive = 0;
std::uint32_t musicTime = 0;
std::uint32_t nextEventTime = 0;
const std::uint8_t* musicStart = nullptr;
const std::uint8_t* musicPtr = nullptr;
std::uint16_t musicBytesLeft = 0;
std::uint16_t musicLength = 0;

std::int32_t samplesPerTick = kSampleRate / kMusicTickRate;
std::int32_t samplesLeftInTick = 0;
std::int32_t effectTickDivider = kEffectTickDivider;
const std::uint8_t* fmEffectCurrent = nullptr;
const std::uint8_t* fmEffectPtr = nullptr;
std::uint32_t fmEffectStepsLeft = 0;

namespace {

constexpr int kEventBytes = 4;  // register, value, 16-bit delay
constexpr int kEffectKeyRegister = 0xB0;
constexpr int kEffectFrequencyRegister = 0xA0;
constexpr int kPercussionRegister = 0xBD;
constexpr std::uint8_t kKeyOn = 0x20;

void WriteFM(int reg, std::uint8_t value) { FM_WriteRegister(0, reg, value); }

}  // namespace

// The hook ------------------------------------------------------------------------------------

namespace {

// One step of the FM effect (140 per second): the next note byte, a rest
// for 0. A request the hook has not seen yet starts from its first note.
void StepEffect() {
    if (fmEffectRequest != fmEffectCurrent) {
        fmEffectPtr = fmEffectCurrent = fmEffectRequest;
        fmEffectStepsLeft = fmEffectLength;
    }
    if (fmEffectCurrent == nullptr) return;

    const std::uint8_t note = *fmEffectPtr;
    if (note != 0) {
        WriteFM(kEffectFrequencyRegister, note);
        WriteFM(kEffectKeyRegister, fmEffectBlock);
    } else {
        WriteFM(kEffectKeyRegister, 0);
    }
    ++fmEffectPtr;
    if (--fmEffectStepsLeft == 0) {
        fmEffectRequest = fmEffectCurrent = nullptr;
        effectNumber = 0;
        effectPriority = 0;
        WriteFM(kEffectKeyRegister, 0);
    }
}

void RewindMusic() {
    musicPtr = musicStart;
    musicTime = 0;
    musicBytesLeft = musicLength;
    nextEventTime = 0;
}

// One music tick: every event that is due, then the clock; at the end of the
// list the track starts over.
void StepMusic() {
    while (nextEventTime <= musicTime) {
        const std::uint8_t reg = musicPtr[0];
        const std::uint8_t value = musicPtr[1];
        nextEventTime = musicTime + data_io::U16At(musicPtr + 2);
        WriteFM(reg, value);
        musicPtr += kEventBytes;
        musicBytesLeft = static_cast<std::uint16_t>(musicBytesLeft - kEventBytes);
        if (musicBytesLeft == 0) break;
    }
    ++musicTime;
    if (musicBytesLeft == 0) RewindMusic();
}

}  // namespace

void SD_MusicHook(void* userData, std::uint8_t* stream, int length) {
    static_cast<void>(userData);
    auto* out = reinterpret_cast<std::int16_t*>(stream);
    int frames = length / 4;
    // An empty request generates nothing and must not start a tick.
    if (frames <= 0) return;
    for (;;) {
        if (samplesLeftInTick > 0) {
            if (samplesLeftInTick >= frames) {
                FM_Generate(0, out, frames);
                samplesLeftInTick -= frames;
                return;
            }
            FM_Generate(0, out, samplesLeftInTick);
            out += 2 * samplesLeftInTick;
            frames -= samplesLeftInTick;
        }
        // A new tick.
        if (--effectTickDivider == 0) {
            effectTickDivider = kEffectTickDivider;
            StepEffect();
        }
        if (musicActive != 0) StepMusic();
        samplesLeftInTick = samplesPerTick;
    }
}

// Starting and stopping music --------------------------------------------------------------------

namespace {

// Keys off every music channel (1..8; channel 0 is the effects') and the
// percussion.
void MusicKeysOff() {
    WriteFM(kPercussionRegister, 0);
    for (int reg = 0xB1; reg <= 0xBA; ++reg) WriteFM(reg, 0);
}

// The audio chunk the track lives in, so that a resume can tell whether it
// is still loaded.
int musicChunk = -1;

void ForgetTrack() {
    musicStart = musicPtr = nullptr;
    musicBytesLeft = musicLength = 0;
}

// SD_PlayMusic and SD_StartMusic.
void StartTrack(int chunk, bool fastForward, std::int32_t startOffset) {
    {
        SoundLock lock;
        musicActive = 0;
        if (musicMode != 1) {
            // Nothing is started, and nothing of the last track may be
            // resumed: its chunk can be freed at any time from now on.
            ForgetTrack();
            return;
        }
        MusicKeysOff();
    }

    const std::int32_t size = CA_LoadAudioChunk(chunk);
    const std::uint8_t* data = audioChunks[chunk];
    // The reader made sure the list lies in the chunk as whole events.
    const std::uint16_t listBytes = data_io::U16At(data);
    const std::uint8_t* start = listBytes != 0 ? data + 2 : data;
    const auto length = listBytes != 0 ? listBytes : static_cast<std::uint16_t>(size);
    if (fastForward && startOffset >= length / 2) Quit("SD_StartMusic: Illegal startoffs provided!");

    SoundLock lock;
    musicChunk = chunk;
    musicStart = musicPtr = start;
    musicLength = musicBytesLeft = length;
    if (fastForward) {
        // Replays the events up to the position at once, so that the
        // instruments and frequencies are set, but sounds no note.
        for (std::int32_t word = 0; word < startOffset; word += 2) {
            const std::uint8_t reg = musicPtr[0];
            std::uint8_t value = musicPtr[1];
            if (reg >= 0xB1 && reg <= 0xB8) value &= static_cast<std::uint8_t>(~kKeyOn);
            if (reg == kPercussionRegister) value &= 0xE0;
            WriteFM(reg, value);
            musicPtr += kEventBytes;
            musicBytesLeft = static_cast<std::uint16_t>(musicBytesLeft - kEventBytes);
        }
        // An odd offset one word short of the end replays the last event
        // too; the hook must then start the list over, not read past it.
        if (musicBytesLeft == 0) {
            musicPtr = musicStart;
            musicBytesLeft = musicLength;
        }
    }
    musicTime = 0;
    nextEventTime = 0;
    musicActive = 1;
}

}  // namespace

void SD_PlayMusic(int chunk) { StartTrack(chunk, false, 0); }

void SD_StartMusic(int chunk, std::int32_t startOffset) { StartTrack(chunk, true, startOffset); }

std::int32_t SD_PauseMusic() {
    SoundLock lock;
    musicActive = 0;
    if (musicMode == 1) MusicKeysOff();
    if (musicStart == nullptr) return 0;
    return static_cast<std::int32_t>((musicPtr - musicStart) / 2);
}

void SD_ResumeMusic() {
    // Only a track that was started in music mode 1 can go on: with music
    // off there is none.
    SoundLock lock;
    if (musicMode != 1 || musicStart == nullptr) return;
    // The chunk may have been freed (and its memory reused) since the track
    // was paused: then there is nothing left to play.
    const bool loaded = audioChunks != nullptr && musicChunk >= 0 && musicChunk < audioStartCount - 1 &&
                        audioChunks[musicChunk] != nullptr &&
                        (musicStart == audioChunks[musicChunk] || musicStart == audioChunks[musicChunk] + 2);
    if (!loaded) {
        ForgetTrack();
        return;
    }
    musicActive = 1;
}

int SD_MusicActive() {
    if (musicMode != 1) return 0;
    SoundLock lock;
    return musicActive;
}

// The music mode ---------------------------------------------------------------------------------------

bool SD_SelectMusicMode(int mode) {
    if (musicMode == 1) {
        SoundLock lock;
        musicActive = 0;
        MusicKeysOff();
    }
    while (musicMode == 1 && SD_MusicActive() != 0) SleepMilliseconds(5);

    if (mode == 0) {
        musicMode = 0;
        return true;
    }
    if (mode == 1 && fmChipPresent) {
        musicMode = 1;
        return true;
    }
    return false;
}
