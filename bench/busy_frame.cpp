// The busy frame: the setup event of the generated story (bench/story) at 1280x720 with three
// scenes, ten characters with two attachments each, the textbox and a line typing (its speaker
// talking, the others darkened), one whole frame an iteration (step, draw, present) at render
// levels 0, 1 and 2, the characters' composites kept while unchanged (keep 1) and composed
// every frame (keep 0). Wall clock per frame, and the process's CPU time per frame (the
// rasterizer's threads included), steadier on a loaded machine.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>

#include "bench/retype.h"
#include "bench/story/story_gen.h"
#include "engine/core/config.h"
#include "engine/stage/compositor.h"
#include "platform/draw.h"

namespace {

double process_cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

void BM_BusyFrame(benchmark::State& state) {
    global.tavelo_renderlevel = static_cast<int>(state.range(0));
    sys_char_composite_keep(state.range(1) != 0);
    bench_story::GenStory* s = bench_story::story_start({.events = 2, .scenes = 3});
    if (!s) return state.SkipWithError("no headless GL context");
    for (int i = 0; i < 120; ++i) plat::runtime_frame();  // the darkening has settled
    const std::string speaker = bench_story::speaker_of(0, s->shape.characters);
    const auto t0 = std::chrono::steady_clock::now();
    const double c0 = process_cpu_ms();
    for (auto _ : state) {
        bench::restart_when_typed(*s, s->lines[0], speaker, 1100);
        plat::runtime_frame();
        auto px = plat::surface_read_pixels(plat::application_surface(), 0, 0, 1, 1);
        benchmark::DoNotOptimize(px.data());
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["ms_per_frame"] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() /
        frames;
    state.counters["cpu_ms_per_frame"] = (process_cpu_ms() - c0) / frames;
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
