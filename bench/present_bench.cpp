// Presenting a whole frame on a real X display: the draw buffer's way to the
// screen through the SDL 1.2 layer, SDL's default way against the one the
// video layer chooses (VL_ChoosePresentation), with the game's own full-
// screen 320 x 240 mode on whatever screen the X server has.
//
// Needs an X server; without DISPLAY the benchmarks are skipped. Run them
// on a virtual one of the size to measure, with a window manager when the
// picture should be scaled to the screen as SDL 2 does it (without one the
// video layer grows the window to the screen itself), for example:
//
//   Xvfb :150 -screen 0 1920x1080x24 & DISPLAY=:150 openbox &
//   DISPLAY=:150 build/bench/brackmoor_bench --benchmark_filter=PresentScreen
//
// Reported: frames per second and nanoseconds per pixel of the 320 x 240
// frame, and the X screen's size. The X server's own work is not in the
// figures; it runs in its own process.
//
// Counting instructions: under callgrind (valgrind --tool=callgrind
// --instr-atstart=no) each benchmark first presents 20 frames with
// instrumentation on only inside VL_PresentScreen and dumps those counts
// under its own name ("PresentScreen default 1920x1080" and so on); the
// total over 20 x 76800 is the count per frame pixel.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define BRACKMOOR_CALLGRIND 1
#endif

#include "render/video.h"

namespace {

constexpr const char* kPresentationSettings[] = {"SDL12COMPAT_OPENGL_SCALING", "SDL_RENDER_DRIVER",
                                                 "SDL_FRAMEBUFFER_ACCELERATION", "SDL12COMPAT_SCALE_METHOD"};

// Opens the game's mode on the X display the way `chosen` says; false with
// the reason when there is no display.
bool OpenXMode(bool chosen, std::string* why, int* screenW, int* screenH) {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || display[0] == '\0') {
        *why = "needs an X display (DISPLAY)";
        return false;
    }
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    for (const char* name : kPresentationSettings) unsetenv(name);
    if (chosen) VL_ChoosePresentation();
    setenv("SDL_VIDEODRIVER", "x11", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) < 0) {
        *why = std::string("SDL video: ") + SDL_GetError();
        return false;
    }
    // Before a mode is set, SDL 1.2 tells the desktop's size.
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    *screenW = info != nullptr ? info->current_w : 0;
    *screenH = info != nullptr ? info->current_h : 0;
    fullScreen = true;
    screenWidth = 320;
    screenHeight = 240;
    VL_SetVideoMode();
    // A frame with something in every row and column.
    std::uint8_t* pixels = VL_LockPixels(drawBuffer);
    for (int y = 0; y < drawBuffer->h; ++y) {
        for (int x = 0; x < drawBuffer->w; ++x) pixels[y * drawBuffer->pitch + x] = static_cast<std::uint8_t>(x ^ y);
    }
    VL_UnlockPixels(drawBuffer);
    return true;
}

void CountInstructions([[maybe_unused]] const std::string& label) {
#ifdef BRACKMOOR_CALLGRIND
    if (RUNNING_ON_VALGRIND == 0) return;
    constexpr int kFrames = 20;
    CALLGRIND_STOP_INSTRUMENTATION;
    CALLGRIND_ZERO_STATS;
    for (int i = 0; i < kFrames; ++i) {
        CALLGRIND_START_INSTRUMENTATION;
        VL_PresentScreen();
        CALLGRIND_STOP_INSTRUMENTATION;
    }
    CALLGRIND_DUMP_STATS_AT(label.c_str());
    std::fprintf(stderr, "callgrind: dumped \"%s\": %d frames of %d pixels\n", label.c_str(), kFrames,
                 static_cast<int>(screenWidth * screenHeight));
#endif
}

void BM_PresentScreen(benchmark::State& state) {
    const bool chosen = state.range(0) != 0;
    std::string why;
    int screenW = 0, screenH = 0;
    if (!OpenXMode(chosen, &why, &screenW, &screenH)) {
        state.SkipWithError(why.c_str());
        return;
    }
    SDL_PumpEvents();
    CountInstructions(std::string("PresentScreen ") + (chosen ? "chosen " : "default ") + std::to_string(screenW) +
                      "x" + std::to_string(screenH));
    // Under callgrind the count above is the figure; the timed loop would
    // only take minutes there.
    bool timed = true;
#ifdef BRACKMOOR_CALLGRIND
    timed = RUNNING_ON_VALGRIND == 0;
#endif
    for (auto _ : state) {
        if (!timed) continue;
        VL_PresentScreen();
        SDL_PumpEvents();
    }
    const double pixels = static_cast<double>(screenWidth) * screenHeight;
    state.counters["fps"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["ns_per_pixel"] = benchmark::Counter(
        pixels * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["screen_w"] = screenW;
    state.counters["screen_h"] = screenH;
    state.SetLabel(chosen ? "chosen" : "SDL default");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// 0: SDL's default way; 1: the video layer's choice.
BENCHMARK(BM_PresentScreen)->Arg(0)->Arg(1)->Iterations(200)->Unit(benchmark::kMicrosecond);

}  // namespace
