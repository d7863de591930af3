// The whole program on a real X display: from exec to the sign-on's "Press a
// key", and the peak memory of a 10-second run into play.
//
// Needs an X server of 320 x 240 (the game's own full-screen mode fills it
// one to one), xdotool for the keys, and the game: this build's, or the one
// named by BRACKMOOR_GAME (so that another build can be measured with the
// same benchmark). Without DISPLAY the benchmarks are skipped:
//
//   Xvfb :150 -screen 0 320x240x24 &
//   DISPLAY=:150 build/bench/brackmoor_bench --benchmark_filter='Startup|PlayRun'
//       --benchmark_repetitions=5
//
// BM_StartupToPrompt times each start on the wall clock (manual time) until
// the prompt's yellow shows on the screen's bottom band, polling the screen
// through Xlib every millisecond. BM_PlayRunPeakMemory starts the game,
// presses keys until it plays (the prompt, the notice, the title), lets it
// run for 10 seconds from exec and reports the child's peak resident size.
#include <benchmark/benchmark.h>

// Built only where the build found Xlib and the game (bench/CMakeLists.txt).
#if defined(BRACKMOOR_GAME_PATH) && defined(BRACKMOOR_BENCH_X11)

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "stock_bench.h"

namespace {

using benchstock::Spawn;
using benchstock::StockDirectory;
using Clock = std::chrono::steady_clock;

double Least(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

std::string GamePath() {
    if (const char* named = std::getenv("BRACKMOOR_GAME"); named != nullptr && named[0] != '\0') return named;
    return BRACKMOOR_GAME_PATH;
}

pid_t StartGame() {
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return Spawn({GamePath()}, StockDirectory());
}

// Whether the prompt's colour (palette entry 14, FFFF55) shows anywhere on
// the band of the screen that the prompt line takes.
bool PromptShown(Display* x) {
    const Window root = DefaultRootWindow(x);
    XImage* image = XGetImage(x, root, 0, 189, 320, 11, AllPlanes, ZPixmap);
    if (image == nullptr) return false;
    bool found = false;
    for (int y = 0; y < image->height && !found; ++y) {
        for (int px = 0; px < image->width; ++px) {
            if ((XGetPixel(image, px, y) & 0xFFFFFF) == 0xFFFF55) {
                found = true;
                break;
            }
        }
    }
    XDestroyImage(image);
    return found;
}

void Tap(const char* key) {
    const pid_t down = Spawn({"xdotool", "keydown", key}, "");
    waitpid(down, nullptr, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(80));
    const pid_t up = Spawn({"xdotool", "keyup", key}, "");
    waitpid(up, nullptr, 0);
}

// Ends the child and returns its peak resident size in kilobytes.
long EndGame(pid_t child) {
    kill(child, SIGKILL);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    return usage.ru_maxrss;
}

// A capture taken while the game's window comes or goes can fail; that
// capture is only missed, where Xlib's default handler would end the process.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

Display* OpenDisplay(benchmark::State& state) {
    XSetErrorHandler(IgnoreXError);
    const char* name = std::getenv("DISPLAY");
    Display* x = name != nullptr && name[0] != '\0' ? XOpenDisplay(name) : nullptr;
    if (x == nullptr) state.SkipWithError("needs an X display of 320 x 240 (DISPLAY)");
    return x;
}

void BM_StartupToPrompt(benchmark::State& state) {
    Display* x = OpenDisplay(state);
    if (x == nullptr) return;
    StockDirectory();
    for (auto _ : state) {
        const auto start = Clock::now();
        const pid_t game = StartGame();
        bool shown = false;
        while (!shown && Clock::now() - start < std::chrono::seconds(20)) {
            shown = PromptShown(x);
            if (!shown) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        const std::chrono::duration<double> elapsed = Clock::now() - start;
        EndGame(game);
        if (!shown) {
            state.SkipWithError("the prompt never showed");
            break;
        }
        state.SetIterationTime(elapsed.count());
        // The screen goes back to black before the next start.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    XCloseDisplay(x);
}
BENCHMARK(BM_StartupToPrompt)
    ->UseManualTime()->Iterations(1)->ComputeStatistics("min", Least)->Unit(benchmark::kMillisecond);

void BM_PlayRunPeakMemory(benchmark::State& state) {
    Display* x = OpenDisplay(state);
    if (x == nullptr) return;
    StockDirectory();
    long peak = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const pid_t game = StartGame();
        while (!PromptShown(x) && Clock::now() - start < std::chrono::seconds(20)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // The prompt, the notice and the title each take a key; later taps
        // in play only fire.
        while (Clock::now() - start < std::chrono::seconds(4)) {
            Tap("x");
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
        }
        std::this_thread::sleep_until(start + std::chrono::seconds(10));
        peak = EndGame(game);
    }
    state.counters["peak_MB"] = static_cast<double>(peak) / 1024.0;
    XCloseDisplay(x);
}
BENCHMARK(BM_PlayRunPeakMemory)->Iterations(1)->ComputeStatistics("min", Least)->Unit(benchmark::kSecond);

}  // namespace

#endif
