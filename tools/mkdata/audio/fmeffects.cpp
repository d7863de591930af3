// The stock set's FM and tone-device effects (see fmeffects.h).
//
// Sections: the effect instruments; the priority ladder; the table of all
// 87 effects; the step notation's parser; packing into effect records.
//
// The game plays every FM effect on channel 0 and writes 0 to the channel's
// connection register, so effect instruments are plain two-operator FM
// without feedback: their colour comes from the multiples, the modulator's
// level and the envelopes alone.
#include "mkdata/audio/fmeffects.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "mkdata/audio/opl.h"
#include "mkdata/audio/synth.h"

namespace stock {
namespace {

using opl::Operator;
using opl::Patch;

// --- Instruments ------------------------------------------------------------

// Plucked: bright at the strike, dying away even with the key held.
constexpr Patch kPluck = {
    .modulator = {.multiple = 3, .level = 24, .decay = 6, .sustain = 8, .release = 6, .sustained = false},
    .carrier = {.multiple = 1, .level = 0, .decay = 5, .sustain = 10, .release = 6, .sustained = false}};
// A reedy buzz for refusals and alarms.
constexpr Patch kBuzz = {
    .modulator = {.multiple = 1, .level = 12, .release = 8},
    .carrier = {.multiple = 1, .level = 0, .release = 8, .waveform = 1}};
// Inharmonic bell (multiples 7 : 2), long natural decay: treasure.
constexpr Patch kBell = {
    .modulator = {.multiple = 7, .level = 26, .decay = 4, .sustain = 10, .release = 4, .sustained = false},
    .carrier = {.multiple = 2, .level = 0, .decay = 5, .sustain = 15, .release = 4, .sustained = false}};
// Harmonic chime (4 : 1), brighter and shorter than the bell.
constexpr Patch kChime = {
    .modulator = {.multiple = 4, .level = 26, .decay = 5, .sustain = 8, .release = 5, .sustained = false},
    .carrier = {.multiple = 1, .level = 0, .decay = 4, .sustain = 12, .release = 5, .sustained = false}};
// Brass: a slower attack and a bright held tone, for fanfares and laments.
constexpr Patch kBrass = {
    .modulator = {.multiple = 1, .level = 16, .attack = 9, .decay = 2, .sustain = 2, .release = 7},
    .carrier = {.multiple = 1, .level = 0, .attack = 11, .decay = 1, .sustain = 1, .release = 7}};
// A gentle organ for the hint book and food.
constexpr Patch kOrgan = {
    .modulator = {.multiple = 2, .level = 28, .attack = 14, .release = 8},
    .carrier = {.multiple = 1, .level = 0, .attack = 14, .release = 8}};
// Noise: a deep, high-multiple modulation; with a new random pitch every
// step it becomes a burst of noise, the FM rendition of gunfire.
constexpr Patch kNoise = {
    .modulator = {.multiple = 15, .level = 0, .decay = 2, .sustain = 3, .release = 9, .tremolo = true},
    .carrier = {.multiple = 1, .level = 0, .decay = 3, .sustain = 5, .release = 9}};
// A low, damped thump.
constexpr Patch kThud = {
    .modulator = {.multiple = 0, .level = 14, .decay = 5, .sustain = 8, .release = 9},
    .carrier = {.multiple = 0, .level = 0, .decay = 4, .sustain = 10, .release = 8, .sustained = false}};
// A geared motor: a low, even buzz for sliding doors.
constexpr Patch kMotor = {
    .modulator = {.multiple = 3, .level = 18, .attack = 12, .decay = 2, .sustain = 2, .release = 7},
    .carrier = {.multiple = 1, .level = 0, .attack = 12, .decay = 1, .sustain = 1, .release = 7}};
// Breathy rushing air: slides, swishes, flames.
constexpr Patch kWhoosh = {
    .modulator = {.multiple = 12, .level = 4, .attack = 11, .decay = 3, .sustain = 2, .release = 8, .tremolo = true},
    .carrier = {.multiple = 1, .level = 4, .attack = 10, .decay = 2, .sustain = 3, .release = 8}};
// Struck metal (10 : 3): clicks, keys, ammunition, the switch.
constexpr Patch kMetal = {
    .modulator = {.multiple = 11, .level = 8, .decay = 5, .sustain = 10, .release = 7, .sustained = false},
    .carrier = {.multiple = 3, .level = 0, .decay = 4, .sustain = 12, .release = 6, .sustained = false}};
// A vowel-like voice with vibrato, for shouts and cries.
constexpr Patch kVoice = {
    .modulator = {.multiple = 1, .level = 22, .attack = 12, .decay = 2, .sustain = 3, .release = 7, .vibrato = true},
    .carrier = {.multiple = 1, .level = 0, .attack = 12, .decay = 1, .sustain = 2, .release = 7, .vibrato = true}};
// A rough, throaty voice for hounds and the big bosses.
constexpr Patch kGrowl = {
    .modulator = {.multiple = 1, .level = 6, .attack = 13, .decay = 2, .sustain = 3, .release = 7, .waveform = 1,
                  .tremolo = true},
    .carrier = {.multiple = 1, .level = 0, .attack = 13, .decay = 1, .sustain = 2, .release = 7, .waveform = 2}};
// A bright electric zap for rockets and ricochets.
constexpr Patch kZap = {
    .modulator = {.multiple = 2, .level = 10, .decay = 3, .sustain = 6, .release = 7},
    .carrier = {.multiple = 1, .level = 0, .decay = 2, .sustain = 4, .release = 7}};

// --- Priorities -------------------------------------------------------------

// An effect replaces the sounding one when its priority is at least as high.
// The ladder: the player's death above everything, then the end of a level,
// deaths, blasts, shots, projectiles, alerts, rewards, pickups, doors,
// tallies and footsteps, and menu blips at the bottom.
enum Priority : std::uint16_t {
    // The numbers matter only by comparison, and effects of equal rank replace each other, so each
    // menu blip cuts off the one before it.
    kMenu = 10,
    kFootstep = 20,
    kTally = 25,
    kDoor = 30,
    // Sits between doors and pickups: a refusal cuts off a door's motor, but a pickup chime cuts
    // off the refusal.
    kRefusal = 35,
    kPickup = 40,
    // One rung above kPickup, so the extra life jingle is not lost when a treasure is collected
    // while it plays.
    kReward = 45,
    kAlert = 50,
    kProjectile = 55,
    // Effect 24 serves both the pistol and the menu selection, so that menu sound ranks here and
    // not at kMenu.
    kShot = 60,
    kBlast = 65,
    kDeath = 70,
    kLevelEnd = 75,
    // Above kLevelEnd, so the exit switch (75) cannot cut off a boss's dying cry (80), while the
    // cry can cut off the switch.
    kBossDeath = 80,
    kPlayerDeath = 100,
};

// --- The effects --------------------------------------------------------------

struct EffectRecipe {
    // The place of the record in the built arrays, and also part of the noise seed, so renumbering
    // an effect changes its random pitches too. Each number belongs to one row only, because
    // BuildFmEffects appends the row's notes to the record at this place.
    int effect;
    const char* what;
    Priority priority;
    // Refers to one of the shared instruments above, so a change to a patch is heard in every
    // effect that names it.
    const Patch& patch;
    // The pitch of each step in the notation StepParser reads. "C5*3" holds a note for 3 steps,
    // ".*2" rests for 2, "A5>E6*6" glides over 6, "C6~F#6*2" draws 2 random pitches between the
    // notes, and "(...)x3" plays a group 3 times.
    const char* steps;
};

// clang-format off
const EffectRecipe kEffects[] = {
//   no  what                       priority      patch   steps
    { 0, "blink tick",              kMenu,        kPluck, "C6*3"},
    { 1, "treasure 6",              kPickup,      kChime, "D5*3 .*1 F#5*3 .*1 A5*3 .*1 D6*12"},
    { 2, "treasure 2 and 5",        kPickup,      kChime, "E5*3 .*1 G#5*3 .*1 B5*10"},
    { 3, "treasure 3 and 7",        kPickup,      kChime, "F5*3 .*1 A5*3 .*1 C6*3 .*1 F6*12"},
    { 4, "menu move",               kMenu,        kPluck, "G5*3 C6*4"},
    { 5, "menu half step",          kMenu,        kPluck, "E5*3"},
    { 6, "refusal",                 kRefusal,     kBuzz,  "A3*10 .*2 F3*16"},
    { 7, "treasure 4 and 8",        kPickup,      kBell,  "A4*3 .*1 C#5*3 .*1 E5*3 .*1 A5*3 .*1 C#6*12"},
    { 8, "shell thrown",            kProjectile,  kWhoosh,"G4>C6*20"},
    { 9, "player dies",             kPlayerDeath, kBrass, "G4*8 .*1 E4*8 .*1 C4*8 .*1 G3*8 .*1 E3*10 C3>C2*60"},
    {10, "hound dies",              kDeath,       kGrowl, "A5>E6*6 E6>A4*60"},
    {11, "gatling gun",             kShot,        kNoise, "C6~F#6*2 D4~D5*4 C6~F#6*2 D4~D5*5"},
    {12, "key",                     kPickup,      kBell,  "A5*2 .*1 E6*2 .*1 A5*2 .*1 E6*6"},
    {13, "ricochet",                kPickup,      kZap,   "F#6>C5*20"},
    {14, "bullet belt",             kPickup,      kMetal, "C4~C5*2 .*2 C4~C5*2 .*2 C4~C5*2 .*1 G4*6"},
    {15, "belt rattle",             kPickup,      kMetal, "(D4~D5*2 .*1)x4 A4*6"},
    {16, "booby trap",              kBlast,       kNoise, "C6~F#6*3 F5>C4*12 C3~C5*20"},
    {17, "captain dies",            kBossDeath,   kGrowl, "G3>A3*10 A3>A2*120"},
    {18, "door opens",              kDoor,        kMotor, "C2>G2*50"},
    {19, "door closes",             kDoor,        kMotor, "G2>C2*40 .*1 C2~E2*8"},
    {20, "alarm",                   kAlert,       kBuzz,  "(A5*10 E5*10)x3"},
    {21, "rifleman alert",          kAlert,       kVoice, "D4>A4*8 A4>E4*30"},
    {22, "rifleman death 1",        kDeath,       kVoice, "E4>F4*10 F4>E3*70"},
    {23, "hand weapon",             kShot,        kWhoosh,"C5>C4*10"},
    {24, "pistol and menu select",  kShot,        kNoise, "A5~F#6*4 C4~C5*10"},
    {25, "rifleman death 2",        kDeath,       kVoice, "D4*8 D4>D3*60"},
    {26, "machine gun",             kShot,        kNoise, "C6~F#6*2 C4~C5*8"},
    {27, "captain alert",           kAlert,       kVoice, "A3>E4*10 E4>A3*35"},
    {28, "key bound",               kMenu,        kPluck, "C5*3 .*1 G5*3 .*1 C6*6"},
    {29, "rifleman death 3",        kDeath,       kVoice, "G4>A4*10 A4>A3*80"},
    {30, "machine gun pickup",      kPickup,      kBrass, "G4*4 .*1 G4*3 C5*12"},
    {31, "clip",                    kPickup,      kMetal, "E4*3 .*2 B4*6"},
    {32, "ammunition box",          kPickup,      kMetal, "E4*3 .*2 B4*3 .*2 E5*8"},
    {33, "food",                    kPickup,      kOrgan, "G4*3 .*2 G4*3 .*2 C5*10"},
    {34, "medkit",                  kPickup,      kChime, "C5*3 G5*3 C6*3 .*1 C6*8"},
    {35, "cross and treasure 1",    kPickup,      kBell,  "C5*4 .*1 G5*10"},
    {36, "chalice",                 kPickup,      kBell,  "C5*3 .*1 E5*3 .*1 G5*10"},
    {37, "chest of jewels",         kPickup,      kBell,  "C5*3 .*1 E5*3 .*1 G5*3 .*1 C6*12"},
    {38, "gatling gun pickup",      kReward,      kBrass, "C4*3 G4*3 C5*3 E5*3 G5*16"},
    {39, "menu back",               kMenu,        kPluck, "C6*3 G5*5"},
    {40, "exit switch",             kLevelEnd,    kMetal, "C5*3 .*2 G4*4 .*4 C3>C4*40"},
    {41, "hound alert",             kAlert,       kGrowl, "A5>E5*8 .*6 A5>E5*8"},
    {42, "tally tick",              kTally,       kPluck, "A5*4"},
    {43, "tally done",              kTally,       kBell,  "E5*4 A5*12"},
    {44, "extra life",              kReward,      kChime, "C5*3 .*1 E5*3 .*1 G5*3 .*1 C6*3 .*1 G5*3 .*1 C6*16"},
    {45, "crown",                   kPickup,      kBell,  "G4*3 .*1 C5*3 .*1 E5*3 .*1 G5*3 .*1 C6*3 .*1 E6*14"},
    {46, "push-wall",               kDoor,        kWhoosh,"C2~C3*120"},
    {47, "zero ratio",              kReward,      kBrass, "G4*10 .*2 F#4*10 .*2 F4*24"},
    {48, "perfect ratio",           kReward,      kBrass, "G4*4 C5*4 E5*4 G5*8 E5*4 G5*20"},
    {49, "chime",                   kPickup,      kBell,  "G5*4 D5*12"},
    {50, "warlord dies",            kBossDeath,   kGrowl, "E3>F3*15 F3>F2*160"},
    {51, "gunner alert",            kAlert,       kVoice, "A3>E4*10 E4>B3*30"},
    {52, "marksman dies",           kDeath,       kVoice, "D4>E4*10 E4>E3*80"},
    {53, "colossus alert",          kAlert,       kGrowl, "C3>G3*20 G3>C3*60"},
    {54, "bare colossus dies",      kBossDeath,   kGrowl, "A3>B3*10 B3>B2*150"},
    {55, "warlord alert",           kAlert,       kGrowl, "E3>B3*15 B3>F3*50"},
    {56, "gunner dies",             kDeath,       kVoice, "A3>B3*10 B3>B2*90"},
    {57, "colossus dies",           kBossDeath,   kGrowl, "C3>D3*15 D3>D2*180"},
    {58, "soldier shot",            kShot,        kNoise, "F5~F6*3 A3~A4*12"},
    {59, "boss shot",               kShot,        kNoise, "C5~C6*3 C3~C4*16"},
    {60, "gunner shot",             kShot,        kNoise, "G5~F#6*2 B3~B4*6 G5~F#6*2 B3~B4*8"},
    {61, "gibs",                    kDeath,       kGrowl, "C3~C4*20 G2~C3*20"},
    {62, "flamer alert",            kAlert,       kWhoosh,"C4>G4*10 G4>D4*35"},
    {63, "grenadier dies",          kDeath,       kVoice, "A3*10 A3>A2*100"},
    {64, "grenadier alert",         kAlert,       kVoice, "C4>D4*8 .*4 C4>D4*8 .*4 B3>C4*8"},
    {65, "flamer dies",             kDeath,       kVoice, "C4>G4*10 G4>G3*100"},
    {66, "striker alert",           kAlert,       kVoice, "E4>C5*6 C5>G4*25"},
    {67, "striker dies",            kDeath,       kVoice, "A4>C5*8 C5>C4*70"},
    {68, "hound bite",              kShot,        kNoise, "C5~C6*3 .*4 C5~C6*3"},
    {69, "flame",                   kProjectile,  kWhoosh,"C4~C6*20"},
    {70, "stomp",                   kFootstep,    kThud,  "C3>C2*20"},
    {71, "hint book",               kPickup,      kOrgan, "E5*6 G5*6 B5*14"},
    {72, "runner shout",            kAlert,       kVoice, "E4>B4*20 B4>G4*40"},
    {73, "rifleman death 4",        kDeath,       kVoice, "C4>D4*10 D4>C3*70 .*3"},
    {74, "rifleman death 5",        kDeath,       kVoice, "F4>E4*20 E4>A3*40 .*6 A3>E3*30"},
    {75, "rare death cry",          kDeath,       kVoice, "A4*10 E5*10 A4*10 E5*10 C5>A3*60"},
    {76, "rifleman death 6",        kDeath,       kVoice, "B3>C4*10 C4>C3*90"},
    {77, "rifleman death 7",        kDeath,       kVoice, "F#4>G4*6 G4>G3*60"},
    {78, "rifleman death 8",        kDeath,       kVoice, "A4>A3*50 A3>E3*30"},
    {79, "rocketeer dies",          kBossDeath,   kVoice, "D4>E4*10 E4>E3*120"},
    {80, "rocketeer alert",         kAlert,       kVoice, "D4>A4*10 A4>D4*30"},
    {81, "bombardier alert",        kAlert,       kVoice, "G3>D4*8 .*3 F3>C4*20"},
    {82, "overseer alert",          kAlert,       kVoice, "D4*10 D4>F4*15 F4>C4*30"},
    {83, "overseer dies",           kBossDeath,   kVoice, "E4>F4*20 F4>F3*120"},
    {84, "bombardier dies",         kBossDeath,   kVoice, "G3>A3*10 A3>A2*130"},
    {85, "rocket launch",           kShot,        kZap,   "C4>C6*25 C5~C6*10"},
    {86, "rocket explodes",         kBlast,       kNoise, "C5~C6*3 C3~C5*30 C2~C3*20"},
};
// clang-format on

// --- The step notation ----------------------------------------------------------

[[noreturn]] void BadSteps(std::string_view text, std::string_view why) {
    // The texts are string views, which need not end in a zero byte, so their lengths are passed
    // along with the pointers.
    std::fprintf(stderr, "mkdata: effect steps \"%.*s\": %.*s\n", static_cast<int>(text.size()), text.data(),
                 static_cast<int>(why.size()), why.data());
    // Callers go straight on after their checks and rely on this call not returning; a recipe with
    // a mistake ends the whole tool with a nonzero status.
    std::exit(2);
}

// A recursive descent parser that expands the notation directly into one value per step, without
// building a tree. All its methods advance the shared position pos_, and each leaves it just past
// what it has read, except that ParseSequence stops in front of a closing parenthesis. Errors end
// the program through BadSteps, so no method returns a failure.
class StepParser {
public:
    // Only a view of the text is kept, so the characters must outlive the parser. The seed fixes
    // where the random pitches start.
    StepParser(std::string_view text, std::uint32_t seed) : text_(text), noise_(seed) {}

    // Meant to be called once per parser: the position is not rewound, so a second call would find
    // the text used up and return no steps.
    std::vector<std::int64_t> Parse() {
        std::vector<std::int64_t> steps;
        ParseSequence(steps, false);
        if (pos_ != text_.size()) BadSteps(text_, "unmatched ')'");
        return steps;
    }

private:
    // Spaces are skipped only between items. Inside a token they are errors, so "A3 *10" is
    // refused.
    void SkipSpaces() {
        while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
    }

    // Appends steps to out until the text ends or a ')' comes up. inGroup says which of the two is
    // the proper end: the parenthesis inside a group, the end of the text outside one.
    void ParseSequence(std::vector<std::int64_t>& out, bool inGroup) {
        for (;;) {
            SkipSpaces();
            if (pos_ == text_.size()) {
                if (inGroup) BadSteps(text_, "unclosed '('");
                return;
            }
            if (text_[pos_] == ')') {
                if (!inGroup) BadSteps(text_, "unmatched ')'");
                // The ')' is left unread for the outer call, which skips it and then reads the
                // repeat count.
                return;
            }
            if (text_[pos_] == '(') {
                ++pos_;
                // The group is expanded once into its own list and then copied, so its random
                // pitches are drawn once and every repeat sounds the same. Writing the tokens out
                // several times would draw new pitches each time.
                std::vector<std::int64_t> group;
                ParseSequence(group, true);
                ++pos_;  // the ')'
                if (pos_ >= text_.size() || text_[pos_] != 'x') BadSteps(text_, "a group needs a repeat count");
                ++pos_;
                const int times = Number();
                // In "(D4~D5*2 .*1)x4 A4*6" the group gives 2 + 1 = 3 steps, four copies make 12,
                // and the last note brings the effect to 18. Groups may be nested, and their
                // counts then multiply.
                for (int i = 0; i < times; ++i) out.insert(out.end(), group.begin(), group.end());
                continue;
            }
            ParseToken(out);
        }
    }

    // Reads the decimal count after '*' or 'x', stopping at the first character that is not a
    // digit.
    int Number() {
        int n = 0;
        const std::size_t start = pos_;
        while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') n = n * 10 + (text_[pos_++] - '0');
        // A missing number leaves pos_ at start, which tells it apart from a written 0; both are
        // refused, so a token or group that parses adds at least one step for each count.
        if (pos_ == start || n <= 0 || n > 1000) BadSteps(text_, "expected a count of 1..1000");
        return n;
    }

    // Takes the longest run of characters that can belong to a note name and leaves the judgement
    // of the name to opl::NoteNumber, whose negative result means a bad one.
    int Note() {
        std::size_t end = pos_;
        // None of '>', '~', '*' and the space is in this set, so the run ends by itself at the
        // operator or count that follows the name. The lower-case 'b' is there for flats.
        while (end < text_.size() && std::string_view("ABCDEFG#b012345678").find(text_[end]) != std::string_view::npos)
            ++end;
        const int note = opl::NoteNumber(text_.substr(pos_, end - pos_));
        if (note < 0) BadSteps(text_, "bad note name");
        pos_ = end;
        return note;
    }

    // Reads one rest, held note, glide or random run, and appends exactly as many values as its
    // count says.
    void ParseToken(std::vector<std::int64_t>& out) {
        if (text_[pos_] == '.') {
            ++pos_;
            Expect('*');
            // A step of 0 means silence, and it stays 0 in the FM notes and in the tone data, so a
            // sounding step must not become 0 on the way.
            out.insert(out.end(), static_cast<std::size_t>(Number()), 0);
            return;
        }
        const int from = Note();
        char kind = '*';
        // Without a second note the target equals the start, and kind stays '*', so neither
        // adjustment below applies and the pitch is held.
        int to = from;
        if (pos_ < text_.size() && (text_[pos_] == '>' || text_[pos_] == '~')) {
            kind = text_[pos_++];
            to = Note();
        }
        Expect('*');
        const int count = Number();
        for (int i = 0; i < count; ++i) {
            // Notes are numbered in semitones, 100 cents each, which lets glides and random
            // pitches fall between the keys.
            int cents = from * 100;
            // Dividing by count - 1 makes the glide begin exactly on the first note and end
            // exactly on the second. For "C3>C2*60" the span is -1200 cents: step 1 is at -1200 /
            // 59 = -20 after truncation, and step 59 at the full -1200. A glide of a single step
            // would divide by zero, so it simply stays on the first note.
            if (kind == '>' && count > 1) cents += (to - from) * 100 * i / (count - 1);
            // Each step draws a pitch of its own, which turns the run into noise. For C4~C5 the
            // bound is 12 * 100 + 1 = 1201. The lower note has to be written first, as in all rows
            // of the table, since a reversed pair would give a negative bound.
            if (kind == '~') cents += noise_.Below((to - from) * 100 + 1);
            out.push_back(opl::CentsMillihertz(cents));
        }
    }

    // Consumes one required character. It also checks for the end of the text, so a token cut
    // short, such as "C5", is reported and not read past its end.
    void Expect(char c) {
        if (pos_ >= text_.size() || text_[pos_] != c) BadSteps(text_, std::string("expected '") + c + "'");
        ++pos_;
    }

    std::string_view text_;
    // The next unread character. Nested ParseSequence calls share it, which is how an outer call
    // resumes where the group ended.
    std::size_t pos_ = 0;
    // One generator runs through the whole text, so the two "C6~F#6*2" bursts of the gatling gun
    // take separate draws.
    synth::Noise noise_;
};

}  // namespace

// Gives one entry per step: 0 for a rest, otherwise the pitch in millihertz. Malformed text ends
// the program, so callers need not check the result.
std::vector<std::int64_t> ParseEffectSteps(std::string_view text, std::uint32_t seed) {
    return StepParser(text, seed).Parse();
}

// Turns each recipe into a record in three passes over its steps: parse them, find the highest
// pitch to choose the block, then convert every pitch to a one-byte number in that block. Records
// are placed by effect number, so the order of the rows does not matter.
std::array<bk::FMEffect, kEffectCount> BuildFmEffects() {
    std::array<bk::FMEffect, kEffectCount> effects{};
    // Tracks which numbers a row has filled, since an empty record would otherwise look like a
    // valid silent effect.
    std::array<bool, kEffectCount> made{};
    for (const EffectRecipe& r : kEffects) {
        // Every effect has its own seed, for example 0xF0E0 + 11 = 0xF0EB for the gatling gun, so
        // editing one recipe leaves the random pitches of the others alone.
        const auto steps = ParseEffectSteps(r.steps, 0xF0E0u + static_cast<std::uint32_t>(r.effect));
        // One block for the whole effect: the lowest that holds its highest
        // pitch in 8 bits.
        std::int64_t highest = 0;
        for (auto f : steps) highest = std::max(highest, f);
        // A lower block gives finer pitch steps, so the highest note alone sets how coarse the
        // rest become. Mixing very high and very low notes in one effect rounds the low ones
        // noticeably.
        const int block = opl::BlockFor(highest, 255);
        // Even the top block has a limit for a one-byte number. With a chip clock of 3,579,545 Hz,
        // 255 in block 7 is about 1547 Hz: F#6 at 1480 Hz fits, while G6 at 1568 Hz would not.
        if (opl::FrequencyNumber(highest, block) > 255) BadSteps(r.steps, "a pitch above the effects' range");

        // at() throws on a number outside the table, so a mistyped recipe cannot write past the
        // array.
        bk::FMEffect& e = effects.at(static_cast<std::size_t>(r.effect));
        e.priority = r.priority;
        e.instrument = r.patch.EffectBytes();
        e.block = static_cast<std::uint8_t>(block);
        for (auto f : steps) {
            // A pitch too low for the block still sounds (number 1), never as a rest.
            const int fnum = f == 0 ? 0 : std::max(1, opl::FrequencyNumber(f, block));
            // The cast loses nothing: the highest pitch was checked against 255 and the others lie
            // at or below it in the same block.
            e.notes.push_back(static_cast<std::uint8_t>(fnum));
        }
        made.at(static_cast<std::size_t>(r.effect)) = true;
    }
    // Catches a gap in the numbering, which the loop over the recipes cannot notice by itself.
    for (int i = 0; i < kEffectCount; ++i)
        if (!made[static_cast<std::size_t>(i)]) BadSteps("", "an effect number has no recipe");
    return effects;
}

// Derives the tone versions from the finished FM records, so both sets share priorities, lengths
// and rests and cannot drift apart. Only the block and note numbers count here; the instrument,
// with its frequency multiples and envelopes, is ignored.
std::array<bk::ToneEffect, kEffectCount> BuildToneEffects(const std::array<bk::FMEffect, kEffectCount>& fm) {
    std::array<bk::ToneEffect, kEffectCount> tones{};
    for (int i = 0; i < kEffectCount; ++i) {
        const bk::FMEffect& e = fm[static_cast<std::size_t>(i)];
        bk::ToneEffect& t = tones[static_cast<std::size_t>(i)];
        t.priority = e.priority;
        for (std::uint8_t note : e.notes) {
            if (note == 0) {
                // Rests are copied before the arithmetic, which would otherwise turn a 0 into the
                // largest divisor and make it sound.
                t.data.push_back(0);
                continue;
            }
            // The note's frequency in millihertz, then the speaker's divisor.
            const std::int64_t millihertz =
                std::int64_t{note} * opl::kChipClock * 1000 / (72 * (std::int64_t{1} << (20 - (e.block & 7))));
            // The stored byte is one sixtieth of the timer divisor, and the factor 1000 matches
            // the millihertz. With a 3,579,545 Hz chip clock, note 145 in block 4 is 109997
            // millihertz, and 1193182000 / (60 * 109997) gives 180.
            const std::int64_t divisor = 1193182 * 1000 / (60 * std::max<std::int64_t>(millihertz, 1));
            // The lower bound keeps a sounding note from turning into 0, the mark of a rest. The
            // upper one fits the byte and flattens pitches below about 78 Hz, so the end of a
            // glide down to D2 (about 73 Hz) stays at 255.
            t.data.push_back(static_cast<std::uint8_t>(std::clamp<std::int64_t>(divisor, 1, 255)));
        }
    }
    return tones;
}

}  // namespace stock
