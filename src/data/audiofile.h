// The audio file: the chunk offsets and the loaded effect and music chunks
// (CA_ routines; shared pieces in data/datafiles.h). Chunk buffers come from
// std::malloc; CA_FreeAudioChunk frees one and sets its entry back to null.
#pragma once

#include <cstdint>

extern int audioFileHandle;  // -1 while not open

constexpr int kNumEffects = 87;
constexpr int kToneEffectsStart = 0;
constexpr int kFMEffectsStart = 87;
constexpr int kUnusedEffectsStart = 174;
constexpr int kMusicStart = 261;

extern std::uint32_t* audioStarts;
extern std::int32_t audioStartCount;   // entries in audioStarts
extern std::uint8_t** audioChunks;     // audioStartCount - 1 entries
extern std::int32_t loadedSoundMode;   // 0 off, 1 tone device, 2 FM chip

// An FM sound effect as held in memory: this record, then its `length` note
// bytes in the same allocation (at least `length`; the chunk may hold more).
// Length and priority sit at the same offsets as in a tone-effect chunk.
struct FMSoundChunk {
    std::uint32_t length;  // note bytes
    std::uint16_t priority;
    std::uint8_t instrument[16];  // file offsets 6..21, in file order
    std::uint8_t block;

    const std::uint8_t* notes() const { return reinterpret_cast<const std::uint8_t*>(this + 1); }
    std::uint8_t* notes() { return reinterpret_cast<std::uint8_t*>(this + 1); }
};

void CA_OpenAudioFiles();
// Stored size of a chunk; ends the program for a chunk the header lacks.
std::int32_t CA_AudioChunkSize(int chunk);
std::int32_t CA_LoadAudioChunk(int chunk);
void CA_LoadFMSoundChunk(int chunk);
// Loads the effects of sound mode `mode` (0 off, 1 tone, 2 FM: the sound
// manager's soundMode) and frees those of the mode loaded before.
void CA_LoadSoundsForMode(std::int32_t mode);
void CA_FreeAudioChunk(int chunk);

// Closes the file and frees what is loaded.
void CA_CloseAudioFiles();
