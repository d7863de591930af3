// Music and the music hook: the part of the sound manager that runs on the
// mixer's audio thread, and the music routines of the main thread that feed
// it.
//
// SDL_mixer calls SD_MusicHook for the music part of every buffer it mixes.
// The hook lets the FM chip generate samples in runs between ticks of a
// 700 Hz clock; at each tick it plays the music events that are due and, at
// every fifth tick (140 per second), the next note of the FM effect.
//
// State: the music track being played and its clock, the hook's tick timing
// and its private copy of the FM effect request. The main thread changes it
// only under SoundLock, which the hook runs inside of.
//
// Contents
//   Music state ..... musicActive, musicTime, nextEventTime, musicStart,
//                     musicPtr, musicBytesLeft, musicLength
//   Hook state ...... samplesPerTick, samplesLeftInTick, effectTickDivider,
//                     fmEffectCurrent, fmEffectPtr, fmEffectStepsLeft
//   Hook ............ SD_MusicHook
//   Music ........... SD_PlayMusic, SD_StartMusic, SD_PauseMusic,
//                     SD_ResumeMusic, SD_MusicActive, SD_SelectMusicMode
#pragma once

#include <cstdint>

// Music state ------------------------------------------------------------------
extern std::uint8_t musicActive;
extern std::uint32_t musicTime;      // ticks since the track started or looped
extern std::uint32_t nextEventTime;  // tick at which the next event may play
extern const std::uint8_t* musicStart;  // first event (null: no track)
extern const std::uint8_t* musicPtr;    // next event
extern std::uint16_t musicBytesLeft;
extern std::uint16_t musicLength;       // bytes of the event list

constexpr int kMusicTickRate = 700;  // music ticks per second
constexpr int kEffectTickDivider = 5;  // effect steps at 700 / 5 = 140 per second

// Hook state --------------------------------------------------------------------
extern std::int32_t samplesPerTick;     // outputRate / 700
extern std::int32_t samplesLeftInTick;
extern std::int32_t effectTickDivider;
extern const std::uint8_t* fmEffectCurrent;  // the request the hook last saw
extern const std::uint8_t* fmEffectPtr;      // next note
extern std::uint32_t fmEffectStepsLeft;

// Hook ------------------------------------------------------------------------------
// Fills `length` bytes of 16-bit stereo frames with the chip's output,
// advancing the FM effect and the music tick by tick.
void SD_MusicHook(void* userData, std::uint8_t* stream, int length);

// Music ------------------------------------------------------------------------------
// Chunk numbers are 261 + track. Both start from the first event; StartMusic
// then fast-forwards to startOffset (16-bit words, as SD_PauseMusic returns)
// with every note's key-on bit cleared, so that nothing sounds until the next
// real key-on. Nothing starts unless music mode is 1.
void SD_PlayMusic(int chunk);
void SD_StartMusic(int chunk, std::int32_t startOffset);
// Stops the music (keys off) and returns how far it had played, in words.
std::int32_t SD_PauseMusic();
void SD_ResumeMusic();
int SD_MusicActive();
// True when the mode was taken: 0 always, 1 with the chip, others never.
bool SD_SelectMusicMode(int mode);
