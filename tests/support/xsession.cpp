// The X-session machinery. Sections: tools; processes; screen (xwd's dump
// format); display (Xvfb and its lock); session.
#include "support/xsession.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "support/program.h"

namespace {

using Clock = std::chrono::steady_clock;

Clock::time_point After(double seconds) {
    return Clock::now() + std::chrono::microseconds(static_cast<long long>(seconds * 1e6));
}

}  // namespace

// Tools ---------------------------------------------------------------------------------------

std::string FindTool(const std::string& name) {
    const char* path = std::getenv("PATH");
    const std::string directories = path != nullptr ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = directories.find(':', start);
        const std::string dir =
            directories.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const std::string candidate = dir + "/" + name;
        if (!dir.empty() && access(candidate.c_str(), X_OK) == 0) return candidate;
        if (end == std::string::npos) return "";
        start = end + 1;
    }
}

std::string MissingXTools() {
    std::string missing;
    for (const char* tool : {"Xvfb", "xdotool", "xwd"}) {
        if (!FindTool(tool).empty()) continue;
        if (!missing.empty()) missing += ' ';
        missing += tool;
    }
    return missing;
}

// Processes -----------------------------------------------------------------------------------

namespace {

void RedirectTo(const std::string& file, int descriptor) {
    if (file.empty()) return;
    const int out = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0) return;
    dup2(out, descriptor);
    close(out);
}

int StatusOf(int waitStatus) {
    return WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : 128 + WTERMSIG(waitStatus);
}

pid_t Spawn(const Launch& launch) {
    const pid_t child = fork();
    if (child != 0) return child;
    RedirectTo(launch.output, STDOUT_FILENO);
    RedirectTo(launch.errors, STDERR_FILENO);
    if (chdir(launch.directory.c_str()) != 0) _exit(126);
    for (const auto& [name, value] : launch.env) setenv(name.c_str(), value.c_str(), 1);
    std::vector<char*> argv = {const_cast<char*>(launch.path.c_str())};
    for (const std::string& arg : launch.args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(launch.path.c_str(), argv.data());
    _exit(127);
}

}  // namespace

bool ChildProcess::Start(const Launch& launch) {
    Kill();
    pid_ = Spawn(launch);
    status_ = -1;
    return pid_ > 0;
}

int ChildProcess::WaitForExit(double seconds) {
    if (pid_ <= 0 || status_ != -1) return status_;
    const auto deadline = After(seconds);
    for (;;) {
        int waitStatus = 0;
        if (waitpid(pid_, &waitStatus, WNOHANG) == pid_) {
            status_ = StatusOf(waitStatus);
            return status_;
        }
        if (Clock::now() >= deadline) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

int ChildProcess::Stop(double graceSeconds) {
    if (!Running()) return status_;
    kill(pid_, SIGTERM);
    if (WaitForExit(graceSeconds) == -1) Kill();
    return status_;
}

void ChildProcess::Kill() {
    if (!Running()) return;
    kill(pid_, SIGKILL);
    int waitStatus = 0;
    if (waitpid(pid_, &waitStatus, 0) == pid_) status_ = StatusOf(waitStatus);
}

// Screen ---------------------------------------------------------------------------------------

bool ParseXwd(const std::string& data, RgbImage* image) {
    // The header is 25 big-endian 32-bit fields, then the window name, then
    // `colours` 12-byte colour records, then the pixels.
    constexpr std::size_t kFields = 25;
    if (data.size() < 4 * kFields) return false;
    auto field = [&data](std::size_t index) {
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
    // ZPixmap, 32 bits a pixel, every line holding its pixels.
    if (format != 2 || bitsPerPixel != 32 || width == 0 || height == 0 || width > 16384 || height > 16384 ||
        bytesPerLine < 4 * std::size_t{width}) {
        return false;
    }
    const std::size_t start = std::size_t{headerSize} + 12 * std::size_t{colours};
    if (data.size() < start || (data.size() - start) / bytesPerLine < height) return false;

    auto shiftOf = [](std::uint32_t mask) {
        int shift = 0;
        while (mask != 0 && (mask & 1) == 0) mask >>= 1, ++shift;
        return shift;
    };
    const int redShift = shiftOf(redMask), greenShift = shiftOf(greenMask), blueShift = shiftOf(blueMask);
    image->width = static_cast<int>(width);
    image->height = static_cast<int>(height);
    image->rgb.resize(3 * std::size_t{width} * height);
    for (std::uint32_t y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const std::uint8_t*>(data.data()) + start + std::size_t{y} * bytesPerLine;
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::uint8_t* p = line + 4 * std::size_t{x};
            const std::uint32_t value =
                byteOrder == 0 ? (std::uint32_t{p[3]} << 24 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0])
                               : (std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3]);
            std::uint8_t* out = &image->rgb[3 * (std::size_t{y} * width + x)];
            out[0] = static_cast<std::uint8_t>((value & redMask) >> redShift);
            out[1] = static_cast<std::uint8_t>((value & greenMask) >> greenShift);
            out[2] = static_cast<std::uint8_t>((value & blueMask) >> blueShift);
        }
    }
    return true;
}

// Display -------------------------------------------------------------------------------------

namespace {

std::string LockFile(int number) { return "/tmp/.X" + std::to_string(number) + "-lock"; }
std::string SocketFile(int number) { return "/tmp/.X11-unix/X" + std::to_string(number); }

// The process named by a display's lock file; 0 when there is none.
pid_t LockOwner(int number) {
    std::ifstream lock(LockFile(number));
    long pid = 0;
    return lock >> pid ? static_cast<pid_t>(pid) : 0;
}

// True once a server accepts connections on the display's socket.
bool Accepting(int number) {
    const int probe = socket(AF_UNIX, SOCK_STREAM, 0);
    if (probe < 0) return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", SocketFile(number).c_str());
    const bool connected = connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(probe);
    return connected;
}

// A display is taken while its lock names a live process or a server
// answers on its socket (one whose process we cannot see). A lock or socket
// left by a server that was killed is stale: Xvfb replaces both itself.
bool DisplayTaken(int number) {
    const pid_t owner = LockOwner(number);
    if (owner > 0 && (kill(owner, 0) == 0 || errno == EPERM)) return true;
    return Accepting(number);
}

}  // namespace

bool VirtualDisplay::Start(const std::string& xvfb, const std::string& logDirectory, int width, int height) {
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    for (int number = 140; number < 200; ++number) {
        if (DisplayTaken(number)) continue;
        Launch launch;
        launch.path = xvfb;
        // No reset when the last client leaves: the screenshots and key
        // senders come and go, and a program connecting while the server
        // resets can be turned away.
        launch.args = {":" + std::to_string(number), "-screen", "0", screen, "-nolisten", "tcp", "-noreset"};
        launch.directory = logDirectory;
        launch.output = logDirectory + "/xvfb.log";
        launch.errors = launch.output;
        if (!server_.Start(launch)) return false;
        // Ready when the lock names this server (so the display is ours, not
        // a server's that started at the same moment) and it accepts
        // connections (a socket left by a killed server does not).
        const auto deadline = After(10);
        while (Clock::now() < deadline && server_.WaitForExit(0) == -1) {
            if (LockOwner(number) == server_.pid() && Accepting(number)) {
                number_ = number;
                name_ = ":" + std::to_string(number);
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // Lost the race for this number, or did not start.
        server_.Stop(3);
    }
    return false;
}

VirtualDisplay::~VirtualDisplay() {
    if (!server_.Running()) return;
    if (server_.Stop(3) != 128 + SIGKILL) return;
    // Killed outright, it left its lock and socket behind; they are ours to
    // remove only while the lock still names this server.
    if (LockOwner(number_) == server_.pid()) {
        unlink(LockFile(number_).c_str());
        unlink(SocketFile(number_).c_str());
    }
}

// Session -------------------------------------------------------------------------------------

bool XSession::Start(const std::string& workDirectory, int width, int height) {
    workDirectory_ = workDirectory;
    const std::string xvfb = FindTool("Xvfb");
    xdotool_ = FindTool("xdotool");
    xwd_ = FindTool("xwd");
    if (xvfb.empty() || xdotool_.empty() || xwd_.empty()) return false;
    return display_.Start(xvfb, workDirectory, width, height);
}

Launch XSession::GameLaunch(const std::string& directory, const std::string& output) const {
    Launch launch;
    launch.path = BRACKMOOR_PROGRAM_PATH;
    launch.directory = directory;
    launch.env = ProgramEnvironment();
    launch.env.push_back({"SDL_AUDIODRIVER", "dummy"});
    launch.output = output;
    return launch;
}

Environment XSession::ProgramEnvironment() const {
    return {{"DISPLAY", display()}, {"SDL_VIDEODRIVER", "x11"}};
}

bool XSession::Capture(RgbImage* image) const {
    const ProgramRun run = RunExecutable(xwd_, {"-root", "-silent", "-display", display()}, workDirectory_, {}, 20);
    return run.status == 0 && ParseXwd(run.output, image);
}

bool XSession::WaitForScreen(const std::function<bool(const RgbImage&)>& done, RgbImage* image,
                             double seconds) const {
    const auto deadline = After(seconds);
    while (Clock::now() < deadline) {
        if (Capture(image) && done(*image)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

bool XSession::Xdotool(const std::vector<std::string>& args) const {
    return RunExecutable(xdotool_, args, workDirectory_, {{"DISPLAY", display()}}, 20).status == 0;
}

bool XSession::Tap(const std::string& key) const { return Xdotool({"key", key}); }

bool XSession::TapUntilGone(const std::string& key, const std::function<bool(const RgbImage&)>& shown,
                            int attempts, double seconds) const {
    RgbImage image;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        if (!Tap(key)) return false;
        if (WaitForScreen([&shown](const RgbImage& now) { return !shown(now); }, &image, seconds)) return true;
    }
    return false;
}

bool XSession::Hold(const std::string& key, int milliseconds) const {
    // One xdotool run for the whole hold, so that the held time is not
    // stretched by starting a second one.
    char pause[32];
    std::snprintf(pause, sizeof pause, "%.3f", milliseconds / 1000.0);
    return Xdotool({"keydown", key, "sleep", pause, "keyup", key});
}

bool XSession::KeyDown(const std::string& key) const { return Xdotool({"keydown", key}); }

bool XSession::KeyUp(const std::string& key) const { return Xdotool({"keyup", key}); }
