// The camera slot of the draw bracket: the camera values of the frame, the layer zooms and the
// camera row's drawn geometry, computed at the bracket's start.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/constants.h"
#include "engine/core/draw_bracket.h"
#include "engine/core/engine_object.h"
#include "engine/core/events.h"
#include "engine/motion/anim.h"
#include "engine/motion/keyframe.h"
#include "engine/motion/keyframes/animations.h"
#include "platform/draw.h"
#include "tests/support/harness.h"

namespace {

// The tests write camera values straight into the engine object's camera row, run the start of the
// draw bracket by hand and read back what it computed. Results land in two places: the per_ fields
// of the engine object hold the frame's camera and layer values, and the drawn columns of the
// camera row hold its geometry. Every bracket recomputes both, so a check sees the last bracket
// run.
struct FrameStory : EngineObject {
    void on_create() override { tavelo_object_init(); }
};

class CameraFrame : public testing::Test {
protected:
    void SetUp() override {
        h.room<FrameStory>();
        sys_config_register_boot();
        ASSERT_TRUE(h.start());
        e = h.first<FrameStory>();
        ASSERT_NE(e, nullptr);
    }
    void set_camera(double zoom, double strength) {
        plat::grid_set(e->ds_perspective, ent_per_zoom, 0, zoom);
        plat::grid_set(e->ds_perspective, ent_per_strength, 0, strength);
    }
    // Runs the start of the bracket as the engine object, with the given view corner. Values set
    // with set_camera show in the per_ fields only after this call.
    void bracket(double vx = 0, double vy = 0) {
        plat::with_instance(e, [&] { sys_layer_set_target(vx, vy, 0.5); });
    }
    double cam(int col) { return plat::grid_get(e->ds_perspective, col, 0).num(); }

    plat::test::Harness h;
    FrameStory* e = nullptr;
};

TEST_F(CameraFrame, LayerZoomsFollowTheCameraZoom) {
    struct Case {
        double zoom, bg, chr, emote, fg;
    };
    // At zoom 1 all layers coincide. At zoom 2 they spread from 2 for the background to 3.75 for
    // the foreground, while at 0.5 they stay within 0.01 of each other. The drawn scale goes the
    // other way: zoom 2 gives 0.5.
    const Case cases[] = {
        {1, 1, 1, 1, 1},
        {2, 2, 2.625, 3.125, 3.75},
        {0.5, 0.5, 0.503125, 0.505625, 0.50875},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoom);
        set_camera(c.zoom, 1);
        bracket(40, 30);
        EXPECT_DOUBLE_EQ(e->per_zoom_bg, c.bg);
        EXPECT_DOUBLE_EQ(e->per_zoom_char, c.chr);
        EXPECT_DOUBLE_EQ(e->per_zoom_emote, c.emote);
        EXPECT_DOUBLE_EQ(e->per_zoom_fg, c.fg);
        EXPECT_DOUBLE_EQ(cam(ent_drawn_xscale), 1 / c.zoom);
    }
    EXPECT_EQ(e->per_strength_bg, 0.25);
    EXPECT_EQ(e->per_strength_char, 0.5);
    EXPECT_EQ(e->per_strength_emote, 0.75);
    EXPECT_EQ(cam(ent_drawn_x), 40);  // view x + camera x
    EXPECT_EQ(cam(ent_drawn_y), 30);
    EXPECT_EQ(cam(ent_drawn_width), global.display_width);
}

TEST_F(CameraFrame, ZeroZoomNeverGivesAnInfiniteDrawnScale) {
    // Writing the grid directly puts a real 0 in the zoom column, so the bracket itself must keep
    // 1 / zoom finite.
    set_camera(0, 1);
    bracket();
    EXPECT_TRUE(std::isfinite(cam(ent_drawn_xscale)));
    EXPECT_TRUE(std::isfinite(cam(ent_drawn_yscale)));
    EXPECT_TRUE(std::isfinite(e->per_zoom_fg));
}

TEST_F(CameraFrame, CameraAnimationMovesTheFrameValues) {
    plat::grid_set(e->ds_perspective, ent_x, 0, 100);
    plat::with_instance(e, [&] {
        sys_anim_init(e->ds_perspective, 0, plat::script_ref(anim_shake), 2, 1, 0, 0);
    });
    // Only brackets run here, so the frame time is set by hand: 20 brackets of 1/60 s advance the
    // shake by a third of a second.
    e->action_delta = 1.0 / 60;
    for (int f = 0; f < 20; ++f) bracket();
    EXPECT_LT(e->per_x, 100);          // shaking toward x -50
    EXPECT_GT(e->per_xoffset, 0);      // focal offset toward +25
    EXPECT_EQ(e->per_x, 100 + cam(ent_anim_x));
    EXPECT_EQ(e->per_width, e->per_x + 0.5 * cam(ent_width));
}

// A camera animation that overshoots through zero: zoom and strength factors below 0.
plat::Value anim_through_zero(plat::ScriptArgs) {
    EngineObject* e = sys_engine();
    if (keyframe()) {
        e->anim_xscale = -0.5;
        e->anim_yscale = -2;
    }
    return {};
}

TEST_F(CameraFrame, AnOvershootingCameraAnimationNeverMirrorsTheStage) {
    set_camera(1, 1);
    plat::with_instance(e, [&] {
        sys_anim_init(e->ds_perspective, 0, plat::script_ref(anim_through_zero), 1, 1, 0, 0);
    });
    e->action_delta = 1.0 / 60;
    // The minima are gathered over one second of brackets, because the lowest value may come in
    // any frame. The zoom must stop exactly at its floor and the strength exactly at 0, even
    // though the factors go negative.
    double min_factor = 1, min_zoom = 1, min_strength = 1, min_layer = 1;
    for (int f = 0; f < 60; ++f) {
        bracket();
        min_factor = std::min(min_factor, cam(ent_anim_xscale));
        min_zoom = std::min(min_zoom, e->per_zoom_bg);
        min_strength = std::min({min_strength, e->per_strength_fg, e->per_strength_bg});
        min_layer = std::min({min_layer, e->per_zoom_char, e->per_zoom_emote, e->per_zoom_fg});
    }
    ASSERT_LT(min_factor, 0);  // the animation itself did go below zero
    EXPECT_EQ(min_zoom, camera_min_zoom);
    EXPECT_EQ(min_strength, 0);
    EXPECT_GE(min_layer, camera_min_zoom);
}

}  // namespace
