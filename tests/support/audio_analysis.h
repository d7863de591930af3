// Measuring recorded sound: reading the raw file SDL's disk audio driver
// writes (signed 16-bit little-endian stereo frames, no header), the rate
// the driver writes it at, and the measures that tell what is heard in it:
// the level of a stretch, the strongest pitches of its spectrum, how much of
// its energy lies in a band, how closely a known sound is found in it, and
// the pitches a music track asks of the FM chip.
//
// Contents
//   Recording ....... Recording, ReadRecording, Stretch, DigitizedSamples
//   Disk driver ..... MeasureDiskDriverRate
//   Level ........... Level, LoudFrames, Segment, LoudSegments
//   Spectrum ........ Peak, SpectralPeaks, BandShare, BandEnergy, FindBand
//   Matching ........ Resample, MatchStrength
//   Music ........... FMNoteFrequency, TrackNoteFrequencies, NearestNote
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "writers/content.h"

namespace audiocheck {

// Recording ---------------------------------------------------------------------------
struct Recording {
    int rate = 0;  // frames per second
    std::vector<float> left, right;

    std::size_t Frames() const { return left.size(); }
    double Seconds() const { return rate == 0 ? 0 : static_cast<double>(left.size()) / rate; }
};

// Reads a raw recording made at `rate` frames per second. A trailing partial
// frame is dropped; a missing file gives an empty recording.
Recording ReadRecording(const std::string& path, int rate);

// The mono mix (left + right) / 2 of the frames from `from` seconds for
// `seconds` seconds, cut to the recording.
std::vector<float> Stretch(const Recording& recording, double from, double seconds);
// One side (0 left, 1 right) of that stretch.
std::vector<float> SideStretch(const Recording& recording, int side, double from, double seconds);
// A digitized sound of the page file (8-bit unsigned, 128 the silence) on
// the same scale as a recording (full scale 32768).
std::vector<float> DigitizedSamples(const bk::DigitizedSound& sound);

// Disk driver -------------------------------------------------------------------------------
// The rate (frames per second) at which SDL's disk audio driver writes its
// file. Behind the SDL 1.2 compatibility layer this is the rate of the
// device underneath, not the rate the mixer was opened at, so it is
// measured: a 1000 Hz tone made at 11025 Hz is recorded through the driver
// in a death-test child and its pitch read back. 0 when the tone is not
// found. A death-test child runs its test again up to this point, so call
// it before the test starts anything else.
int MeasureDiskDriverRate();

// Level -------------------------------------------------------------------------------------
// Root mean square, in sample units (full scale 32768).
double Level(const std::vector<float>& samples);
// Frames whose magnitude exceeds `threshold`.
std::size_t LoudFrames(const std::vector<float>& samples, float threshold);

// The stretches (seconds) where the level of `window`-long pieces of the
// recording (either side) stays above `threshold`; quieter gaps shorter
// than `gap` do not split a stretch.
struct Segment {
    double start, end;
};
std::vector<Segment> LoudSegments(const Recording& recording, double window, double threshold, double gap);

// Spectrum ----------------------------------------------------------------------------------
struct Peak {
    double frequency;  // Hz, interpolated between bins
    double magnitude;
};
// The strongest local maxima of the Hann-windowed magnitude spectrum,
// strongest first, at most `count`, each at least `minimumShare` of the
// strongest. The samples are padded with silence to a power of two.
std::vector<Peak> SpectralPeaks(const std::vector<float>& samples, int rate, int count,
                                double minimumShare = 0.1);
// The share (0..1) of the stretch's spectral energy between low and high Hz,
// and that energy itself.
double BandShare(const std::vector<float>& samples, int rate, double low, double high);
double BandEnergy(const std::vector<float>& samples, int rate, double low, double high);
// Where in the recording (side 0 left, 1 right, -1 both) the band between
// low and high Hz is strongest: the start, in seconds, of the `window`-long
// stretch holding most of its energy, stepping by half a window.
double FindBand(const Recording& recording, int side, double low, double high, double window);

// Matching -----------------------------------------------------------------------------------
// The samples converted from one rate to another by windowed-sinc
// interpolation, limited to the lower rate's half (so going down does not
// fold higher content back).
std::vector<float> Resample(const std::vector<float>& samples, int fromRate, int toRate);
// How closely a known sound is found in a stretch recorded at the same rate:
// the largest normalised cross-correlation (1 for the very waveform at any
// level, near 0 for an unrelated sound) over the placements of the
// reference that start within the first `latest` samples of the stretch.
// The stretch is taken as silent past its end.
double MatchStrength(const std::vector<float>& stretch, const std::vector<float>& reference, std::size_t latest);

// Music -------------------------------------------------------------------------------------
// The pitch of an FM channel keyed with this block and frequency number,
// with frequency multiple 1, for the 3579545 Hz chip clock.
double FMNoteFrequency(int block, int frequencyNumber);
// Every distinct pitch the track keys on, any channel (the bass drum and
// tom at their channels' pitches), in the order met.
std::vector<double> TrackNoteFrequencies(const bk::MusicTrack& track);
// The same for the notes keyed in the track's first `seconds` (700 music
// ticks a second, counted from the track's start).
std::vector<double> TrackNoteFrequencies(const bk::MusicTrack& track, double seconds);
// How far (in semitones, signed) a frequency lies from the nearest of the
// notes or their harmonics 2..maxHarmonic.
double NearestNote(double frequency, const std::vector<double>& notes, int maxHarmonic = 1);

}  // namespace audiocheck
