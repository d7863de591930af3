// The music hook as the mixer calls it: 128-frame buffers at 11025 Hz, with
// a busy song playing (nine voices, a note change on some channel every
// other tick) and an FM effect stepping. Against the chip alone on the same
// buffers, it shows what the tick loop and the events cost on top of the
// samples. "realtime" is how many times faster than playback the buffers
// are filled.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "sound/fmchip.h"
#include "sound/musichook.h"
#include "sound/soundmanager.h"

namespace {

constexpr int kRate = 11025;
constexpr int kFrames = 128;

// Instruments for channels 1..8 and 0, then notes: every 2 ticks one channel
// is keyed off and on again at another pitch.
std::vector<std::uint8_t> BusySong() {
    std::vector<std::uint8_t> events;
    auto add = [&events](int reg, int value, int delay) {
        events.push_back(static_cast<std::uint8_t>(reg));
        events.push_back(static_cast<std::uint8_t>(value));
        events.push_back(static_cast<std::uint8_t>(delay));
        events.push_back(static_cast<std::uint8_t>(delay >> 8));
    };
    add(0x01, 0x20, 0);
    for (int channel = 0; channel < 9; ++channel) {
        const int modulator = channel % 3 + channel / 3 * 8;
        add(0x20 + modulator, 0xA1, 0);
        add(0x40 + modulator, 0x18, 0);
        add(0x60 + modulator, 0xF4, 0);
        add(0x80 + modulator, 0x36, 0);
        add(0x20 + modulator + 3, 0x62, 0);
        add(0x40 + modulator + 3, 0x00, 0);
        add(0x60 + modulator + 3, 0xF2, 0);
        add(0x80 + modulator + 3, 0x24, 0);
        add(0xC0 + channel, 0x0A, 0);
    }
    for (int step = 0; step < 400; ++step) {
        const int channel = 1 + step % 8;
        add(0xB0 + channel, 0x10, 0);
        add(0xA0 + channel, 0x40 + (step * 37) % 190, 0);
        add(0xB0 + channel, 0x31, 2);
    }
    return events;
}

void StartSong(const std::vector<std::uint8_t>& song) {
    if (fmChipCount == 0) FM_Create(1, kFMChipClock, kRate);
    FM_Reset(0);
    samplesPerTick = kRate / kMusicTickRate;
    samplesLeftInTick = 0;
    effectTickDivider = kEffectTickDivider;
    musicStart = musicPtr = song.data();
    musicLength = musicBytesLeft = static_cast<std::uint16_t>(song.size());
    musicTime = nextEventTime = 0;
    musicActive = 1;
}

void BM_MusicHook(benchmark::State& state) {
    const std::vector<std::uint8_t> song = BusySong();
    StartSong(song);
    // An effect that never ends: it steps a note every fifth tick.
    static const std::uint8_t notes[] = {0x50, 0x60, 0x70, 0x80};
    std::vector<std::int16_t> buffer(2 * kFrames);
    for (auto _ : state) {
        if (fmEffectRequest == nullptr) {
            fmEffectLength = 4;
            fmEffectBlock = 0x2C;
            fmEffectRequest = notes;
        }
        SD_MusicHook(nullptr, reinterpret_cast<std::uint8_t*>(buffer.data()), 4 * kFrames);
        benchmark::DoNotOptimize(buffer.data());
    }
    musicActive = 0;
    state.counters["realtime"] = benchmark::Counter(static_cast<double>(state.iterations()) * kFrames / kRate,
                                                    benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MusicHook);

void BM_ChipAloneOnHookBuffers(benchmark::State& state) {
    const std::vector<std::uint8_t> song = BusySong();
    StartSong(song);
    // The song's instruments and a few notes, then only samples.
    std::vector<std::int16_t> buffer(2 * kFrames);
    for (int i = 0; i < 20; ++i) SD_MusicHook(nullptr, reinterpret_cast<std::uint8_t*>(buffer.data()), 4 * kFrames);
    musicActive = 0;
    for (auto _ : state) {
        FM_Generate(0, buffer.data(), kFrames);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.counters["realtime"] = benchmark::Counter(static_cast<double>(state.iterations()) * kFrames / kRate,
                                                    benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ChipAloneOnHookBuffers);

}  // namespace
