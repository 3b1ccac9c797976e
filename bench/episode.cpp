// The whole episode played by the autoplay driver (run A: keep the money, answer, accept the
// offer, the lift and the money) from New game to the end screen, headless at 1920x1080 with a
// fixed 1/60 s frame and no waiting between frames.
//
//   episode_autoplay/drawn      every frame drawn in full
//   episode_autoplay/discarded  the draw passes run but colour no pixel (what the tests do)
//   busiest_scene_cpu           the main thread's CPU per frame in the room that costs most,
//                               pixels discarded: the engine's own work (steps, the draw pass's
//                               layout and dispatch) without the software rasteriser's
//
// Each reports frames per second (fps), the frames of the run and ms_per_frame; the last also
// names the room (its label) and cpu_us_per_frame.
#include <benchmark/benchmark.h>
#include <time.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <string>

#include "game/frontend/rooms.h"
#include "game/main/autoplay.h"
#include "game/main/game_setup.h"
#include "platform/runtime.h"
#include "platform/settings.h"

namespace {

double thread_cpu_us() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

struct EpisodeRun {
    bool finished = false;
    long long frames = 0;
    double seconds = 0;
    std::map<int, std::pair<double, long long>> room_cpu;  // room -> (CPU us, frames)
};

EpisodeRun play_episode(bool discard) {
    EpisodeRun out;
    // The progress file goes to a save folder of this run's own, removed at exit.
    setenv("TAVELO_TEST", "1", 1);
    plat::RunOptions o;
    o.headless = true;
    o.dt = 1.0 / 60;
    o.window_width = 1920;
    o.window_height = 1080;
    o.discard_pixels = discard;
    plat::service_settings().headless_question_answer = false;
    game::game_setup();
    if (!plat::runtime_start(o)) return out;
    game::AutoplayConfig c;
    c.choices = "21111";
    c.print_rooms = false;
    game::Autoplay a(c);
    game::Autoplay::Outcome outcome = game::Autoplay::Outcome::running;
    const auto t0 = std::chrono::steady_clock::now();
    while (outcome == game::Autoplay::Outcome::running && plat::frame_number() < 400000) {
        a.before_frame();
        const int room = plat::room_current();
        const double c0 = thread_cpu_us();
        if (!plat::runtime_frame()) break;
        auto& [us, n] = out.room_cpu[room];
        us += thread_cpu_us() - c0;
        ++n;
        outcome = a.after_frame();
    }
    out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    out.frames = plat::frame_number();
    out.finished = outcome == game::Autoplay::Outcome::finished;
    plat::runtime_shutdown();
    return out;
}

void report(benchmark::State& state, const EpisodeRun& r) {
    state.counters["fps"] = static_cast<double>(r.frames) / r.seconds;
    state.counters["frames"] = static_cast<double>(r.frames);
    state.counters["ms_per_frame"] = r.seconds * 1000 / static_cast<double>(r.frames);
}

void episode_autoplay(benchmark::State& state) {
    const bool discard = state.range(0) == 1;
    for (auto _ : state) {
        const EpisodeRun r = play_episode(discard);
        if (!r.finished) {
            state.SkipWithError("the autoplay run did not reach the end screen");
            return;
        }
        state.SetIterationTime(r.seconds);
        report(state, r);
    }
}
BENCHMARK(episode_autoplay)
    ->ArgName("discarded")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

void busiest_scene_cpu(benchmark::State& state) {
    for (auto _ : state) {
        const EpisodeRun r = play_episode(true);
        if (!r.finished) {
            state.SkipWithError("the autoplay run did not reach the end screen");
            return;
        }
        int busiest = -1;
        double most = -1;
        for (const auto& [room, cost] : r.room_cpu) {
            const double per_frame = cost.first / static_cast<double>(cost.second);
            if (game::room_scene(room) > 0 && per_frame > most) {
                most = per_frame;
                busiest = room;
            }
        }
        state.SetIterationTime(most / 1e6);
        state.counters["cpu_us_per_frame"] = most;
        state.SetLabel(game::room_name(busiest));
    }
}
BENCHMARK(busiest_scene_cpu)->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);

}  // namespace
