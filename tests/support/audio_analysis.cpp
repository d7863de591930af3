// Measuring recorded sound. Sections: recording; level; spectrum (a radix-2
// FFT over a Hann window); music.
#include "support/audio_analysis.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <fstream>
#include <iterator>

namespace audiocheck {

// Recording --------------------------------------------------------------------------------

Recording ReadRecording(const std::string& path, int rate) {
    Recording recording;
    recording.rate = rate;
    std::ifstream file(path, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::size_t frames = bytes.size() / 4;
    recording.left.resize(frames);
    recording.right.resize(frames);
    auto sample = [&bytes](std::size_t at) {
        return static_cast<float>(static_cast<std::int16_t>(bytes[at] | bytes[at + 1] << 8));
    };
    for (std::size_t i = 0; i < frames; ++i) {
        recording.left[i] = sample(4 * i);
        recording.right[i] = sample(4 * i + 2);
    }
    return recording;
}

namespace {

std::pair<std::size_t, std::size_t> FrameRange(const Recording& recording, double from, double seconds) {
    const auto first = static_cast<std::size_t>(std::max(0.0, from) * recording.rate);
    const auto count = static_cast<std::size_t>(std::max(0.0, seconds) * recording.rate);
    const std::size_t begin = std::min(first, recording.Frames());
    return {begin, std::min(recording.Frames(), begin + count)};
}

}  // namespace

std::vector<float> Stretch(const Recording& recording, double from, double seconds) {
    const auto [begin, end] = FrameRange(recording, from, seconds);
    std::vector<float> mono;
    for (std::size_t i = begin; i < end; ++i) mono.push_back((recording.left[i] + recording.right[i]) / 2);
    return mono;
}

std::vector<float> SideStretch(const Recording& recording, int side, double from, double seconds) {
    const auto [begin, end] = FrameRange(recording, from, seconds);
    const std::vector<float>& source = side == 0 ? recording.left : recording.right;
    return std::vector<float>(source.begin() + static_cast<std::ptrdiff_t>(begin),
                              source.begin() + static_cast<std::ptrdiff_t>(end));
}

// Level ----------------------------------------------------------------------------------------

double Level(const std::vector<float>& samples) {
    if (samples.empty()) return 0;
    double sum = 0;
    for (float sample : samples) sum += static_cast<double>(sample) * sample;
    return std::sqrt(sum / static_cast<double>(samples.size()));
}

std::size_t LoudFrames(const std::vector<float>& samples, float threshold) {
    return static_cast<std::size_t>(
        std::count_if(samples.begin(), samples.end(), [threshold](float s) { return std::fabs(s) > threshold; }));
}

std::vector<Segment> LoudSegments(const Recording& recording, double window, double threshold, double gap) {
    std::vector<Segment> segments;
    for (double from = 0; from + window <= recording.Seconds(); from += window) {
        const double level = std::max(Level(SideStretch(recording, 0, from, window)),
                                      Level(SideStretch(recording, 1, from, window)));
        if (level <= threshold) continue;
        if (!segments.empty() && from - segments.back().end < gap) {
            segments.back().end = from + window;
        } else {
            segments.push_back({from, from + window});
        }
    }
    return segments;
}

// Spectrum -------------------------------------------------------------------------------------

namespace {

using Complex = std::complex<double>;

void FFT(std::vector<Complex>& data) {
    const std::size_t n = data.size();
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; (j & bit) != 0; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(data[i], data[j]);
    }
    for (std::size_t length = 2; length <= n; length <<= 1) {
        const double angle = -2 * M_PI / static_cast<double>(length);
        const Complex step(std::cos(angle), std::sin(angle));
        for (std::size_t start = 0; start < n; start += length) {
            Complex w(1);
            for (std::size_t k = 0; k < length / 2; ++k) {
                const Complex even = data[start + k];
                const Complex odd = data[start + k + length / 2] * w;
                data[start + k] = even + odd;
                data[start + k + length / 2] = even - odd;
                w *= step;
            }
        }
    }
}

// Magnitudes of bins 0..n/2 of the Hann-windowed samples, n a power of two.
std::vector<double> Magnitudes(const std::vector<float>& samples, std::size_t* size) {
    std::size_t n = 1;
    while (n < samples.size()) n <<= 1;
    std::vector<Complex> data(n);
    const double last = static_cast<double>(std::max<std::size_t>(samples.size(), 2) - 1);
    for (std::size_t i = 0; i < samples.size(); ++i)
        data[i] = samples[i] * (0.5 - 0.5 * std::cos(2 * M_PI * static_cast<double>(i) / last));
    FFT(data);
    std::vector<double> magnitudes(n / 2 + 1);
    for (std::size_t i = 0; i < magnitudes.size(); ++i) magnitudes[i] = std::abs(data[i]);
    *size = n;
    return magnitudes;
}

}  // namespace

std::vector<Peak> SpectralPeaks(const std::vector<float>& samples, int rate, int count, double minimumShare) {
    std::vector<Peak> peaks;
    if (samples.size() < 16) return peaks;
    std::size_t n = 0;
    const std::vector<double> magnitude = Magnitudes(samples, &n);
    for (std::size_t i = 2; i + 1 < magnitude.size(); ++i) {
        if (magnitude[i] <= magnitude[i - 1] || magnitude[i] < magnitude[i + 1]) continue;
        // The parabola through the peak bin and its neighbours (in decibels)
        // places the peak between bins.
        const double a = std::log(magnitude[i - 1] + 1e-9), b = std::log(magnitude[i] + 1e-9),
                     c = std::log(magnitude[i + 1] + 1e-9);
        const double denominator = a - 2 * b + c;
        const double offset = denominator == 0 ? 0 : 0.5 * (a - c) / denominator;
        peaks.push_back({(static_cast<double>(i) + offset) * rate / static_cast<double>(n), magnitude[i]});
    }
    std::sort(peaks.begin(), peaks.end(), [](const Peak& x, const Peak& y) { return x.magnitude > y.magnitude; });
    if (!peaks.empty()) {
        const double floor = peaks.front().magnitude * minimumShare;
        while (!peaks.empty() && peaks.back().magnitude < floor) peaks.pop_back();
    }
    if (peaks.size() > static_cast<std::size_t>(count)) peaks.resize(count);
    return peaks;
}

namespace {

// Energy in the band and in the whole spectrum.
std::pair<double, double> BandAndTotal(const std::vector<float>& samples, int rate, double low, double high) {
    if (samples.size() < 16) return {0, 0};
    std::size_t n = 0;
    const std::vector<double> magnitude = Magnitudes(samples, &n);
    double inside = 0, total = 0;
    for (std::size_t i = 1; i < magnitude.size(); ++i) {
        const double energy = magnitude[i] * magnitude[i];
        const double frequency = static_cast<double>(i) * rate / static_cast<double>(n);
        total += energy;
        if (frequency >= low && frequency <= high) inside += energy;
    }
    return {inside, total};
}

}  // namespace

double BandShare(const std::vector<float>& samples, int rate, double low, double high) {
    const auto [inside, total] = BandAndTotal(samples, rate, low, high);
    return total == 0 ? 0 : inside / total;
}

double BandEnergy(const std::vector<float>& samples, int rate, double low, double high) {
    return BandAndTotal(samples, rate, low, high).first;
}

double FindBand(const Recording& recording, int side, double low, double high, double window) {
    double best = -1, bestTime = 0;
    for (double from = 0; from + window <= recording.Seconds(); from += window / 2) {
        const std::vector<float> stretch =
            side < 0 ? Stretch(recording, from, window) : SideStretch(recording, side, from, window);
        const double energy = BandEnergy(stretch, recording.rate, low, high);
        if (energy > best) best = energy, bestTime = from;
    }
    return bestTime;
}

// Music ------------------------------------------------------------------------------------------

double FMNoteFrequency(int block, int frequencyNumber) {
    return frequencyNumber * (3579545.0 / 72.0) / std::pow(2.0, 20 - block);
}

std::vector<double> TrackNoteFrequencies(const bk::MusicTrack& track) {
    int low[9] = {}, high[9] = {};
    std::vector<double> notes;
    auto add = [&notes, &low, &high](int channel) {
        const double frequency = FMNoteFrequency((high[channel] >> 2) & 7, (high[channel] & 3) << 8 | low[channel]);
        if (std::find(notes.begin(), notes.end(), frequency) == notes.end()) notes.push_back(frequency);
    };
    for (const bk::MusicEvent& event : track.events) {
        // In rhythm mode the bass drum sounds at channel 6's pitch and the
        // tom at channel 8's.
        if (event.reg == 0xBD && (event.value & 0x20) != 0) {
            if ((event.value & 0x10) != 0) add(6);
            if ((event.value & 0x04) != 0) add(8);
            continue;
        }
        const int channel = event.reg & 0x0F;
        if (channel > 8) continue;
        if ((event.reg & 0xF0) == 0xA0) low[channel] = event.value;
        if ((event.reg & 0xF0) != 0xB0) continue;
        high[channel] = event.value;
        if ((event.value & 0x20) != 0) add(channel);
    }
    return notes;
}

double NearestNote(double frequency, const std::vector<double>& notes, int maxHarmonic) {
    double best = 1e9;
    for (double note : notes) {
        for (int harmonic = 1; harmonic <= maxHarmonic; ++harmonic) {
            const double semitones = 12 * std::log2(frequency / (note * harmonic));
            if (std::fabs(semitones) < std::fabs(best)) best = semitones;
        }
    }
    return best;
}

}  // namespace audiocheck
