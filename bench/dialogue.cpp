// A screen of dialogue typed and drawn frame by frame (a 300-character line with colour, font
// and pause tags in a textbox, with the speaker's automatic label and the continue prompt) at
// render levels 0, 1 and 2, in frames per second; and the layout of 10,000 lines, in
// microseconds per line. Runs headless on the offscreen driver.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>

#include "bench/retype.h"
#include "engine/boot.h"
#include "engine/core/columns.h"
#include "engine/core/config.h"
#include "engine/core/constants.h"
#include "engine/core/engine_object.h"
#include "engine/core/events.h"
#include "engine/core/utilities.h"
#include "engine/entity/entity_ops.h"
#include "engine/text/dialogue.h"
#include "engine/text/label.h"
#include "engine/text/layout.h"
#include "engine/text/markup.h"
#include "engine/text/prompt.h"
#include "engine/text/textbox.h"
#include "platform/containers.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/runtime.h"

namespace {

// About 300 characters, tags included, as a scene's line carries them.
std::string line() {
    // The font tag refers to fnt_bench_bold by name, so the set-up has to enter that name in
    // markup_font_globals before this text is laid out.
    return "Amy||The rain had not stopped for three days, and the [color=#FFCC00]lanterns[/color] "
           "along the quay burned low.[pause=0.2] She counted the boats that came in, one by "
           "one, [font=global.fnt_bench_bold]never[/font] sure which of them would bring the "
           "letter.[pause=0.2] \"Tomorrow,\" she said to nobody, [color=#88CCFF]\"tomorrow it "
           "comes.\"[/color] The harbour bell rang twice.";
}

// Both stay -1 until the runtime has started and Headless has added the fonts.
int font_big = -1, font_bold = -1;

// The engine object of the benchmark: its first event shows the dialogue screen and holds.
struct BenchStory : EngineObject {
    void on_create() override {
        tavelo_object_init();
        global.text_speed = 25;
    }
    void on_step() override {
        tavelo_event_set_target();
        if (tavelo_event()) {
            tavelo_textbox_create("box", box, 20, 240, 10, value_none, 0);
            tavelo_label_create("names", -1, 40, 220, 0, 560, font_bold, 16711935, value_none, 0);
            tavelo_prompt_create("prompt", wait, value_none, wait, -1, -1, 0, value_none, 0);
            // The wrap width 560 is the 600-pixel box less 20 on either side. The same line,
            // speaker and width are passed again in BM_DialogueFrame and BM_LayoutLines, so that
            // all of them work on the same layout.
            tavelo_text_create("txt", "Amy", line(), 40, 250, 0, 560, font_big, colour_white,
                               value_none, 0);
        }
        tavelo_event_reset_target();
    }
    // Drawing belongs to the object's own draw event here, so a plain runtime_frame both types and
    // draws the screen.
    void on_draw() override { tavelo_object_draw(0, 0, 1, 0); }
    static inline int box = -1, wait = -1;
};

struct Headless {
    bool ok = false;
    Headless() {
        // The last argument 0 keeps a value already in the environment, so a caller can choose
        // another driver. Both variables must be in place before runtime_start opens video and
        // audio.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("ALSOFT_DRIVERS", "null", 0);
        plat::object_register<BenchStory>("obj_bench_story");
        plat::RoomDef room;
        room.name = "rm_bench";
        room.width = 640;
        room.height = 360;
        room.instances.push_back({plat::object_index<BenchStory>(), 0, 0});
        plat::room_add(room);
        tavelo_register_boot();
        plat::RunOptions o;
        o.headless = true;
        o.window_width = 640;
        o.window_height = 360;
        o.dt = 1.0 / 60;
        o.frames = -1;
        ok = plat::runtime_start(o);
        if (!ok) return;
        font_big = plat::font_add(plat::font_system_path("sans"), 20, "fnt_bench");
        font_bold = plat::font_add(plat::font_system_path("sans"), 22, "fnt_bench_bold");
        // The key is the name in the line's font tag, without its "global." prefix.
        markup_font_globals()["fnt_bench_bold"] = font_bold;
        // Made before any runtime_frame, because the first step event passes these handles to the
        // textbox and the prompt.
        BenchStory::box = plat::sprite_add_solid(600, 110, 0x302020, 1);
        BenchStory::wait = plat::sprite_add_solid(12, 12, colour_white, 1);
    }
    ~Headless() {
        if (ok) plat::runtime_shutdown();
    }
};

Headless& headless() {
    // One runtime serves both benchmarks: it starts on the first call and shuts down at program
    // exit, if it started at all.
    static Headless h;
    return h;
}

void BM_DialogueFrame(benchmark::State& state) {
    Headless& h = headless();
    if (!h.ok) {
        state.SkipWithError("no headless GL context");
        return;
    }
    global.tavelo_renderlevel = static_cast<int>(state.range(0));
    plat::runtime_frame();  // the screen is made in the first frame
    auto* e = plat::instances_of_type<BenchStory>().front();
    // The clock starts after the extra frame above, so creating the screen does not lower the
    // frame rate.
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // Called before each frame with the text that is on screen, so that a long run keeps
        // measuring typing and not a finished line.
        bench::restart_when_typed(*e, line(), "Amy", 560);
        plat::runtime_frame();
        auto px = plat::surface_read_pixels(plat::application_surface(), 0, 0, 1, 1);
        benchmark::DoNotOptimize(px.data());
    }
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // 120 iterations in 2 s give 60 frames per second; the lower bound on the time prevents a
    // division by zero.
    state.counters["frames_per_second"] = static_cast<double>(state.iterations()) / std::max(s, 1e-9);
    // BM_LayoutLines does not choose a level, so the full one is put back for it.
    global.tavelo_renderlevel = renderlevel_full;
}

void BM_LayoutLines(benchmark::State& state) {
    Headless& h = headless();
    if (!h.ok) {
        state.SkipWithError("no headless GL context");
        return;
    }
    auto* e = plat::instances_of_type<BenchStory>().front();
    // A one-row text grid of the benchmark's own, which leaves the text on the story's screen
    // alone. Its row needs colours, font and empty surface fields before sys_text_init is called
    // on it.
    const plat::Handle t = plat::grid_create(width_text, 1);
    for (int c : {ent_col1, ent_col2, ent_col3, ent_col4}) plat::grid_set(t, c, 0, colour_white);
    plat::grid_set(t, text_font, 0, font_big);
    plat::grid_set(t, text_shadow, 0, value_none);
    plat::grid_set(t, text_outline, 0, value_none);
    plat::grid_set(t, text_line_widths, 0, -1);
    plat::grid_set(t, text_surf, 0, -1);
    const std::string text = line();
    const int lines = static_cast<int>(state.range(0));
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // The loop is inside the call, so switching to the instance is paid once per iteration and
        // not once per line.
        plat::with_instance(e, [&] {
            for (int i = 0; i < lines; ++i) {
                const int surf = sys_text_init(t, 0, text, "Amy", 560, style_keep, style_keep,
                                               style_keep, style_keep, style_keep, style_keep,
                                               style_keep);
                // A positive result is a surface that this loop has to free; otherwise up to
                // 10,000 of them would pile up in one iteration.
                if (surf > 0) plat::surface_free(surf);
            }
        });
    }
    const double us =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    // The total is shared over iterations times lines: 500,000 microseconds for one iteration of
    // 10,000 lines would be 50 per line.
    state.counters["us_per_line"] = us / std::max(1.0, double(state.iterations()) * lines);
    plat::grid_destroy(t);
}

BENCHMARK(BM_DialogueFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
// One iteration already lays out 10,000 lines, so the library is told not to repeat it.
BENCHMARK(BM_LayoutLines)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
