// Integer synthesis primitives for the digitized effects (see synth.h).
//
// The sine table and the exponential are computed with integer series, so
// no library maths can make two builds differ. Filters keep their state in
// 64-bit fixed point; nothing here allocates except the signals themselves.
#include "mkdata/audio/synth.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace stock::synth {
namespace {

constexpr std::int64_t kPiQ30 = 3373259426;  // pi x 2^30
constexpr int kSineBits = 12;
constexpr int kSineSize = 1 << kSineBits;

// sin(x) for x in Q30 radians, 0 <= x <= pi/2, by its Taylor series; the
// terms are small enough at pi/2 that seven of them reach the last bit.
std::int64_t SineQ30(std::int64_t x) {
    std::int64_t sum = x;
    std::int64_t term = x;
    for (int k = 1; k <= 7; ++k) {
        term = -(((term * x) >> 30) * x >> 30) / ((2 * k) * (2 * k + 1));
        sum += term;
    }
    return sum;
}

const std::array<std::int32_t, kSineSize + 1>& SineTable() {
    static const auto table = [] {
        std::array<std::int32_t, kSineSize + 1> t{};
        const int quarter = kSineSize / 4;
        for (int i = 0; i <= kSineSize; ++i) {
            const int q = i % quarter, quadrant = (i / quarter) % 4;
            const int j = (quadrant % 2 == 0) ? q : quarter - q;
            const std::int64_t s = SineQ30(kPiQ30 * j / (2 * quarter));
            std::int32_t v = static_cast<std::int32_t>((s * 32767 + (1 << 29)) >> 30);
            t[i] = quadrant >= 2 ? -v : v;
        }
        return t;
    }();
    return table;
}

std::int64_t IntegerSqrt(std::int64_t v) {
    if (v <= 0) return 0;
    std::int64_t r = 0, bit = std::int64_t{1} << 62;
    while (bit > v) bit >>= 2;
    while (bit != 0) {
        if (v >= r + bit) {
            v -= r + bit;
            r = (r >> 1) + bit;
        } else {
            r >>= 1;
        }
        bit >>= 2;
    }
    return r;
}

// 2 pi f / rate in Q16 radians for a Q8 frequency.
std::int64_t AngleQ16(std::int32_t frequencyQ8) {
    return (std::int64_t{frequencyQ8} * 2 * kPiQ30 / (256 * kSampleRate)) >> 14;
}

}  // namespace

std::int32_t Sine(std::uint32_t phase) {
    const auto& t = SineTable();
    const std::uint32_t index = phase >> (32 - kSineBits);
    const std::int32_t fraction = static_cast<std::int32_t>((phase >> (16 - kSineBits)) & 0xFFFF);
    const std::int32_t a = t[index], b = t[index + 1];
    return a + static_cast<std::int32_t>((std::int64_t{b - a} * fraction) >> 16);
}

std::int64_t ExpNeg(std::int64_t xQ16) {
    constexpr std::int64_t kOneQ30 = std::int64_t{1} << 30;
    constexpr std::int64_t kInverseEQ30 = 395007543;  // e^-1 x 2^30
    if (xQ16 <= 0) return kOneQ30;
    const std::int64_t whole = xQ16 >> 16;
    if (whole > 30) return 0;
    // e^-f for the fraction as (e^(-f/16))^16; at f/16 < 1/16 five terms of
    // the series are exact to the last bit of Q30.
    const std::int64_t y = (xQ16 & 0xFFFF) << 10;  // f/16 in Q30
    const std::int64_t y2 = (y * y) >> 30, y3 = (y2 * y) >> 30, y4 = (y3 * y) >> 30;
    std::int64_t r = kOneQ30 - y + y2 / 2 - y3 / 6 + y4 / 24;
    for (int i = 0; i < 4; ++i) r = (r * r) >> 30;
    for (std::int64_t i = 0; i < whole; ++i) r = (r * kInverseEQ30) >> 30;
    return r;
}

std::uint32_t PhaseStep(std::int32_t frequencyQ8) {
    const std::int64_t f = std::max<std::int32_t>(frequencyQ8, 0);
    return static_cast<std::uint32_t>((f << 24) / kSampleRate);
}

std::uint32_t Noise::NextBits() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
}

std::int32_t Noise::Next() { return static_cast<std::int32_t>(NextBits() >> 16) - 32768; }

std::int32_t Noise::Below(std::int32_t n) {
    return n <= 0 ? 0 : static_cast<std::int32_t>((std::uint64_t{NextBits()} * static_cast<std::uint32_t>(n)) >> 32);
}

std::int32_t Oscillator::Next(std::int32_t frequencyQ8) {
    const std::uint32_t p = phase_;
    phase_ += PhaseStep(frequencyQ8);
    const std::int32_t ramp = static_cast<std::int32_t>(p >> 16) - 32768;  // -32768..32767
    switch (wave_) {
        case Wave::sine: return Sine(p);
        case Wave::saw: return ramp;
        case Wave::square: return (p & 0x80000000u) ? -32767 : 32767;
        case Wave::pulse25: return (p < 0x40000000u) ? 32767 : -10922;  // zero mean
        case Wave::triangle: {
            const std::int32_t folded = std::abs(ramp) * 2 - 32768;
            return std::clamp(folded, -32767, 32767);
        }
    }
    return 0;
}

std::int32_t Curve::At(int time) const {
    if (points_.empty()) return 0;
    if (time <= points_.front().time) return points_.front().value;
    for (std::size_t i = 1; i < points_.size(); ++i) {
        const Point& a = points_[i - 1];
        const Point& b = points_[i];
        if (time < b.time) {
            const std::int64_t span = b.time - a.time;
            return a.value + static_cast<std::int32_t>(std::int64_t{b.value - a.value} * (time - a.time) / span);
        }
    }
    return points_.back().value;
}

Signal Curve::Render(int length) const {
    Signal out(static_cast<std::size_t>(std::max(length, 0)));
    for (int i = 0; i < length; ++i) out[i] = At(i);
    return out;
}

Signal ExpDecay(int length, int tauMs) {
    Signal out(static_cast<std::size_t>(std::max(length, 0)));
    const std::int64_t tau = std::max(1, Samples(tauMs));
    // Per-sample factor e^(-1/tau), applied to a Q30 level so that long
    // decays do not stall on rounding.
    const std::int64_t factor = ExpNeg((std::int64_t{1} << 16) / tau);
    std::int64_t level = std::int64_t{1} << 30;
    for (auto& v : out) {
        v = static_cast<std::int32_t>(level >> 15);
        level = (level * factor) >> 30;
    }
    return out;
}

void OnePole::SetCutoff(std::int32_t cutoffQ8) {
    coefficient_ = static_cast<std::int32_t>(65536 - (ExpNeg(AngleQ16(cutoffQ8)) >> 14));
}

std::int32_t OnePole::Lowpass(std::int32_t in) {
    state_ += ((std::int64_t{in} * 65536 - state_) * coefficient_) >> 16;
    return static_cast<std::int32_t>(state_ >> 16);
}

std::int32_t Resonator::Next(std::int32_t in, std::int32_t frequencyQ8, std::int32_t bandwidthQ8) {
    const std::uint32_t theta = PhaseStep(frequencyQ8);
    const std::int64_t cosine = Sine(theta + 0x40000000u);
    const std::int64_t cosine2 = Sine(2 * theta + 0x40000000u);
    // Pole radius from the bandwidth: r = 1 - pi B / rate.
    const std::int64_t narrowing = (std::int64_t{std::max(bandwidthQ8, 256)} * kPiQ30 / (256 * kSampleRate)) >> 15;
    const std::int64_t r = std::clamp<std::int64_t>(32768 - narrowing, 0, 32600);
    // Gain that makes the peak one: (1 - r) |1 - r e^(2i theta)|.
    const std::int64_t distance = IntegerSqrt((std::int64_t{1} << 30) - 2 * r * cosine2 + r * r);
    const std::int64_t gain = ((32768 - r) * distance) >> 15;
    const std::int64_t c1 = 2 * r * cosine, c2 = r * r;  // Q30
    const std::int64_t y = ((std::int64_t{in} * gain) >> 15) + ((c1 * y1_ - c2 * y2_) >> 30);
    y2_ = y1_;
    y1_ = y;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(y, INT32_MIN / 2, INT32_MAX / 2));
}

void Mix(Signal& dst, const Signal& src, std::int32_t gainQ15, int offset) {
    if (offset < 0) offset = 0;
    if (dst.size() < src.size() + static_cast<std::size_t>(offset)) dst.resize(src.size() + offset, 0);
    for (std::size_t i = 0; i < src.size(); ++i)
        dst[i + offset] += static_cast<std::int32_t>((std::int64_t{src[i]} * gainQ15) >> 15);
}

void Multiply(Signal& signal, const Signal& envelopeQ15) {
    for (std::size_t i = 0; i < signal.size(); ++i) {
        const std::int64_t e = i < envelopeQ15.size() ? envelopeQ15[i] : 0;
        signal[i] = static_cast<std::int32_t>((signal[i] * e) >> 15);
    }
}

Signal Scaled(const Signal& signal, std::int32_t gainQ15) {
    Signal out(signal.size());
    for (std::size_t i = 0; i < signal.size(); ++i)
        out[i] = static_cast<std::int32_t>((std::int64_t{signal[i]} * gainQ15) >> 15);
    return out;
}

std::vector<std::uint8_t> ToPageSamples(const Signal& signal, int levelPercent) {
    const int length = static_cast<int>(signal.size());
    // Take out any offset first (a 25 Hz high-pass) so that the peak and the
    // faded ends are measured from silence.
    Signal centred(signal.size());
    OnePole dc(Hz(25));
    for (int i = 0; i < length; ++i) centred[i] = dc.Highpass(signal[i]);

    // The fades: 2 ms in (short enough to keep a shot's attack), 12 ms out.
    const int fadeIn = std::min(Samples(2), length / 4), fadeOut = std::min(Samples(12), length / 4);
    for (int i = 0; i < fadeIn; ++i) centred[i] = static_cast<std::int32_t>(std::int64_t{centred[i]} * i / fadeIn);
    for (int i = 0; i < fadeOut; ++i) {
        auto& v = centred[length - 1 - i];
        v = static_cast<std::int32_t>(std::int64_t{v} * i / fadeOut);
    }

    std::int64_t peak = 0;
    for (auto v : centred) peak = std::max<std::int64_t>(peak, std::abs(std::int64_t{v}));
    const std::int64_t target = kFullLevelPeak * std::clamp(levelPercent, 0, 100) / 100;
    std::vector<std::uint8_t> out(signal.size(), 128);
    if (peak == 0) return out;
    for (int i = 0; i < length; ++i) {
        const std::int64_t scaled = std::int64_t{centred[i]} * target;
        const std::int64_t v = (scaled >= 0 ? scaled + peak / 2 : scaled - peak / 2) / peak;
        out[i] = static_cast<std::uint8_t>(std::clamp<std::int64_t>(128 + v, 1, 255));
    }
    return out;
}

}  // namespace stock::synth
