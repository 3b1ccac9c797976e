// The creators and removals of the button kinds: the row layout of the forms, in-game buttons'
// actions completing once, and log buttons on the backlog object's state.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/jumps.h"
#include "engine/interaction/button_rows.h"
#include "engine/interaction/buttons.h"
#include "engine/interaction/log_buttons.h"
#include "engine/interaction/option_block.h"
#include "engine/motion/transition.h"
#include "tests/interaction/chooser_fixture.h"

namespace {

using namespace chooser;
using plat::Value;

// Creates and removes button rows, then reads back the table cells, the counts and the progress of
// the event. In-game creators and removals are actions of a story event, so those tests advance
// the story with run_to and watch when actions complete and the event moves on. Log button calls
// take effect at once and need no event. In-game rows and state belong to the engine object, while
// log buttons keep their rows in a global table and their hover, press and count on the backlog
// object.
class ButtonRows : public ChooserTest {};

TEST_F(ButtonRows, TheFormsPlaceTheCaptionAndSetTheStateTargetsAndDuration) {
    ASSERT_NE(start(), nullptr);
    const int six = plat::sprite_add_solid(200, 50, blue, 1);  // one frame; six-frame below
    // Six frames of 10 x 10 pixels at 4 bytes each, 2400 bytes, passed below as one strip 60
    // pixels wide.
    std::vector<std::uint8_t> px(6 * 10 * 10 * 4, 255);
    const int six_frames = plat::sprite_add_from_pixels(px.data(), 60, 10, 6, 0, 0, "spr_six");
    Chooser::script = [&] {
        if (tavelo_event()) {
            // The six-frame sprite goes in the select slot only, so the six-frame duration
            // expected below has to come from that sprite.
            tavelo_button_create_ext("ext", "Go", idle, hover, six_frames, -1, -2, 10, 20, 0, 10,
                                     -1, 0, font, red, snd_hover, snd_select, -4, 0, 0);
            tavelo_button_create("plain", "Go", idle, hover, six, 0, 0, 1, font, red, -4, 0);
            tavelo_button_create_transformed("tf", "Go", idle, hover, select, 100, 200, 2, font,
                                             red, 5, -5, 1.5, green, 0, 10, 0.5, blue, 0, -4, 0);
            story::wait(1000);
        }
    };
    run_to(1);
    // Caption sizes depend on the current font, so the font given to the rows is set before
    // measuring.
    plat::draw_set_font(font);
    const double cw = plat::string_width("Go"), ch = plat::string_height("Go");
    const TableRow ext = row(e->ds_button, "ext");
    // Text x 10 with text y -1: the caption is centred on both axes.
    EXPECT_DOUBLE_EQ(ext.num(button_text_xorig), 100 - cw / 2);
    // Half the sprite's height of 50 less half the caption's height.
    EXPECT_DOUBLE_EQ(ext.num(button_text_yorig), 25 - ch / 2);
    EXPECT_EQ(ext.num(ent_xorig), 100);  // origin codes: centre, far edge
    EXPECT_EQ(ext.num(ent_yorig), 50);
    EXPECT_EQ(ext.get(button_snd_hover), Value(snd_hover));
    // room_delta is in microseconds and is rounded down before the division. With 250000, a frame
    // lasts 0.25 s, so "ext" gets 1.5 s from its six sprite frames and "plain" gets 0.25 s from
    // one.
    const double frame = std::floor(e->room_delta) / 1000000.0;
    EXPECT_DOUBLE_EQ(ext.num(ent_state_duration), frame * 6);
    const TableRow plain = row(e->ds_button, "plain");
    EXPECT_DOUBLE_EQ(plain.num(ent_state_duration), frame);
    EXPECT_EQ(plain.get(button_snd_hover), Value(-1));
    // The plain form takes no state targets, so hover keeps the button's own x and select its own
    // caption colour.
    EXPECT_EQ(plain.num(ent_hover_x), 0);
    EXPECT_EQ(plain.num(ent_select_col), red);
    const TableRow tf = row(e->ds_button, "tf");
    // The creator takes offsets but the row stores absolute positions: 100 + 5 = 105 and 200 - 5 =
    // 195 for hover, 200 + 10 = 210 for select.
    EXPECT_EQ(tf.num(ent_hover_x), 105);
    EXPECT_EQ(tf.num(ent_hover_y), 195);
    EXPECT_EQ(tf.num(ent_hover_xscale), 1.5);
    EXPECT_EQ(tf.num(ent_select_y), 210);
    EXPECT_EQ(tf.num(ent_select_yscale), 0.5);
    EXPECT_EQ(tf.num(ent_hover_col), green);
    EXPECT_DOUBLE_EQ(tf.num(ent_state_duration), 0.01);  // at least 0.01 s
    EXPECT_EQ(tf.num(button_state), state_idle);  // the first draw pass set the first state
    EXPECT_EQ(e->button_count, 3);
    // Sorted by depth, further back first.
    EXPECT_EQ(plat::grid_get(e->ds_button, ent_id, 0), Value("tf"));
}

// The removal covers the rows present when it starts. It must count as one completed action
// however many rows leave, and must not take a button created while it is still running.
TEST_F(ButtonRows, DestroyingEveryButtonCompletesOnceAndLeavesALaterButtonAlone) {
    ASSERT_NE(start(), nullptr);
    const Value fade(plat::script_ref(trans_fade));
    Chooser::script = [&] {
        if (tavelo_event()) {
            tavelo_button_create("a", "A", idle, hover, select, 0, 0, 0, font, 0, -4, 0);
            tavelo_button_create("b", "B", idle, hover, select, 0, 100, 0, font, 0, -4, 0);
        }
        if (tavelo_event()) {
            tavelo_button_destroy(id_all, fade, 0.5);
            tavelo_event_pause(0.25);
            // Created a quarter second into the half-second removal, so the two overlap.
            tavelo_button_create("late", "L", idle, hover, select, 0, 0, 0, font, 0, fade, 1);
        }
        if (tavelo_event()) {
            // Nothing to destroy: completes in its first step.
            tavelo_button_destroy("nobody", fade, 0.5);
            story::wait(1000);
        }
    };
    run_to(1);
    // Points hover and press at buttons about to be removed, to show later that both are reset to
    // -1.
    e->button_hover = "a";
    e->button_select = "b";
    run_to(2);
    EXPECT_EQ(e->event_current, 1);
    run_to(4);  // "a" and "b" left after their 0.5 s; the destroy completed once
    // The two are the removal and the pause, as "late" is still fading in. Counting the removal
    // once for each button would give 3.
    EXPECT_EQ(e->action_complete, 2);
    run_to(7);
    // "late", made after the destroy's start, entered in its own second and stays.
    EXPECT_EQ(e->event_current, 2);
    EXPECT_EQ(rows(e->ds_button), 1);
    EXPECT_EQ(plat::grid_get(e->ds_button, ent_id, 0), Value("late"));
    EXPECT_EQ(e->button_count, 1);
    EXPECT_EQ(e->button_hover, Value(-1));
    EXPECT_EQ(e->button_select, Value(-1));
    // Only the removal of the unknown id has completed; the long wait still runs.
    run_to(8);
    EXPECT_EQ(e->action_complete, 1);
}

// The creator's action waits for its entry transition, but the row is removed in the same event.
// Unless the creator also completes when its row is gone, the event could never end.
TEST_F(ButtonRows, ACreatorWhoseButtonGoesBeforeItsEntryEndsCompletes) {
    ASSERT_NE(start(), nullptr);
    const Value fade(plat::script_ref(trans_fade));
    Chooser::script = [&] {
        if (tavelo_event()) {
            tavelo_button_create("a", "A", idle, hover, select, 0, 0, 0, font, 0, fade, 2);
            tavelo_button_destroy("a", -4, 0);
        }
        if (tavelo_event()) story::wait(1000);
    };
    // This is well short of the 2 s fade, so the event cannot have moved on because the fade ran
    // out.
    run_to(3);
    EXPECT_EQ(rows(e->ds_button), 0);
    EXPECT_EQ(e->event_current, 1);
}

TEST_F(ButtonRows, LogButtonsShareTheIdsAndActOnTheBacklogObject) {
    ASSERT_NE(start(), nullptr);
    Chooser::script = [&] {
        if (tavelo_event()) {
            tavelo_button_create("shared", "S", idle, hover, select, 0, 0, 0, font, 0, -4, 0);
            story::wait(1000);
        }
    };
    run_to(1);
    // Log button calls use the state of the calling instance, so they have to run as the backlog
    // object for the counts and hover to land there.
    plat::with_instance(log, [&] {
        tavelo_log_button_create("close", "Close", idle, hover, select, 640, 600, 0, font, 0);
        tavelo_log_button_create("up", "Up", idle, hover, select, 640, 100, 1, font, 0);
        // Refused, because ids are unique across both kinds and the in-game button already holds
        // this one. That leaves two log rows and a count of 2.
        tavelo_log_button_create("shared", "S", idle, hover, select, 0, 0, 0, font, 0);
    });
    EXPECT_EQ(rows(global.ds_log_button), 2);  // the in-game button keeps its id
    EXPECT_EQ(log->button_count, 2);
    const TableRow close = row(global.ds_log_button, "close");
    // The row records the overlay width at its creation.
    EXPECT_EQ(close.num(log_button_gui_width), plat::overlay_width());
    EXPECT_EQ(close.num(ent_trans_alpha), 1);  // no transition: at rest
    log->button_hover = "close";
    log->button_select = "close";
    // Removing the hovered and pressed button must clear both fields, or they would name a row
    // that no longer exists.
    plat::with_instance(log, [] { tavelo_log_button_destroy("close"); });
    EXPECT_EQ(log->button_hover, Value(-1));
    EXPECT_EQ(log->button_select, Value(-1));
    EXPECT_EQ(log->button_count, 1);
    EXPECT_EQ(e->button_count, 1);
    plat::with_instance(log, [] { tavelo_log_button_destroy(id_all); });
    EXPECT_EQ(rows(global.ds_log_button), 0);
    // Removing every button empties the table but keeps the grid, so the global handle stays
    // valid.
    EXPECT_TRUE(plat::grid_exists(global.ds_log_button));
}

}  // namespace
