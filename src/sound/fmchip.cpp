// The FM synthesis chip model. See fmchip.h for what it is and who calls it.
//
// Sections, in the order the data flows through the chip:
//   1. Tables: the chip's fixed tables, then the two built with floating point
//   2. Chips and their rate-dependent values
//   3. Envelope rates, key scaling and frequency
//   4. Keys: the channel key bit and the percussion keys
//   5. Register writes
//   6. Create and reset
//   7. The sample pipeline: tremolo, vibrato, operators, melodic channels,
//      percussion, output, envelopes, phases, noise
#include "sound/fmchip.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>

// ---------------------------------------------------------------------------
// 1. Tables
// ---------------------------------------------------------------------------

namespace {

// An operator whose total attenuation reaches this is silent and skipped.
constexpr std::uint32_t silentAttenuation = 384;

// Register offset (low 5 bits of an operator register) -> slot; -1: no slot.
constexpr std::int8_t slotIndexTable[32] = {
     0,  2,  4,  1,  3,  5, -1, -1,
     6,  8, 10,  7,  9, 11, -1, -1,
    12, 14, 16, 13, 15, 17, -1, -1,
    -1, -1, -1, -1, -1, -1, -1, -1,
};

// Frequency multiple x 2, by the register's low nibble.
constexpr std::uint8_t multiplierTable[16] = {
    1, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 20, 24, 24, 30, 30,
};

// Sustain level by the register's high nibble; 15 drops to near silence.
constexpr std::int32_t sustainLevelTable[16] = {
    0, 16, 32, 48, 64, 80, 96, 112, 128, 144, 160, 176, 192, 208, 224, 496,
};

// Key-scale level: block x 16 + the top 4 bits of the frequency number.
constexpr std::int32_t keyScaleLevelTable[8 * 16] = {
    0,  0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
    0,  0,   0,   0,   0,   0,   0,   0,   0,   8,  12,  16,  20,  24,  28,  32,
    0,  0,   0,   0,   0,  12,  20,  28,  32,  40,  44,  48,  52,  56,  60,  64,
    0,  0,   0,  20,  32,  44,  52,  60,  64,  72,  76,  80,  84,  88,  92,  96,
    0,  0,  32,  52,  64,  76,  84,  92,  96, 104, 108, 112, 116, 120, 124, 128,
    0, 32,  64,  84,  96, 108, 116, 124, 128, 136, 140, 144, 148, 152, 156, 160,
    0, 64,  96, 116, 128, 140, 148, 156, 160, 168, 172, 176, 180, 184, 188, 192,
    0, 96, 128, 148, 160, 172, 180, 188, 192, 200, 204, 208, 212, 216, 220, 224,
};

// Envelope increments: 15 rows of 8 steps; a rate select is a row x 8.
constexpr std::uint8_t envelopeIncrementTable[15 * 8] = {
    0, 1, 0, 1, 0, 1, 0, 1,
    0, 1, 0, 1, 1, 1, 0, 1,
    0, 1, 1, 1, 0, 1, 1, 1,
    0, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 2, 1, 1, 1, 2,
    1, 2, 1, 2, 1, 2, 1, 2,
    1, 2, 2, 2, 1, 2, 2, 2,
    2, 2, 2, 2, 2, 2, 2, 2,
    2, 2, 2, 4, 2, 2, 2, 4,
    2, 4, 2, 4, 2, 4, 2, 4,
    2, 4, 4, 4, 2, 4, 4, 4,
    4, 4, 4, 4, 4, 4, 4, 4,
    8, 8, 8, 8, 8, 8, 8, 8,
    0, 0, 0, 0, 0, 0, 0, 0,
};
constexpr std::uint8_t instantRow = 13;  // the attack that arrives in one step
constexpr std::uint8_t frozenRow = 14;   // rate 0: the envelope never moves

constexpr int rateCount = 96;  // rate 16 + 4 x 15 plus a key-scale rate of up to 15

// Rate -> increment row (x 8). The lowest 16 rates never move; then four rows
// repeat while the step interval halves every four rates; the fastest rates
// take one step per count with ever larger rows.
constexpr auto rateSelectTable = [] {
    std::array<std::uint8_t, rateCount> table{};
    for (int rate = 0; rate < rateCount; ++rate) {
        int row = 12;
        if (rate < 16) row = frozenRow;
        else if (rate < 68) row = rate % 4;
        else if (rate < 76) row = 4 + (rate - 68);
        table[rate] = static_cast<std::uint8_t>(row * 8);
    }
    return table;
}();

// Rate -> step interval as a power of two: 12 down to 1 over rates 16..63.
constexpr auto rateShiftTable = [] {
    std::array<std::uint8_t, rateCount> table{};
    for (int rate = 16; rate < 64; ++rate) table[rate] = static_cast<std::uint8_t>(12 - (rate - 16) / 4);
    return table;
}();

// One tremolo cycle: a rise from 0 to 26 and back, in attenuation units.
constexpr int tremoloTableLength = 210;
constexpr auto tremoloTable = [] {
    std::array<std::uint8_t, tremoloTableLength> table{};
    int n = 7;  // seven 0s
    for (int level = 1; level <= 25; ++level)
        for (int i = 0; i < 4; ++i) table[n++] = static_cast<std::uint8_t>(level);
    for (int i = 0; i < 3; ++i) table[n++] = 26;
    for (int level = 25; level >= 1; --level)
        for (int i = 0; i < 4; ++i) table[n++] = static_cast<std::uint8_t>(level);
    return table;
}();
static_assert(tremoloTable[6] == 0 && tremoloTable[7] == 1 && tremoloTable[109] == 26 &&
              tremoloTable[209] == 1);
constexpr std::uint32_t tremoloWrap = static_cast<std::uint32_t>(tremoloTableLength) << 24;

// Vibrato offsets to the frequency number: row = frequency-number bits 7..9;
// entries 0..7 at depth 0, 8..15 at depth 1.
constexpr std::int8_t vibratoTable[8][16] = {
    {0, 0, 0,  0,  0,  0, 0, 0,   0, 0, 0,  0,  0,  0, 0, 0},
    {0, 0, 0,  0,  0,  0, 0, 0,   1, 0, 0,  0, -1,  0, 0, 0},
    {1, 0, 0,  0, -1,  0, 0, 0,   2, 1, 0, -1, -2, -1, 0, 1},
    {1, 0, 0,  0, -1,  0, 0, 0,   3, 1, 0, -1, -3, -1, 0, 1},
    {2, 1, 0, -1, -2, -1, 0, 1,   4, 2, 0, -2, -4, -2, 0, 2},
    {2, 1, 0, -1, -2, -1, 0, 1,   5, 2, 0, -2, -5, -2, 0, 2},
    {3, 1, 0, -1, -3, -1, 0, 1,   6, 3, 0, -3, -6, -3, 0, 3},
    {3, 1, 0, -1, -3, -1, 0, 1,   7, 3, 0, -3, -7, -3, 0, 3},
};

bool tablesBuilt = false;

// Levels 2^-(x + 1)/256 for x = 0..255 rounded to 12 bits and doubled, then
// the same for each octave further down. Even entries are positive, odd ones
// negative, so a sine entry's low bit carries the sign through.
void BuildTotalLevelTable() {
    for (int x = 0; x < 256; ++x) {
        const double m = std::floor(65536.0 * std::pow(2.0, -(x + 1) / 256.0));
        auto n = static_cast<std::int32_t>(m);
        n = ((n >> 5) + ((n >> 4) & 1)) * 2;
        for (int block = 0; block < 12; ++block) {
            totalLevelTable[block * 512 + 2 * x] = static_cast<std::int16_t>(n >> block);
            totalLevelTable[block * 512 + 2 * x + 1] = static_cast<std::int16_t>(-(n >> block));
        }
    }
}

// Each waveform entry is the attenuation of |sin| at the middle of its step,
// in the total-level table's units, plus 1 on the negative half.
void BuildSineTable() {
    constexpr auto silence = static_cast<std::uint16_t>(totalLevelTableSize);
    const double pi = std::acos(-1.0);
    for (int i = 0; i < 1024; ++i) {
        const double s = std::sin((2 * i + 1) * pi / 1024);
        const double a = 8 * std::log(1 / std::fabs(s)) / std::log(2.0);
        const auto w = static_cast<std::int32_t>(a * 64);
        const std::int32_t n = (w >> 1) + (w & 1);
        sineTable[i] = static_cast<std::uint16_t>(2 * n + (s < 0 ? 1 : 0));
    }
    for (int i = 0; i < 1024; ++i) {
        sineTable[1024 + i] = (i & 512) == 0 ? sineTable[i] : silence;        // half sine
        sineTable[2048 + i] = sineTable[i & 511];                             // absolute sine
        sineTable[3072 + i] = (i & 256) == 0 ? sineTable[i & 255] : silence;  // pulse
    }
}

void BuildTables() {
    if (tablesBuilt) return;
    BuildTotalLevelTable();
    BuildSineTable();
    tablesBuilt = true;
}

}  // namespace

std::int16_t totalLevelTable[totalLevelTablePadded];
static_assert(totalLevelTableSize + 16 * (silentAttenuation - 1) < totalLevelTablePadded,
              "a waveform's silence plus any audible attenuation stays in the padding");
std::uint16_t sineTable[sineTableSize];

// ---------------------------------------------------------------------------
// 2. Chips and their rate-dependent values
// ---------------------------------------------------------------------------

FmChip* fmChips = nullptr;
int fmChipCount = 0;

namespace {

FmChip* ChipAt(int chip) {
    return chip >= 0 && chip < fmChipCount ? &fmChips[chip] : nullptr;
}

// The derived values are only exact for sensible output rates; at an absurd
// rate (below about 17 Hz) they are held where the counters cannot overflow
// or index past their tables, rather than converting out of range.
std::uint32_t TruncateClamped(double value, std::uint32_t limit) {
    if (!(value > 0)) return 0;
    if (value >= static_cast<double>(limit)) return limit;
    return static_cast<std::uint32_t>(value);
}

void SetRateValues(FmChip& chip) {
    chip.freqbase = chip.rate != 0 ? (chip.clock / 72.0) / chip.rate : 0.0;
    chip.timerBase = chip.clock != 0 ? 72.0 / chip.clock : 0.0;
    constexpr std::uint32_t limit = 0x7FFFFFFF;
    for (int i = 0; i < fmFrequencyTableSize; ++i)
        chip.frequencyTable[i] = TruncateClamped(i * chip.freqbase * 4096, limit);
    // One subtraction of the wrap must bring the tremolo counter back into
    // the table, so its step stays below 2^32 - the wrap.
    chip.tremoloIncrement = TruncateClamped(chip.freqbase * 262144, 0xFFFFFFFFu - tremoloWrap);
    chip.vibratoIncrement = TruncateClamped(chip.freqbase * 16384, limit);
    chip.noiseStep = TruncateClamped(chip.freqbase * 65536, limit);
    chip.envelopeTimerAddend = TruncateClamped(chip.freqbase * 65536, limit);
}

// ---------------------------------------------------------------------------
// 3. Envelope rates, key scaling and frequency
// ---------------------------------------------------------------------------

std::uint32_t RateFromNibble(std::uint32_t nibble) {
    return nibble != 0 ? 16 + 4 * nibble : 0;
}

void SetAttackRate(FmSlot& slot) {
    const std::uint32_t rate = slot.attackRate + slot.ksr;
    if (rate >= 78) {
        // The fastest attacks jump to full volume at the next step.
        slot.attackShift = 0;
        slot.attackSelect = instantRow * 8;
    } else {
        slot.attackShift = rateShiftTable[rate];
        slot.attackSelect = rateSelectTable[rate];
    }
}

void SetDecayRate(FmSlot& slot) {
    const std::uint32_t rate = slot.decayRate + slot.ksr;
    slot.decayShift = rateShiftTable[rate];
    slot.decaySelect = rateSelectTable[rate];
}

void SetReleaseRate(FmSlot& slot) {
    const std::uint32_t rate = slot.releaseRate + slot.ksr;
    slot.releaseShift = rateShiftTable[rate];
    slot.releaseSelect = rateSelectTable[rate];
}

// Higher notes run their envelopes faster: by the whole key code with
// key-scale rate on, by its top two bits with it off.
void UpdateKeyScaleRate(FmSlot& slot, std::uint8_t keyCode) {
    const auto ksr = static_cast<std::uint8_t>(keyCode >> slot.keyScaleRateShift);
    if (ksr == slot.ksr) return;
    slot.ksr = ksr;
    SetAttackRate(slot);
    SetDecayRate(slot);
    SetReleaseRate(slot);
}

void UpdateKeyScaledLevel(FmSlot& slot, const FmChannel& channel) {
    slot.totalLevelKeyScaled = slot.totalLevel + (channel.keyScaleLevelBase >> slot.keyScaleLevelShift);
}

void UpdateFrequency(const FmChip& chip, FmChannel& channel, std::uint32_t blockFrequency) {
    if (blockFrequency == channel.blockFrequency) return;
    channel.blockFrequency = blockFrequency;
    const std::uint32_t block = (blockFrequency >> 10) & 7;
    channel.keyScaleLevelBase = keyScaleLevelTable[blockFrequency >> 6];
    channel.frequencyStep = chip.frequencyTable[blockFrequency & 1023] >> (7 - block);
    // Note select (mode bit 0x40) picks which frequency-number bit splits
    // the octave for key scaling.
    const std::uint32_t splitBit = (chip.mode & 0x40) != 0 ? (blockFrequency >> 8) & 1 : (blockFrequency >> 9) & 1;
    channel.keyCode = static_cast<std::uint8_t>(block * 2 + splitBit);
    for (FmSlot& slot : channel.slots) {
        UpdateKeyScaledLevel(slot, channel);
        slot.phaseIncrement = slot.multiplier * channel.frequencyStep;
        UpdateKeyScaleRate(slot, channel.keyCode);
    }
}

// ---------------------------------------------------------------------------
// 4. Keys
// ---------------------------------------------------------------------------

// A slot restarts only when neither key bit held it, so a percussion key on
// a note that is already sounding does not click.
void KeyOn(FmSlot& slot, std::uint32_t keyBit) {
    if (slot.key == 0) {
        slot.phase = 0;
        slot.envelopeState = envelopeAttack;
    }
    slot.key |= keyBit;
}

void KeyOff(FmSlot& slot, std::uint32_t keyBit) {
    if (slot.key == 0) return;
    slot.key &= ~keyBit;
    if (slot.key == 0 && slot.envelopeState > envelopeRelease) slot.envelopeState = envelopeRelease;
}

struct PercussionKey {
    int channel;
    int slot;
    std::uint8_t bit;  // in register 0xBD
};
constexpr PercussionKey percussionKeys[] = {
    {6, 0, 0x10},  // bass drum, modulator
    {6, 1, 0x10},  // bass drum, carrier
    {7, 0, 0x01},  // hi-hat
    {7, 1, 0x08},  // snare drum
    {8, 0, 0x04},  // tom drum
    {8, 1, 0x02},  // cymbal
};

void WritePercussionKeys(FmChip& chip, std::uint8_t value) {
    const bool percussionMode = (value & 0x20) != 0;
    for (const PercussionKey& drum : percussionKeys) {
        FmSlot& slot = chip.channels[drum.channel].slots[drum.slot];
        if (percussionMode && (value & drum.bit) != 0) KeyOn(slot, keyByPercussion);
        else KeyOff(slot, keyByPercussion);
    }
}

// ---------------------------------------------------------------------------
// 5. Register writes
// ---------------------------------------------------------------------------

void WriteControl(FmChip& chip, int reg, std::uint8_t value) {
    switch (reg) {
    case 0x01:
        if (chip.waveformSelectCapable) chip.waveformSelect = value & 0x20;
        break;
    case 0x02:
        chip.timer1 = 4u * (256u - value);
        break;
    case 0x03:
        chip.timer2 = 16u * (256u - value);
        break;
    case 0x04:
        // Bit 7 clears the flags; otherwise bits 6 and 5 mask timers 1 and 2.
        // No timer runs, so no flag is ever raised and the status stays clear.
        if ((value & 0x80) != 0) chip.status = 0;
        else chip.statusMask = static_cast<std::uint8_t>(~value & 0x60);
        break;
    case 0x08:
        chip.mode = value;
        break;
    default:
        break;
    }
}

void WriteCharacteristic(FmChannel& channel, FmSlot& slot, std::uint8_t value) {
    slot.multiplier = multiplierTable[value & 15];
    slot.keyScaleRateShift = (value & 0x10) != 0 ? 0 : 2;
    slot.sustainHold = (value & 0x20) != 0;
    slot.vibrato = (value & 0x40) != 0;
    slot.tremoloMask = (value & 0x80) != 0 ? 0xFFFFFFFFu : 0;
    slot.phaseIncrement = channel.frequencyStep * slot.multiplier;
    UpdateKeyScaleRate(slot, channel.keyCode);
}

void WriteScalingLevel(const FmChannel& channel, FmSlot& slot, std::uint8_t value) {
    static constexpr std::uint8_t keyScaleLevelShifts[4] = {31, 2, 1, 0};
    slot.keyScaleLevelShift = keyScaleLevelShifts[value >> 6];
    slot.totalLevel = (value & 0x3F) * 4;
    UpdateKeyScaledLevel(slot, channel);
}

void WriteAttackDecay(FmSlot& slot, std::uint8_t value) {
    slot.attackRate = RateFromNibble(value >> 4);
    slot.decayRate = RateFromNibble(value & 15);
    SetAttackRate(slot);
    SetDecayRate(slot);
}

void WriteSustainRelease(FmSlot& slot, std::uint8_t value) {
    slot.sustainLevel = sustainLevelTable[value >> 4];
    slot.releaseRate = RateFromNibble(value & 15);
    SetReleaseRate(slot);
}

void WriteFeedbackConnection(FmChannel& channel, std::uint8_t value) {
    FmSlot& modulator = channel.slots[0];
    const std::uint8_t feedback = (value >> 1) & 7;
    modulator.feedbackShift = feedback != 0 ? static_cast<std::uint8_t>(feedback + 7) : 0;
    modulator.connection = value & 1;
    modulator.outputTarget = modulator.connection != 0 ? targetOutput : targetPhaseModulation;
}

void WriteRegister(FmChip& chip, int reg, std::uint8_t value) {
    if (reg < 0 || reg > 0xFF) return;
    const int group = reg & 0xE0;
    if (group == 0x00) {
        WriteControl(chip, reg, value);
        return;
    }
    if (group == 0xA0 || group == 0xC0) {
        if (reg == 0xBD) {
            chip.tremoloDepth = (value & 0x80) != 0;
            chip.vibratoDepthRange = (value & 0x40) != 0 ? 8 : 0;
            chip.percussion = value & 0x3F;
            WritePercussionKeys(chip, value);
            return;
        }
        const int number = reg & 0x0F;
        if (number >= fmChannelCount) return;
        FmChannel& channel = chip.channels[number];
        switch (reg & 0xF0) {
        case 0xA0:
            UpdateFrequency(chip, channel, (channel.blockFrequency & 0x1F00) | value);
            break;
        case 0xB0:
            for (FmSlot& slot : channel.slots) {
                if ((value & 0x20) != 0) KeyOn(slot, keyByChannel);
                else KeyOff(slot, keyByChannel);
            }
            UpdateFrequency(chip, channel, (static_cast<std::uint32_t>(value & 0x1F) << 8) | (channel.blockFrequency & 0xFF));
            break;
        case 0xC0:
            WriteFeedbackConnection(channel, value);
            break;
        default:  // 0xD0..0xDF
            break;
        }
        return;
    }

    const int slotNumber = slotIndexTable[reg & 0x1F];
    if (slotNumber < 0) return;
    FmChannel& channel = chip.channels[slotNumber / 2];
    FmSlot& slot = channel.slots[slotNumber % 2];
    switch (group) {
    case 0x20: WriteCharacteristic(channel, slot, value); break;
    case 0x40: WriteScalingLevel(channel, slot, value); break;
    case 0x60: WriteAttackDecay(slot, value); break;
    case 0x80: WriteSustainRelease(slot, value); break;
    case 0xE0:
        // With waveform select off the write is lost; the waveform stays.
        if (chip.waveformSelect) slot.waveformBase = (value & 3u) * 1024u;
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// 6. Create and reset
// ---------------------------------------------------------------------------

void ResetChip(FmChip& chip) {
    chip.noiseRegister = 1;
    chip.mode = 0;
    chip.envelopeTimer = 0;
    chip.envelopeCounter = 0;
    chip.status = 0;
    for (int reg = 1; reg <= 4; ++reg) WriteRegister(chip, reg, 0);
    for (int reg = 0xFF; reg >= 0x20; --reg) WriteRegister(chip, reg, 0);
    for (FmChannel& channel : chip.channels) {
        for (FmSlot& slot : channel.slots) {
            slot.waveformBase = 0;
            slot.envelopeState = envelopeOff;
            slot.volume = 511;
        }
    }
}

}  // namespace

int FM_Create(int chipCount, int clock, int rate) {
    if (fmChipCount > 0) return -1;
    if (chipCount < 1) return 0;
    BuildTables();
    // calloc checks the size product and gives zeroed plain records.
    fmChips = static_cast<FmChip*>(std::calloc(static_cast<std::size_t>(chipCount), sizeof(FmChip)));
    if (fmChips == nullptr) {
        fmChipCount = 0;
        return -1;
    }
    fmChipCount = chipCount;
    for (int i = 0; i < chipCount; ++i) {
        FmChip& chip = fmChips[i];
        chip.waveformSelectCapable = 1;
        chip.clock = clock > 0 ? static_cast<std::uint32_t>(clock) : 0;
        chip.rate = rate > 0 ? static_cast<std::uint32_t>(rate) : 0;
        SetRateValues(chip);
        ResetChip(chip);
    }
    return 0;
}

void FM_Reset(int chip) {
    if (FmChip* record = ChipAt(chip)) ResetChip(*record);
}

int FM_WriteRegister(int chip, int reg, std::uint8_t value) {
    FmChip* record = ChipAt(chip);
    if (record == nullptr) return 0;
    WriteRegister(*record, reg, value);
    return record->status & 0x80;
}

const FmChip* FM_Chip(int chip) {
    return ChipAt(chip);
}

// ---------------------------------------------------------------------------
// 7. The sample pipeline
// ---------------------------------------------------------------------------

namespace {

// Per-sample values shared by every channel. The output and phase-modulation
// accumulators live in the routines that sum them.
struct SampleWork {
    std::uint32_t tremolo;       // attenuation added to slots with tremolo on
    std::uint32_t vibratoIndex;  // column of vibratoTable
};

void AdvanceTremolo(FmChip& chip, SampleWork& work) {
    chip.tremoloCounter += chip.tremoloIncrement;
    if (chip.tremoloCounter >= tremoloWrap) chip.tremoloCounter -= tremoloWrap;
    const std::uint32_t level = tremoloTable[chip.tremoloCounter >> 24];
    work.tremolo = chip.tremoloDepth ? level : level >> 2;
}

void AdvanceVibrato(FmChip& chip, SampleWork& work) {
    chip.vibratoCounter += chip.vibratoIncrement;
    work.vibratoIndex = chip.vibratoDepthRange + ((chip.vibratoCounter >> 24) & 7);
}

inline std::uint32_t Attenuation(const FmSlot& slot, std::uint32_t tremolo) {
    return static_cast<std::uint32_t>(slot.totalLevelKeyScaled + slot.volume) + (slot.tremoloMask & tremolo);
}

// One operator at a given waveform index: the waveform's attenuation plus the
// slot's, turned into a level by the total-level table. Only audible slots
// get here (attenuation below 384), so p stays inside the table's silent
// padding and past 6144 reads 0 without a check.
inline std::int32_t OperatorAtIndex(std::uint32_t index, std::uint32_t attenuation, std::uint32_t waveformBase) {
    const std::uint32_t p = sineTable[waveformBase + index] + 16 * attenuation;
    return totalLevelTable[p];
}

// The phase's whole part plus the modulation, wrapped to one period. The
// modulation is signed; unsigned addition wraps it the same way.
inline std::int32_t Operator(std::uint32_t phase, std::uint32_t attenuation, std::uint32_t modulation,
                             std::uint32_t waveformBase) {
    const std::uint32_t index = (((phase & 0xFFFF0000u) + modulation) >> 16) & 1023;
    return OperatorAtIndex(index, attenuation, waveformBase);
}

inline std::uint32_t ModulationFrom(std::int32_t level, std::uint32_t shift) {
    return static_cast<std::uint32_t>(level) << shift;
}

// Computes the modulator's next output and returns the previous one, which
// is what reaches its target now: the modulator runs one sample ahead. Its
// feedback is the sum of its last two outputs.
inline std::int32_t ComputeModulator(FmSlot& modulator, std::uint32_t tremolo) {
    const std::uint32_t attenuation = Attenuation(modulator, tremolo);
    const std::int32_t feedback = modulator.output[0] + modulator.output[1];
    const std::int32_t delayed = modulator.output[1];
    modulator.output[0] = delayed;
    modulator.output[1] = 0;
    if (attenuation < silentAttenuation) {
        const std::uint32_t offset = modulator.feedbackShift != 0 ? ModulationFrom(feedback, modulator.feedbackShift) : 0;
        modulator.output[1] = Operator(modulator.phase, attenuation, offset, modulator.waveformBase);
    }
    return delayed;
}

inline std::int32_t ComputeCarrier(const FmSlot& carrier, std::int32_t phaseModulation, std::uint32_t tremolo) {
    const std::uint32_t attenuation = Attenuation(carrier, tremolo);
    if (attenuation >= silentAttenuation) return 0;
    return Operator(carrier.phase, attenuation, ModulationFrom(phaseModulation, 16), carrier.waveformBase);
}

inline std::int32_t ComputeMelodicChannel(FmChannel& channel, std::uint32_t tremolo) {
    const FmSlot& modulator = channel.slots[0];
    const std::int32_t delayed = ComputeModulator(channel.slots[0], tremolo);
    if (modulator.outputTarget == targetOutput) return delayed + ComputeCarrier(channel.slots[1], 0, tremolo);
    return ComputeCarrier(channel.slots[1], delayed, tremolo);
}

// Channel 6 as a two-operator drum: the modulator only ever modulates, and
// the carrier sounds at double level like every percussion voice.
std::int32_t ComputeBassDrum(FmChannel& channel, std::uint32_t tremolo) {
    const std::int32_t delayed = ComputeModulator(channel.slots[0], tremolo);
    const std::int32_t phaseModulation = channel.slots[0].connection == 0 ? delayed : 0;
    return 2 * ComputeCarrier(channel.slots[1], phaseModulation, tremolo);
}

inline std::uint32_t Bit(std::uint32_t value, int bit) {
    return (value >> bit) & 1;
}

// Hi-hat, snare and cymbal do not follow a waveform: their index is built
// from bits of the hi-hat's and cymbal's phases and the noise bit.
std::int32_t ComputePercussion(FmChip& chip, std::uint32_t tremolo) {
    const std::uint32_t noise = chip.noiseRegister & 1;
    std::int32_t output = ComputeBassDrum(chip.channels[6], tremolo);

    const FmSlot& hiHat = chip.channels[7].slots[0];
    const FmSlot& snare = chip.channels[7].slots[1];
    const FmSlot& tom = chip.channels[8].slots[0];
    const FmSlot& cymbal = chip.channels[8].slots[1];
    const std::uint32_t hiHatPhase = hiHat.phase >> 16;
    const std::uint32_t cymbalPhase = cymbal.phase >> 16;
    const std::uint32_t hiHatBits = (Bit(hiHatPhase, 2) ^ Bit(hiHatPhase, 7)) | Bit(hiHatPhase, 3);
    const std::uint32_t cymbalBits = Bit(cymbalPhase, 3) ^ Bit(cymbalPhase, 5);

    std::uint32_t attenuation = Attenuation(hiHat, tremolo);
    if (attenuation < silentAttenuation) {
        std::uint32_t index = hiHatBits != 0 ? 0x234 : 0xD0;
        if (cymbalBits != 0) index = 0x234;
        if ((index & 0x200) != 0) {
            if (noise != 0) index = 0x2D0;
        } else if (noise != 0) {
            index = 0x34;
        }
        output += 2 * OperatorAtIndex(index, attenuation, hiHat.waveformBase);
    }

    attenuation = Attenuation(snare, tremolo);
    if (attenuation < silentAttenuation) {
        std::uint32_t index = Bit(hiHatPhase, 8) != 0 ? 0x200 : 0x100;
        if (noise != 0) index ^= 0x100;
        output += 2 * OperatorAtIndex(index, attenuation, snare.waveformBase);
    }

    attenuation = Attenuation(tom, tremolo);
    if (attenuation < silentAttenuation) output += 2 * Operator(tom.phase, attenuation, 0, tom.waveformBase);

    attenuation = Attenuation(cymbal, tremolo);
    if (attenuation < silentAttenuation) {
        std::uint32_t index = hiHatBits != 0 ? 0x300 : 0x100;
        if (cymbalBits != 0) index = 0x300;
        output += 2 * OperatorAtIndex(index, attenuation, cymbal.waveformBase);
    }
    return output;
}

inline std::int16_t OutputSample(std::int32_t level) {
    const std::int32_t sample = level * 4;
    if (sample > 32767) return 32767;
    if (sample < -32768) return -32768;
    return static_cast<std::int16_t>(sample);
}

// Runs one slot's envelope through the counts counter .. counter + counts - 1.
// A rate with shift s steps only on counts that are multiples of 2^s, so the
// counts in between are skipped at once; a slot that cannot change (off, held
// at its sustain level, or on a rate that never moves) stops early. Slots
// never affect each other's envelopes, so running them one after another
// gives what stepping all of them count by count gives.
inline void StepEnvelope(FmSlot& slot, std::uint32_t counter, std::uint32_t counts) {
    while (counts != 0) {
        std::uint8_t shift;
        std::uint8_t select;
        switch (slot.envelopeState) {
        case envelopeAttack:
            shift = slot.attackShift;
            select = slot.attackSelect;
            break;
        case envelopeDecay:
            shift = slot.decayShift;
            select = slot.decaySelect;
            break;
        case envelopeSustain:
            // A held note stays at its sustain level; otherwise it fades at
            // the release rate while still keyed.
            if (slot.sustainHold) return;
            shift = slot.releaseShift;
            select = slot.releaseSelect;
            break;
        case envelopeRelease:
            shift = slot.releaseShift;
            select = slot.releaseSelect;
            break;
        default:
            return;
        }
        const std::uint32_t wait = (0u - counter) & ((1u << shift) - 1);
        if (wait >= counts) return;
        counter += wait;
        counts -= wait;
        const int increment = envelopeIncrementTable[select + ((counter >> shift) & 7)];
        const std::uint8_t state = slot.envelopeState;
        switch (state) {
        case envelopeAttack:
            // Attack closes a share of the remaining distance: an exponential rise.
            slot.volume += (increment * ~slot.volume) >> 3;
            if (slot.volume <= 0) {
                slot.volume = 0;
                slot.envelopeState = envelopeDecay;
            }
            break;
        case envelopeDecay:
            slot.volume += increment;
            if (slot.volume >= slot.sustainLevel) slot.envelopeState = envelopeSustain;
            break;
        case envelopeSustain:
            slot.volume += increment;
            if (slot.volume > 510) slot.volume = 511;
            break;
        default:  // release
            slot.volume += increment;
            if (slot.volume > 510) {
                slot.volume = 511;
                slot.envelopeState = envelopeOff;
            }
            break;
        }
        // On the rate that never moves, one step has decided everything.
        if (select == frozenRow * 8 && slot.envelopeState == state) return;
        ++counter;
        --counts;
    }
}

// The envelope generator runs on the chip's own clock (clock / 72 counts a
// second), whatever the output rate.
void StepEnvelopes(FmChip& chip) {
    chip.envelopeTimer += chip.envelopeTimerAddend;
    if (chip.envelopeTimer < envelopeTimerOverflow) return;
    const std::uint32_t counts = chip.envelopeTimer / envelopeTimerOverflow;
    chip.envelopeTimer %= envelopeTimerOverflow;
    const std::uint32_t first = chip.envelopeCounter + 1;
    chip.envelopeCounter += counts;
    for (FmChannel& channel : chip.channels) {
        StepEnvelope(channel.slots[0], first, counts);
        StepEnvelope(channel.slots[1], first, counts);
    }
}

// How far each slot's phase moves per sample. Without vibrato that is the
// slot's phase increment; with it, the channel's frequency number is moved by
// the vibrato table's offset first. Only numbers of 128 and up get an offset,
// so the sum stays within the frequency table (which runs past 1023 so that
// the top notes keep their block). Nothing here changes during a call except
// the vibrato index, so the steps are worked out again only when it moves.
struct PhaseSteps {
    std::uint32_t slot[fmChannelCount][2];
};

void PreparePhaseSteps(const FmChip& chip, std::uint32_t vibratoIndex, PhaseSteps& steps) {
    for (int c = 0; c < fmChannelCount; ++c) {
        const FmChannel& channel = chip.channels[c];
        const std::uint32_t blockFrequency = channel.blockFrequency;
        const int offset = vibratoTable[(blockFrequency >> 7) & 7][vibratoIndex];
        std::uint32_t vibratoStep = channel.frequencyStep;
        if (offset != 0) {
            const std::uint32_t number = (blockFrequency & 1023) + static_cast<std::uint32_t>(offset);
            vibratoStep = chip.frequencyTable[number] >> (7 - ((blockFrequency >> 10) & 7));
        }
        for (int s = 0; s < 2; ++s) {
            const FmSlot& slot = channel.slots[s];
            steps.slot[c][s] = slot.vibrato ? slot.multiplier * vibratoStep : slot.phaseIncrement;
        }
    }
}

void AdvancePhases(FmChip& chip, const PhaseSteps& steps) {
    for (int c = 0; c < fmChannelCount; ++c) {
        chip.channels[c].slots[0].phase += steps.slot[c][0];
        chip.channels[c].slots[1].phase += steps.slot[c][1];
    }
}

void AdvanceNoise(FmChip& chip) {
    chip.noisePosition += chip.noiseStep;
    std::uint32_t steps = chip.noisePosition >> 16;
    chip.noisePosition &= 0xFFFF;
    std::uint32_t noise = chip.noiseRegister;
    while (steps-- != 0) {
        // The low bit is random: feed it back without a branch to mispredict.
        noise ^= (0u - (noise & 1)) & 0x800302;
        noise >>= 1;
    }
    chip.noiseRegister = noise;
}

}  // namespace

// Each sample: the low-frequency oscillators, every channel's operators into
// the output, then the chip's clocks move on: envelopes, phases and noise.
void FM_Generate(int chip, std::int16_t* buffer, int frames) {
    if (buffer == nullptr || frames <= 0) return;
    FmChip* record = ChipAt(chip);
    if (record == nullptr) {
        std::memset(buffer, 0, static_cast<std::size_t>(frames) * 2 * sizeof(std::int16_t));
        return;
    }
    FmChip& fm = *record;
    const bool percussionMode = (fm.percussion & 0x20) != 0;
    const int melodicChannels = percussionMode ? 6 : fmChannelCount;
    PhaseSteps phaseSteps;
    std::uint32_t stepsVibratoIndex = ~0u;

    for (int frame = 0; frame < frames; ++frame) {
        SampleWork work;
        AdvanceTremolo(fm, work);
        AdvanceVibrato(fm, work);
        if (work.vibratoIndex != stepsVibratoIndex) {
            PreparePhaseSteps(fm, work.vibratoIndex, phaseSteps);
            stepsVibratoIndex = work.vibratoIndex;
        }
        std::int32_t output = 0;
        for (int channel = 0; channel < melodicChannels; ++channel)
            output += ComputeMelodicChannel(fm.channels[channel], work.tremolo);
        if (percussionMode) output += ComputePercussion(fm, work.tremolo);

        const std::int16_t sample = OutputSample(output);
        buffer[2 * frame] = sample;
        buffer[2 * frame + 1] = sample;

        StepEnvelopes(fm);
        AdvancePhases(fm, phaseSteps);
        AdvanceNoise(fm);
    }
}
