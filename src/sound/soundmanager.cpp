// The sound manager's main-thread side: start-up and shutdown, the
// conversion of the digitized sounds, effects with their priority slot and
// digitized channels, positions and the effect and digitized modes. The
// music and the hook that runs on the mixer's thread are in
// sound/musichook.
//
// Sections: state; lock; FM helpers; start-up and shutdown; digitized sounds;
// effects; modes.
#include "sound/soundmanager.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "base/clock.h"
#include "base/quit.h"
#include "data/audiofile.h"
#include "data/file_io.h"
#include "data/pagefile.h"
#include "sound/fmchip.h"

// State ------------------------------------------------------------------------------------

std::int32_t soundMode = 0;
std::int32_t musicMode = 0;
std::int32_t digiMode = 0;
bool fmChipPresent = false;
bool digiDevicePresent = false;
bool soundStarted = false;
std::int32_t outputRate = kSampleRate;

namespace {

constexpr std::int32_t kNone = -1;

}  // namespace

std::int32_t digiMap[kSoundEffects];
std::int32_t digiChannel[kSoundEffects];
std::uint8_t* soundBuffers[kSoundEffects] = {};
Mix_Chunk* SoundChunks[kSoundEffects] = {};

namespace {

// Before SD_Initialize runs (as in tests of the world) no effect has a
// digitized rendition.
const bool tablesCleared = [] {
    std::fill(std::begin(digiMap), std::end(digiMap), kNone);
    std::fill(std::begin(digiChannel), std::end(digiChannel), kNone);
    return true;
}();

}  // namespace

// The digitized renditions: effect, digitized sound, reserved channel. The
// weapons share channel 0, so a new shot cuts the last one off; the boss
// hit has channel 1 to itself. Both soldier deaths 22 and 25 use sound 13.
const DigiMapRow digiMapTable[kDigiMapRows] = {
    {21, 0, kNone},  {41, 1, kNone},  {19, 2, kNone},  {18, 3, kNone},
    {26, 4, 0},      {24, 5, 0},      {11, 6, 0},      {51, 7, kNone},
    {55, 8, kNone},  {50, 9, kNone},  {59, 10, 1},     {60, 11, kNone},
    {29, 12, kNone}, {22, 13, kNone}, {25, 13, kNone}, {16, 14, kNone},
    {46, 15, kNone}, {56, 20, kNone}, {58, 21, kNone}, {61, 22, kNone},
    {72, 32, kNone}, {10, 16, kNone}, {52, 17, kNone}, {53, 18, kNone},
    {54, 19, kNone}, {62, 23, kNone}, {63, 24, kNone}, {64, 25, kNone},
    {65, 26, kNone}, {66, 27, kNone}, {67, 28, kNone}, {68, 29, kNone},
    {40, 30, kNone}, {70, 31, kNone}, {57, 33, kNone}, {73, 34, kNone},
    {74, 35, kNone}, {79, 36, kNone}, {80, 37, kNone}, {81, 38, kNone},
    {75, 39, kNone}, {76, 40, kNone}, {77, 41, kNone}, {78, 42, kNone},
    {82, 43, kNone}, {83, 44, kNone}, {84, 45, kNone}, {39, 46, 0},
    {38, 47, kNone}, {27, 48, kNone}, {17, 49, kNone}, {kSoundEffects, 0, kNone},
};

ChannelSoundPosition channelSoundPositions[kMixerChannels] = {};

std::int32_t effectTable = kFMEffectsStart;
std::int32_t effectNumber = 0;
std::uint16_t effectPriority = 0;
std::uint8_t digiPlaying = 0;

const std::uint8_t* fmEffectRequest = nullptr;
std::uint32_t fmEffectLength = 0;
std::uint8_t fmEffectBlock = 0;

const std::uint8_t zeroInstrument[16] = {};

namespace {

// The position for the next SD_PlaySound.
std::int32_t nextLeft = 0;
std::int32_t nextRight = 0;
bool nextPositioned = false;

}  // namespace

// Lock ------------------------------------------------------------------------------------------

SoundLock::SoundLock() { SDL_LockAudio(); }
SoundLock::~SoundLock() { SDL_UnlockAudio(); }

// FM helpers ------------------------------------------------------------------------------------

namespace {

constexpr int kEffectKeyRegister = 0xB0;  // FM channel 0 carries the effects
constexpr int kPercussionRegister = 0xBD;

void WriteFM(int reg, std::uint8_t value) { FM_WriteRegister(0, reg, value); }

// Instrument bytes, in file order.
enum InstrumentByte {
    modulatorCharacteristic = 0,
    carrierCharacteristic = 1,
    modulatorScaling = 2,
    carrierScaling = 3,
    modulatorAttack = 4,
    carrierAttack = 5,
    modulatorSustain = 6,
    carrierSustain = 7,
    modulatorWaveform = 8,
    carrierWaveform = 9,
};

}  // namespace

void SD_SetEffectInstrument(const std::uint8_t* instrument) {
    SoundLock lock;
    WriteFM(0x20, instrument[modulatorCharacteristic]);
    WriteFM(0x40, instrument[modulatorScaling]);
    WriteFM(0x60, instrument[modulatorAttack]);
    WriteFM(0x80, instrument[modulatorSustain]);
    WriteFM(0xE0, instrument[modulatorWaveform]);
    WriteFM(0x23, instrument[carrierCharacteristic]);
    WriteFM(0x43, instrument[carrierScaling]);
    WriteFM(0x63, instrument[carrierAttack]);
    WriteFM(0x83, instrument[carrierSustain]);
    WriteFM(0xE3, instrument[carrierWaveform]);
    // The effect's connection byte is not used: channel 0 always modulates.
    WriteFM(0xC0, 0);
}

namespace {

// Stops the FM effect at once: the request and the hook's copy of it are
// cleared together (the hook cannot run in between), so the next request is
// always new to the hook, even the same effect again, and the hook never
// keeps a pointer into effect chunks that are about to be freed.
void DropFMEffect() {
    fmEffectRequest = nullptr;
    fmEffectCurrent = nullptr;
    WriteFM(kEffectKeyRegister, 0);
}

}  // namespace

// Start-up and shutdown ------------------------------------------------------------------------

void SD_Initialize() {
    if (soundStarted) return;

    if (Mix_OpenAudio(kSampleRate, AUDIO_S16LSB, 2, kMixerBufferFrames) < 0) {
        std::printf("Unable to open audio: %s\n", Mix_GetError());
        std::fflush(stdout);
        // Without a mixer neither the chip nor digitized sound can be heard:
        // the game runs silent, and the configuration's defaults follow.
        fmChipPresent = false;
        digiDevicePresent = false;
        return;
    }
    // The device may run at another rate than asked; the chip, the tick and
    // the converted sounds follow the real one, or music would play off pitch.
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    if (Mix_QuerySpec(&rate, &format, &channels) != 0 && rate > 0) outputRate = rate;

    Mix_ReserveChannels(kReservedChannels);
    Mix_GroupChannels(kReservedChannels, kMixerChannels - 1, kDigiGroup);

    {
        SoundLock lock;
        // A rate below 700 Hz would give ticks of no samples, which the hook
        // could never get past.
        samplesPerTick = std::max(1, outputRate / kMusicTickRate);
        samplesLeftInTick = 0;
        effectTickDivider = kEffectTickDivider;
    }

    // The chip outlives SD_Terminate; a restarted manager resets the one it
    // made rather than report that it cannot make a second.
    if (fmChipCount > 0) {
        FM_Reset(0);
    } else if (FM_Create(1, kFMChipClock, outputRate) != 0) {
        std::printf("Unable to create virtual OPL!!");
        std::fflush(stdout);
    }
    {
        SoundLock lock;
        for (int reg = 1; reg <= 0xF5; ++reg) WriteFM(reg, 0);
        WriteFM(1, 0x20);  // waveform selection on
    }

    Mix_HookMusic(SD_MusicHook, nullptr);
    Mix_ChannelFinished(SD_ChannelFinished);

    digiDevicePresent = true;
    fmChipPresent = true;
    {
        SoundLock lock;
        musicTime = 0;
    }

    SD_SetSoundMode(0);
    SD_SelectMusicMode(0);

    PM_BuildDigiList();
    for (int i = 0; i < kSoundEffects; ++i) {
        digiMap[i] = kNone;
        digiChannel[i] = kNone;
    }

    soundStarted = true;
}

void SD_Terminate() {
    if (!soundStarted) return;
    SD_PauseMusic();
    SD_StopEffects();
    for (int i = 0; i < kSoundEffects; ++i) {
        if (SoundChunks[i] != nullptr) {
            Mix_FreeChunk(SoundChunks[i]);  // halts any channel still playing it
            SoundChunks[i] = nullptr;
        }
        std::free(soundBuffers[i]);
        soundBuffers[i] = nullptr;
    }
    PM_FreeDigiList();
    soundStarted = false;
}

// Digitized sounds -------------------------------------------------------------------------------

namespace {

constexpr int kWavHeaderBytes = 44;
// 1 / 7042, the rate of the page file's sounds.
constexpr float kSourceRateReciprocal = 0.00014200511f;

void PutU16(std::uint8_t* p, std::uint32_t value) {
    p[0] = static_cast<std::uint8_t>(value);
    p[1] = static_cast<std::uint8_t>(value >> 8);
}

void PutU32(std::uint8_t* p, std::uint32_t value) {
    PutU16(p, value);
    PutU16(p + 2, value >> 16);
}

void WriteWavHeader(std::uint8_t* wav, std::uint32_t samples, std::uint32_t rate) {
    const std::uint32_t dataBytes = 2 * samples;
    std::memcpy(wav, "RIFF", 4);
    PutU32(wav + 4, 36 + dataBytes);
    std::memcpy(wav + 8, "WAVE", 4);
    std::memcpy(wav + 12, "fmt ", 4);
    PutU32(wav + 16, 16);
    PutU16(wav + 20, 1);  // PCM
    PutU16(wav + 22, 1);  // mono
    PutU32(wav + 24, rate);
    PutU32(wav + 28, 2 * rate);
    PutU16(wav + 32, 2);   // block align
    PutU16(wav + 34, 16);  // bits per sample
    std::memcpy(wav + 36, "data", 4);
    PutU32(wav + 40, dataBytes);
}

// Resamples 8-bit unsigned samples at 7042 Hz to `count` signed 16-bit ones
// by three-point (quadratic) interpolation, written little-endian (the image
// is read back by the mixer's WAV loader). Single precision throughout, in
// the order written, so that every build makes the same samples.
void Resample(const std::uint8_t* source, std::uint32_t length, std::uint8_t* out,
              std::uint32_t count) {
    if (count == 0) return;
    const float step = 1.0f / static_cast<float>(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const float pos = static_cast<float>(length) * static_cast<float>(i) * step;
        std::uint32_t k = static_cast<std::uint32_t>(pos);
        // Rounding of the position may reach the end of the source at the
        // last sample; the source has no byte there.
        if (k >= length) k = length - 1;
        const float f = pos - static_cast<float>(k);
        const float c = static_cast<float>(source[k]) - 128.0f;
        const float p = k >= 1 ? static_cast<float>(source[k - 1]) - 128.0f : 0.0f;
        const float q = k + 1 < length ? static_cast<float>(source[k + 1]) - 128.0f : 0.0f;
        const float value =
            0.5f * f * (f - 1.0f) * p + (1.0f - f * f) * c + 0.5f * f * (f + 1.0f) * q;
        const float sample = std::clamp(std::trunc(value * 256.0f), -32768.0f, 32767.0f);
        PutU16(out + 2 * i, static_cast<std::uint16_t>(static_cast<std::int16_t>(sample)));
    }
}

}  // namespace

bool SD_PrepageSound(int index) {
    if (DigiList == nullptr) Quit("SD_PrepageSound(%i): DigiList not initialized!\n", index);
    // A page file with fewer sounds than the map names: the effect keeps its
    // FM rendition (the start-up's map walk unmaps it).
    if (index < 0 || index >= digiCount || index >= kSoundEffects) return false;
    if (soundBuffers[index] != nullptr) return true;

    const std::uint8_t* source =
        PM_GetPage(static_cast<std::int32_t>(DigiList[index].startPage) + PMSoundStart);
    const std::uint32_t length = DigiList[index].length;

    const float product = static_cast<float>(length) * static_cast<float>(outputRate) *
                          kSourceRateReciprocal;
    const auto count = static_cast<std::int64_t>(product);
    const std::int64_t bytes = kWavHeaderBytes + 2 * count;
    auto* wav = bytes <= INT_MAX ? static_cast<std::uint8_t*>(std::malloc(bytes)) : nullptr;
    if (wav == nullptr) {
        // The fixed message names neither the file nor the size.
        std::printf("vswap.%s: sound %i of %u bytes needs %lld bytes converted\n", dataExtension,
                    index, length, static_cast<long long>(bytes));
        std::fflush(stdout);
        Quit("Unable to allocate wave buffer for sound %i!\n", index);
    }

    const auto samples = static_cast<std::uint32_t>(count);
    WriteWavHeader(wav, samples, static_cast<std::uint32_t>(outputRate));
    Resample(source, length, wav + kWavHeaderBytes, samples);

    soundBuffers[index] = wav;
    // The loader frees the stream (freesrc 1) and keeps a converted copy.
    SoundChunks[index] = Mix_LoadWAV_RW(SDL_RWFromMem(wav, static_cast<int>(bytes)), 1);
    return true;
}

void SD_MapDigitizedSounds() {
    // A manager that could not open the mixer has no sounds to map; every
    // effect then keeps its FM (or tone) rendition, which makes no sound.
    if (!soundStarted) return;
    for (const DigiMapRow& row : digiMapTable) {
        if (row.effect == kSoundEffects) break;
        digiMap[row.effect] = row.index;
        digiChannel[row.index] = row.channel;
        if (!SD_PrepageSound(row.index)) digiMap[row.effect] = kNone;
    }
}

// Effects -------------------------------------------------------------------------------------------

namespace {

constexpr int kFarthest = 15;  // pan positions 0..15, 0 full volume

// What SD_PlaySound needs of an effect chunk of the current group.
struct EffectChunk {
    bool loaded = false;
    std::uint32_t length = 0;
    std::uint16_t priority = 0;
    const FMSoundChunk* fm = nullptr;  // the FM group only
};

EffectChunk EffectChunkOf(int effect) {
    EffectChunk chunk;
    const int number = effectTable + effect;
    if (audioChunks == nullptr || number >= audioStartCount - 1) return chunk;
    const std::uint8_t* data = audioChunks[number];
    if (data == nullptr) return chunk;
    chunk.loaded = true;
    if (effectTable == kFMEffectsStart) {
        chunk.fm = reinterpret_cast<const FMSoundChunk*>(data);
        chunk.length = chunk.fm->length;
        chunk.priority = chunk.fm->priority;
    } else {
        // A tone effect as stored: length, then priority (the reader made
        // sure both are there).
        chunk.length = data_io::U32At(data);
        chunk.priority = data_io::U16At(data + 4);
    }
    return chunk;
}

void CheckPosition(int left, int right) {
    if (static_cast<unsigned>(left) > kFarthest || static_cast<unsigned>(right) > kFarthest ||
        (left == kFarthest && right == kFarthest))
        Quit("SD_SetPosition: Illegal position");
}

// 0 is full volume on that side, 15 the quietest (15 of 255).
void PanChannel(int channel, int left, int right) {
    Mix_SetPanning(channel, static_cast<Uint8>(255 - 16 * left), static_cast<Uint8>(255 - 16 * right));
}

// SD_PlayDigitized, returning -1 when nothing was started, so that a failure
// is not mistaken for a start on channel 0.
int StartDigitized(int index, int left, int right) {
    if (digiMode == 0) return -1;
    const auto sound = static_cast<std::uint16_t>(index);
    if (sound >= digiCount || sound >= kSoundEffects)
        Quit("SD_PlayDigitized: bad sound number %i", sound);

    int channel = digiChannel[sound];
    if (channel == kNone) {
        channel = Mix_GroupAvailable(kDigiGroup);
        if (channel == -1) channel = Mix_GroupOldest(kDigiGroup);
        if (channel == -1) channel = Mix_GroupAvailable(kDigiGroup);
    }

    CheckPosition(left, right);
    // Channel -1 would pan the whole mix; the mixer picks a channel for it
    // below, which is panned once known.
    if (digiMode == 2 && channel >= 0) PanChannel(channel, left, right);
    digiPlaying = 1;

    if (SoundChunks[sound] == nullptr) {
        std::printf("SoundChunks[%i] is NULL!\n", sound);
        std::fflush(stdout);
        return -1;
    }
    const int played = Mix_PlayChannelTimed(channel, SoundChunks[sound], 0, -1);
    if (played == -1) {
        std::printf("Unable to play sound: %s\n", Mix_GetError());
        std::fflush(stdout);
        return -1;
    }
    if (channel < 0 && digiMode == 2) PanChannel(played, left, right);
    return played;
}

// The FM chip's part of starting an effect (mode 2); the caller holds the
// lock, so that the hook sees the effect and its slot together.
void StartFMEffect(const FMSoundChunk& effect) {
    DropFMEffect();  // key off
    fmEffectBlock = static_cast<std::uint8_t>(0x20 + ((effect.block & 7) << 2));
    fmEffectLength = effect.length;
    SD_SetEffectInstrument(effect.instrument);
    fmEffectRequest = effect.notes();
}

}  // namespace

void SD_SetNextPosition(int left, int right) {
    nextLeft = left;
    nextRight = right;
    nextPositioned = true;
}

int SD_PlaySound(int effect) {
    const int left = nextLeft;
    const int right = nextRight;
    nextLeft = nextRight = 0;
    nextPositioned = false;

    if (effect == -1) return 0;
    if (digiMode == 0 && soundMode == 0) return 0;
    // A number outside the table has no chunk in any group.
    if (effect < 0 || effect >= kSoundEffects) Quit("SD_PlaySound() - Uncached sound");
    const EffectChunk chunk = EffectChunkOf(effect);
    if (soundMode != 0 && !chunk.loaded) Quit("SD_PlaySound() - Uncached sound");

    if (digiMode != 0 && digiMap[effect] != kNone) {
        // The digitized rendition never touches the FM effect or the slot.
        if (digiMode == 1 && soundMode == 1) return 0;
        const int channel = StartDigitized(digiMap[effect], left, right);
        return channel < 0 ? 0 : channel + 1;
    }

    if (soundMode == 0) return 0;
    if (chunk.length == 0) Quit("SD_PlaySound() - Zero length sound");
    {
        SoundLock lock;
        // An equal priority replaces the sounding effect.
        if (chunk.priority < effectPriority) return 0;
    }
    // Checked outside the lock (the program must not end holding it). In the
    // meantime the hook can only free the slot, never take it.
    if (soundMode == 2 && chunk.fm->instrument[modulatorSustain] == 0 &&
        chunk.fm->instrument[carrierSustain] == 0)
        Quit("SDL_ALPlaySound() - Bad instrument");

    // The effect and its slot in one step: an effect of one note could
    // otherwise end in the hook before the slot is taken, and the slot would
    // stay taken with nothing sounding.
    SoundLock lock;
    if (soundMode == 2) StartFMEffect(*chunk.fm);
    effectNumber = effect;
    effectPriority = chunk.priority;
    return 0;
}

int SD_PlayDigitized(int index, int left, int right) {
    return std::max(0, StartDigitized(index, left, right));
}

void SD_SetPosition(int channel, int left, int right) {
    CheckPosition(left, right);
    if (digiMode == 2 && channel >= 0 && channel < kMixerChannels) PanChannel(channel, left, right);
}

int SD_EffectPlaying() {
    if (soundMode != 2) return 0;
    SoundLock lock;
    return effectNumber;
}

void SD_WaitForEffect() {
    while (SD_EffectPlaying() != 0) SleepMilliseconds(5);
}

void SD_HaltDigitized() {
    digiPlaying = 0;
    if (digiMode == 1 && soundMode == 1) {
        SoundLock lock;
        effectNumber = 0;
        effectPriority = 0;
    }
    if (digiMode == 2) Mix_HaltChannel(-1);
}

void SD_StopEffects() {
    if (digiPlaying != 0) SD_HaltDigitized();
    SoundLock lock;
    if (soundMode == 2) DropFMEffect();
    effectNumber = 0;
    effectPriority = 0;
}

void SD_ChannelFinished(int channel) {
    // Called by the mixer with its lock held: on its own thread when a sound
    // ends, on the caller's when a channel is halted.
    if (channel >= 0 && channel < kMixerChannels) channelSoundPositions[channel].valid = 0;
}

// Modes ------------------------------------------------------------------------------------------------

bool SD_SetSoundMode(int mode) {
    if (digiPlaying != 0) SD_HaltDigitized();
    {
        SoundLock lock;
        if (soundMode == 2) DropFMEffect();
        effectNumber = 0;
        effectPriority = 0;
    }

    switch (mode) {
    case 0: effectTable = kFMEffectsStart; break;  // their priorities rule even while off
    case 1: effectTable = kToneEffectsStart; break;
    case 2:
        if (fmChipPresent) {
            effectTable = kFMEffectsStart;
        } else {
            mode = 1;
            effectTable = kToneEffectsStart;
        }
        break;
    default: Quit("SD_SetSoundMode: Invalid sound mode %i", mode);
    }
    if (mode == soundMode) return true;

    SoundLock lock;
    if (soundMode == 2) {
        WriteFM(kPercussionRegister, 0);
        DropFMEffect();
        SD_SetEffectInstrument(zeroInstrument);
    }
    soundMode = mode;
    if (mode == 2) {
        WriteFM(kPercussionRegister, 0);
        SD_SetEffectInstrument(zeroInstrument);
    }
    effectPriority = 0;
    effectNumber = 0;
    return true;
}

void SD_SetDigitizedMode(int mode) {
    if (mode == digiMode) return;
    SD_HaltDigitized();
    if (mode != 2 || digiDevicePresent) digiMode = mode;
}
