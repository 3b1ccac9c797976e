// The mesh-deformation machine, driven frame by frame at a fixed 1/60 s on rows of a real
// engine object's tables, and its mesh draw read back from the pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "engine/core/engine_object.h"
#include "engine/motion/deform.h"
#include "engine/motion/ease.h"
#include "engine/motion/keyframe.h"
#include "platform/draw.h"
#include "tests/support/harness.h"

namespace {

struct DeformStory : EngineObject {
    void on_create() override { tavelo_object_init(); }
};

constexpr double dt = 1.0 / 60.0;
constexpr double W = 1000, H = 500;  // the rows' image size

// One keyframe per 250 pixels of width, each pulling point (0, 0) right.
plat::Value def_per_width(plat::ScriptArgs) {
    EngineObject* e = sys_engine();
    for (int i = 0; i * 250 < e->input_width; ++i)
        if (keyframe()) e->def_xpoint[0][0] = 10.0 * (i + 1);
    return {};
}

class Deform : public testing::Test {
protected:
    void SetUp() override {
        h.room<DeformStory>();
        ASSERT_TRUE(h.start());
        e = h.first<DeformStory>();
        ASSERT_NE(e, nullptr);
        global.tavelo_pause = 0;
        global.tavelo_renderlevel = renderlevel_full;
    }
    void TearDown() override {
        global.tavelo_pause = 0;
        global.tavelo_renderlevel = renderlevel_full;
        e->event_skip = -1;
    }

    int add_row(plat::Handle t) {
        int r = plat::grid_height(t);
        plat::grid_resize(t, plat::grid_width(t), r + 1);
        for (int c : {ent_xscale, ent_yscale, ent_alpha, ent_offset_xscale, ent_offset_yscale})
            plat::grid_set(t, c, r, 1);
        plat::grid_set(t, ent_width, r, W);
        plat::grid_set(t, ent_height, r, H);
        plat::grid_set(t, ent_def_script, r, motion_idle);
        plat::grid_set(t, ent_def_points, r, -1);
        plat::grid_set(t, ent_def_surf, r, -1);
        return r;
    }
    void start(plat::Handle t, int r, plat::ScriptFn fn, double dur, int loop, int rev = 0,
               double ease = 0) {
        plat::with_instance(e, [&] {
            sys_deform_init(t, r, plat::script_ref(fn), dur, loop, rev, ease);
        });
    }
    int perform(plat::Handle t, int r) {
        e->action_delta = dt;
        int out = 0;
        plat::with_instance(e, [&] { out = sys_deform_perform(t, r); });
        return out;
    }
    void stop(plat::Handle t, int r) {
        plat::with_instance(e, [&] { sys_deform_term(t, r); });
    }
    static double cell(plat::Handle t, int c, int r) { return plat::grid_get(t, c, r).num(); }
    static plat::Handle points(plat::Handle t, int r) {
        return plat::grid_get(t, ent_def_points, r).as_int();
    }
    // Offset of mesh point (x, y) of a 2-wide mesh.
    static double px(plat::Handle t, int r, int x, int y) {
        return plat::grid_get(points(t, r), point_xoffset, y * 2 + x).num();
    }
    static double py(plat::Handle t, int r, int x, int y) {
        return plat::grid_get(points(t, r), point_yoffset, y * 2 + x).num();
    }

    plat::test::Harness h;
    DeformStory* e = nullptr;
};

TEST_F(Deform, BreatheLoopsItsUpperRowsAndLeavesTheLowerOnes) {
    const plat::Handle t = e->ds_character;
    const int r = add_row(t);
    start(t, r, def_breathe, 4, 1);
    // Keyframe 0 targets of the four upper points, as fractions of W and H.
    const double tx[4] = {0.025 * W, 0.015 * W, 0.015 * W, -0.015 * W};
    const double ty[4] = {-0.005 * H, 0.01 * H, 0, 0.005 * H};
    auto expect_upper = [&](double amount, const std::string& when) {
        for (int p = 0; p < 4; ++p) {
            EXPECT_NEAR(px(t, r, p % 2, p / 2), tx[p] * amount, 0.5) << when << " point " << p;
            EXPECT_NEAR(py(t, r, p % 2, p / 2), ty[p] * amount, 0.5) << when << " point " << p;
        }
    };
    double lower = 0;
    auto run = [&](int frames) {
        for (int f = 0; f < frames; ++f) {
            ASSERT_EQ(perform(t, r), 1);
            EXPECT_EQ(e->def_width, 2);
            EXPECT_EQ(e->def_height, 4);
            for (int y = 2; y < 4; ++y)
                for (int x = 0; x < 2; ++x)
                    lower = std::max({lower, std::abs(px(t, r, x, y)), std::abs(py(t, r, x, y))});
        }
    };
    run(60);  // 1 s: half-way through keyframe 0 on the sine curve
    expect_upper(interp(0, 1, 0.5, ease_sine_in_out), "1 s");
    run(60);  // 2 s: the boundary frame holds the value just before it
    expect_upper(1, "2 s");
    run(61);  // 3 s: half-way back
    expect_upper(0.5, "3 s");
    run(60);  // 4 s: back at 0, and round again
    expect_upper(0, "4 s");
    run(62);
    expect_upper(0.5, "5 s");
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(plat::grid_height(points(t, r)), 8);
}

TEST_F(Deform, WaveRunsItsRippleDownASixteenRowMesh) {
    const plat::Handle t = e->ds_character;
    const int r = add_row(t);
    const double a = 0.033 * W;
    const double phase[4] = {0.4 * a, -0.30711 * a, -0.6 * a, 0.4 * a};
    for (int k = 0; k < 4; ++k) {
        plat::with_instance(e, [&] {
            e->def_xpoint.assign(2, std::vector<double>(16, 0.0));
            e->def_ypoint.assign(2, std::vector<double>(16, 0.0));
            e->input_width = W;
            sys_keyframe_run(e, plat::script_ref(def_wave), k);
        });
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 2; ++x) {
                EXPECT_NEAR(e->def_xpoint[x][y], phase[((y - k) % 4 + 4) % 4], 1e-3 * a)
                    << "keyframe " << k << " row " << y;
                EXPECT_EQ(e->def_ypoint[x][y], 0);
            }
    }
    // Run by another machine (no arrays handed out) it writes nothing and does not fault.
    plat::with_instance(e, [&] {
        e->def_xpoint.clear();
        e->def_ypoint.clear();
        EXPECT_EQ(sys_keyframe_run(e, plat::script_ref(def_wave), 1), 4);
    });

    start(t, r, def_wave, 4, 1);
    ASSERT_EQ(perform(t, r), 1);
    EXPECT_EQ(e->def_width, 2);
    EXPECT_EQ(e->def_height, 16);
    EXPECT_EQ(plat::grid_height(points(t, r)), 32);
}

TEST_F(Deform, StoppedWaveSettlesOverOneShareAndFreesItsMesh) {
    const plat::Handle t = e->ds_character;
    const int r = add_row(t);
    start(t, r, def_wave, 4, 1);
    for (int f = 0; f < 90; ++f) ASSERT_EQ(perform(t, r), 1);  // into the second keyframe
    ASSERT_EQ(cell(t, ent_def_keyframe, r), 1);
    const int surf = plat::surface_create(8, 8);
    plat::grid_set(t, ent_def_surf, r, surf);
    stop(t, r);
    EXPECT_EQ(plat::grid_get(t, ent_def_script, r), plat::Value(motion_return_to_rest));
    EXPECT_EQ(cell(t, ent_def_duration, r), 1);
    double before = 0;
    int frames = 0, res = 1;
    while (res == 1 && frames < 200) {
        before = std::abs(px(t, r, 0, 5));
        res = perform(t, r);
        ++frames;
        if (res == 1) {
            // The mesh keeps its 2 x 16 shape while it settles.
            EXPECT_EQ(e->def_height, 16);
            EXPECT_EQ(plat::grid_height(points(t, r)), 32);
        }
    }
    EXPECT_EQ(res, 0);
    EXPECT_NEAR(frames * dt, 1, 0.05);
    EXPECT_LT(before, 0.05);  // at rest by the last drawn frame
    EXPECT_EQ(plat::grid_get(t, ent_def_script, r), plat::Value(motion_idle));
    EXPECT_EQ(cell(t, ent_def_points, r), -1);
    EXPECT_EQ(cell(t, ent_def_surf, r), -1);
    EXPECT_FALSE(plat::surface_exists(surf));
    EXPECT_EQ(perform(t, r), 0);  // an idle row stays idle
}

TEST_F(Deform, RepeatingSceneAtFullLevelPushesItsBorderOutward) {
    // def_sweep's keyframe 0 targets of the two lower rows, x and y, as fractions of W and H.
    struct Target {
        int x, y;
        double dx, dy;
    };
    const Target plain[] = {{0, 2, 0.02, 0}, {1, 2, -0.02, 0.01}, {0, 3, 0.05, 0.02},
                            {1, 3, 0.03, 0.02}};
    struct Case {
        int repeat, level;
        bool forced;
    };
    const Case cases[] = {{1, renderlevel_full, true},
                          {1, renderlevel_reduced, false},
                          {0, renderlevel_full, false}};
    for (const Case& c : cases) {
        global.tavelo_renderlevel = c.level;
        const plat::Handle t = e->ds_scene;
        const int r = add_row(t);
        plat::grid_set(t, scene_repeat, r, c.repeat);
        start(t, r, def_sweep, 2, 1);
        perform(t, r);
        for (const Target& p : plain) {
            double dx = p.dx * W;
            if (c.forced) dx = p.x == 0 ? -std::abs(dx) : std::abs(dx);
            EXPECT_NEAR(e->def_xpoint[p.x][p.y], dx, 1e-9)
                << "repeat " << c.repeat << " level " << c.level << " point " << p.x << "," << p.y;
            EXPECT_NEAR(e->def_ypoint[p.x][p.y], p.dy * H, 1e-9);
        }
    }
}

TEST_F(Deform, PauseSkipAndReverse) {
    const plat::Handle t = e->ds_character;
    // The engine pause freezes the timer and the shape.
    const int r = add_row(t);
    start(t, r, def_breathe, 2, 1);
    for (int f = 0; f < 20; ++f) perform(t, r);
    const double timer = cell(t, ent_def_timer, r), x = px(t, r, 0, 0);
    global.tavelo_pause = 1;
    for (int f = 0; f < 10; ++f) EXPECT_EQ(perform(t, r), 1);
    EXPECT_EQ(cell(t, ent_def_timer, r), timer);
    EXPECT_EQ(px(t, r, 0, 0), x);
    global.tavelo_pause = 0;
    perform(t, r);
    EXPECT_GT(px(t, r, 0, 0), x);

    // During an event skip a one-shot start is left out, a looping one starts, and a stop is at
    // rest by the next frame.
    e->event_skip = 3;
    const int once = add_row(t);
    start(t, once, def_breathe, 2, 0);
    EXPECT_EQ(plat::grid_get(t, ent_def_script, once), plat::Value(motion_idle));
    EXPECT_EQ(cell(t, ent_def_points, once), -1);
    stop(t, r);
    e->event_skip = -1;
    EXPECT_EQ(perform(t, r), 0);
    EXPECT_EQ(cell(t, ent_def_points, r), -1);

    // Reverse starts at the last keyframe, counted with the row's own inputs (not the ones a
    // run on another row left); so does a stop's share. An unknown script changes nothing.
    const int back = add_row(t);
    e->input_width = 0;
    start(t, back, def_per_width, 2, 1, 1);
    EXPECT_EQ(cell(t, ent_def_keyframe, back), 3);
    e->input_width = 0;
    stop(t, back);
    EXPECT_EQ(cell(t, ent_def_duration, back), 0.5);
    const int none = add_row(t);
    plat::with_instance(e, [&] { sys_deform_init(t, none, value_none, 2, 1, 0, 0); });
    EXPECT_EQ(plat::grid_get(t, ent_def_script, none), plat::Value(motion_idle));
    stop(t, none);
    EXPECT_EQ(plat::grid_get(t, ent_def_script, none), plat::Value(motion_idle));
}

TEST_F(Deform, RestartAndLostGridCarryOn) {
    const plat::Handle t = e->ds_character;
    const int r = add_row(t);
    start(t, r, def_breathe, 4, 1);
    for (int f = 0; f < 60; ++f) perform(t, r);
    const double x = px(t, r, 0, 0);
    ASSERT_GT(x, 1);
    // A new deformation eases on from the shape shown now.
    start(t, r, def_sweep, 4, 1);
    EXPECT_EQ(plat::grid_get(points(t, r), point_start_xoffset, 0).num(), x);
    perform(t, r);
    EXPECT_NEAR(px(t, r, 0, 0), x, 0.1);
    // A point grid lost by some other code is made again, from 0.
    plat::grid_destroy(points(t, r));
    EXPECT_EQ(perform(t, r), 1);
    EXPECT_EQ(plat::grid_height(points(t, r)), 8);
    EXPECT_NEAR(px(t, r, 0, 0), 0, 1e-9);
}

// ---- The mesh draw, read back from the pixels ----

class DeformDraw : public Deform {
protected:
    void SetUp() override {
        Deform::SetUp();
        // The picture: 40 x 40, left half red, right half blue, its bottom 10 rows green.
        src = plat::surface_create(40, 40);
        dst = plat::surface_create(160, 160);
        ASSERT_GE(src, 0);
        ASSERT_GE(dst, 0);
        plat::surface_set_target(src);
        plat::draw_clear_alpha(plat::c_red, 1);
        plat::draw_set_colour(plat::c_blue);
        plat::draw_rectangle(20, 0, 39, 39, false);
        plat::draw_set_colour(plat::c_green);
        plat::draw_rectangle(0, 30, 39, 39, false);
        plat::draw_set_colour(plat::c_white);
        plat::surface_reset_target();
        t = e->ds_character;
        r = add_row(t);
        plat::grid_set(t, ent_width, r, 40);
        plat::grid_set(t, ent_height, r, 40);
    }
    void TearDown() override {
        plat::surface_free(src);
        plat::surface_free(dst);
        Deform::TearDown();
    }
    // A mesh at rest: started, performed once while paused (so every offset is 0).
    void rest_mesh(plat::ScriptFn fn) {
        start(t, r, fn, 2, 1);
        global.tavelo_pause = 1;
        perform(t, r);
        global.tavelo_pause = 0;
    }
    void mesh(double x, double y, double sx, double sy, double rot, double alpha = 1) {
        plat::surface_set_target(dst);
        plat::draw_clear_alpha(plat::c_black, 0);
        plat::with_instance(e, [&] {
            sys_deform_draw(t, r, plat::surface_get_texture(src), 40, 40, x, y, sx, sy, rot,
                            alpha);
        });
        plat::surface_reset_target();
    }
    std::vector<std::uint8_t> pixels() { return plat::surface_read_pixels(dst, 0, 0, 160, 160); }
    // Red, green or blue as 0, 1, 2; 3 for nothing drawn; -1 for anything else.
    int colour_at(int x, int y) {
        const std::uint32_t p = plat::surface_getpixel(dst, x, y);
        const int rr = p & 0xFF, g = (p >> 8) & 0xFF, b = (p >> 16) & 0xFF, a = p >> 24;
        if (a == 0) return 3;
        if (rr > 200 && g < 50 && b < 50) return 0;
        if (g > 200 && rr < 50 && b < 50) return 1;
        if (b > 200 && rr < 50 && g < 50) return 2;
        return -1;
    }

    int src = -1, dst = -1;
    plat::Handle t = -1;
    int r = -1;
};

TEST_F(DeformDraw, MeshAtRestCoversThePlainDraw) {
    // Unrotated, scaled, and turned: the mesh lands on the pixels of the general draw.
    struct Case {
        double x, y, sx, sy, rot;
    };
    const Case cases[] = {{10, 10, 1, 1, 0}, {20, 30, 2, 3, 0}, {40, 120, 2, 2, 90},
                          {60, 80, 1.5, 1.5, 30}};
    rest_mesh(def_breathe);
    for (const Case& c : cases) {
        mesh(c.x, c.y, c.sx, c.sy, c.rot);
        const auto got = pixels();
        plat::surface_set_target(dst);
        plat::draw_clear_alpha(plat::c_black, 0);
        plat::draw_surface_general(src, 0, 0, 40, 40, c.x, c.y, c.sx, c.sy, c.rot, plat::c_white,
                                   plat::c_white, plat::c_white, plat::c_white, 1);
        plat::surface_reset_target();
        const auto want = pixels();
        ASSERT_EQ(got.size(), want.size());
        int differ = 0, drawn = 0;
        for (size_t i = 0; i < got.size(); i += 4) {
            if (want[i + 3] != 0) ++drawn;
            for (int k = 0; k < 4; ++k)
                if (std::abs(got[i + k] - want[i + k]) > 8) {
                    ++differ;
                    break;
                }
        }
        EXPECT_GT(drawn, 1000) << c.rot;
        // Only edge pixels may fall on the other side of a rasterisation tie.
        EXPECT_LE(differ, 40) << "rotation " << c.rot << " scale " << c.sx;
    }
    // A quarter turn is counter-clockwise: the image's right edge points up, so its top-right
    // (blue) ends up above the corner, its bottom-left (green) to the right of it.
    mesh(40, 120, 2, 2, 90);
    EXPECT_EQ(colour_at(42, 118), 0);  // next to the corner: the top-left, red
    EXPECT_EQ(colour_at(42, 42), 2);   // (x, y - 80): the top-right, blue
    EXPECT_EQ(colour_at(118, 118), 1); // (x + 80, y): the bottom-left, green
    EXPECT_EQ(colour_at(42, 122), 3);  // below the corner: nothing
}

TEST_F(DeformDraw, PointOffsetsAreScaledThenRotated) {
    rest_mesh(def_breathe);
    // Every point 10 image pixels right and 5 down.
    const plat::Handle g = points(t, r);
    for (int p = 0; p < 8; ++p) {
        plat::grid_set(g, point_xoffset, p, 10);
        plat::grid_set(g, point_yoffset, p, 5);
    }
    mesh(20, 20, 2, 2, 0);
    EXPECT_EQ(colour_at(38, 28), 3);  // the old corner is left bare
    EXPECT_EQ(colour_at(42, 32), 0);  // the image starts at (20 + 20, 20 + 10)
    EXPECT_EQ(colour_at(118, 88), 2);
    EXPECT_EQ(colour_at(122, 92), 3);
    // Turned by 90 degrees the same offsets move the image by rot((20, 10)) = (10, -20).
    mesh(40, 140, 2, 2, 90);
    EXPECT_EQ(colour_at(52, 118), 0);
    EXPECT_EQ(colour_at(48, 122), 3);

    // Moving one point bends only the cells around it: the bottom-right corner 10 pixels out.
    for (int p = 0; p < 8; ++p) {
        plat::grid_set(g, point_xoffset, p, p == 7 ? 10 : 0);
        plat::grid_set(g, point_yoffset, p, 0);
    }
    mesh(20, 20, 1, 1, 0);
    EXPECT_EQ(colour_at(65, 58), 1);  // the bottom row reaches past the right edge
    EXPECT_EQ(colour_at(62, 22), 3);  // the top rows do not
}

TEST_F(DeformDraw, OneTriangleListAtTheGivenAlpha) {
    rest_mesh(def_wave);
    ASSERT_EQ(e->def_height, 16);
    plat::draw_flush();
    plat::draw_stats_reset();
    mesh(10, 10, 1, 1, 0, 0.5);
    plat::draw_flush();
    const plat::DrawStats s = plat::draw_stats();
    EXPECT_EQ(s.quads, 30);  // 15 cells of two triangles
    EXPECT_EQ(plat::draw_get_alpha(), 1);
    const std::uint32_t p = plat::surface_getpixel(dst, 15, 15);
    EXPECT_NEAR(p & 0xFF, 128, 3);  // red at half alpha, premultiplied
    EXPECT_NEAR(p >> 24, 128, 3);

    // A working surface the platform lost has no texture: nothing is drawn, not a blank mesh.
    const int lost = plat::surface_create(40, 40);
    const plat::Texture tex = plat::surface_get_texture(lost);
    plat::surface_free(lost);
    plat::surface_set_target(dst);
    plat::draw_clear_alpha(plat::c_black, 0);
    plat::with_instance(e, [&] { sys_deform_draw(t, r, tex, 40, 40, 10, 10, 1, 1, 0, 1); });
    plat::surface_reset_target();
    EXPECT_EQ(colour_at(15, 15), 3);
}

}  // namespace
