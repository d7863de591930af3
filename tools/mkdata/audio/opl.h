// What the stock set's FM effects and music know about the FM chip: the
// register layout of an instrument, musical pitch as frequency numbers and
// blocks, and the operator offsets of the nine channels.
//
// The chip is clocked at 3579545 Hz; a channel sounds at
// fnum x (clock / 72) / 2^(20 - block) Hz, fnum the 10-bit frequency number
// and block the octave 0..7. Instruments are written as readable settings
// and packed into the chip's bytes here, so that the effect and music tables
// never hold raw register values.
//
// Contents
//   notes ............ NoteNumber, NoteMillihertz, CentsMillihertz
//   frequencies ...... FrequencyNumber, BlockFor, ChipPitch
//   instruments ...... Operator, Patch, packing to registers / effect bytes
//   channels ......... ModulatorOffset, CarrierOffset
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace stock::opl {

constexpr std::int64_t kChipClock = 3579545;

// --- notes ----------------------------------------------------------------

// "C4", "F#3", "Bb5" -> note number with C4 = 60 (A4 = 69 = 440 Hz); -1 for
// anything else.
int NoteNumber(std::string_view name);
// Equal-tempered frequency of a note number, in millihertz.
std::int64_t NoteMillihertz(int note);
// The frequency of a pitch given in cents (note number x 100).
std::int64_t CentsMillihertz(int cents);

// --- frequencies ----------------------------------------------------------

// The frequency number nearest to a frequency in a block (unbounded).
int FrequencyNumber(std::int64_t millihertz, int block);
// The lowest block in which the frequency's number stays within limit
// (1023 for music, 255 for effects, whose note bytes carry 8 bits);
// the lowest block gives the finest steps.
int BlockFor(std::int64_t millihertz, int limit);

struct ChipPitch {
    int fnum;   // 0..1023
    int block;  // 0..7
};
ChipPitch PitchFor(std::int64_t millihertz);

// --- instruments ------------------------------------------------------------

// One operator's settings. level is attenuation in 0.75 dB steps (0 loudest,
// 63 silent); attack, decay and release are rates 0..15 (15 fastest);
// sustain is the attenuation the decay stops at, 0..15 in 3 dB steps.
// multiple 0..15 picks the frequency multiple (0 = half; 1..10, 12, 15).
// sustained holds the sustain level while the key is down; otherwise the
// sound dies away at the release rate even with the key held.
struct Operator {
    int multiple = 1;
    int level = 0;
    int attack = 15, decay = 0, sustain = 0, release = 8;
    int waveform = 0;  // 0 sine, 1 half sine, 2 absolute sine, 3 quarter pulses
    int keyScale = 0;  // 0..3, level falloff towards high notes
    bool sustained = true, vibrato = false, tremolo = false, rateScaling = false;

    std::uint8_t Characteristic() const;   // register 0x20 + offset
    std::uint8_t ScalingLevel() const;     // 0x40
    std::uint8_t AttackDecay() const;      // 0x60
    std::uint8_t SustainRelease() const;   // 0x80
    std::uint8_t Waveform() const;         // 0xE0
};

struct Patch {
    Operator modulator, carrier;
    int feedback = 0;       // modulator self-modulation 0..7
    bool additive = false;  // both operators heard, instead of FM

    std::uint8_t Connection() const;  // register 0xC0 + channel
    // The 16 instrument bytes of an FM effect chunk, in file order.
    std::array<std::uint8_t, 16> EffectBytes() const;
};

// --- channels ---------------------------------------------------------------

// Operator register offsets of channel 0..8 (0x20 + offset and so on).
int ModulatorOffset(int channel);
int CarrierOffset(int channel);

}  // namespace stock::opl
