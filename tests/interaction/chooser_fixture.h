#pragma once
// A story object that runs the test's story between the step brackets and draws through the
// engine's whole draw dispatch, a small backlog host that keeps entries and runs the log-button
// renderer in its overlay draw, and the sprites, font and sounds the button kinds need.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/columns.h"
#include "engine/core/config.h"
#include "engine/core/constants.h"
#include "engine/core/engine_object.h"
#include "engine/core/table_row.h"
#include "engine/core/events.h"
#include "engine/interaction/backlog_object.h"
#include "engine/interaction/log_buttons.h"
#include "platform/audio.h"
#include "platform/containers.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/runtime.h"
#include "platform/window.h"
#include "tests/core/story_fixture.h"
#include "tests/support/harness.h"

namespace chooser {

struct Chooser : EngineObject {
    static inline std::function<void()> script;
    static inline std::function<void()> input;
    static inline int steps = 0;
    void on_create() override { tavelo_object_init(); }
    void on_input() override {
        if (input) input();
    }
    void on_step() override {
        ++steps;
        tavelo_event_set_target();
        if (script) script();
        tavelo_event_reset_target();
    }
    void on_draw() override { tavelo_object_draw(0, 0, 1, 0); }
};

// The backlog host: keeps up to 10 entries; while the backlog shows, its overlay draw runs the
// log-button renderer at the current render level with its own frame timing and pointer memory.
struct Backlog : LogObject {
    static inline std::function<void()> overlay;  // runs before the log buttons
    void on_create() override { tavelo_log_init(10); }
    void on_draw() override {}
    void on_draw_overlay() override {
        action_delta = plat::frame_time_us() / 1000000.0;
        mouse_hover = 0;
        if (overlay) overlay();
        if (global.tavelo_renderlevel == renderlevel_legacy)
            sys_layer_draw_log_button_legacy();
        else
            sys_layer_draw_log_button();
        mouse_xprevious = plat::pointer_overlay_x(0);
        mouse_yprevious = plat::pointer_overlay_y(0);
    }
};

// Sprite colours of the three states and caption colours, blue-green-red.
constexpr int red = 0x0000FF, green = 0x00FF00, blue = 0xFF0000;
constexpr int yellow = 0x00FFFF, fuchsia = 0xFF00FF, aqua = 0xFFFF00;

class ChooserTest : public ::testing::Test {
protected:
    void SetUp() override {
        Chooser::script = nullptr;
        Chooser::input = nullptr;
        Chooser::steps = 0;
        Backlog::overlay = nullptr;
        h = std::make_unique<plat::test::Harness>(options());
        plat::test::object<Chooser>("obj_chooser");
        plat::test::object<Backlog>("obj_backlog");
    }
    void TearDown() override {
        Chooser::script = nullptr;
        Chooser::input = nullptr;
        Backlog::overlay = nullptr;
        h.reset();
        global = Config{};
    }
    virtual plat::RunOptions options() {
        plat::RunOptions o = plat::test::Harness::default_options();
        o.dt = 0.25;
        return o;
    }
    // A room of the window's size holding the story and the backlog host.
    Chooser* start() {
        plat::add_startup_hook(boot_config);
        h->room<Chooser, Backlog>("rm_test", 1280, 720);
        if (!h->start()) return nullptr;
        e = h->first<Chooser>();
        log = h->first<Backlog>();
        idle = plat::sprite_add_solid(200, 50, red, 1, "spr_idle");
        hover = plat::sprite_add_solid(200, 50, green, 1, "spr_hover");
        select = plat::sprite_add_solid(200, 50, blue, 1, "spr_select");
        font = plat::font_add(plat::font_system_path("sans"), 20, "fnt_caption");
        snd_hover = story::make_sound("snd_hover", 1);
        snd_select = story::make_sound("snd_select", 1);
        return e;
    }
    // Runs steps until the story has run `n` steps in all.
    void run_to(int n) {
        for (int frames = 0; Chooser::steps < n; ++frames) {
            if (frames > 400 || !h->run(1)) {
                ADD_FAILURE() << "the story stopped at step " << Chooser::steps;
                return;
            }
        }
    }
    // Pointer moves (window coordinates from room ones) for the next frame.
    void move(double x, double y) {
        const auto [wx, wy] = h->window_point(x, y);
        h->input_next("pointer_move " + std::to_string(int(wx)) + " " + std::to_string(int(wy)));
    }
    void press() { h->input_next("pointer_down left"); }
    void release() { h->input_next("pointer_up left"); }

    // Texts of the lines of the backlog entry at a position (0 the oldest), without the
    // speaker's part the backlog puts before a line break.
    std::vector<std::string> lines_of(int position) {
        std::vector<std::string> out;
        if (!plat::grid_exists(global.ds_log) || position >= plat::grid_height(global.ds_log))
            return out;
        const plat::Handle lines = plat::grid_get(global.ds_log, ::entry_lines, position).as_int();
        for (int r = 0; r < plat::grid_height(lines); ++r)
        {
            const std::string src = plat::grid_get(lines, line_source, r).to_text();
            const size_t brk = src.rfind("\\n");
            out.push_back(brk == std::string::npos ? src : src.substr(brk + 2));
        }
        return out;
    }
    int rows(plat::Handle t) const { return plat::grid_exists(t) ? plat::grid_height(t) : 0; }
    TableRow row(plat::Handle t, const std::string& id) const {
        return {t, plat::grid_find_row(t, ent_id, plat::Value(id))};
    }
    // The colour of a pixel of the last frame, blue-green-red.
    int colour_at(int x, int y) const { return int(h->pixel(x, y) & 0xFFFFFF); }
    static bool playing(int snd) { return plat::audio_is_playing(snd); }

    std::unique_ptr<plat::test::Harness> h;
    Chooser* e = nullptr;
    Backlog* log = nullptr;
    int idle = -1, hover = -1, select = -1, font = -1, snd_hover = -1, snd_select = -1;
};

}  // namespace chooser
