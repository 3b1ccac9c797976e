// Saves and loads in a long generated story (bench/story), headless at 1280x720:
// - save: the story stands at event N with every event read; the time of one save and the
//   file's size, beside the size the read table alone takes written as a whole map (the form of
//   earlier saves);
// - load: from there, a load of that save until the stage is rebuilt (the replay from the first
//   event has arrived at event N and the jump has ended), with the load call alone beside it.
// Times are wall clock and, steadier on a loaded machine, the process's CPU time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <string>

#include <unistd.h>

#include "bench/story/story_gen.h"
#include "engine/core/config.h"
#include "engine/core/jumps.h"
#include "engine/core/read_table.h"
#include "engine/core/save_load.h"
#include "platform/containers.h"
#include "platform/files.h"

namespace {

using bench_story::GenStory;
using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

double process_cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

const std::string save_file = "bench_load_" + std::to_string(::getpid()) + ".ini";

struct RemoveSave {
    ~RemoveSave() { plat::file_delete(save_file); }
} remove_save;

// A story of n + 1 events standing at event n, every event read.
GenStory* story_at(int n) {
    GenStory* s = bench_story::story_start({.events = n + 1});
    if (!s) return nullptr;
    bench_story::request(*s, [n] { tavelo_goto(plat::Value(n)); });
    if (!bench_story::run_until_event(*s, n)) return nullptr;
    if (plat::map_exists(global.ds_read)) plat::map_clear(global.ds_read);  // an earlier story's
    bench_story::mark_all_read(*s);
    return s;
}

void BM_Save(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    GenStory* s = story_at(n);
    if (!s) return state.SkipWithError("no headless GL context, or the story did not get there");
    double ms = 0, cpu = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const double c0 = process_cpu_ms();
        int ok = 0;
        bench_story::request(*s, [&] { ok = tavelo_file_save(save_file); });
        ms += ms_since(t0);
        cpu += process_cpu_ms() - c0;
        if (ok != 1) return state.SkipWithError("the save was not written");
    }
    const double it = static_cast<double>(state.iterations());
    state.counters["save_ms"] = ms / it;
    state.counters["save_cpu_ms"] = cpu / it;
    std::string bytes;
    plat::read_file(plat::resolve_path(save_file), bytes);
    state.counters["file_kb"] = static_cast<double>(bytes.size()) / 1024;
    state.counters["whole_map_read_kb"] =
        static_cast<double>(plat::map_write(global.ds_read).size()) / 1024;
}

void BM_LoadBackToEvent(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    GenStory* s = story_at(n);
    if (!s) return state.SkipWithError("no headless GL context, or the story did not get there");
    int saved = 0;
    bench_story::request(*s, [&] { saved = tavelo_file_save(save_file); });
    if (saved != 1) return state.SkipWithError("the save was not written");
    double total = 0, cpu = 0, call = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const double c0 = process_cpu_ms();
        int ok = 0;
        bench_story::request(*s, [&] { ok = tavelo_file_load(save_file); });
        call += ms_since(t0);
        const bool arrived = ok == 1 && bench_story::run_until_event(*s, n);
        total += ms_since(t0);
        cpu += process_cpu_ms() - c0;
        if (!arrived) return state.SkipWithError("the load did not arrive");
        state.SetIterationTime(ms_since(t0) / 1000);
    }
    const double it = static_cast<double>(state.iterations());
    state.counters["load_until_rebuilt_ms"] = total / it;
    state.counters["load_until_rebuilt_cpu_ms"] = cpu / it;
    state.counters["load_call_ms"] = call / it;
}

// The read table's text alone: written as runs and read back, for a table of n read events.
void BM_ReadTableText(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const plat::Handle table = plat::map_create(), back = plat::map_create();
    for (int i = 0; i < n; ++i) plat::map_set(table, "obj_bench_story_" + std::to_string(i), 1);
    double write_ms = 0, read_ms = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        const std::string text = sys_read_table_write(table);
        write_ms += ms_since(t0);
        t0 = Clock::now();
        if (!sys_read_table_read(back, text)) return state.SkipWithError("the text did not read");
        read_ms += ms_since(t0);
    }
    const double it = static_cast<double>(state.iterations());
    state.counters["write_ms"] = write_ms / it;
    state.counters["read_ms"] = read_ms / it;
    plat::map_destroy(table);
    plat::map_destroy(back);
}

BENCHMARK(BM_ReadTableText)->Arg(10000)->Arg(100000)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save)->Arg(10000)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadBackToEvent)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
