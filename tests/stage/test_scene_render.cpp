// The scene renderers, read back from a display-sized surface into which the engine object's
// whole draw runs (the draw bracket computes the camera values of the frame).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/core/table_row.h"
#include "engine/motion/deform.h"
#include "engine/motion/transition.h"
#include "engine/stage/renderers.h"
#include "engine/motion/ease.h"
#include "engine/tavelo.h"
#include "platform/draw.h"
#include "platform/shader.h"
#include "tests/core/story_fixture.h"

namespace {

using plat::Value;

// Colours are packed with red in the lowest byte and blue in the third, the same order in which
// rgb takes a pixel apart.
constexpr int red = 0x0000FF, blue = 0xFF0000;

struct Rgb {
    int r, g, b;
};
Rgb rgb(std::uint32_t p) { return {int(p & 0xFF), int((p >> 8) & 0xFF), int((p >> 16) & 0xFF)}; }

// Fixture that runs the story for one step and then leaves it standing. The tests change cells of
// the scene table by hand and draw again, so what differs between two draws comes from those
// cells, the render level and what drawing itself advances.
class SceneRender : public StoryTest {
protected:
    // Runs the story's events (all in event 0) for one step.
    void setup(std::function<void()> ev) {
        // The wait belongs to the same event as the actions, so the story stays in event 0 while a
        // test draws.
        Story::script = [ev] {
            if (tavelo_event()) {
                ev();
                story::wait(1000);
            }
        };
        e = start();
        ASSERT_NE(e, nullptr);
        run_to(1);
        // With a surface the size of the display, a scene's drawn position can be used directly as
        // a pixel position.
        surf = plat::surface_create(int(global.display_width), int(global.display_height));
    }
    // The render level is global, so it is put back before the next test can inherit it.
    void TearDown() override {
        global.tavelo_renderlevel = renderlevel_full;
        StoryTest::TearDown();
    }
    void draw(int level = renderlevel_full) {
        global.tavelo_renderlevel = level;
        plat::surface_set_target(surf);
        // Clearing to opaque black makes an uncovered pixel read as 0 in all three colours and
        // wipes the previous draw.
        plat::draw_clear_alpha(0, 1);
        plat::with_instance(e, [] { tavelo_object_draw(0, 0, 1, 0); });
        plat::surface_reset_target();
    }
    Rgb at(int x, int y) { return rgb(plat::surface_getpixel(surf, x, y)); }
    TableRow row(const std::string& id) {
        return {e->ds_scene, plat::grid_find_row(e->ds_scene, ent_id, Value(id))};
    }
    static int sprite(int w, int h, int colour) {
        return plat::sprite_add_solid(w, h, colour, 1);
    }
    Story* e = nullptr;
    int surf = -1;
};

TEST_F(SceneRender, AtRestASceneLandsAtItsPositionAndParallaxWeighsByDepth) {
    const int spr = sprite(40, 20, red);
    setup([&] {
        // The y term keeps the three scenes apart: depths 0, 50 and 100 land at y 50, 150 and 250.
        for (auto [id, z] : {std::pair{"z0", 0}, {"z100", 100}, {"z50", 50}})
            tavelo_scene_create_ext(id, spr, 0, 0, 100, 50 + 100 * (z / 50), z, value_none, 0, 0,
                                    value_none, 0, 0);
    });
    draw();
    for (const char* id : {"z0", "z50", "z100"}) EXPECT_EQ(row(id).num(ent_drawn_x), 100) << id;
    EXPECT_EQ(row("z0").num(ent_drawn_y), 50);
    EXPECT_EQ(at(100, 50).r, 255);
    EXPECT_EQ(at(139, 69).r, 255);
    EXPECT_EQ(at(140, 50).r, 0);
    EXPECT_EQ(at(99, 50).r, 0);
    // Background strength 0.25: the parallax offset moves z 0 by a quarter, z 50 by an eighth.
    plat::grid_set(e->ds_perspective, ent_per_xoffset, 0, 200);
    draw();
    // The offset of 200 at strength 0.25 moves depth 0 by 50 pixels. Depth 50 takes half of that,
    // 25, and depth 100 stays where it is.
    EXPECT_DOUBLE_EQ(row("z0").num(ent_drawn_x), 50);
    EXPECT_DOUBLE_EQ(row("z50").num(ent_drawn_x), 75);
    EXPECT_DOUBLE_EQ(row("z100").num(ent_drawn_x), 100);
}

TEST_F(SceneRender, OnlyTheLayersOwnScenesAreDrawnAndNothingWhileCleared) {
    const int spr = sprite(10, 10, red);
    setup([&] {
        tavelo_scene_create("bg", spr, 10, 10, 0, 0, scene_layer_bg, value_none, 0);
        tavelo_scene_create("fg", spr, 30, 10, 0, 0, scene_layer_fg, value_none, 0);
        tavelo_scene_create("odd", spr, 50, 10, 0, 0, 2, value_none, 0);
    });
    // Calling one layer's renderer directly shows the split: "fg" keeps a drawn width of 0 because
    // its row was passed over.
    plat::with_instance(e, [] { sys_layer_draw_scene(scene_layer_bg); });
    EXPECT_EQ(row("bg").num(ent_drawn_x), 10);
    EXPECT_EQ(row("fg").num(ent_drawn_width), 0);
    draw();
    EXPECT_EQ(at(12, 12).r, 255);
    EXPECT_EQ(at(32, 12).r, 255);
    EXPECT_EQ(at(52, 12).r, 0);
    EXPECT_EQ(row("odd").num(ent_drawn_width), 0);
    // A cleared engine object draws and advances nothing.
    row("bg").set(ent_x, 300);
    // An event_current of -1 marks the engine object as cleared. The changed x must then leave
    // ent_drawn_x at 10, which shows that the row was not worked on at all.
    e->event_current = -1;
    plat::with_instance(e, [] { sys_layer_draw_scene(scene_layer_bg); });
    e->event_current = 0;
    EXPECT_EQ(row("bg").num(ent_drawn_x), 10);
}

TEST_F(SceneRender, AReplaceDrawsTheFadeSourceOverTheNewImage) {
    const int old_spr = sprite(20, 20, blue), new_spr = sprite(20, 20, red);
    setup([&] { tavelo_scene_create("a", old_spr, 0, 0, 0, 0, 0, value_none, 0); });
    // This draw must come before the sprite is changed, as the copy taken below has to hold the
    // blue image.
    draw();  // fills the cache with the old image
    const int cache = int(row("a").num(scene_surf));
    ASSERT_TRUE(plat::surface_exists(cache));
    const int fade = plat::surface_create(20, 20);
    plat::surface_copy(fade, 0, 0, cache);
    // These cells put the row in the state of a running replace: the old image as fade source, the
    // new sprite in place. Without scene_redraw the cache would go on showing blue, since a sprite
    // of one frame is not redrawn by itself.
    row("a").set(ent_fade_surf, fade);
    row("a").set(ent_sprite, new_spr);
    row("a").set(scene_redraw, 1);
    struct Case {
        double weight, alpha;
        Rgb want;  // over opaque black: the new image, then the fade source over it
    };
    // In the first case red at 0.5 gives 128, and blue at 0.5 over it leaves red 64 and adds blue
    // 128. In the second, red at 0.5 * 0.3 gives 38, and blue at 0.3 leaves 27 and adds 77. At
    // weight 1 the fade source no longer shows.
    for (Case c : {Case{0.5, 1, {64, 0, 128}}, Case{0.5, 0.3, {27, 0, 77}}, Case{1, 1, {255, 0, 0}}}) {
        row("a").set(ent_fade_alpha, c.weight);
        row("a").set(ent_alpha, c.alpha);
        draw();
        const Rgb p = at(10, 10);
        EXPECT_NEAR(p.r, c.want.r, 3) << c.weight << " " << c.alpha;
        EXPECT_NEAR(p.b, c.want.b, 3) << c.weight << " " << c.alpha;
    }
}

TEST_F(SceneRender, TiledScenesCoverTheViewAndTinyTilesVanishBelowFullLevel) {
    const int spr = sprite(16, 16, red);
    setup([&] { tavelo_scene_create("t", spr, 3, 5, 0, 1, 0, value_none, 0); });
    const int w = int(global.display_width), h = int(global.display_height);
    // The four corners and the centre are probed, because a rotated tiling that is too small
    // leaves gaps at the corners first.
    const std::pair<int, int> probes[] = {{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}, {w / 2, h / 2}};
    auto covered = [&] {
        for (auto [x, y] : probes)
            if (at(x, y).r != 255) return false;
        return true;
    };
    row("t").set(ent_rot, 45);
    for (int level : {renderlevel_full, renderlevel_reduced, renderlevel_legacy}) {
        draw(level);
        EXPECT_TRUE(covered()) << "level " << level;
    }
    // The platform's tiled draw takes the first corner colour only.
    row("t").set(ent_col2, 0);
    row("t").set(ent_col3, 0);
    row("t").set(ent_col4, 0);
    draw(renderlevel_reduced);
    EXPECT_TRUE(covered());
    // The corners go back to white so that the draws below are judged on scale alone.
    for (int col : {ent_col2, ent_col3, ent_col4}) row("t").set(col, colour_white);
    // Scaled to 3 pixels across: drawn through the quad at level 0 only.
    row("t").set(ent_rot, 0);
    row("t").set(ent_xscale, 3.0 / 16);
    draw(renderlevel_full);
    EXPECT_TRUE(covered());
    for (int level : {renderlevel_reduced, renderlevel_legacy}) {
        draw(level);
        EXPECT_EQ(at(w / 2, h / 2).r, 0) << "level " << level;
    }
    // Scaled to 0: nothing, and no fault.
    row("t").set(ent_xscale, 0);
    draw(renderlevel_full);
    EXPECT_EQ(at(w / 2, h / 2).r, 0);
}

TEST_F(SceneRender, ADeformedSceneIsAMeshOnlyAtFullLevel) {
    const int spr = sprite(64, 64, red);
    setup([&] {
        tavelo_scene_create("d", spr, 100, 100, 0, 0, 0, value_none, 0);
        tavelo_scene_deform_start("d", Value(plat::script_ref(def_wave)), 1, 1, 0);
    });
    // At the reduced level no working surface is made, yet the deform's timer moves on; at the
    // legacy level the timer stands still as well.
    draw(renderlevel_reduced);
    EXPECT_LT(row("d").num(ent_def_surf), 1);  // flat
    const double advanced = row("d").num(ent_def_timer);
    EXPECT_GT(advanced, 0);
    draw(renderlevel_legacy);
    EXPECT_EQ(row("d").num(ent_def_timer), advanced);  // frozen
    draw(renderlevel_full);
    EXPECT_TRUE(plat::surface_exists(int(row("d").num(ent_def_surf))));
    // This is the centre of the 64x64 scene placed at 100, 100, which the wave leaves covered.
    EXPECT_EQ(at(132, 132).r, 255);
    // Debug guides: green lines drawn into the working surface.
    global.debug_visible = 1;
    draw(renderlevel_full);
    // TearDown above puts back only the render level, so the debug flag is reset right after the
    // draw that needs it.
    global.debug_visible = 0;
    const auto px = plat::surface_read_pixels(int(row("d").num(ent_def_surf)), 0, 0, 64, 64);
    bool green = false;
    // The sprite is pure red, so a pixel with strong green and little red can only come from the
    // guides.
    for (size_t i = 0; i + 3 < px.size(); i += 4)
        green = green || (px[i + 1] > 200 && px[i] < 50);
    EXPECT_TRUE(green);
}

TEST_F(SceneRender, AOneFrameSpriteIsCachedOnceButRedrawnWhileCropped) {
    const int spr = sprite(32, 32, red);
    setup([&] { tavelo_scene_create("c", spr, 0, 0, 0, 0, 0, value_none, 0); });
    draw();
    EXPECT_EQ(row("c").num(scene_redraw), 0);
    const int cache = int(row("c").num(scene_surf));
    // Paint over the cache: a redraw would bring the sprite back.
    auto mark = [&] {
        plat::surface_set_target(cache);
        plat::draw_clear_alpha(blue, 1);
        plat::surface_reset_target();
    };
    // Painting the cache blue tells the two cases apart: blue on screen means the cache was
    // reused, red means the sprite was drawn into it again.
    mark();
    draw();
    EXPECT_EQ(at(5, 5).b, 255);  // not redrawn
    // A height of -16 leaves 16 of the 32 rows visible, so the probe at y 5 is still inside the
    // image.
    row("c").set(ent_trans_height, -16);  // a wipe crops the image
    draw();
    mark();
    draw();
    EXPECT_EQ(at(5, 5).r, 255);  // redrawn in every cropped frame
    row("c").set(ent_trans_height, 0);
    mark();
    draw();
    // Row 20 lies outside the earlier crop, so red here shows that the whole image is back and not
    // just the cropped part.
    EXPECT_EQ(at(5, 20).r, 255);  // and once after the crop ends
    mark();
    draw();
    EXPECT_EQ(at(5, 5).b, 255);
}

TEST_F(SceneRender, ATiledDeformedSceneIsMeshedOverTheWholeView) {
    const int spr = sprite(16, 16, red);
    setup([&] {
        tavelo_scene_create("t", spr, 0, 0, 0, 1, 0, value_none, 0);
        tavelo_scene_deform_start("t", Value(plat::script_ref(def_wave)), 1, 1, 0);
    });
    draw(renderlevel_full);
    // A deformed tiled scene works on a surface of the view's size, not on the 16x16 of its
    // sprite.
    const int work = int(row("t").num(ent_def_surf));
    ASSERT_TRUE(plat::surface_exists(work));
    EXPECT_EQ(plat::surface_get_width(work), int(global.display_width));
    EXPECT_EQ(plat::surface_get_height(work), int(global.display_height));
    EXPECT_EQ(at(int(global.display_width) / 2, int(global.display_height) / 2).r, 255);
    // A resized display gets a working surface of its new size.
    global.display_width = 640;
    draw(renderlevel_full);
    // The handle taken before the resize is still the one in use; the surface behind it was
    // resized.
    EXPECT_EQ(plat::surface_get_width(work), 640);
    EXPECT_EQ(at(320, 100).r, 255);
}

// Paints the shader amount into red.
const std::string amount_vs = R"(#version 300 es
in vec2 in_Position;
in vec2 in_TexCoord;
in vec4 in_Colour;
uniform mat4 u_Matrix;
void main() { gl_Position = u_Matrix * vec4(in_Position, 0.0, 1.0); })";
// The shader ignores the scene's image, so red reads as the amount times 255 and the sprite's blue
// disappears while the shader is on.
const std::string amount_fs = R"(#version 300 es
precision highp float;
uniform float in_Amount;
out vec4 out_Colour;
void main() { out_Colour = vec4(in_Amount, 0.0, 0.0, 1.0); })";

TEST_F(SceneRender, ShaderFadesEaseTheAmountTheSceneIsDrawnWith) {
    // The counter gives the shader a fresh name if the test is run more than once in one process.
    static int runs = 0;
    int sh = -1;
    const int spr = sprite(16, 16, blue);
    std::vector<double> amounts;
    Story::script = [&] {
        if (tavelo_event()) {
            tavelo_scene_create("s", spr, 10, 10, 0, 0, 0, value_none, 0);
            tavelo_scene_create("t", spr, 40, 10, 1, 0, 0, value_none, 0);
            tavelo_scene_shader_start(id_all, sh, 1, ease_linear);
        }
        if (tavelo_event()) tavelo_scene_shader_stop("s", 0.5, ease_linear);
        if (tavelo_event()) story::wait(1000);
        // e is null until start returns, so this check keeps row from being used before then. From
        // there on one amount is recorded per step.
        if (e) amounts.push_back(row("s").num(ent_shader_amount));
    };
    e = start();
    ASSERT_NE(e, nullptr);
    // The events read sh by reference, so it has to be set before the first step is run.
    sh = plat::shader_add(amount_vs, amount_fs, "sh_amount_" + std::to_string(++runs));
    ASSERT_TRUE(plat::shader_is_compiled(sh));
    surf = plat::surface_create(int(global.display_width), int(global.display_height));
    // After two of the four steps of the 1 s fade the amount is 0.5, which the shader paints as
    // red 128.
    run_to(2);
    draw();
    EXPECT_NEAR(at(15, 15).r, 128, 3);  // amount 0.5 at 0.5 s
    EXPECT_EQ(at(15, 15).b, 0);
    // The row is given a grid of shader values so that the test can see it destroyed when the
    // shader stops.
    const plat::Handle floats = plat::grid_create(3, 1);
    row("s").set(ent_shader_floats, floats);
    run_to(6);
    // Steps 1 to 4 ease up to 1 and step 5 is halfway through the 0.5 s stop. Step 6 removes the
    // shader and leaves the amount at 0.5, so the amount alone does not tell whether a scene is
    // shaded; ent_shader does.
    EXPECT_EQ(amounts, (std::vector<double>{0.25, 0.5, 0.75, 1, 0.5, 0.5}));  // the stop ends unshaded
    EXPECT_EQ(row("s").num(ent_shader), -1);
    EXPECT_FALSE(plat::grid_exists(floats));
    EXPECT_EQ(row("t").num(ent_shader), sh);
    EXPECT_EQ(e->event_current, 2);
    draw();
    EXPECT_EQ(at(15, 15).b, 255);  // unshaded again
    EXPECT_EQ(at(45, 15).r, 255);  // the other scene keeps its shader at amount 1
}

}  // namespace
