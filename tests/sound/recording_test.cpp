// Recorded sound. The measures of the analysis on signals whose content is
// known, then the sound manager's real output: started on a fixture data set
// in a child process whose mixer writes through SDL's disk audio driver to a
// file, it plays the menu music, a door and a shot, and the recording is
// measured for level, rate and pitch. These tests run in real time (three
// and six seconds), as the disk driver plays at about the device's pace.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "base/clock.h"
#include "data/audiofile.h"
#include "data/pagefile.h"
#include "frame/gamesound.h"
#include "mkdata/audio/audio.h"
#include "render/raycast.h"
#include "sound/sound_fixture.h"
#include "sound/soundmanager.h"
#include "support/audio_analysis.h"
#include "support/program.h"
#include "support/scoped_variable.h"
#include "ui/menu.h"

namespace {

using audiocheck::BandEnergy;
using audiocheck::BandShare;
using audiocheck::Level;
using audiocheck::NearestNote;
using audiocheck::Recording;
using audiocheck::SpectralPeaks;

// The analysis --------------------------------------------------------------------------------

TEST(AudioAnalysis, FindsLevelsAndPitchesOfKnownSignals) {
    ScratchDir dir;
    // Half a second of 440 Hz (left only) and 660 Hz (both sides, quieter),
    // then half a second of silence, at 22050 Hz.
    const int rate = 22050;
    std::string raw;
    auto put = [&raw](double value) {
        const auto sample = static_cast<std::int16_t>(std::lround(value));
        raw += static_cast<char>(sample & 0xFF);
        raw += static_cast<char>((sample >> 8) & 0xFF);
    };
    for (int i = 0; i < rate; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double a = i < rate / 2 ? 8000 * std::sin(2 * M_PI * 440 * t) : 0;
        const double b = i < rate / 2 ? 3000 * std::sin(2 * M_PI * 660 * t) : 0;
        put(a + b);
        put(b);
    }
    raw += 'x';  // a partial frame
    dir.Write("take.raw", raw);

    const Recording recording = audiocheck::ReadRecording(dir.File("take.raw"), rate);
    EXPECT_EQ(recording.Frames(), static_cast<std::size_t>(rate));
    EXPECT_DOUBLE_EQ(recording.Seconds(), 1.0);
    EXPECT_NEAR(Level(audiocheck::SideStretch(recording, 1, 0, 0.5)), 3000 / std::sqrt(2.0), 30);
    EXPECT_EQ(Level(audiocheck::Stretch(recording, 0.5, 0.5)), 0);

    const std::vector<audiocheck::Peak> peaks = SpectralPeaks(audiocheck::Stretch(recording, 0, 0.5), rate, 4);
    ASSERT_EQ(peaks.size(), 2u);
    EXPECT_NEAR(peaks[0].frequency, 440, 1);
    EXPECT_NEAR(peaks[1].frequency, 660, 1);
    EXPECT_NEAR(BandShare(audiocheck::SideStretch(recording, 1, 0, 0.5), rate, 600, 700), 1, 0.01);

    EXPECT_NEAR(audiocheck::FMNoteFrequency(4, 580), 440, 0.5);
    EXPECT_NEAR(NearestNote(445, {440}), 12 * std::log2(445.0 / 440), 1e-9);
    EXPECT_NEAR(NearestNote(881, {440, 500}, 2), 12 * std::log2(881.0 / 880), 1e-9);
}

// The manager's output through the disk driver ----------------------------------------------------

// A tone for the page file: `seconds` at 7042 Hz, fading out towards the end.
bk::DigitizedSound Tone(double frequency, double seconds, double amplitude) {
    bk::DigitizedSound sound;
    const int length = static_cast<int>(seconds * 7042);
    for (int i = 0; i < length; ++i) {
        const double fade = std::min(1.0, 4.0 * (length - i) / length);
        sound.samples.push_back(static_cast<std::uint8_t>(
            std::lround(128 + amplitude * fade * std::sin(2 * M_PI * frequency * i / 7042.0))));
    }
    return sound;
}

constexpr double kDoorPitch = 587;   // the door's sound, digitized sound 3
constexpr double kShotPitch = 1400;  // the pistol's, digitized sound 5

// Four notes on FM channel 1 with a pure instrument, each held 0.2 s.
bk::MusicTrack Melody() {
    bk::MusicTrack track;
    track.events = {{0x21, 0x21, 0}, {0x24, 0x21, 0}, {0x41, 0x3F, 0}, {0x44, 0x00, 0},
                    {0x61, 0xF0, 0}, {0x64, 0xF0, 0}, {0x81, 0x0F, 0}, {0x84, 0x0F, 0}};
    const int notes[][2] = {{4, 580}, {4, 690}, {4, 869}, {5, 517}};  // A4, C5, E5, G5
    for (const auto& note : notes) {
        track.events.push_back({0xA1, static_cast<std::uint8_t>(note[1] & 0xFF), 0});
        track.events.push_back({0xB1, static_cast<std::uint8_t>(0x20 | note[0] << 2 | note[1] >> 8), 140});
        track.events.push_back({0xB1, static_cast<std::uint8_t>(note[0] << 2 | note[1] >> 8), 10});
    }
    return track;
}

soundtest::SoundSet RecordingSet() {
    soundtest::SoundSet set = soundtest::DefaultSoundSet();
    set.pages.sounds[3] = Tone(kDoorPitch, 0.4, 100);
    set.pages.sounds[5] = Tone(kShotPitch, 0.4, 120);
    set.audio.music[7] = Melody();
    return set;
}

// A path the parent test chooses and its death-test children inherit (a
// child runs the test again up to its death test, so it must not choose
// afresh).
std::string SharedPath(const char* variable, const ScratchDir& dir, const std::string& name) {
    setenv(variable, dir.File(name).c_str(), 0);
    return std::getenv(variable);
}

// Points SDL's audio at the disk driver writing `file`, at the device's own
// pace, for the test's children; the test's own settings come back after.
class DiskDriver {
public:
    explicit DiskDriver(const std::string& file)
        : driver_("SDL_AUDIODRIVER", "disk"), file_("SDL_DISKAUDIOFILE", file.c_str()),
          pace_("SDL_DISKAUDIODELAY", nullptr) {}

private:
    ScopedVariable driver_;
    ScopedVariable file_;
    ScopedVariable pace_;
};

// The sound manager started on a data set as the program starts it, with
// every sound on.
void StartSound(const std::string& directory, const soundtest::SoundSet& set) {
    if (chdir(directory.c_str()) != 0) std::exit(3);
    std::strcpy(dataExtension, "bk6");
    std::strcpy(audioExtension, "bk6");
    bk::WritePageFile(directory, "bk6", set.pages);
    bk::WriteAudioFiles(directory, "bk6", set.audio);
    PM_LoadPageFile();
    SD_Initialize();
    if (!soundStarted) std::exit(4);
    CA_OpenAudioFiles();
    SD_MapDigitizedSounds();
    SD_SelectMusicMode(1);
    SD_SetSoundMode(2);
    SD_SetDigitizedMode(2);
    CA_LoadSoundsForMode(soundMode);
    eyeX = eyeY = eyeSin = 0;
    eyeCos = 65536;  // the view looks east from the map's corner
}

// The child: the menu song, a door to the view's left after 1.2 s and a shot
// 0.6 s later.
void PlayAndRecord(const std::string& directory) {
    StartSound(directory, RecordingSet());
    StartMenuMusic(7);
    SleepMilliseconds(1200);
    PlaySoundAt(18, 0, -3 * 65536);  // the door opens 3 tiles to the left
    SleepMilliseconds(600);
    SD_PlaySound(24);  // the pistol
    SleepMilliseconds(800);
    SD_PauseMusic();
    SDL_CloseAudio();  // the driver writes out what it holds
    std::exit(0);
}

// Records `play` (which ends its process) through the disk driver in a
// child, after a reference for the driver's rate, and returns the take at
// that rate; empty when either recording failed.
Recording RecordInChild(const std::function<void(const std::string&)>& play) {
    // The disk driver writes at the rate of the device behind the SDL 1.2
    // layer, resampled from the mixer's 11025 Hz: measured first.
    const int rate = audiocheck::MeasureDiskDriverRate();
    ScratchDir out;
    const std::string takeFile = SharedPath("BRACKMOOR_RECORDING", out, "take.raw");
    ScratchDir data;
    {
        const DiskDriver driver(takeFile);
        EXPECT_EXIT(play(data.path()), ::testing::ExitedWithCode(0), "");
    }
    unsetenv("BRACKMOOR_RECORDING");
    EXPECT_NE(rate, 0) << "the reference tone was not found";
    return rate == 0 ? Recording{} : audiocheck::ReadRecording(takeFile, rate);
}

TEST(SoundRecording, MusicDoorAndShotAreHeardAtTheirPitches) {
    const Recording take = RecordInChild(PlayAndRecord);
    const int rate = take.rate;
    ASSERT_GT(take.Seconds(), 2.0);

    // Where the door and the shot sound (the driver keeps its own pace, so
    // they are found by their pitch).
    const double door = audiocheck::FindBand(take, 0, kDoorPitch - 20, kDoorPitch + 20, 0.2);
    const double shot = audiocheck::FindBand(take, -1, kShotPitch - 30, kShotPitch + 30, 0.2);
    EXPECT_GT(door, 0.9);
    EXPECT_GT(shot, door + 0.3);

    // The music alone, before the door: loud, at the track's pitches, and
    // made at 11025 Hz (nothing above half of that).
    const std::vector<double> notes = audiocheck::TrackNoteFrequencies(Melody());
    ASSERT_EQ(notes.size(), 4u);
    const std::vector<float> music = audiocheck::Stretch(take, 0.1, door - 0.2);
    EXPECT_GT(Level(music), 500);
    const std::vector<audiocheck::Peak> musicPeaks = SpectralPeaks(music, rate, 4, 0.2);
    EXPECT_EQ(musicPeaks.size(), 4u);
    for (const audiocheck::Peak& peak : musicPeaks)
        EXPECT_LT(std::fabs(NearestNote(peak.frequency, notes)), 0.2) << peak.frequency << " Hz";
    EXPECT_LT(BandShare(music, rate, 5600, rate / 2.0), 0.01);
    EXPECT_LT(BandShare(music, rate, kDoorPitch - 20, kDoorPitch + 20), 0.01);
    EXPECT_LT(BandShare(music, rate, kShotPitch - 30, kShotPitch + 30), 0.01);

    // The door, from the left: its pitch, louder on the left side.
    const double doorLeft = BandEnergy(audiocheck::SideStretch(take, 0, door, 0.2), rate, kDoorPitch - 20, kDoorPitch + 20);
    const double doorRight = BandEnergy(audiocheck::SideStretch(take, 1, door, 0.2), rate, kDoorPitch - 20, kDoorPitch + 20);
    EXPECT_GT(BandShare(audiocheck::SideStretch(take, 0, door, 0.2), rate, kDoorPitch - 20, kDoorPitch + 20), 0.2);
    // Panned left 0 and right 7: 255 and 143 of 255, energies 3.2 : 1 (a
    // little less with the music's share of the band on both sides).
    EXPECT_GT(doorLeft / doorRight, 2.4);
    EXPECT_LT(doorLeft / doorRight, 3.4);

    // The shot, in the middle.
    EXPECT_GT(BandShare(audiocheck::Stretch(take, shot, 0.2), rate, kShotPitch - 30, kShotPitch + 30), 0.2);
}

// The stock data set's sound ------------------------------------------------------------------

soundtest::SoundSet StockSet() {
    const stock::AudioSet audio = stock::BuildAudio();
    soundtest::SoundSet set;
    set.pages.walls.resize(1);
    set.pages.sounds = audio.digitized;
    set.audio.tone = audio.tone;
    set.audio.fm = audio.fm;
    set.audio.music = audio.music;
    return set;
}

// The title song for 2 s, a pause, the door from the left, the pistol.
void PlayStockAndRecord(const std::string& directory) {
    StartSound(directory, StockSet());
    StartMenuMusic(7);
    SleepMilliseconds(2000);
    // Gaps well beyond the sounds (the door sounds for under a second), as the
    // driver's pace is not the clock's.
    SD_PauseMusic();
    SleepMilliseconds(800);
    PlaySoundAt(18, 0, -3 * 65536);
    SleepMilliseconds(1500);
    SD_PlaySound(24);
    SleepMilliseconds(900);
    SDL_CloseAudio();
    std::exit(0);
}

TEST(SoundRecording, StockTitleSongDoorAndShotAreHeard) {
    const Recording take = RecordInChild(PlayStockAndRecord);
    const int rate = take.rate;
    // Three sounds with silence between: the song, the door, the shot. The
    // gaps between them last most of a second; a shorter quiet stretch is a
    // rest in the song or, on a loaded machine, a late buffer of the mix.
    const std::vector<audiocheck::Segment> heard = audiocheck::LoudSegments(take, 0.05, 300, 0.3);
    std::ostringstream stretches;
    for (const audiocheck::Segment& segment : heard) stretches << " " << segment.start << "-" << segment.end << " s";
    ASSERT_EQ(heard.size(), 3u) << "loud stretches:" << stretches.str();
    const audiocheck::Segment song = heard[0], door = heard[1], shot = heard[2];
    // The song starts with the recording (its first notes swell in; a loaded
    // machine delays the first buffers a little).
    EXPECT_LT(song.start, 0.5);
    EXPECT_GT(song.end - song.start, 1.5);

    // The song: at the title track's notes (its instruments add harmonics),
    // made at 11025 Hz.
    const std::vector<double> notes = audiocheck::TrackNoteFrequencies(StockSet().audio.music[7]);
    const std::vector<float> music = audiocheck::Stretch(take, song.start + 0.2, 1.2);
    EXPECT_GT(Level(music), 1000);
    const std::vector<audiocheck::Peak> peaks = SpectralPeaks(music, rate, 10, 0.05);
    EXPECT_GE(peaks.size(), 5u);
    for (const audiocheck::Peak& peak : peaks)
        EXPECT_LT(std::fabs(NearestNote(peak.frequency, notes, 6)), 0.3) << peak.frequency << " Hz";
    EXPECT_LT(BandShare(music, rate, 5600, rate / 2.0), 0.01);

    // The door from the left (left 255, right 143 of 255); the pistol in
    // the middle.
    auto sides = [&take](const audiocheck::Segment& segment) {
        const double length = segment.end - segment.start;
        return Level(audiocheck::SideStretch(take, 0, segment.start, length)) /
               Level(audiocheck::SideStretch(take, 1, segment.start, length));
    };
    EXPECT_GT(Level(audiocheck::Stretch(take, door.start, door.end - door.start)), 1000);
    EXPECT_NEAR(sides(door), 255.0 / 143.0, 0.1);
    EXPECT_GT(Level(audiocheck::Stretch(take, shot.start, shot.end - shot.start)), 1000);
    EXPECT_NEAR(sides(shot), 1.0, 0.02);
}

}  // namespace
