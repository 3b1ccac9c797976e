// The text renderers on rows laid out with the text layout, drawn into a display-sized surface.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/columns.h"
#include "engine/core/config.h"
#include "engine/motion/deform.h"
#include "engine/text/renderers.h"
#include "engine/text/typewriter.h"
#include "platform/draw.h"
#include "platform/input.h"
#include "tests/text/text_fixture.h"

namespace {

using namespace text_test;
using plat::Value;

// These tests call the renderer directly. A draw types and paints the rows, and h.run passes the
// time between draws, so a test decides how many frames the typewriter gets.
class TextRender : public TextFixture {
protected:
    void SetUp() override {
        TextFixture::SetUp();
        target = plat::surface_create(640, 360);
        // Fast enough that type_out needs few frames; tests about the typing itself set their own
        // speed.
        global.text_speed = 1000;
    }
    // A dialogue row as a create leaves it: laid out, at (x, y), untinted.
    int text_row(const std::string& text, double x, double y, const std::string& name = "A") {
        const int r = add_row(e->ds_text, name);
        for (int c = ent_anim_col1; c <= ent_anim_col1 + 3; ++c)
            plat::grid_set(e->ds_text, c, r, colour_white);
        // These are factors, so 1 is neutral; a single 0 among the scales or alphas would make the
        // text invisible.
        for (int c : {ent_xscale, ent_yscale, ent_alpha, ent_trans_xscale, ent_trans_yscale,
                      ent_trans_alpha, ent_offset_xscale, ent_offset_yscale, ent_fade_alpha,
                      ent_anim_xscale, ent_anim_yscale, ent_anim_alpha})
            plat::grid_set(e->ds_text, c, r, 1);
        // With -1 in the handle columns the row has no replace fade, animation, deformation or
        // shader running.
        for (int c : {ent_fade_surf, ent_anim_script, ent_def_script, ent_shader, ent_def_surf,
                      ent_def_fade_surf})
            plat::grid_set(e->ds_text, c, r, -1);
        // Each row starts with the same id; a test that looks up several rows gives them ids of
        // their own.
        plat::grid_set(e->ds_text, ent_id, r, "t");
        plat::grid_set(e->ds_text, ent_x, r, x);
        plat::grid_set(e->ds_text, ent_y, r, y);
        const int s = lay(e->ds_text, r, text, 1000, name);
        plat::grid_set(e->ds_text, ent_width, r, plat::surface_get_width(s));
        plat::grid_set(e->ds_text, ent_height, r, plat::surface_get_height(s));
        return r;
    }
    // Clearing to opaque black first means that the pixel counts see this draw alone.
    void draw(double highlight = 0) {
        plat::surface_set_target(target);
        plat::draw_clear_alpha(0, 1);
        plat::with_instance(e, [&] { sys_layer_draw_text(highlight); });
        plat::surface_reset_target();
    }
    // Draws until the row is typed out (at most n frames).
    void type_out(int r, int n = 200) {
        // The limit on frames makes a typewriter that is stuck fail the test's checks instead of
        // looping for ever.
        for (int i = 0; i < n && num(e->ds_text, r, text_char_index) <
                                     num(e->ds_text, r, text_char_count);
             ++i) {
            draw();
            h.run(1);
        }
    }
    // Looks at the red channel alone, so white glyphs count and blue ones do not. The right and
    // bottom edges are left out.
    int lit(int x1, int y1, int x2, int y2) {
        int n = 0;
        for (int x = x1; x < x2; ++x)
            for (int y = y1; y < y2; ++y) n += (plat::surface_getpixel(target, x, y) & 0xFF) > 100;
        return n;
    }
    int target = -1;
};

TEST_F(TextRender, ALostSurfaceIsRebuiltWithItsTypedPartAndKeepsASecondPrefixMark) {
    // The layout removes the prefix up to the first mark and leaves "A||B hello". If a rebuild
    // stripped that string again, only "B hello" would remain.
    const int r = text_row("Amarel||A||B hello", 20, 30);
    type_out(r);
    plat::grid_set(e->ds_text, text_done, r, 1);  // as the text's action marks it
    draw();
    const int before = lit(0, 0, 640, 360);
    // Guards the comparison at the end, which two empty frames would also pass.
    ASSERT_GT(before, 0);
    const std::string laid = str(e->ds_text, r, text_string);
    const double index = num(e->ds_text, r, text_char_index);
    // Surfaces can vanish at any time, and freeing this one behind the renderer's back has the
    // same effect.
    plat::surface_free(int(num(e->ds_text, r, text_surf)));
    draw();
    EXPECT_TRUE(plat::surface_exists(int(num(e->ds_text, r, text_surf))));
    EXPECT_EQ(str(e->ds_text, r, text_string), laid);  // "A||B hello", no second strip
    EXPECT_EQ(num(e->ds_text, r, text_char_index), index);
    EXPECT_EQ(num(e->ds_text, r, text_done), 1);  // the waiting action cannot complete twice
    EXPECT_EQ(lit(0, 0, 640, 360), before);       // all of it retyped in the same frame
}

TEST_F(TextRender, ATextPastTheLargestSurfaceIsClippedAndStillTypesToItsEnd) {
    const int limit = plat::surface_max_size();
    ASSERT_GT(limit, 0);
    // Twenty glyphs more than the limit holds: with a limit of 16384 and glyphs 10 wide, 1658
    // letters would need 16580 pixels.
    const int r = text_row(std::string(static_cast<size_t>(limit / adv) + 20, 'a'), 0, 0);
    const int s = int(num(e->ds_text, r, text_surf));
    ASSERT_TRUE(plat::surface_exists(s));
    EXPECT_EQ(plat::surface_get_width(s), limit);
    // Speed 0 types the whole line in a single draw, including the letters beyond the clipped
    // edge, which leave no pixels but must still be counted.
    global.text_speed = 0;
    draw();
    EXPECT_EQ(num(e->ds_text, r, text_char_index), num(e->ds_text, r, text_char_count));
    // The clipped surface is narrower than the text. Taking that for a lost surface would lay the
    // row out again and start the typing over.
    EXPECT_EQ(num(e->ds_text, r, text_surf), s);  // typed, not laid out again
    EXPECT_GT(lit(0, 0, 640, 40), 0);
}

TEST_F(TextRender, ALostSurfaceComesBackTypedWhileTheEngineIsPaused) {
    const int r = text_row("hello there", 20, 30);
    type_out(r);
    draw();
    const int before = lit(0, 0, 640, 360);
    ASSERT_GT(before, 0);
    const double index = num(e->ds_text, r, text_char_index);
    // The pause comes before the loss, so the rebuild has to retype the glyphs in a frame in which
    // ordinary typing stands still.
    global.tavelo_pause = 1;
    plat::surface_free(int(num(e->ds_text, r, text_surf)));
    draw();
    EXPECT_EQ(lit(0, 0, 640, 360), before);
    EXPECT_EQ(num(e->ds_text, r, text_char_index), index);

    // Half typed: the typed part comes back, and typing itself stays paused.
    global.text_speed = 25;
    // Placed at y 200, so counting from y 190 down leaves out the first text.
    const int r2 = text_row("abcdefghijklmnop", 20, 200, "B");
    global.tavelo_pause = 0;
    for (int i = 0; i < 12; ++i) {
        draw();
        h.run(1);
    }
    const double half = num(e->ds_text, r2, text_char_index);
    // Both bounds are needed: with nothing typed or everything typed, the paused rebuild would not
    // be tested on a partial line.
    ASSERT_GT(half, 0);
    ASSERT_LT(half, num(e->ds_text, r2, text_char_count));
    draw();
    const int typed = lit(0, 190, 640, 360);
    ASSERT_GT(typed, 0);
    global.tavelo_pause = 1;
    plat::surface_free(int(num(e->ds_text, r2, text_surf)));
    // Time passes between these draws, so typing that ignored the pause would move the index on.
    for (int i = 0; i < 3; ++i) {
        draw();
        h.run(1);
    }
    EXPECT_EQ(num(e->ds_text, r2, text_char_index), half);
    EXPECT_EQ(lit(0, 190, 640, 360), typed);
}

TEST_F(TextRender, PlacementTintAndTheTextLayerAlpha) {
    const int r = text_row("WWWW", 100, 50);
    type_out(r);
    draw();
    EXPECT_EQ(num(e->ds_text, r, ent_drawn_x), 100);
    EXPECT_EQ(num(e->ds_text, r, ent_drawn_y), 50);
    EXPECT_GT(lit(100, 50, 100 + int(4 * adv), 50 + int(wh)), 0);
    // Nothing may be drawn left of the text's place.
    EXPECT_EQ(lit(0, 0, 99, 360), 0);
    // A blue tint takes the red away from white glyphs.
    for (int c = ent_anim_col1; c <= ent_anim_col1 + 3; ++c)
        plat::grid_set(e->ds_text, c, r, 0xFF0000);
    draw();
    // The tint multiplies: white times pure blue has a red channel of 0, which is what lit()
    // measures.
    EXPECT_EQ(lit(100, 50, 100 + int(4 * adv), 50 + int(wh)), 0);
    for (int c = ent_anim_col1; c <= ent_anim_col1 + 3; ++c)
        plat::grid_set(e->ds_text, c, r, colour_white);
    global.text_alpha = 0;
    draw();
    EXPECT_EQ(lit(0, 0, 640, 360), 0);
    global.text_alpha = 1;
    // Outside any event the layer is skipped altogether: the new x of 300 does not even reach the
    // drawn place, which stays 100.
    e->event_current = -1;
    plat::grid_set(e->ds_text, ent_x, r, 300);
    draw();
    // Put back before the checks, so later code finds the event as it was.
    e->event_current = 0;
    EXPECT_EQ(lit(0, 0, 640, 360), 0);
    EXPECT_EQ(num(e->ds_text, r, ent_drawn_x), 100);
}

TEST_F(TextRender, AReleaseOverALinkPerformsItsEventOnceAndARotatedTextHasNone) {
    const int r = text_row("x [link=ev_other,ev_user2]go[/link] [link=ev_other,ev_user3]no[/link]",
                           100, 50);
    type_out(r);
    // Tags take no width, so "go" starts after "x" and a space, two glyphs in. The extra 2 pixels
    // and half the line height put the point inside the "g".
    const double lx = 100 + 2 * adv + 2, ly = 50 + wh / 2;
    const auto [wx, wy] = h.window_point(lx, ly);
    // Input works in window coordinates, so the point is converted from those of the display
    // first.
    h.input(h.frame(), "pointer_move " + std::to_string(int(wx)) + " " + std::to_string(int(wy)));
    h.run(1);
    draw();
    EXPECT_EQ(e->mouse_hover, 1);
    // Hovering marks the link but does not perform its event.
    EXPECT_EQ(e->user_events[2], 0);
    h.input(h.frame(), "pointer_down left");
    h.run(1);
    h.input(h.frame(), "pointer_up left");
    h.run(1);
    // The release lasts only for this frame, so the draw must follow before another h.run.
    ASSERT_TRUE(plat::pointer_released(plat::pointer_left));
    draw();
    EXPECT_EQ(e->user_events[2], 1);
    EXPECT_EQ(e->user_events[3], 0);
    // Rotated by its row: not clickable.
    plat::grid_set(e->ds_text, ent_rot, r, 5);
    // Set back by hand, so that a 1 afterwards could only come from the next draw.
    e->mouse_hover = 0;
    draw();
    EXPECT_EQ(e->mouse_hover, 0);
    // No frame has passed since the release, so a link that was still clickable would have
    // performed its event a second time.
    EXPECT_EQ(e->user_events[2], 1);
    // Hidden text layer: no hover either.
    plat::grid_set(e->ds_text, ent_rot, r, 0);
    global.text_visible = 0;
    draw();
    global.text_visible = 1;
    EXPECT_EQ(e->mouse_hover, 0);
}

TEST_F(TextRender, AfterAnEventAddsARowEveryRowIsTypedOnceInTheFrame) {
    global.text_speed = 60;  // one typing step a frame
    // Finds the row by id on each call, because the sort in the hook moves rows to other numbers;
    // -1 stands for a missing row.
    auto index_of = [&](const char* id) {
        const int r = plat::grid_find_row(e->ds_text, ent_id, Value(id));
        return r < 0 ? -1.0 : num(e->ds_text, r, text_char_index);
    };
    const int ev = text_row("a[event=ev_other,ev_user1]bcd", 10, 10);
    plat::grid_set(e->ds_text, ent_id, ev, "ev");
    const int other = text_row("hello", 10, 100);
    plat::grid_set(e->ds_text, ent_id, other, "other");
    // The event adds a text in front of the others (a larger depth sorts it first).
    e->user_hook = [&](int) {
        const int n = text_row("new", 10, 200);
        plat::grid_set(e->ds_text, ent_id, n, "new");
        // Depth 5 puts the new row at 0 and moves the others down by one while the renderer is
        // working through them. A plain count over row numbers would then type one of them twice.
        plat::grid_set(e->ds_text, ent_z, n, 5);
        sys_grid_sort_depth(e->ds_text);
    };
    draw();
    h.run(1);
    EXPECT_EQ(index_of("ev"), 1);
    draw();  // types the tag: the event runs
    h.run(1);
    e->user_hook = nullptr;
    ASSERT_EQ(e->user_events[1], 1);
    // The index counts the characters of tags as well: 1 for "a" and 25 for the tag make 26.
    EXPECT_EQ(index_of("ev"), 26);    // the tag, not one character more
    EXPECT_EQ(index_of("other"), 2);  // once in each frame
    EXPECT_EQ(index_of("new"), 1);    // typed in the frame it came
    EXPECT_EQ(plat::grid_height(e->ds_text), 3);
    // And once in the next frame.
    draw();
    EXPECT_EQ(index_of("ev"), 27);
    EXPECT_EQ(index_of("other"), 3);
    EXPECT_EQ(index_of("new"), 2);
}

TEST_F(TextRender, ADeformedTextKeepsItsLinksAtTheReducedLevelOnly) {
    const int r = text_row("x [link=ev_other,ev_user2]go[/link]", 100, 50);
    type_out(r);
    plat::with_instance(e, [&] {
        // Started after the typing is complete, so the link is already there and only the
        // deformation can make a difference.
        sys_deform_init(e->ds_text, r, Value(plat::script_ref(def_wave)), 1, 1, 0, 0);
    });
    const auto [wx, wy] = h.window_point(100 + 2 * adv + 2, 50 + wh / 2);
    h.input(h.frame(), "pointer_move " + std::to_string(int(wx)) + " " + std::to_string(int(wy)));
    h.run(1);
    // The pointer rests on the link, so hover here depends only on how the row is drawn.
    global.tavelo_renderlevel = renderlevel_reduced;
    e->mouse_hover = 0;
    draw();
    EXPECT_EQ(e->mouse_hover, 1);
    e->mouse_hover = 0;
    // The same row and the same level through the legacy renderer, where the link gives no hover.
    plat::with_instance(e, [] { sys_layer_draw_text_legacy(); });
    global.tavelo_renderlevel = renderlevel_full;
    EXPECT_EQ(e->mouse_hover, 0);
}

TEST_F(TextRender, DuringAReplaceTheOldSurfaceIsDrawnOverTheNewAtTheRemainder) {
    const int r = text_row("WWWW", 0, 0);
    type_out(r);
    const int old = plat::surface_create(200, 100);
    plat::surface_set_target(old);
    // A full blue area larger than the four glyphs, so some of its pixels have nothing of the new
    // text under them.
    plat::draw_clear_alpha(0xFF0000, 1);  // opaque blue
    plat::surface_reset_target();
    plat::grid_set(e->ds_text, ent_fade_surf, r, old);
    // The new text is a quarter in, so the old surface is drawn at 1 - 0.25 = 0.75.
    plat::grid_set(e->ds_text, ent_fade_alpha, r, 0.25);
    draw();
    const std::uint32_t inside = plat::surface_getpixel(target, 150, 50);  // old surface only
    // 255 * 0.75 is 191.25 over black; the tolerance allows for rounding in the blend.
    EXPECT_NEAR(int((inside >> 16) & 0xFF), 191, 3);
    EXPECT_EQ(int(inside & 0xFF), 0);
    // Both tinted alike: a red tint removes the old surface's blue.
    for (int c = ent_anim_col1; c <= ent_anim_col1 + 3; ++c)
        plat::grid_set(e->ds_text, c, r, 0x0000FF);
    draw();
    EXPECT_EQ(int((plat::surface_getpixel(target, 150, 50) >> 16) & 0xFF), 0);
}

}  // namespace
