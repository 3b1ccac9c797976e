#pragma once
// A room holding one backlog object bound to its input as a game binds it (L toggles, the wheel
// and Up / Down move the selection, Space replays, the step drags), drawing the backlog over a
// 1280x720 overlay with solid-colour art and a monospace font, at a fixed 1/60 s frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/columns.h"
#include "engine/core/config.h"
#include "engine/core/constants.h"
#include "engine/interaction/backlog_frame.h"
#include "engine/interaction/backlog_layout.h"
#include "engine/interaction/backlog_list.h"
#include "engine/interaction/backlog_object.h"
#include "platform/containers.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/input.h"
#include "platform/runtime.h"
#include "tests/support/harness.h"

namespace backlog_test {

inline const bool default_signals = [] {
    setenv("SDL_NO_SIGNAL_HANDLERS", "1", 0);
    return true;
}();

constexpr int overlay_w = 1280, overlay_h = 720;

struct Backlog : LogObject {
    static inline int limit = 50;
    static inline LogListStyle style;
    void on_create() override { tavelo_log_init(limit); }
    void on_input() override {
        if (plat::wheel_up()) tavelo_log_nav(-1);
        if (plat::wheel_down()) tavelo_log_nav(1);
        if (plat::key_pressed('L')) tavelo_toggle_log();
        if (plat::key_pressed(plat::key::up)) tavelo_log_nav(-1);
        if (plat::key_pressed(plat::key::down)) tavelo_log_nav(1);
        if (plat::key_pressed(plat::key::home)) tavelo_log_nav(-tavelo_log_count());
        if (plat::key_pressed(plat::key::end)) tavelo_log_nav(tavelo_log_count());
        if (plat::key_pressed(plat::key::space)) tavelo_log_play_audio();
    }
    void on_step() override { tavelo_log_nav_touch(); }
    void on_draw_overlay() override {
        const LogListStyle& s = style;
        tavelo_log_draw(s.background, s.divider, s.icon, s.icon_playing, s.spacing,
                        s.column_width, s.font, s.colour, 1);
    }
};

// A sprite of one colour, made once per test program.
inline int solid(const std::string& name, int w, int h, int colour) {
    const int s = plat::sprite_find(name);
    return s > 0 ? s : plat::sprite_add_solid(w, h, colour, 1, name);
}
inline int font_named(const std::string& name, int size) {
    const int f = plat::font_find(name);
    return f > 0 ? f : plat::font_add(plat::font_system_path("mono"), size, name);
}

class BacklogTest : public testing::Test {
protected:
    void SetUp() override {
        Backlog::limit = 50;
        h = std::make_unique<plat::test::Harness>(options());
        h->room<Backlog>("rm_log", overlay_w, overlay_h);
        sys_config_register_boot();
        ASSERT_TRUE(h->start());
        l = h->first<Backlog>();
        ASSERT_NE(l, nullptr);
        mono = font_named("t_log_mono", 16);
        ASSERT_GT(mono, 0);
        global.log_default_font = mono;
        plat::draw_set_font(mono);
        adv = plat::string_char_advance(U'a');
        Backlog::style = LogListStyle{solid("t_log_bg", 4, 4, 0x202020),
                                      solid("t_log_div", 400, 4, 0x808080),
                                      solid("t_log_icon", 24, 24, 0x00FF00),
                                      solid("t_log_playing", 24, 24, 0x0000FF),
                                      64,
                                      0.75 * overlay_w,
                                      log_style_own,
                                      log_style_own};
    }
    void TearDown() override {
        h.reset();
        global = Config{};
    }
    virtual plat::RunOptions options() { return plat::test::Harness::default_options(); }

    // Adds an entry holding one line (with a speaker name when one is given).
    static void add(const std::string& text, const std::string& name = "") {
        const int key = tavelo_log_get_index(-1) + 1;
        if (name.empty())
            tavelo_log_add(key, text);
        else
            tavelo_log_add(key, text, name);
    }
    // Presses a key in the next frame.
    void press(const std::string& key) { h->input_next("key_press " + key); }
    // Opens the backlog and runs until it is fully shown.
    void open() {
        press("L");
        h->run(10);
        ASSERT_EQ(global.log_alpha, 1);
    }
    // Row r's cell of the line grid of entry e.
    static const plat::Value& line_cell(int e, int col, int r = 0) {
        return plat::grid_get(plat::grid_get(global.ds_log, entry_lines, e).as_int(), col, r);
    }

    std::unique_ptr<plat::test::Harness> h;
    Backlog* l = nullptr;
    int mono = -1;
    double adv = 0;
};

}  // namespace backlog_test
