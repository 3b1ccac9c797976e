// The game program's start: from nothing to the first drawn frame of the start screen, headless,
// in the game's own 1920x1080 window (the runtime, the engine's start-up hooks, the asset sets,
// the fifteen rooms, the start screen's set-up, and the frame's pixels finished).
//
// Reported three ways:
//   process_start: a fresh process each run, from its launch (loading the program and its
//     libraries included) to the first frame, as a player starts the game. With the GL
//     driver's shader cache empty (a temporary folder of its own: a first start on a fresh
//     machine, every shader compiled) and warm (a folder one earlier start filled).
//   first_start: the first start inside this process (the libraries already loaded).
//   later_start: starts after it in the same process, the asset sets already loaded.
// Each prints the split of one start in milliseconds: video (SDL and the GL driver), window,
// context (the GL context, its default program and the application surface), audio (what is
// left to wait for of the audio device, opened beside them), hooks (the start-up hooks: engine
// defaults and the asset sets), room (the start screen's creation events) and frame (the first
// frame, drawn to its last pixel); a fresh process also its launch (loading the program and its
// libraries, until the game's start begins).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/main/game_setup.h"
#include "platform/draw.h"
#include "platform/runtime.h"

extern char** environ;

namespace {

// Set in the environment of a measured child process: it runs child_start alone.
constexpr const char* child_env = "TAVELO_BENCH_START_CHILD";
constexpr const char* child_mark = "start-child";

struct Start {
    double seconds = -1;
    plat::StartTimes split;
    double launch = 0;  // a child process: from its launch to the start of the game's start
};

std::chrono::steady_clock::time_point steady_now() { return std::chrono::steady_clock::now(); }

Start start_to_first_frame() {
    const auto t0 = steady_now();
    plat::RunOptions o;
    o.headless = true;
    o.dt = 1.0 / 60;
    o.window_width = 1920;  // as the game program opens it
    o.window_height = 1080;
    game::game_setup();
    Start out;
    if (!plat::runtime_start(o) || !plat::runtime_frame()) return out;
    // Reading a pixel waits until the rasterizer has finished the frame.
    plat::surface_getpixel(plat::application_surface(), 0, 0);
    out.seconds = std::chrono::duration<double>(steady_now() - t0).count();
    out.split = plat::start_times();
    out.split.first_frame += out.seconds - out.split.total();  // the wait for the last pixel
    plat::runtime_shutdown();
    return out;
}

// The split in milliseconds, averaged over the runs given.
void report_split(benchmark::State& state, const std::vector<plat::StartTimes>& runs) {
    plat::StartTimes sum;
    for (const plat::StartTimes& t : runs) {
        sum.video += t.video;
        sum.window += t.window;
        sum.context += t.context;
        sum.audio += t.audio;
        sum.hooks += t.hooks;
        sum.first_room += t.first_room;
        sum.first_frame += t.first_frame;
    }
    const double k = runs.empty() ? 0 : 1e3 / static_cast<double>(runs.size());
    state.counters["video"] = sum.video * k;
    state.counters["window"] = sum.window * k;
    state.counters["context"] = sum.context * k;
    state.counters["audio"] = sum.audio * k;
    state.counters["hooks"] = sum.hooks * k;
    state.counters["room"] = sum.first_room * k;
    state.counters["frame"] = sum.first_frame * k;
}

// In the child: one start, then the moment its first frame was finished (the steady clock is
// the machine's, so the parent can tell how long after the launch that was) and its split.
void child_start(benchmark::State& state) {
    for (auto _ : state) {
        const auto begun = steady_now().time_since_epoch();
        const Start s = start_to_first_frame();
        const auto done = steady_now().time_since_epoch();
        if (s.seconds < 0) {
            state.SkipWithError("the runtime did not start headless");
            return;
        }
        const plat::StartTimes& t = s.split;
        auto ns = [](auto d) {
            return static_cast<long long>(
                std::chrono::duration_cast<std::chrono::nanoseconds>(d).count());
        };
        std::printf("%s %lld %lld %.6f %.6f %.6f %.6f %.6f %.6f %.6f\n", child_mark, ns(begun),
                    ns(done),
                    t.video, t.window, t.context, t.audio, t.hooks, t.first_room, t.first_frame);
        std::fflush(stdout);
    }
}

[[maybe_unused]] const bool child_registered = [] {
    if (!std::getenv(child_env)) return false;
    benchmark::RegisterBenchmark("child_start", child_start)->Iterations(1);
    return true;
}();

// Launches this program as a child that starts the game once; its launch-to-first-frame time
// and split, or seconds < 0 when it could not be run.
Start child_process_start(const std::string& shader_cache) {
    Start out;
    std::error_code ec;
    std::filesystem::create_directories(shader_cache, ec);
    const std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
    std::vector<std::string> env_text;
    for (char** e = environ; *e; ++e) {
        const std::string v = *e;
        if (v.rfind("MESA_SHADER_CACHE", 0) == 0 || v.rfind(child_env, 0) == 0) continue;
        env_text.push_back(v);
    }
    env_text.push_back(std::string(child_env) + "=1");
    env_text.push_back("MESA_SHADER_CACHE_DIR=" + shader_cache);
    std::vector<char*> env;
    for (std::string& v : env_text) env.push_back(v.data());
    env.push_back(nullptr);
    std::string filter = "--benchmark_filter=^child_start/";
    std::vector<char*> argv{const_cast<char*>(exe.c_str()), filter.data(), nullptr};

    int fds[2];
    if (pipe(fds) != 0) return out;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    // Its messages are the ones this program prints itself; a failure shows as no result.
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    const auto launched = steady_now().time_since_epoch();
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::string text;
    if (rc == 0) {
        char buf[4096];
        for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;)
            text.append(buf, static_cast<size_t>(n));
        int status = 0;
        waitpid(pid, &status, 0);
    }
    close(fds[0]);
    const size_t at = text.find(child_mark);
    if (at == std::string::npos) return out;
    long long begun_ns = 0, done_ns = 0;
    plat::StartTimes& t = out.split;
    if (std::sscanf(text.c_str() + at + std::string(child_mark).size(),
                    "%lld %lld %lf %lf %lf %lf %lf %lf %lf", &begun_ns, &done_ns, &t.video,
                    &t.window, &t.context, &t.audio, &t.hooks, &t.first_room,
                    &t.first_frame) != 9)
        return out;
    const long long launched_ns =
        std::chrono::duration_cast<std::chrono::nanoseconds>(launched).count();
    out.seconds = static_cast<double>(done_ns - launched_ns) * 1e-9;
    out.launch = static_cast<double>(begun_ns - launched_ns) * 1e-9;
    return out;
}

// A fresh process each iteration; `warm`: the shader cache one earlier start filled, else an
// empty one each time.
void process_start(benchmark::State& state) {
    const bool warm = state.range(0) != 0;
    const std::filesystem::path root = std::filesystem::temp_directory_path() /
                                       ("tavelo_bench_start_" + std::to_string(getpid()));
    const std::filesystem::path warm_cache = root / "warm";
    if (warm && child_process_start(warm_cache.string()).seconds < 0)
        return state.SkipWithError("the child process did not start the game");
    int run = 0;
    std::vector<plat::StartTimes> splits;
    double launch = 0;
    for (auto _ : state) {
        const std::filesystem::path cache = warm ? warm_cache : root / std::to_string(run++);
        const Start s = child_process_start(cache.string());
        if (s.seconds < 0) {
            state.SkipWithError("the child process did not start the game");
            break;
        }
        state.SetIterationTime(s.seconds);
        splits.push_back(s.split);
        launch += s.launch;
    }
    report_split(state, splits);
    if (!splits.empty())
        state.counters["launch"] = launch * 1e3 / static_cast<double>(splits.size());
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
}
BENCHMARK(process_start)
    ->ArgName("warm_shader_cache")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

void first_start(benchmark::State& state) {
    static const Start first = start_to_first_frame();
    if (first.seconds < 0) return state.SkipWithError("the runtime did not start headless");
    for (auto _ : state) state.SetIterationTime(first.seconds);
    report_split(state, {first.split});
}
BENCHMARK(first_start)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void later_start(benchmark::State& state) {
    std::vector<plat::StartTimes> splits;
    for (auto _ : state) {
        const Start s = start_to_first_frame();
        if (s.seconds < 0) {
            state.SkipWithError("the runtime did not start headless");
            return;
        }
        state.SetIterationTime(s.seconds);
        splits.push_back(s.split);
    }
    report_split(state, splits);
}
BENCHMARK(later_start)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
