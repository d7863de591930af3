// FM chip pitch and instrument packing for the stock set (see opl.h).
#include "mkdata/audio/opl.h"

#include <algorithm>

namespace stock::opl {
namespace {

// The twelve notes from C4 up, in millihertz (A4 = 440 Hz).
constexpr std::int64_t kOctaveFour[12] = {
    261626, 277183, 293665, 311127, 329628, 349228,
    369994, 391995, 415305, 440000, 466164, 493883,
};

// Channels are grouped in threes, and each carrier lies three places after its modulator: channel
// 3 has its modulator at 8 and its carrier at 11.
constexpr int kModulatorOffsets[9] = {0, 1, 2, 8, 9, 10, 16, 17, 18};

}  // namespace

int NoteNumber(std::string_view name) {
    if (name.size() < 2) return -1;
    // Octave numbers change at C, not at A, so A and B carry the semitones 9 and 11.
    static constexpr int kLetters[7] = {9, 11, 0, 2, 4, 5, 7};  // A..G
    if (name[0] < 'A' || name[0] > 'G') return -1;
    int semitone = kLetters[name[0] - 'A'];
    std::size_t i = 1;
    if (name[i] == '#') semitone += 1, ++i;
    else if (name[i] == 'b') semitone -= 1, ++i;
    // The length test comes first, so "F#" is refused before its absent octave digit would be
    // read.
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '8') return -1;
    // C4 gives 12 x 5 + 0 = 60. An accidental may cross the octave: Cb4 gives 59, the same as B3.
    return 12 * (name[i] - '0' + 1) + semitone;
}

std::int64_t NoteMillihertz(int note) {
    // Rounds towards minus infinity so that semitone stays a valid table index 0..11: note -1
    // gives octave -1 and semitone 11.
    const int octave = note >= 0 ? note / 12 : (note - 11) / 12;
    const int semitone = note - 12 * octave;
    const int shift = octave - 5;  // note 60 is octave 5 of note numbers
    const std::int64_t base = kOctaveFour[semitone];
    return shift >= 0 ? base << shift : base >> -shift;
}

std::int64_t CentsMillihertz(int cents) {
    const int note = cents >= 0 ? cents / 100 : (cents - 99) / 100;
    const int fraction = cents - 100 * note;
    const std::int64_t a = NoteMillihertz(note), b = NoteMillihertz(note + 1);
    // A straight line between neighbouring semitones: 6950 cents gives 440000 + 26164 x 50 / 100 =
    // 453082.
    return a + (b - a) * fraction / 100;
}

int FrequencyNumber(std::int64_t millihertz, int block) {
    // fnum = f x 72 x 2^(20 - block) / clock, rounded.
    const std::int64_t numerator = millihertz * 72 * (std::int64_t{1} << (20 - block));
    const std::int64_t denominator = kChipClock * 1000;
    // Adding half the denominator rounds to nearest; 440000 in block 4 gives 580.
    return static_cast<int>((numerator + denominator / 2) / denominator);
}

int BlockFor(std::int64_t millihertz, int limit) {
    // Each higher block halves the number, so the first fit is the lowest: 440000 with limit 255
    // fails in block 5 (290) and fits in block 6 (145).
    for (int block = 0; block < 7; ++block)
        if (FrequencyNumber(millihertz, block) <= limit) return block;
    return 7;
}

ChipPitch PitchFor(std::int64_t millihertz) {
    const int block = BlockFor(millihertz, 1023);
    // Block 7 comes back untested, so a very high pitch could still need more than ten bits and is
    // held at 1023.
    return {std::min(FrequencyNumber(millihertz, block), 1023), block};
}

std::uint8_t Operator::Characteristic() const {
    return static_cast<std::uint8_t>((tremolo ? 0x80 : 0) | (vibrato ? 0x40 : 0) | (sustained ? 0x20 : 0) |
                                     (rateScaling ? 0x10 : 0) | (multiple & 15));
}
std::uint8_t Operator::ScalingLevel() const { return static_cast<std::uint8_t>(((keyScale & 3) << 6) | (level & 63)); }
std::uint8_t Operator::AttackDecay() const { return static_cast<std::uint8_t>(((attack & 15) << 4) | (decay & 15)); }
std::uint8_t Operator::SustainRelease() const {
    return static_cast<std::uint8_t>(((sustain & 15) << 4) | (release & 15));
}
std::uint8_t Operator::Waveform() const { return static_cast<std::uint8_t>(waveform & 3); }

std::uint8_t Patch::Connection() const { return static_cast<std::uint8_t>(((feedback & 7) << 1) | (additive ? 1 : 0)); }

std::array<std::uint8_t, 16> Patch::EffectBytes() const {
    // Voice and mode are not used by the game; the three reserved bytes stay 0.
    return {modulator.Characteristic(), carrier.Characteristic(), modulator.ScalingLevel(), carrier.ScalingLevel(),
            modulator.AttackDecay(),    carrier.AttackDecay(),    modulator.SustainRelease(), carrier.SustainRelease(),
            modulator.Waveform(),       carrier.Waveform(),       Connection(),             0, 0, 0, 0, 0};
}

int ModulatorOffset(int channel) { return kModulatorOffsets[channel]; }
int CarrierOffset(int channel) { return kModulatorOffsets[channel] + 3; }

}  // namespace stock::opl
