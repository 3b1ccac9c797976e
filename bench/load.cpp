// Saves and loads in a long generated story (bench/long_story.h), headless at 1280x720:
// - save: the story stands at event N with every event up to it read; the time of one save and
//   the file's size, beside the size the read table alone would take written as a whole map;
// - load: from there, a load of that save until the stage is rebuilt (the replay from the first
//   event has arrived at event N and the jump has ended), with the load call alone beside it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

#include <unistd.h>

#include "bench/long_story.h"
#include "engine/core/jumps.h"
#include "engine/core/save_load.h"
#include "platform/containers.h"
#include "platform/files.h"

namespace {

using clock_type = std::chrono::steady_clock;

double ms_since(clock_type::time_point t0) {
    return std::chrono::duration<double, std::milli>(clock_type::now() - t0).count();
}

const std::string save_file = "bench_load_" + std::to_string(::getpid()) + ".ini";

struct RemoveSave {
    ~RemoveSave() { plat::file_delete(save_file); }
} remove_save;

// A story of n + 1 events standing at event n, events 0 to n read.
long_story::Story* story_at(int n) {
    long_story::Story* s = long_story::make(n + 1);
    plat::with_instance(s, [n] { tavelo_goto(plat::Value(n)); });
    if (long_story::run_until_at(s, n) < 0) return nullptr;
    if (!plat::map_exists(global.ds_read)) global.ds_read = plat::map_create();
    plat::map_clear(global.ds_read);
    for (int i = 0; i <= n; ++i) plat::map_set(global.ds_read, "obj_long_story_" + std::to_string(i), 1);
    return s;
}

void BM_Save(benchmark::State& state) {
    if (!long_story::headless().ok) return state.SkipWithError("no headless GL context");
    const int n = static_cast<int>(state.range(0));
    long_story::Story* s = story_at(n);
    if (!s) return state.SkipWithError("the story did not reach its event");
    double ms = 0;
    for (auto _ : state) {
        const auto t0 = clock_type::now();
        int ok = 0;
        plat::with_instance(s, [&] { ok = tavelo_file_save(save_file); });
        ms += ms_since(t0);
        if (ok != 1) return state.SkipWithError("the save was not written");
    }
    state.counters["save_ms"] = ms / static_cast<double>(state.iterations());
    std::string bytes;
    plat::read_file(plat::resolve_path(save_file), bytes);
    state.counters["file_kb"] = static_cast<double>(bytes.size()) / 1024;
    state.counters["whole_map_read_kb"] =
        static_cast<double>(plat::map_write(global.ds_read).size()) / 1024;
}

void BM_LoadBackToEvent(benchmark::State& state) {
    if (!long_story::headless().ok) return state.SkipWithError("no headless GL context");
    const int n = static_cast<int>(state.range(0));
    long_story::Story* s = story_at(n);
    if (!s) return state.SkipWithError("the story did not reach its event");
    int saved = 0;
    plat::with_instance(s, [&] { saved = tavelo_file_save(save_file); });
    if (saved != 1) return state.SkipWithError("the save was not written");
    double total = 0, call = 0;
    int frames = 0;
    for (auto _ : state) {
        const auto t0 = clock_type::now();
        int ok = 0;
        plat::with_instance(s, [&] { ok = tavelo_file_load(save_file); });
        call += ms_since(t0);
        frames = long_story::run_until_at(s, n);
        total += ms_since(t0);
        if (ok != 1 || frames < 0) return state.SkipWithError("the load did not arrive");
        state.SetIterationTime(ms_since(t0) / 1000);
    }
    const double it = static_cast<double>(state.iterations());
    state.counters["load_until_rebuilt_ms"] = total / it;
    state.counters["load_call_ms"] = call / it;
    state.counters["frames"] = frames;
}

BENCHMARK(BM_Save)->Arg(10000)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadBackToEvent)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
