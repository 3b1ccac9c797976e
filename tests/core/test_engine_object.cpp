// Configuration defaults, what init gives an engine object and what clear releases.
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/window.h"
#include "tests/core/story_fixture.h"

namespace {

// Checks the life of an engine object from configuration to clearing: the globals after a start,
// the tables and camera row that init creates, and what a clear gives back. Configuration fills
// the globals, while init fills only the object, so creating a second story must leave the globals
// as they are. Display sizes are compared with the real window, as they are taken from it and not
// fixed.
TEST_F(StoryTest, ConfigDefaults) {
    start();
    EXPECT_EQ(global.tavelo_version, "Tavelo version 1.0.5, build 08042018");
    EXPECT_FALSE(plat::gpu_get_texrepeat());
    EXPECT_EQ(global.cursor_default, -2);
    EXPECT_EQ(global.cursor_pointer, -21);
    EXPECT_EQ(global.debug_helpers, 1);
    EXPECT_EQ(global.display_width, plat::window_width());
    EXPECT_EQ(global.display_height_init, plat::window_height());
    EXPECT_EQ(global.display_width_previous, plat::window_width());
    EXPECT_EQ(global.display_scale_view, -4);
    EXPECT_EQ(global.log_max, 0);
    EXPECT_EQ(global.event_skip_reset, -1);
    EXPECT_EQ(global.text_speed, 25);
    EXPECT_EQ(global.text_lineheight, 1.5);
    EXPECT_EQ(global.text_visible, 1);
    EXPECT_EQ(global.tavelo_lang_text, plat::Value(-1));  // the number, not a text
    EXPECT_EQ(global.tavelo_lang_audio, plat::Value(-1));
    EXPECT_EQ(global.tavelo_vol_vox, 1);
    EXPECT_EQ(global.tavelo_renderlevel, renderlevel_full);
}

TEST_F(StoryTest, PhonesStartAtTheReducedRenderLevel) {
    start();
    for (auto [os, level] : {std::pair{plat::Os::android, 1}, std::pair{plat::Os::ios, 1},
                             std::pair{plat::Os::windows, 0}, std::pair{plat::Os::linux, 0}}) {
        plat::set_os_type(os);
        // Runs the configuration again for each pretended system, since the render level is chosen
        // there and does not follow a later change of system.
        sys_config();
        EXPECT_EQ(global.tavelo_renderlevel, level);
    }
    // The pretended system would otherwise stay in force for the tests that follow.
    plat::reset_os_type();
}

TEST_F(StoryTest, ConsoleFontFollowsTheDisplaySize) {
    start();
    // Fonts outlive the harness, and other tests keep console fonts of their own: this test
    // names its two fonts apart and removes them again.
    global.console_font_small = "fnt_console_size_test_small";
    global.console_font_large = "fnt_console_size_test_large";
    const std::string face = plat::font_system_path("mono");
    const int small = plat::font_add(face, 12, global.console_font_small);
    const int large = plat::font_add(face, 24, global.console_font_large);
    // The destructor removes both fonts on the way out, also when one of the ASSERT lines below
    // ends the test early.
    struct Remove {
        int a, b;
        ~Remove() {
            plat::font_delete(a);
            plat::font_delete(b);
        }
    } remove{small, large};
    ASSERT_GT(small, 0);
    ASSERT_GT(large, 0);
    // Either side alone is enough for the large font: a width from 2500 or a height from 1400. At
    // 2499 x 1399 both are one short, so the small font is used.
    for (auto [w, hgt, font] : {std::tuple{2500, 100, large}, std::tuple{100, 1400, large},
                                std::tuple{2499, 1399, small}}) {
        global.display_width = w;
        global.display_height = hgt;
        EXPECT_EQ(sys_console_font(), font) << w << "x" << hgt;
    }
}

TEST_F(StoryTest, InitMakesTheThirteenTablesAndTheCameraRow) {
    Story* s = start();
    const std::pair<plat::Handle, int> widths[] = {
        {s->ds_perspective, 105}, {s->ds_scene, 124}, {s->ds_character, 129},
        {s->ds_emote, 123},       {s->ds_textbox, 115}, {s->ds_text, 147},
        {s->ds_label, 136},       {s->ds_prompt, 122}, {s->ds_button, 139},
        {s->ds_option, 139},      {s->ds_audio, 37},   {s->ds_vox, 37},
        {s->ds_effect, 113}};
    for (auto [t, w] : widths) {
        EXPECT_EQ(plat::grid_width(t), w);
        // The camera table starts with its single row; the other twelve start empty and grow as
        // entries are added.
        EXPECT_EQ(plat::grid_height(t), t == s->ds_perspective ? 1 : 0);
    }
    auto cam = [&](int col) { return plat::grid_get(s->ds_perspective, col, 0); };
    EXPECT_EQ(cam(ent_width), plat::Value(global.display_width));
    // Factors start at 1, so multiplying by them changes nothing until an action sets them.
    for (int col : {ent_per_zoom, ent_per_strength, ent_offset_xscale, ent_anim_xscale,
                    ent_anim_alpha})
        EXPECT_EQ(cam(col), plat::Value(1)) << col;
    // -1 stands for "none" in columns that hold a handle or a script, as 0 could be a valid one.
    for (int col : {ent_per_surf, ent_per_snapshot, ent_shader, ent_shader_samplers,
                    ent_anim_script})
        EXPECT_EQ(cam(col), plat::Value(-1)) << col;
    EXPECT_EQ(cam(ent_x), plat::Value(0));
    EXPECT_EQ(cam(ent_fade_alpha), plat::Value(0));
    EXPECT_TRUE(s->has_variable("ds_text"));
    // The table can also be reached by its name as a variable, and that must give the same handle
    // as the field.
    EXPECT_EQ(s->get_variable("ds_text"), plat::Value(s->ds_text));
    EXPECT_EQ(s->room_factor, 1);
    EXPECT_EQ(s->event_current, 0);
}

TEST_F(StoryTest, ClearRunsTheReleaseRegisteredForATable) {
    // Nothing above the core registered here: a table's rows are released only by what a kind
    // registers for it, before the table goes.
    static std::vector<int> released;
    released.clear();
    Story* s = start();
    // Two rows, so that the order of the release calls can be checked too.
    sys_grid_append(s->ds_emote);
    sys_grid_append(s->ds_emote);
    // The release is registered for a table member, not for one object, and is called once per
    // row. The table must still exist then, because the callback may need to read the row.
    sys_object_clear_register(&EngineObject::ds_emote, [](const TableRow& row) {
        EXPECT_TRUE(plat::grid_exists(row.table));
        released.push_back(row.row);
    });
    // Counted just before the clear, so the difference is exactly the thirteen tables of this
    // story.
    const int grids = plat::container_counts().grids;
    plat::with_instance(s, [] { tavelo_object_clear(); });
    // The registration does not end with the story, so it is withdrawn here; otherwise a later
    // clear would still call this lambda.
    sys_object_clear_register(&EngineObject::ds_emote, nullptr);
    EXPECT_EQ(released, (std::vector<int>{0, 1}));
    EXPECT_EQ(plat::container_counts().grids, grids - 13);
    // The handle is reset as well as the table destroyed, so the object keeps no handle to a table
    // that is gone.
    EXPECT_EQ(s->ds_emote, -1);
    EXPECT_EQ(s->event_current, -1);
}

TEST_F(StoryTest, InitTouchesNoGlobal) {
    start();
    // These values differ from the defaults, so an init that set them again would show.
    global.text_speed = 10;
    global.tavelo_vol_music = 0.5;
    global.tavelo_lang_text = "ja";
    global.tavelo_pause = 1;
    global.ds_read = plat::map_create();
    plat::map_set(global.ds_read, "obj_story_3", 1);
    const Config saved = global;
    // A second story is created while the first exists; its creation runs init again with the
    // changed globals in place.
    auto* fresh = plat::instance_create<Story>(0, 0);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(global.text_speed, saved.text_speed);
    EXPECT_EQ(global.tavelo_vol_music, saved.tavelo_vol_music);
    EXPECT_EQ(global.tavelo_lang_text, saved.tavelo_lang_text);
    EXPECT_EQ(global.tavelo_pause, 1);
    EXPECT_EQ(global.ds_read, saved.ds_read);
    // The saved copy holds only the map's handle, so an emptied map would pass the check above;
    // the size shows that the entry is still there.
    EXPECT_EQ(plat::map_size(global.ds_read), 1);
}

}  // namespace
