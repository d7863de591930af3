// The FM chip's sample loop with all nine melodic channels sounding.
// "realtime" is how many times faster than playback at 11025 Hz the chip
// generates (samples per second / 11025). Block sizes: one music tick (15
// frames, how the music hook calls it) and a large block.
//
// Two sets of voices: "busy" is frequency modulation with feedback, tremolo,
// vibrato and envelopes still moving, the most work per sample a melodic
// channel can ask for; "held" is plain frequency modulation at a steady level,
// a strong modulator that sends the carriers across their whole waveform.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "sound/fmchip.h"

namespace {

constexpr int outputRate = 11025;

struct Voice {
    std::uint8_t modulator[5];  // 0x20, 0x40, 0x60, 0x80, 0xE0
    std::uint8_t carrier[5];
    std::uint8_t connection;    // 0xC0
};
constexpr Voice busyVoice{{0xA1, 0x18, 0xF4, 0x36, 0x01}, {0x62, 0x00, 0xF2, 0x24, 0x00}, 0x0A};
constexpr Voice heldVoice{{0x21, 0x18, 0xF0, 0x00, 0x00}, {0x21, 0x00, 0xF0, 0x00, 0x00}, 0x00};

void KeyNineVoices(const Voice& voice) {
    if (fmChipCount == 0) FM_Create(1, 3579545, outputRate);
    FM_Reset(0);
    auto write = [](int reg, int value) { FM_WriteRegister(0, reg, static_cast<std::uint8_t>(value)); };
    write(0x01, 0x20);
    write(0xBD, 0xC0);  // deep tremolo and vibrato
    static constexpr int numbers[9] = {0x158, 0x182, 0x1B0, 0x1CA, 0x202, 0x241, 0x287, 0x2AE, 0x2D8};
    for (int channel = 0; channel < 9; ++channel) {
        const int modulator = channel % 3 + channel / 3 * 8;
        const int carrier = modulator + 3;
        for (int i = 0; i < 5; ++i) {
            const int group = i < 4 ? 0x20 + 0x20 * i : 0xE0;
            write(group + modulator, voice.modulator[i]);
            write(group + carrier, voice.carrier[i]);
        }
        write(0xC0 + channel, voice.connection);
        write(0xA0 + channel, numbers[channel] & 0xFF);
        write(0xB0 + channel, 0x20 | (4 << 2) | (numbers[channel] >> 8));
    }
}

void GenerateNineVoices(benchmark::State& state, const Voice& voice) {
    const int frames = static_cast<int>(state.range(0));
    KeyNineVoices(voice);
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

void BM_FmGenerateNineVoicesBusy(benchmark::State& state) {
    GenerateNineVoices(state, busyVoice);
}
void BM_FmGenerateNineVoicesHeld(benchmark::State& state) {
    GenerateNineVoices(state, heldVoice);
}
BENCHMARK(BM_FmGenerateNineVoicesBusy)->Arg(15)->Arg(4096);
BENCHMARK(BM_FmGenerateNineVoicesHeld)->Arg(15)->Arg(4096);

}  // namespace
