// One draw pass of a decision with four options and eight in-game buttons with captions, one
// option hovered, at render level 0 (captions kept in surfaces) and level 2 (captions drawn as
// text every pass): the button machine's placement, hit tests, state tweens and drawing.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "engine/boot.h"
#include "engine/core/config.h"
#include "engine/core/engine_object.h"
#include "engine/core/events.h"
#include "engine/interaction/buttons.h"
#include "engine/interaction/option_block.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/runtime.h"

namespace {

// Times tavelo_object_draw alone, on an object whose buttons and options were made beforehand. The
// first step events create them through the engine's event functions, and the set-up then counts
// the grid rows to confirm that all twelve exist. draw_pass chooses the render level, marks one
// option as hovered and draws into a surface of its own again and again. The sprites and the font
// must exist before the first frame, because the step event hands their handles to the create
// calls.
std::string named(const char* prefix, int i) {
    std::string s = prefix;
    s += std::to_string(i);
    return s;
}

struct BenchStory : EngineObject {
    static inline int idle = -1, hover = -1, select = -1, font = -1;
    void on_create() override { tavelo_object_init(); }
    void on_step() override {
        // The target is set before the event is tested and reset after it, whether or not the
        // event's body runs.
        tavelo_event_set_target();
        if (tavelo_event()) {
            for (int i = 0; i < 8; ++i)
                tavelo_button_create(named("b", i), named("Button ", i),
                                     idle, hover, select, 20 + 160 * (i % 4), 500 + 60 * (i / 4),
                                     0, font, 0xFFFFFF, -4, 0);
            if (tavelo_option(640, 200, 0, 0, -1, -1))
                for (int i = 0; i < 4; ++i)
                    tavelo_option_create(named("o", i), named("Option ", i),
                                         idle, hover, select, -75, 60 * i, -i, font, 0xFFFFFF, -4,
                                         0);
        }
        tavelo_event_reset_target();
    }
    // Left empty so that the set-up frames draw no buttons; draw_pass makes the draw call itself.
    void on_draw() override {}
};

struct Headless {
    bool ok = false;
    BenchStory* story = nullptr;
    int target = -1;
    Headless() {
        plat::RunOptions o;
        o.headless = true;
        o.dt = 1.0 / 60;
        tavelo_register_kinds();
        plat::add_startup_hook(boot_config);
        plat::RoomDef room;
        room.name = "rm_bench";
        room.width = 1280;
        room.height = 720;
        room.instances.push_back({plat::object_register<BenchStory>("obj_bench"), 0, 0});
        plat::room_add(room);
        ok = plat::runtime_start(o);
        if (!ok) return;
        BenchStory::idle = plat::sprite_add_solid(150, 40, 0x0000FF, 1, "bench_idle");
        BenchStory::hover = plat::sprite_add_solid(150, 40, 0x00FF00, 1, "bench_hover");
        BenchStory::select = plat::sprite_add_solid(150, 40, 0xFF0000, 1, "bench_select");
        BenchStory::font = plat::font_add(plat::font_system_path("sans"), 18, "bench_font");
        for (int i = 0; i < 3; ++i) plat::runtime_frame();
        auto all = plat::instances_of_type<BenchStory>();
        story = all.empty() ? nullptr : all.front();
        // A missing instance gives false before its grids are touched. Wrong row counts also clear
        // ok, so draw_pass reports an error instead of timing a half-built screen.
        ok = story && plat::grid_height(story->ds_option) == 4 &&
             plat::grid_height(story->ds_button) == 8;
        target = plat::surface_create(1280, 720);
    }
    ~Headless() {
        // Freed while the runtime is still up. After a failed start the target is still -1.
        if (plat::surface_exists(target)) plat::surface_free(target);
        plat::runtime_shutdown();
    }
};

Headless& headless() {
    static Headless h;
    return h;
}

void draw_pass(benchmark::State& state, int level) {
    Headless& h = headless();
    if (!h.ok) {
        state.SkipWithError("no headless story with its options and buttons");
        return;
    }
    // Set on every call, so neither benchmark depends on the level the other left behind.
    global.tavelo_renderlevel = level;
    // The id that the step event gave to the second option.
    h.story->option_hover = "o1";
    for (auto _ : state) {
        plat::surface_set_target(h.target);
        plat::with_instance(h.story, [] { tavelo_object_draw(0, 0, 1, 0); });
        plat::surface_reset_target();
        // Reading a pixel waits until the GPU has drawn everything.
        auto px = plat::surface_read_pixels(h.target, 0, 0, 1, 1);
        benchmark::DoNotOptimize(px.data());
    }
    // Four options and eight buttons, the counts that the set-up checks; it is a constant and must
    // follow any change to them.
    state.counters["rows"] = 12;
}

void BM_ButtonsOptionsLevel0(benchmark::State& state) { draw_pass(state, renderlevel_full); }
void BM_ButtonsOptionsLevel2(benchmark::State& state) { draw_pass(state, renderlevel_legacy); }

BENCHMARK(BM_ButtonsOptionsLevel0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ButtonsOptionsLevel2)->Unit(benchmark::kMicrosecond);

}  // namespace
