// The FM synthesis chip: a software model of the two-operator FM chip that
// plays the game's music and FM sound effects.
//
// The model mirrors the hardware: nine channels of two operators ("slots",
// slot 2c is channel c's modulator and slot 2c + 1 its carrier), an envelope
// generator clocked at clock / 72, tremolo and vibrato oscillators, a noise
// register for the percussion voices and the register file that drives them.
// Each hardware block has a record of its own below. At run time everything
// is integer arithmetic over fixed tables; floating point only builds the
// tables, once.
//
// State: the chips made by FM_Create (fmChips, fmChipCount) and the global
// tables totalLevelTable and sineTable, built by the first FM_Create and only
// read afterwards. There is no other mutable state and no lock: the sound
// manager creates one chip at start-up, writes its registers from the main
// thread and from the mixer's music hook, generates samples in the hook, and
// serialises the two sides itself.
#pragma once

#include <cstdint>

// ---------------------------------------------------------------------------
// Records
// ---------------------------------------------------------------------------

enum FmEnvelopeState : std::uint8_t {
    envelopeOff = 0,
    envelopeRelease = 1,
    envelopeSustain = 2,
    envelopeDecay = 3,
    envelopeAttack = 4,
};

// Where a modulator's output goes: into its carrier's phase (frequency
// modulation, connection 0) or straight to the output (connection 1).
enum FmOutputTarget : std::uint8_t {
    targetPhaseModulation = 0,
    targetOutput = 1,
};

// Key bits: a slot sounds while either is set.
constexpr std::uint32_t keyByChannel = 1;     // the channel's key-on bit (0xB0..0xB8)
constexpr std::uint32_t keyByPercussion = 2;  // a percussion key (0xBD)

struct FmSlot {
    std::uint32_t attackRate;   // 0 for a register value of 0, else 16 + 4 x value
    std::uint32_t decayRate;
    std::uint32_t releaseRate;
    std::uint8_t keyScaleRateShift;   // 0 with key-scale rate on, else 2
    std::uint8_t keyScaleLevelShift;  // 31 (off), 2, 1 or 0
    std::uint8_t ksr;                 // key code >> keyScaleRateShift
    std::uint8_t multiplier;          // frequency multiple x 2
    std::uint32_t phase;              // 16.16 fixed point, 10-bit waveform index
    std::uint32_t phaseIncrement;
    std::uint8_t feedbackShift;       // modulator only: 0 = none, else feedback + 7
    std::uint8_t outputTarget;        // modulator only: FmOutputTarget
    std::int32_t output[2];           // modulator's last two outputs: [0] older, [1] newer
    std::uint8_t connection;
    std::uint8_t sustainHold;         // register bit 0x20
    std::uint8_t envelopeState;       // FmEnvelopeState
    std::int32_t totalLevel;          // register value x 4
    std::int32_t totalLevelKeyScaled; // total level + key-scale level
    std::int32_t volume;              // envelope attenuation, 0 (loudest) .. 511 (silent)
    std::int32_t sustainLevel;
    std::uint8_t attackShift;         // envelope steps happen every 2^shift counts ...
    std::uint8_t attackSelect;        // ... by the increment row at this offset (row x 8)
    std::uint8_t decayShift;
    std::uint8_t decaySelect;
    std::uint8_t releaseShift;
    std::uint8_t releaseSelect;
    std::uint32_t key;                // keyByChannel | keyByPercussion
    std::uint32_t tremoloMask;        // all ones or 0
    std::uint8_t vibrato;
    std::uint32_t waveformBase;       // waveform x 1024
};

struct FmChannel {
    FmSlot slots[2];                  // [0] modulator, [1] carrier
    std::uint32_t blockFrequency;     // block in bits 10..12, frequency number in 0..9
    std::uint32_t frequencyStep;
    std::int32_t keyScaleLevelBase;
    std::uint8_t keyCode;
};

constexpr int fmChannelCount = 9;
// The envelope timer counts in 1/65536 of an envelope step.
constexpr std::uint32_t envelopeTimerOverflow = 65536;
constexpr int fmFrequencyNumbers = 1024;
// Vibrato moves a frequency number up to 7 past the top of its 10-bit range;
// the frequency table runs on that far so the note keeps its block.
constexpr int fmFrequencyTableSize = fmFrequencyNumbers + 8;

struct FmChip {
    FmChannel channels[fmChannelCount];
    std::uint32_t envelopeCounter;
    std::uint32_t envelopeTimer;
    std::uint32_t envelopeTimerAddend;    // one envelope count per envelopeTimerOverflow
    std::uint8_t percussion;              // low 6 bits of register 0xBD
    std::uint8_t tremoloDepth;
    std::uint8_t vibratoDepthRange;       // 0 or 8
    std::uint32_t tremoloCounter;
    std::uint32_t tremoloIncrement;
    std::uint32_t vibratoCounter;
    std::uint32_t vibratoIncrement;
    std::uint32_t noiseRegister;
    std::uint32_t noisePosition;
    std::uint32_t noiseStep;
    std::uint8_t waveformSelect;          // register 1 bit 0x20
    std::uint32_t timer1;
    std::uint32_t timer2;
    std::uint8_t status;
    std::uint8_t statusMask;
    std::uint8_t mode;                    // register 8; bit 0x40 is note select
    std::uint8_t waveformSelectCapable;
    std::uint32_t clock;
    std::uint32_t rate;
    double freqbase;
    double timerBase;
    // Last, away from the state the sample loop touches every sample: it is
    // read only when a frequency or the vibrato index changes.
    std::uint32_t frequencyTable[fmFrequencyTableSize];
};

// ---------------------------------------------------------------------------
// Global tables (built by the first FM_Create, then read-only)
// ---------------------------------------------------------------------------

// Attenuation to amplitude: 12 octave blocks of 512; entry 2x is the level
// 2^-(x + 1)/256 scaled to 4096, entry 2x + 1 its negative. Past its 6144
// entries the table runs on with silence (0), as far as the loudest possible
// lookup of a silent waveform step reaches. Every level fits 16 bits, and
// stored so, this table and the next fit the first-level cache together,
// which the sample loop's speed depends on.
constexpr int totalLevelTableSize = 6144;
constexpr int totalLevelTablePadded = 2 * totalLevelTableSize;
extern std::int16_t totalLevelTable[totalLevelTablePadded];

// Phase to attenuation for the four waveforms (sine, half sine, absolute
// sine, pulse), 1024 steps each; odd entries mark the negative half. The value
// totalLevelTableSize means silence.
constexpr int sineTableSize = 4096;
extern std::uint16_t sineTable[sineTableSize];

// ---------------------------------------------------------------------------
// Chips and their routines
// ---------------------------------------------------------------------------

extern FmChip* fmChips;
extern int fmChipCount;

// Makes chipCount chips with the given input clock (Hz) and output sample
// rate (Hz; 0 is allowed and gives a silent, frozen chip), building the
// global tables first if needed. Returns 0, or -1 when chips already exist
// (nothing changes) or memory runs out (then no chip exists). A count below 1
// creates nothing and returns 0.
int FM_Create(int chipCount, int clock, int rate);

// Puts a chip in its power-on state: every register written with 0, every
// slot silent with the sine waveform.
void FM_Reset(int chip);

// Applies one register write at once (no address latch, no write delay).
// Returns bit 7 of the status byte. Writes to a chip that does not exist are
// ignored and return 0.
int FM_WriteRegister(int chip, int reg, std::uint8_t value);

// Writes frames stereo frames of signed 16-bit samples, the same value in the
// left and right halves. A chip that does not exist generates silence.
void FM_Generate(int chip, std::int16_t* buffer, int frames);

// The chip's record, or null when there is no such chip. For inspection.
const FmChip* FM_Chip(int chip);
