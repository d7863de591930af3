// The FM chip model against the behaviour of the chip it models: its tables,
// its register file, keys, envelopes, the pitch and level of what it plays,
// tremolo, vibrato and the percussion voices. Sounds are judged from the
// samples generated (pitch by zero crossings, levels by peaks).
#include "sound/fmchip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int chipClock = 3579545;
constexpr int outputRate = 11025;
constexpr double chipSampleRate = 49716.0;  // chipClock / 72, as the chip's pitch law uses it

// One operator's five registers.
struct Operator {
    std::uint8_t characteristic;  // 0x20: tremolo, vibrato, sustain hold, key-scale rate, multiple
    std::uint8_t level;           // 0x40: key-scale level, total level
    std::uint8_t attackDecay;     // 0x60
    std::uint8_t sustainRelease;  // 0x80
    std::uint8_t waveform;        // 0xE0
};

// A held sine at full level that rises at once and never decays.
constexpr Operator fullSine{0x21, 0x00, 0xF0, 0x00, 0};
// An operator that never rises out of silence (attack rate 0).
constexpr Operator silent{0x01, 0x3F, 0x00, 0x00, 0};

int ModulatorOffset(int channel) {
    return channel % 3 + channel / 3 * 8;
}

void Write(int reg, int value) {
    FM_WriteRegister(0, reg, static_cast<std::uint8_t>(value));
}

void SetOperator(int offset, const Operator& op) {
    Write(0x20 + offset, op.characteristic);
    Write(0x40 + offset, op.level);
    Write(0x60 + offset, op.attackDecay);
    Write(0x80 + offset, op.sustainRelease);
    Write(0xE0 + offset, op.waveform);
}

// connection 0: the modulator modulates the carrier; 1: both are heard.
void SetVoice(int channel, const Operator& modulator, const Operator& carrier, int connection = 0) {
    SetOperator(ModulatorOffset(channel), modulator);
    SetOperator(ModulatorOffset(channel) + 3, carrier);
    Write(0xC0 + channel, connection);
}

void SetFrequency(int channel, int number, int block, bool keyOn) {
    Write(0xA0 + channel, number & 0xFF);
    Write(0xB0 + channel, (keyOn ? 0x20 : 0) | (block << 2) | (number >> 8));
}

// Generates frames from chip 0 and returns the left channel, checking that
// the right channel carries the same samples.
std::vector<std::int16_t> Generate(int frames) {
    std::vector<std::int16_t> stereo(static_cast<std::size_t>(frames) * 2);
    FM_Generate(0, stereo.data(), frames);
    std::vector<std::int16_t> left(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        left[i] = stereo[2 * i];
        EXPECT_EQ(stereo[2 * i + 1], stereo[2 * i]) << "frame " << i;
    }
    return left;
}

struct Peaks {
    int max;
    int min;
};

Peaks PeaksOf(const std::vector<std::int16_t>& samples, std::size_t begin = 0, std::size_t end = SIZE_MAX) {
    end = std::min(end, samples.size());
    Peaks peaks{0, 0};
    for (std::size_t i = begin; i < end; ++i) {
        peaks.max = std::max<int>(peaks.max, samples[i]);
        peaks.min = std::min<int>(peaks.min, samples[i]);
    }
    return peaks;
}

bool Silent(const std::vector<std::int16_t>& samples) {
    const Peaks peaks = PeaksOf(samples);
    return peaks.max == 0 && peaks.min == 0;
}

// Frequency in Hz from the rising zero crossings of samples[begin, end),
// each crossing placed between its two samples by linear interpolation.
double MeasurePitch(const std::vector<std::int16_t>& samples, int rate, std::size_t begin = 0,
                    std::size_t end = SIZE_MAX) {
    end = std::min(end, samples.size());
    double first = -1;
    double last = -1;
    int crossings = 0;
    for (std::size_t i = begin + 1; i < end; ++i) {
        const double before = samples[i - 1];
        const double after = samples[i];
        if (before < 0 && after >= 0) {
            const double at = static_cast<double>(i - 1) + before / (before - after);
            if (crossings == 0) first = at;
            last = at;
            ++crossings;
        }
    }
    if (crossings < 2) return 0;
    return (crossings - 1) * rate / (last - first);
}

// The chip's power-on state, plus a few silent frames so that no
// modulator output from an earlier sound is still on its way.
void Restart() {
    FM_Reset(0);
    Generate(4);
}

double ExpectedPitch(int number, int block, double multiple) {
    return number * chipSampleRate * multiple / static_cast<double>(1 << (20 - block));
}

class FmChipTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (fmChipCount == 0) {
            ASSERT_EQ(FM_Create(1, chipClock, outputRate), 0);
        }
        ASSERT_EQ(FM_Chip(0)->rate, static_cast<std::uint32_t>(outputRate));
    }
    void SetUp() override { Restart(); }
    static const FmChip& Chip() { return *FM_Chip(0); }
    static const FmSlot& Slot(int channel, int which) { return Chip().channels[channel].slots[which]; }
};

// ---------------------------------------------------------------------------
// Tables
// ---------------------------------------------------------------------------

TEST_F(FmChipTest, TotalLevelTableHoldsTheLevelsOfEachOctave) {
    struct Case {
        int index;
        int level;
    };
    // x = 0: 65536 x 2^(-1/256) = 65358.7 -> 65358; (2042 + 0) x 2 = 4084.
    // x = 2: 65536 x 2^(-3/256) = 65005.9 -> 65005; (2031 + 0) x 2 = 4062.
    // x = 255: 32768 -> (1024 + 0) x 2 = 2048. Each block halves the last.
    const Case cases[] = {
        {0, 4084},     {1, -4084},    {4, 4062},         {510, 2048}, {511, -2048},
        {512, 2042},   {513, -2042},  {2 * 512 + 4, 1015}, {11 * 512, 1}, {6143, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(totalLevelTable[c.index], c.level) << "entry " << c.index;
}

TEST_F(FmChipTest, SineTableHoldsEachWaveformsAttenuation) {
    struct Case {
        int index;
        std::uint32_t value;
    };
    // Waveform 0, i = 1: sin(3 pi / 1024) = 0.0092038; 8 x log2(1 / s) = 54.109;
    // x 64 = 3462.97 -> 3462; (1731 + 0) x 2 = 3462. i = 0: 66.788 x 64 =
    // 4274.4 -> 4274. i = 100: sin(201 pi / 1024) = 0.57831; 8 x 0.79008 x 64
    // = 404.5 -> 404 -> (202 + 0) x 2 = 404.
    // At the crest (i = 255, 256) the attenuation is 0; the negative half
    // adds 1 (i = 512 mirrors i = 0, i = 767 mirrors i = 255).
    const Case cases[] = {
        {0, 4274},           {1, 3462},           {100, 404},         {255, 0},          {256, 0},
        {512, 4275},         {767, 1},            {1023, 4275},
        {1024 + 100, 404},   {1024 + 512, 6144},  {1024 + 1023, 6144},  // half sine
        {2048 + 512, 4274},  {2048 + 767, 0},                           // absolute sine
        {3072 + 100, 404},   {3072 + 256, 6144},  {3072 + 512, 4274},   // pulse
    };
    for (const Case& c : cases) EXPECT_EQ(sineTable[c.index], c.value) << "entry " << c.index;
}

// ---------------------------------------------------------------------------
// Registers
// ---------------------------------------------------------------------------

TEST_F(FmChipTest, WritesToUnusedRegistersChangeNothing) {
    struct Case {
        int reg;
        bool used;
    };
    const Case cases[] = {
        // Operator groups: offsets 6, 7, 14, 15 and 22..31 have no slot.
        {0x20, true},  {0x26, false}, {0x27, false}, {0x2E, false}, {0x2F, false}, {0x35, true},
        {0x36, false}, {0x3F, false}, {0x46, false}, {0x55, true},  {0x56, false}, {0x67, false},
        {0x75, true},  {0x7E, false}, {0x8F, false}, {0x95, true},  {0x96, false}, {0xE6, false},
        {0xEF, false}, {0xF5, true},  {0xF6, false}, {0xFF, false},
        // Channel groups: channels above 8 do not exist; 0xD0..0xDF is unused.
        {0xA8, true},  {0xA9, false}, {0xAF, false}, {0xB8, true},  {0xB9, false}, {0xBC, false},
        {0xBD, true},  {0xBE, false}, {0xC8, true},  {0xC9, false}, {0xD0, false}, {0xD8, false},
        // Control registers other than 1, 2, 3, 4 and 8, and addresses past the chip's.
        {0x01, true},  {0x00, false}, {0x05, false}, {0x07, false}, {0x08, true},  {0x09, false},
        {0x1F, false}, {0x100, false}, {0x1BD, false}, {-1, false},
    };
    std::vector<unsigned char> before(sizeof(FmChip));
    for (const Case& c : cases) {
        FM_Reset(0);
        Write(0x01, 0x20);  // waveform select on, so 0xE0.. writes would land
        Write(0x08, 0x00);
        std::memcpy(before.data(), &Chip(), sizeof(FmChip));
        Write(c.reg, c.reg == 0x01 ? 0x00 : 0xFF);
        const bool changed = std::memcmp(before.data(), &Chip(), sizeof(FmChip)) != 0;
        EXPECT_EQ(changed, c.used) << "register 0x" << std::hex << c.reg;
    }
}

TEST_F(FmChipTest, WaveformWritesAreLostWhileWaveformSelectIsOff) {
    // Half sine (1) and sine (0) told apart by whether the output ever goes
    // negative.
    struct Step {
        int waveformSelect;  // register 1
        int waveform;        // register 0xE3 (channel 0's carrier)
        bool negativeHalf;   // what is heard afterwards
    };
    const Step steps[] = {
        {0x00, 1, true},   // ignored: still the sine
        {0x20, 1, false},  // half sine
        {0x00, 0, false},  // ignored: the half sine stays
        {0x20, 0, true},   // sine again
    };
    SetVoice(0, silent, fullSine);
    SetFrequency(0, 580, 4, true);
    for (const Step& step : steps) {
        Write(0x01, step.waveformSelect);
        Write(0xE3, step.waveform);
        const Peaks peaks = PeaksOf(Generate(2000), 100);
        EXPECT_GT(peaks.max, 16000);
        EXPECT_EQ(peaks.min < 0, step.negativeHalf)
            << "select 0x" << std::hex << step.waveformSelect << ", waveform " << step.waveform;
    }
}

// ---------------------------------------------------------------------------
// Keys
// ---------------------------------------------------------------------------

TEST_F(FmChipTest, KeyingByTheOtherKeyBitDoesNotRestartTheSlot) {
    enum Key { none, channelKey, percussionKey };
    struct Case {
        Key first;
        Key second;
        bool restarts;
    };
    const Case cases[] = {
        {channelKey, percussionKey, false},
        {percussionKey, channelKey, false},
        {none, percussionKey, true},
        {none, channelKey, true},
    };
    auto press = [](Key key) {
        if (key == channelKey) SetFrequency(6, 580, 4, true);
        if (key == percussionKey) Write(0xBD, 0x30);  // percussion mode, bass drum
    };
    for (const Case& c : cases) {
        Restart();
        SetVoice(6, fullSine, fullSine);
        SetFrequency(6, 580, 4, false);
        press(c.first);
        Generate(500);
        const FmSlot before = Slot(6, 1);
        press(c.second);
        const FmSlot& after = Slot(6, 1);
        if (c.restarts) {
            EXPECT_EQ(after.phase, 0u);
            EXPECT_EQ(after.envelopeState, envelopeAttack);
        } else {
            EXPECT_NE(before.phase, 0u);
            EXPECT_EQ(after.phase, before.phase);
            EXPECT_EQ(after.envelopeState, before.envelopeState);
        }
        EXPECT_NE(after.key, 0u);
    }
}

TEST_F(FmChipTest, SlotReleasesOnlyWhenBothKeyBitsAreOff) {
    SetVoice(6, fullSine, fullSine);
    SetFrequency(6, 580, 4, true);
    Write(0xBD, 0x30);
    Generate(200);
    ASSERT_EQ(Slot(6, 1).envelopeState, envelopeSustain);

    SetFrequency(6, 580, 4, false);  // channel key off; the bass drum key holds
    EXPECT_EQ(Slot(6, 1).envelopeState, envelopeSustain);
    Write(0xBD, 0x20);  // bass drum key off too
    EXPECT_EQ(Slot(6, 0).envelopeState, envelopeRelease);
    EXPECT_EQ(Slot(6, 1).envelopeState, envelopeRelease);
}

// ---------------------------------------------------------------------------
// Envelopes
// ---------------------------------------------------------------------------

TEST_F(FmChipTest, AttackRateIndexOf78OrMoreReachesFullVolumeAtTheFirstStep) {
    // Attack rate 15 is rate index 76 plus the key-scale rate. The first frame
    // at 11025 Hz runs four envelope steps: a rate-76 or -77 attack closes half
    // the distance each step (511 -> 255 -> 127 -> 63 -> 31).
    struct Case {
        bool keyScaleRate;
        int block;
        int number;
        int rateIndex;
        std::int32_t volume;
        std::uint8_t state;
    };
    const Case cases[] = {
        {false, 0, 0x100, 76, 31, envelopeAttack},
        {true, 0, 0x200, 77, 31, envelopeAttack},
        {true, 1, 0x100, 78, 0, envelopeDecay},
        {false, 4, 0x100, 78, 0, envelopeDecay},   // key code 8, top two bits only
        {true, 7, 0x3FF, 91, 0, envelopeDecay},
    };
    for (const Case& c : cases) {
        Restart();
        const Operator op{static_cast<std::uint8_t>(c.keyScaleRate ? 0x31 : 0x21), 0x00, 0xF0, 0xF0, 0};
        SetVoice(0, silent, op);
        SetFrequency(0, c.number, c.block, true);
        Generate(1);
        EXPECT_EQ(Slot(0, 1).volume, c.volume) << "rate index " << c.rateIndex;
        EXPECT_EQ(Slot(0, 1).envelopeState, c.state) << "rate index " << c.rateIndex;
    }
}

TEST_F(FmChipTest, EnvelopeHoldsSustainsAndReleases) {
    struct Case {
        const char* name;
        std::uint8_t characteristic;  // 0x20 bit: sustain hold
        std::uint8_t sustainRelease;
        bool keyOff;
        std::uint8_t state;
        std::int32_t volume;
    };
    // Sustain level 4 is attenuation 64; release rate 8 fades from there to
    // silence in about 0.3 s.
    const Case cases[] = {
        {"held note", 0x21, 0x48, false, envelopeSustain, 64},
        {"unheld note fades while keyed", 0x01, 0x48, false, envelopeSustain, 511},
        {"released note ends", 0x21, 0x48, true, envelopeOff, 511},
        {"release rate 0 holds", 0x21, 0x40, true, envelopeRelease, 64},
    };
    for (const Case& c : cases) {
        Restart();
        SetVoice(0, silent, Operator{c.characteristic, 0x00, 0xFF, c.sustainRelease, 0});
        SetFrequency(0, 580, 4, true);
        Generate(300);
        if (c.keyOff) SetFrequency(0, 580, 4, false);
        Generate(outputRate);
        EXPECT_EQ(Slot(0, 1).envelopeState, c.state) << c.name;
        EXPECT_EQ(Slot(0, 1).volume, c.volume) << c.name;
        EXPECT_EQ(Silent(Generate(1000)), c.volume == 511) << c.name;
    }
}

TEST_F(FmChipTest, EnvelopeRunsAtTheChipClockWhateverTheOutputRate) {
    FM_Reset(0);
    Generate(outputRate);
    EXPECT_NEAR(static_cast<double>(Chip().envelopeCounter), chipClock / 72.0, 2.0);
}

// ---------------------------------------------------------------------------
// Levels and pitch
// ---------------------------------------------------------------------------

TEST_F(FmChipTest, CarrierAtAttenuation384OrMoreIsSilent) {
    // Total level x 4 plus the sustain level the envelope settles at; the
    // decay rate of 15 steps by 4 and lands on the level exactly.
    struct Case {
        int totalLevel;
        int sustainNibble;
        int attenuation;
        bool heard;
    };
    const Case cases[] = {
        {59, 9, 236 + 144, true},
        {60, 9, 240 + 144, false},
        {63, 14, 252 + 224, false},
    };
    for (const Case& c : cases) {
        Restart();
        const Operator carrier{0x21, static_cast<std::uint8_t>(c.totalLevel), 0xFF,
                               static_cast<std::uint8_t>(c.sustainNibble << 4), 0};
        SetVoice(0, silent, carrier);
        SetFrequency(0, 580, 4, true);
        Generate(500);
        ASSERT_EQ(Slot(0, 1).envelopeState, envelopeSustain);
        ASSERT_EQ(Slot(0, 1).totalLevelKeyScaled + Slot(0, 1).volume, c.attenuation);
        EXPECT_EQ(!Silent(Generate(outputRate)), c.heard) << "attenuation " << c.attenuation;
    }
}

TEST_F(FmChipTest, FullLevelChannelsAddUpAndClampToSixteenBits) {
    struct Case {
        int channels;
        Peaks peaks;
    };
    // One sine at full level peaks at 4084 x 4.
    const Case cases[] = {
        {1, {16336, -16336}},
        {2, {32672, -32672}},
        {9, {32767, -32768}},
    };
    for (const Case& c : cases) {
        Restart();
        for (int channel = 0; channel < c.channels; ++channel) SetVoice(channel, silent, fullSine);
        for (int channel = 0; channel < c.channels; ++channel) SetFrequency(channel, 580, 4, true);
        const Peaks peaks = PeaksOf(Generate(outputRate), 100);
        EXPECT_EQ(peaks.max, c.peaks.max) << c.channels << " channels";
        EXPECT_EQ(peaks.min, c.peaks.min) << c.channels << " channels";
    }
}

TEST_F(FmChipTest, VoiceSoundsAtTheChipsPitch) {
    // f x 49716 x multiple / 2^(20 - block) Hz; each case on its own channel.
    struct Case {
        int number;
        int block;
        int multipleNibble;
        double multiple;
    };
    const Case cases[] = {
        {580, 4, 1, 1},   {100, 2, 1, 1},  {686, 5, 1, 1},  {500, 6, 1, 1},  {1023, 3, 1, 1},
        {300, 7, 1, 1},   {580, 4, 0, 0.5}, {580, 3, 2, 2},  {290, 2, 11, 10}, {200, 2, 15, 15},
    };
    int channel = 0;
    for (const Case& c : cases) {
        Restart();
        const Operator carrier{static_cast<std::uint8_t>(0x20 | c.multipleNibble), 0x00, 0xF0, 0x00, 0};
        SetVoice(channel, silent, carrier);
        SetFrequency(channel, c.number, c.block, true);
        const std::vector<std::int16_t> samples = Generate(outputRate * 2 + 1000);
        const double expected = ExpectedPitch(c.number, c.block, c.multiple);
        EXPECT_NEAR(MeasurePitch(samples, outputRate, 1000), expected, expected * 0.005)
            << "f " << c.number << " block " << c.block << " multiple " << c.multiple << " channel " << channel;
        channel = (channel + 1) % fmChannelCount;
    }
}

TEST_F(FmChipTest, ModulatorReachesTheOutputOnlyThroughItsConnection) {
    struct Case {
        int connection;
        const Operator* modulator;
        const Operator* carrier;
        bool heard;
    };
    const Case cases[] = {
        {0, &fullSine, &silent, false},  // modulates a carrier that is not heard
        {1, &fullSine, &silent, true},   // heard on its own
        {0, &silent, &fullSine, true},
    };
    for (const Case& c : cases) {
        Restart();
        SetVoice(0, *c.modulator, *c.carrier, c.connection);
        SetFrequency(0, 580, 4, true);
        EXPECT_EQ(!Silent(Generate(2000)), c.heard) << "connection " << c.connection;
    }
}

TEST_F(FmChipTest, ModulatorChangesTheCarriersWaveNotItsPitch) {
    auto play = [](const Operator& modulator) {
        Restart();
        SetVoice(0, modulator, fullSine, 0);
        SetFrequency(0, 580, 4, true);
        return Generate(outputRate);
    };
    const std::vector<std::int16_t> plain = play(silent);
    const Operator modulator{0x21, 0x28, 0xF0, 0x00, 0};
    const std::vector<std::int16_t> modulated = play(modulator);
    EXPECT_NE(plain, modulated);
    EXPECT_NEAR(MeasurePitch(modulated, outputRate, 100), ExpectedPitch(580, 4, 1), 440 * 0.005);
}

// ---------------------------------------------------------------------------
// Tremolo and vibrato
// ---------------------------------------------------------------------------

TEST_F(FmChipTest, TremoloSwingsTheLevelByItsDepth) {
    // Peak level over short windows across several tremolo cycles: the
    // quietest window against the loudest one. Depth 1 swings by 26 steps of
    // 1/32 octave (2^(-26/32) = 0.57), depth 0 by a quarter of that.
    struct Case {
        bool tremolo;
        bool deep;
        double ratio;
    };
    const Case cases[] = {
        {false, true, 1.0},
        {true, false, 0.878},
        {true, true, 0.570},
    };
    for (const Case& c : cases) {
        Restart();
        Write(0xBD, c.deep ? 0x80 : 0x00);
        SetVoice(0, silent, Operator{static_cast<std::uint8_t>(c.tremolo ? 0xA1 : 0x21), 0x00, 0xF0, 0x00, 0});
        SetFrequency(0, 580, 4, true);
        const std::vector<std::int16_t> samples = Generate(outputRate * 2);
        int loudest = 0;
        int quietest = 1 << 30;
        for (std::size_t begin = 100; begin + 50 <= samples.size(); begin += 50) {
            const int peak = PeaksOf(samples, begin, begin + 50).max;
            loudest = std::max(loudest, peak);
            quietest = std::min(quietest, peak);
        }
        EXPECT_NEAR(static_cast<double>(quietest) / loudest, c.ratio, 0.04)
            << "tremolo " << c.tremolo << " deep " << c.deep;
    }
}

TEST_F(FmChipTest, VibratoSwingsThePitchAroundTheNote) {
    // Frequency over windows shorter than one vibrato step: the highest
    // window against the lowest. At frequency numbers 896..1023 the depth-1
    // swing is +-7 and the depth-0 swing +-3; below 128 there is none. The
    // mean pitch stays on the note, also for numbers near the top of the range.
    struct Case {
        bool vibrato;
        bool deep;
        int number;
        double spread;
    };
    const Case cases[] = {
        {false, true, 1020, 1.0},
        {true, false, 1020, 1023.0 / 1017.0},
        {true, true, 1020, 1027.0 / 1013.0},
        {true, true, 1000, 1007.0 / 993.0},
        {true, true, 100, 1.0},
    };
    for (const Case& c : cases) {
        Restart();
        Write(0xBD, c.deep ? 0x40 : 0x00);
        SetVoice(0, silent, Operator{static_cast<std::uint8_t>(c.vibrato ? 0x61 : 0x21), 0x00, 0xF0, 0x00, 0});
        const int block = c.number < 128 ? 7 : 4;
        SetFrequency(0, c.number, block, true);
        const std::vector<std::int16_t> samples = Generate(outputRate * 2 + 100);
        const double expected = ExpectedPitch(c.number, block, 1);
        EXPECT_NEAR(MeasurePitch(samples, outputRate, 100), expected, expected * 0.005)
            << "number " << c.number << " deep " << c.deep;
        double highest = 0;
        double lowest = 1e9;
        for (std::size_t begin = 100; begin + 110 <= samples.size(); begin += 20) {
            const double pitch = MeasurePitch(samples, outputRate, begin, begin + 110);
            highest = std::max(highest, pitch);
            lowest = std::min(lowest, pitch);
        }
        EXPECT_NEAR(highest / lowest, c.spread, 0.003) << "number " << c.number << " deep " << c.deep;
    }
}

// ---------------------------------------------------------------------------
// Percussion
// ---------------------------------------------------------------------------

TEST_F(FmChipTest, EachDrumSoundsFromItsOwnKey) {
    // Channels 6..8 carry full-level held sines but are never keyed as
    // melodic channels: only the percussion keys can make them sound. The
    // pitched drums sound at double level.
    struct Case {
        const char* drum;
        int value;  // register 0xBD
        bool heard;
        int peak;        // 0: not checked (noise drums)
        double pitch;    // 0: not measured
    };
    const Case cases[] = {
        {"bass drum", 0x30, true, 32672, ExpectedPitch(400, 4, 1)},
        {"hi-hat", 0x21, true, 0, 0},
        {"snare drum", 0x28, true, 32672, 0},
        {"tom drum", 0x24, true, 32672, ExpectedPitch(500, 4, 1)},
        {"cymbal", 0x22, true, 0, 0},
        {"percussion mode, no drum", 0x20, false, 0, 0},
        {"drum keys without percussion mode", 0x1F, false, 0, 0},
    };
    for (const Case& c : cases) {
        Restart();
        for (int channel = 6; channel < 9; ++channel) SetVoice(channel, silent, fullSine, 1);
        SetOperator(ModulatorOffset(7), fullSine);  // hi-hat
        SetOperator(ModulatorOffset(8), fullSine);  // tom drum
        SetFrequency(6, 400, 4, false);
        SetFrequency(7, 450, 4, false);
        SetFrequency(8, 500, 4, false);
        Write(0xBD, c.value);
        const std::vector<std::int16_t> samples = Generate(outputRate);
        EXPECT_EQ(!Silent(samples), c.heard) << c.drum;
        if (c.peak != 0) {
            const Peaks peaks = PeaksOf(samples, 100);
            EXPECT_EQ(peaks.max, c.peak) << c.drum;
            EXPECT_EQ(peaks.min, -c.peak) << c.drum;
        }
        if (c.pitch != 0) {
            EXPECT_NEAR(MeasurePitch(samples, outputRate, 100), c.pitch, c.pitch * 0.005) << c.drum;
        }
    }
}

TEST_F(FmChipTest, BassDrumIsChannelSixAtDoubleLevelWithoutTheModulatorHeard) {
    // With frequency modulation the bass drum is the melodic voice doubled;
    // with the additive connection its modulator is not heard at all, so it
    // is the carrier alone doubled.
    struct Case {
        int connection;
        bool modulatorInMelodicVoice;
    };
    const Case cases[] = {{0, true}, {1, false}};
    const Operator modulator{0x21, 0x08, 0xF0, 0x00, 0};
    const Operator carrier{0x21, 0x02, 0xF4, 0x80, 0};
    for (const Case& c : cases) {
        Restart();
        SetVoice(6, c.modulatorInMelodicVoice ? modulator : silent, carrier, c.connection);
        Write(0xC6, c.connection | 0x06);  // feedback 3
        SetFrequency(6, 400, 4, true);
        const std::vector<std::int16_t> melodic = Generate(3000);

        Restart();
        SetVoice(6, modulator, carrier, c.connection);
        Write(0xC6, c.connection | 0x06);
        SetFrequency(6, 400, 4, false);
        Write(0xBD, 0x30);
        const std::vector<std::int16_t> drum = Generate(3000);

        ASSERT_FALSE(Silent(melodic));
        int mismatches = 0;
        for (std::size_t i = 0; i < drum.size(); ++i) mismatches += drum[i] != 2 * melodic[i];
        EXPECT_EQ(mismatches, 0) << "connection " << c.connection;
    }
}

// ---------------------------------------------------------------------------
// Chips
// ---------------------------------------------------------------------------

TEST_F(FmChipTest, MissingChipIsSilentAndIgnoresWrites) {
    for (int chip : {-1, 1, 1000}) {
        EXPECT_EQ(FM_WriteRegister(chip, 0xB0, 0x3F), 0) << "chip " << chip;
        EXPECT_EQ(FM_Chip(chip), nullptr) << "chip " << chip;
        std::vector<std::int16_t> buffer(64, 1234);
        FM_Generate(chip, buffer.data(), 32);
        EXPECT_TRUE(std::all_of(buffer.begin(), buffer.end(), [](std::int16_t s) { return s == 0; }))
            << "chip " << chip;
    }
    FM_Generate(0, nullptr, 16);  // nothing to write into: nothing happens
    std::vector<std::int16_t> buffer(4, 1234);
    FM_Generate(0, buffer.data(), 0);
    EXPECT_EQ(buffer, std::vector<std::int16_t>(4, 1234));
}

TEST_F(FmChipTest, SecondCreateChangesNothing) {
    EXPECT_EQ(FM_Create(1, chipClock, 22050), -1);
    EXPECT_EQ(fmChipCount, 1);
    EXPECT_EQ(Chip().rate, static_cast<std::uint32_t>(outputRate));
}

// Creation in a fresh process: a count below 1 makes nothing; the first real
// creation holds its own rate, and the pitch follows it.
TEST(FmChipCreateTest, CreatesChipsOnceAtTheirRate) {
    EXPECT_EXIT(
        {
            bool ok = true;
            auto check = [&ok](bool condition, const char* what) {
                if (!condition) std::fprintf(stderr, "failed: %s\n", what);
                ok = ok && condition;
            };
            check(FM_Create(0, chipClock, 22050) == 0 && fmChipCount == 0, "count 0 makes nothing");
            check(FM_Create(1, chipClock, 22050) == 0 && fmChipCount == 1, "first creation");
            check(FM_Chip(0) != nullptr && FM_Chip(0)->rate == 22050, "rate kept");
            SetVoice(0, silent, fullSine);
            SetFrequency(0, 580, 4, true);
            const double pitch = MeasurePitch(Generate(22050 * 2), 22050, 200);
            const double expected = ExpectedPitch(580, 4, 1);
            check(pitch > expected * 0.995 && pitch < expected * 1.005, "pitch at 22050 Hz");
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
