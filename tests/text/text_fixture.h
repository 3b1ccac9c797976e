#pragma once
// A running engine object with a monospace base font, for laying out and typing text and
// label rows written straight into its tables.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "engine/core/columns.h"
#include "engine/core/config.h"
#include "engine/core/constants.h"
#include "engine/core/engine_object.h"
#include "engine/core/utilities.h"
#include "engine/text/layout.h"
#include "platform/containers.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/runtime.h"
#include "tests/support/harness.h"

namespace text_test {

inline const bool default_signals = [] {
    setenv("SDL_NO_SIGNAL_HANDLERS", "1", 0);
    return true;
}();

struct TextStory : EngineObject {
    int user_events[16] = {};
    std::function<void(int)> user_hook;  // runs inside a user event, after the count
    void on_create() override { tavelo_object_init(); }
    void on_user(int n) override {
        if (n >= 0 && n < 16) ++user_events[n];
        if (user_hook) user_hook(n);
    }
    void on_draw() override {}
};

class TextFixture : public testing::Test {
protected:
    void SetUp() override {
        h.room<TextStory>();
        sys_config_register_boot();
        ASSERT_TRUE(h.start());
        e = h.first<TextStory>();
        ASSERT_NE(e, nullptr);
        mono = font_named("t_mono", 16);
        ASSERT_GT(mono, 0);
        plat::draw_set_font(mono);
        adv = plat::string_char_advance(U'a');
        wh = plat::string_height("W");
        ASSERT_GT(adv, 0);
        plat::map_destroy(global.ds_style);
        global.ds_style = -1;
    }
    void TearDown() override {
        global.tavelo_halign_text = 0;
        global.tavelo_halign_label = 0;
        global.tavelo_pause = 0;
        global.text_speed = 25;
    }

public:
    // Also for programs that lay text out without the fixture (the fuzz targets).
    static int font_named(const std::string& name, int size) {
        const int f = plat::font_find(name);
        return f > 0 ? f : plat::font_add(plat::font_system_path("mono"), size, name);
    }

    // A new row of the text table (texts) or label table, filled as a creator would before
    // the layout: white, no shadow or outline, the base font.
    int add_row(plat::Handle table, const std::string& name = "") {
        return new_row(table, mono, name);
    }
    // The same in any font.
    static int new_row(plat::Handle table, int font, const std::string& name = "") {
        const int r = sys_grid_append(table);
        plat::grid_set(table, ent_name, r, name);
        for (int c = ent_col1; c <= ent_col4; ++c) plat::grid_set(table, c, r, colour_white);
        plat::grid_set(table, text_font, r, font);
        plat::grid_set(table, text_shadow, r, value_none);
        plat::grid_set(table, text_outline, r, value_none);
        plat::grid_set(table, text_line_widths, r, -1);
        plat::grid_set(table, text_links, r, -1);
        plat::grid_set(table, text_surf, r, -1);
        return r;
    }

protected:
    // Lays a text out into row r of the table with the row's own style.
    int lay(plat::Handle table, int r, const std::string& text, double wrap = 1000,
            const std::string& key = "k") {
        int s = -1;
        plat::with_instance(e, [&] {
            s = sys_text_init(table, r, text, key, wrap, style_keep, style_keep, style_keep,
                              style_keep, style_keep, style_keep, style_keep);
        });
        return s;
    }
    double num(plat::Handle table, int r, int col) { return plat::grid_get(table, col, r).num(); }
    std::string str(plat::Handle table, int r, int col) {
        return plat::grid_get(table, col, r).text();
    }
    double line_width(plat::Handle table, int r, int line) {
        return plat::list_get(static_cast<int>(num(table, r, text_line_widths)), line).num();
    }
    // Alpha of a surface pixel.
    static int alpha_at(int surf, int x, int y) {
        auto v = plat::surface_read_pixels(surf, x, y, 1, 1);
        return v.size() == 4 ? v[3] : -1;
    }
    // Number of surface pixels in a column range with some alpha.
    static int inked(int surf, int x1, int x2) {
        int n = 0;
        const int hgt = plat::surface_get_height(surf);
        for (int x = x1; x < x2; ++x)
            for (int y = 0; y < hgt; ++y) n += alpha_at(surf, x, y) > 0;
        return n;
    }

    plat::test::Harness h;
    TextStory* e = nullptr;
    int mono = -1;
    double adv = 0, wh = 0;
};

}  // namespace text_test
