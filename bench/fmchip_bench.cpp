// The FM chip's sample loop with all nine melodic channels sounding, the way
// a busy stretch of music keeps it. "realtime" is how many times faster than
// playback at 11025 Hz the chip generates (samples per second / 11025).
// Block sizes: one music tick (15 frames, how the music hook calls it) and a
// large block.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "sound/fmchip.h"

namespace {

constexpr int outputRate = 11025;

void KeyNineVoices() {
    if (fmChipCount == 0) FM_Create(1, 3579545, outputRate);
    FM_Reset(0);
    auto write = [](int reg, int value) { FM_WriteRegister(0, reg, static_cast<std::uint8_t>(value)); };
    write(0x01, 0x20);
    write(0xBD, 0xC0);  // deep tremolo and vibrato
    // A frequency-modulated voice with feedback, vibrato on the carrier and
    // tremolo on the modulator; held, so every operator stays audible.
    static constexpr int numbers[9] = {0x158, 0x182, 0x1B0, 0x1CA, 0x202, 0x241, 0x287, 0x2AE, 0x2D8};
    for (int channel = 0; channel < 9; ++channel) {
        const int modulator = channel % 3 + channel / 3 * 8;
        const int carrier = modulator + 3;
        write(0x20 + modulator, 0xA1);
        write(0x40 + modulator, 0x18);
        write(0x60 + modulator, 0xF4);
        write(0x80 + modulator, 0x36);
        write(0xE0 + modulator, 0x01);
        write(0x20 + carrier, 0x62);
        write(0x40 + carrier, 0x00);
        write(0x60 + carrier, 0xF2);
        write(0x80 + carrier, 0x24);
        write(0xE0 + carrier, 0x00);
        write(0xC0 + channel, 0x0A);
        write(0xA0 + channel, numbers[channel] & 0xFF);
        write(0xB0 + channel, 0x20 | (4 << 2) | (numbers[channel] >> 8));
    }
}

void BM_FmGenerateNineVoices(benchmark::State& state) {
    const int frames = static_cast<int>(state.range(0));
    KeyNineVoices();
    std::vector<std::int16_t> buffer(static_cast<std::size_t>(frames) * 2);
    FM_Generate(0, buffer.data(), frames);  // past the attack
    for (auto _ : state) {
        FM_Generate(0, buffer.data(), frames);
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    state.counters["realtime"] = benchmark::Counter(static_cast<double>(frames) / outputRate,
                                                    benchmark::Counter::kIsIterationInvariantRate);
    state.counters["ns_per_sample"] = benchmark::Counter(
        frames * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FmGenerateNineVoices)->Arg(15)->Arg(4096);

}  // namespace
