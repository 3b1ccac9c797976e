// Long stories passed in one step, on the generated story (bench/story): a replay (a jump by
// label to the last event) and a read-skip over 1k, 10k and 100k events, in events per second;
// the event guards of one step at 100k events, in nanoseconds per event; and a full-screen
// toggle at event 100k (the display refresh replays the story to the current event), in
// seconds until the stage is back. The replay also counts the surfaces given GL storage and the
// GL draw calls of its pass (a line it passes should cost neither). Rates are given by the wall
// clock and by the engine thread's CPU time, the steadier on a loaded machine. Runs headless on
// the offscreen driver.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>

#include "bench/story/story_gen.h"
#include "engine/core/jumps.h"
#include "platform/draw.h"
#include "platform/runtime.h"
#include "platform/window.h"

namespace {

using bench_story::GenStory;
using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point t0) {
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

// CPU seconds of the engine's thread (the rasterizer's threads are not counted): on a shared,
// loaded machine a steadier figure than the wall clock.
double thread_cpu() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Times one pass: wall time as the iteration's time, the thread's CPU time added to `cpu`.
template <class F>
void timed(benchmark::State& state, double& cpu, F&& pass) {
    const auto t0 = Clock::now();
    const double c0 = thread_cpu();
    pass();
    cpu += thread_cpu() - c0;
    state.SetIterationTime(seconds_since(t0));
}

void report_rate(benchmark::State& state, int events, double cpu) {
    const double passes = static_cast<double>(state.iterations());
    state.counters["events_per_second"] =
        benchmark::Counter(static_cast<double>(events) * passes, benchmark::Counter::kIsRate);
    state.counters["events_per_cpu_second"] =
        static_cast<double>(events) * passes / std::max(cpu, 1e-9);
}

// The running story when it has `events` events, else a new one.
GenStory* story_of(int events) {
    GenStory* s = bench_story::story_running();
    if (s && s->shape.events == events) return s;
    return bench_story::story_start({.events = events});
}

// Back to the first event (a replay rebuild from event 0), outside the timed part.
bool rewind(GenStory& s) {
    if (s.event_current == 0 && bench_story::settled(s)) return true;
    bench_story::request(s, [] { tavelo_goto(0); });
    return bench_story::run_until_event(s, 0);
}

void BM_Replay(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    GenStory* s = story_of(n);
    if (!s) {
        state.SkipWithError("no headless GL context");
        return;
    }
    double cpu = 0;
    for (auto _ : state) {
        if (!rewind(*s)) {
            state.SkipWithError("the story did not return to event 0");
            return;
        }
        const plat::DrawStats d0 = plat::draw_stats();
        timed(state, cpu, [&] {
            bench_story::request(*s, [] { tavelo_goto("last"); });
            plat::runtime_frame();
        });
        const plat::DrawStats d1 = plat::draw_stats();
        state.counters["surfaces_stored"] = static_cast<double>(d1.surfaces_stored - d0.surfaces_stored);
        state.counters["gl_batches"] = static_cast<double>(d1.batches - d0.batches);
        if (s->event_current != n - 1) {
            state.SkipWithError("the replay did not reach the last event");
            return;
        }
    }
    report_rate(state, n - 1, cpu);
}

void BM_ReadSkip(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    GenStory* s = story_of(n);
    if (!s) {
        state.SkipWithError("no headless GL context");
        return;
    }
    bench_story::mark_all_read(*s);
    double cpu = 0;
    for (auto _ : state) {
        if (!rewind(*s)) {
            state.SkipWithError("the story did not return to event 0");
            return;
        }
        timed(state, cpu, [&] {
            bench_story::request(*s, [] { tavelo_goto_unread(); });
            plat::runtime_frame();
        });
        // Every event read: the skip runs through the last event, which finishes the story.
        if (s->event_current < n - 1 || !bench_story::settled(*s)) {
            state.SkipWithError("the read-skip did not reach the last event");
            return;
        }
    }
    report_rate(state, n - 1, cpu);
}

// The story waits at its last event; one step evaluates every guard.
void BM_GuardsPerStep(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    GenStory* s = story_of(n);
    if (!s) {
        state.SkipWithError("no headless GL context");
        return;
    }
    if (s->event_current != n - 1) {
        bench_story::request(*s, [] { tavelo_goto("last"); });
        if (!bench_story::run_until_event(*s, n - 1)) {
            state.SkipWithError("the replay did not reach the last event");
            return;
        }
    }
    for (auto _ : state) bench_story::step_only(*s);
    state.counters["ns_per_event"] = benchmark::Counter(
        static_cast<double>(n) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Windowed to full screen (or back) at the last event: the refresh asks for a jump to the
// current event in one step and the replay rebuild runs in the next.
void BM_FullscreenToggle(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    GenStory* s = story_of(n);
    if (!s) {
        state.SkipWithError("no headless GL context");
        return;
    }
    if (s->event_current != n - 1) {
        bench_story::request(*s, [] { tavelo_goto("last"); });
        if (!bench_story::run_until_event(*s, n - 1)) {
            state.SkipWithError("the replay did not reach the last event");
            return;
        }
    }
    double cpu = 0;
    for (auto _ : state) {
        bool back = false;
        timed(state, cpu, [&] {
            plat::window_set_fullscreen(!plat::window_fullscreen());
            plat::runtime_frame();
            back = bench_story::run_until_event(*s, n - 1);
        });
        if (!back) {
            state.SkipWithError("the refresh did not bring the story back to its event");
            return;
        }
    }
    state.counters["cpu_seconds"] =
        cpu / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    plat::window_set_fullscreen(false);
}

// The 100k stories run once each: a pass over them is seconds long.
BENCHMARK(BM_Replay)->Arg(1000)->Arg(10000)->UseManualTime()->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Replay)->Arg(100000)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadSkip)->Arg(1000)->Arg(10000)->UseManualTime()->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadSkip)->Arg(100000)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GuardsPerStep)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullscreenToggle)->Arg(100000)->UseManualTime()->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
