// Textboxes driven as a story (0.25 s frames) and read back from a display-sized surface into
// which the engine object's whole draw runs.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/table_row.h"
#include "engine/motion/deform.h"
#include "engine/motion/ease.h"
#include "engine/motion/transition.h"
#include "engine/entity/entity_ops.h"
#include "engine/tavelo.h"
#include "engine/text/renderers.h"
#include "platform/draw.h"
#include "tests/core/story_fixture.h"

namespace {

using plat::Value;

// Colours hold red in the low byte and blue in the third, so red is 0x0000FF and blue 0xFF0000.
constexpr int red = 0x0000FF, blue = 0xFF0000;

struct Rgb {
    int r, g, b;
};
// Unpacks in that same byte order and drops the top byte: 0xFF0000 gives r 0, g 0, b 255.
Rgb rgb(std::uint32_t p) { return {int(p & 0xFF), int((p >> 8) & 0xFF), int((p >> 16) & 0xFF)}; }

// play() installs the script, starts the story and takes the first steps. run() can then add more,
// and draw() must come before at(), which reads whatever the last draw left on the surface.
class Textbox : public StoryTest {
protected:
    // Runs the events given (each a list of calls), then a long wait, recording the event
    // current at the end of every step.
    void play(std::vector<std::function<void()>> events, int steps) {
        // The events are copied into the script because it still runs in later run() calls, after
        // play() has returned and its parameter is gone. What the events capture by reference must
        // live as long as the test body.
        Story::script = [events] {
            for (const auto& ev : events)
                if (tavelo_event()) ev();
            // Gives the story an event to rest in after the last one given, so left_at() can see
            // that one end.
            if (tavelo_event()) story::wait(1000);
        };
        e = start();
        ASSERT_NE(e, nullptr);
        surf = plat::surface_create(int(global.display_width), int(global.display_height));
        run(steps);
    }
    // Entries add up over calls: event_after[i] is the event current after step i + 1, counted
    // from the start of play().
    void run(int steps) {
        for (int i = 0; i < steps; ++i) {
            run_to(story::step + 1);
            event_after.push_back(e->event_current);
        }
    }
    // draw() leaves its level in a global, which would otherwise carry over into the next test.
    void TearDown() override {
        global.tavelo_renderlevel = renderlevel_full;
        StoryTest::TearDown();
    }
    // Clearing to opaque black makes a pixel's channel equal to colour times alpha, so red at 0.5
    // reads about 128. The target is reset afterwards so that later drawing does not land on the
    // test surface.
    void draw(int level = renderlevel_full) {
        global.tavelo_renderlevel = level;
        plat::surface_set_target(surf);
        plat::draw_clear_alpha(0, 1);
        plat::with_instance(e, [] { tavelo_object_draw(0, 0, 1, 0); });
        plat::surface_reset_target();
    }
    Rgb at(int x, int y) { return rgb(plat::surface_getpixel(surf, x, y)); }
    // Looks the id up afresh on each call, so no row number is kept while rows are added or
    // removed.
    TableRow row(const std::string& id) {
        return {e->ds_textbox, plat::grid_find_row(e->ds_textbox, ent_id, Value(id))};
    }
    // Returns the 1-based step at whose end the story had moved past the event, or -1 if it never
    // did. With 0, 0, 0, 1 recorded, left_at(0) is 4, which is 1 s of 0.25 s frames.
    int left_at(int event) const {
        for (size_t i = 0; i < event_after.size(); ++i)
            if (event_after[i] > event) return static_cast<int>(i) + 1;
        return -1;
    }
    static int sprite(int w, int h, int colour) { return plat::sprite_add_solid(w, h, colour, 1); }

    Story* e = nullptr;
    int surf = -1;
    std::vector<int> event_after;
};

TEST_F(Textbox, TheGamesFormEntersAtTwiceItsSizeWhileTheTransitionRuns) {
    const int spr = sprite(40, 20, red);
    play({[&] {
        tavelo_textbox_create_ext("tb", spr, origin_centre, origin_centre, 200, 150, 0,
                                  value_none, Value(plat::script_ref(trans_fade)), 1, 0);
        tavelo_textbox_modify_pos("tb", 200, 150, 0, 2, 0, 0);
    }},
         1);
    // The modify has no duration, so its scale is in the row after the first step, while the fade
    // still runs.
    EXPECT_EQ(row("tb").num(ent_xscale), 2);
    EXPECT_EQ(row("tb").num(ent_yscale), 2);
    EXPECT_EQ(row("tb").num(ent_xorig), 20);
    draw();
    // The origin (20, 10) is scaled as well: 200 - 20 * 2 = 160 and 150 - 10 * 2 = 130. The 80 x
    // 40 panel then ends at x 240 and y 170, which the pixel checks below probe from both sides.
    EXPECT_EQ(row("tb").num(ent_drawn_x), 160);
    EXPECT_EQ(row("tb").num(ent_drawn_y), 130);
    EXPECT_EQ(row("tb").num(ent_drawn_xscale), 2);
    // Only a quarter of the fade has passed, so the panel is dim and the check asks for some red,
    // not full red.
    EXPECT_GT(at(161, 131).r, 0);
    EXPECT_GT(at(238, 168).r, 0);
    EXPECT_EQ(at(242, 150).r, 0);
    EXPECT_EQ(at(200, 172).r, 0);
    run(5);
    EXPECT_EQ(left_at(0), 4);  // the create's 1 s transition, not the modify, held the event
    draw();
    EXPECT_EQ(at(200, 150).r, 255);
}

TEST_F(Textbox, ACreateAndReplaceInOneFrameCrossFadesFromTheCreatedSprite) {
    const int old_spr = sprite(20, 20, blue), new_spr = sprite(40, 10, red);
    play({[&] {
        tavelo_textbox_create("a", old_spr, 0, 0, 0, value_none, 0);
        tavelo_textbox_replace("a", new_spr, 1, ease_linear);
    }},
         1);
    EXPECT_EQ(row("a").num(ent_width), 40);
    EXPECT_EQ(row("a").num(ent_height), 10);
    // The row keeps the outgoing sprite here until the fade ends, when the cell goes back to -1.
    EXPECT_EQ(row("a").num(ent_fade_sprite), old_spr);
    EXPECT_EQ(row("a").num(ent_fade_alpha), 0.25);
    draw();
    // The new panel at 0.25, the old one whole on top at 0.75.
    EXPECT_NEAR(at(30, 5).r, 64, 3);
    // Only the old 20 x 20 sprite reaches y 15, since the new one is 10 high: 255 * 0.75 is about
    // 191.
    EXPECT_NEAR(at(10, 15).b, 191, 3);
    EXPECT_EQ(at(10, 15).r, 0);
    // Both sprites cover this point. The new one leaves 64 of red, and the old one over it at 0.75
    // lets a quarter through, about 16.
    EXPECT_NEAR(at(10, 5).r, 16, 3);
    EXPECT_NEAR(at(10, 5).b, 191, 3);
    run(4);
    EXPECT_EQ(left_at(0), 4);
    EXPECT_EQ(row("a").num(ent_fade_sprite), -1);
    draw();
    // This point lies below the new panel, so any blue here would be a remnant of the old sprite.
    EXPECT_EQ(at(10, 15).b, 0);
    EXPECT_EQ(at(10, 5).r, 255);
}

TEST_F(Textbox, AReplaceDuringAReplaceFadesFromTheSpriteShownThen) {
    const int a = sprite(10, 10, blue), b = sprite(10, 10, red), c = sprite(10, 10, 0x00FF00);
    play({[&] {
        tavelo_textbox_create("t", a, 0, 0, 0, value_none, 0);
        tavelo_textbox_replace("t", b, 1, ease_linear);
        tavelo_textbox_replace("t", c, 1, ease_linear);  // starts while the first one runs
    }},
         1);
    EXPECT_EQ(row("t").num(ent_sprite), c);
    // The first replace had already put b in the sprite cell, so the second takes b as its source
    // and a drops out.
    EXPECT_EQ(row("t").num(ent_fade_sprite), b);
    draw();
    EXPECT_EQ(at(5, 5).b, 0);  // the first fade source is no longer drawn
    EXPECT_GT(at(5, 5).r, 0);
    EXPECT_GT(at(5, 5).g, 0);
}

// The replace lasts 5 s, or 20 steps, and the test takes three, so only the skip can have finished
// it.
TEST_F(Textbox, AReplaceEndingInAnEventSkipLeavesNothingOfTheOldSprite) {
    const int old_spr = sprite(20, 20, blue), new_spr = sprite(20, 20, red);
    play({[&] {
              tavelo_textbox_create("a", old_spr, 0, 0, 0, value_none, 0);
              tavelo_textbox_replace("a", new_spr, 5, ease_linear);
          },
          [&] { story::wait(1000); }},
         1);
    ASSERT_EQ(row("a").num(ent_fade_sprite), old_spr);
    // Event 2 is the closing wait that play() adds after the two events given here.
    plat::with_instance(e, [] { tavelo_goto(2); });
    run(2);
    EXPECT_EQ(e->event_current, 2);
    EXPECT_EQ(row("a").num(ent_fade_sprite), -1);
    // A finished fade rests at alpha 1 with no source sprite, and a skipped one must end in the
    // same state.
    EXPECT_EQ(row("a").num(ent_fade_alpha), 1);
    draw();
    EXPECT_EQ(at(10, 10).r, 255);
    EXPECT_EQ(at(10, 10).b, 0);
}

TEST_F(Textbox, PanelFramesFollowTheEngineFrameCounter) {
    // Two frames: red, then blue.
    std::vector<std::uint8_t> px(2 * 4 * 4 * 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) {
            // The frames lie side by side in one 8 x 4 strip of four-byte pixels, so a row is 8
            // pixels long and x below 4 belongs to the first frame. Green stays 0 from the
            // vector's initial fill.
            std::uint8_t* p = &px[(y * 8 + x) * 4];
            p[0] = x < 4 ? 255 : 0;
            p[2] = x < 4 ? 0 : 255;
            p[3] = 255;
        }
    const int spr = plat::sprite_add_from_pixels(px.data(), 8, 4, 2, 0, 0);
    play({[&] { tavelo_textbox_create("p", spr, 0, 0, 0, value_none, 0); }}, 1);
    // The counter is set by hand with no story step before the draw, so the frame shown must be
    // picked at draw time.
    e->action_image_index = 0;
    draw();
    EXPECT_EQ(at(1, 1).r, 255);
    e->action_image_index = 1;
    draw();
    EXPECT_EQ(at(1, 1).b, 255);
    EXPECT_EQ(at(1, 1).r, 0);
}

TEST_F(Textbox, TheTextLayerAlphaAndAClearedObjectHideThePanel) {
    const int spr = sprite(20, 20, red);
    play({[&] { tavelo_textbox_create("a", spr, 10, 10, 0, value_none, 0); }}, 1);
    global.text_alpha = 0.5;
    global.text_visible = 1;
    plat::surface_set_target(surf);
    plat::draw_clear_alpha(0, 1);
    plat::with_instance(e, [] { sys_layer_draw_textbox(); });
    plat::surface_reset_target();
    EXPECT_NEAR(at(15, 15).r, 128, 3);
    global.text_alpha = 0;
    plat::surface_set_target(surf);
    plat::draw_clear_alpha(0, 1);
    plat::with_instance(e, [] { sys_layer_draw_textbox(); });
    plat::surface_reset_target();
    EXPECT_EQ(at(15, 15).r, 0);
    EXPECT_EQ(row("a").num(ent_drawn_x), 10);
    // While event_current is below 0 nothing is drawn and the drawn geometry stays.
    global.text_alpha = 1;
    // Moves the row so that a draw which did record geometry would change ent_drawn_x from 10 to
    // 100.
    row("a").set(ent_x, 100);
    e->event_current = -1;
    plat::surface_set_target(surf);
    plat::draw_clear_alpha(0, 1);
    plat::with_instance(e, [] { sys_layer_draw_textbox(); });
    plat::surface_reset_target();
    // Put back before the checks, so that the teardown does not run with a negative event.
    e->event_current = 0;
    EXPECT_EQ(at(15, 15).r, 0);
    EXPECT_EQ(row("a").num(ent_drawn_x), 10);
}

TEST_F(Textbox, ADeformedPanelIsAMeshAtLevelOneAndFlatAndFrozenAtLevelTwo) {
    const int spr = sprite(40, 40, red);
    play({[&] {
        tavelo_textbox_create("d", spr, 20, 20, 0, value_none, 0);
        tavelo_textbox_deform_start("d", Value(plat::script_ref(def_wave)), 1, 1, 0);
    }},
         1);
    draw(renderlevel_reduced);
    // The row holds the handle of the surface used for the deformation, and its width matches the
    // 40-pixel panel.
    const Value surf_cell = row("d").get(ent_def_surf);
    ASSERT_TRUE(surf_cell.is_number() && surf_cell.num() > 0);
    EXPECT_TRUE(plat::surface_exists(surf_cell.as_int()));
    EXPECT_EQ(plat::surface_get_width(surf_cell.as_int()), 40);
    EXPECT_GT(at(40, 40).r, 0);
    // No story step runs between the two draws, so only the second draw could move the timer.
    const double timer = row("d").num(ent_def_timer);
    draw(renderlevel_legacy);
    EXPECT_EQ(row("d").num(ent_def_timer), timer);
    // The flat panel covers 20 to 59 on both axes, so points just inside two opposite corners are
    // full red and x 61 is empty.
    EXPECT_EQ(at(21, 21).r, 255);
    EXPECT_EQ(at(58, 58).r, 255);
    EXPECT_EQ(at(61, 40).r, 0);
}

TEST_F(Textbox, DestroyAllRemovesEveryRowAndReleasesTheirSurfaces) {
    const int spr = sprite(10, 10, red);
    int work = -1;
    play({[&] {
              tavelo_textbox_create("a", spr, 0, 0, 0, value_none, 0);
              tavelo_textbox_create("b", spr, 0, 0, 1, value_none, 0);
          },
          [&] {
              // The event body runs again in each step while the event is current. Without this
              // guard every pass would create another surface and overwrite the handle in the row.
              if (work < 0) {
                  work = plat::surface_create(4, 4);
                  // Plants a surface in the row without starting a deformation, so the test can
                  // tell whether removing the row frees it.
                  row("b").set(ent_def_surf, work);
              }
              tavelo_textbox_destroy(id_all, Value(plat::script_ref(trans_fade)), 0.5);
          }},
         4);
    // The creates take step 1 and the 0.5 s destroy takes steps 2 and 3.
    EXPECT_EQ(left_at(1), 3);
    EXPECT_EQ(plat::grid_height(e->ds_textbox), 0);
    // The table itself must outlive its rows, as later creates add to it.
    EXPECT_TRUE(plat::grid_exists(e->ds_textbox));
    EXPECT_FALSE(plat::surface_exists(work));
}

TEST_F(Textbox, AnUnknownIdCompletesAtOnceAndDirectModifyDoesNothing) {
    const int spr = sprite(10, 10, red);
    play({[&] { tavelo_textbox_create("a", spr, 5, 5, 0, value_none, 0); },
          [&] {
              tavelo_textbox_replace("nope", spr, 5);
              tavelo_textbox_modify_pos("nope", 0, 0, 0, 3, 0, 5);
              tavelo_textbox_destroy("nope", value_none, 5);
          }},
         2);
    // Each call asks for 5 s, which would hold the event for 20 steps. Leaving at step 2 shows
    // that none of them waited.
    EXPECT_EQ(left_at(1), 2);
    plat::with_instance(e, [] { tavelo_textbox_modify_direct("nope", 1, 1, 1, 1, 1, 1); });
    EXPECT_EQ(row("a").num(ent_x), 5);
}

}  // namespace

namespace {

// Each built-in transition entering over 2 s on a 40 x 20 red panel at (200, 150), seen at its
// start (0.25 s in), its middle (1 s in) and its end. At the middle the panel covers `box`
// (left, top, right, bottom) at `alpha`, and `clear` is a point it no longer covers.
struct TransitionCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    plat::ScriptFn script;
    // Right and bottom are exclusive: 200 to 240 means pixels 200 to 239.
    int box[4];
    double alpha;
    int clear[2];
};

class TransitionPixels : public Textbox, public testing::WithParamInterface<TransitionCase> {};

TEST_P(TransitionPixels, StartMiddleAndEndAsDrawn) {
    const TransitionCase& c = GetParam();
    const int spr = sprite(40, 20, red);
    play({[&] { tavelo_textbox_create("tb", spr, 200, 150, 0, Value(plat::script_ref(c.script)), 2); }},
         1);
    draw();
    // One eighth of the 2 s has passed. A linear fade gives 255 / 8, about 32, so the limit of 48
    // admits a faint panel as well as one that has not reached the centre.
    EXPECT_LT(at(220, 160).r, 48) << "start: still outside";

    run(3);
    draw();
    const int mx = (c.box[0] + c.box[2]) / 2, my = (c.box[1] + c.box[3]) / 2;
    EXPECT_NEAR(at(mx, my).r, 255 * c.alpha, 10) << "middle, inside";
    EXPECT_NEAR(at(c.box[0] + 2, c.box[1] + 2).r, 255 * c.alpha, 20) << "middle, corner";
    // With exclusive far edges, -3 is the third pixel in from the corner, matching +2 at the near
    // corner.
    EXPECT_NEAR(at(c.box[2] - 3, c.box[3] - 3).r, 255 * c.alpha, 20) << "middle, far corner";
    EXPECT_LT(at(c.clear[0], c.clear[1]).r, 10) << "middle, uncovered";

    run(4);
    draw();
    // 1 + 3 + 4 steps make the full 2 s, so the create holds its event for exactly the
    // transition's time.
    EXPECT_EQ(left_at(0), 8);
    for (auto [x, y] : {std::pair{220, 160}, {201, 151}, {238, 168}})
        EXPECT_EQ(at(x, y).r, 255) << "end, inside " << x << "," << y;
    for (auto [x, y] : {std::pair{197, 160}, {243, 160}, {220, 147}, {220, 173}})
        EXPECT_EQ(at(x, y).r, 0) << "end, outside " << x << "," << y;
}

// The boxes follow from the final rectangle 200, 150, 240, 170 at half progress. A slide is half a
// panel away: slide_up sits 10 lower, at 160 to 180. A wipe shows half the panel at full alpha.
// zoom_out is at 1.5 times the size, 60 x 30, and spin_out is that same size turned half round the
// origin, so it spans 200 - 60 to 200 and 150 - 30 to 150.
INSTANTIATE_TEST_SUITE_P(
    BuiltIns, TransitionPixels,
    testing::Values(
        TransitionCase{"fade", trans_fade, {200, 150, 240, 170}, 0.5, {250, 160}},
        TransitionCase{"slide_up", trans_slide_up, {200, 160, 240, 180}, 0.5, {220, 155}},
        TransitionCase{"slide_down", trans_slide_down, {200, 140, 240, 160}, 0.5, {220, 165}},
        TransitionCase{"slide_left", trans_slide_left, {220, 150, 260, 170}, 0.5, {210, 160}},
        TransitionCase{"slide_right", trans_slide_right, {180, 150, 220, 170}, 0.5, {230, 160}},
        // Half size, half a turn about the origin (the top-left corner).
        TransitionCase{"spin_in", trans_spin_in, {180, 140, 200, 150}, 0.5, {220, 160}},
        TransitionCase{"spin_out", trans_spin_out, {140, 120, 200, 150}, 0.5, {220, 160}},
        TransitionCase{"wipe_up", trans_wipe_up, {200, 160, 240, 170}, 1, {220, 155}},
        TransitionCase{"wipe_down", trans_wipe_down, {200, 150, 240, 160}, 1, {220, 165}},
        TransitionCase{"wipe_left", trans_wipe_left, {220, 150, 240, 170}, 1, {210, 160}},
        TransitionCase{"wipe_right", trans_wipe_right, {200, 150, 220, 170}, 1, {230, 160}},
        TransitionCase{"zoom_in", trans_zoom_in, {200, 150, 220, 160}, 0.5, {230, 165}},
        TransitionCase{"zoom_out", trans_zoom_out, {200, 150, 260, 180}, 0.5, {270, 160}}),
    [](const testing::TestParamInfo<TransitionCase>& i) { return std::string(i.param.name); });

}  // namespace
