// The first story of the README, played headless: the code between the two "README" marks is
// the README's example word for word (the README_first_story test compares them), so it keeps
// compiling and doing what the README says.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/assets.h"
#include "platform/containers.h"
#include "tests/support/harness.h"

// README: begin
#include "engine/core/console.h"      // show_debug_tavelo
#include "engine/motion/transition.h"  // trans_fade
#include "engine/tavelo.h"             // the engine's calls for stories
#include "engine/text/dialogue.h"      // tavelo_text_*
#include "platform/draw.h"             // sprite_find
#include "platform/font.h"             // font_find
#include "platform/input.h"
#include "platform/runtime.h"
#include "platform/script.h"           // script_ref

// The park: a scene of the game is an engine object whose step holds the story's events.
struct ObjPark : EngineObject {
    void on_create() override {
        tavelo_object_init();  // the event state and the entity tables
        tavelo_set_scale(0);   // the display takes the size of view 0
        tavelo_set_speed(25);  // typing speed in characters per second
    }

    // The player's controls; input comes before the step, so it reaches this frame's actions.
    void on_input() override {
        if (plat::pointer_released(plat::pointer_left) || plat::key_released(plat::key::space))
            tavelo_continue();
        if (plat::key_released('A')) tavelo_toggle_auto(2);  // auto: 2 s after each line
        if (plat::key_released('P')) tavelo_toggle_pause();
        if (plat::key_released('V')) tavelo_toggle_visible();
        if (plat::key_held(plat::key::shift) && plat::key_pressed('D')) show_debug_tavelo();
    }

    // Events run one after the other: an event is left once all its actions have completed.
    void on_step() override {
        const plat::Value fade = plat::script_ref(trans_fade);
        const int font = plat::font_find("fnt_dialogue");
        tavelo_event_set_target();
        if (tavelo_event()) {  // 0: the stage fades in, all of it at once, over 1 s
            tavelo_scene_create("bg", plat::sprite_find("spr_park"), 0, 0, 10, 0, scene_layer_bg,
                                fade, 1);
            tavelo_char_create("Mimi", plat::sprite_find("spr_mimi"),
                               plat::sprite_find("spr_mimi_idle"),
                               plat::sprite_find("spr_mimi_talk"), 820, 120, 0, 72, 60, 0, fade, 1);
            tavelo_textbox_create("tb", plat::sprite_find("spr_textbox"), 40, 530, -1, fade, 1);
        }
        if (tavelo_event()) {  // 1: a line typed out; it waits for the player's continue
            tavelo_text_create("txt", "Mimi", "Hello! Welcome to the [color=#ffcc00]park[/color].",
                               80, 560, -2, 1120, font, colour_white, fade, 0.25);
        }
        if (tavelo_event("pond")) {  // 2, labelled "pond": the next line, while Mimi walks
            tavelo_text_replace("txt", -1, "Shall we walk down to the pond?", -1, -1, 0.25);
            tavelo_char_modify_pos("Mimi", 560, 120, 0, 1, 0, 2);  // 2 s to get there
        }
        if (tavelo_event()) {  // 3: the line and the textbox leave
            tavelo_text_destroy("txt", fade, 0.5);
            tavelo_textbox_destroy("tb", fade, 0.5);
        }
        tavelo_event_reset_target();
    }

    void on_draw() override { tavelo_object_draw(plat::view(0).x, plat::view(0).y, 1, 1); }
};
// README: end

namespace {

int red(std::uint32_t pixel) { return static_cast<int>(pixel & 0xFF); }
int rows(plat::Handle table) { return plat::grid_height(table); }

// Frames of 0.1 s keep the run short; every wait of the story is a whole number of them.
TEST(FirstStory, SetsTheStageThenWaitsForTheContinueAtEachLine) {
    plat::RunOptions o = plat::test::Harness::default_options();
    o.dt = 0.1;
    plat::test::Harness h(o);
    tavelo_register_boot();
    plat::add_startup_hook([] {
        ASSERT_TRUE(plat::assets_load_manifest(plat::assets_manifest_path("first_story")))
            << plat::assets_last_error();
    });
    h.room<ObjPark>("rm_park", 1280, 720);
    ASSERT_TRUE(h.start());
    ObjPark* park = h.first<ObjPark>();
    ASSERT_NE(park, nullptr);

    h.run(5);  // half-way through the stage's fade
    EXPECT_EQ(park->event_current, 0);
    EXPECT_EQ(rows(park->ds_scene), 1);
    EXPECT_EQ(rows(park->ds_character), 1);
    EXPECT_EQ(rows(park->ds_textbox), 1);
    EXPECT_EQ(rows(park->ds_text), 0);

    h.run(40);  // the stage is in and the line typed: the story waits for the player
    EXPECT_EQ(park->event_current, 1);
    EXPECT_EQ(rows(park->ds_text), 1);
    // The park's sky at the top (#8fd0f0), through the gradient's first rows.
    EXPECT_NEAR(red(h.pixel(10, 4)), 0x8f, 12);

    h.input_next("click 640 360");
    h.run(3);
    EXPECT_EQ(park->event_current, 2) << "the continue lets the typed line go";
    h.run(40);
    EXPECT_EQ(park->event_current, 2);
    const int mimi = plat::grid_find_row(park->ds_character, ent_id, plat::Value("Mimi"));
    EXPECT_DOUBLE_EQ(plat::grid_get(park->ds_character, ent_x, mimi).num(), 560) << "she walked";

    h.input_next("key_press SPACE");
    h.run(10);  // the continue, then the half-second leave
    EXPECT_EQ(park->event_current, 4);
    EXPECT_EQ(rows(park->ds_text), 0);
    EXPECT_EQ(rows(park->ds_textbox), 0);
    EXPECT_EQ(rows(park->ds_scene), 1) << "the park stays";
}

}  // namespace
