// The camera's actions and its pass, driven as a story with 0.25 s frames: each action in its own
// event after a scene, so that the step in which an event is left shows when its action
// completed. The pass is read back from the application surface the whole draw goes into.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/table_row.h"
#include "engine/motion/ease.h"
#include "engine/motion/keyframe.h"
#include "engine/stage/renderers.h"
#include "engine/tavelo.h"
#include "platform/draw.h"
#include "platform/shader.h"
#include "tests/core/story_fixture.h"

namespace {

using plat::Value;

constexpr int red = 0x0000FF;

int red_of(std::uint32_t p) { return int(p & 0xFF); }

class Camera : public StoryTest {
protected:
    // Event 0 puts a red 20x20 scene at (100, 100); then the events given, then a long wait.
    void play(std::vector<std::function<void()>> events, int steps = 0) {
        const int spr = plat::sprite_add_solid(20, 20, red, 1);
        Story::script = [events, spr] {
            if (tavelo_event()) tavelo_scene_create("s", spr, 100, 100, 100, 0, 0, value_none, 0);
            for (const auto& ev : events)
                if (tavelo_event()) ev();
            if (tavelo_event()) story::wait(1000);
        };
        e = start();
        ASSERT_NE(e, nullptr);
        step(steps);
    }
    // Runs n more steps, noting the event current after each.
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            run_to(story::step + 1);
            event_after.push_back(e->event_current);
        }
    }
    // The step (1-based) at whose end the event with the index had been left.
    int left_at(int event) const {
        for (size_t i = 0; i < event_after.size(); ++i)
            if (event_after[i] > event) return static_cast<int>(i) + 1;
        return -1;
    }
    void TearDown() override {
        global.tavelo_renderlevel = renderlevel_full;
        global.tavelo_pause = 0;
        StoryTest::TearDown();
    }
    // The engine object's whole draw into the application surface over opaque black. The
    // surface is made display-sized, as when the view is the display: one pixel per room unit.
    void draw() {
        const int app = plat::application_surface();
        const int w = int(global.display_width), h = int(global.display_height);
        if (plat::surface_get_width(app) != w || plat::surface_get_height(app) != h)
            plat::surface_resize(app, w, h);
        plat::surface_set_target(app);
        plat::draw_clear_alpha(0, 1);
        plat::with_instance(e, [] { tavelo_object_draw(0, 0, 1, 0); });
        plat::surface_reset_target();
    }
    int at(int x, int y) { return red_of(plat::surface_getpixel(plat::application_surface(), x, y)); }
    TableRow cam() const { return {e->ds_perspective, 0}; }
    double cell(int col) const { return cam().num(col); }
    double scene_x() const {
        return plat::grid_get(e->ds_scene, ent_drawn_x, 0).num();
    }

    Story* e = nullptr;
    int sh = -1;  // a shader made once the runtime runs
    std::vector<int> event_after;
};

// Column order of the seven values as the record keeps them.
struct Seven {
    double x, y, xoffset, yoffset, zoom, rot, strength;
};
Seven seven(const TableRow& r) {
    return {r.num(ent_x),    r.num(ent_y),   r.num(ent_per_xoffset), r.num(ent_per_yoffset),
            r.num(ent_per_zoom), r.num(ent_rot), r.num(ent_per_strength)};
}

TEST_F(Camera, AModifyOfNoDurationLandsOnItsLimitedTargetsInItsStartStep) {
    play({[] { tavelo_perspective_modify(30, 40, 5, 6, 0, 12, -1, 0); }}, 2);
    const Seven v = seven(cam());
    EXPECT_EQ(v.x, 30);
    EXPECT_EQ(v.y, 40);
    EXPECT_EQ(v.xoffset, 5);
    EXPECT_EQ(v.yoffset, 6);
    EXPECT_EQ(v.zoom, camera_min_zoom);
    EXPECT_EQ(v.rot, 12);
    EXPECT_EQ(v.strength, 0);
    EXPECT_EQ(left_at(1), 2);
    // The frame of that step shows it: the bracket's camera values follow the record.
    draw();
    EXPECT_EQ(e->per_x, 30);
    EXPECT_EQ(e->per_rot, 12);
}

TEST_F(Camera, ABackOutModifyPassesItsTargetsAndSettlesWithTheZoomHeldAboveItsFloor) {
    // Zoom 1 -> 0.005 with an ease that overshoots: the zoom never drops below the floor.
    play({[] { tavelo_perspective_modify(100, 0, 0, 0, camera_min_zoom, 0, 1, 1, ease_back_out); }});
    double max_x = 0, min_zoom = 1;
    for (int i = 0; i < 5; ++i) {
        step();
        max_x = std::max(max_x, cell(ent_x));
        min_zoom = std::min(min_zoom, cell(ent_per_zoom));
    }
    EXPECT_GT(max_x, 100);
    EXPECT_EQ(cell(ent_x), 100);
    EXPECT_GE(min_zoom, camera_min_zoom);
    EXPECT_EQ(cell(ent_per_zoom), camera_min_zoom);
    EXPECT_EQ(left_at(1), 5);  // start step 2 (0.25 s), 1 s in step 5
}

TEST_F(Camera, ADirectModifyBecomesTheStartOfARunningModify) {
    // The directly set values become the tween's start: a running modify goes on from them
    // toward its own targets.
    play({[] { tavelo_perspective_modify(100, 0, 0, 0, 1, 0, 1, 1, 0); }}, 2);
    EXPECT_DOUBLE_EQ(cell(ent_x), 25);
    plat::with_instance(e, [] { tavelo_perspective_modify_direct(-50, 0, 0, 0, 0, 0, 1); });
    EXPECT_EQ(cell(ent_x), -50);
    EXPECT_EQ(cell(ent_per_zoom), camera_min_zoom);
    EXPECT_EQ(cell(ent_start_x), -50);
    EXPECT_EQ(cell(ent_per_start_zoom), camera_min_zoom);  // the limited value, as written
    step();
    EXPECT_DOUBLE_EQ(cell(ent_x), -50 + (100 + 50) * 0.5);
}

TEST_F(Camera, AReplaceOfNoDurationCutsOneStepLaterUnseen) {
    play({[] { tavelo_perspective_replace(60, 0, 0, 0, 1, 0, 1, 0); }}, 2);
    EXPECT_EQ(cell(ent_x), 0);
    EXPECT_EQ(cell(ent_per_capture), 1);
    draw();
    const double old_x = scene_x();
    EXPECT_EQ(at(int(old_x) + 5, 105), 255);
    step();
    EXPECT_EQ(cell(ent_x), 60);
    EXPECT_EQ(cell(ent_per_snapshot), -1);
    EXPECT_EQ(cell(ent_per_capture), 0);
    EXPECT_EQ(left_at(1), 3);
    draw();
    EXPECT_NE(scene_x(), old_x);
    EXPECT_EQ(at(int(old_x) + 5, 105), 0);  // nothing of the snapshot
    EXPECT_EQ(at(int(scene_x()) + 5, 105), 255);
}

TEST_F(Camera, AReplaceFadesTheFrozenOldViewOutOverTheNewOne) {
    play({[] { tavelo_perspective_replace(60, 0, 0, 0, 1, 0, 1, 1); }}, 2);
    draw();  // captures the old view
    const int old_x = int(scene_x());
    step();
    const double alpha = 1 - interp(0, 1, 0.25, ease_sine_in_out);
    EXPECT_NEAR(cell(ent_per_snapshot_alpha), alpha, 1e-9);
    // The new view under the snapshot of the old one, which is no longer captured.
    draw();
    const int new_x = int(scene_x());
    ASSERT_NE(new_x, old_x);
    EXPECT_NEAR(at(old_x + 5, 105), 255 * alpha, 3);
    EXPECT_NEAR(at(new_x + 5, 105), 255 * (1 - alpha), 3);
    step(3);
    EXPECT_EQ(left_at(1), 6);
    EXPECT_EQ(cell(ent_per_snapshot), -1);
    draw();
    EXPECT_EQ(at(old_x + 5, 105), 0);
    EXPECT_EQ(at(new_x + 5, 105), 255);
}

TEST_F(Camera, APausedReplaceWaitsAndKeepsCapturingTheLiveOldView) {
    play({[] { tavelo_perspective_replace(60, 0, 0, 0, 1, 0, 1, 1); }}, 2);
    global.tavelo_pause = 1;
    step(2);
    EXPECT_EQ(cell(ent_x), 0);
    EXPECT_EQ(cell(ent_per_capture), 1);
    plat::grid_set(e->ds_scene, ent_x, 0, 300);
    draw();
    const int snap = int(cell(ent_per_snapshot));
    ASSERT_TRUE(plat::surface_exists(snap));
    EXPECT_EQ(red_of(plat::surface_getpixel(snap, int(scene_x()) + 5, 105)), 255);
    global.tavelo_pause = 0;
    step();
    EXPECT_EQ(cell(ent_x), 60);
    EXPECT_EQ(cell(ent_per_capture), 0);
}

TEST_F(Camera, AnEventSkipPastAReplaceLeavesTheNewValuesAndNoSnapshot) {
    Story::input = [this] {
        if (story::step + 1 == 1) sys_engine()->event_skip = 2;
    };
    play({[] { tavelo_perspective_replace(60, 0, 0, 0, 1, 0, 1, 1); }}, 3);
    EXPECT_EQ(cell(ent_x), 60);
    EXPECT_EQ(cell(ent_per_snapshot), -1);
    EXPECT_EQ(cell(ent_per_capture), 0);
    EXPECT_GE(e->event_current, 2);
}

const std::string amount_vs = R"(#version 300 es
in vec2 in_Position;
in vec2 in_TexCoord;
in vec4 in_Colour;
uniform mat4 u_Matrix;
void main() { gl_Position = u_Matrix * vec4(in_Position, 0.0, 1.0); })";
const std::string amount_fs = R"(#version 300 es
precision highp float;
uniform float in_Amount;
out vec4 out_Colour;
void main() { out_Colour = vec4(in_Amount, 0.0, 0.0, 1.0); })";

int amount_shader() {
    static int runs = 0;
    return plat::shader_add(amount_vs, amount_fs, "sh_camera_amount_" + std::to_string(++runs));
}

TEST_F(Camera, AShaderCannotStartBelowFullRenderLevel) {
    play({[this] { tavelo_perspective_shader_start(sh, 2); },
          [this] { tavelo_perspective_shader_start(sh, 2); }});
    global.tavelo_renderlevel = renderlevel_reduced;  // after the start-up configuration
    sh = amount_shader();
    ASSERT_TRUE(plat::shader_is_compiled(sh));
    step(2);
    global.tavelo_renderlevel = renderlevel_legacy;
    step();
    EXPECT_EQ(left_at(1), 2);
    EXPECT_EQ(left_at(2), 3);
    EXPECT_EQ(cell(ent_shader), -1);
    draw();
    EXPECT_EQ(cell(ent_per_surf), -1);
    EXPECT_EQ(at(5, 5), 0);
}

TEST_F(Camera, AShaderFadesInOverTheFrameAndOutToNothing) {
    std::vector<double> amounts;
    play({[this] { tavelo_perspective_shader_start(sh, 0.5); },
          [] { tavelo_perspective_shader_stop(2, 0); }});
    sh = amount_shader();
    ASSERT_TRUE(plat::shader_is_compiled(sh));
    step();  // the scene
    for (int i = 0; i < 4; ++i) {
        step();
        amounts.push_back(cell(ent_shader_amount));
    }
    // Fade-in 0.25, 0.5 (steps 2, 3); the stop starts from 1: 0.875, 0.75.
    EXPECT_EQ(amounts, (std::vector<double>{0.5, 1, 0.875, 0.75}));
    draw();
    EXPECT_NEAR(at(640, 360), 191, 3);  // the whole view, shaded at 0.75
    EXPECT_TRUE(plat::surface_exists(int(cell(ent_per_surf))));
    const plat::Handle floats = plat::grid_create(3, 1);
    cam().set(ent_shader_floats, floats);
    step(2);
    EXPECT_DOUBLE_EQ(cell(ent_shader_timer), 1);
    EXPECT_DOUBLE_EQ(cell(ent_shader_amount), 0.5);
    step(4);
    EXPECT_EQ(left_at(2), 11);
    EXPECT_EQ(cell(ent_shader), -1);
    EXPECT_FALSE(plat::grid_exists(floats));
    EXPECT_EQ(cell(ent_shader_floats), -1);
    const int work = int(cell(ent_per_surf));
    draw();
    EXPECT_EQ(cell(ent_per_surf), -1);
    EXPECT_FALSE(plat::surface_exists(work));
    EXPECT_EQ(at(640, 360), 0);
}

plat::Value anim_focus(plat::ScriptArgs) {
    EngineObject* e = sys_engine();
    if (keyframe()) e->anim_xoffset = 80;
    if (keyframe()) e->anim_xoffset = 80;
    return {};
}

TEST_F(Camera, AnAnimationOfTheFocalOffsetLeavesThePositionWhereItIs) {
    play({[] { tavelo_perspective_anim_start(plat::script_ref(anim_focus, "anim_focus"), 1, 1, 0); }},
         2);
    EXPECT_EQ(left_at(1), 2);
    for (int i = 0; i < 5; ++i) draw();
    EXPECT_EQ(e->per_x, 0);
    EXPECT_EQ(e->per_xoffset, 80);
}

TEST_F(Camera, LostSurfacesAreSkippedOrMadeAgainAndARaisedLevelEndsAShaderFade) {
    play({[this] {
        tavelo_perspective_shader_start(sh, 0);
        tavelo_perspective_replace(60, 0, 0, 0, 1, 0, 1, 1);
    },
          [this] { tavelo_perspective_shader_start(sh, 2); }});
    sh = amount_shader();
    ASSERT_TRUE(plat::shader_is_compiled(sh));
    step(2);
    draw();
    ASSERT_TRUE(plat::surface_exists(int(cell(ent_per_surf))));
    plat::surfaces_mark_lost();
    draw();  // the snapshot is not made again; the shader's copy is
    EXPECT_FALSE(plat::surface_exists(int(cell(ent_per_snapshot))));
    EXPECT_TRUE(plat::surface_exists(int(cell(ent_per_surf))));
    EXPECT_NEAR(at(640, 360), 255, 3);
    step(4);
    EXPECT_EQ(left_at(1), 6);
    EXPECT_EQ(cell(ent_per_snapshot), -1);
    // A fade whose shader can no longer be used ends at once in its end state; the pass then
    // lets the working surface go.
    step();
    EXPECT_EQ(cell(ent_shader_amount), 0.125);
    global.tavelo_renderlevel = renderlevel_reduced;
    step();
    EXPECT_EQ(left_at(2), 8);
    EXPECT_EQ(cell(ent_shader_amount), 1);
    draw();
    EXPECT_EQ(cell(ent_per_surf), -1);
}

}  // namespace
