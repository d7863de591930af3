// The real program from start to the title, as a player sees it: started in
// a fixture data directory on a virtual X display (Xvfb), a key pressed at
// the sign-on prompt, the notice screen and the first title screen captured
// from the display and compared with golden images, and a key at the title
// ending the program normally.
//
// Needs Xvfb, xdotool and xwd (the test set-up installs them); without them
// the test is skipped. This one test waits in real time, since the program
// runs on its own clock in its own process.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "render/vl.h"
#include "support/png.h"
#include "support/program.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string FindTool(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string directories = path != nullptr ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= directories.size()) {
        const std::size_t end = directories.find(':', start);
        const std::string dir = directories.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const std::string candidate = dir + "/" + name;
        if (!dir.empty() && access(candidate.c_str(), X_OK) == 0) return candidate;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return "";
}

// A child process started with extra environment, its standard output sent
// to a file.
pid_t Spawn(const std::string& path, const std::vector<std::string>& args, const std::string& dir,
            const std::vector<std::pair<std::string, std::string>>& env, const std::string& output) {
    const pid_t child = fork();
    if (child != 0) return child;
    const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out >= 0) dup2(out, STDOUT_FILENO);
    if (chdir(dir.c_str()) != 0) _exit(126);
    for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
    std::vector<char*> argv = {const_cast<char*>(path.c_str())};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(path.c_str(), argv.data());
    _exit(127);
}

// Exit status of a child, waiting at most `seconds`; -1 if it is still running.
int WaitForExit(pid_t child, int seconds) {
    const auto deadline = Clock::now() + std::chrono::seconds(seconds);
    for (;;) {
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) {
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        if (Clock::now() > deadline) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void Stop(pid_t child) {
    if (child <= 0) return;
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
}

class VirtualDisplay {
public:
    bool Start(const std::string& xvfb, const std::string& logDir) {
        for (int number = 140; number < 200; ++number) {
            const std::string lock = "/tmp/.X" + std::to_string(number) + "-lock";
            const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
            if (access(lock.c_str(), F_OK) == 0 || access(socket.c_str(), F_OK) == 0) continue;
            name_ = ":" + std::to_string(number);
            pid_ = Spawn(xvfb, {name_, "-screen", "0", "320x240x24", "-nolisten", "tcp"}, logDir, {},
                         logDir + "/xvfb.log");
            const auto deadline = Clock::now() + std::chrono::seconds(10);
            while (Clock::now() < deadline) {
                if (access(socket.c_str(), F_OK) == 0) return true;
                if (WaitForExit(pid_, 0) != -1) break;  // lost the race for this number
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            Stop(pid_);
            pid_ = -1;
        }
        return false;
    }
    // Xvfb removes its lock and socket when asked to stop; a killed one
    // leaves them behind and uses up display numbers, so ask first.
    ~VirtualDisplay() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        if (WaitForExit(pid_, 3) == -1) {
            Stop(pid_);
            const std::string number = name_.substr(1);
            unlink(("/tmp/.X" + number + "-lock").c_str());
            unlink(("/tmp/.X11-unix/X" + number).c_str());
        }
    }
    const std::string& name() const { return name_; }

private:
    pid_t pid_ = -1;
    std::string name_;
};

// Reads an X window dump of a 24-bit TrueColor screen into RGB.
bool ParseXwd(const std::string& data, RgbImage* image) {
    if (data.size() < 100) return false;
    auto field = [&data](int index) {
        const auto* p = reinterpret_cast<const std::uint8_t*>(data.data()) + 4 * index;
        return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
    };
    const std::uint32_t headerSize = field(0);
    const std::uint32_t format = field(2);
    const std::uint32_t width = field(4), height = field(5);
    const std::uint32_t byteOrder = field(7);
    const std::uint32_t bitsPerPixel = field(11);
    const std::uint32_t bytesPerLine = field(12);
    const std::uint32_t redMask = field(14), greenMask = field(15), blueMask = field(16);
    const std::uint32_t colours = field(19);
    if (format != 2 || bitsPerPixel != 32 || width == 0 || height == 0) return false;
    const std::size_t start = headerSize + 12 * static_cast<std::size_t>(colours);
    if (data.size() < start + static_cast<std::size_t>(bytesPerLine) * height) return false;

    auto shiftOf = [](std::uint32_t mask) {
        int shift = 0;
        while (mask != 0 && (mask & 1) == 0) mask >>= 1, ++shift;
        return shift;
    };
    image->width = static_cast<int>(width);
    image->height = static_cast<int>(height);
    image->rgb.resize(3 * static_cast<std::size_t>(width) * height);
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            const auto* p = reinterpret_cast<const std::uint8_t*>(data.data()) + start +
                            static_cast<std::size_t>(y) * bytesPerLine + 4 * x;
            const std::uint32_t value =
                byteOrder == 0 ? (std::uint32_t{p[3]} << 24 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0])
                               : (std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3]);
            std::uint8_t* out = &image->rgb[3 * (static_cast<std::size_t>(y) * width + x)];
            out[0] = static_cast<std::uint8_t>((value & redMask) >> shiftOf(redMask));
            out[1] = static_cast<std::uint8_t>((value & greenMask) >> shiftOf(greenMask));
            out[2] = static_cast<std::uint8_t>((value & blueMask) >> shiftOf(blueMask));
        }
    }
    return true;
}

class TitleEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        xvfb_ = FindTool("Xvfb");
        xdotool_ = FindTool("xdotool");
        xwd_ = FindTool("xwd");
        if (xvfb_.empty() || xdotool_.empty() || xwd_.empty()) {
            GTEST_SKIP() << "needs Xvfb, xdotool and xwd";
        }
        ASSERT_TRUE(display_.Start(xvfb_, work_.path())) << "no virtual display";
    }
    void TearDown() override { Stop(game_); }

    bool Capture(RgbImage* image) {
        const ProgramRun run = RunExecutable(xwd_, {"-root", "-silent", "-display", display_.name()},
                                             work_.path(), {}, 20);
        return run.status == 0 && ParseXwd(run.output, image);
    }

    void Press(const std::string& key) {
        const ProgramRun run =
            RunExecutable(xdotool_, {"key", key}, work_.path(), {{"DISPLAY", display_.name()}}, 20);
        ASSERT_EQ(run.status, 0) << "xdotool failed";
    }

    // Presses the key until the screen no longer shows what `shown` accepts:
    // a press that comes just before the program starts waiting for it is
    // taken as an old press and dropped, as it should be.
    void PressUntilGone(const std::string& key, const std::function<bool(const RgbImage&)>& shown) {
        RgbImage image;
        for (int attempt = 0; attempt < 3; ++attempt) {
            Press(key);
            if (WaitForScreen([&](const RgbImage& now) { return !shown(now); }, &image, 5)) return;
        }
        FAIL() << "the screen stays after pressing " << key;
    }

    // Waits until the screen shows what `done` accepts; the last capture
    // stays in *image. False after `seconds`.
    bool WaitForScreen(const std::function<bool(const RgbImage&)>& done, RgbImage* image, int seconds) {
        const auto deadline = Clock::now() + std::chrono::seconds(seconds);
        while (Clock::now() < deadline) {
            if (Capture(image) && done(*image)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    // Waits for the golden screen (or, when goldens are being made, for the
    // screen to be fully faded in and still, and writes it).
    void ExpectScreen(const std::string& name, const std::function<bool(const RgbImage&)>& fadedIn,
                      RgbImage* shown = nullptr) {
        RgbImage local;
        RgbImage& image = shown != nullptr ? *shown : local;
        const std::string golden = GoldenPath(name);
        if (UpdatingGoldens()) {
            RgbImage previous;
            ASSERT_TRUE(WaitForScreen(
                [&](const RgbImage& now) {
                    const bool still = fadedIn(now) && now.rgb == previous.rgb;
                    previous = now;
                    return still;
                },
                &image, 20))
                << name << " never settled";
            IndexedImage indexed;
            ASSERT_TRUE(IndexCapture(image, gamePalette, &indexed)) << name << ": colours outside the palette";
            ASSERT_TRUE(WriteIndexedPng(golden, indexed));
            return;
        }
        IndexedImage expected;
        ASSERT_TRUE(ReadIndexedPng(golden, &expected)) << "cannot read " << golden;
        std::string difference;
        const bool matched = WaitForScreen(
            [&](const RgbImage& now) {
                difference = CompareWithGolden(now, expected);
                return difference.empty();
            },
            &image, 20);
        if (!matched) {
            const std::string seen = std::string(BRACKMOOR_BINARY_DIR) + "/" + name + "-seen.png";
            WriteRgbPng(seen, image);
            FAIL() << name << " does not match its golden image: " << difference << "; seen in " << seen;
        }
    }

    static bool HasColour(const RgbImage& image, int x, int y, int colour) {
        const std::uint8_t* p = &image.rgb[3 * (static_cast<std::size_t>(y) * image.width + x)];
        const SDL_Color& c = gamePalette[colour];
        return p[0] == c.r && p[1] == c.g && p[2] == c.b;
    }

    ScratchDir work_;
    ScratchDir data_;
    VirtualDisplay display_;
    std::string xvfb_, xdotool_, xwd_;
    pid_t game_ = -1;
};

TEST_F(TitleEndToEnd, SignOnNoticeAndTitleScreens) {
    const ProgramRun built = RunExecutable(BRACKMOOR_MKDATA_PATH, {data_.path()}, work_.path(), {}, 120);
    ASSERT_EQ(built.status, 0) << "mkdata failed: " << built.output;
    const std::string output = work_.File("game.out");
    game_ = Spawn(BRACKMOOR_PROGRAM_PATH, {}, data_.path(),
                  {{"DISPLAY", display_.name()}, {"SDL_VIDEODRIVER", "x11"}, {"SDL_AUDIODRIVER", "dummy"}},
                  output);

    // The sign-on prompt: the picture's background behind "Press a key" in
    // yellow at the bottom of the 320 x 200 picture.
    RgbImage image;
    ASSERT_TRUE(WaitForScreen(
        [](const RgbImage& now) {
            if (!HasColour(now, 0, 0, 152)) return false;
            for (int x = 100; x < 220; ++x) {
                for (int y = 190; y < 198; ++y) {
                    if (HasColour(now, x, y, 14)) return true;
                }
            }
            return false;
        },
        &image, 20))
        << "no sign-on prompt; program said: " << work_.Read("game.out");

    auto promptShown = [](const RgbImage& now) { return HasColour(now, 0, 0, 152); };
    PressUntilGone("space", promptShown);
    ExpectScreen("notice_screen", [](const RgbImage& now) {
        return HasColour(now, 0, 0, 41) && HasColour(now, 0, 12, 0) && HasColour(now, 5, 32, 44);
    });

    auto noticeShown = [](const RgbImage& now) { return HasColour(now, 0, 0, 41); };
    PressUntilGone("Return", noticeShown);
    // The first title screen: the two pictures 20 lines down on a cleared
    // 240-line screen (black above and below), the sky's stars lit.
    RgbImage title;
    ExpectScreen(
        "title_screen",
        [](const RgbImage& now) {
            return HasColour(now, 0, 0, 0) && HasColour(now, 0, 239, 0) && !HasColour(now, 160, 60, 0);
        },
        &title);

    // A key at the title starts a game; Esc in play ends the program the
    // normal way.
    auto titleShown = [&title](const RgbImage& now) { return now.rgb == title.rgb; };
    PressUntilGone("x", titleShown);
    int status = -1;
    for (int attempt = 0; attempt < 5 && status == -1; ++attempt) {
        Press("Escape");
        status = WaitForExit(game_, 5);
    }
    if (status != -1) game_ = -1;
    EXPECT_EQ(status, 0);
    EXPECT_EQ(work_.Read("game.out"), "");
}

}  // namespace
