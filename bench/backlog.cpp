// The backlog with 1,000 entries (a speaker's line each, in the speaker's label style), opened
// and scrolled from the oldest entry to the newest at render levels 0 and 2: the time of one
// backlog frame. And the first layout and rendering of one entry's line into its surface.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "engine/core/columns.h"
#include "engine/core/config.h"
#include "engine/interaction/backlog_frame.h"
#include "engine/interaction/backlog_layout.h"
#include "engine/interaction/backlog_list.h"
#include "engine/interaction/backlog_object.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/runtime.h"

namespace {

// Fills a speaker's backlog once, in a headless runtime that the three benchmarks share, then
// times either whole frames while the current item moves through the list or the rebuilding of one
// line's surface. The set-up runs on the first call of headless(), and makes the font, sprites and
// label style before it adds the entries. scroll_frames sets log_current and leaves the drawing to
// runtime_frame, while BM_BacklogFirstLayout calls the layout functions itself on the first row.
// This count sizes the log, the fill and the scroll range alike.
constexpr int entries = 1000;

struct BenchLog : LogObject {
    static inline int font = -1, divider = -1, icon = -1;
    void on_create() override { tavelo_log_init(entries); }
    void on_draw_overlay() override {
        // With an overlay 1280 wide this is 960, the column width that BM_BacklogFirstLayout
        // passes to sys_log_init, so the two change together.
        tavelo_log_draw(-1, divider, icon, icon, 64, 0.75 * gui_width, -2, -2, 1);
    }
};

struct Headless {
    bool ok = false;
    BenchLog* log = nullptr;
    Headless() {
        plat::RunOptions o;
        o.headless = true;
        o.dt = 1.0 / 60;
        plat::add_startup_hook(boot_config);
        // Registered before the room is described, because the room's instance list asks for this
        // object's index.
        plat::object_register<BenchLog>("obj_bench_log");
        plat::RoomDef room;
        room.name = "rm_bench_log";
        room.width = 1280;
        room.height = 720;
        room.instances.push_back({plat::object_index<BenchLog>(), 0, 0});
        plat::room_add(room);
        ok = plat::runtime_start(o);
        if (!ok) return;
        log = plat::instances_of_type<BenchLog>().front();
        BenchLog::font = plat::font_add(plat::font_system_path("sans"), 20, "fnt_bench_log");
        BenchLog::divider = plat::sprite_add_solid(400, 4, 0x808080, 1, "spr_bench_divider");
        BenchLog::icon = plat::sprite_add_solid(24, 24, 0x00FF00, 1, "spr_bench_icon");
        global.log_default_font = BenchLog::font;
        global.ds_style = plat::map_create();
        for (const char* k : {"_c1", "_c2", "_c3", "_c4"})
            plat::map_set(global.ds_style, std::string("ds_label_Mara") + k, 0x40A0FF);
        plat::map_set(global.ds_style, "ds_label_Mara_shadow", 0);
        for (int i = 0; i < entries; ++i)
            tavelo_log_add(i, "Line " + std::to_string(i) +
                                  " of the backlog, long enough to wrap once or twice in the "
                                  "column when the font is twenty points and the column three "
                                  "quarters of the overlay.",
                           "Mara");
        global.log_visible = 1;
        global.tavelo_pause = 1;
        // Twelve frames of 1/60 s, 0.2 s of game time, run with the backlog already visible, so
        // that opening it stays out of the timed loops.
        for (int i = 0; i < 12; ++i) plat::runtime_frame();
    }
    ~Headless() {
        if (ok) plat::runtime_shutdown();
    }
};

Headless& headless() {
    static Headless h;
    return h;
}

void scroll_frames(benchmark::State& state, int level) {
    Headless& h = headless();
    if (!h.ok) {
        state.SkipWithError("no headless GL context");
        return;
    }
    global.tavelo_renderlevel = level;
    // The oldest item first, then ten items newer per frame down to the newest, and again: a
    // hundred frames scroll the whole list.
    int item = entries - 1;
    long frames = 0;
    for (auto _ : state) {
        h.log->log_current = item;
        // From 999 the index goes to 989, 979 and so on to 9, a hundred values; 9 is below 10, so
        // the next one is 999 again.
        item = item >= 10 ? item - 10 : entries - 1;
        plat::runtime_frame();
        // Reading a pixel waits for the frame to be drawn, which keeps its cost inside this
        // iteration.
        auto px = plat::surface_read_pixels(plat::application_surface(), 0, 0, 1, 1);
        benchmark::DoNotOptimize(px.data());
        ++frames;
    }
    state.counters["content_px"] = -h.log->log_yoffset;
    state.counters["frames"] = static_cast<double>(frames);
    // BM_BacklogFirstLayout sets no level of its own and relies on this reset after the level 2
    // run.
    global.tavelo_renderlevel = 0;
}

void BM_BacklogScrollFrame(benchmark::State& s) { scroll_frames(s, 0); }
void BM_BacklogScrollFrameLevel2(benchmark::State& s) { scroll_frames(s, 2); }

// The layout and rendering of a line the first time it comes on screen.
void BM_BacklogFirstLayout(benchmark::State& state) {
    Headless& h = headless();
    if (!h.ok) {
        state.SkipWithError("no headless GL context");
        return;
    }
    const plat::Handle lines = plat::grid_get(global.ds_log, entry_lines, 0).as_int();
    for (auto _ : state) {
        // The old surface is freed before its handle is overwritten, or each iteration would leak
        // one. The -1 then marks the line as having no surface, as before its first showing.
        plat::surface_free(plat::grid_get(lines, line_surf, 0).as_int());
        plat::grid_set(lines, line_surf, 0, -1);
        plat::with_instance(h.log, [&] {
            sys_log_init(lines, 0, 960, -2);
            sys_log_perform(lines, 0, -2, -2);
        });
    }
    // Read once after the loop, so the wait for the drawing is not part of the measured time.
    auto px = plat::surface_read_pixels(plat::grid_get(lines, line_surf, 0).as_int(), 0, 0, 1, 1);
    benchmark::DoNotOptimize(px.data());
}

BENCHMARK(BM_BacklogScrollFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BacklogScrollFrameLevel2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BacklogFirstLayout)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
