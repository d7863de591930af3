// The real program's sound as a player hears it. brackmoor3d runs on the
// stock data set on a virtual X display, with SDL's disk audio driver
// writing the mixed output to a file, and is played with synthetic keys.
// The first run goes through the sign-on and the notice, lets the title song
// play, starts a game and quits; the second, with the configuration the
// first one wrote but the music switched off, fires the pistol, walks up to
// the door ahead of the start and opens it. The files are then measured: the
// title song at the title track's notes, the shot and the door as two
// separate sounds, each identified by its waveform among all the stock
// digitized sounds.
//
// The disk driver keeps a pace of its own, not the wall clock's, so sounds
// are found by what they are rather than when they were asked for, and the
// file's rate is measured rather than assumed.
//
// The measures it leans on beyond those of the sound recording test
// (resampling, finding a known sound, a track's notes up to a time) are
// checked first on signals whose content is known.
//
// The program runs need Xvfb, xdotool and xwd and are skipped without them.
// They wait in real time, about half a minute.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "mkdata/audio/audio.h"
#include "render/video.h"
#include "support/audio_analysis.h"
#include "support/png.h"
#include "support/program.h"
#include "support/stock_data.h"
#include "support/xsession.h"

namespace {

using audiocheck::Recording;
using audiocheck::Segment;

constexpr int kMusicModeOffset = 482;  // in the configuration file
constexpr int kConfigSize = 738;
constexpr int kTitleTrack = 7;
constexpr int kDoorOpensSound = 3;  // digitized sounds of the page file
constexpr int kPistolSound = 5;
constexpr int kDigitizedRate = 7042;
constexpr int kMixerRate = 11025;
constexpr int kViewTop = 12, kViewBottom = 188;  // rows inside the 3D view on the 320 x 240 screen

void Pause(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

bool HasColour(const RgbImage& image, int x, int y, int colour) {
    const std::uint8_t* p = &image.rgb[3 * (static_cast<std::size_t>(y) * image.width + x)];
    const SDL_Color& c = gamePalette[colour];
    return p[0] == c.r && p[1] == c.g && p[2] == c.b;
}

// The sign-on picture with "Press a key" in yellow at its foot.
bool PromptShown(const RgbImage& now) {
    if (!HasColour(now, 0, 0, 152)) return false;
    for (int x = 100; x < 220; ++x) {
        for (int y = 190; y < 198; ++y) {
            if (HasColour(now, x, y, 14)) return true;
        }
    }
    return false;
}

// Fully faded in: every colour on the screen is one of the game palette's
// (a fade shows them scaled down), and not all of them are black.
bool FadedIn(const RgbImage& now) {
    IndexedImage indexed;
    if (!IndexCapture(now, gamePalette, &indexed)) return false;
    for (std::uint8_t pixel : indexed.pixels) {
        if (pixel != 0) return true;
    }
    return false;
}

// The measures this test leans on, on signals whose content is known -----------------------

std::vector<float> Noise(std::size_t length, std::uint32_t seed) {
    std::vector<float> samples(length);
    for (float& sample : samples) {
        seed = seed * 1664525u + 1013904223u;
        sample = static_cast<float>(static_cast<std::int32_t>(seed >> 16) - 32768) / 4;
    }
    return samples;
}

std::vector<float> Tone(double frequency, int rate, double seconds) {
    std::vector<float> samples(static_cast<std::size_t>(rate * seconds));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<float>(8000 * std::sin(2 * M_PI * frequency * static_cast<double>(i) / rate));
    return samples;
}

TEST(AudioMatching, ResamplingKeepsPitchAndLevelAndDropsWhatTheLowerRateCannotHold) {
    const std::vector<float> tone = Tone(1000, 11025, 0.5);
    const std::vector<float> up = audiocheck::Resample(tone, 11025, 44100);
    ASSERT_EQ(up.size(), 4 * tone.size());
    const std::vector<float> middle(up.begin() + 2000, up.end() - 2000);  // away from the ends
    EXPECT_NEAR(audiocheck::SpectralPeaks(middle, 44100, 1)[0].frequency, 1000, 1);
    EXPECT_NEAR(audiocheck::Level(middle), 8000 / std::sqrt(2.0), 60);
    // 7 kHz does not fit under 11025 Hz: going down leaves almost nothing.
    const std::vector<float> down = audiocheck::Resample(Tone(7000, 44100, 0.5), 44100, 11025);
    EXPECT_LT(audiocheck::Level(std::vector<float>(down.begin() + 500, down.end() - 500)), 60);
}

TEST(AudioMatching, FindsAKnownSoundAtAnyLevelWhereItMayStart) {
    // A burst of noise at the page file's rate, and a different one.
    const std::vector<float> sound = Noise(2100, 1), other = Noise(2100, 2);
    const std::vector<float> sound11 = audiocheck::Resample(sound, 7042, 11025);
    const std::vector<float> other11 = audiocheck::Resample(other, 7042, 11025);
    // Heard at 44100 Hz, a third as loud, 0.05 s into the stretch.
    std::vector<float> heard(2205, 0);
    for (float sample : audiocheck::Resample(sound, 7042, 44100)) heard.push_back(sample / 3);
    heard.resize(heard.size() + 4410, 0);
    const std::vector<float> back = audiocheck::Resample(heard, 44100, 11025);

    struct Case {
        const char* what;
        const std::vector<float>* reference;
        std::size_t latest;  // placements tried, in samples at 11025 Hz
        double low, high;    // bounds of the strength
    };
    const Case cases[] = {
        // (white noise reaches up to the edge of its rate, where the
        // resampling filter takes a little)
        {"the sound itself", &sound11, 1103, 0.95, 1.0},
        {"another sound", &other11, 1103, 0.0, 0.2},
        {"the sound, looked for too early", &sound11, 400, 0.0, 0.3},
    };
    for (const Case& c : cases) {
        const double strength = audiocheck::MatchStrength(back, *c.reference, c.latest);
        EXPECT_GE(strength, c.low) << c.what;
        EXPECT_LE(strength, c.high) << c.what;
    }
}

TEST(AudioMatching, TrackNotesUpToATime) {
    // A4 keyed at once, C5 a second later (700 ticks), on channel 0.
    bk::MusicTrack track;
    track.events = {{0xA0, 0x44, 0}, {0xB0, 0x32, 700}, {0xB0, 0x12, 0}, {0xA0, 0xB2, 0}, {0xB0, 0x32, 10}};
    const std::vector<double> early = audiocheck::TrackNoteFrequencies(track, 0.9);
    ASSERT_EQ(early.size(), 1u);
    EXPECT_NEAR(early[0], 440, 1);
    EXPECT_EQ(audiocheck::TrackNoteFrequencies(track, 1.1).size(), 2u);
    EXPECT_EQ(audiocheck::TrackNoteFrequencies(track).size(), 2u);
}

// The real program -----------------------------------------------------------------------------

class ProgramRecording : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string missing = MissingXTools();
        if (!missing.empty()) GTEST_SKIP() << "needs " << missing;
    }

    // Starts the game in the data directory, its mixed sound going to `take`,
    // and waits for the sign-on prompt.
    void StartGame(const std::string& take) {
        Launch launch;
        launch.path = BRACKMOOR_PROGRAM_PATH;
        launch.directory = data_.path();
        launch.env = x_.ProgramEnvironment();
        launch.env.insert(launch.env.end(), {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", take}});
        launch.output = work_.File("game.out");
        launch.errors = work_.File("game.err");  // the disk driver announces itself there
        ASSERT_TRUE(game_.Start(launch));
        started_ = std::chrono::steady_clock::now();
        RgbImage image;
        ASSERT_TRUE(x_.WaitForScreen(PromptShown, &image, 20))
            << "no sign-on prompt; the program said: " << work_.Read("game.out");
    }

    // From the sign-on prompt through the notice to the title, fully shown;
    // the title screen stays in *title.
    void GoToTitle(RgbImage* title) {
        ASSERT_TRUE(x_.TapUntilGone("space", PromptShown)) << "the sign-on prompt stays";
        RgbImage notice;
        ASSERT_TRUE(x_.WaitForScreen(
            [](const RgbImage& now) { return HasColour(now, 0, 0, 41) && FadedIn(now); }, &notice, 20))
            << "no notice screen";
        ASSERT_TRUE(x_.TapUntilGone("Return", [](const RgbImage& now) { return HasColour(now, 0, 0, 41); }))
            << "the notice screen stays";
        // The title's pictures lie between black bands on the 240-line screen.
        RgbImage previous;
        ASSERT_TRUE(x_.WaitForScreen(
            [&previous](const RgbImage& now) {
                const bool still = FadedIn(now) && HasColour(now, 0, 239, 0) && now.rgb == previous.rgb;
                previous = now;
                return still;
            },
            title, 20))
            << "no title screen";
    }

    // A key at the title opens the control panel, where a new game is
    // started (the first episode, the default difficulty); returns once the
    // level intro has gone and the play view is fully faded in.
    void StartPlay(const RgbImage& title) {
        ASSERT_TRUE(x_.TapUntilGone("x", [&title](const RgbImage& now) { return now.rgb == title.rgb; }))
            << "the title stays";
        RgbImage menu;
        ASSERT_TRUE(x_.WaitForScreen(FadedIn, &menu, 20)) << "no control panel";
        // "N" moves the cursor to "New Game"; then the episode and the
        // difficulty as offered.
        for (const char* key : {"n", "Return", "Return", "Return"}) {
            ASSERT_TRUE(x_.Hold(key, 100));
            Pause(700);
        }
        // The intro: its banner over the border colour above the status bar.
        RgbImage intro;
        ASSERT_TRUE(x_.WaitForScreen([](const RgbImage& now) { return FadedIn(now) && HasColour(now, 0, 0, 127); },
                                     &intro, 20))
            << "no level intro";
        RgbImage view;
        ASSERT_TRUE(x_.WaitForScreen([&intro](const RgbImage& now) { return FadedIn(now) && now.rgb != intro.rgb; },
                                     &view, 20))
            << "no play view";
        playFrom_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
    }

    // The 3D view, without the strip below it.
    static bool SameView(const RgbImage& a, const RgbImage& b) {
        if (a.width != b.width || a.height != b.height || a.height < kViewBottom) return false;
        for (int y = kViewTop; y < kViewBottom; ++y) {
            const auto row = a.rgb.begin() + 3 * static_cast<std::ptrdiff_t>(y) * a.width;
            if (!std::equal(row, row + 3 * a.width, b.rgb.begin() + 3 * static_cast<std::ptrdiff_t>(y) * b.width)) {
                return false;
            }
        }
        return true;
    }

    bool WaitForViewChange(const RgbImage& from, double seconds) {
        RgbImage now;
        return x_.WaitForScreen([&from](const RgbImage& image) { return !SameView(image, from); }, &now, seconds);
    }

    // Waits until the view has stayed the same for `still` seconds.
    bool WaitForStillView(double still, double seconds) {
        RgbImage previous, now;
        auto since = std::chrono::steady_clock::now();
        return x_.WaitForScreen(
            [&](const RgbImage& image) {
                const auto at = std::chrono::steady_clock::now();
                if (!SameView(image, previous)) {
                    previous = image;
                    since = at;
                }
                return at - since >= std::chrono::duration<double>(still);
            },
            &now, seconds);
    }

    // Esc in play opens the control panel, Esc there asks whether to quit,
    // and Y ends the program the normal way.
    void QuitWithEscape() {
        int status = -1;
        for (int attempt = 0; attempt < 5 && status == -1; ++attempt) {
            ASSERT_TRUE(x_.Hold("Escape", 100));
            status = game_.WaitForExit(1);
            if (status != -1) break;
            ASSERT_TRUE(x_.Hold("y", 100));
            status = game_.WaitForExit(5);
        }
        EXPECT_EQ(status, 0) << "the program said: " << work_.Read("game.out");
        EXPECT_EQ(work_.Read("game.out"), "");
    }

    // The recording from a little before the segment's start, long enough
    // for the longest stock sound (1.5 s), back at the rate the game mixes at.
    std::vector<float> AtMixerRate(const Recording& take, const Segment& segment) {
        return audiocheck::Resample(audiocheck::Stretch(take, segment.start - 0.1, 2.5), rate_, kMixerRate);
    }

    // Of all the stock digitized sounds, the one found most closely in
    // `heard` (at the mixer's rate), how closely, and how close the next
    // best comes.
    struct Identified {
        int sound = -1;
        double strength = 0, runnerUp = 0;
    };
    static Identified Identify(const std::vector<float>& heard, const stock::AudioSet& audio) {
        Identified best;
        for (std::size_t index = 0; index < audio.digitized.size(); ++index) {
            const std::vector<float> sound = audiocheck::Resample(
                audiocheck::DigitizedSamples(audio.digitized[index]), kDigitizedRate, kMixerRate);
            // The sound may start up to 0.1 s either side of where the
            // level first rose.
            const double strength = audiocheck::MatchStrength(heard, sound, kMixerRate / 5);
            if (strength > best.strength) {
                best.runnerUp = best.strength;
                best.strength = strength;
                best.sound = static_cast<int>(index);
            } else {
                best.runnerUp = std::max(best.runnerUp, strength);
            }
        }
        return best;
    }

    // Keeps a recording beside the build for a look when the test fails.
    void KeepOnFailure(const std::string& take, const std::string& name) {
        if (!HasFailure()) return;
        const std::string kept = std::string(BRACKMOOR_BINARY_DIR) + "/" + name;
        std::error_code ignored;
        std::filesystem::copy_file(take, kept, std::filesystem::copy_options::overwrite_existing, ignored);
        ADD_FAILURE() << "recording kept in " << kept << " (" << rate_ << " Hz, 16-bit stereo)";
    }

    int rate_ = 0;
    // When the program started, and how long after that play began (the
    // menu's and the intro's sounds come before).
    std::chrono::steady_clock::time_point started_;
    double playFrom_ = 0;
    ScratchDir work_;
    ScratchDir data_;
    XSession x_;
    ChildProcess game_;
};

TEST_F(ProgramRecording, TitleSongThenShotAndDoorInPlay) {
    // First of all (a death-test child runs the test again up to here).
    rate_ = audiocheck::MeasureDiskDriverRate();
    ASSERT_NE(rate_, 0) << "the disk driver's rate was not found";

    const ProgramRun built = BuildStockDataSet(data_.path());
    ASSERT_EQ(built.status, 0) << "mkdata failed: " << built.output;
    ASSERT_TRUE(x_.Start(work_.path())) << "no virtual display";
    const stock::AudioSet stockAudio = stock::BuildAudio();

    // Run 1: the title song, with the configuration's defaults.
    const std::string titleTake = work_.File("title.raw");
    RgbImage title;
    ASSERT_NO_FATAL_FAILURE(StartGame(titleTake));
    ASSERT_NO_FATAL_FAILURE(GoToTitle(&title));
    Pause(3500);
    ASSERT_NO_FATAL_FAILURE(StartPlay(title));
    Pause(1000);
    ASSERT_NO_FATAL_FAILURE(QuitWithEscape());

    {
        SCOPED_TRACE("the title song");
        const Recording take = audiocheck::ReadRecording(titleTake, rate_);
        const std::vector<Segment> heard = audiocheck::LoudSegments(take, 0.05, 300, 0.5);
        ASSERT_FALSE(heard.empty()) << "nothing heard";
        // Silence through the sign-on and the notice, then the song from the
        // title on (the first floor's song follows it without a pause).
        const Segment song = heard[0];
        EXPECT_GT(song.start, 0.5);
        EXPECT_GT(song.end - song.start, 2.5);

        // The track's first bar (about two seconds): its strongest pitches
        // are the notes keyed by then or their low harmonics (the instruments
        // are rich in them), the strongest a note itself, all within a
        // quarter of a semitone (the strings' vibrato takes some of that). A
        // wrong rate would move them all: 48000 for 44100 is 1.5 semitones.
        const std::vector<float> music = audiocheck::Stretch(take, song.start + 0.1, 1.8);
        EXPECT_GT(audiocheck::Level(music), 1000);
        const std::vector<double> notes = audiocheck::TrackNoteFrequencies(stockAudio.music[kTitleTrack], 2.0);
        const std::vector<audiocheck::Peak> peaks = audiocheck::SpectralPeaks(music, rate_, 10, 0.05);
        ASSERT_GE(peaks.size(), 6u);
        EXPECT_LT(std::fabs(audiocheck::NearestNote(peaks[0].frequency, notes, 1)), 0.25)
            << "strongest at " << peaks[0].frequency << " Hz";
        for (const audiocheck::Peak& peak : peaks)
            EXPECT_LT(std::fabs(audiocheck::NearestNote(peak.frequency, notes, 4)), 0.25) << peak.frequency << " Hz";
        // Made at the mixer's 11025 Hz: nothing above half of that.
        EXPECT_LT(audiocheck::BandShare(music, rate_, 5600, rate_ / 2.0), 0.01);
        KeepOnFailure(titleTake, "program_recording_title.raw");
    }

    // Run 2: the configuration run 1 wrote, with the music off.
    std::string config = data_.Read("config.bk6");
    ASSERT_EQ(config.size(), static_cast<std::size_t>(kConfigSize)) << "no configuration written";
    ASSERT_EQ(config.substr(kMusicModeOffset, 4), std::string("\x01\x00\x00\x00", 4)) << "music was not on";
    config.replace(kMusicModeOffset, 4, std::string(4, '\0'));
    data_.Write("config.bk6", config);

    const std::string playTake = work_.File("play.raw");
    ASSERT_NO_FATAL_FAILURE(StartGame(playTake));
    ASSERT_NO_FATAL_FAILURE(GoToTitle(&title));
    ASSERT_NO_FATAL_FAILURE(StartPlay(title));
    // The shot first, in the closed start room where no one hears it: once
    // the door is open, a shot would rouse the hound patrolling beyond it,
    // and its bark would sound over the shot. The pistol is held long
    // enough for a slow frame to see it.
    ASSERT_TRUE(x_.Hold("Control_L", 400));
    Pause(1000);
    // Up to the door ahead: the view changes while the player walks and
    // stays once the door stops him.
    RgbImage view;
    ASSERT_TRUE(x_.Capture(&view));
    ASSERT_TRUE(x_.KeyDown("Up"));
    const bool walked = WaitForViewChange(view, 5);
    const bool arrived = walked && WaitForStillView(0.5, 10);
    ASSERT_TRUE(x_.KeyUp("Up"));
    ASSERT_TRUE(walked) << "the player does not walk";
    ASSERT_TRUE(arrived) << "the player does not stop";
    // Open it: held until the door is seen to move; quit once it has
    // sounded.
    ASSERT_TRUE(x_.Capture(&view));
    ASSERT_TRUE(x_.KeyDown("space"));
    const bool opening = WaitForViewChange(view, 5);
    ASSERT_TRUE(x_.KeyUp("space"));
    ASSERT_TRUE(opening) << "the door does not open";
    Pause(1500);
    ASSERT_NO_FATAL_FAILURE(QuitWithEscape());

    {
        SCOPED_TRACE("the shot and the door");
        const Recording take = audiocheck::ReadRecording(playTake, rate_);
        // Nothing in play before the shot; the shot, a pause, the door. (The
        // control panel's sounds come before play; half a second is left for
        // the recording's own lag.)
        std::vector<Segment> heard = audiocheck::LoudSegments(take, 0.02, 300, 0.15);
        std::erase_if(heard, [this](const Segment& segment) { return segment.start < playFrom_ - 0.5; });
        ASSERT_GE(heard.size(), 2u) << "the shot and the door are not two sounds";
        const Segment shot = heard[0], door = heard[1];
        auto mono = [&take](const Segment& segment) {
            return audiocheck::Stretch(take, segment.start, segment.end - segment.start);
        };
        EXPECT_GT(audiocheck::Level(mono(shot)), 1000);
        EXPECT_GT(audiocheck::Level(mono(door)), 1000);

        // Each is told by its waveform: of all the stock digitized sounds,
        // compared at the mixer's rate, its own is found in it almost
        // exactly, and no other comes anywhere near.
        const Identified shotIs = Identify(AtMixerRate(take, shot), stockAudio);
        EXPECT_EQ(shotIs.sound, kPistolSound);
        EXPECT_GT(shotIs.strength, 0.9);
        EXPECT_LT(shotIs.runnerUp, 0.5);
        const Identified doorIs = Identify(AtMixerRate(take, door), stockAudio);
        EXPECT_EQ(doorIs.sound, kDoorOpensSound);
        EXPECT_GT(doorIs.strength, 0.9);
        EXPECT_LT(doorIs.runnerUp, 0.5);

        // The shot unplaced, the door straight ahead: as loud on either side.
        auto sides = [&take](const Segment& segment) {
            const double length = segment.end - segment.start;
            return audiocheck::Level(audiocheck::SideStretch(take, 0, segment.start, length)) /
                   audiocheck::Level(audiocheck::SideStretch(take, 1, segment.start, length));
        };
        EXPECT_NEAR(sides(shot), 1.0, 0.02);
        EXPECT_NEAR(sides(door), 1.0, 0.05);
        KeepOnFailure(playTake, "program_recording_play.raw");
    }
}

}  // namespace
