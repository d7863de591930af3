// The sound manager: effect, digitized and music modes, effect priorities,
// digitized sounds on mixer channels with stereo panning, and FM effects
// through the FM chip emulator.
//
// Effects sound either as a digitized sample from the page file, converted at
// start-up to the mixer's format and played on a mixer channel, or as an FM
// effect whose notes the music hook (sound/musichook) steps at 140 per second
// on channel 0 of the chip. Music is the other half of the hook.
//
// State: the modes, the per-effect tables, the positions of the channels'
// positioned sounds, the priority slot and the FM effect request that the
// main thread hands to the hook. Everything here runs on the main thread
// except SD_ChannelFinished (the mixer's thread); the state the hook shares
// is only touched under SoundLock (SDL's audio lock), which the hook runs
// inside of.
//
// Contents
//   Modes and flags ........ soundMode, musicMode, digiMode, fmChipPresent,
//                            digiDevicePresent, soundStarted, outputRate
//   Tables ................. digiMap, digiChannel, soundBuffers, SoundChunks,
//                            digiMapTable, channelSoundPositions
//   Effect state ........... effectTable, effectNumber, effectPriority,
//                            digiPlaying, fmEffectRequest, fmEffectLength,
//                            fmEffectBlock, zeroInstrument
//   Lock ................... SoundLock
//   Start-up and shutdown .. SD_Initialize, SD_PrepageSound,
//                            SD_MapDigitizedSounds, SD_Terminate
//   Effects ................ SD_PlaySound, SD_SetNextPosition,
//                            SD_PlayDigitized, SD_SetPosition,
//                            SD_EffectPlaying, SD_WaitForEffect,
//                            SD_HaltDigitized, SD_StopEffects,
//                            SD_SetEffectInstrument, SD_ChannelFinished
//   Modes .................. SD_SetSoundMode, SD_SetDigitizedMode
//                            (SD_SelectMusicMode is with the music)
#pragma once

#include <cstdint>

#include "sound/musichook.h"  // the music half of the manager

struct Mix_Chunk;

// Modes and flags -------------------------------------------------------------
extern std::int32_t soundMode;  // 0 off, 1 tone device (silent), 2 FM chip
extern std::int32_t musicMode;  // 0 off, 1 FM chip
extern std::int32_t digiMode;   // 0 off, 1 digitized unpanned, 2 panned
extern bool fmChipPresent;      // set by SD_Initialize
extern bool digiDevicePresent;  // set by SD_Initialize
extern bool soundStarted;

constexpr int kSampleRate = 11025;     // asked of the mixer
constexpr int kMixerBufferFrames = 128;
constexpr int kFMChipClock = 3579545;
// The rate the mixer really runs at: the chip, the hook's tick and the
// digitized sounds are all made for it.
extern std::int32_t outputRate;

constexpr int kMixerChannels = 8;
constexpr int kReservedChannels = 2;  // 0 and 1: taken only through digiChannel
constexpr int kDigiGroup = 1;         // channels 2..7
constexpr int kSoundEffects = 87;     // effects 0..86; 87 ends digiMapTable
constexpr int kNoDigitized = -1;

// Tables ------------------------------------------------------------------------
extern std::int32_t digiMap[kSoundEffects];      // effect -> digitized index or -1
extern std::int32_t digiChannel[kSoundEffects];  // digitized index -> reserved channel or -1
extern std::uint8_t* soundBuffers[kSoundEffects];  // WAV image of each digitized sound
extern Mix_Chunk* SoundChunks[kSoundEffects];      // the mixer chunk made from it

struct DigiMapRow {
    std::int32_t effect;   // kSoundEffects ends the table
    std::int32_t index;    // digitized sound
    std::int32_t channel;  // reserved mixer channel, or -1
};
constexpr int kDigiMapRows = 52;  // 51 sounds and the end row
extern const DigiMapRow digiMapTable[kDigiMapRows];

// One record per mixer channel for the positioned sound playing on it. The
// game fills and re-pans them (frame/gamesound); the channel-finished
// callback clears `valid`. Touched under SoundLock only.
struct ChannelSoundPosition {
    std::int32_t valid;
    std::int32_t x;
    std::int32_t y;
};
extern ChannelSoundPosition channelSoundPositions[kMixerChannels];

// Effect state ------------------------------------------------------------------
// The chunk number of effect 0 of the current group: 87 for the FM effects
// (modes 0 and 2), 0 for the tone effects (mode 1).
extern std::int32_t effectTable;
extern std::int32_t effectNumber;     // the effect holding the priority slot
extern std::uint16_t effectPriority;
extern std::uint8_t digiPlaying;      // a digitized effect started since the last stop

// The FM effect handed to the hook: its notes (null = none), their count and
// the byte for register 0xB0 (key on with the effect's octave block).
extern const std::uint8_t* fmEffectRequest;
extern std::uint32_t fmEffectLength;
extern std::uint8_t fmEffectBlock;

extern const std::uint8_t zeroInstrument[16];

// Lock ----------------------------------------------------------------------------
// Holds SDL's audio lock for its lifetime, so that the music hook and the
// channel-finished callback do not run meanwhile. It nests. Never end the
// program through Quit while holding it: the shutdown waits for the audio
// thread.
class SoundLock {
public:
    SoundLock();
    ~SoundLock();
    SoundLock(const SoundLock&) = delete;
    SoundLock& operator=(const SoundLock&) = delete;
};

// Start-up and shutdown ------------------------------------------------------------
// Opens the mixer, creates the FM chip, installs the hook and builds DigiList;
// modes 0. Does nothing when already started; prints "Unable to open audio"
// and stays unstarted when the mixer cannot be opened.
void SD_Initialize();
// Converts digitized sound `index` for the mixer (once; a sound shared by two
// effects is converted for the first). False, converting nothing, when the
// page file has no such sound.
bool SD_PrepageSound(int index);
// Applies digiMapTable (start-up, once the data files are open): each row
// maps an effect to its sound, gives the sound its reserved channel and
// converts it. A sound the page file lacks leaves its effect to the FM chip.
void SD_MapDigitizedSounds();
// Stops music and effects and frees the digitized sounds and DigiList. The
// mixer and the chip stay open.
void SD_Terminate();

// Effects ------------------------------------------------------------------------------
// Plays effect 0..86 (-1 does nothing) at the position set by
// SD_SetNextPosition, if any. Returns the mixer channel + 1 when a digitized
// sound was started, else 0.
int SD_PlaySound(int effect);
// left and right 0..15 (0 full volume, not both 15) for the next SD_PlaySound.
void SD_SetNextPosition(int left, int right);
// Plays a digitized sound; returns its channel (0 when nothing was started
// or digitized output is off).
int SD_PlayDigitized(int index, int left, int right);
// Re-pans a playing channel (digitized mode 2 only).
void SD_SetPosition(int channel, int left, int right);
// The number of the FM effect sounding (effect mode 2), else 0.
int SD_EffectPlaying();
void SD_WaitForEffect();
void SD_HaltDigitized();
void SD_StopEffects();
// Writes an effect instrument (16 bytes in file order) to FM channel 0.
void SD_SetEffectInstrument(const std::uint8_t* instrument);
// The mixer's channel-finished callback.
void SD_ChannelFinished(int channel);

// Modes ------------------------------------------------------------------------------------
// True when taken (2 without the chip is taken as 1); another value ends the
// program. The caller reloads the effects (CA_LoadSoundsForMode).
bool SD_SetSoundMode(int mode);
void SD_SetDigitizedMode(int mode);
