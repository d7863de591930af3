// Arranging a song sheet into a loop of FM register writes (see compose.h).
//
// The data flows in three stages:
//   1. reading ...... chord charts and melodies become chord spans and notes
//                     (in steps, per section);
//   2. arranging .... the groove turns the chord spans into bass, chord,
//                     arpeggio and drum notes; sections are laid end to end
//                     in the order of the form;
//   3. writing ...... every note becomes a key-on and a key-off on its
//                     channel at tick times, the drums become writes of the
//                     percussion register, and the sorted writes become the
//                     game's events with their delays.
#include "mkdata/audio/compose.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace stock::music {
namespace {

[[noreturn]] void Fail(const Song& song, const std::string& why) {
    std::fprintf(stderr, "mkdata: song \"%s\": %s\n", song.title, why.c_str());
    std::exit(2);
}

std::vector<std::string_view> Tokens(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ') ++i;
        std::size_t j = i;
        while (j < text.size() && text[j] != ' ') ++j;
        if (j > i) out.push_back(text.substr(i, j - i));
        i = j;
    }
    return out;
}

// --- 1. Reading -------------------------------------------------------------------

struct Note {
    int start;   // step
    int length;  // steps
    int pitch;   // note number
};

struct Chord {
    int start, length;          // steps
    int root;                   // pitch class 0..11
    int bass;                   // pitch class of the bass note
    std::vector<int> intervals; // from the root, ascending, root first
};

int PitchClass(std::string_view name, std::size_t& used) {
    static constexpr int kLetters[7] = {9, 11, 0, 2, 4, 5, 7};
    if (name.empty() || name[0] < 'A' || name[0] > 'G') return -1;
    int pc = kLetters[name[0] - 'A'];
    used = 1;
    if (name.size() > 1 && name[1] == '#') pc += 1, used = 2;
    else if (name.size() > 1 && name[1] == 'b') pc += 11, used = 2;
    return pc % 12;
}

std::optional<Chord> ReadChord(std::string_view token) {
    static const std::map<std::string_view, std::vector<int>> kQualities = {
        {"", {0, 4, 7}},        {"m", {0, 3, 7}},        {"7", {0, 4, 7, 10}},   {"m7", {0, 3, 7, 10}},
        {"maj7", {0, 4, 7, 11}}, {"dim", {0, 3, 6}},     {"aug", {0, 4, 8}},     {"sus4", {0, 5, 7}},
        {"sus2", {0, 2, 7}},    {"5", {0, 7}},           {"6", {0, 4, 7, 9}},    {"m6", {0, 3, 7, 9}},
    };
    Chord c{};
    std::size_t used = 0;
    c.root = PitchClass(token, used);
    if (c.root < 0) return std::nullopt;
    std::string_view rest = token.substr(used);
    c.bass = c.root;
    if (const auto slash = rest.find('/'); slash != std::string_view::npos) {
        std::size_t bassUsed = 0;
        c.bass = PitchClass(rest.substr(slash + 1), bassUsed);
        if (c.bass < 0 || slash + 1 + bassUsed != rest.size()) return std::nullopt;
        rest = rest.substr(0, slash);
    }
    const auto quality = kQualities.find(rest);
    if (quality == kQualities.end()) return std::nullopt;
    c.intervals = quality->second;
    return c;
}

std::vector<Chord> ReadChords(const Song& song, const Section& section) {
    std::vector<Chord> chords;
    int bar = 0;
    for (std::string_view token : Tokens(section.chords)) {
        std::vector<std::string_view> parts;
        for (std::size_t i = 0; i <= token.size();) {
            const std::size_t comma = std::min(token.find(',', i), token.size());
            parts.push_back(token.substr(i, comma - i));
            i = comma + 1;
        }
        const int n = static_cast<int>(parts.size());
        if (song.stepsPerBar % n != 0) Fail(song, "a bar cannot be split into " + std::to_string(n) + " chords");
        for (int k = 0; k < n; ++k) {
            auto chord = ReadChord(parts[static_cast<std::size_t>(k)]);
            if (!chord) Fail(song, "unknown chord \"" + std::string(parts[static_cast<std::size_t>(k)]) + "\"");
            chord->start = bar * song.stepsPerBar + k * song.stepsPerBar / n;
            chord->length = song.stepsPerBar / n;
            chords.push_back(*chord);
        }
        ++bar;
    }
    if (chords.empty()) Fail(song, std::string("section ") + section.name + " has no chords");
    return chords;
}

// Notes of a melody line; the line must fill exactly `bars` bars.
std::vector<Note> ReadLine(const Song& song, std::string_view text, int bars) {
    std::vector<Note> notes;
    if (text.empty()) return notes;
    int step = 0, length = 4;
    bool lastWasNote = false;
    for (std::string_view token : Tokens(text)) {
        if (token == "|") {
            if (step % song.stepsPerBar != 0)
                Fail(song, "a bar line after " + std::to_string(step) + " steps in \"" + std::string(text) + "\"");
            continue;
        }
        std::string_view name = token;
        if (const auto colon = token.find(':'); colon != std::string_view::npos) {
            name = token.substr(0, colon);
            const std::string count(token.substr(colon + 1));
            length = std::atoi(count.c_str());
            if (length <= 0) Fail(song, "bad length in \"" + std::string(token) + "\"");
        }
        if (name == "-") {
            lastWasNote = false;
        } else if (name == "~") {
            if (lastWasNote) notes.back().length += length;
        } else {
            const int pitch = opl::NoteNumber(name);
            if (pitch < 0) Fail(song, "bad note \"" + std::string(token) + "\"");
            notes.push_back({step, length, pitch});
            lastWasNote = true;
        }
        step += length;
    }
    if (step != bars * song.stepsPerBar)
        Fail(song, "a line of " + std::to_string(step) + " steps in " + std::to_string(bars) + " bars: \"" +
                       std::string(text) + "\"");
    return notes;
}

// --- 2. Arranging -----------------------------------------------------------------

const Chord& ChordAt(const std::vector<Chord>& chords, int step) {
    for (const Chord& c : chords)
        if (step >= c.start && step < c.start + c.length) return c;
    return chords.back();
}

// Runs a one-bar pattern over a section. pitchFor gives the note for a
// pattern character and the chord (or -1 when the character is not a note);
// a '.' that meets a chord change strikes the new chord with the last
// character. Each note ends at a '-', at the next note or at the bar's end.
template <typename PitchFor>
std::vector<Note> RunPattern(const Song& song, std::string_view pattern, const std::vector<Chord>& chords, int bars,
                             PitchFor pitchFor) {
    std::vector<Note> notes;
    if (pattern.empty()) return notes;
    if (static_cast<int>(pattern.size()) != song.stepsPerBar)
        Fail(song, "a groove pattern of " + std::to_string(pattern.size()) + " steps: \"" + std::string(pattern) + "\"");
    for (int bar = 0; bar < bars; ++bar) {
        std::optional<Note> open;
        char lastChar = 0;
        const Chord* lastChord = nullptr;
        auto close = [&](int step) {
            if (open) {
                open->length = step - open->start;
                notes.push_back(*open);
                open.reset();
            }
        };
        for (int s = 0; s < song.stepsPerBar; ++s) {
            const int step = bar * song.stepsPerBar + s;
            const Chord& chord = ChordAt(chords, step);
            char ch = pattern[static_cast<std::size_t>(s)];
            if (ch == '.' && open && &chord != lastChord) ch = lastChar;
            if (ch == '.') continue;
            close(step);
            if (ch == '-') continue;
            const int pitch = pitchFor(ch, chord);
            if (pitch < 0) Fail(song, std::string("bad pattern character '") + ch + "' in \"" + std::string(pattern) + "\"");
            open = Note{step, 0, pitch};
            lastChar = ch;
            lastChord = &chord;
        }
        close((bar + 1) * song.stepsPerBar);
    }
    return notes;
}

int BassPitch(char ch, const Chord& chord) {
    const int root = 36 + chord.bass;  // C2..B2
    const int chordRoot = 36 + chord.root + (chord.root < chord.bass ? 12 : 0);
    auto interval = [&](int index, int fallback) {
        return index < static_cast<int>(chord.intervals.size()) ? chord.intervals[static_cast<std::size_t>(index)]
                                                                : fallback;
    };
    switch (ch) {
        case 'R': return root;
        case '8': return root + 12;
        case '5': return chordRoot + (chord.intervals.size() >= 3 ? interval(2, 7) : interval(1, 7));
        case '3': return chordRoot + interval(1, 7);
        case '7': return chordRoot + (chord.intervals.size() >= 4 ? interval(3, 12) : 12);
        case 'L': return root - 5;
        default: return -1;
    }
}

int ArpPitch(char ch, const Chord& chord) {
    if (ch < '0' || ch > '7') return -1;
    const int k = ch - '0', n = static_cast<int>(chord.intervals.size());
    const int base = 55 + ((chord.root - 7 + 12) % 12);  // the root in G3..F#4
    return base + chord.intervals[static_cast<std::size_t>(k % n)] + 12 * (k / n);
}

// Chord voicings for `voices` chord channels, each voice moving as little
// as it can from its last note, all within E3..C5.
std::vector<std::vector<int>> Voicings(const std::vector<Chord>& chords, int voices, std::vector<int>& last) {
    std::vector<std::vector<int>> out;
    for (const Chord& c : chords) {
        // The pitch classes the voices take: for two voices the third and the
        // fifth (or seventh); for three, the top three tones of the chord.
        std::vector<int> tones;
        const auto& iv = c.intervals;
        if (iv.size() <= 2) {
            tones = {iv[0], iv.back(), iv[0] + 12};
        } else if (voices == 2) {
            tones = {iv[1], iv.size() >= 4 ? iv[3] : iv[2]};
        } else {
            tones = iv.size() >= 4 ? std::vector<int>{iv[1], iv[2], iv[3]} : std::vector<int>{iv[0], iv[1], iv[2]};
        }
        tones.resize(static_cast<std::size_t>(voices), tones.back());
        std::vector<int> best;
        int bestCost = 1 << 30;
        std::vector<int> order(tones.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
        do {
            std::vector<int> v;
            int cost = 0;
            for (std::size_t i = 0; i < order.size(); ++i) {
                const int pc = (c.root + tones[static_cast<std::size_t>(order[i])]) % 12;
                int note = 52 + ((pc - 4 + 12) % 12);  // E3..D#4
                while (note + 12 <= 72 && std::abs(note + 12 - last[i]) < std::abs(note - last[i])) note += 12;
                cost += std::abs(note - last[i]);
                v.push_back(note);
            }
            if (cost < bestCost) bestCost = cost, best = v;
        } while (std::next_permutation(order.begin(), order.end()));
        last = best;
        out.push_back(best);
    }
    return out;
}

enum class DrumBit : int { hihat = 0x01, cymbal = 0x02, tom = 0x04, snare = 0x08, bass = 0x10 };

struct Hit {
    int step;
    DrumBit drum;
};

struct Arrangement {
    std::vector<Note> lead, counter, bass, arp;
    std::vector<std::vector<Note>> comp;  // one list per chord voice
    std::vector<Hit> hits;
    int steps = 0;
};

void ArrangeSection(const Song& song, const Section& section, bool withMelody, std::vector<int>& voiceLeading,
                    Arrangement& a) {
    const std::vector<Chord> chords = ReadChords(song, section);
    const int bars = static_cast<int>(chords.back().start / song.stepsPerBar) + 1;
    const int offset = a.steps;
    auto append = [&](std::vector<Note>& to, const std::vector<Note>& from) {
        for (Note n : from) to.push_back({n.start + offset, n.length, n.pitch});
    };
    if (withMelody) {
        append(a.lead, ReadLine(song, section.melody, bars));
        append(a.counter, ReadLine(song, section.counter, bars));
    }
    const Groove& g = *song.groove;
    append(a.bass, RunPattern(song, g.bass, chords, bars, BassPitch));
    append(a.arp, RunPattern(song, g.arp, chords, bars, ArpPitch));

    // Chord voices: each 'x' of the comp pattern strikes the voicing of the
    // chord sounding at that step.
    const int voices = static_cast<int>(a.comp.size());
    if (voices > 0) {
        const auto voicings = Voicings(chords, voices, voiceLeading);
        const auto hits = RunPattern(song, g.comp, chords, bars, [](char ch, const Chord&) { return ch == 'x' ? 0 : -1; });
        for (const Note& h : hits) {
            const Chord& c = ChordAt(chords, h.start);
            const auto& voicing = voicings[static_cast<std::size_t>(&c - chords.data())];
            for (int v = 0; v < voices; ++v)
                a.comp[static_cast<std::size_t>(v)].push_back({h.start + offset, h.length, voicing[static_cast<std::size_t>(v)]});
        }
    }

    if (song.drums) {
        const std::pair<const char*, DrumBit> lines[] = {
            {g.kick, DrumBit::bass}, {g.snare, DrumBit::snare}, {g.hihat, DrumBit::hihat},
            {g.tom, DrumBit::tom},   {g.cymbal, DrumBit::cymbal},
        };
        std::vector<Hit> hits;
        for (int bar = 0; bar < bars; ++bar)
            for (const auto& [line, drum] : lines) {
                const std::string_view p = line;
                if (p.empty()) continue;
                if (static_cast<int>(p.size()) != song.stepsPerBar) Fail(song, "a drum line of the wrong length");
                for (int s = 0; s < song.stepsPerBar; ++s)
                    if (p[static_cast<std::size_t>(s)] == 'x') hits.push_back({bar * song.stepsPerBar + s, drum});
            }
        // A crash opens the section and a short fill closes it.
        const int end = bars * song.stepsPerBar;
        hits.push_back({0, DrumBit::cymbal});
        if (bars >= 2) {
            hits.push_back({end - 4, DrumBit::snare});
            hits.push_back({end - 3, DrumBit::tom});
            hits.push_back({end - 2, DrumBit::snare});
            hits.push_back({end - 1, DrumBit::snare});
        }
        for (Hit h : hits) a.hits.push_back({h.step + offset, h.drum});
    }
    a.steps += bars * song.stepsPerBar;
}

// --- 3. Writing -------------------------------------------------------------------

struct Write {
    long tick;
    int order;  // at one tick: set-up, then key-offs, then key-ons, then drums
    int sequence;
    std::uint8_t reg, value;
};

// Every music carrier is this much quieter than its instrument says (in
// 0.75 dB steps): the effect on channel 0 shares the chip's 16-bit output
// with the music, and the mixer adds up to four digitized sounds on top of
// it; the loudest such moment must stay below full scale.
constexpr int kMusicHeadroom = 21;

class Writer {
public:
    void Add(long tick, int order, int reg, int value) {
        writes_.push_back({tick, order, static_cast<int>(writes_.size()), static_cast<std::uint8_t>(reg),
                           static_cast<std::uint8_t>(value)});
    }

    void Instrument(int channel, const opl::Patch& patch, int extraLevel) {
        const int offsets[2] = {opl::ModulatorOffset(channel), opl::CarrierOffset(channel)};
        const opl::Operator* ops[2] = {&patch.modulator, &patch.carrier};
        for (int k = 0; k < 2; ++k) {
            opl::Operator op = *ops[k];
            // Quieter parts: the carrier's level, and the modulator's too when
            // both are heard.
            if (k == 1 || patch.additive) op.level = std::min(63, op.level + kMusicHeadroom + extraLevel);
            Operator(offsets[k], op);
        }
        Add(0, 0, 0xC0 + channel, patch.Connection());
    }

    void Operator(int offset, const opl::Operator& op) {
        Add(0, 0, 0x20 + offset, op.Characteristic());
        Add(0, 0, 0x40 + offset, op.ScalingLevel());
        Add(0, 0, 0x60 + offset, op.AttackDecay());
        Add(0, 0, 0x80 + offset, op.SustainRelease());
        Add(0, 0, 0xE0 + offset, op.Waveform());
    }

    // The channel's pitch without a key (the percussion channels).
    void Tune(int channel, int note) {
        const opl::ChipPitch p = opl::PitchFor(opl::NoteMillihertz(note));
        Add(0, 0, 0xA0 + channel, p.fnum & 0xFF);
        Add(0, 0, 0xB0 + channel, (p.block << 2) | (p.fnum >> 8));
    }

    void Notes(int channel, const std::vector<Note>& notes, int stepTicks) {
        // Each key goes off a little before the note's end, so that the next
        // note strikes afresh.
        const int gap = std::max(2, stepTicks / 8);
        for (const Note& n : notes) {
            const opl::ChipPitch p = opl::PitchFor(opl::NoteMillihertz(n.pitch));
            const long on = long{n.start} * stepTicks, off = long{n.start + n.length} * stepTicks - gap;
            const int high = (p.block << 2) | (p.fnum >> 8);
            Add(on, 2, 0xA0 + channel, p.fnum & 0xFF);
            Add(on, 2, 0xB0 + channel, 0x20 | high);
            Add(off, 1, 0xB0 + channel, high);
        }
    }

    void Drums(const std::vector<Hit>& hits, int stepTicks, int base) {
        // A drum sounds while its bit is set; the bit is cleared half a step
        // later so that the next hit can strike it again.
        struct Change {
            long tick;
            int on;
            int bit;
        };
        std::vector<Change> changes;
        for (const Hit& h : hits) {
            const long t = long{h.step} * stepTicks;
            changes.push_back({t, 1, static_cast<int>(h.drum)});
            changes.push_back({t + stepTicks / 2, 0, static_cast<int>(h.drum)});
        }
        std::stable_sort(changes.begin(), changes.end(), [](const Change& a, const Change& b) {
            return a.tick != b.tick ? a.tick < b.tick : a.on < b.on;
        });
        // Two hits of one drum on one step are one hit: the bit stays set
        // until the last of them lets go.
        std::map<int, int> held;  // bit -> hits holding it
        int mask = 0;
        for (const Change& c : changes) {
            int& count = held[c.bit];
            if (c.on ? count++ == 0 : --count == 0) {
                mask = c.on ? (mask | c.bit) : (mask & ~c.bit);
                Add(c.tick, 3, 0xBD, base | mask);
            }
        }
    }

    // The sorted writes as events with their delays. The game starts the
    // list again on the tick after it plays the last event, whatever that
    // event's delay; so the list ends with a write that changes nothing (the
    // percussion register as it already stands), one tick before the loop's
    // end, and the loop keeps its full length and its beat.
    bk::MusicTrack Finish(const Song& song, long loopTicks, int percussionAtEnd) {
        std::stable_sort(writes_.begin(), writes_.end(), [](const Write& a, const Write& b) {
            if (a.tick != b.tick) return a.tick < b.tick;
            if (a.order != b.order) return a.order < b.order;
            return a.sequence < b.sequence;
        });
        // Drop writes that repeat the value the register already holds.
        std::array<int, 256> held;
        held.fill(-1);
        std::vector<Write> kept;
        for (const Write& w : writes_) {
            if (held[w.reg] == w.value) continue;
            held[w.reg] = w.value;
            kept.push_back(w);
        }
        if (kept.empty() || kept.back().tick >= loopTicks - 1) Fail(song, "nothing before the loop's last tick");
        kept.push_back({loopTicks - 1, 4, 0, 0xBD, static_cast<std::uint8_t>(percussionAtEnd)});

        bk::MusicTrack track;
        for (std::size_t i = 0; i < kept.size(); ++i) {
            const long next = i + 1 < kept.size() ? kept[i + 1].tick : loopTicks;
            const long delay = next - kept[i].tick;
            if (delay < 0 || delay > 65535) Fail(song, "a delay out of range");
            track.events.push_back({kept[i].reg, kept[i].value, static_cast<std::uint16_t>(delay)});
        }
        return track;
    }

private:
    std::vector<Write> writes_;
};

}  // namespace

bk::MusicTrack Arrange(const Song& song) {
    if (!song.groove || song.stepTicks <= 0 || song.stepsPerBar <= 0) Fail(song, "no groove or tempo");
    Arrangement a;
    const int compVoices = song.comp.patch ? (song.drums ? 2 : 3) : 0;
    a.comp.resize(static_cast<std::size_t>(compVoices));
    std::vector<int> voiceLeading = {60, 64, 67};
    for (const char* f = song.form; *f; ++f) {
        const char upper = static_cast<char>(*f >= 'a' && *f <= 'z' ? *f - 32 : *f);
        const auto section = std::find_if(song.sections.begin(), song.sections.end(),
                                          [&](const Section& s) { return s.name == upper; });
        if (section == song.sections.end()) Fail(song, std::string("the form names a missing section ") + *f);
        ArrangeSection(song, *section, *f == upper, voiceLeading, a);
    }

    // Channels: lead 1, bass 2, chord voices from 3; then the arpeggio and
    // the counter line on what is left below the percussion.
    const int lastMelodic = song.drums ? 5 : 8;
    int next = 1;
    Writer w;
    auto part = [&](const Part& p, const std::vector<Note>& notes, const char* what) {
        if (notes.empty()) return;
        if (!p.patch) Fail(song, std::string("notes for the ") + what + " but no instrument");
        if (next > lastMelodic) Fail(song, std::string("no channel left for the ") + what);
        const int channel = next++;
        w.Instrument(channel, *p.patch, p.extraLevel);
        w.Notes(channel, notes, song.stepTicks);
    };
    part(song.lead, a.lead, "lead");
    part(song.bass, a.bass, "bass");
    for (const auto& voice : a.comp) part(song.comp, voice, "chords");
    part(song.arp, a.arp, "arpeggio");
    part(song.counter, a.counter, "counter line");

    // Percussion: the drum instruments and the pitches of channels 6..8,
    // then percussion mode on (0x20) with the hits.
    if (song.drums) {
        const Drums& d = *song.drums;
        w.Instrument(6, d.bass, 0);
        // The chip adds each percussion voice twice, and all of them are
        // heard as they are (no carrier), so each takes the headroom.
        auto quieter = [](opl::Operator op) {
            op.level = std::min(63, op.level + kMusicHeadroom);
            return op;
        };
        w.Operator(opl::ModulatorOffset(7), quieter(d.hihat));
        w.Operator(opl::CarrierOffset(7), quieter(d.snare));
        w.Operator(opl::ModulatorOffset(8), quieter(d.tom));
        w.Operator(opl::CarrierOffset(8), quieter(d.cymbal));
        w.Tune(6, d.bassNote);
        w.Tune(7, d.snareNote);
        w.Tune(8, d.tomNote);
        w.Add(0, 0, 0xBD, 0x20);
        w.Drums(a.hits, song.stepTicks, 0x20);
    }
    return w.Finish(song, long{a.steps} * song.stepTicks, song.drums ? 0x20 : 0);
}

long LoopTicks(const bk::MusicTrack& track) {
    long total = 0;
    for (const auto& e : track.events) total += e.delay;
    return total;
}

}  // namespace stock::music
