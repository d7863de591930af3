// A level start on a fogged stock floor: the level built from its map and
// the shade tables made for its fog, as the game loop and the play loop do
// before the first frame. The first start of a run is reported apart
// (first_start_ms), every later start is the benchmark's time.
//
// Counting instructions: under callgrind (--instr-atstart=no) the first
// start and the second are dumped under their own names ("LevelStart
// fogged first", "LevelStart fogged second").
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define BRACKMOOR_CALLGRIND 1
#endif

#include "frame/game.h"
#include "mkdata/demos/demos.h"
#include "render/shade.h"
#include "world/level.h"
#include "world/world.h"

#include "stock_bench.h"

namespace {

// The cell block: black fog from its first step.
constexpr int kFoggedEpisode = 0;
constexpr int kFoggedFloor = 2;

void StartFoggedLevel() {
    BeginNewGame(3, kFoggedEpisode);
    progress.floorIndex = kFoggedFloor;
    startGameRequested = false;
    BuildLevel();
    BuildShadeTables();
}

void CountStart([[maybe_unused]] const char* label) {
#ifdef BRACKMOOR_CALLGRIND
    CALLGRIND_ZERO_STATS;
    CALLGRIND_START_INSTRUMENTATION;
#endif
    StartFoggedLevel();
#ifdef BRACKMOOR_CALLGRIND
    CALLGRIND_STOP_INSTRUMENTATION;
    CALLGRIND_DUMP_STATS_AT(label);
#endif
}

void BM_FoggedLevelStart(benchmark::State& state) {
    static double firstMilliseconds = -1;
    if (firstMilliseconds < 0) {
        benchstock::OpenDemoSession();
        const auto start = std::chrono::steady_clock::now();
        CountStart("LevelStart fogged first");
        firstMilliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        CountStart("LevelStart fogged second");
        if (levelShadeCode == 0) state.SkipWithError("the floor is not fogged");
    }
    for (auto _ : state) {
        StartFoggedLevel();
        benchmark::ClobberMemory();
    }
    state.counters["first_start_ms"] = firstMilliseconds;
    state.counters["shade_code"] = levelShadeCode;
}
BENCHMARK(BM_FoggedLevelStart)->Unit(benchmark::kMicrosecond);

}  // namespace
