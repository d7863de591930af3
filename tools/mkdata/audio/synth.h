// Integer sound synthesis for the digitized effects: oscillators, noise,
// envelopes, filters and the final conversion to the page file's 8-bit
// unsigned samples at 7042 Hz.
//
// Everything is fixed point so that the builder writes the same bytes on
// every machine: a signal is a vector of 32-bit samples where 32767 is full
// scale (louder intermediate values are fine; ToPageSamples normalises),
// levels and gains are Q15 (32768 = 1), frequencies are Q8 hertz (256 = 1 Hz)
// and oscillator phases are 32-bit (2^32 = one turn). The only state is in
// the small records below; digitized.cpp builds the game's sounds with them.
//
// Contents
//   time and units ............ kSampleRate, Samples, Hz
//   tables .................... Sine, ExpNeg
//   sources ................... Noise, Oscillator, PhaseStep
//   curves .................... Curve (breakpoint envelope), ExpDecay
//   filters ................... OnePole, Resonator
//   signal arithmetic ......... Mix, Multiply, Delayed, Scaled
//   output .................... ToPageSamples
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace stock::synth {

constexpr int kSampleRate = 7042;
constexpr std::int32_t kUnity = 32768;  // Q15 one
using Signal = std::vector<std::int32_t>;

// Milliseconds to samples, rounded.
constexpr int Samples(int milliseconds) { return (milliseconds * kSampleRate + 500) / 1000; }
// Whole hertz to Q8 hertz.
constexpr std::int32_t Hz(int hertz) { return hertz * 256; }

// sin(2 pi phase / 2^32) in Q15, from a table built with integer maths.
std::int32_t Sine(std::uint32_t phase);
// e^(-x) in Q30 for x in Q16 (x >= 0).
std::int64_t ExpNeg(std::int64_t xQ16);

// Phase increment per sample for a Q8 frequency.
std::uint32_t PhaseStep(std::int32_t frequencyQ8);

// White noise from a fixed seed: a 32-bit xorshift, so a seed always gives
// the same sequence.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
    std::uint32_t NextBits();
    std::int32_t Next();                 // -32768..32767
    std::int32_t Below(std::int32_t n);  // 0..n-1
private:
    std::uint32_t state_;
};

enum class Wave { sine, triangle, saw, square, pulse25 };

// A phase-accumulating oscillator; Next takes the frequency of this sample
// so that glides are free.
class Oscillator {
public:
    explicit Oscillator(Wave wave, std::uint32_t phase = 0) : wave_(wave), phase_(phase) {}
    std::int32_t Next(std::int32_t frequencyQ8);
private:
    Wave wave_;
    std::uint32_t phase_;
};

// A breakpoint curve: straight lines between (time in samples, value)
// points; before the first point the first value, after the last the last.
class Curve {
public:
    struct Point {
        int time;
        std::int32_t value;
    };
    Curve(std::initializer_list<Point> points) : points_(points) {}
    explicit Curve(std::vector<Point> points) : points_(std::move(points)) {}
    std::int32_t At(int time) const;
    Signal Render(int length) const;
private:
    std::vector<Point> points_;
};

// A Q15 level falling from 1 by e every tauMs, for length samples.
Signal ExpDecay(int length, int tauMs);

// One-pole low-pass; the high-pass output is the input minus the low-pass.
class OnePole {
public:
    explicit OnePole(std::int32_t cutoffQ8) { SetCutoff(cutoffQ8); }
    void SetCutoff(std::int32_t cutoffQ8);
    std::int32_t Lowpass(std::int32_t in);
    std::int32_t Highpass(std::int32_t in) { return in - Lowpass(in); }
private:
    std::int32_t coefficient_ = 0;  // Q16
    std::int64_t state_ = 0;        // Q16
};

// Two-pole resonator (a formant or a ringing body) with its peak gain held
// near one whatever its frequency; frequency and bandwidth may change every
// sample.
class Resonator {
public:
    std::int32_t Next(std::int32_t in, std::int32_t frequencyQ8, std::int32_t bandwidthQ8);
private:
    std::int64_t y1_ = 0, y2_ = 0;
};

// Signal arithmetic. Mix adds src (scaled by gain, Q15) into dst starting at
// sample offset, growing dst as needed.
void Mix(Signal& dst, const Signal& src, std::int32_t gainQ15 = kUnity, int offset = 0);
void Multiply(Signal& signal, const Signal& envelopeQ15);
Signal Scaled(const Signal& signal, std::int32_t gainQ15);

// The page file's form: the signal's peak scaled to levelPercent of
// kFullLevelPeak, a few milliseconds of fade at each end so that nothing
// clicks, 128 silence. A sound at full level peaks kFullLevelPeak from the
// silence, -12 dBFS once the sound manager has widened it to 16 bits:
// the mixer adds the channels at full volume, and four sounds starting
// together over the music must stay below full scale.
constexpr int kFullLevelPeak = 32;
std::vector<std::uint8_t> ToPageSamples(const Signal& signal, int levelPercent);

}  // namespace stock::synth
