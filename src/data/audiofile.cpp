// The audio file: chunk offsets, effect chunks for the current sound mode,
// and music tracks on demand.
//
// Sections: opening (header checks); chunk access and the checks of what a
// chunk holds; FM effect records; the effects of a sound mode; release.
//
// Owns audioStarts, audioChunks, the audio file handle and loadedSoundMode.
// The sound manager reads the effect chunks and music tracks; the level start
// and the control panel call CA_LoadSoundsForMode after a mode may have
// changed.
#include "data/audiofile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/quit.h"
#include "data/datafiles.h"
#include "data/file_io.h"
#include "data/pagefile.h"

using data_io::U16At;
using data_io::U32At;

int audioFileHandle = -1;
std::uint32_t* audioStarts = nullptr;
std::int32_t audioStartCount = 0;
std::uint8_t** audioChunks = nullptr;
std::int32_t loadedSoundMode = 0;

namespace {

constexpr int kFMHeaderBytes = 23;
constexpr int kToneHeaderBytes = 6;
constexpr int kMusicEventBytes = 4;
// Every effect of both renditions must have a chunk: offsets 0..174.
constexpr int kRequiredStarts = kUnusedEffectsStart + 1;
// What the formats can mean. The header names at most 65536 chunks (music
// tracks are numbered in 16 bits). A music track's event list has a 16-bit
// length, so a track chunk holds at most that and its length word. An
// effect's notes play at 140 a second; 64 KiB of them is almost eight
// minutes, far past any effect, and a tone effect is no longer.
constexpr std::int32_t kMaxHeaderBytes = 4 * 65536;
constexpr std::int32_t kMaxMusicChunkBytes = 2 + 0xFFFF;
constexpr std::int32_t kMaxEffectDataBytes = 0x10000;

char audioHeaderName[13] = "";
char audioFileName[13] = "";

}  // namespace

// Opening ------------------------------------------------------------------------------

void CA_OpenAudioFiles() {
    CA_CloseAudioFiles();
    std::snprintf(audioHeaderName, sizeof audioHeaderName, "audiohed.%s", audioExtension);
    std::snprintf(audioFileName, sizeof audioFileName, "audiot.%s", audioExtension);

    std::uint8_t* header = nullptr;
    std::int32_t headerSize = 0;
    CA_LoadFileOrFail(audioHeaderName, &header, &headerSize, kMaxHeaderBytes);
    // Trailing bytes that make no whole offset are ignored.
    const std::int32_t count = headerSize / 4;
    if (count < kRequiredStarts) {
        std::free(header);
        Quit("%s: the header holds %i offsets; the sound effects need %i", audioHeaderName, count,
             kRequiredStarts);
    }
    audioStarts = static_cast<std::uint32_t*>(std::malloc(sizeof(std::uint32_t) * count));
    RequireMemory(audioStarts, "ca", __LINE__);
    for (std::int32_t i = 0; i < count; ++i) audioStarts[i] = U32At(header + 4 * i);
    std::free(header);
    audioStartCount = count;

    audioFileHandle = CA_OpenDataFile(audioFileName);

    // Checked once here, so that every chunk read later lies inside the file.
    const std::int64_t fileSize = data_io::FileSizeOf(audioFileHandle);
    for (std::int32_t i = 1; i < count; ++i) {
        if (audioStarts[i] < audioStarts[i - 1])
            Quit("%s: offset %i (%u) is below offset %i (%u)", audioHeaderName, i, audioStarts[i],
                 i - 1, audioStarts[i - 1]);
        if (audioStarts[i] > fileSize)
            Quit("%s: chunk %i ends past the end of %s", audioHeaderName, i - 1, audioFileName);
    }

    audioChunks = static_cast<std::uint8_t**>(std::calloc(count - 1, sizeof(std::uint8_t*)));
    RequireMemory(audioChunks, "ca", __LINE__);
    loadedSoundMode = 0;
}

// Chunks ----------------------------------------------------------------------------------

namespace {

// The offsets are 32 bits wide, so a chunk in a sparse file of 2 GiB or more
// can be longer than a signed 32-bit size holds; it is measured unsigned.
std::uint32_t ChunkBytes(int chunk) {
    if (chunk < 0 || chunk >= audioStartCount - 1)
        Quit("%s: there is no audio chunk %i", audioHeaderName, chunk);
    return audioStarts[chunk + 1] - audioStarts[chunk];
}

void RefuseLongChunk(int chunk, std::uint32_t size, std::uint32_t limit) {
    if (size > limit)
        Quit("%s: chunk %i is %u bytes long; it can hold at most %u", audioFileName, chunk, size, limit);
}

}  // namespace

std::int32_t CA_AudioChunkSize(int chunk) {
    const std::uint32_t size = ChunkBytes(chunk);
    RefuseLongChunk(chunk, size, INT32_MAX);
    return static_cast<std::int32_t>(size);
}

namespace {

// A music track is played event by event until its list is used up, 4 bytes
// at a time: the list must lie in the chunk and be a whole number of events.
void CheckMusicChunk(int chunk, const std::uint8_t* data, std::int32_t size) {
    if (size < 2) Quit("%s: music chunk %i is too short", audioFileName, chunk);
    std::int32_t listBytes = U16At(data);
    if (listBytes != 0) {
        if (listBytes > size - 2)
            Quit("%s: music chunk %i has %i bytes of events but holds %i", audioFileName, chunk,
                 listBytes, size - 2);
    } else {
        // A zero first word: the whole chunk is the list, its size taken in 16 bits.
        listBytes = size & 0xFFFF;
    }
    if (listBytes == 0 || listBytes % kMusicEventBytes != 0)
        Quit("%s: music chunk %i does not hold whole events", audioFileName, chunk);
}

}  // namespace

namespace {

bool IsToneEffect(int chunk) { return chunk >= kToneEffectsStart && chunk < kToneEffectsStart + kNumEffects; }
bool IsFMEffect(int chunk) { return chunk >= kFMEffectsStart && chunk < kFMEffectsStart + kNumEffects; }

// Sizes are checked before anything is allocated or read, so a chunk that
// spans a sparse file is refused without being read. Returns the size.
std::int32_t CheckedChunkSize(int chunk) {
    std::uint32_t limit = INT32_MAX;
    if (chunk >= kMusicStart)
        limit = kMaxMusicChunkBytes;
    else if (IsToneEffect(chunk))
        limit = kToneHeaderBytes + kMaxEffectDataBytes;
    else if (IsFMEffect(chunk))
        limit = kFMHeaderBytes + kMaxEffectDataBytes;
    const std::uint32_t size = ChunkBytes(chunk);
    RefuseLongChunk(chunk, size, limit);
    return static_cast<std::int32_t>(size);
}

}  // namespace

std::int32_t CA_LoadAudioChunk(int chunk) {
    const std::int32_t size = CheckedChunkSize(chunk);
    if (audioChunks[chunk] != nullptr) return size;
    // The sound manager reads a tone effect's length and priority.
    if (IsToneEffect(chunk) && size < kToneHeaderBytes)
        Quit("%s: tone effect chunk %i is too short", audioFileName, chunk);

    auto* data = static_cast<std::uint8_t*>(std::malloc(size > 0 ? size : 1));
    RequireMemory(data, "ca", __LINE__);
    // Held in the table before it is checked, so that the shutdown frees it
    // when the check ends the program.
    audioChunks[chunk] = data;
    if (!data_io::ReadAt(audioFileHandle, audioStarts[chunk], data, size))
        Quit("%s: chunk %i cannot be read", audioFileName, chunk);

    if (IsToneEffect(chunk) && U32At(data) == 0)
        Quit("%s: tone effect chunk %i has no sound data (length 0)", audioFileName, chunk);
    if (chunk >= kMusicStart) CheckMusicChunk(chunk, data, size);
    return size;
}

void CA_LoadFMSoundChunk(int chunk) {
    const std::int32_t size = CheckedChunkSize(chunk);
    if (audioChunks[chunk] != nullptr) return;
    if (size < kFMHeaderBytes) Quit("%s: FM effect chunk %i is too short", audioFileName, chunk);

    if (!data_io::ReadAt(audioFileHandle, audioStarts[chunk], readBuffer, kFMHeaderBytes))
        Quit("%s: chunk %i cannot be read", audioFileName, chunk);
    const std::int32_t noteBytes = size - kFMHeaderBytes;
    const std::uint32_t length = U32At(readBuffer);
    // The sound manager steps through `length` notes, and an effect of none
    // cannot be played at all.
    if (length == 0)
        Quit("%s: FM effect chunk %i has no notes (length 0)", audioFileName, chunk);
    if (length > static_cast<std::uint32_t>(noteBytes))
        Quit("%s: FM effect chunk %i has %u notes but holds %i", audioFileName, chunk, length,
             noteBytes);

    void* block = std::malloc(sizeof(FMSoundChunk) + noteBytes);
    RequireMemory(block, "ca", __LINE__);
    audioChunks[chunk] = static_cast<std::uint8_t*>(block);
    auto* effect = static_cast<FMSoundChunk*>(block);
    effect->length = length;
    effect->priority = U16At(readBuffer + 4);
    std::memcpy(effect->instrument, readBuffer + 6, sizeof effect->instrument);
    effect->block = readBuffer[22];
    if (!data_io::ReadAt(audioFileHandle, audioStarts[chunk] + kFMHeaderBytes, effect->notes(),
                         noteBytes))
        Quit("%s: chunk %i cannot be read", audioFileName, chunk);
}

// The effects of a sound mode ---------------------------------------------------------

namespace {

void FreeEffectsOf(std::int32_t mode) {
    int first;
    if (mode == 1)
        first = kToneEffectsStart;
    else if (mode == 2)
        first = kFMEffectsStart;
    else
        return;
    for (int chunk = first; chunk < first + kNumEffects; ++chunk) CA_FreeAudioChunk(chunk);
}

}  // namespace

void CA_LoadSoundsForMode(std::int32_t mode) {
    FreeEffectsOf(loadedSoundMode);
    loadedSoundMode = mode;
    if (loadedSoundMode == 1) {
        for (int chunk = kToneEffectsStart; chunk < kToneEffectsStart + kNumEffects; ++chunk)
            CA_LoadAudioChunk(chunk);
    } else if (loadedSoundMode == 0 || loadedSoundMode == 2) {
        // Also with effects off: the sound manager reads the FM priorities.
        for (int chunk = kFMEffectsStart; chunk < kFMEffectsStart + kNumEffects; ++chunk)
            CA_LoadFMSoundChunk(chunk);
    }
}

// Release -------------------------------------------------------------------------------------

void CA_FreeAudioChunk(int chunk) {
    if (audioChunks == nullptr || chunk < 0 || chunk >= audioStartCount - 1) return;
    std::free(audioChunks[chunk]);
    audioChunks[chunk] = nullptr;
}

void CA_CloseAudioFiles() {
    data_io::CloseFile(audioFileHandle);
    // The effects of the loaded mode, and anything else still loaded (the FM
    // effects a switch from mode 0 left behind, a music track).
    FreeEffectsOf(loadedSoundMode);
    for (std::int32_t chunk = 0; chunk < audioStartCount - 1; ++chunk) CA_FreeAudioChunk(chunk);
    std::free(audioChunks);
    audioChunks = nullptr;
    std::free(audioStarts);
    audioStarts = nullptr;
    audioStartCount = 0;
    loadedSoundMode = 0;
}
