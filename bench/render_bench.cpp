// The 3D view's frame over fixed views of stock floors, at 320 x 240,
// 640 x 480 and 1280 x 800 with the view over the whole screen (view size
// 21). DrawView is the renderer's own work, RenderFrame adds the
// presentation. The plain views (BM_DrawView, BM_RenderFrame) have the
// floors' statics and enemies taken away and the weapon put down, so they
// measure walls, doors, the push-wall and the flat planes alone; the sprite
// views (BM_DrawViewSprites, BM_RenderFrameSprites) keep every static and
// enemy the hardest difficulty places and the pistol in hand. The feature
// views (BM_DrawViewTexturedPlanes, BM_DrawViewStarSky, BM_DrawViewParallaxSky,
// BM_DrawViewCloudSky, BM_DrawViewRain, BM_DrawViewSnow) look at the stock
// floors that have each level feature, sprites and weapon included.
//
// Reported: frames per second, nanoseconds per view pixel, the average
// number of sprites drawn, and the ratio to filling the same view buffer
// (BM_FillViewBuffer measures that fill on its own; fill_ratio repeats it
// here so the two sit side by side).
//
// The stock data set is built once per process by this build's mkdata (or
// the one named by BRACKMOOR_MKDATA), see stock_bench.h.
//
// Counting instructions: under callgrind each benchmark first draws each of
// its views once, with instrumentation on only while a frame is drawn, and
// dumps those counts under its own name ("DrawView 320x240" and so on):
//
//   valgrind --tool=callgrind --instr-atstart=no build/bench/brackmoor_bench
//       --benchmark_filter='/320/240' --benchmark_min_time=0.01
//   callgrind_annotate callgrind.out.<pid>.<n>
//
// The dump's total over the frames and view pixels printed beside it is the
// instruction count per view pixel. The ray caster's own count per ray is
// the self count of CastColumnRange (the casting loop, with the stepping
// inlined into it, and the view.h lines listed under its name) over frames
// times the view's width; CastColumnRange's inclusive count less
// DrawWallPost's is the whole casting short of drawing the posts.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <span>
#include <string>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define BRACKMOOR_CALLGRIND 1
#endif

#include "data/mapfile.h"
#include "data/pagefile.h"
#include "frame/game.h"
#include "frame/playloop.h"
#include "render/cloudsky.h"
#include "render/planes.h"
#include "render/raycast.h"
#include "render/shade.h"
#include "render/sprites.h"
#include "render/video.h"
#include "render/view.h"
#include "world/level.h"
#include "world/pushwall.h"
#include "world/world.h"

#include "../tests/render/fixture_floors.h"
#include "stock_bench.h"

namespace {

using renderfloors::PlaceViewer;

// The views ----------------------------------------------------------------------------

struct FixedView {
    double x, y;
    int degrees;
};

struct DoorSlide {
    int door;
    std::uint16_t slide;
};

struct PushedWall {
    int x, y, dir;  // the block and the way it is pushed
    int tics;       // how long it has been moving
};

struct BenchFloor {
    int episode, floor;
    std::vector<DoorSlide> doors;
    std::vector<PushedWall> pushes;
    std::vector<FixedView> views;
};

// Four floors of different looks, shaded and not; each seen along a
// corridor, across a room, at a door or a moving push-wall, and close to a
// wall (the tallest posts).
const BenchFloor kFloors[] = {
    // The gatehouse: a door half open, the long corridor, the dining hall,
    // the narrow passage to the lift.
    {0, 0, {{1, 0x8000}}, {},
     {{18.5, 34.4, 90}, {24.5, 33.5, 160}, {36.5, 25.0, 200}, {16.5, 22.5, 0}}},
    // The cell block, in black fog: the guard hall, the cells' bars, inside
    // a cell, the warden's room.
    {0, 2, {}, {},
     {{40.5, 29.5, 180}, {13.5, 31.5, 45}, {24.5, 24.5, 90}, {45.5, 36.5, 270}}},
    // The command centre: the briefing room, a door half open, the panelled
    // secret wall half way out, the lower hall.
    {1, 6, {{2, 0x8000}}, {{47, 36, 2, 64}},
     {{31.5, 33.5, 90}, {17.5, 30.5, 0}, {44.5, 39.6, 40}, {27.5, 39.5, 0}}},
    // The laboratories: two tiled corridors, the big ward, a side room.
    {1, 5, {}, {},
     {{22.5, 12.5, 270}, {30.5, 22.5, 180}, {50.5, 14.5, 135}, {12.5, 45.5, 60}}},
};

// Views of the level features on the stock floors that have them, with
// their statics and enemies: each set is one benchmark.
const BenchFloor kTexturedFloors[] = {
    // The great hall: stone floor and beamed ceiling, down the hall and across it.
    {0, 3, {}, {}, {{31.5, 48.5, 180}, {31.5, 48.5, 45}, {31.5, 48.5, 90}, {31.5, 44.5, 270}}},
    // The library: carpet and ceiling tiles under the pictures.
    {0, 6, {}, {}, {{30.5, 46.5, 90}, {30.5, 46.5, 0}, {30.5, 46.5, 135}, {30.5, 44.5, 200}}},
};
const BenchFloor kStarSkyFloors[] = {
    // The moonlit court: the moon to the south-east, the walls all round.
    {0, 5, {}, {}, {{21.5, 25.5, 315}, {21.5, 25.5, 90}, {21.5, 25.5, 0}, {31.5, 49.5, 0}}},
};
const BenchFloor kParallaxSkyFloors[] = {
    // The battlements under the night panorama.
    {0, 7, {}, {}, {{31.5, 39.5, 90}, {31.5, 39.5, 200}, {31.5, 39.5, 0}, {31.5, 39.5, 300}}},
};
const BenchFloor kCloudSkyFloors[] = {
    // The mine head's yard, clouds drifting over it.
    {2, 0, {}, {}, {{29.5, 29.5, 90}, {29.5, 29.5, 250}, {29.5, 43.5, 90}, {29.5, 29.5, 0}}},
};
const BenchFloor kRainFloors[] = {
    // The fish market's stalls in the rain, and the harbour gate under clouds.
    {4, 1, {}, {}, {{18.5, 20.5, 90}, {18.5, 20.5, 300}}},
    {4, 0, {}, {}, {{44.5, 19.5, 30}, {11.5, 50.5, 90}}},
};
const BenchFloor kSnowFloors[] = {
    // The outer bailey, snow under the stars, and the snowy pass under clouds.
    {3, 1, {}, {}, {{28.5, 30.5, 315}, {28.5, 30.5, 150}}},
    {3, 0, {}, {}, {{31.5, 52.5, 90}, {31.5, 52.5, 0}}},
};

struct FloorSet {
    const BenchFloor* floors;
    int count;
};
template <std::size_t N>
constexpr FloorSet SetOf(const BenchFloor (&floors)[N]) {
    return {floors, static_cast<int>(N)};
}

// The stock data set -------------------------------------------------------------------

// The stock data set (built once per process, see stock_bench.h) opened as
// far as drawing needs: the page file, the maps and the view tables.
void OpenStockDataSet() {
    static bool opened = false;
    if (opened) return;
    opened = true;
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) < 0) std::abort();
    const std::string& directory = benchstock::StockDirectory();

    std::strcpy(dataExtension, "bk6");
    std::strcpy(graphicsExtension, "bk6");
    std::strcpy(audioExtension, "bk6");
    char saved[PATH_MAX];
    if (getcwd(saved, sizeof saved) == nullptr || chdir(directory.c_str()) != 0) std::abort();
    PM_FreePageFile();
    PM_LoadPageFile();
    CA_OpenMapFiles();
    if (chdir(saved) != 0) std::abort();
    BuildTrigTables();
    InitWallPageTables();
}

// The screen and the floor ---------------------------------------------------------------

void SetUpScreen(std::uint32_t width, std::uint32_t height) {
    OpenStockDataSet();
    fullScreen = false;
    screenWidth = width;
    screenHeight = height;
    VL_SetVideoMode();
    NewViewSize(kFullScreenViewSize);
    frameTics = 1;
    messageTics = 0;
    frameRateShown = false;
    dissolveNext = false;
    demoPlayback = false;
}

// Builds a floor as a new game at the hardest difficulty finds it, then
// sets its doors and push-wall. Without sprites the statics and enemies go
// and the weapon is put down. With them, no static is a pickup any more, so
// that a view close to one cannot take it and change the scene.
void BuildBenchFloor(const BenchFloor& f, bool sprites) {
    BeginNewGame(3, f.episode);
    progress.floorIndex = static_cast<std::int16_t>(f.floor);
    startGameRequested = false;
    LoadLevelPlanes();
    BuildLevelFromPlanes();
    if ((levelFeatureFlags & kCloudSkyFeature) != 0) BuildCloudSky();
    BuildShadeTables();
    frameCounter = 0;
    for (const DoorSlide& d : f.doors) doorSlide[d.door] = d.slide;
    for (const PushedWall& p : f.pushes) {
        PlaceViewer(p.x + 0.5 - kPushStepX[p.dir], p.y + 0.5 - kPushStepY[p.dir], 0);
        StartPushWall(p.x, p.y, p.dir);
        frameTics = p.tics;
        AdvancePushWall();
        frameTics = 1;
    }
    messageTics = 0;
    if (sprites) {
        for (StaticObject* item = staticList; item < laststatobj; ++item) item->staticFlags &= ~kStaticPickup;
    } else {
        ResetStaticList();
        while (playerObject->nextActor != nullptr) RemoveObj(playerObject->nextActor);
        progress.weapon = -1;
    }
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

// Under callgrind: every view drawn once with instrumentation on only for
// the drawing, the counts dumped under the benchmark's name. Once per
// benchmark and size, whatever number of runs the library makes.
void CountInstructions([[maybe_unused]] const char* name, [[maybe_unused]] FloorSet set,
                       [[maybe_unused]] void (*draw)(), [[maybe_unused]] bool sprites) {
#ifdef BRACKMOOR_CALLGRIND
    if (RUNNING_ON_VALGRIND == 0) return;
    static std::set<std::string> counted;
    const std::string label = std::string(name) + " " + std::to_string(screenWidth) + "x" + std::to_string(screenHeight);
    if (!counted.insert(label).second) return;
    CALLGRIND_STOP_INSTRUMENTATION;
    CALLGRIND_ZERO_STATS;
    int frames = 0;
    for (const BenchFloor& f : std::span(set.floors, static_cast<std::size_t>(set.count))) {
        BuildBenchFloor(f, sprites);
        for (const FixedView& v : f.views) {
            PlaceViewer(v.x, v.y, v.degrees);
            CALLGRIND_START_INSTRUMENTATION;
            draw();
            CALLGRIND_STOP_INSTRUMENTATION;
            ++frames;
        }
    }
    CALLGRIND_DUMP_STATS_AT(label.c_str());
    std::fprintf(stderr, "callgrind: dumped \"%s\": %d frames of %d view pixels\n", label.c_str(), frames,
                 static_cast<int>(viewWidth * viewHeight));
#endif
}

void RunViews(benchmark::State& state, const char* name, FloorSet set, void (*draw)(), bool sprites) {
    SetUpScreen(static_cast<std::uint32_t>(state.range(0)), static_cast<std::uint32_t>(state.range(1)));
    CountInstructions(name, set, draw, sprites);
    const double pixels = static_cast<double>(viewWidth) * viewHeight;

    // The run's iterations are shared out evenly among the floors, and each
    // floor's among its views; floors are built with the clock stopped.
    const std::int64_t perFloor = std::max<std::int64_t>(1, state.max_iterations / set.count);
    int current = 0;
    BuildBenchFloor(set.floors[0], sprites);
    std::int64_t frame = 0;
    std::int64_t drawn = 0;
    for (auto _ : state) {
        const int floor = static_cast<int>(std::min<std::int64_t>(frame / perFloor, set.count - 1));
        if (floor != current) {
            state.PauseTiming();
            BuildBenchFloor(set.floors[floor], sprites);
            current = floor;
            state.ResumeTiming();
        }
        const std::vector<FixedView>& views = set.floors[floor].views;
        const FixedView& v = views[static_cast<std::size_t>(frame) % views.size()];
        PlaceViewer(v.x, v.y, v.degrees);
        draw();
        benchmark::ClobberMemory();
        drawn += visibleObjectCount;
        ++frame;
    }
    if (sprites) state.counters["sprites"] = static_cast<double>(drawn) / static_cast<double>(state.iterations());
    state.counters["fps"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["ns_per_pixel"] = benchmark::Counter(
        pixels * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    const double fill = FillNanosecondsPerPixel(static_cast<std::size_t>(pixels));
    state.counters["fill_ns_per_pixel"] = fill;
    // The frame's time over the time of filling its pixels.
    state.counters["fill_ratio"] = benchmark::Counter(
        pixels * fill * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_DrawView(benchmark::State& state) { RunViews(state, "DrawView", SetOf(kFloors), DrawView, false); }
void BM_RenderFrame(benchmark::State& state) { RunViews(state, "RenderFrame", SetOf(kFloors), RenderFrame, false); }
void BM_DrawViewSprites(benchmark::State& state) {
    RunViews(state, "DrawViewSprites", SetOf(kFloors), DrawView, true);
}
void BM_RenderFrameSprites(benchmark::State& state) {
    RunViews(state, "RenderFrameSprites", SetOf(kFloors), RenderFrame, true);
}
void BM_DrawViewTexturedPlanes(benchmark::State& state) {
    RunViews(state, "DrawViewTexturedPlanes", SetOf(kTexturedFloors), DrawView, true);
}
void BM_DrawViewStarSky(benchmark::State& state) {
    RunViews(state, "DrawViewStarSky", SetOf(kStarSkyFloors), DrawView, true);
}
void BM_DrawViewParallaxSky(benchmark::State& state) {
    RunViews(state, "DrawViewParallaxSky", SetOf(kParallaxSkyFloors), DrawView, true);
}
void BM_DrawViewCloudSky(benchmark::State& state) {
    RunViews(state, "DrawViewCloudSky", SetOf(kCloudSkyFloors), DrawView, true);
}
void BM_DrawViewRain(benchmark::State& state) { RunViews(state, "DrawViewRain", SetOf(kRainFloors), DrawView, true); }
void BM_DrawViewSnow(benchmark::State& state) { RunViews(state, "DrawViewSnow", SetOf(kSnowFloors), DrawView, true); }

// The renderer's own work, and the whole frame with its presentation
// through the video layer; walls, doors and planes only.
BENCHMARK(BM_DrawView)->Args({320, 240})->Args({640, 480})->Args({1280, 800})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderFrame)->Args({320, 240})->Args({640, 480})->Args({1280, 800})->Unit(benchmark::kMicrosecond);
// The same with the floors' statics and enemies and the weapon; "sprites"
// is the average drawn per frame.
BENCHMARK(BM_DrawViewSprites)->Args({320, 240})->Args({640, 480})->Args({1280, 800})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderFrameSprites)
    ->Args({320, 240})->Args({640, 480})->Args({1280, 800})
    ->Unit(benchmark::kMicrosecond);
// Each level feature on stock floors that have it, sprites and weapon
// included.
BENCHMARK(BM_DrawViewTexturedPlanes)
    ->Args({320, 240})->Args({640, 480})->Args({1280, 800})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawViewStarSky)->Args({320, 240})->Args({640, 480})->Args({1280, 800})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawViewParallaxSky)
    ->Args({320, 240})->Args({640, 480})->Args({1280, 800})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawViewCloudSky)->Args({320, 240})->Args({640, 480})->Args({1280, 800})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawViewRain)->Args({320, 240})->Args({640, 480})->Args({1280, 800})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawViewSnow)->Args({320, 240})->Args({640, 480})->Args({1280, 800})->Unit(benchmark::kMicrosecond);

}  // namespace
