// The 50 digitized sounds of the stock set.
//
// Three families, each a table of recipes with one row per sound:
//   voices ....... alert shouts and death cries: a pitched glottal source
//                  through three formant resonators that glide along a
//                  vowel path; every enemy kind has its own pitch, vocal-
//                  tract size and roughness, so a hound's bark, a soldier's
//                  cry and a colossus's roar cannot be mistaken;
//   gunshots ..... a high crack, a low-passed noise body, a falling thump,
//                  the ring of the action and a room echo;
//   machines ..... doors, the push-wall, the exit switch and the other
//                  one-off noises, each a short routine of its own.
// The row's digitized index is the slot the game's sound map plays it from.
// Each sound draws its noise from a generator seeded by its index, so
// changing one recipe never changes another sound.
#include "mkdata/audio/digitized.h"

#include <array>
#include <cstring>
#include <string_view>

#include "mkdata/audio/synth.h"

namespace stock {
namespace {

using namespace synth;

// --- Voices ---------------------------------------------------------------

struct Vowel {
    char letter;
    int f1, f2, f3;  // formant frequencies of an adult voice, Hz
};

constexpr Vowel kVowels[] = {
    {'a', 730, 1090, 2440},  // open, as in "father"
    {'e', 530, 1840, 2480},  // "bed"
    {'i', 290, 2250, 2950},  // "beet"
    {'o', 570,  840, 2410},  // "bought"
    {'u', 320,  870, 2240},  // "boot"
    {'A', 660, 1720, 2410},  // "cat"
    {'U', 640, 1190, 2390},  // "cup"
    {'r', 490, 1350, 1690},  // "bird"
    {'m', 260, 1000, 2200},  // closed-mouth hum
};

const Vowel& FindVowel(char letter) {
    for (const Vowel& v : kVowels)
        if (v.letter == letter) return v;
    return kVowels[0];
}

// One shout or cry. Pitch runs start -> peak (at peakAt percent of the
// syllable) -> end; later syllables are pitched 8% lower each. The vowel
// path's letters are spread evenly over the syllable and glided between.
// formant scales the vocal tract (below 100 a bigger creature), breath mixes
// noise into the source, rough adds pitch jitter and a growl, wobble a 6 Hz
// vibrato. onset: ' ' none, 'h' breathy, 'k' a hard click before the voice,
// 'g' a soft one.
struct Cry {
    int index;
    const char* what;
    int lengthMs, syllables, gapMs;
    int startHz, peakHz, endHz, peakAt;
    const char* vowels;
    int formant, breath, rough, wobble;
    char onset;
    int attackMs, releaseMs, level;
};

// clang-format off
constexpr Cry kCries[] = {
//   idx  what                  ms  syl gap  start peak  end  at  vowels   form brth rgh wob  on  att  rel  lvl
    { 0, "rifleman alert",     420,  1,   0,  140, 190, 150, 30, "Ae",     100,  15, 10,   0, 'h', 20, 140,  95},
    { 1, "hound bark",         170,  2,  90,  520, 600, 330, 20, "Uau",    125,  35, 55,   0, 'g',  5,  80, 100},
    { 7, "gunner alert",       480,  1,   0,  105, 145, 110, 35, "oUa",     92,  15, 30,   0, 'h', 25, 160,  95},
    { 8, "warlord alert",      750,  1,   0,   80, 120,  85, 40, "UaA",     80,  20, 45,  10, 'g', 30, 260, 100},
    {18, "colossus roar",      900,  1,   0,   60,  85,  55, 45, "ora",     76,  25, 70,   0, ' ', 60, 350, 100},
    {23, "flamer alert",       520,  1,   0,  130, 165, 120, 30, "ie",      96,  60, 15,   0, 'h', 15, 200,  90},
    {25, "grenadier laugh",    190,  3,  60,  115, 140, 105, 25, "aa",      90,  25, 20,   0, 'h', 10,  80,  95},
    {27, "striker alert",      330,  1,   0,  200, 260, 210, 25, "ia",     110,  10,  5,   0, 'k', 10, 120,  95},
    {32, "runner shout",       650,  1,   0,  160, 240, 200, 55, "Aei",    105,  10, 10,  15, 'h', 30, 220,  95},
    {37, "rocketeer alert",    450,  1,   0,  135, 175, 120, 35, "oi",      98,  15, 20,   0, 'h', 20, 150,  95},
    {38, "bombardier alert",   260,  2,  50,  100, 130,  95, 30, "Ao",      88,  20, 25,   0, 'g', 15, 100,  95},
    {43, "overseer alert",     620,  1,   0,  150, 180, 130, 60, "mao",    100,  10, 10,  30, ' ', 40, 200,  90},
    {48, "captain alert",      500,  1,   0,  115, 160, 120, 30, "Uo",      94,  15, 25,   0, 'h', 15, 160, 100},
    {12, "rifleman death 1",   800,  1,   0,  170, 180,  90, 10, "aau",    100,  20, 15,  10, ' ', 15, 400,  95},
    {13, "rifleman death 2",   550,  1,   0,  150, 155,  80, 15, "Uo",     100,  25, 15,   0, 'h', 10, 300,  95},
    {34, "rifleman death 3",   950,  1,   0,  200, 230, 110, 25, "ieU",    100,  25, 10,  20, ' ', 20, 450,  95},
    {35, "rifleman death 4",   700,  1,   0,  140, 150,  70, 15, "oau",    100,  20, 35,   0, 'g', 10, 350,  95},
    {40, "rifleman death 5",   300,  2,  80,  160, 170, 120, 20, "Aa",     100,  40, 15,   0, 'h', 10, 150,  90},
    {41, "rifleman death 6",  1000,  1,   0,  130, 140,  65, 20, "rau",    100,  20, 40,   0, ' ', 40, 500,  95},
    {42, "rifleman death 7",   600,  1,   0,  185, 210, 100, 20, "ea",     100,  15, 10,   0, 'k', 10, 300,  95},
    {16, "hound death",        650,  1,   0,  750, 800, 300, 10, "iu",     125,  30, 25,   0, 'g',  5, 350,  95},
    {17, "marksman death",     850,  1,   0,  145, 150,  70, 15, "Aor",    104,  35, 15,   0, ' ', 15, 420,  95},
    {20, "gunner death",       900,  1,   0,  110, 115,  55, 15, "oUu",     92,  20, 40,   0, ' ', 20, 450,  95},
    {24, "grenadier death",    950,  1,   0,  115, 120,  60, 15, "aoU",     90,  20, 25,   0, 'g', 15, 450,  95},
    {26, "flamer death",      1000,  1,   0,  140, 170,  70, 25, "ieea",    96,  70, 15,  10, ' ', 20, 450,  95},
    {28, "striker death",      700,  1,   0,  215, 240, 110, 15, "iAa",    110,  15, 10,   0, 'k', 10, 350,  95},
    {33, "colossus death",    1400,  1,   0,   70,  75,  38, 15, "oaru",    76,  25, 75,   0, ' ', 40, 700, 100},
    {19, "bare colossus death",1300, 1,   0,  100, 110,  45, 20, "Auo",     85,  20, 55,   0, ' ', 30, 650, 100},
    { 9, "warlord death",     1450,  1,   0,   95, 100,  45, 15, "aAou",    80,  20, 45,  20, ' ', 40, 700, 100},
    {36, "rocketeer death",   1100,  1,   0,  140, 150,  60, 15, "oaU",     98,  20, 25,   0, ' ', 20, 550,  95},
    {44, "overseer death",    1200,  1,   0,  165, 175,  70, 20, "mauo",   100,  15, 10,  40, ' ', 40, 600,  95},
    {45, "bombardier death",  1000,  1,   0,  105, 110,  50, 15, "Aou",     88,  20, 30,   0, 'g', 15, 500,  95},
    {49, "captain death",     1200,  1,   0,  120, 125,  55, 15, "Uaoo",    94,  20, 30,   0, ' ', 20, 600, 100},
    {39, "rare death cry",    1500,  1,   0,  220, 330, 150, 50, "aiaio",  105,  15,  5, 100, ' ', 30, 500,  95},
};
// clang-format on

Signal Syllable(const Cry& c, int number, Noise& noise) {
    const int n = Samples(c.lengthMs);
    const int drop = 100 - 8 * number;
    const Curve pitch({{0, Hz(c.startHz) / 100 * drop},
                       {n * c.peakAt / 100, Hz(c.peakHz) / 100 * drop},
                       {n, Hz(c.endHz) / 100 * drop}});

    // The vowel path as three formant curves; formants are kept below the
    // page file's Nyquist limit.
    std::vector<Curve::Point> f1, f2, f3;
    const int count = static_cast<int>(std::strlen(c.vowels));
    for (int k = 0; k < count; ++k) {
        const Vowel& v = FindVowel(c.vowels[k]);
        const int t = count > 1 ? n * k / (count - 1) : 0;
        f1.push_back({t, std::min(Hz(v.f1) / 100 * c.formant, Hz(3300))});
        f2.push_back({t, std::min(Hz(v.f2) / 100 * c.formant, Hz(3300))});
        f3.push_back({t, std::min(Hz(v.f3) / 100 * c.formant, Hz(3300))});
    }
    const Curve formant1(f1), formant2(f2), formant3(f3);
    const std::int32_t widen = 100 + c.rough / 2;
    const std::int32_t bw1 = Hz(90) / 100 * widen, bw2 = Hz(110) / 100 * widen, bw3 = Hz(170) / 100 * widen;

    Oscillator glottis(Wave::saw), vibrato(Wave::sine), growl(Wave::sine);
    OnePole jitter(Hz(18)), tilt(Hz(3000)), burstFilter(Hz(1600));
    Resonator r1, r2, r3;

    // Onset: how long the voice is held back or faded in, and the burst.
    int voiceDelay = 0, voiceRamp = Samples(c.attackMs), burstLength = 0;
    if (c.onset == 'h') voiceRamp = std::max(voiceRamp, Samples(80));
    if (c.onset == 'k') voiceDelay = Samples(22), burstLength = Samples(14);
    if (c.onset == 'g') voiceDelay = Samples(10), burstLength = Samples(9);
    const int release = std::max(1, Samples(c.releaseMs));

    Signal out(n);
    for (int i = 0; i < n; ++i) {
        std::int64_t p = pitch.At(i);
        p += p * jitter.Lowpass(noise.Next()) * c.rough / (100 * 32768);
        p += p * vibrato.Next(Hz(6)) * c.wobble / (100 * 32768 * 16);
        const std::int32_t source = tilt.Lowpass(-glottis.Next(static_cast<std::int32_t>(p)));
        const std::int32_t breath = noise.Next();

        // Growl: amplitude modulation at 33 Hz, as deep as the voice is rough.
        const std::int64_t am = 32768 - std::int64_t{c.rough} * (32768 + growl.Next(Hz(33))) / 200;

        std::int64_t voiced = 0;
        if (i >= voiceDelay) voiced = std::min<std::int64_t>(32768, std::int64_t{i - voiceDelay} * 32768 / std::max(1, voiceRamp));
        std::int64_t aspiration = std::int64_t{c.breath} * 32768 / 100;
        if (c.onset == 'h' && i < voiceRamp) aspiration += std::int64_t{voiceRamp - i} * 29000 / voiceRamp;

        const std::int32_t excitation = static_cast<std::int32_t>(
            ((source * am >> 15) * voiced >> 15) + (breath * aspiration >> 16));
        std::int64_t y = r1.Next(excitation, formant1.At(i), bw1);
        // The upper formants are lifted against the source's falling spectrum.
        y += std::int64_t{r2.Next(excitation, formant2.At(i), bw2)} * 3 / 2;
        y += std::int64_t{r3.Next(excitation, formant3.At(i), bw3)};

        if (i < burstLength) {
            const std::int32_t b = c.onset == 'k' ? burstFilter.Highpass(breath) / 3 : burstFilter.Lowpass(breath) / 3;
            y += std::int64_t{b} * (burstLength - i) / burstLength;
        }
        if (i >= n - release) y = y * (n - i) / release;
        out[i] = static_cast<std::int32_t>(y);
    }
    return out;
}

Signal Voice(const Cry& c, Noise& noise) {
    Signal out;
    int offset = 0;
    for (int s = 0; s < c.syllables; ++s) {
        const Signal syllable = Syllable(c, s, noise);
        Mix(out, syllable, kUnity, offset);
        offset += static_cast<int>(syllable.size()) + Samples(c.gapMs);
    }
    return out;
}

// --- Gunshots ---------------------------------------------------------------

// One shot: the crack (high-passed noise, very short), the body (twice
// low-passed noise), the thump (a sine falling from thumpFrom to thumpTo),
// the ring of the action (a resonator struck once), repeated bursts times
// burstGap apart, and two room echoes. Levels are percent of each part.
struct Shot {
    int index;
    const char* what;
    int lengthMs;
    int crackTauMs, crackLevel;
    int bodyHz, bodyTauMs, bodyLevel;
    int thumpFromHz, thumpToHz, thumpTauMs, thumpLevel;
    int ringHz, ringTauMs, ringLevel;
    int bursts, burstGapMs;
    int echoMs, echoLevel, level;
};

// clang-format off
constexpr Shot kShots[] = {
//   idx  what            ms  crack      body           thump                ring          bursts   echo    lvl
    { 5, "pistol",       420,  6,  70,  1400, 45, 100,  160, 60, 60, 70,   2400, 25, 15,   1,  0,   95, 30, 100},
    { 4, "machine gun",  260,  4,  80,  1800, 30, 100,  190, 70, 35, 55,   3000, 15, 20,   1,  0,   70, 20, 100},
    { 6, "gatling gun",  300,  3,  90,  2200, 22, 100,  210, 90, 25, 45,   3300, 10, 20,   2, 55,   60, 15, 100},
    {21, "soldier shot", 450,  7,  55,  1100, 55, 100,  140, 55, 70, 60,   2000, 30, 10,   1,  0,  110, 35,  95},
    {11, "gunner shot",  320,  5,  70,  1500, 35, 100,  170, 60, 40, 60,   2700, 20, 15,   2, 70,   80, 25,  95},
    {10, "boss shot",    500,  8,  60,   900, 70, 100,  120, 45, 90, 80,   1700, 40, 15,   1,  0,  120, 40, 100},
};
// clang-format on

// A resonator's bandwidth for a ring that decays by e in tauMs.
std::int32_t RingBandwidth(int tauMs) { return Hz(1000) / (314 * std::max(tauMs, 1) / 100); }

Signal OneShot(const Shot& s, int length, Noise& noise) {
    OnePole crack(Hz(1400)), body1(Hz(s.bodyHz)), body2(Hz(s.bodyHz));
    Oscillator thump(Wave::sine);
    Resonator ring;
    const Signal crackEnv = ExpDecay(length, s.crackTauMs), bodyEnv = ExpDecay(length, s.bodyTauMs);
    const Signal thumpEnv = ExpDecay(length, s.thumpTauMs);
    const Curve thumpPitch({{0, Hz(s.thumpFromHz)}, {Samples(s.thumpTauMs * 2), Hz(s.thumpToHz)}});
    const int strike = Samples(3);
    Signal out(length);
    for (int i = 0; i < length; ++i) {
        const std::int32_t w = noise.Next();
        std::int64_t v = std::int64_t{crack.Highpass(w)} * crackEnv[i] / 32768 * s.crackLevel / 100;
        v += std::int64_t{body2.Lowpass(body1.Lowpass(w))} * bodyEnv[i] / 32768 * s.bodyLevel / 40;
        v += std::int64_t{thump.Next(thumpPitch.At(i))} * thumpEnv[i] / 32768 * s.thumpLevel / 100;
        v += std::int64_t{ring.Next(i < strike ? w : 0, Hz(s.ringHz), RingBandwidth(s.ringTauMs))} * s.ringLevel / 20;
        out[i] = static_cast<std::int32_t>(v);
    }
    return out;
}

Signal Gunshot(const Shot& s, Noise& noise) {
    const int length = Samples(s.lengthMs - s.burstGapMs * (s.bursts - 1));
    Signal dry;
    for (int b = 0; b < s.bursts; ++b)
        Mix(dry, OneShot(s, length, noise), kUnity * (10 - b) / 10, Samples(s.burstGapMs * b));
    Signal wet = dry;
    Mix(wet, Scaled(dry, kUnity * s.echoLevel / 100), kUnity, Samples(s.echoMs));
    Mix(wet, Scaled(dry, kUnity * s.echoLevel / 250), kUnity, Samples(s.echoMs * 2 + 13));
    wet.resize(static_cast<std::size_t>(Samples(s.lengthMs)));
    return wet;
}

// --- Machines ---------------------------------------------------------------

// A struck metal or wooden part: noise for a few milliseconds into a
// resonator that rings on at its own frequency.
Signal Strike(int lengthMs, int hz, int tauMs, int clickMs, Noise& noise) {
    const int n = Samples(lengthMs), click = Samples(clickMs);
    Resonator body;
    OnePole edge(Hz(1200));
    Signal out(n);
    for (int i = 0; i < n; ++i) {
        const std::int32_t w = i < click ? noise.Next() : 0;
        out[i] = body.Next(w, Hz(hz), RingBandwidth(tauMs)) * 4 + edge.Highpass(w) / 2;
    }
    return out;
}

// A dull impact: a falling sine and low-passed noise, both decaying.
Signal Thud(int lengthMs, int fromHz, int toHz, int tauMs, int noiseHz, Noise& noise) {
    const int n = Samples(lengthMs);
    Oscillator tone(Wave::sine);
    OnePole lp1(Hz(noiseHz)), lp2(Hz(noiseHz));
    const Signal env = ExpDecay(n, tauMs), noiseEnv = ExpDecay(n, tauMs / 2 + 1);
    const Curve pitch({{0, Hz(fromHz)}, {Samples(tauMs * 2), Hz(toHz)}});
    Signal out(n);
    for (int i = 0; i < n; ++i) {
        std::int64_t v = std::int64_t{tone.Next(pitch.At(i))} * env[i] >> 15;
        v += (std::int64_t{lp2.Lowpass(lp1.Lowpass(noise.Next()))} * noiseEnv[i] >> 15) * 2;
        out[i] = static_cast<std::int32_t>(v);
    }
    return out;
}

// A slide along a track: band-passed noise rattled at rattleHz and a motor
// hum gliding between two pitches, faded in and out.
Signal Slide(int lengthMs, int trackHz, int rattleHz, int humFromHz, int humToHz, Noise& noise) {
    const int n = Samples(lengthMs);
    Resonator track;
    OnePole smooth(Hz(900)), hum(Hz(400));
    Oscillator rattle(Wave::triangle), motor(Wave::saw);
    const Curve humPitch({{0, Hz(humFromHz)}, {n, Hz(humToHz)}});
    const Curve env({{0, 0}, {Samples(110), kUnity}, {n - Samples(150), kUnity}, {n, 0}});
    Signal out(n);
    for (int i = 0; i < n; ++i) {
        const std::int64_t shake = 24576 + rattle.Next(Hz(rattleHz)) / 4;  // 0.5..1
        std::int64_t v = (std::int64_t{track.Next(smooth.Lowpass(noise.Next()), Hz(trackHz), Hz(220))} * shake >> 15) * 3;
        v += hum.Lowpass(motor.Next(humPitch.At(i))) * 2 / 5;
        out[i] = static_cast<std::int32_t>(v * env.At(i) >> 15);
    }
    return out;
}

Signal DoorOpen(Noise& noise) {
    Signal out = Strike(60, 1800, 18, 4, noise);
    Mix(out, Slide(820, 350, 22, 60, 75, noise), kUnity, Samples(50));
    Mix(out, Thud(120, 90, 70, 40, 300, noise), kUnity / 2, Samples(820));
    return out;
}

Signal DoorClose(Noise& noise) {
    Signal out = Slide(620, 300, 20, 75, 60, noise);
    Mix(out, Thud(280, 70, 40, 90, 250, noise), kUnity * 3 / 2, Samples(580));
    Mix(out, Strike(280, 220, 120, 6, noise), kUnity / 2, Samples(585));
    return out;
}

// Stone grinding on stone: low noise through two broad resonances, broken
// into grains by a rectified slow noise, over a low rumble.
Signal PushWall(Noise& noise) {
    const int n = Samples(1450);
    Resonator low, high;
    OnePole smooth(Hz(500)), grains(Hz(12));
    Oscillator rumble(Wave::sine), rumble2(Wave::sine);
    const Curve env({{0, 0}, {Samples(150), kUnity}, {n - Samples(250), kUnity}, {n, 0}});
    Signal out(n);
    for (int i = 0; i < n; ++i) {
        const std::int32_t w = smooth.Lowpass(noise.Next());
        const std::int64_t grain = 8192 + std::min<std::int64_t>(32768, std::abs(grains.Lowpass(noise.Next())) * 12);
        std::int64_t v = low.Next(w, Hz(180), Hz(150)) + high.Next(w, Hz(620), Hz(300)) / 2;
        v = (v * grain >> 15) * 3;
        v += rumble.Next(Hz(38)) / 4 + rumble2.Next(Hz(76)) / 8;
        out[i] = static_cast<std::int32_t>(v * env.At(i) >> 15);
    }
    return out;
}

Signal ExitSwitch(Noise& noise) {
    Signal out = Strike(40, 2600, 15, 3, noise);
    Mix(out, Strike(120, 1300, 40, 6, noise), kUnity, Samples(60));
    Mix(out, Strike(120, 2100, 35, 6, noise), kUnity / 2, Samples(60));
    Mix(out, Thud(200, 110, 80, 50, 400, noise), kUnity, Samples(180));
    // The lift's power coming on: a low buzz that fades.
    const int buzzLength = Samples(200);
    Oscillator buzz(Wave::square);
    OnePole soften(Hz(600));
    const Signal fade = ExpDecay(buzzLength, 80);
    Signal power(buzzLength);
    for (int i = 0; i < buzzLength; ++i) power[i] = soften.Lowpass(buzz.Next(Hz(100))) / 5 * fade[i] / 32768;
    Mix(out, power, kUnity, Samples(230));
    return out;
}

Signal Stomp(Noise& noise) {
    Signal out = Thud(550, 60, 32, 140, 180, noise);
    Mix(out, Strike(300, 340, 90, 5, noise), kUnity / 3, Samples(10));
    Mix(out, Strike(300, 510, 70, 5, noise), kUnity / 4, Samples(12));
    return out;
}

// A spring-loaded blade: the snap, the swish of the blade, a small bang.
Signal BoobyTrap(Noise& noise) {
    Signal out = Strike(100, 900, 30, 4, noise);
    const int n = Samples(200);
    Resonator swish;
    const Curve sweep({{0, Hz(500)}, {n, Hz(2500)}});
    const Curve env({{0, 0}, {n / 2, kUnity}, {n, 0}});
    Signal blade(n);
    for (int i = 0; i < n; ++i)
        blade[i] = static_cast<std::int32_t>(std::int64_t{swish.Next(noise.Next(), sweep.At(i), Hz(400))} * env.At(i) >> 15);
    Mix(out, blade, kUnity, Samples(90));
    Mix(out, Thud(400, 80, 45, 90, 800, noise), kUnity, Samples(290));
    return out;
}

// Picking up the gatling gun: the ratchet, the breech, the barrels spinning up.
Signal GatlingPickup(Noise& noise) {
    Signal out;
    for (int k = 0; k < 3; ++k) Mix(out, Strike(60, 1900, 20, 3, noise), kUnity * 3 / 4, Samples(90 * k));
    Mix(out, Strike(120, 1100, 40, 6, noise), kUnity, Samples(330));
    Mix(out, Strike(120, 1700, 30, 6, noise), kUnity / 2, Samples(330));
    Mix(out, Thud(120, 130, 90, 30, 500, noise), kUnity / 2, Samples(330));
    const int n = Samples(420);
    Oscillator spin(Wave::saw), ticks(Wave::pulse25);
    Resonator whine;
    const Curve pitch({{0, Hz(90)}, {n, Hz(360)}});
    const Curve env({{0, 0}, {n / 3, kUnity}, {n, 0}});
    Signal whirr(n);
    for (int i = 0; i < n; ++i) {
        const std::int32_t f = pitch.At(i);
        const std::int64_t tick = 20000 + ticks.Next(f / 3) / 3;
        const std::int64_t v = whine.Next(spin.Next(f), f * 3, Hz(200));
        whirr[i] = static_cast<std::int32_t>(((v * tick >> 15) * env.At(i) >> 15) * 2);
    }
    Mix(out, whirr, kUnity, Samples(380));
    return out;
}

// The menu's step back: a soft falling blip.
Signal MenuBack(Noise& noise) {
    const int n = Samples(160);
    Oscillator tone(Wave::sine);
    const Curve pitch({{0, Hz(700)}, {Samples(110), Hz(350)}});
    const Signal env = ExpDecay(n, 45);
    Signal out(n);
    for (int i = 0; i < n; ++i) out[i] = static_cast<std::int32_t>(std::int64_t{tone.Next(pitch.At(i))} * env[i] >> 15);
    Mix(out, Strike(20, 2000, 5, 2, noise), kUnity / 6);
    return out;
}

// Something wet giving way: resonant noise sweeping down, in irregular
// gulps, over a soft thud; a smaller second squelch follows.
Signal Squelch(int lengthMs, int fromHz, int toHz, Noise& noise) {
    const int n = Samples(lengthMs);
    Resonator mouth;
    OnePole gulps(Hz(25));
    const Curve sweep({{0, Hz(fromHz)}, {n, Hz(toHz)}});
    const Curve env({{0, kUnity}, {n, 0}});
    Signal out(n);
    for (int i = 0; i < n; ++i) {
        const std::int64_t gulp = std::min<std::int64_t>(32768, std::abs(gulps.Lowpass(noise.Next())) * 14);
        const std::int64_t v = mouth.Next(noise.Next(), sweep.At(i), Hz(120));
        out[i] = static_cast<std::int32_t>(((v * gulp >> 15) * env.At(i) >> 15) * 3);
    }
    return out;
}

Signal Gibs(Noise& noise) {
    Signal out = Thud(200, 90, 60, 60, 300, noise);
    Mix(out, Squelch(400, 1100, 250, noise), kUnity, Samples(10));
    Mix(out, Squelch(300, 800, 200, noise), kUnity / 2, Samples(330));
    return out;
}

Signal HoundBite(Noise& noise) {
    constexpr Cry kSnarl = {29, "snarl", 230, 1, 0, 160, 180, 140, 30, "r", 120, 30, 90, 0, ' ', 20, 80, 100};
    Signal out = Strike(40, 1500, 12, 5, noise);
    Mix(out, Strike(40, 1300, 12, 5, noise), kUnity, Samples(110));
    Mix(out, Voice(kSnarl, noise), kUnity / 2, Samples(20));
    return out;
}

struct Machine {
    int index;
    const char* what;
    Signal (*build)(Noise&);
    int level;
};

// clang-format off
constexpr Machine kMachines[] = {
//   idx  what               build          level
    { 3, "door opens",       DoorOpen,       85},
    { 2, "door closes",      DoorClose,      90},
    {15, "push-wall",        PushWall,       85},
    {30, "exit switch",      ExitSwitch,     90},
    {31, "stomp",            Stomp,         100},
    {14, "booby trap",       BoobyTrap,      95},
    {47, "gatling pickup",   GatlingPickup,  90},
    {46, "menu back",        MenuBack,       60},
    {22, "gibs",             Gibs,           95},
    {29, "hound bite",       HoundBite,      95},
};
// clang-format on

}  // namespace

std::vector<bk::DigitizedSound> BuildDigitizedSounds() {
    std::vector<bk::DigitizedSound> sounds(kDigitizedSoundCount);
    auto store = [&](int index, const Signal& signal, int level) {
        sounds.at(static_cast<std::size_t>(index)).samples = ToPageSamples(signal, level);
    };
    for (const Cry& c : kCries) {
        Noise noise(0x5EED0000u + static_cast<std::uint32_t>(c.index));
        store(c.index, Voice(c, noise), c.level);
    }
    for (const Shot& s : kShots) {
        Noise noise(0x5EED0000u + static_cast<std::uint32_t>(s.index));
        store(s.index, Gunshot(s, noise), s.level);
    }
    for (const Machine& m : kMachines) {
        Noise noise(0x5EED0000u + static_cast<std::uint32_t>(m.index));
        store(m.index, m.build(noise), m.level);
    }
    return sounds;
}

}  // namespace stock
