// Fuzz target: the audio header and file. The input is a 16-bit
// little-endian byte count n, then n bytes of audiohed.bk6, then
// audiot.bk6. Opens them, loads and releases every chunk through
// CA_LoadAudioChunk, loads the effects of every sound mode in turn
// (CA_LoadSoundsForMode), starts every FM effect and walks it, and plays the
// first music tracks through the music hook for a few thousand ticks each,
// from the start and fast-forwarded. The mixer runs on the dummy driver with
// its thread paused, so that the hook runs only when called here.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/audiofile.h"
#include "data/pagefile.h"
#include "fuzz/fuzz_support.h"
#include "sound/musichook.h"
#include "sound/soundmanager.h"

namespace {

constexpr int kTracksPlayed = 6;
constexpr int kMusicTicks = 2000;
constexpr int kEffectTicks = 40;

std::vector<std::uint8_t> hookBuffer(4 * kMusicTicks);
volatile std::uint32_t sink;

// With one frame per tick, the hook runs `ticks` ticks for as many frames.
void RunTicks(int ticks) {
    samplesPerTick = 1;
    SD_MusicHook(nullptr, hookBuffer.data(), 4 * ticks);
}

void LoadAndPlay() {
    CA_OpenAudioFiles();
    const int chunks = audioStartCount - 1;
    for (int chunk = 0; chunk < chunks; ++chunk) {
        if (chunk >= kFMEffectsStart && chunk < kMusicStart) continue;  // not chunks the program loads whole
        const std::int32_t size = CA_LoadAudioChunk(chunk);
        sink = sink + fuzz::Touch(audioChunks[chunk], static_cast<std::size_t>(size));
        CA_FreeAudioChunk(chunk);
    }

    for (int mode : {1, 2, 0, 2, 1, 0}) {
        soundMode = mode;
        CA_LoadSoundsForMode(soundMode);
    }
    soundMode = 2;
    CA_LoadSoundsForMode(soundMode);
    SD_SetSoundMode(2);
    for (int effect = 0; effect < kNumEffects; ++effect) {
        const auto* fm = reinterpret_cast<const FMSoundChunk*>(audioChunks[kFMEffectsStart + effect]);
        sink = sink + fuzz::Touch(fm->notes(), fm->length);
        SD_PlaySound(effect);
        RunTicks(kEffectTicks);
    }
    SD_StopEffects();

    for (int track = 0; track < kTracksPlayed && kMusicStart + track < chunks; ++track) {
        const int chunk = kMusicStart + track;
        SD_PlayMusic(chunk);
        RunTicks(kMusicTicks);
        const std::int32_t played = SD_PauseMusic();
        // Fast-forwarded to where it stopped, and to the last event.
        SD_StartMusic(chunk, played);
        RunTicks(kMusicTicks / 4);
        SD_StartMusic(chunk, musicLength / 2 - 1);
        RunTicks(kMusicTicks / 4);
        SD_PauseMusic();
        CA_FreeAudioChunk(chunk);
    }
}

void Cleanup() {
    SD_PauseMusic();
    SD_StopEffects();
    SD_SetSoundMode(0);
    CA_CloseAudioFiles();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Init();
    fuzz::PutStockFile("vswap.bk6");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) return 0;
    PM_LoadPageFile();
    SD_Initialize();
    SDL_PauseAudio(1);
    SD_SelectMusicMode(1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::size_t headerBytes = size >= 2 ? static_cast<std::size_t>(data[0] | (data[1] << 8)) : 0;
    const std::size_t rest = size >= 2 ? size - 2 : 0;
    if (headerBytes > rest) headerBytes = rest;
    fuzz::PutFile("audiohed.bk6", data + (size >= 2 ? 2 : size), headerBytes);
    fuzz::PutFile("audiot.bk6", data + (size >= 2 ? 2 : size) + headerBytes, rest - headerBytes);
    fuzz::RunGuarded(LoadAndPlay, Cleanup);
    return 0;
}
