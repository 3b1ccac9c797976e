// The busy frame: the setup event of the generated story (bench/story) at 1280x720 with three
// scenes, ten characters with two attachments each, the textbox and a line typing (its speaker
// talking, the others darkened), one whole frame an iteration (step, draw, present) at render
// levels 0, 1 and 2, the characters' composites kept while unchanged (keep 1) and composed
// every frame (keep 0).
//
// Figures per frame: the median and the mean wall time, the process's CPU time (the
// rasterizer's threads included), and what went to GL: draw calls, quads and direct pixel
// copies. The software rasterizer runs a fixed number of threads (4, or LP_NUM_THREADS when it
// is set), so that the wall figures of one machine compare from run to run; the median keeps a
// loaded machine's stray slow frames out of them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <vector>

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

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    const auto mid = v.begin() + static_cast<long>(v.size() / 2);
    std::nth_element(v.begin(), mid, v.end());
    return *mid;
}

void BM_BusyFrame(benchmark::State& state) {
    setenv("LP_NUM_THREADS", "4", 0);  // read when the GL context is made
    global.tavelo_renderlevel = static_cast<int>(state.range(0));
    sys_char_composite_keep(state.range(1) != 0);
    bench_story::GenStory* s = bench_story::story_start({.events = 2, .scenes = 3});
    if (!s) return state.SkipWithError("no headless GL context");
    for (int i = 0; i < 120; ++i) plat::runtime_frame();  // the darkening has settled
    const std::string speaker = bench_story::speaker_of(0, s->shape.characters);
    std::vector<double> frame_ms;
    frame_ms.reserve(4096);
    plat::draw_stats_reset();
    const auto t0 = std::chrono::steady_clock::now();
    const double c0 = process_cpu_ms();
    for (auto _ : state) {
        const auto f0 = std::chrono::steady_clock::now();
        bench::restart_when_typed(*s, s->lines[0], speaker, 1100);
        plat::runtime_frame();
        auto px = plat::surface_read_pixels(plat::application_surface(), 0, 0, 1, 1);
        benchmark::DoNotOptimize(px.data());
        frame_ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - f0)
                .count());
    }
    const double frames = static_cast<double>(state.iterations());
    const plat::DrawStats d = plat::draw_stats();
    state.counters["ms_median"] = median(frame_ms);
    state.counters["ms_per_frame"] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() /
        frames;
    state.counters["cpu_ms_per_frame"] = (process_cpu_ms() - c0) / frames;
    state.counters["gl_batches"] = static_cast<double>(d.batches) / frames;
    state.counters["quads"] = static_cast<double>(d.quads) / frames;
    state.counters["copies"] = static_cast<double>(d.copies) / frames;
    state.counters["lp_threads"] = std::atof(std::getenv("LP_NUM_THREADS"));
    global.tavelo_renderlevel = renderlevel_full;
    sys_char_composite_keep(true);
}

BENCHMARK(BM_BusyFrame)
    ->ArgsProduct({{0, 1, 2}, {1, 0}})
    ->ArgNames({"level", "keep"})
    ->MinTime(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
