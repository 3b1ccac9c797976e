// The prompt renderers on prompt and text rows written as their actions leave them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/core/columns.h"
#include "engine/core/config.h"
#include "engine/motion/anim.h"
#include "engine/motion/deform.h"
#include "engine/motion/keyframes/animations.h"
#include "engine/text/prompt_renderer.h"
#include "engine/text/renderers.h"
#include "engine/text/text_renderer.h"
#include "platform/draw.h"
#include "tests/text/text_fixture.h"

namespace {

using namespace text_test;
using plat::Value;

// Draws one prompt row over hand-written text rows and checks where it lands, which sprite it
// shows and what the renderer writes back. text sets a pen position and typing progress without
// laying out any glyphs, prompt adds the row under test, and draw runs one frame of the prompt
// layer into a cleared surface. The renderer derives the mode from the typing progress, the pause
// and the automatic setting, and can draw the same prompt several times in a frame, once for each
// matching text. Checks go through at for pixels and p for prompt cells.
constexpr int red = 0x0000FF, blue = 0xFF0000;

class PromptRender : public TextFixture {
protected:
    void SetUp() override {
        TextFixture::SetUp();
        target = plat::surface_create(1280, 720);
        // The wait and automatic sprites differ in colour, so a single pixel tells which one was
        // drawn.
        wait_spr = plat::sprite_add_solid(32, 32, red, 1);
        auto_spr = plat::sprite_add_solid(32, 32, blue, 1);
    }
    void TearDown() override {
        // The automatic setting is global and would otherwise carry over into the next test.
        global.text_auto = 0;
        TextFixture::TearDown();
    }
    // A text whose pen stands at (px, py) with `typed` of `count` characters typed.
    int text(const std::string& name, double x, double y, double px, double py, int typed,
             int count) {
        // Equal typed and count values mean a finished line; a smaller typed value means the line
        // is still typing.
        const int r = sys_grid_append(e->ds_text);
        const plat::Handle t = e->ds_text;
        plat::grid_set(t, ent_id, r, std::string("t").append(std::to_string(r)));
        plat::grid_set(t, ent_name, r, name);
        plat::grid_set(t, ent_x, r, x);
        plat::grid_set(t, ent_y, r, y);
        for (int c : {ent_xscale, ent_yscale, ent_offset_xscale, ent_offset_yscale})
            plat::grid_set(t, c, r, 1);
        plat::grid_set(t, text_char_x, r, px);
        plat::grid_set(t, text_char_y, r, py);
        plat::grid_set(t, text_char_index, r, typed);
        plat::grid_set(t, text_char_count, r, count);
        return r;
    }
    // The game's prompt: follows the typing point, no active sprite.
    int prompt(const Value& trigger, double x = prompt_pos_follow, double y = prompt_pos_follow) {
        const plat::Handle t = e->ds_prompt;
        const int r = sys_grid_append(t);
        plat::grid_set(t, ent_id, r, "prompt");
        plat::grid_set(t, ent_sprite_auto, r, auto_spr);
        plat::grid_set(t, prompt_sprite_wait, r, wait_spr);
        plat::grid_set(t, prompt_sprite_active, r, value_none);
        plat::grid_set(t, prompt_trigger, r, trigger);
        // Starts in a mode that the tests without automatic play do not expect, so a mode written
        // by the renderer shows up.
        plat::grid_set(t, prompt_mode, r, prompt_mode_auto);
        plat::grid_set(t, ent_width, r, 32);
        plat::grid_set(t, ent_height, r, 32);
        plat::grid_set(t, ent_x, r, x);
        plat::grid_set(t, ent_y, r, y);
        // The origin is the centre of the 32 pixel sprite: an anchor at 200 covers pixels 184 to
        // 215.
        plat::grid_set(t, ent_xorig, r, 16);
        plat::grid_set(t, ent_yorig, r, 16);
        for (int c : {ent_xscale, ent_yscale, ent_alpha, ent_trans_xscale, ent_trans_yscale,
                      ent_trans_alpha, ent_offset_xscale, ent_offset_yscale, ent_fade_alpha,
                      ent_anim_xscale, ent_anim_yscale, ent_anim_alpha})
            plat::grid_set(t, c, r, 1);
        // White corners leave the sprite colours unchanged, which the exact pixel comparisons
        // need.
        for (int c = ent_col1; c <= ent_col4; ++c) plat::grid_set(t, c, r, colour_white);
        for (int c : {ent_fade_sprite, ent_anim_script, ent_def_script, ent_shader, ent_def_surf,
                      ent_def_fade_surf})
            plat::grid_set(t, c, r, -1);
        return r;
    }
    void draw() {
        plat::surface_set_target(target);
        plat::draw_clear_alpha(0, 1);
        plat::with_instance(e, [] { sys_layer_draw_prompt(); });
        plat::surface_reset_target();
    }
    // Drops the alpha byte so that the result compares directly with the colour constants.
    std::uint32_t at(int x, int y) { return plat::surface_getpixel(target, x, y) & 0xFFFFFF; }
    // Reads row 0 only, so a test must keep its prompt as the first row.
    double p(int col) { return num(e->ds_prompt, 0, col); }
    int target = -1, wait_spr = -1, auto_spr = -1;
};

TEST_F(PromptRender, AFollowingPromptStandsAtTheTypingPointInTheModeOfItsText) {
    const int t = text("Amarel", 288, 320, 412, 38, 5, 10);
    prompt(id_all);
    draw();
    // Anchor (288 + 412, 320 + 38) less the origin (16, 16).
    EXPECT_EQ(p(ent_drawn_x), 684);
    EXPECT_EQ(p(ent_drawn_y), 342);
    EXPECT_EQ(p(prompt_mode), prompt_mode_active);
    // This point lies inside the square from (684, 342) to (715, 373) that the prompt would cover.
    EXPECT_EQ(at(690, 350), 0u);  // no active sprite: nothing while the line types
    plat::grid_set(e->ds_text, text_char_index, t, 10);
    draw();
    EXPECT_EQ(p(prompt_mode), prompt_mode_wait);
    EXPECT_EQ(at(690, 350), std::uint32_t(red));
    // A pause waiting for the continue input shows the wait sprite while typing.
    plat::grid_set(e->ds_text, text_char_index, t, 5);
    e->text_pause = 1;
    draw();
    // Cleared before the next check, so that the automatic mode is tested without a pause.
    e->text_pause = 0;
    EXPECT_EQ(p(prompt_mode), prompt_mode_wait);
    // The text is still at 5 of 10 characters, so this also shows that automatic play takes
    // precedence over the typing state.
    global.text_auto = 1;
    draw();
    EXPECT_EQ(p(prompt_mode), prompt_mode_auto);
    EXPECT_EQ(at(690, 350), std::uint32_t(blue));
}

TEST_F(PromptRender, AFollowingPromptMeetsTheGlyphOfAScaledTextWithAnOrigin) {
    // The prompt's anchor is where the text renderer draws the typing point: the text's
    // placement (origin scaled) plus the pen scaled, with the display-fit factors in the scale.
    struct Case {
        // For the second case the text starts at x 300 - 40 * 2 = 220 and its pen lands at 220 +
        // 60 * 2 = 340, so the prompt's left edge is 324. The last case has a negative fit factor,
        // which mirrors the text horizontally.
        double xorig, yorig, xscale, yscale, fit_x, fit_y;
    } cases[] = {{0, 0, 1, 1, 1, 1}, {40, 10, 2, 1.5, 1, 1}, {40, 10, 1, 1, 0.5, 2},
                 {12, 6, 1.5, 1, -1, 1}};
    for (const Case& c : cases) {
        // Both grids are emptied for each case, so the new prompt is row 0 again and follows only
        // the new text.
        plat::grid_resize(e->ds_text, width_text, 0);
        plat::grid_resize(e->ds_prompt, width_prompt, 0);
        const int t = text("Amarel", 300, 200, 60, 20, 10, 10);
        plat::grid_set(e->ds_text, ent_xorig, t, c.xorig);
        plat::grid_set(e->ds_text, ent_yorig, t, c.yorig);
        plat::grid_set(e->ds_text, ent_xscale, t, c.xscale);
        plat::grid_set(e->ds_text, ent_yscale, t, c.yscale);
        plat::grid_set(e->ds_text, ent_offset_xscale, t, c.fit_x);
        plat::grid_set(e->ds_text, ent_offset_yscale, t, c.fit_y);
        // The text helper does not fill these factors; at 1 they leave the scale to the values of
        // the case.
        for (int col : {ent_trans_xscale, ent_trans_yscale, ent_anim_xscale, ent_anim_yscale})
            plat::grid_set(e->ds_text, col, t, 1);
        prompt(id_all);
        draw();
        // The expected point comes from the text renderer's own placement function, so the two
        // renderers are held to agree with each other rather than to fixed numbers.
        const StagePlacement tp =
            text_layer_place(*e, TableRow{e->ds_text, t}, 300, 200, StageAnim{});
        const double gx = tp.x + 60 * tp.xscale, gy = tp.y + 20 * tp.yscale;
        EXPECT_DOUBLE_EQ(p(ent_drawn_x), gx - 16) << c.xorig << " " << c.xscale << " " << c.fit_x;
        EXPECT_DOUBLE_EQ(p(ent_drawn_y), gy - 16) << c.yorig << " " << c.yscale << " " << c.fit_y;
    }
}

TEST_F(PromptRender, TheTriggerChoosesWhichTextsGetAPrompt) {
    // With the pen at (0, 0) the typing point is the text's own position.
    text("Amarel", 100, 100, 0, 0, 4, 4);
    text("Mimi", 400, 100, 0, 0, 4, 4);
    prompt(Value("Mimi"));
    draw();
    EXPECT_EQ(at(100, 100), 0u);
    EXPECT_EQ(at(400, 100), std::uint32_t(red));
    plat::grid_set(e->ds_prompt, prompt_trigger, 0, id_all);
    draw();
    EXPECT_EQ(at(100, 100), std::uint32_t(red));
    EXPECT_EQ(at(400, 100), std::uint32_t(red));
    // Both texts matched, giving left edges of 84 and then 384; the row keeps the later one.
    EXPECT_EQ(p(ent_drawn_x), 384);  // the last drawn pass's geometry
    // Fixed with a speaker trigger: only text row 0 counts.
    plat::grid_set(e->ds_prompt, ent_x, 0, 600);
    plat::grid_set(e->ds_prompt, ent_y, 0, 600);
    plat::grid_set(e->ds_prompt, prompt_trigger, 0, "Mimi");
    draw();
    EXPECT_EQ(at(600, 600), 0u);
    // Amarel was added first and so is text row 0; the fixed prompt now appears at its own
    // position, not at the text's.
    plat::grid_set(e->ds_prompt, prompt_trigger, 0, "Amarel");
    draw();
    EXPECT_EQ(at(600, 600), std::uint32_t(red));
}

TEST_F(PromptRender, WithNoTextAFixedPromptWaitsAndAFollowingOneIsNotDrawn) {
    prompt(id_all, 200, 200);
    draw();
    EXPECT_EQ(p(prompt_mode), prompt_mode_wait);
    EXPECT_EQ(at(200, 200), std::uint32_t(red));
    // Only x is switched to following and y stays at 200, which is enough to make the prompt
    // follow.
    plat::grid_set(e->ds_prompt, ent_x, 0, prompt_pos_follow);
    plat::grid_set(e->ds_prompt, prompt_mode, 0, prompt_mode_auto);
    draw();
    EXPECT_EQ(at(200, 200), 0u);
    EXPECT_EQ(p(prompt_mode), prompt_mode_auto);  // untouched when no pass is drawn
    // Still 200 - 16 from the earlier fixed draw, since a frame without a pass leaves the geometry
    // alone.
    EXPECT_EQ(p(ent_drawn_x), 184);
}

TEST_F(PromptRender, MotionAdvancesOncePerFrameWhateverThePassesAndNotWithoutText) {
    prompt(id_all);
    plat::with_instance(e, [&] {
        sys_anim_init(e->ds_prompt, 0, Value(plat::script_ref(anim_bob)), 10, 1, 0, 0);
    });
    const double t0 = p(ent_anim_timer);
    draw();  // follow mode, no text: no pass, the animation stands still
    EXPECT_EQ(p(ent_anim_timer), t0);
    text("A", 100, 100, 0, 0, 1, 1);
    draw();
    // The advance of a frame with one pass is measured, so the comparison below does not depend on
    // the frame time.
    const double one_pass = p(ent_anim_timer) - t0;
    ASSERT_GT(one_pass, 0);
    text("B", 300, 100, 0, 0, 1, 1);
    // Three texts now give three passes; advancing in each of them would move the timer by three
    // times the measured amount.
    text("C", 500, 100, 0, 0, 1, 1);
    const double t1 = p(ent_anim_timer);
    draw();
    EXPECT_DOUBLE_EQ(p(ent_anim_timer) - t1, one_pass);
}

TEST_F(PromptRender, ADeformedPromptIsAMeshAtLevelOneAndFlatAndFrozenAtLevelTwo) {
    prompt(id_all, 200, 200);
    plat::with_instance(e, [&] {
        sys_deform_init(e->ds_prompt, 0, Value(plat::script_ref(def_wave)), 1, 1, 0, 0);
    });
    global.tavelo_renderlevel = renderlevel_reduced;
    draw();
    int work = -1;
    // The cell must hold a number before it is read as a surface handle.
    ASSERT_TRUE(plat::grid_get(e->ds_prompt, ent_def_surf, 0).is_number());
    work = plat::grid_get(e->ds_prompt, ent_def_surf, 0).as_int();
    EXPECT_TRUE(plat::surface_exists(work));
    // The deformation works on a surface as wide as the sprite.
    EXPECT_EQ(plat::surface_get_width(work), 32);
    // Taken after the reduced-level frame, which may advance the deformation; only the legacy draw
    // must leave it unchanged.
    const double timer = p(ent_def_timer);
    global.tavelo_renderlevel = renderlevel_legacy;
    // The frame is set up by hand because draw calls the other prompt renderer.
    plat::surface_set_target(target);
    plat::draw_clear_alpha(0, 1);
    plat::with_instance(e, [] { sys_layer_draw_prompt_legacy(); });
    plat::surface_reset_target();
    global.tavelo_renderlevel = renderlevel_full;
    EXPECT_EQ(p(ent_def_timer), timer);
    // An undeformed sprite covers 184 to 215 both ways, so points just inside opposite corners are
    // red and x 217 stays black. A wave would shift these edges.
    EXPECT_EQ(at(185, 185), std::uint32_t(red));
    EXPECT_EQ(at(214, 214), std::uint32_t(red));
    EXPECT_EQ(at(217, 200), 0u);
}

}  // namespace
