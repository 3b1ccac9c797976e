// A frame of scene 1 at 1920x1080, headless: the morning background, Amarel and Mimi (Amarel
// breathing), the textbox, the first line typed out in full, the speaker's label and the
// continue prompt, the scene's event paused on the player. The scene is entered straight from
// the start and played until that stage stands; each iteration is then one whole frame (steps,
// draw, present).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

#include "engine/tavelo.h"
#include "game/frontend/rooms.h"
#include "game/main/game_setup.h"
#include "game/scenes/scene1.h"
#include "platform/runtime.h"

namespace {

// Whether scene 1 shows every part the benchmark is about.
bool stage_stands(game::Scene1* s) {
    bool all = s != nullptr;
    if (!all) return false;
    for (auto [id, type] : {std::pair{"Amarel", tavelo_type_char}, {"Mimi", tavelo_type_char},
                            {"tb", tavelo_type_textbox}, {"txt", tavelo_type_text},
                            {"names", tavelo_type_label}, {"prompt", tavelo_type_prompt}})
        plat::with_instance(s, [&] { all = all && tavelo_exists(id, type) == 1; });
    return all;
}

void scene1_frame(benchmark::State& state) {
    // The progress file the scene writes goes to a save folder of this run's own, removed at exit.
    setenv("TAVELO_TEST", "1", 1);
    plat::RunOptions o;
    o.headless = true;
    o.dt = 1.0 / 60;
    o.window_width = 1920;
    o.window_height = 1080;
    game::game_setup();
    if (!plat::runtime_start(o)) {
        state.SkipWithError("the runtime did not start headless");
        return;
    }
    plat::room_goto(game::scene_room(1));
    // Six seconds of play: the fades and the wipe are over, the line is typed out, the prompt shows.
    for (int i = 0; i < 360; ++i) plat::runtime_frame();
    auto scenes = plat::instances_of_type<game::Scene1>();
    if (scenes.empty() || !stage_stands(scenes.front()) || scenes.front()->event_current != 0) {
        plat::runtime_shutdown();
        state.SkipWithError("scene 1 did not reach its first line");
        return;
    }
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) plat::runtime_frame();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    const double frames = static_cast<double>(state.iterations());
    state.counters["fps"] = frames * 1000 / ms;
    state.counters["ms_per_frame"] = ms / frames;
    plat::runtime_shutdown();
}
BENCHMARK(scene1_frame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
