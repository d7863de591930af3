// A small tracker for the stock set's music: songs are written as chord
// charts, melodies in note names and one-bar grooves, and arranged here into
// the game's looping lists of FM register writes.
//
// Time: a song moves in steps (a sixteenth note, or a triplet eighth in
// swung and compound time) of stepTicks music ticks (700 per second); a bar
// is stepsPerBar steps.
//
// Notation (tokens separated by spaces):
//   melody ....  "D5:4"  D5 for four steps; "D5" keeps the last length;
//                "-:4" a rest; "~:4" holds the previous note on; "|" a bar
//                line, where the steps so far must fill whole bars.
//   chords ....  one token per bar: "Dm", "Bb", "A7", "F#m7", "Cmaj7",
//                "Esus4", "Bdim", "E5", "C/G" (over G); "Dm,E" splits the bar.
//   grooves ...  one character per step of a bar:
//                bass  R root  5 fifth  3 third  7 seventh  8 octave  L the
//                      fifth below; . holds the note, - silences it
//                comp  x the chord (all its voices), . holds, - silences
//                arp   0..7 the chord's tones counted upwards, . holds, - silences
//                drums x a hit on that step
//
// Channels: the sound effects own channel 0, so music keeps to 1..8. A song
// with drums uses the chip's percussion mode on channels 6..8 and keeps
// 1..5 for the lead, bass, two chord voices and an arpeggio or counter line;
// a song without drums has three chord voices and channels to spare.
#pragma once

#include <string_view>
#include <vector>

#include "mkdata/audio/opl.h"
#include "writers/content.h"

namespace stock::music {

constexpr int kTicksPerSecond = 700;

// An instrument for one part, quieter by extraLevel (0.75 dB steps).
struct Part {
    const opl::Patch* patch = nullptr;  // null: the part is not played
    int extraLevel = 0;
};

struct Drums {
    opl::Patch bass;                           // channel 6, both operators
    opl::Operator hihat, snare, tom, cymbal;   // channel 7 modulator and carrier, channel 8 modulator and carrier
    int bassNote, snareNote, tomNote;          // note numbers for channels 6, 7 and 8
};

struct Groove {
    const char* bass;
    const char* comp;
    const char* arp;  // may be empty
    const char* kick;
    const char* snare;
    const char* hihat;
    const char* tom;
    const char* cymbal;
};

struct Section {
    char name;            // the letter the form uses
    const char* chords;
    const char* melody;   // may be empty: the accompaniment alone
    const char* counter;  // may be empty
};

struct Song {
    const char* title;
    int stepTicks;
    int stepsPerBar;
    Part lead, counter, bass, comp, arp;
    const Groove* groove;
    const Drums* drums;  // null: no percussion
    std::vector<Section> sections;
    // The order of sections, one letter each; a section's letter in lower
    // case plays it without its melody.
    const char* form;
};

// The song as one loop of register writes. A malformed song (a bar that does
// not add up, an unknown chord, a part with no channel) is a fault of the
// song tables and stops the builder with a message naming the song.
bk::MusicTrack Arrange(const Song& song);

// The loop's length in music ticks: the sum of its delays, which is also
// the game's loop, since every list ends one tick before its loop's end.
long LoopTicks(const bk::MusicTrack& track);

}  // namespace stock::music
