// FM effects and music through the chip emulator.
#include "bktool/fmrender.h"

#include <algorithm>

#include "sound/fmchip.h"
#include "sound/soundmanager.h"

namespace bktool {

namespace {

constexpr int kTickRate = 700;
constexpr int kTicksPerStep = 5;
constexpr std::uint32_t kMaxTicks = kTickRate * 600u;
constexpr int kReleaseTicks = kTickRate;

// Ticks since the chip was reset; a tick is 31 or 32 samples, so that the
// rate comes out exact.
std::uint64_t ticksDone = 0;

void FreshChip() {
    static const bool created = FM_Create(1, kFMChipClock, kRenderRate) == 0;
    (void)created;
    FM_Reset(0);
    FM_WriteRegister(0, 1, 0x20);  // waveform selection on, as the sound manager starts it
    ticksDone = 0;
}

void Generate(std::vector<std::int16_t>& out, std::uint64_t ticks) {
    const std::uint64_t from = ticksDone * kRenderRate / kTickRate;
    ticksDone += ticks;
    std::uint64_t frames = ticksDone * kRenderRate / kTickRate - from;
    std::int16_t buffer[2 * 512];
    while (frames > 0) {
        const int run = static_cast<int>(std::min<std::uint64_t>(frames, 512));
        FM_Generate(0, buffer, run);
        for (int i = 0; i < run; ++i) out.push_back(buffer[2 * i]);
        frames -= static_cast<std::uint64_t>(run);
    }
}

}  // namespace

std::vector<std::int16_t> RenderFMEffect(const bk::FMEffect& effect) {
    FreshChip();
    // Instrument bytes in file order go to the modulator and carrier
    // registers of channel 0, which carries the effects.
    static constexpr int kRegisters[10] = {0x20, 0x23, 0x40, 0x43, 0x60, 0x63, 0x80, 0x83, 0xE0, 0xE3};
    for (int i = 0; i < 10; ++i) FM_WriteRegister(0, kRegisters[i], effect.instrument[i]);
    FM_WriteRegister(0, 0xC0, 0);
    const std::uint8_t keyOn = static_cast<std::uint8_t>(0x20 + ((effect.block & 7) << 2));
    std::vector<std::int16_t> out;
    for (std::uint8_t note : effect.notes) {
        if (note != 0) {
            FM_WriteRegister(0, 0xA0, note);
            FM_WriteRegister(0, 0xB0, keyOn);
        } else {
            FM_WriteRegister(0, 0xB0, 0);
        }
        Generate(out, kTicksPerStep);
    }
    FM_WriteRegister(0, 0xB0, 0);
    Generate(out, kReleaseTicks / 4);
    return out;
}

std::vector<std::int16_t> RenderMusic(const bk::MusicTrack& track) {
    FreshChip();
    std::vector<std::int16_t> out;
    std::uint32_t tick = 0, due = 0;
    std::size_t next = 0;
    while (next < track.events.size() && tick < kMaxTicks) {
        while (next < track.events.size() && due <= tick) {
            const bk::MusicEvent& event = track.events[next++];
            FM_WriteRegister(0, event.reg, event.value);
            due = tick + event.delay;
        }
        // Runs of ticks without events are generated at once.
        const std::uint32_t until = next < track.events.size() ? std::min(due, kMaxTicks) : tick + 1;
        Generate(out, until - tick);
        tick = until;
    }
    for (int channel = 0; channel < 9; ++channel) FM_WriteRegister(0, 0xB0 + channel, 0);
    Generate(out, kReleaseTicks);
    return out;
}

}  // namespace bktool
