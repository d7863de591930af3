// The 3D view's frame over fixed views of the fixture floor (flat floor and
// ceiling, walls, doors half open, a moving push-wall), at 320 x 240,
// 640 x 480 and 1280 x 800 with the view over the whole screen: DrawView is
// the renderer's own work, RenderFrame adds the presentation.
// Reported: frames per second, nanoseconds per view pixel, and the ratio to
// filling the same view buffer (BM_FillViewBuffer measures that fill on its
// own; fill_ratio repeats it here so the two sit side by side).
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "frame/playloop.h"
#include "render/raycast.h"
#include "render/view.h"
#include "render/vl.h"
#include "world/pushwall.h"
#include "world/world.h"

#include "../tests/render/fixture_floors.h"

namespace {

using namespace renderfloors;

struct FixedView {
    double x, y;
    int degrees;
};

// Across the hall to its door, the pillars at an angle, through the half-open
// doors down the corridor, into the tiled room, at the moving push-wall, and
// close to a wall (the tallest posts).
constexpr FixedView kViews[] = {
    {2.6, 5.4, 10}, {9.8, 8.3, 135}, {9.3, 6.4, 0}, {12.6, 6.5, 0},
    {27.5, 7.5, 160}, {5.9, 7.6, 285}, {3.0, 2.5, 100}, {24.5, 4.5, 225},
};

void SetUpScreen(std::uint32_t width, std::uint32_t height) {
    static TemporaryDirectory* data = nullptr;
    if (data == nullptr) {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) < 0) std::abort();
        data = new TemporaryDirectory;
        LoadFixtureDataSet(data->path());
        BuildTrigTables();
        InitWallPageTables();
    }
    fullScreen = false;
    screenWidth = width;
    screenHeight = height;
    VL_SetVideoMode();
    NewViewSize(kFullScreenViewSize);

    BuildFixtureFloor(0);
    for (int door : {kHallDoor, kCorridorDoor, kKeyDoor, kWoodRoomDoor}) doorSlide[door] = 0x8000;
    PlaceViewer(5.9, 7.6, 285);
    StartPushWall(kPushWallX, kPushWallY, 2);
    frameTics = 64;
    AdvancePushWall();
    frameTics = 1;
    messageTics = 0;
    frameRateShown = false;
    dissolveNext = false;
}

// Nanoseconds per byte of filling a buffer of the view's size, the limit
// every renderer of this view is measured against.
double FillNanosecondsPerPixel(std::size_t pixels) {
    std::vector<std::uint8_t> buffer(pixels);
    constexpr int kRounds = 400;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kRounds; ++i) {
        std::memset(buffer.data(), i, buffer.size());
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count() / kRounds / static_cast<double>(pixels);
}

template <void (*Draw)()>
void BM_View(benchmark::State& state) {
    SetUpScreen(static_cast<std::uint32_t>(state.range(0)), static_cast<std::uint32_t>(state.range(1)));
    const double pixels = static_cast<double>(viewWidth) * viewHeight;
    std::size_t view = 0;
    for (auto _ : state) {
        const FixedView& v = kViews[view];
        PlaceViewer(v.x, v.y, v.degrees);
        Draw();
        benchmark::ClobberMemory();
        view = (view + 1) % std::size(kViews);
    }
    state.counters["fps"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["ns_per_pixel"] = benchmark::Counter(
        pixels * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    const double fill = FillNanosecondsPerPixel(static_cast<std::size_t>(pixels));
    state.counters["fill_ns_per_pixel"] = fill;
    // The frame's time over the time of filling its pixels.
    state.counters["fill_ratio"] = benchmark::Counter(
        pixels * fill * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
// The renderer's own work, and the whole frame with its presentation
// through the video layer.
BENCHMARK(BM_View<DrawView>)
    ->Name("BM_DrawView")
    ->Args({320, 240})->Args({640, 480})->Args({1280, 800})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_View<RenderFrame>)
    ->Name("BM_RenderFrame")
    ->Args({320, 240})->Args({640, 480})->Args({1280, 800})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
