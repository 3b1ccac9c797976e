// The busy frame: the first event of the long generated story (bench/long_story.h) at 1280x720,
// three scenes, ten characters with two attachments each, the textbox and a line typing (its
// speaker talking, the others darkened), one whole frame an iteration (step, draw, present) at
// render levels 0, 1 and 2, with the characters' composites kept while unchanged (keep 1) and
// composed every frame (keep 0).
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/long_story.h"
#include "bench/retype.h"
#include "engine/stage/compositor.h"

namespace {

void BM_BusyFrame(benchmark::State& state) {
    if (!long_story::headless().ok) return state.SkipWithError("no headless GL context");
    global.tavelo_renderlevel = static_cast<int>(state.range(0));
    sys_char_composite_keep(state.range(1) != 0);
    long_story::Story* s = long_story::make(2);
    for (int i = 0; i < 120; ++i) plat::runtime_frame();  // the darkening settled
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        bench::restart_when_typed(*s, long_story::line_of(0), long_story::name_of(0), 1120);
        plat::runtime_frame();
        auto px = plat::surface_read_pixels(plat::application_surface(), 0, 0, 1, 1);
        benchmark::DoNotOptimize(px.data());
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    state.counters["ms_per_frame"] = ms / static_cast<double>(state.iterations());
    global.tavelo_renderlevel = renderlevel_full;
    sys_char_composite_keep(true);
}

BENCHMARK(BM_BusyFrame)
    ->ArgsProduct({{0, 1, 2}, {1, 0}})
    ->ArgNames({"level", "keep"})
    ->MinTime(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
