// The game program's start: from nothing to the first drawn frame of the start screen, headless
// (the runtime, the engine's start-up hooks, the asset sets, the fifteen rooms, the start
// screen's set-up). The first start loads the asset sets; later starts in the same process find
// them loaded, so the two are reported apart.
#include <benchmark/benchmark.h>

#include <chrono>

#include "game/main/game_setup.h"
#include "platform/runtime.h"

namespace {

double start_to_first_frame() {
    const auto t0 = std::chrono::steady_clock::now();
    plat::RunOptions o;
    o.headless = true;
    o.dt = 1.0 / 60;
    game::game_setup();
    if (!plat::runtime_start(o) || !plat::runtime_frame()) return -1;
    const auto t1 = std::chrono::steady_clock::now();
    plat::runtime_shutdown();
    return std::chrono::duration<double>(t1 - t0).count();
}

void first_start(benchmark::State& state) {
    static const double first = start_to_first_frame();
    for (auto _ : state) state.SetIterationTime(first);
    state.counters["seconds"] = first;
}
BENCHMARK(first_start)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void later_start(benchmark::State& state) {
    for (auto _ : state) {
        const double s = start_to_first_frame();
        if (s < 0) {
            state.SkipWithError("the runtime did not start headless");
            return;
        }
        state.SetIterationTime(s);
    }
}
BENCHMARK(later_start)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
