// The stock set's sound as the game will meet it: effects the sound manager
// accepts (non-empty, a real instrument, priorities in a sensible order),
// music the hook can loop forever without a hung note or a write to the
// effects' channel, digitized sounds that are heard and do not clip, all the
// same on every build. Also the two notations the sound is written in: the
// effects' steps and the tracker's songs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <set>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "mkdata/audio/audio.h"
#include "mkdata/audio/compose.h"
#include "mkdata/audio/fmeffects.h"
#include "mkdata/audio/opl.h"
#include "mkdata/audio/preview.h"
#include "mkdata/audio/synth.h"
#include "sound/musichook.h"
#include "sound/sound_fixture.h"
#include "support/program.h"

namespace {

const stock::AudioSet& Stock() {
    static const stock::AudioSet set = stock::BuildAudio();
    return set;
}

// The frequency a channel sounds at for a frequency number and block, in hertz.
double ChipHertz(int fnum, int block) { return fnum * (3579545.0 / 72.0) / std::pow(2.0, 20 - block); }

int NearestNote(double hertz) { return static_cast<int>(std::lround(69 + 12 * std::log2(hertz / 440.0))); }

// --- Pitch ----------------------------------------------------------------------------

TEST(StockPitch, NotesBecomeTheFrequencyNumbersOfTheirPitch) {
    struct Case {
        const char* note;
        int expectedFnum, expectedBlock;  // for music (10-bit numbers)
    };
    const Case cases[] = {
        {"A4", 580, 4},   // 440 Hz
        {"C4", 690, 3},   // 261.6 Hz, the lowest block that holds it
        {"B3", 651, 3},
        {"C2", 690, 1},
        {"Bb5", 615, 5},  // flats name the same keys as sharps
        {"A#5", 615, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        const auto pitch = stock::opl::PitchFor(stock::opl::NoteMillihertz(stock::opl::NoteNumber(c.note)));
        EXPECT_EQ(pitch.fnum, c.expectedFnum);
        EXPECT_EQ(pitch.block, c.expectedBlock);
    }
    // Every note the songs can use sounds within a twentieth of a semitone.
    for (int note = 24; note <= 96; ++note) {
        const auto pitch = stock::opl::PitchFor(stock::opl::NoteMillihertz(note));
        const double cents = 1200 * std::log2(ChipHertz(pitch.fnum, pitch.block) / (440.0 * std::pow(2.0, (note - 69) / 12.0)));
        EXPECT_LT(std::abs(cents), 5.0) << "note " << note;
    }
    EXPECT_EQ(stock::opl::NoteNumber("H4"), -1);
    EXPECT_EQ(stock::opl::NoteNumber("C#"), -1);
}

// --- The effects' step notation ---------------------------------------------------------

TEST(EffectSteps, NotesRestsGlidesNoiseAndRepeats) {
    const std::int64_t c4 = stock::opl::NoteMillihertz(60), fSharp4 = stock::opl::NoteMillihertz(66),
                       c5 = stock::opl::NoteMillihertz(72), e5 = stock::opl::NoteMillihertz(76);
    struct Case {
        const char* text;
        std::vector<std::int64_t> expected;
    };
    const Case cases[] = {
        {"C5*3", {c5, c5, c5}},
        {"C5*1 .*2 C4*1", {c5, 0, 0, c4}},
        {"C4>C5*3", {c4, fSharp4, c5}},  // glides run evenly in pitch
        {"(E5*1 .*1)x2 C4*1", {e5, 0, e5, 0, c4}},
        {"  C4*1   C5*1 ", {c4, c5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(stock::ParseEffectSteps(c.text, 1), c.expected);
    }

    // Noise stays within its range and follows its seed.
    const auto noise = stock::ParseEffectSteps("C4~C5*200", 7);
    ASSERT_EQ(noise.size(), 200u);
    EXPECT_TRUE(std::all_of(noise.begin(), noise.end(), [&](std::int64_t f) { return f >= c4 && f <= c5; }));
    EXPECT_GT(std::set<std::int64_t>(noise.begin(), noise.end()).size(), 50u);
    EXPECT_EQ(stock::ParseEffectSteps("C4~C5*200", 7), noise);
    EXPECT_NE(stock::ParseEffectSteps("C4~C5*200", 8), noise);
}

TEST(EffectStepsDeathTest, AMalformedTextStopsTheBuilderNamingIt) {
    EXPECT_EXIT(stock::ParseEffectSteps("C5*2 X9*1", 1), testing::ExitedWithCode(2), "\"C5\\*2 X9\\*1\": bad note");
    EXPECT_EXIT(stock::ParseEffectSteps("(C5*2 .*1", 1), testing::ExitedWithCode(2), "unclosed");
    EXPECT_EXIT(stock::ParseEffectSteps("C5", 1), testing::ExitedWithCode(2), "expected '\\*'");
}

// --- Effects ----------------------------------------------------------------------------------

TEST(StockEffects, EveryEffectIsARealInstrumentWithNotesInOneBlock) {
    for (int i = 0; i < 87; ++i) {
        SCOPED_TRACE("FM effect " + std::to_string(i));
        const bk::FMEffect& e = Stock().fm[static_cast<std::size_t>(i)];
        ASSERT_FALSE(e.notes.empty());
        EXPECT_LE(e.notes.size(), 280u) << "longer than two seconds";
        EXPECT_TRUE(std::any_of(e.notes.begin(), e.notes.end(), [](std::uint8_t n) { return n != 0; }));
        // The sound manager refuses an instrument whose sustain/release bytes are both 0.
        EXPECT_TRUE(e.instrument[6] != 0 || e.instrument[7] != 0);
        EXPECT_LE(e.instrument[8], 3);  // waveforms
        EXPECT_LE(e.instrument[9], 3);
        for (int k = 11; k < 16; ++k) EXPECT_EQ(e.instrument[static_cast<std::size_t>(k)], 0);
        EXPECT_LE(e.block, 7);
        EXPECT_GE(e.priority, 1);
        EXPECT_LE(e.priority, 100);
        // A sounding step's pitch is real: at least 20 Hz, never a near-zero number.
        for (std::uint8_t n : e.notes) {
            if (n == 0) continue;
            EXPECT_GE(ChipHertz(n, e.block), 20.0);
        }

        const bk::ToneEffect& t = Stock().tone[static_cast<std::size_t>(i)];
        EXPECT_EQ(t.priority, e.priority);
        ASSERT_EQ(t.data.size(), e.notes.size());
        for (std::size_t s = 0; s < t.data.size(); ++s) EXPECT_EQ(t.data[s] == 0, e.notes[s] == 0);
    }
}

TEST(StockEffects, PrioritiesRankWhatMatters) {
    struct Case {
        int higher, lower;
        const char* why;
    };
    const Case cases[] = {
        {9, 22, "the player's death above an enemy's"},
        {9, 86, "the player's death above a blast"},
        {22, 24, "a death above a shot"},
        {50, 22, "a boss's death above a soldier's"},
        {24, 31, "the pistol above picking up a clip"},
        {58, 35, "an enemy shot above treasure"},
        {11, 12, "the gatling gun above a key"},
        {26, 33, "the machine gun above food"},
        {21, 34, "an alert above a medkit"},
        {35, 18, "treasure above a door"},
        {31, 70, "a pickup above a footstep"},
        {33, 4, "a pickup above a menu move"},
        {40, 21, "the exit switch above an alert"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_GT(Stock().fm[static_cast<std::size_t>(c.higher)].priority,
                  Stock().fm[static_cast<std::size_t>(c.lower)].priority);
    }
}

// --- Music ----------------------------------------------------------------------------------------

// Registers a track may write: operators and channels 1..8 and the
// percussion register. Channel 0 belongs to the sound effects.
bool MusicMayWrite(int reg) {
    static constexpr int kSlotOffsets[] = {1, 2, 4, 5, 8, 9, 10, 11, 12, 13, 16, 17, 18, 19, 20, 21};
    for (int base : {0x20, 0x40, 0x60, 0x80, 0xE0})
        for (int offset : kSlotOffsets)
            if (reg == base + offset) return true;
    return (reg >= 0xA1 && reg <= 0xA8) || (reg >= 0xB1 && reg <= 0xB8) || (reg >= 0xC1 && reg <= 0xC8) || reg == 0xBD;
}

struct KeyOn {
    long tick;
    int note;
};

// The channel an operator register's offset belongs to.
int SlotChannel(int offset) { return offset % 8 % 3 + offset / 8 * 3; }

// Plays a track's list once the way the music hook does and keeps account
// of the keys; faults are reported as test failures.
std::vector<KeyOn> PlayOnce(const bk::MusicTrack& track, long& loopTicks) {
    std::array<bool, 9> keyed{};
    std::array<int, 9> fnumLow{};
    std::array<std::set<int>, 9> instrumentWrites;
    int percussion = 0;
    std::vector<KeyOn> ons;
    long tick = 0;
    for (const bk::MusicEvent& e : track.events) {
        EXPECT_TRUE(MusicMayWrite(e.reg)) << "register 0x" << std::hex << int{e.reg} << " at tick " << std::dec << tick;
        const int ch = e.reg & 0x0F;
        if (e.reg >= 0x20 && e.reg < 0xA0)
            instrumentWrites[static_cast<std::size_t>(SlotChannel(e.reg & 0x1F))].insert(e.reg & 0xE0);
        if (e.reg >= 0xA1 && e.reg <= 0xA8) fnumLow[static_cast<std::size_t>(ch)] = e.value;
        if (e.reg >= 0xB1 && e.reg <= 0xB8) {
            const bool on = e.value & 0x20;
            EXPECT_FALSE(on && keyed[static_cast<std::size_t>(ch)]) << "channel " << ch << " keyed twice at tick " << tick;
            if (on) {
                // The channel has its instrument before it sounds.
                EXPECT_EQ(instrumentWrites[static_cast<std::size_t>(ch)].size(), 4u) << "channel " << ch;
                const int fnum = fnumLow[static_cast<std::size_t>(ch)] | ((e.value & 3) << 8);
                ons.push_back({tick, NearestNote(ChipHertz(fnum, (e.value >> 2) & 7))});
            }
            keyed[static_cast<std::size_t>(ch)] = on;
        }
        if (e.reg == 0xBD) {
            if (e.value & ~percussion & 0x1F) ons.push_back({tick, -1});
            percussion = e.value & 0x1F;
        }
        tick += e.delay;
    }
    for (int ch = 1; ch <= 8; ++ch) EXPECT_FALSE(keyed[static_cast<std::size_t>(ch)]) << "channel " << ch << " hangs at the loop";
    // The game starts the list again on the tick after its last event, so
    // the list's length is the loop's only when that event's delay is 1.
    EXPECT_EQ(track.events.back().delay, 1) << "the loop comes back early";
    EXPECT_EQ(percussion, 0) << "a drum hangs at the loop";
    loopTicks = tick;
    return ons;
}

TEST(StockMusic, EveryTrackLoopsCleanlyWithinBounds) {
    ASSERT_GE(Stock().music.size(), 27u);
    for (std::size_t n = 0; n < Stock().music.size(); ++n) {
        SCOPED_TRACE("track " + std::to_string(n));
        const bk::MusicTrack& track = Stock().music[n];
        ASSERT_FALSE(track.events.empty());
        EXPECT_LE(track.events.size() * 4, 65535u) << "the list's length must fit its 16-bit field";
        long loopTicks = 0;
        const auto ons = PlayOnce(track, loopTicks);
        EXPECT_GE(loopTicks, 30 * 700);
        EXPECT_LE(loopTicks, 120 * 700);
        EXPECT_GT(ons.size(), 100u);
    }
}

TEST(StockMusic, TracksKeepToAKeyAndASteadyBeat) {
    // Major and minor (with both sevenths, as minor melodies use them).
    const std::vector<std::vector<int>> scales = {{0, 2, 4, 5, 7, 9, 11}, {0, 2, 3, 5, 7, 8, 10, 11}};
    for (std::size_t n = 0; n < Stock().music.size(); ++n) {
        SCOPED_TRACE("track " + std::to_string(n));
        long loopTicks = 0;
        const auto ons = PlayOnce(Stock().music[n], loopTicks);
        std::array<int, 12> histogram{};
        int pitched = 0;
        long grid = 0;
        for (const KeyOn& k : ons) {
            grid = std::gcd(grid, k.tick);
            if (k.note >= 0) ++histogram[static_cast<std::size_t>(k.note % 12)], ++pitched;
        }
        int best = 0;
        for (int tonic = 0; tonic < 12; ++tonic)
            for (const auto& scale : scales) {
                int in = 0;
                for (int degree : scale) in += histogram[static_cast<std::size_t>((tonic + degree) % 12)];
                best = std::max(best, in);
            }
        EXPECT_GE(best * 100, pitched * 90) << "notes outside any one key";
        // Every note and drum starts on one grid of at least a 1/12 s step.
        EXPECT_GE(grid, 58);
    }
}

// --- The tracker ------------------------------------------------------------------------------------

const stock::opl::Patch kTestPatch = {
    .modulator = {.multiple = 1, .level = 20, .release = 5},
    .carrier = {.multiple = 1, .level = 0, .release = 5}};
const stock::music::Groove kTestGroove = {"R.......", "", "", "", "", "", "", ""};

TEST(Tracker, NotesKeyOnAtTheirStepAndOffBeforeTheNext) {
    const stock::music::Song song = {
        "test", 10, 8, {&kTestPatch}, {}, {&kTestPatch}, {}, {}, &kTestGroove, nullptr,
        {{'A', "C Am", "C5:2 E5:2 -:2 G5:1 ~:1 | A4:8", ""}}, "A"};
    const bk::MusicTrack track = stock::music::Arrange(song);
    EXPECT_EQ(stock::music::LoopTicks(track), 160);
    // The list ends one tick before the loop's end with a write that changes
    // nothing, so the game, which loops right after the last event, keeps time.
    ASSERT_FALSE(track.events.empty());
    EXPECT_EQ(track.events.back().reg, 0xBD);
    EXPECT_EQ(track.events.back().value, 0);
    EXPECT_EQ(track.events.back().delay, 1);

    struct Change {
        long tick;
        int channel;
        bool on;
        int note;
    };
    std::vector<Change> changes;
    std::array<int, 9> fnumLow{};
    long tick = 0;
    for (const auto& e : track.events) {
        if (e.reg >= 0xA1 && e.reg <= 0xA8) fnumLow[e.reg & 15] = e.value;
        if (e.reg >= 0xB1 && e.reg <= 0xB8) {
            const int fnum = fnumLow[e.reg & 15] | ((e.value & 3) << 8);
            changes.push_back({tick, e.reg & 15, (e.value & 0x20) != 0, NearestNote(ChipHertz(fnum, (e.value >> 2) & 7))});
        }
        tick += e.delay;
    }
    // The lead on channel 1, keys off one tick-gap (2 ticks at 10 a step)
    // before the note's end; the bass (root of each bar) on channel 2.
    const std::vector<Change> expected = {
        {0, 1, true, 72},    {0, 2, true, 36},    {18, 1, false, 72}, {20, 1, true, 76},  {38, 1, false, 76},
        {60, 1, true, 79},   {78, 1, false, 79},  {78, 2, false, 36}, {80, 1, true, 69},  {80, 2, true, 45},
        {158, 1, false, 69}, {158, 2, false, 45},
    };
    ASSERT_EQ(changes.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("change " + std::to_string(i));
        EXPECT_EQ(changes[i].tick, expected[i].tick);
        EXPECT_EQ(changes[i].on, expected[i].on);
        EXPECT_EQ(changes[i].note, expected[i].note);
    }
}

TEST(TrackerDeathTest, ASheetThatDoesNotAddUpStopsTheBuilderNamingTheSong) {
    const stock::music::Song shortBar = {
        "short bar", 10, 8, {&kTestPatch}, {}, {&kTestPatch}, {}, {}, &kTestGroove, nullptr,
        {{'A', "C C", "C5:4 | E5:8 | G5:4", ""}}, "A"};
    EXPECT_EXIT(stock::music::Arrange(shortBar), testing::ExitedWithCode(2), "\"short bar\": a bar line after 4 steps");
    const stock::music::Song badChord = {
        "bad chord", 10, 8, {&kTestPatch}, {}, {&kTestPatch}, {}, {}, &kTestGroove, nullptr,
        {{'A', "C Cmaj13", "", ""}}, "A"};
    EXPECT_EXIT(stock::music::Arrange(badChord), testing::ExitedWithCode(2), "unknown chord \"Cmaj13\"");
    const stock::music::Song noSection = {
        "no section", 10, 8, {&kTestPatch}, {}, {&kTestPatch}, {}, {}, &kTestGroove, nullptr,
        {{'A', "C", "", ""}}, "AB"};
    EXPECT_EXIT(stock::music::Arrange(noSection), testing::ExitedWithCode(2), "missing section B");
}

// --- Digitized sounds -----------------------------------------------------------------------------------

TEST(StockDigitized, FiftySoundsHeardWhole) {
    const auto& sounds = Stock().digitized;
    ASSERT_EQ(sounds.size(), 50u);
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        SCOPED_TRACE("digitized sound " + std::to_string(i));
        const auto& s = sounds[i].samples;
        EXPECT_GE(s.size(), 704u);   // 0.1 s at 7042 Hz
        EXPECT_LE(s.size(), 10563u); // 1.5 s
        ASSERT_FALSE(s.empty());
        int peak = 0;
        double energy = 0;
        for (std::uint8_t v : s) {
            peak = std::max(peak, std::abs(v - 128));
            energy += double(v - 128) * (v - 128);
        }
        // Levels run from half the full level up (the headroom the mixer
        // needs keeps the full level itself well inside the 8-bit range).
        EXPECT_GE(peak, stock::synth::kFullLevelPeak / 2) << "too quiet";
        EXPECT_LE(peak, stock::synth::kFullLevelPeak) << "louder than the full level";
        EXPECT_GE(std::sqrt(energy / s.size()), stock::synth::kFullLevelPeak / 16.0) << "mostly silence";
        // Not clipped: the 8-bit range's ends never reached.
        EXPECT_TRUE(std::none_of(s.begin(), s.end(), [](std::uint8_t v) { return v == 0 || v == 255; }));
        // Starts and ends at silence, so nothing clicks.
        EXPECT_LE(std::abs(s.front() - 128), 2);
        EXPECT_LE(std::abs(s.back() - 128), 2);
    }
}

TEST(StockDigitized, NoTwoSoundsAlike) {
    const auto& sounds = Stock().digitized;
    for (std::size_t i = 0; i < sounds.size(); ++i)
        for (std::size_t j = i + 1; j < sounds.size(); ++j) {
            const auto& a = sounds[i].samples;
            const auto& b = sounds[j].samples;
            const std::size_t n = std::min(a.size(), b.size());
            double difference = 0;
            for (std::size_t k = 0; k < n; ++k) difference += std::abs(a[k] - b[k]);
            // A thirtieth of the full level on average, sample by sample.
            EXPECT_GT(difference / n, stock::synth::kFullLevelPeak / 30.0) << "digitized sounds " << i << " and " << j;
        }
}

// --- Previews ---------------------------------------------------------------------------------------------

std::uint32_t LittleEndian(const std::string& bytes, std::size_t at, int size) {
    std::uint32_t v = 0;
    for (int k = size - 1; k >= 0; --k) v = v << 8 | static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(k)]);
    return v;
}

TEST(StockAudioPreview, WavFilesOfTheDigitizedSoundsTheEffectsAndEachLoop) {
    ScratchDir dir;
    // The FM renderings play on the program's one chip: render in a child
    // process, so that this one keeps no chip for the tests that make theirs.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        stock::WriteAudioPreviews(Stock(), dir.path());
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    struct Case {
        std::string file;
        std::uint32_t rate, bits;
    };
    const Case cases[] = {
        {"digitized_00.wav", 7042, 8}, {"digitized_39.wav", 7042, 8}, {"digitized_49.wav", 7042, 8},
        {"fm_09.wav", 11025, 16},      {"fm_86.wav", 11025, 16},      {"music_07.wav", 11025, 16},
        {"music_26.wav", 11025, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(dir.Exists(c.file));
        const std::string wav = dir.Read(c.file);
        ASSERT_GE(wav.size(), 44u);
        EXPECT_EQ(wav.substr(0, 4), "RIFF");
        EXPECT_EQ(LittleEndian(wav, 4, 4), wav.size() - 8);
        EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
        EXPECT_EQ(LittleEndian(wav, 24, 4), c.rate);
        EXPECT_EQ(LittleEndian(wav, 34, 2), c.bits);
        const std::uint32_t size = LittleEndian(wav, 40, 4);
        ASSERT_LE(44 + std::size_t{size}, wav.size());
        // Something is heard.
        int peak = 0;
        for (std::size_t i = 44; i + c.bits / 8 <= 44 + size; i += c.bits / 8) {
            const int v = c.bits == 8 ? static_cast<std::uint8_t>(wav[i]) - 128
                                      : static_cast<std::int16_t>(LittleEndian(wav, i, 2));
            peak = std::max(peak, std::abs(v));
        }
        EXPECT_GT(peak, c.bits == 8 ? stock::synth::kFullLevelPeak / 2 : 1000);
    }
    // The digitized copies are the page samples themselves.
    const auto& samples = Stock().digitized[39].samples;
    EXPECT_EQ(dir.Read("digitized_39.wav").substr(44, samples.size()), std::string(samples.begin(), samples.end()));
    // A track's copy is one loop and two seconds more, at the game's 15 samples a tick.
    long loopTicks = 0;
    PlayOnce(Stock().music[7], loopTicks);
    EXPECT_EQ(LittleEndian(dir.Read("music_07.wav"), 40, 4), std::uint32_t((loopTicks + 1400) * 15 * 2));
    EXPECT_FALSE(dir.Exists("digitized_50.wav"));
    EXPECT_FALSE(dir.Exists("fm_87.wav"));
    EXPECT_FALSE(dir.Exists("music_27.wav"));
}

// --- Determinism ---------------------------------------------------------------------------------------

TEST(StockAudio, TheSameBytesOnEveryBuild) {
    const stock::AudioSet again = stock::BuildAudio();
    const stock::AudioSet& first = Stock();
    for (std::size_t i = 0; i < 87; ++i) {
        EXPECT_EQ(again.fm[i].notes, first.fm[i].notes);
        EXPECT_EQ(again.fm[i].instrument, first.fm[i].instrument);
        EXPECT_EQ(again.tone[i].data, first.tone[i].data);
    }
    ASSERT_EQ(again.music.size(), first.music.size());
    for (std::size_t n = 0; n < first.music.size(); ++n) {
        ASSERT_EQ(again.music[n].events.size(), first.music[n].events.size());
        for (std::size_t k = 0; k < first.music[n].events.size(); ++k) {
            const auto& x = again.music[n].events[k];
            const auto& y = first.music[n].events[k];
            ASSERT_TRUE(x.reg == y.reg && x.value == y.value && x.delay == y.delay) << "track " << n << " event " << k;
        }
    }
    ASSERT_EQ(again.digitized.size(), first.digitized.size());
    for (std::size_t i = 0; i < first.digitized.size(); ++i) EXPECT_EQ(again.digitized[i].samples, first.digitized[i].samples);
}

}  // namespace

// --- Headroom -----------------------------------------------------------------------
//
// The stock sound played through the sound manager itself: the mixer mixes
// the digitized channels at full volume and adds the music hook's output,
// clipping the sum. The loudest planned moment is four digitized sounds
// starting on the same sample (the player's weapon on its reserved channel
// and three weapons or cries of enemies on the shared ones) over the music
// at its loudest. The music's peak over a whole loop of every track is added
// to the peak of each four-sound mix, a bound for any moment the two meet,
// and the bound must stay below full scale.

namespace {

class StockMix : public SoundTest {
protected:
    soundtest::SoundSet MakeSet() override {
        soundtest::SoundSet set;
        set.pages.walls.resize(1);
        set.pages.sounds = Stock().digitized;
        set.audio.tone = Stock().tone;
        set.audio.fm = Stock().fm;
        set.audio.music = Stock().music;
        return set;
    }

    // The loudest sample of a whole loop of the track (and a second of its
    // way back into it), from the hook as the mixer calls it.
    int MusicPeak(int track) {
        int ticks = 700;
        for (const bk::MusicEvent& e : Stock().music[static_cast<std::size_t>(track)].events) ticks += e.delay;
        SD_PlayMusic(kMusicStart + track);
        std::vector<std::int16_t> buffer(2 * 128);
        int peak = 0;
        for (long frames = 0; frames < long{ticks} * soundtest::kTicks; frames += 128) {
            SD_MusicHook(nullptr, reinterpret_cast<std::uint8_t*>(buffer.data()), 4 * 128);
            for (std::int16_t v : buffer) peak = std::max(peak, std::abs(int{v}));
        }
        SD_PauseMusic();
        CA_FreeAudioChunk(kMusicStart + track);
        return peak;
    }

    // The peak of these digitized sounds started on the same sample: the sum
    // of the sound manager's converted images, as the mixer adds them at full
    // volume before any clipping.
    static int SumPeak(const std::vector<int>& sounds) {
        std::vector<long> sum;
        for (int index : sounds) {
            const std::uint8_t* wav = soundBuffers[index];
            if (wav == nullptr) {
                ADD_FAILURE() << "sound " << index << " not converted";
                continue;
            }
            const std::uint32_t count = (wav[40] | wav[41] << 8 | wav[42] << 16 | std::uint32_t{wav[43]} << 24) / 2;
            if (sum.size() < count) sum.resize(count);
            for (std::uint32_t i = 0; i < count; ++i)
                sum[i] += static_cast<std::int16_t>(wav[44 + 2 * i] | wav[45 + 2 * i] << 8);
        }
        long peak = 0;
        for (long v : sum) peak = std::max(peak, std::abs(v));
        return static_cast<int>(peak);
    }

    // The peak of what the mixer hands the device when these sounds start
    // together over silence (clipped, so full scale tells of clipping).
    int RecordedPeak(const std::vector<int>& sounds) {
        for (int index : sounds) EXPECT_GT(SD_PlayDigitized(index, 0, 0), -1) << index;
        soundtest::MixRecorder recorder;
        recorder.Start();
        RunMixer();
        EXPECT_TRUE(soundtest::WaitUntil([] { return Mix_Playing(-1) == 0; }));
        SDL_PauseAudio(1);
        recorder.Stop();
        int peak = 0;
        for (std::int16_t v : recorder.Samples()) peak = std::max(peak, std::abs(int{v}));
        return peak;
    }
};

double Dbfs(int peak) { return 20 * std::log10(std::max(peak, 1) / 32768.0); }

TEST_F(StockMix, TheLoudestPlannedMomentStaysBelowFullScale) {
    SetModes(2, 2, 1);
    int music = 0, loudestTrack = 0;
    for (int track = 0; track < static_cast<int>(Stock().music.size()); ++track) {
        const int peak = MusicPeak(track);
        if (peak > music) music = peak, loudestTrack = track;
    }

    // Digitized sound numbers: 4 machine gun, 5 pistol, 6 gatling gun (the
    // player's), 21 soldier shot, 11 gunner shot, 10 boss shot, 0 rifleman
    // alert, 12 rifleman death, 9 warlord death, 1 hound bark, 29 hound bite.
    struct Moment {
        const char* what;
        std::vector<int> sounds;
    };
    const Moment moments[] = {
        {"gatling gun, two soldiers firing, a death cry", {6, 21, 21, 12}},
        {"machine gun, a gunner and a soldier firing, an alert", {4, 11, 21, 0}},
        {"pistol, the boss firing, its death cry, a soldier firing", {5, 10, 9, 21}},
        {"gatling gun, a hound barking and biting, a soldier firing", {6, 1, 29, 21}},
    };
    int worst = 0;
    for (const Moment& m : moments) {
        // The mixer converts the images to the device's rate, which may move
        // a peak a little: the larger of the two counts.
        const int digitized = std::max(SumPeak(m.sounds), RecordedPeak(m.sounds));
        const int bound = digitized + music;
        worst = std::max(worst, bound);
        EXPECT_LT(bound, 32767) << m.what << ": digitized peak " << digitized << " + music peak " << music;
        std::printf("headroom: %s: digitized %d (%.1f dBFS), with the music %d (%.1f dBFS)\n", m.what,
                    digitized, Dbfs(digitized), bound, Dbfs(bound));
    }
    std::printf("headroom: music peak %d (%.1f dBFS, track %d); loudest planned mix %d (%.1f dBFS)\n", music,
                Dbfs(music), loudestTrack, worst, Dbfs(worst));
}

}  // namespace
