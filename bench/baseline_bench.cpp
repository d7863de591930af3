// The floor of every drawing benchmark: filling a view buffer of the size
// drawn, one byte per pixel. Renderer benchmarks report their time beside it.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

void BM_FillViewBuffer(benchmark::State& state) {
    const auto width = static_cast<std::size_t>(state.range(0));
    const auto height = static_cast<std::size_t>(state.range(1));
    std::vector<std::uint8_t> buffer(width * height);
    std::uint8_t colour = 0;
    for (auto _ : state) {
        std::memset(buffer.data(), colour++, buffer.size());
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    const double pixels = static_cast<double>(width * height);
    state.counters["fps"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["ns_per_pixel"] = benchmark::Counter(
        pixels * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FillViewBuffer)->Args({320, 240})->Args({640, 480})->Args({1280, 800});

}  // namespace
