// Measuring recorded sound. Sections: recording; disk driver; level;
// spectrum (a radix-2 FFT over a Hann window); music.
#include "support/audio_analysis.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/program.h"
#include "support/scoped_variable.h"

namespace audiocheck {

// Recording --------------------------------------------------------------------------------

Recording ReadRecording(const std::string& path, int rate) {
    Recording recording;
    recording.rate = rate;
    std::ifstream file(path, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // A frame is four bytes, a 16-bit sample for each side. Dividing drops a partial frame at the
    // end, and a file that cannot be read leaves no bytes and so an empty recording.
    const std::size_t frames = bytes.size() / 4;
    recording.left.resize(frames);
    recording.right.resize(frames);
    // The low byte comes first, and the cast to 16 bits restores the sign: bytes 0x00 0x80 read as
    // -32768.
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

// Turns a time span into frame indices clamped to the recording. A start past the end gives an
// empty range, and a negative start becomes 0 without shortening the span.
std::pair<std::size_t, std::size_t> FrameRange(const Recording& recording, double from, double seconds) {
    const auto first = static_cast<std::size_t>(std::max(0.0, from) * recording.rate);
    const auto count = static_cast<std::size_t>(std::max(0.0, seconds) * recording.rate);
    const std::size_t begin = std::min(first, recording.Frames());
    return {begin, std::min(recording.Frames(), begin + count)};
}

}  // namespace

// Averages both sides, so a sound on one side only comes out at half its level; SideStretch keeps
// a side's full level.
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

// Widens unsigned 8-bit samples to the scale of the recordings: 128 becomes 0, 0 becomes -32768
// and 255 becomes 32512. The sample rate stays that of the sound.
std::vector<float> DigitizedSamples(const bk::DigitizedSound& sound) {
    std::vector<float> samples;
    samples.reserve(sound.samples.size());
    for (std::uint8_t sample : sound.samples) samples.push_back(static_cast<float>((sample - 128) * 256));
    return samples;
}

// Disk driver ------------------------------------------------------------------------------------

namespace {

constexpr int kReferenceMixerRate = 11025;
constexpr double kReferencePitch = 1000;

// Counts frames across calls of the hook, so the sine continues from one buffer into the next;
// restarting it at each buffer would break the phase and blur the measured pitch.
long referenceFrame = 0;

// The length is in bytes, four for each stereo frame. Both sides get the same value, so averaging
// them later loses no level.
void ReferenceHook(void*, Uint8* stream, int length) {
    auto* out = reinterpret_cast<std::int16_t*>(stream);
    for (int i = 0; i < length / 4; ++i, ++referenceFrame) {
        const auto value = static_cast<std::int16_t>(
            8000 * std::sin(2 * M_PI * kReferencePitch * static_cast<double>(referenceFrame) / kReferenceMixerRate));
        out[2 * i] = out[2 * i + 1] = value;
    }
}

// Runs in the child process of the death test and leaves only through exit: code 2 when the mixer
// cannot open, which fails the parent's expectation of code 0.
[[noreturn]] void RecordReferenceTone() {
    if (Mix_OpenAudio(kReferenceMixerRate, AUDIO_S16LSB, 2, 128) < 0) std::exit(2);
    Mix_HookMusic(ReferenceHook, nullptr);
    // The driver writes at its own pace, which a loaded machine slows: wait
    // for enough of the tone to measure (read as if at 44100 Hz, from 0.05 s
    // to 0.15 s, 26460 bytes, with room for the file's write buffer) rather
    // than for a set time.
    constexpr std::uintmax_t kEnough = 40000;
    const char* file = std::getenv("BRACKMOOR_DISK_REFERENCE");
    // Gives up after 500 waits of 20 ms, so a driver that writes nothing cannot hang the test.
    for (int waited = 0; waited < 10000; waited += 20) {
        std::error_code missing;
        // The error code keeps a file that does not exist yet from throwing; the loop just looks
        // again.
        const std::uintmax_t size = file != nullptr ? std::filesystem::file_size(file, missing) : 0;
        if (!missing && size >= kEnough) break;
        SDL_Delay(20);
    }
    SDL_CloseAudio();  // the driver writes out what it holds
    std::exit(0);
}


}  // namespace

// Returns the rate at which the disk driver's output has to be read, or 0 when no tone is found or
// its pitch fits no listed rate.
int MeasureDiskDriverRate() {
    ScratchDir dir;
    std::string file;
    {
        // The child runs the test again and makes its own scratch directory,
        // so the parent's file reaches it through the environment.
        setenv("BRACKMOOR_DISK_REFERENCE", dir.File("reference.raw").c_str(), 0);
        // Reads the path back because setenv was told not to overwrite: in a child that runs the
        // test again this is the parent's path, not one in the child's own directory.
        file = std::getenv("BRACKMOOR_DISK_REFERENCE");
        const ScopedVariable driver("SDL_AUDIODRIVER", "disk");
        const ScopedVariable output("SDL_DISKAUDIOFILE", file.c_str());
        const ScopedVariable pace("SDL_DISKAUDIODELAY", nullptr);  // the device's own pace
        EXPECT_EXIT(RecordReferenceTone(), ::testing::ExitedWithCode(0), "");
        // Must go before another call, since setenv would otherwise keep this path, whose scratch
        // directory is gone by then.
        unsetenv("BRACKMOOR_DISK_REFERENCE");
    }
    // Read as if at 44100 Hz, the tone's pitch tells the true rate.
    constexpr int kAssumed = 44100;
    const Recording reference = ReadRecording(file, kAssumed);
    const std::vector<Peak> peaks = SpectralPeaks(Stretch(reference, 0.05, 0.1), kAssumed, 1);
    if (peaks.empty()) return 0;
    // Pitch scales inversely with the true rate. A file really at 11025 Hz shows the 1000 Hz tone
    // at 4000 Hz, and 44100 x 1000 / 4000 gives 11025 again.
    const double measured = kAssumed * kReferencePitch / peaks[0].frequency;
    // Half a percent absorbs the error of the peak's position, yet keeps neighbours apart: 44100
    // accepts up to 44320, while 48000 starts at 47760.
    for (int rate : {11025, 22050, 32000, 44100, 48000, 96000})
        if (std::fabs(measured - rate) < 0.005 * rate) return rate;
    return 0;
}

// Level ----------------------------------------------------------------------------------------

double Level(const std::vector<float>& samples) {
    // Avoids dividing by zero below. The level is the root mean square, so a full sine of peak
    // 8000 measures about 5657.
    if (samples.empty()) return 0;
    double sum = 0;
    for (float sample : samples) sum += static_cast<double>(sample) * sample;
    return std::sqrt(sum / static_cast<double>(samples.size()));
}

std::size_t LoudFrames(const std::vector<float>& samples, float threshold) {
    return static_cast<std::size_t>(
        std::count_if(samples.begin(), samples.end(), [threshold](float s) { return std::fabs(s) > threshold; }));
}

// Finds loud stretches in steps of one window, so their times are only as fine as the window, and
// a tail shorter than a window is not examined.
std::vector<Segment> LoudSegments(const Recording& recording, double window, double threshold, double gap) {
    std::vector<Segment> segments;
    for (double from = 0; from + window <= recording.Seconds(); from += window) {
        // Takes the louder side, so that a sound panned to one side counts in full.
        const double level = std::max(Level(SideStretch(recording, 0, from, window)),
                                      Level(SideStretch(recording, 1, from, window)));
        if (level <= threshold) continue;
        // Bridges short silences. With windows of 0.1 s and a gap of 0.25 s, loud windows at 0 and
        // 0.3 s are 0.2 s apart and become one segment from 0 to 0.4 s.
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

// Forward transform in place, without scaling. The size must be a power of two, and a caller that
// inverts has to divide by it.
void FFT(std::vector<Complex>& data) {
    const std::size_t n = data.size();
    // Puts the data in bit-reversed order, which the passes below need. Here j counts in reverse,
    // carrying from the top bit down: for n = 8 it runs 4, 2, 6, 1, 5, 3, 7. Swapping only when i
    // < j keeps a pair from being swapped back.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; (j & bit) != 0; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(data[i], data[j]);
    }
    // Each pass joins pairs of half-length transforms into one of the full length, from 2 up to n,
    // with w turning one step per bin.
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
    // Rounds up to a power of two for the FFT; the added samples stay zero. 4410 samples become
    // 8192, which gives 4097 magnitudes.
    std::size_t n = 1;
    while (n < samples.size()) n <<= 1;
    std::vector<Complex> data(n);
    // The window spans the real samples, not the padding, so it falls to zero at the last of them.
    // Counting at least two samples keeps the divisor from being zero.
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

// Returns at most count peaks, strongest first, leaving out those weaker than minimumShare of the
// strongest. Fewer than 16 samples give none, so callers must check for an empty result.
std::vector<Peak> SpectralPeaks(const std::vector<float>& samples, int rate, int count, double minimumShare) {
    std::vector<Peak> peaks;
    if (samples.size() < 16) return peaks;
    std::size_t n = 0;
    const std::vector<double> magnitude = Magnitudes(samples, &n);
    // Starts at bin 2 to pass over a constant offset and its spread into bin 1, and stops where
    // the right neighbour would run out.
    for (std::size_t i = 2; i + 1 < magnitude.size(); ++i) {
        // Strict on the left only, so two equal bins at a top count as one peak.
        if (magnitude[i] <= magnitude[i - 1] || magnitude[i] < magnitude[i + 1]) continue;
        // The parabola through the peak bin and its neighbours (in decibels)
        // places the peak between bins.
        const double a = std::log(magnitude[i - 1] + 1e-9), b = std::log(magnitude[i] + 1e-9),
                     c = std::log(magnitude[i + 1] + 1e-9);
        const double denominator = a - 2 * b + c;
        // Shifts towards the stronger neighbour by at most half a bin: logarithms 1, 3, 2 give 0.5
        // x -1 / -3, about +0.17 bin.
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
    // Leaves out bin 0, so a constant offset counts neither in the band nor in the total.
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

// The energy is not normalized for length, so compare it only between stretches of the same
// length, as FindBand does.
double BandEnergy(const std::vector<float>& samples, int rate, double low, double high) {
    return BandAndTotal(samples, rate, low, high).first;
}

// Returns the start time of the window with the most energy in the band; a negative side means
// both averaged. Windows overlap by half, so a sound across one boundary lies well inside another
// window. Ties go to the earliest, and a recording shorter than a window gives 0.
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

// Matching ---------------------------------------------------------------------------------------

std::vector<float> Resample(const std::vector<float>& samples, int fromRate, int toRate) {
    std::vector<float> out;
    if (samples.empty() || fromRate <= 0 || toRate <= 0) return out;
    const double step = static_cast<double>(fromRate) / toRate;  // input samples per output sample
    // Going down in rate, the filter must remove what the new rate cannot carry, or it would fold
    // back. From 22050 to 11025 the step is 2, the cutoff 0.5 and the reach 32 input samples.
    const double cutoff = std::min(1.0, 1.0 / step);              // of the input's half rate
    const double reach = 16 / cutoff;                              // sixteen zero crossings each way
    const auto length = static_cast<std::size_t>(static_cast<double>(samples.size()) / step);
    out.resize(length);
    for (std::size_t j = 0; j < length; ++j) {
        const double at = static_cast<double>(j) * step;
        const auto first = static_cast<std::ptrdiff_t>(std::ceil(at - reach));
        const auto last = static_cast<std::ptrdiff_t>(std::floor(at + reach));
        double sum = 0;
        // Input beyond either end counts as silence, so the first and last output samples are
        // somewhat weakened.
        for (std::ptrdiff_t i = std::max<std::ptrdiff_t>(first, 0);
             i <= std::min<std::ptrdiff_t>(last, static_cast<std::ptrdiff_t>(samples.size()) - 1); ++i) {
            const double distance = at - static_cast<double>(i);
            const double x = M_PI * cutoff * distance;
            const double sinc = x == 0 ? 1 : std::sin(x) / x;
            const double window = 0.5 + 0.5 * std::cos(M_PI * distance / reach);
            // A lower cutoff widens the sinc and raises its sum by 1 / cutoff; the factor brings
            // the gain back to one.
            sum += samples[static_cast<std::size_t>(i)] * cutoff * sinc * window;
        }
        out[j] = static_cast<float>(sum);
    }
    return out;
}

// Best normalized correlation of the reference placed at offsets 0 to latest - 1. An exact copy at
// any positive gain scores 1; a result of 0 means no placement correlates positively.
double MatchStrength(const std::vector<float>& stretch, const std::vector<float>& reference, std::size_t latest) {
    if (stretch.empty() || reference.empty()) return 0;
    const std::size_t m = reference.size();
    // The correlation at every placement at once, through the spectrum:
    // padded so that no placement wraps round.
    std::size_t n = 1;
    while (n < latest + m) n <<= 1;
    std::vector<Complex> x(n), r(n);
    // Samples past latest + m lie under no placement, and copying them could run over the end of
    // x.
    for (std::size_t i = 0; i < std::min(stretch.size(), latest + m); ++i) x[i] = stretch[i];
    for (std::size_t i = 0; i < m; ++i) r[i] = reference[i];
    FFT(x);
    FFT(r);
    // Multiplying by the conjugate of the reference's spectrum correlates instead of convolving.
    // The outer conjugate lets the forward FFT serve as the inverse.
    for (std::size_t i = 0; i < n; ++i) x[i] = std::conj(x[i] * std::conj(r[i]));
    FFT(x);  // conj(FFT(conj(Y))) / n is the inverse; the conjugate is taken below

    double referenceEnergy = 0;
    for (float sample : reference) referenceEnergy += static_cast<double>(sample) * sample;
    // The stretch's energy under each placement, from running sums.
    std::vector<double> energy(latest + m + 1, 0);
    for (std::size_t i = 0; i < latest + m; ++i) {
        // Past its end the stretch counts as silence, matching the zeros in x, so a reference that
        // hangs over is compared with silence there.
        const double sample = i < stretch.size() ? stretch[i] : 0;
        energy[i + 1] = energy[i] + sample * sample;
    }
    double best = 0;
    for (std::size_t lag = 0; lag < latest; ++lag) {
        const double under = energy[lag + m] - energy[lag];
        // A placement over pure silence has no energy to divide by.
        if (under <= 0 || referenceEnergy <= 0) continue;
        const double correlation = x[lag].real() / static_cast<double>(n);
        best = std::max(best, correlation / std::sqrt(under * referenceEnergy));
    }
    return best;
}

// Music ------------------------------------------------------------------------------------------

double FMNoteFrequency(int block, int frequencyNumber) {
    // Each block doubles the pitch: number 580 in block 4 gives about 440 Hz, in block 5 about 880
    // Hz.
    return frequencyNumber * (3579545.0 / 72.0) / std::pow(2.0, 20 - block);
}

std::vector<double> TrackNoteFrequencies(const bk::MusicTrack& track) {
    return TrackNoteFrequencies(track, 1e9);
}

// Follows the register writes and collects each distinct pitch once, in the order of first
// sounding, for events before the given time.
std::vector<double> TrackNoteFrequencies(const bk::MusicTrack& track, double seconds) {
    // An event plays once the delays of all events before it have passed.
    const double lastTick = seconds * 700;
    double tick = 0;
    // A pitch is split over two registers, and a key-on write brings only its upper bits, so the
    // last value of both is kept for each channel.
    int low[9] = {}, high[9] = {};
    std::vector<double> notes;
    // Low 0x44 with high 0x32 gives block 4 and number 2 x 256 + 68 = 580. Equal register values
    // give identical doubles, so the exact search finds repeats.
    auto add = [&notes, &low, &high](int channel) {
        const double frequency = FMNoteFrequency((high[channel] >> 2) & 7, (high[channel] & 3) << 8 | low[channel]);
        if (std::find(notes.begin(), notes.end(), frequency) == notes.end()) notes.push_back(frequency);
    };
    for (const bk::MusicEvent& event : track.events) {
        // Tested before this event's own delay is added, since that delay only postpones the
        // events after it.
        if (tick >= lastTick) break;
        tick += event.delay;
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
        // Stored even without the key bit, because the drums sound at a pitch that may have been
        // set with the key off.
        high[channel] = event.value;
        if ((event.value & 0x20) != 0) add(channel);
    }
    return notes;
}

// Returns the signed distance in semitones to the closest note or harmonic, positive when the
// frequency lies above it. For 880 Hz against a note of 440 it is 12 with one harmonic and 0 with
// two. Without notes it stays at 1e9, which no tolerance accepts.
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
