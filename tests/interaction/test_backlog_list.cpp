// The backlog list as drawn: speaker styles, the colour override, the entry limit, voice icons
// and their clicks, and render level 2 with its surfaces.
#include <cstdint>
#include <vector>

#include "engine/core/queries.h"
#include "engine/interaction/log_buttons.h"
#include "platform/audio.h"
#include "tests/interaction/backlog_fixture.h"

namespace backlog_test {
namespace {

class BacklogListTest : public BacklogTest {
protected:
    // Pixels of the frame drawn last, as RGBA bytes.
    std::vector<std::uint8_t> frame() const {
        return plat::surface_read_pixels(plat::application_surface(), 0, 0, overlay_w, overlay_h);
    }
    // Pixels of the frame whose colour is mostly one channel (0 red, 1 green, 2 blue).
    static int count(const std::vector<std::uint8_t>& px, int channel, int x1 = 0,
                     int y1 = 0, int x2 = overlay_w, int y2 = overlay_h) {
        int n = 0;
        for (int y = y1; y < y2; ++y)
            for (int x = x1; x < x2; ++x) {
                const std::uint8_t* p = &px[(static_cast<size_t>(y) * overlay_w + x) * 4];
                bool strong = p[channel] > 100;
                for (int c = 0; c < 3; ++c)
                    if (c != channel && p[c] > 70) strong = false;
                n += strong;
            }
        return n;
    }
    // Pixels of the column that are near white.
    static int bright(const std::vector<std::uint8_t>& px) {
        int n = 0;
        for (int y = 0; y < overlay_h; ++y)
            for (int x = 160; x < 1120; ++x) {
                const std::uint8_t* p = &px[(static_cast<size_t>(y) * overlay_w + x) * 4];
                n += p[0] > 150 && p[1] > 150 && p[2] > 150;
            }
        return n;
    }
    static void remember_label_colour(const std::string& name, int colour) {
        if (!plat::map_exists(global.ds_style)) global.ds_style = plat::map_create();
        for (const char* k : {"_c1", "_c2", "_c3", "_c4"})
            plat::map_set(global.ds_style, "ds_label_" + name + k, colour);
    }
};

TEST_F(BacklogListTest, SpeakersShowInTheirLabelStyle) {
    remember_label_colour("Mara", 0x0000FF);  // red
    remember_label_colour("Tom", 0xFF0000);   // blue
    tavelo_log_add(0, "hello there", "Mara");
    tavelo_log_add(1, "and you", "Tom");
    h->run(1);
    open();
    h->run(1);
    auto px = frame();
    EXPECT_GT(count(px, 0), 20);
    EXPECT_GT(count(px, 2), 20);
    // The newest entry stands at the bottom: Tom's name below Mara's.
    EXPECT_GT(count(px, 2, 0, overlay_h / 2), 20);

    // A colour given to the list draws every line in it, markup ignored.
    Backlog::style.colour = 0x00FF00;
    press("L");
    h->run(6);
    open();
    h->run(1);
    px = frame();
    EXPECT_EQ(count(px, 0), 0);
    EXPECT_EQ(count(px, 2), 0);
    EXPECT_GT(count(px, 1, 160, 0, 1120), 40);  // green text in the column
}

TEST_F(BacklogListTest, TheEntryLimitDropsTheOldest) {
    global.log_max = 3;
    for (int i = 0; i < 5; ++i) add("entry " + std::to_string(i));
    ASSERT_EQ(tavelo_log_count(), 3);
    EXPECT_EQ(plat::grid_get(global.ds_log, entry_key, 0), plat::Value(2));
    h->run(1);
    open();
    EXPECT_EQ(l->log_count, 2);
    press("HOME");
    h->run(1);
    EXPECT_EQ(l->log_event, 0);
    EXPECT_EQ(line_cell(0, line_source).text(), "entry 2");
}

TEST_F(BacklogListTest, AVoiceIconReplaysItsEntryAndShowsItPlaying) {
    std::vector<float> silence(16000, 0.0f);
    const int clip = plat::sound_add_samples(silence.data(), 16000, 1, 8000, "t_log_icon_clip");
    add("spoken");
    tavelo_log_add(0, clip);
    add("newest, selected");
    h->run(1);
    open();
    // The older entry's icon stands beside its line, above the newest entry and the divider.
    const double spacing = Backlog::style.spacing, divider = 4;
    const double newest_top = overlay_h - (spacing + divider) - line_cell(1, line_block_height).num();
    const double icon_y = newest_top - (spacing + divider) - line_cell(0, line_block_height).num();
    const int icon_x = 160 - 24;
    auto px = frame();
    const int iy = static_cast<int>(icon_y), ny = static_cast<int>(newest_top);
    EXPECT_EQ(count(px, 1, icon_x + 2, iy + 2, icon_x + 22, iy + 22), 20 * 20);
    EXPECT_EQ(count(px, 1, icon_x + 2, ny + 2, icon_x + 22, ny + 22), 0);  // no voice, no icon

    h->input_next("click " + std::to_string(icon_x + 12) + " " + std::to_string(iy + 12));
    h->run(2);
    EXPECT_EQ(l->log_current, 0);  // the selection stays
    EXPECT_EQ(plat::grid_get(global.ds_log_queue, replay_row, 0), plat::Value(0));
    h->run(1);
    px = frame();
    EXPECT_EQ(l->mouse_hover, 1);
    // The playing icon (red), highlighted by the hover.
    EXPECT_EQ(count(px, 0, icon_x + 2, iy + 2, icon_x + 22, iy + 22), 20 * 20);
}

TEST_F(BacklogListTest, LogButtonsAreDrawnOverTheListOnlyWhileItShows) {
    const int spr = solid("t_log_button", 40, 40, 0xFF0000);  // blue
    plat::with_instance(l, [&] {
        tavelo_log_button_create("close", "", spr, spr, spr, 1200, 40, 0, mono, colour_white);
    });
    add("a line");
    h->run(1);
    EXPECT_EQ(count(frame(), 2, 1205, 45, 1235, 75), 0);
    open();
    EXPECT_EQ(count(frame(), 2, 1205, 45, 1235, 75), 30 * 30);
    EXPECT_EQ(tavelo_get_x("close", tavelo_type_button), 1200);
}

TEST_F(BacklogListTest, RenderLevelTwoDrawsTextWithoutSurfaces) {
    add("[color=#FF0000]red #1[/color] ^[x]");
    h->run(1);
    open();
    EXPECT_GT(line_cell(0, line_surf).as_int(), 0);
    global.tavelo_renderlevel = renderlevel_legacy;
    h->run(2);
    // The surface made at level 0 goes; the line is laid out from its source every frame, so the
    // escaped bracket survives the conversions.
    EXPECT_EQ(line_cell(0, line_surf), plat::Value(-1));
    EXPECT_EQ(line_cell(0, line_string).text(), "red #1 [x]");
    // Drawn as text in the line's own colour (white): colour tags do nothing at this level.
    EXPECT_GT(bright(frame()), 20);
    EXPECT_EQ(count(frame(), 0), 0);
    global.tavelo_renderlevel = 0;
    h->run(1);
    EXPECT_GT(line_cell(0, line_surf).as_int(), 0);
    EXPECT_GT(count(frame(), 0), 20);
}

}  // namespace
}  // namespace backlog_test
