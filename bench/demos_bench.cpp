// The play loop over the four stock demos, headless, as the title plays
// them: every frame's world step, view, flashes and presentation on the
// dummy video driver, without waits (the manual clock).
//
// Reported: frames per second of play, and per demo frame the palette
// changes the play loop asked for (palette_sets) and how many of those only
// repeated the palette already shown (palette_repeats).
//
// Counting instructions: under callgrind (--instr-atstart=no) the first
// pass over the demos is dumped as "StockDemos"; its total over the frames
// printed beside it is the count per frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define BRACKMOOR_CALLGRIND 1
#endif

#include "data/graphicsfile.h"
#include "frame/game.h"
#include "frame/playloop.h"
#include "mkdata/demos/demos.h"
#include "render/video.h"
#include "world/level.h"
#include "world/world.h"

#include "stock_bench.h"

namespace {

struct Demo {
    std::vector<std::uint8_t> bytes;
    std::size_t frames = 0;
};

std::vector<Demo> LoadDemos() {
    std::vector<Demo> demos;
    for (int d = 0; d < stock::kStockDemoCount; ++d) {
        const int chunk = 151 + d;
        CA_LoadGraphicsChunk(chunk);
        Demo demo;
        if (graphicsChunks[chunk] != nullptr) {
            demo.bytes.assign(graphicsChunks[chunk], graphicsChunks[chunk] + graphicsChunkSizes[chunk]);
        }
        CA_FreeGraphicsChunk(chunk);
        if (demo.bytes.size() >= 4) demo.frames = (demo.bytes.size() - 4) / 3;
        demos.push_back(std::move(demo));
    }
    return demos;
}

// A demo through the play loop, set up as the title sets one up.
void Replay(const Demo& demo) {
    BeginNewGame(1, 0);
    progress.difficulty = 3;
    progress.floorIndex = static_cast<std::int8_t>(demo.bytes[0]);
    demoPtr = demo.bytes.data() + 4;
    demoEnd = demoPtr + 3 * demo.frames;
    startGameRequested = false;
    demoPlayback = true;
    BuildLevel();
    LevelLoop();
    demoPlayback = false;
}

std::size_t ReplayAll(const std::vector<Demo>& demos) {
    std::size_t frames = 0;
    for (const Demo& demo : demos) {
        if (demo.frames == 0) continue;
        Replay(demo);
        frames += demo.frames;
    }
    return frames;
}

void BM_StockDemos(benchmark::State& state) {
    benchstock::OpenDemoSession();
    const std::vector<Demo> demos = LoadDemos();

    // What the play loop asks of the palette, and how often that is what the
    // display shows already.
    long sets = 0, repeats = 0;
    SDL_Color shown[256];
    std::memcpy(shown, currentPalette, sizeof shown);
    VL_SetPaletteObserver([&](const SDL_Color* colours) {
        ++sets;
        if (std::memcmp(colours, shown, sizeof shown) == 0) ++repeats;
        std::memcpy(shown, colours, sizeof shown);
    });

#ifdef BRACKMOOR_CALLGRIND
    if (RUNNING_ON_VALGRIND != 0) {
        CALLGRIND_ZERO_STATS;
        CALLGRIND_START_INSTRUMENTATION;
        const std::size_t frames = ReplayAll(demos);
        CALLGRIND_STOP_INSTRUMENTATION;
        CALLGRIND_DUMP_STATS_AT("StockDemos");
        std::fprintf(stderr, "callgrind: dumped \"StockDemos\": %zu frames\n", frames);
    }
#endif
    sets = repeats = 0;
    std::size_t frames = 0;
    for (auto _ : state) frames += ReplayAll(demos);
    VL_SetPaletteObserver(nullptr);

    const double perFrame = frames > 0 ? 1.0 / static_cast<double>(frames) : 0.0;
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["palette_sets"] = static_cast<double>(sets) * perFrame;
    state.counters["palette_repeats"] = static_cast<double>(repeats) * perFrame;
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_StockDemos)->Unit(benchmark::kMillisecond);

}  // namespace
