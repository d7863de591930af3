// The stock set's 27 music tracks: instruments, grooves and song sheets.
//
// Sections: the instruments; the drum kit; the grooves (one bar of bass,
// chords, arpeggio and drums each); the songs, in track order. Tempo is
// given as music ticks per step (700 ticks a second; a sixteenth at 120 beats
// a minute is 88 ticks). Every song is in one key and loops between 30 s and
// two minutes.
#include "mkdata/audio/music.h"

#include <cstdio>
#include <cstdlib>

#include "mkdata/audio/compose.h"

namespace stock {
namespace {

using music::Drums;
using music::Groove;
using music::Part;
using music::Section;
using music::Song;
using opl::Patch;

// --- Instruments ---------------------------------------------------------------

// A bright, buzzy lead: strong feedback on the modulator.
constexpr Patch kSquareLead = {
    .modulator = {.multiple = 1, .level = 20, .decay = 2, .sustain = 3, .release = 6},
    .carrier = {.multiple = 1, .level = 2, .decay = 2, .sustain = 2, .release = 6},
    .feedback = 6};
// A soft, nearly pure lead with vibrato.
constexpr Patch kFlute = {
    .modulator = {.multiple = 1, .level = 38, .attack = 11, .decay = 1, .sustain = 2, .release = 6, .vibrato = true},
    .carrier = {.multiple = 1, .level = 3, .attack = 11, .decay = 1, .sustain = 1, .release = 6, .vibrato = true},
    .feedback = 3};
// Brass: a slower attack and a bright held tone.
constexpr Patch kBrass = {
    .modulator = {.multiple = 1, .level = 15, .attack = 10, .decay = 3, .sustain = 3, .release = 6, .vibrato = true},
    .carrier = {.multiple = 1, .level = 2, .attack = 11, .decay = 1, .sustain = 1, .release = 6},
    .feedback = 4};
// Strings: slow to speak, warm, with vibrato; a lead for slow songs and a pad.
constexpr Patch kStrings = {
    .modulator = {.multiple = 1, .level = 26, .attack = 7, .decay = 1, .sustain = 2, .release = 5, .vibrato = true},
    .carrier = {.multiple = 1, .level = 4, .attack = 7, .decay = 1, .sustain = 1, .release = 5, .vibrato = true},
    .feedback = 3};
// A drawbar organ: the fundamental and the octave, both heard.
constexpr Patch kOrgan = {
    .modulator = {.multiple = 2, .level = 8, .attack = 14, .release = 7},
    .carrier = {.multiple = 1, .level = 4, .attack = 14, .release = 7},
    .additive = true};
// A harp: plucked, dying away.
constexpr Patch kHarp = {
    .modulator = {.multiple = 2, .level = 28, .decay = 5, .sustain = 10, .release = 5, .sustained = false},
    .carrier = {.multiple = 1, .level = 2, .decay = 4, .sustain = 12, .release = 5, .sustained = false},
    .feedback = 2};
// A wooden mallet: short and hollow.
constexpr Patch kMarimba = {
    .modulator = {.multiple = 4, .level = 26, .decay = 7, .sustain = 15, .release = 6, .sustained = false},
    .carrier = {.multiple = 1, .level = 2, .decay = 6, .sustain = 15, .release = 6, .sustained = false}};
// A glassy bell an octave above the written note.
constexpr Patch kBells = {
    .modulator = {.multiple = 7, .level = 24, .decay = 4, .sustain = 10, .release = 4, .sustained = false},
    .carrier = {.multiple = 2, .level = 2, .decay = 3, .sustain = 15, .release = 4, .sustained = false}};
// An electric piano for chords.
constexpr Patch kKeys = {
    .modulator = {.multiple = 1, .level = 24, .decay = 5, .sustain = 10, .release = 6, .keyScale = 1, .sustained = false},
    .carrier = {.multiple = 1, .level = 2, .decay = 2, .sustain = 7, .release = 6, .sustained = false},
    .feedback = 1};
// A brass section's stabs.
constexpr Patch kStab = {
    .modulator = {.multiple = 1, .level = 20, .attack = 13, .decay = 4, .sustain = 5, .release = 7},
    .carrier = {.multiple = 1, .level = 4, .attack = 14, .decay = 3, .sustain = 4, .release = 7},
    .feedback = 3};
// A soft pad that swells in.
constexpr Patch kPad = {
    .modulator = {.multiple = 1, .level = 34, .attack = 6, .decay = 1, .sustain = 1, .release = 4, .vibrato = true},
    .carrier = {.multiple = 1, .level = 6, .attack = 6, .decay = 1, .sustain = 1, .release = 4, .vibrato = true,
                .tremolo = true},
    .feedback = 1};
// A wordless choir: fundamental and octave with vibrato, slow to swell.
constexpr Patch kChoir = {
    .modulator = {.multiple = 1, .level = 14, .attack = 6, .release = 5, .vibrato = true},
    .carrier = {.multiple = 2, .level = 20, .attack = 6, .release = 5, .vibrato = true},
    .additive = true};
// A round synthesizer bass.
constexpr Patch kSynthBass = {
    .modulator = {.multiple = 1, .level = 18, .decay = 5, .sustain = 8, .release = 7},
    .carrier = {.multiple = 1, .level = 0, .decay = 3, .sustain = 4, .release = 7},
    .feedback = 5};
// A picked bass that dies away.
constexpr Patch kPickBass = {
    .modulator = {.multiple = 1, .level = 22, .decay = 6, .sustain = 12, .release = 6, .sustained = false},
    .carrier = {.multiple = 1, .level = 0, .decay = 4, .sustain = 9, .release = 6, .sustained = false},
    .feedback = 3};

// --- Drums -------------------------------------------------------------------------

const Drums kKit = {
    .bass = {.modulator = {.multiple = 1, .level = 10, .decay = 8, .sustain = 15, .release = 8, .sustained = false},
             .carrier = {.multiple = 1, .level = 8, .decay = 6, .sustain = 15, .release = 7, .sustained = false},
             .feedback = 5},
    .hihat = {.multiple = 1, .level = 14, .decay = 10, .sustain = 15, .release = 10, .sustained = false},
    .snare = {.multiple = 1, .level = 9, .decay = 8, .sustain = 15, .release = 8, .sustained = false},
    .tom = {.multiple = 1, .level = 11, .decay = 7, .sustain = 15, .release = 7, .sustained = false},
    .cymbal = {.multiple = 1, .level = 16, .decay = 3, .sustain = 15, .release = 4, .sustained = false},
    .bassNote = 33,   // A1
    .snareNote = 64,  // E4
    .tomNote = 55,    // G3
};

// --- Grooves ------------------------------------------------------------------------

// clang-format off
//                         bass                  comp                  arp                   kick                  snare                 hihat                 tom  cymbal
const Groove kMarch    = {"R...-...5...-...",  "----x.------x.--",  "",                  "x.......x.......",  "....x.......x.x.",  "x.x.x.x.x.x.x.x.",  "", ""};
// Counting steps from 0, the bass strikes on every even step together with the hi-hat, which gives
// the steady eighth-note push. The kick adds step 6 just before the one on 8, while the snare
// answers on 4 and 12. At track 3's 83 ticks per step the bass repeats every 166 ticks, about a
// quarter of a second. The arpeggio column is blank, and the tracks on this groove (3, 8 and 20)
// pass kNone for that part.
const Groove kDrive    = {"R.R.R.R.R.R.R.R.",  "x.......x.......",  "",                  "x.....x.x.......",  "....x.......x...",  "x.x.x.x.x.x.x.x.",  "", ""};
// The bass is the four-step figure "R.RR" written four times: one longer note and two short ones
// on each beat, which makes the gallop. The kick marks the even steps and the hi-hat all sixteen,
// so this is the densest bar of the table. It is paired with quick tempos: track 19 takes 66 ticks
// per step, which is more than ten hi-hat strokes a second. The chord sounds just once a bar to
// leave room for them.
const Groove kGallop   = {"R.RRR.RRR.RRR.RR",  "x...............",  "",                  "x.x.x.x.x.x.x.x.",  "....x.......x...",  "xxxxxxxxxxxxxxxx",  "", ""};
// The chord column is blank, and track 9, the one song on this groove, passes kNone for its chord
// part; the marimba's even-step arpeggio carries the harmony instead. The drums stay sparse: kick
// on 0 and 10, a single snare on 12 together with the bass's 5, and a hi-hat that falls between
// the beats on 2, 6, 10 and 14.
const Groove kStealth  = {"R.-.....R.-.5.-.",  "",                  "0.2.4.2.0.2.4.2.",  "x.........x.....",  "............x...",  "..x...x...x...x.",  "", ""};
// The arpeggio climbs from 0 to 4 and comes back to 1, so the next bar's 0 continues the wave
// without repeating a note at the bar line. Bass and chord move slowly beneath it. Tracks 1 and 14
// share this groove, but track 1 passes a null kit while track 14 passes kKit, so a change to the
// drum columns has to be judged by track 14 and a change to the others by both.
const Groove kBallad   = {"R.......5.......",  "x...............",  "0.1.2.3.4.3.2.1.",  "x.......x.......",  "........x.......",  "x...x...x...x...",  "", ""};
// The stillest of the sixteen-step bars: one bass note and one chord on step 0, with an arpeggio
// note every four steps. At track 5's 146 ticks per step those notes come 584 ticks apart, about
// 0.8 s. Tracks 5, 13 and 17 use it, each with a null kit to match the blank drum columns, so
// drums would need both a pattern here and a kit in the song.
const Groove kPadded   = {"R...............",  "x...............",  "0...2...4...2...",  "",                  "",                  "",                  "", ""};
// Twelve steps make four beats of three. The hi-hat strikes the first and third step of each beat
// (0, 2, 3, 5, 6, 8, 9, 11), and that long-short pair is the swing. Chords and snare share the
// second and fourth beats, steps 3 and 9, against the kick on 0 and 6. At track 0's 140 ticks per
// step a beat lasts 420 ticks, or 0.6 s, which is 100 beats a minute.
const Groove kSwing    = {"R..5..8..5..",      "---x.----x.-",      "",                  "x.....x.....",      "...x.....x..",      "x.xx.xx.xx.x",      "", ""};
// Here the twelve steps are three beats of four, not four of three as in the swing groove. Bass
// and kick take the first beat, and the chord and hi-hat take the other two on steps 4 and 8.
// Track 10's melody is written to the same division: "D5:8 G5:4" is a note of two beats and one of
// a single beat.
const Groove kWaltz    = {"R...--------",      "----x.--x.--",      "",                  "x...........",      "",                  "....x...x...",      "", ""};
// Twelve steps again, now felt as two halves of six. Bass and kick open each half on 0 and 6, the
// arpeggio runs 0, 2, 4 through each half, and the hi-hat strikes every third step, so threes
// sound against the arpeggio's twos. The chords fall on 3, 5, 9 and 11, between the bass notes.
// Track 26 uses it, with bells on the arpeggio.
const Groove kCompound = {"R.....5.....",      "---x.x---x.x",      "0.2.4.0.2.4.",      "x.....x.....",      "......x.....",      "x..x..x..x..",      "", ""};
// Only the arpeggio moves after step 0, one note on each even step, rising to 4 in the middle of
// the bar and falling back to 1. The drum columns are blank and track 21, which uses this groove,
// passes a null kit. Its strings lead the melody over a single bass note and a single chord in
// each bar.
const Groove kLament   = {"R...........",      "x...........",      "0.1.2.4.2.1.",      "",                  "",                  "",                  "", ""};
// Bass, chords and kick strike together on all four beats, which gives the ceremonial weight. The
// snare answers halfway between them on 2, 6, 10 and 14, and its extra stroke on 15 leads into the
// next bar's first beat. Because the bar repeats, that pickup is heard at each bar line of tracks
// 23 and 24, not just at the ends of phrases.
const Groove kFanfare  = {"R...5...R...5...",  "x...x...x...x...",  "",                  "x...x...x...x...",  "..x...x...x...xx",  "x.x.x.x.x.x.x.x.",  "", ""};
// The bass alternates R on the beat with 8 halfway to the next, and the hi-hat sounds only with
// the 8s, on 2, 6, 10 and 14. The kick is on every beat, so kick and hi-hat never coincide. The
// arpeggio repeats its four notes twice a bar and needs an instrument: tracks 4, 11 and 25, which
// use this groove, each give that part to the marimba.
const Groove kPulse    = {"R.8.R.8.R.8.R.8.",  "x.......x.......",  "0.1.2.1.0.1.2.1.",  "x...x...x...x...",  "....x.......x...",  "..x...x...x...x.",  "", ""};
// Kick and bass notes share the same steps, 0, 4, 10 and 12, and the weight comes from that
// doubling; move one and the other should move with it. The third beat, step 8, has neither, only
// the chord and the hi-hat, and the 5 on step 10 then pushes into the beat on 12. Track 6 plays it
// at 119 ticks per step.
const Groove kStomp    = {"R...R...--5.R...",  "x.......x.......",  "",                  "x...x.....x.x...",  "....x.......x...",  "x.x.x.x.x.x.x.x.",  "", ""};
// clang-format on

// --- Songs ------------------------------------------------------------------------------

const Part kNone{};

// The position in this list is the track number, so inserting or reordering a song renumbers those
// after it. The third field is the steps in a bar, and the groove's patterns must be that long:
// tracks 0, 10, 16, 21 and 26 have 12 and use the twelve-step grooves. Melody bars add up to it
// too: "E5:2 E5:2 G5:2 E5:2 B5:4 A5:4" fills track 2's 16 steps. Songs point to patches, grooves
// and the kit at namespace scope, so the returned copies stay valid after this function ends.
std::vector<Song> Songs() {
    return {
        // 0: the help pages, and the secret floors of episodes 1 and 4. Playful, swung.
        {"Lantern Walk", 140, 12, {&kMarimba}, kNone, {&kPickBass}, {&kKeys, 6}, kNone, &kSwing, &kKit,
         {{'A', "F Bb F C7",
           "A4:3 C5:3 F5:3 A5:3 | G5:3 F5:3 D5:6 | C5:3 A4:3 F4:3 A4:3 | G4:9 -:3", ""},
          {'B', "Dm Gm Bb C",
           "D5:3 F5:3 A5:6 | G5:3 Bb4:3 D5:6 | F5:3 D5:3 Bb4:3 D5:3 | C5:6 E5:3 G5:3", ""}},
         "ABABAA"},
        // 1: the secret floors of episodes 2 and 5. Mysterious, harp arpeggios.
        {"Glasshouse", 109, 16, {&kFlute}, kNone, {&kPickBass}, {&kPad, 6}, {&kHarp, 8}, &kBallad, nullptr,
         {{'A', "Dm Gm A Dm",
           "A5:6 F5:2 D5:8 | Bb5:6 G5:2 D5:8 | C#6:4 A5:4 E5:4 G5:4 | F5:8 D5:8", ""},
          {'B', "Bb Gm E A",
           "D6:4 Bb5:4 F5:8 | G5:4 Bb5:4 D6:8 | B5:4 G#5:4 E5:8 | C#6:12 -:4", ""}},
         "ABABA"},
        // 2: the boss floors of episodes 1, 2, 4 and 5. Fast and driven.
        {"Iron Heart", 70, 16, {&kSquareLead}, kNone, {&kSynthBass}, {&kStab, 6}, kNone, &kGallop, &kKit,
         {{'I', "Em Em", "", ""},
          {'A', "Em C D B7",
           "E5:2 E5:2 G5:2 E5:2 B5:4 A5:4 | G5:2 E5:2 C5:4 E5:4 G5:4 | F#5:2 D5:2 A4:4 D5:4 F#5:4 | D#5:8 B4:8", ""},
          {'B', "Am Em C B",
           "A5:4 C6:4 B5:4 A5:4 | G5:4 B5:4 E5:8 | E5:2 G5:2 C6:4 B5:4 G5:4 | F#5:8 D#5:8", ""}},
         "IAABABA"},
        // 3: episodes 1 and 4, floors 1 and 5. Heroic, on the move.
        {"Stone Corridors", 83, 16, {&kSquareLead}, kNone, {&kSynthBass}, {&kStab, 6}, kNone, &kDrive, &kKit,
         {{'I', "Dm Dm", "", ""},
          {'A', "Dm Bb C A",
           "D5:3 D5:1 F5:2 A5:2 D6:4 C6:4 | Bb5:6 A5:2 G5:4 F5:4 | G5:3 G5:1 E5:2 C5:2 E5:4 G5:4 | A5:8 E5:4 C#5:4", ""},
          {'B', "Gm Dm Bb A7",
           "G5:4 Bb5:4 D6:4 Bb5:4 | A5:4 F5:4 D5:8 | F5:4 D5:2 F5:2 Bb5:4 A5:4 | A5:4 G5:4 E5:4 C#5:4", ""}},
         "IAABbA"},
        // 4: episodes 2 and 5, floors 4 and 7. Tense, pulsing.
        {"Supply Lines", 76, 16, {&kSquareLead}, kNone, {&kSynthBass}, {&kStrings, 6}, {&kMarimba, 8}, &kPulse, &kKit,
         {{'A', "Em Em C D",
           "B4:2 E5:2 G5:2 B5:2 A5:2 G5:2 F#5:2 E5:2 | D5:4 E5:4 B4:8 | C5:2 E5:2 G5:2 C6:2 B5:2 A5:2 G5:2 E5:2 | "
           "F#5:8 D5:8", ""},
          {'B', "Am B Em B7",
           "A5:4 C6:4 E6:4 C6:4 | B5:4 F#5:4 D#5:8 | E5:4 G5:4 B5:4 E6:4 | D#6:8 B5:8", ""}},
         "AABABA"},
        // 5: a requiem, slow and still.
        {"Requiem for the Fallen", 146, 16, {&kStrings}, kNone, {&kSynthBass, 4}, {&kChoir, 8}, {&kHarp, 10}, &kPadded,
         nullptr,
         {{'A', "Am Dm E Am", "E5:8 A5:8 | F5:8 D5:8 | B4:4 E5:4 G#5:8 | A5:16", ""},
          {'B', "F C Dm E", "A5:8 C6:8 | G5:8 E5:8 | F5:4 A5:4 D6:8 | B5:8 G#5:8", ""}},
         "ABAB"},
        // 6: episodes 3 and 6, floors 1 and 5. Dark and heavy.
        {"Deep Vaults", 119, 16, {&kBrass}, kNone, {&kSynthBass}, {&kStrings, 6}, kNone, &kStomp, &kKit,
         {{'A', "Cm Ab Fm G", "G4:8 C5:4 Eb5:4 | D5:8 C5:4 Ab4:4 | F4:4 Ab4:4 C5:4 F5:4 | D5:12 B4:4", ""},
          {'B', "Eb Bb Ab G7", "G5:8 Eb5:4 Bb4:4 | F5:8 D5:4 Bb4:4 | C5:4 Eb5:4 Ab5:4 G5:4 | F5:8 D5:8", ""}},
         "AABABA"},
        // 7: the title theme. Grand, a march.
        {"Brackmoor Gate", 94, 16, {&kBrass}, kNone, {&kSynthBass}, {&kStrings, 6}, kNone, &kMarch, &kKit,
         {{'I', "Am F", "", ""},
          {'A', "Am F C G",
           "A4:6 B4:2 C5:4 E5:4 | F5:6 E5:2 D5:4 C5:4 | E5:6 D5:2 C5:4 G4:4 | B4:8 -:4 G4:4", ""},
          {'C', "Am F Dm,E Am",
           "A4:6 B4:2 C5:4 E5:4 | A5:6 G5:2 F5:4 E5:4 | D5:4 F5:4 E5:4 G#4:4 | A4:12 -:4", ""},
          {'B', "C G Am E",
           "G5:4 E5:2 G5:2 C6:8 | B5:4 G5:2 D5:2 G5:8 | A5:4 E5:2 C5:2 E5:4 A5:4 | G#5:8 E5:4 B4:4", ""}},
         "IACBC"},
        // 8: episodes 2 and 5, floors 1 and 5. Brisk.
        {"Frost Line", 88, 16, {&kSquareLead}, kNone, {&kPickBass}, {&kStrings, 6}, kNone, &kDrive, &kKit,
         {{'A', "Gm C Gm C",
           "G4:2 Bb4:2 D5:4 C5:2 Bb4:2 A4:4 | G4:2 A4:2 Bb4:2 C5:2 E5:8 | D5:2 F5:2 G5:4 F5:2 D5:2 C5:4 | "
           "Bb4:4 A4:4 G4:8", ""},
          {'B', "Eb F Gm D",
           "G5:4 F5:2 Eb5:2 Bb4:8 | A5:4 G5:2 F5:2 C5:8 | Bb4:4 D5:4 G5:4 Bb5:4 | A5:8 F#5:8", ""}},
         "AABABA"},
        // 9: episodes 1 and 4, floors 3 and 7. Creeping.
        {"Shadows on the Stair", 117, 16, {&kHarp}, kNone, {&kPickBass}, kNone, {&kMarimba, 8}, &kStealth, &kKit,
         {{'A', "Bm G Em F#",
           "B4:2 -:2 D5:2 -:2 F#5:4 -:4 | G5:2 -:2 F#5:2 -:2 E5:4 -:4 | E5:2 G5:2 B5:4 A5:2 G5:2 E5:4 | "
           "F#5:8 -:4 A#4:4", ""},
          {'B', "G A Bm F#7",
           "D5:4 G5:4 B5:6 A5:2 | A5:4 E5:4 C#5:8 | D5:4 F#5:4 B5:4 D6:4 | C#6:8 A#5:8", ""}},
         "AABAbA"},
        // 10: a waltz for empty halls.
        {"Waltz of the Empty Halls", 76, 12, {&kFlute}, kNone, {&kPickBass}, {&kKeys, 6}, kNone, &kWaltz, &kKit,
         {{'A', "Gm Gm D D Cm Gm D Gm",
           "D5:8 G5:4 | Bb5:8 A5:4 | A5:8 F#5:4 | D5:12 | Eb5:8 G5:4 | Bb5:4 A5:4 G5:4 | F#5:4 A5:4 C6:4 | G5:12", ""},
          {'B', "Eb Bb Cm D Eb Bb Cm D7",
           "G5:8 Bb5:4 | F5:8 D5:4 | Eb5:4 G5:4 C6:4 | A5:12 | G5:8 Bb5:4 | D6:8 Bb5:4 | C6:4 Bb5:4 A5:4 | F#5:12",
           ""}},
         "ABAB"},
        // 11: episodes 1 and 4, floors 2 and 6. Upbeat.
        {"Barracks Bustle", 80, 16, {&kSquareLead}, kNone, {&kPickBass}, {&kOrgan, 8}, {&kMarimba, 8}, &kPulse, &kKit,
         {{'A', "G F C G",
           "G4:2 B4:2 D5:2 G5:2 F5:4 D5:4 | C5:2 D5:2 F5:4 A5:4 F5:4 | E5:4 G5:4 C6:4 G5:4 | D5:8 B4:4 G4:4", ""},
          {'B', "C C D D",
           "E5:4 E5:2 G5:2 C6:8 | B5:2 A5:2 G5:2 E5:2 C5:8 | D5:4 F#5:4 A5:4 C6:4 | B5:4 A5:4 F#5:8", ""}},
         "AABABA"},
        // 12: episodes 1 and 4, floors 4 and 8. A grim march.
        {"Iron March", 101, 16, {&kBrass}, kNone, {&kSynthBass}, {&kStrings, 6}, kNone, &kMarch, &kKit,
         {{'A', "Cm Cm Ab G",
           "C5:3 C5:1 C5:4 Eb5:3 D5:1 C5:4 | G5:8 Eb5:8 | Ab5:3 G5:1 F5:4 Eb5:4 C5:4 | D5:12 -:4", ""},
          {'B', "Fm Cm Ab G7",
           "F5:4 Ab5:4 C6:8 | G5:4 Eb5:4 C5:8 | Eb5:4 F5:4 Ab5:4 C6:4 | B5:8 G5:4 D5:4", ""}},
         "AABABA"},
        // 13: a night watch, slow and wide.
        {"Night Watch", 131, 16, {&kFlute}, kNone, {&kSynthBass, 4}, {&kChoir, 8}, {&kMarimba, 10}, &kPadded, nullptr,
         {{'A', "Fm Db Eb C", "C5:8 Ab5:8 | F5:8 Db5:8 | Eb5:4 G5:4 Bb5:8 | G5:8 E5:8", ""},
          {'B', "Db Eb Fm C7", "F5:4 Ab5:4 Db6:8 | Bb5:4 G5:4 Eb5:8 | C6:4 Ab5:4 F5:8 | E5:8 G5:8", ""}},
         "ABAbA"},
        // 14: the control panel. Light and calm.
        {"Quartermaster", 105, 16, {&kFlute}, kNone, {&kPickBass}, {&kKeys, 6}, {&kHarp, 10}, &kBallad, &kKit,
         {{'A', "F Dm Bb C",
           "C5:4 A4:2 C5:2 F5:6 E5:2 | D5:4 A4:4 F5:4 D5:4 | D5:6 C5:2 Bb4:4 D5:4 | C5:12 -:4", ""},
          {'B', "Bb C Am Dm,C",
           "D5:4 F5:4 Bb5:6 A5:2 | G5:4 E5:4 C5:8 | C5:4 E5:4 A5:6 G5:2 | F5:8 E5:8", ""}},
         "AABABA"},
        // 15: the secret floor of episode 6. Epic.
        {"Last Stand", 75, 16, {&kBrass}, kNone, {&kSynthBass}, {&kStrings, 6}, kNone, &kGallop, &kKit,
         {{'I', "Dm A", "", ""},
          {'A', "Dm Gm A Dm",
           "D5:4 F5:4 A5:4 D6:4 | Bb5:4 G5:4 D5:8 | C#5:2 E5:2 A5:4 G5:2 E5:2 C#5:4 | D5:12 -:4", ""},
          {'B', "Bb C A A7",
           "F5:4 Bb5:4 D6:6 C6:2 | E5:4 G5:4 C6:6 Bb5:2 | A5:4 C#6:4 E6:4 C#6:4 | G5:8 E5:8", ""}},
         "IAABABA"},
        // 16: the intermission. A breather, swung.
        {"Breather", 152, 12, {&kSquareLead, 2}, kNone, {&kPickBass}, {&kOrgan, 8}, kNone, &kSwing, &kKit,
         {{'A', "G Em C D",
           "B4:3 D5:3 G5:6 | E5:2 D5:1 B4:3 G4:6 | C5:3 E5:3 G5:3 E5:3 | D5:9 -:3", ""},
          {'B', "C G A7 D7",
           "E5:3 G5:3 C6:3 B5:3 | B5:2 A5:1 G5:3 D5:6 | C#5:3 E5:3 A5:3 G5:3 | F#5:6 D5:3 A4:3", ""}},
         "ABABAB"},
        // 17: episodes 2 and 5, floors 3 and 8. Eerie, no drums.
        {"Hollow Wind", 125, 16, {&kFlute}, kNone, {&kSynthBass, 2}, {&kPad, 6}, {&kBells, 12}, &kPadded, nullptr,
         {{'A', "F#m D Bm C#", "C#5:8 F#5:8 | E5:4 D5:4 A4:8 | B4:4 D5:4 F#5:6 E5:2 | F5:16", ""},
          {'B', "D E F#m C#7", "F#5:6 A5:2 D6:8 | B5:6 G#5:2 E5:8 | A5:4 F#5:4 C#5:8 | B4:8 G#4:8", ""}},
         "ABABA"},
        // 18: episodes 2 and 5, floors 2 and 6. Martial.
        {"Watchtower", 91, 16, {&kBrass}, kNone, {&kPickBass}, {&kStab, 6}, kNone, &kMarch, &kKit,
         {{'A', "Am G F E", "E5:4 A5:4 C6:4 B5:4 | B5:4 G5:4 D5:8 | C5:4 F5:4 A5:4 G5:2 F5:2 | E5:8 G#4:8", ""},
          {'B', "Dm Am Dm,E Am", "F5:4 A5:4 D6:8 | C6:4 A5:4 E5:8 | D5:4 F5:4 E5:4 B4:4 | A4:12 -:4", ""}},
         "AABAB"},
        // 19: the boss floors of episodes 3 and 6. Frantic.
        {"Crucible", 66, 16, {&kBrass}, kNone, {&kSynthBass}, {&kOrgan, 8}, kNone, &kGallop, &kKit,
         {{'I', "Em F", "", ""},
          {'A', "Em F Em F",
           "E5:2 B5:2 E5:2 G5:2 F5:4 E5:4 | F5:2 C6:2 F5:2 A5:2 G5:4 F5:4 | E5:2 G5:2 B5:2 E6:2 D6:4 B5:4 | "
           "C6:8 A5:8", ""},
          {'B', "Am G F E", "A5:4 C6:4 E6:4 C6:4 | B5:4 G5:4 D5:8 | C5:4 F5:4 A5:4 C6:4 | B5:8 G#5:8", ""}},
         "IAABABA"},
        // 20: episodes 3 and 6, floors 2 and 6. Heavy, Phrygian.
        {"Ember Halls", 94, 16, {&kSquareLead}, kNone, {&kSynthBass}, {&kOrgan, 8}, kNone, &kDrive, &kKit,
         {{'A', "Dm Eb Dm Eb",
           "D5:2 D5:2 A5:4 G5:2 F5:2 Eb5:4 | D5:4 Eb5:4 G5:8 | F5:2 G5:2 A5:4 Bb5:2 A5:2 G5:4 | F5:4 Eb5:4 D5:8", ""},
          {'B', "Cm Bb Cm Eb", "C5:4 Eb5:4 G5:4 C6:4 | Bb5:4 F5:4 D5:8 | Eb5:4 G5:4 C6:4 Eb6:4 | D6:8 Bb5:8", ""}},
         "AABABA"},
        // 21: episodes 3 and 6, floors 4 and 8. A lament in three.
        {"Lament", 138, 12, {&kStrings}, kNone, {&kPickBass}, {&kPad, 6}, {&kHarp, 10}, &kLament, nullptr,
         {{'A', "Gm Cm D Gm", "D5:6 G5:2 F5:2 Eb5:2 | Eb5:6 D5:2 C5:4 | A4:4 C5:4 F#5:4 | G5:12", ""},
          {'B', "Eb Bb Cm D7", "G5:6 Bb5:2 A5:2 G5:2 | F5:6 D5:2 Bb4:4 | C5:4 Eb5:4 G5:4 | F#5:8 D5:4", ""}},
         "ABABAB"},
        // 22: episodes 3 and 6, floors 3 and 7. Urgent.
        {"Fuse", 73, 16, {&kSquareLead}, kNone, {&kPickBass}, {&kStab, 6}, kNone, &kGallop, &kKit,
         {{'A', "Bm G A F#",
           "F#5:2 F#5:2 B5:2 F#5:2 D6:4 C#6:4 | B5:2 G5:2 D5:4 G5:4 B5:4 | A5:2 E5:2 C#5:4 E5:4 A5:4 | A#5:8 F#5:8",
           ""},
          {'B', "Em Bm G F#", "G5:4 B5:4 E6:8 | D6:4 B5:4 F#5:8 | G5:2 B5:2 D6:4 C#6:4 B5:4 | A#5:8 C#6:8", ""}},
         "AABABA"},
        // 23: the high scores. Proud, at ease.
        {"Hall of Names", 101, 16, {&kBrass}, kNone, {&kPickBass}, {&kStab, 6}, kNone, &kFanfare, &kKit,
         {{'A', "C Am F G", "E5:4 G5:4 C6:6 B5:2 | A5:4 E5:4 C5:8 | F5:4 A5:4 C6:4 A5:4 | G5:12 -:4", ""},
          {'B', "F G Em Am,G", "A5:6 G5:2 F5:4 A5:4 | G5:6 F5:2 E5:4 D5:4 | E5:4 G5:4 B5:4 G5:4 | C6:8 B5:8", ""}},
         "AABAB"},
        // 24: the victory. A fanfare.
        {"Daybreak", 88, 16, {&kBrass}, kNone, {&kSynthBass}, {&kStab, 6}, kNone, &kFanfare, &kKit,
         {{'I', "D D", "D5:2 D5:1 D5:1 D5:4 A4:4 D5:4 | F#5:2 F#5:1 F#5:1 F#5:4 A5:8", ""},
          {'A', "D G A D", "F#5:4 A5:4 D6:6 C#6:2 | B5:4 G5:4 D5:8 | E5:4 A5:4 C#6:4 E6:4 | D6:12 -:4", ""},
          {'B', "G A F#m Bm,A", "B5:4 D6:4 G5:8 | C#6:4 E6:4 A5:8 | A5:4 F#5:4 C#6:4 A5:4 | B5:8 C#6:8", ""}},
         "IABAA"},
        // 25: a rally.
        {"Rally", 77, 16, {&kSquareLead}, kNone, {&kPickBass}, {&kOrgan, 8}, {&kMarimba, 8}, &kPulse, &kKit,
         {{'A', "A D E A",
           "E5:2 A5:2 C#6:4 B5:2 A5:2 E5:4 | F#5:2 A5:2 D6:4 C#6:2 B5:2 A5:4 | G#5:2 B5:2 E6:4 D6:2 B5:2 G#5:4 | "
           "A5:8 E5:8", ""},
          {'B', "F#m D B7 E", "C#6:4 A5:4 F#5:8 | D6:4 A5:4 F#5:8 | D#6:4 B5:4 A5:4 F#5:4 | G#5:8 B5:8", ""}},
         "AABABA"},
        // 26: the secret floor of episode 3. Clockwork, in six.
        {"Clockwork", 80, 12, {&kMarimba}, kNone, {&kPickBass}, {&kKeys, 6}, {&kBells, 12}, &kCompound, &kKit,
         {{'A', "Em Am B Em",
           "E5:2 F#5:2 G5:2 B5:4 G5:2 | A5:2 C6:2 E6:2 C6:4 A5:2 | F#5:2 A5:2 D#6:2 B5:6 | E5:12", ""},
          {'B', "C D Bm B7",
           "G5:2 E5:2 C5:2 E5:4 G5:2 | A5:2 F#5:2 D5:2 F#5:4 A5:2 | B5:2 F#5:2 D5:2 B4:6 | D#5:6 F#5:6", ""}},
         "AABABABA"},
    };
}

}  // namespace

// Arranges the sheets in list order, so element n of the result is track n. The number of tracks
// follows the list itself; kMusicTrackCount is a separate constant and has to be kept equal to it
// by hand. Either the whole set is returned or the process ends, so a caller never receives part
// of the music.
std::vector<bk::MusicTrack> BuildMusic() {
    std::vector<bk::MusicTrack> tracks;
    // The list is a temporary, but the range loop keeps it alive until the last pass, so song and
    // its title stay valid for the message below.
    for (const Song& song : Songs()) {
        bk::MusicTrack track = music::Arrange(song);
        const long seconds = music::LoopTicks(track) / music::kTicksPerSecond;
        // Both limits are allowed, and because the fraction is gone the upper one reaches a little
        // further: 29.9 s counts as 29 and stops the build, while 120.9 s counts as 120 and
        // passes. A change to a song's tempo, its bars or its form string can move it across
        // either limit.
        if (seconds < 30 || seconds > 120) {
            std::fprintf(stderr, "mkdata: song \"%s\" loops after %ld s\n", song.title, seconds);
            // Ends the whole builder with status 2 at the first song out of range, so later songs
            // are not checked until this one is mended.
            std::exit(2);
        }
        // Moved to spare a copy of the event list; the length was measured before this, and track
        // is not used again in this pass.
        tracks.push_back(std::move(track));
    }
    return tracks;
}

// Reads the titles from the song sheets themselves, so they can't drift from what BuildMusic
// arranges. No arranging is done here, and the length check isn't run.
const char* MusicTitle(int track) {
    // Built on the first call and kept until the program ends. Later calls only index it, and a
    // returned title stays valid without the caller having to copy or free it.
    static const std::vector<Song> songs = Songs();
    // The test for a negative number comes before the conversion to an unsigned index, which would
    // otherwise turn -1 into a huge one. Numbers outside the list get the fallback string, not a
    // null pointer, so the result can be printed directly.
    return track >= 0 && track < static_cast<int>(songs.size()) ? songs[static_cast<std::size_t>(track)].title : "";
}

}  // namespace stock
