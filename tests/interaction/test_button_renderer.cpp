// The button machine through the engine's draw dispatch: pointer hover, press and release of
// buttons and options, the gates, the state sprites and caption colours read back from the
// frame, the level-2 caption under a crop, and log buttons in overlay coordinates.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/interaction/button_nav.h"
#include "engine/interaction/button_rows.h"
#include "engine/interaction/buttons.h"
#include "engine/interaction/log_buttons.h"
#include "engine/interaction/option_block.h"
#include "platform/input.h"
#include "tests/interaction/chooser_fixture.h"

namespace {

using namespace chooser;
using plat::Value;

class ButtonRender : public ChooserTest {
protected:
    // One in-game button "b" at (100, 100), 200 x 50, caption colours yellow / fuchsia / aqua.
    void button_story() {
        ASSERT_NE(start(), nullptr);
        Chooser::script = [this] {
            if (tavelo_event()) {
                tavelo_button_create_ext_transformed(
                    "b", "W", idle, hover, select, 0, 0, 100, 100, 0, -1, -1, 0, font, yellow, 0,
                    0, 1, 1, fuchsia, 0, 0, 1, 1, aqua, 0.01, snd_hover, snd_select, -4, 0, 0);
                story::wait(1000);
            }
        };
        run_to(1);
    }
    // Pixels of the caption colour in rows y1..y2 of the frame, within the button's columns.
    int ink(int colour, int y1, int y2) {
        int n = 0;
        for (int y = y1; y < y2; ++y)
            for (int x = 100; x < 300; ++x) n += colour_at(x, y) == colour;
        return n;
    }
    int first_ink_row(int colour) {
        for (int y = 100; y < 150; ++y)
            if (ink(colour, y, y + 1) > 0) return y;
        return -1;
    }
    void frame() { h->run(1); }
    std::string ids(const Value& v) { return v.to_text(); }
};

TEST_F(ButtonRender, PointerSequencesOnAButton) {
    button_story();
    enum Act { in, out, down, up };
    struct Case {
        const char* name;
        std::vector<Act> acts;
        std::string hover, press, result;
        bool select_sound;
    };
    const std::vector<Case> cases = {
        {"hover", {in}, "b", "-1", "-1", false},
        {"press", {in, down}, "b", "b", "-1", false},
        {"click", {in, down, up}, "b", "-1", "b", true},
        {"release outside", {in, down, out, up}, "-1", "-1", "-1", false},
        {"held outside keeps the press", {in, down, out}, "b", "b", "-1", false},
        {"back inside clicks", {in, down, out, in, up}, "b", "-1", "b", true},
        {"leave", {in, out}, "-1", "-1", "-1", false},
    };
    for (const Case& c : cases) {
        move(600, 600);
        frame();
        e->button_hover = e->button_select = e->button_result = -1;
        plat::audio_stop_all();
        bool hover_sound = false;
        int step = 0;
        for (Act a : c.acts) {
            // Each act in a frame of its own; "in" and "out" alternate between two points so
            // that every one is a move.
            if (a == in) move(150 + step, 120);
            if (a == out) move(600, 600 + step);
            if (a == down) press();
            if (a == up) release();
            frame();
            hover_sound = hover_sound || playing(snd_hover);
            ++step;
        }
        EXPECT_EQ(ids(e->button_hover), c.hover) << c.name;
        EXPECT_EQ(ids(e->button_select), c.press) << c.name;
        EXPECT_EQ(ids(e->button_result), c.result) << c.name;
        EXPECT_EQ(playing(snd_select), c.select_sound) << c.name;
        if (c.select_sound) {
            EXPECT_EQ(e->mouse_hover, 1) << c.name;
        }
        EXPECT_TRUE(hover_sound) << c.name;
        release();
        frame();
    }
}

TEST_F(ButtonRender, ARowMadeUnderAPointerAtRestWaitsForAMove) {
    ASSERT_NE(start(), nullptr);
    move(150, 120);
    h->run(1);
    Chooser::script = [this] {
        if (tavelo_event()) story::wait(0.25);
        if (tavelo_event()) {
            tavelo_button_create("b", "W", idle, hover, select, 100, 100, 0, font, yellow, -4, 0);
            story::wait(1000);
        }
    };
    run_to(3);
    EXPECT_EQ(rows(e->ds_button), 1);
    press();
    frame();
    EXPECT_EQ(e->button_hover, Value(-1));
    EXPECT_EQ(e->button_select, Value(-1));
    release();
    frame();
    move(151, 120);
    frame();
    EXPECT_EQ(e->button_hover, Value("b"));
    // An edge of the rectangle is outside it.
    move(100, 120);
    frame();
    EXPECT_EQ(e->button_hover, Value(-1));
}

TEST_F(ButtonRender, GatesShutButtonsOffAndAKeyboardSelectionEndsWithItsTween) {
    button_story();
    struct Case {
        const char* name;
        std::function<void()> set, undo;
    };
    const std::vector<Case> cases = {
        {"hovered option", [this] { e->option_hover = "o"; }, [this] { e->option_hover = -1; }},
        {"backlog shown", [] { global.log_visible = 1; }, [] { global.log_visible = 0; }},
        {"text layer hidden", [] { global.text_visible = 0; }, [] { global.text_visible = 1; }},
    };
    for (const Case& c : cases) {
        move(150, 120);
        frame();
        ASSERT_EQ(e->button_hover, Value("b")) << c.name;
        c.set();
        move(152, 121);
        press();
        frame();
        EXPECT_EQ(e->button_hover, Value(-1)) << c.name;
        EXPECT_EQ(e->button_select, Value(-1)) << c.name;
        c.undo();
        release();
        move(600, 600);
        frame();
    }
    // The engine pause leaves buttons working.
    global.tavelo_pause = 1;
    move(150, 120);
    frame();
    EXPECT_EQ(e->button_hover, Value("b"));
    global.tavelo_pause = 0;
    // A keyboard selection shows the select sprite until its tween is done and the pointer is
    // up; the result is set at once.
    move(600, 600);
    frame();
    plat::with_instance(e, [] { tavelo_button_select("b"); });
    EXPECT_EQ(e->button_result, Value("b"));
    EXPECT_TRUE(playing(snd_select));
    frame();  // drawn selected; with its tween done and the pointer up, the selection ends
    EXPECT_EQ(colour_at(110, 105), blue);
    EXPECT_EQ(e->button_select, Value(-1));
    frame();
    EXPECT_EQ(colour_at(110, 105), green);
    plat::with_instance(e, [] {
        EXPECT_EQ(tavelo_get_button(0), Value("b"));
        EXPECT_EQ(tavelo_get_button(), Value("b"));
        EXPECT_EQ(tavelo_get_button(), Value(-1));
    });
}

TEST_F(ButtonRender, ADecisionDrawsItsStateSpritesAndTheChosenOptionKeepsItsSelectColour) {
    ASSERT_NE(start(), nullptr);
    Chooser::script = [this] {
        if (tavelo_event()) {
            if (tavelo_option(0, 0, 0, 2, snd_hover, snd_select)) {
                tavelo_option_create_transformed("yes", "W", idle, hover, select, 100, 100, -1,
                                                 font, yellow, 0, 0, 1, fuchsia, 0, 0, 1, aqua,
                                                 0.01, -4, 0);
                tavelo_option_create_transformed("no", "W", idle, hover, select, 100, 200, -2,
                                                 font, yellow, 0, 0, 1, fuchsia, 0, 0, 1, aqua,
                                                 0.01, -4, 0);
            }
            story::wait(1000);
        }
    };
    run_to(1);
    frame();
    EXPECT_EQ(colour_at(110, 105), red);
    EXPECT_GT(ink(yellow, 100, 150), 0);
    move(150, 120);
    frame();
    EXPECT_EQ(e->option_hover, Value("yes"));
    EXPECT_TRUE(playing(snd_hover));
    EXPECT_EQ(colour_at(110, 105), green);
    EXPECT_GT(ink(fuchsia, 100, 150), 0);
    press();
    frame();
    EXPECT_EQ(colour_at(110, 105), blue);
    release();
    frame();
    EXPECT_EQ(e->option_result, Value("yes"));
    EXPECT_TRUE(playing(snd_select));
    // Chosen: no other option reacts, and the chosen one stays selected while paused, with the
    // text layer hidden and after the pointer leaves.
    move(150, 220);
    frame();
    EXPECT_EQ(e->option_hover, Value("yes"));
    EXPECT_EQ(colour_at(110, 205), red);
    global.tavelo_pause = 1;
    global.text_visible = 0;
    frame();
    EXPECT_EQ(e->option_select, Value("yes"));
    // Still the select sprite, drawn at the fading text layer's alpha (0.9).
    EXPECT_EQ(colour_at(110, 105), plat::make_colour_rgb(0, 0, 230));
    global.tavelo_pause = 0;
    global.text_visible = 1;
    frame();
    EXPECT_GT(ink(aqua, 100, 150), 0);
}

TEST_F(ButtonRender, AtLevelTwoACropLeavesTheCaptionWholeAndMovesIt) {
    button_story();
    const TableRow b = row(e->ds_button, "b");
    b.set(ent_trans_top, 20);  // a wipe 20 pixels into the sprite
    b.set(ent_trans_height, -20);
    const double ty = b.num(button_text_yorig);
    plat::draw_set_font(font);
    const int ch = plat::string_height("W");
    frame();
    // Level 0: the caption is cut with the sprite.
    EXPECT_EQ(ink(yellow, 100, 120), 0);
    EXPECT_GT(ink(yellow, 120, 150), 0);
    EXPECT_EQ(ink(yellow, 150, 200), 0);
    global.tavelo_renderlevel = renderlevel_legacy;
    frame();
    // Level 2: whole, drawn from the cropped corner, so it moved down by the crop.
    EXPECT_EQ(ink(yellow, 100, int(120 + ty)), 0);
    EXPECT_GT(ink(yellow, int(150), int(120 + ty + ch)), 0);
    EXPECT_TRUE(plat::surface_exists(b.get(button_text_surf).as_int()));  // kept, not drawn
    // Back at rest the two levels draw the caption in the same place.
    b.set(ent_trans_top, 0);
    b.set(ent_trans_height, 0);
    frame();
    const int legacy_top = first_ink_row(yellow);
    global.tavelo_renderlevel = renderlevel_full;
    frame();
    EXPECT_NEAR(first_ink_row(yellow), legacy_top, 1);
}

TEST_F(ButtonRender, LogButtonsFollowTheOverlaySizeAndTakeInputOnlyWhileTheBacklogShows) {
    ASSERT_NE(start(), nullptr);
    const int w = plat::overlay_width(), hgt = plat::overlay_height();
    plat::with_instance(log, [&] {
        tavelo_log_button_create_ext("close", "W", idle, hover, select, -1, -1, w / 2.0,
                                     hgt / 2.0, 0, -1, -1, 0, font, yellow, snd_hover,
                                     snd_select, 0);
    });
    global.log_alpha = 1;
    global.log_visible = 1;
    frame();
    const TableRow b = row(global.ds_log_button, "close");
    EXPECT_EQ(b.num(ent_drawn_x), w / 2.0 - 100);
    plat::overlay_set_size(w * 2, hgt);
    frame();
    EXPECT_EQ(b.num(ent_drawn_x), w - 100);  // on the centre line, the same size
    EXPECT_EQ(b.num(ent_drawn_xscale), 1);
    plat::overlay_set_size(0, 0);
    frame();
    // A click in overlay coordinates goes to the backlog object, not to the engine object.
    const auto [wx, wy] = std::pair{plat::window_width() / 2, plat::window_height() / 2};
    h->input_next("pointer_move " + std::to_string(wx) + " " + std::to_string(wy));
    frame();
    EXPECT_EQ(log->button_hover, Value("close"));
    EXPECT_EQ(log->mouse_hover, 1);
    press();
    frame();
    release();
    global.log_alpha = 0.5;  // fading: still taking input
    frame();
    EXPECT_EQ(log->button_result, Value("close"));
    EXPECT_EQ(e->button_result, Value(-1));
    plat::with_instance(log, [] {
        EXPECT_EQ(tavelo_get_log_button(0), Value("close"));
        tavelo_log_button_clear();
        EXPECT_EQ(tavelo_get_log_button(), Value(-1));
    });
    // Fully hidden: no input at all.
    global.log_alpha = 0;
    log->button_hover = -1;
    h->input_next("pointer_move " + std::to_string(wx + 3) + " " + std::to_string(wy));
    frame();
    EXPECT_EQ(log->button_hover, Value(-1));
}

TEST_F(ButtonRender, TheStateTweenRestartsFromWhereItIsAndARotatedRowTakesNoPointer) {
    ASSERT_NE(start(), nullptr);
    // Hover moves the button 100 pixels right over 1 s (linear).
    Chooser::script = [this] {
        if (tavelo_event()) {
            tavelo_button_create_transformed("b", "W", idle, hover, select, 100, 100, 0, font,
                                             yellow, 100, 0, 1, fuchsia, 0, 0, 1, aqua, 1, -4, 0);
            story::wait(1000);
        }
    };
    run_to(1);
    const TableRow b = row(e->ds_button, "b");
    move(150, 120);
    frame();
    EXPECT_DOUBLE_EQ(b.num(ent_x), 125);  // a quarter of the way
    EXPECT_DOUBLE_EQ(b.num(ent_drawn_x), 100);  // placed from the values before the tween
    frame();
    EXPECT_DOUBLE_EQ(b.num(ent_x), 150);
    // Hover ends half-way: the idle tween starts from 150, not from the hover start.
    move(600, 600);
    frame();
    EXPECT_DOUBLE_EQ(b.num(ent_start_x), 150);
    EXPECT_DOUBLE_EQ(b.num(ent_x), 150 + (100 - 150) * 0.25);
    // Any rotation shuts the pointer out, but a keyboard hover still shows.
    b.set(ent_rot, 0.5);
    move(150, 120);
    frame();
    EXPECT_EQ(e->button_hover, Value(-1));
    EXPECT_EQ(e->mouse_hover, 0);
    plat::with_instance(e, [] { tavelo_button_nav(1); });
    frame();
    EXPECT_EQ(e->button_hover, Value("b"));
    EXPECT_EQ(b.num(button_state), state_hover);
}

TEST_F(ButtonRender, ALostCaptionSurfaceComesBackInTheNextPass) {
    button_story();
    frame();
    const int before = ink(yellow, 100, 150);
    ASSERT_GT(before, 0);
    plat::surfaces_mark_lost();
    frame();
    EXPECT_EQ(ink(yellow, 100, 150), before);
    EXPECT_TRUE(plat::surface_exists(row(e->ds_button, "b").get(button_text_surf).as_int()));
}

}  // namespace
