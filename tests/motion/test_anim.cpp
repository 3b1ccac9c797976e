// The animation machine, driven frame by frame at a fixed 1/60 s on rows of a real engine
// object's tables.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/engine_object.h"
#include "engine/motion/anim.h"
#include "engine/motion/keyframe.h"
#include "engine/motion/keyframes/animations.h"
#include "platform/draw.h"
#include "tests/support/harness.h"

namespace {

// Drives the animation machine by hand and checks the cells it writes. A test starts a script on a
// grid row with sys_anim_init, advances it one 1/60 s frame per sys_anim_perform call, and may end
// it early with sys_anim_term. The fixture finds the engine object in a harness room, and the
// machine calls run as that object, because scripts exchange their inputs and outputs through its
// fields. Rows share that scratch space as well as the global pause flag, so the order of calls on
// different rows can matter, and some tests depend on it.
struct AnimStory : EngineObject {
    void on_create() override { tavelo_object_init(); }
};

// Frame length in seconds: a keyframe lasting 1 s takes about 60 perform calls, which is how the
// frame counts in the tests are worked out.
constexpr double dt = 1.0 / 60.0;
constexpr int grey = 0x808080;

class Anim : public testing::Test {
protected:
    // A fatal assertion here keeps the test body from running, so the tests use e without a null
    // check.
    void SetUp() override {
        h.room<AnimStory>();
        ASSERT_TRUE(h.start());
        e = h.first<AnimStory>();
        ASSERT_NE(e, nullptr);
        global.tavelo_pause = 0;
    }
    // Runs even when an ASSERT leaves a test early, so a test that stops while paused can't freeze
    // the next one.
    void TearDown() override { global.tavelo_pause = 0; }

    // Runs fn as the engine object.
    template <class F>
    auto as_engine(F fn) {
        // Carries the result out of the lambda, so fn must return a default-constructible value. A
        // void fn wouldn't compile, which is why start and stop call with_instance directly.
        decltype(fn()) out{};
        plat::with_instance(e, [&] { out = fn(); });
        return out;
    }
    // A row at rest in a table, with the given base colour, size 1000 x 500.
    int add_row(plat::Handle t, int colour = grey) {
        // The old height is the index of the appended row, so rows added earlier keep their
        // indices.
        int r = plat::grid_height(t);
        plat::grid_resize(t, plat::grid_width(t), r + 1);
        // Scales and alphas are factors whose neutral value is 1; with 0 here, expect_rest would
        // fail on a row that never moved.
        for (int c : {ent_xscale, ent_yscale, ent_alpha, ent_offset_xscale, ent_offset_yscale,
                      ent_anim_xscale, ent_anim_yscale, ent_anim_alpha})
            plat::grid_set(t, c, r, 1);
        for (int c = ent_col1; c <= ent_col4; ++c) plat::grid_set(t, c, r, colour);
        plat::grid_set(t, ent_width, r, 1000);
        plat::grid_set(t, ent_height, r, 500);
        plat::grid_set(t, ent_anim_script, r, motion_idle);
        return r;
    }
    void start(plat::Handle t, int r, plat::ScriptFn fn, double dur, int loop, int rev = 0,
               double ease = 0) {
        plat::with_instance(e, [&] {
            sys_anim_init(t, r, plat::script_ref(fn), dur, loop, rev, ease);
        });
    }
    // Returns 1 while a run or its return to rest is under way, and also while paused; 0 means the
    // row has finished or is idle. The time step is set on each call, so no engine step is needed
    // between calls.
    int perform(plat::Handle t, int r) {
        e->action_delta = dt;
        return as_engine([&] { return sys_anim_perform(t, r); });
    }
    void stop(plat::Handle t, int r) {
        plat::with_instance(e, [&] { sys_anim_term(t, r); });
    }
    static double cell(plat::Handle t, int c, int r) { return plat::grid_get(t, c, r).num(); }
    // Exact except for rotation, which may keep a rounding remainder. Colours are not covered, so
    // tests of tinting scripts compare them separately.
    static void expect_rest(plat::Handle t, int r) {
        EXPECT_EQ(cell(t, ent_anim_x, r), 0);
        EXPECT_EQ(cell(t, ent_anim_y, r), 0);
        EXPECT_EQ(cell(t, ent_anim_xscale, r), 1);
        EXPECT_EQ(cell(t, ent_anim_yscale, r), 1);
        EXPECT_NEAR(cell(t, ent_anim_rot, r), 0, 1e-12);
        EXPECT_EQ(cell(t, ent_anim_alpha, r), 1);
    }

    plat::test::Harness h;
    AnimStory* e = nullptr;
};

TEST_F(Anim, BuiltinScriptsDeclareTheirKeyframes) {
    struct Case {
        plat::ScriptFn fn;
        int keyframes;
    };
    const Case cases[] = {{anim_bob, 2},    {anim_bounce, 2}, {anim_shake, 2},  {anim_quake, 2},
                          {anim_wiggle, 8}, {anim_wobble, 8}, {anim_impact, 8}, {anim_squish, 2},
                          {anim_flash, 3},  {anim_siren, 4},  {anim_alarm, 8}};
    for (const Case& c : cases)
        EXPECT_EQ(as_engine([&] { return sys_keyframe_count(e, plat::script_ref(c.fn)); }),
                  c.keyframes);
}

TEST_F(Anim, BuiltinScriptTargets) {
    // One keyframe of each kind of script, evaluated on a 1000 x 500 entity.
    auto eval = [&](plat::ScriptFn fn, int k) {
        // The outputs go back to rest before each evaluation, otherwise values from the previous
        // script would show through where this one writes nothing. The size is set by hand because
        // no row is involved.
        plat::with_instance(e, [&] {
            sys_keyframe_rest_anim(e, grey, grey, grey, grey);
            e->input_width = 1000;
            e->input_height = 500;
            sys_keyframe_run(e, plat::script_ref(fn), k);
        });
    };
    eval(anim_impact, 2);
    EXPECT_EQ(e->anim_rot, -5);
    EXPECT_EQ(e->anim_xscale, 1.45);
    EXPECT_EQ(e->anim_yscale, 1.45);
    EXPECT_NEAR(e->anim_x, 50, 1e-9);
    EXPECT_NEAR(e->anim_y, -37.5, 1e-9);
    EXPECT_EQ(e->anim_xoffset, e->anim_x);
    EXPECT_EQ(e->anim_yoffset, e->anim_y);

    eval(anim_wiggle, 2);
    EXPECT_EQ(e->anim_x, -150);
    EXPECT_EQ(e->anim_xoffset, 75);

    eval(anim_bounce, 0);
    EXPECT_NEAR(e->anim_y, -25, 1e-9);
    EXPECT_EQ(e->anim_ease, ease_quint_out);
    eval(anim_bounce, 1);  // back to rest with a bounce
    EXPECT_EQ(e->anim_y, 0);
    EXPECT_EQ(e->anim_ease, ease_bounce_out);

    eval(anim_flash, 1);
    EXPECT_EQ(e->anim_alpha, 0.5);

    // Half-way between 255, which is red because the low byte holds red, and white.
    const int light_red = plat::merge_colour(255, colour_white, 0.5);
    eval(anim_siren, 0);
    EXPECT_EQ(e->anim_col1, colour_white);
    EXPECT_EQ(e->anim_col2, light_red);
    EXPECT_EQ(e->anim_col3, light_red);
    EXPECT_EQ(e->anim_col4, colour_white);

    eval(anim_alarm, 4);
    EXPECT_EQ(e->anim_col1, 255);
    EXPECT_EQ(e->anim_col3, colour_white);
    eval(anim_alarm, 5);  // untouched outputs stay at rest (the base colour), others white
    EXPECT_EQ(e->anim_col1, colour_white);
}

TEST_F(Anim, BobRunsThreeSharesThenRests) {
    const plat::Handle t = e->ds_scene;
    const int r = add_row(t);
    start(t, r, anim_bob, 2, 0);
    int running = 0;
    double max_rot = 0, min_rot = 0;
    int first_zero = -1;
    // The run takes about 180 frames; the remaining calls check that perform keeps returning 0
    // once it has done so.
    for (int f = 0; f < 400; ++f) {
        const int res = perform(t, r);
        if (res == 1) ++running;
        if (res == 0 && first_zero < 0) first_zero = f;
        if (first_zero >= 0) {
            EXPECT_EQ(res, 0) << "frame " << f;
        }
        max_rot = std::max(max_rot, cell(t, ent_anim_rot, r));
        min_rot = std::min(min_rot, cell(t, ent_anim_rot, r));
        // The three samples fall in the middle of a 1 s phase: frame 20 is about 0.35 s in, frame
        // 90 about 1.5 s and frame 150 about 2.5 s. The extra frames at the boundaries can't shift
        // them into another phase.
        if (f == 20) {
            EXPECT_EQ(cell(t, ent_anim_keyframe, r), 0);
        }
        if (f == 90) {
            EXPECT_EQ(cell(t, ent_anim_keyframe, r), 1);
        }
        if (f == 150) {
            EXPECT_EQ(plat::grid_get(t, ent_anim_script, r), plat::Value(motion_return_to_rest));
            EXPECT_NEAR(cell(t, ent_anim_duration, r), 1, 1e-12);  // one keyframe's share
        }
    }
    // Two keyframes and the return to rest, 1 s each (give or take the boundary frames).
    EXPECT_NEAR(running, 181, 4);
    EXPECT_GT(max_rot, 1.95);
    EXPECT_LE(max_rot, 2);
    EXPECT_LT(min_rot, -1.9);
    EXPECT_EQ(plat::grid_get(t, ent_anim_script, r), plat::Value(motion_idle));
    expect_rest(t, r);
}

TEST_F(Anim, BoundaryHoldsTheValueForOneFrame) {
    const plat::Handle t = e->ds_scene;
    const int r = add_row(t);
    start(t, r, anim_bob, 2, 0);
    double prev = 0;
    int boundary_frames = 0;
    // Keyframe 0 ends after about 60 frames and keyframe 1 would run to about 120, so 70 frames
    // cross exactly one boundary.
    for (int f = 0; f < 70; ++f) {
        perform(t, r);
        const double rot = cell(t, ent_anim_rot, r);
        // Keyframe index already advanced but timer still 0: this singles out the frame of the
        // switch.
        if (cell(t, ent_anim_keyframe, r) == 1 && cell(t, ent_anim_timer, r) == 0) {
            ++boundary_frames;
            EXPECT_EQ(rot, prev);  // the old keyframe at time 0 writes its start again... held
        }
        prev = rot;
    }
    EXPECT_EQ(boundary_frames, 1);
}

TEST_F(Anim, ReverseStartsAtTheLastKeyframe) {
    const plat::Handle t = e->ds_scene;
    const int r = add_row(t);
    start(t, r, anim_bob, 2, 0, 1);
    EXPECT_EQ(cell(t, ent_anim_keyframe, r), 1);
    // The checks come 30, 70 and 90 frames after the start, or 0.5 s, about 1.17 s and 1.5 s into
    // a run whose keyframes last 1 s each.
    for (int f = 0; f < 30; ++f) perform(t, r);
    EXPECT_LT(cell(t, ent_anim_rot, r), -0.5);  // heading for -2 first
    for (int f = 0; f < 40; ++f) perform(t, r);
    EXPECT_EQ(cell(t, ent_anim_keyframe, r), 0);
    for (int f = 0; f < 20; ++f) perform(t, r);
    EXPECT_GT(cell(t, ent_anim_rot, r), 0);  // then for +2
    int f = 0;
    while (perform(t, r) == 1 && f < 200) ++f;
    expect_rest(t, r);
}

TEST_F(Anim, PauseFreezesAndResumes) {
    const plat::Handle t = e->ds_scene;
    const int r = add_row(t);
    start(t, r, anim_bob, 2, 1);
    for (int f = 0; f < 20; ++f) perform(t, r);
    const double rot = cell(t, ent_anim_rot, r), timer = cell(t, ent_anim_timer, r);
    global.tavelo_pause = 1;
    // The time step is still 1/60 s here, so only the pause flag holds the row. The return value
    // stays 1, so a caller can't tell a paused run from a moving one by it.
    for (int f = 0; f < 50; ++f) EXPECT_EQ(perform(t, r), 1);
    EXPECT_EQ(cell(t, ent_anim_rot, r), rot);
    EXPECT_EQ(cell(t, ent_anim_timer, r), timer);
    global.tavelo_pause = 0;
    // After 20 frames the row is still turning toward +2 in the first keyframe, so a single
    // resumed frame must raise the rotation.
    perform(t, r);
    EXPECT_GT(cell(t, ent_anim_rot, r), rot);
}

TEST_F(Anim, LoopThenStopReturnsToRestOverOneShare) {
    const plat::Handle t = e->ds_scene;
    const int r = add_row(t);
    start(t, r, anim_bob, 2, 1);
    // Two full 2 s cycles plus 1.5 s, so the stop arrives in the middle of the second keyframe.
    for (int f = 0; f < 330; ++f) ASSERT_EQ(perform(t, r), 1);  // 5.5 s, still looping
    EXPECT_TRUE(sys_keyframe_is_script(plat::grid_get(t, ent_anim_script, r)));
    stop(t, r);
    EXPECT_EQ(plat::grid_get(t, ent_anim_script, r), plat::Value(motion_return_to_rest));
    EXPECT_EQ(cell(t, ent_anim_loop, r), 0);
    EXPECT_NEAR(cell(t, ent_anim_duration, r), 1, 1e-12);
    // Counts the calls that returned 1; the closing call that returned 0 is left out.
    int frames = 0;
    while (perform(t, r) == 1 && frames < 200) ++frames;
    EXPECT_NEAR(frames, 60, 2);
    expect_rest(t, r);
    // A second stop, and perform on the idle row, change nothing.
    stop(t, r);
    EXPECT_EQ(perform(t, r), 0);
    EXPECT_EQ(plat::grid_get(t, ent_anim_script, r), plat::Value(motion_idle));
}

TEST_F(Anim, RestartWhileRunningContinuesWithoutAJump) {
    const plat::Handle t = e->ds_scene;
    const int r = add_row(t);
    // Eight keyframes over 4 s last 0.5 s each, so 25 calls (about 0.42 s) stay inside the first
    // one and the restart catches it in motion.
    start(t, r, anim_impact, 4, 1);
    for (int f = 0; f < 25; ++f) perform(t, r);
    const double x = cell(t, ent_anim_x, r), xs = cell(t, ent_anim_xscale, r);
    start(t, r, anim_squish, 2, 1);
    EXPECT_EQ(cell(t, ent_anim_start_x, r), x);
    // The first frame of the new run moves one frame's worth (linear, 1 s keyframes) from
    // where the old one was toward squish's first keyframe (x 0, x scale 0.75).
    perform(t, r);
    EXPECT_NEAR(cell(t, ent_anim_x, r), x * (1 - dt), 1e-9);
    EXPECT_NEAR(cell(t, ent_anim_xscale, r), xs + (0.75 - xs) * dt, 1e-9);
}

// A custom script that declares one keyframe per 500 px of the entity's width.
plat::Value anim_per_width(plat::ScriptArgs) {
    EngineObject* e = sys_engine();
    // The number of keyframe() calls follows input_width at the time of the pass: 500 px gives one
    // (x = 0), 1000 px two, 2000 px four. A pass with another row's width therefore counts
    // wrongly.
    for (double x = 0; x < e->input_width; x += 500)
        if (keyframe()) e->anim_x = x;
    return {};
}

TEST_F(Anim, StopAndReverseCountTheKeyframesOfTheirOwnRow) {
    // Another row (4 keyframes) ran last, so the scratch inputs hold its size; the counting
    // passes of a stop and of a reverse start must see this row's 1000 px (2 keyframes).
    const plat::Handle t = e->ds_scene;
    const int narrow = add_row(t), wide = add_row(t);
    plat::grid_set(t, ent_width, wide, 2000);
    start(t, wide, anim_per_width, 4, 1);
    start(t, narrow, anim_per_width, 2, 1);
    perform(t, narrow);
    // The wide row must run last, leaving 2000 px in the scratch input. A stop that counted with
    // it would find four keyframes and store 0.5 s instead of 1 s.
    perform(t, wide);
    stop(t, narrow);
    EXPECT_NEAR(cell(t, ent_anim_duration, narrow), 1, 1e-12);  // one share of two
    // Puts the wide row's size back after the stop; a reverse start counting with it would begin
    // at keyframe 3 instead of 1.
    perform(t, wide);
    start(t, narrow, anim_per_width, 2, 0, 1);
    EXPECT_EQ(cell(t, ent_anim_keyframe, narrow), 1);  // the last of two
}

TEST_F(Anim, AKeyframeCountThatShrinksUnderARunStillEndsAndLoops) {
    // Four keyframes of 1 s; in the last one the entity narrows to one keyframe's width.
    const plat::Handle t = e->ds_scene;
    const int once = add_row(t), looped = add_row(t);
    for (int r : {once, looped}) plat::grid_set(t, ent_width, r, 2000);
    start(t, once, anim_per_width, 4, 0);
    start(t, looped, anim_per_width, 4, 1);
    // 200 frames are about 3.3 s, inside the fourth keyframe, which runs from 3 s to 4 s.
    for (int i = 0; i < 200; ++i) {
        perform(t, once);
        perform(t, looped);
    }
    ASSERT_EQ(cell(t, ent_anim_keyframe, once), 3);
    for (int r : {once, looped}) plat::grid_set(t, ent_width, r, 500);
    int frames = 0;
    while (frames < 1000 && perform(t, once) == 1) ++frames;
    EXPECT_LT(frames, 1000);  // the one-shot run returned to rest and ended
    expect_rest(t, once);
    // The one keyframe now spans the whole 4 s: past it the run loops back to that keyframe.
    for (int i = 0; i < 300; ++i) perform(t, looped);
    // Those 300 frames are 5 s, more than the 4 s span. Index 3 no longer exists in the script, so
    // the loop has to come back to 0.
    EXPECT_EQ(cell(t, ent_anim_keyframe, looped), 0);
    EXPECT_EQ(perform(t, looped), 1);
}

TEST_F(Anim, DurationZeroIsTheShortestRun) {
    const plat::Handle t = e->ds_scene;
    const int r = add_row(t);
    start(t, r, anim_bob, 0, 0);
    // The stored minimum is shorter than one 1/60 s frame.
    EXPECT_EQ(cell(t, ent_anim_duration, r), 0.01);
}

TEST_F(Anim, UnknownScriptChangesNothing) {
    const plat::Handle t = e->ds_scene;
    const int r = add_row(t);
    plat::with_instance(e, [&] { sys_anim_init(t, r, value_none, 2, 1, 0, 0); });
    plat::with_instance(e, [&] { sys_anim_init(t, r, 999999, 2, 1, 0, 0); });
    EXPECT_EQ(plat::grid_get(t, ent_anim_script, r), plat::Value(motion_idle));
    EXPECT_EQ(perform(t, r), 0);
}

TEST_F(Anim, AlarmOnASpriteEndsOnExactlyTheBaseColours) {
    const plat::Handle t = e->ds_scene;
    const int r = add_row(t);
    plat::grid_set(t, ent_col4, r, -1);  // stored as given, drawn white
    start(t, r, anim_alarm, 1.6, 0);
    bool tinted = false;
    int f = 0;
    while (perform(t, r) == 1 && f++ < 400)
        tinted = tinted || cell(t, ent_col2, r) != grey;
    EXPECT_TRUE(tinted);
    for (int c = 0; c < 4; ++c) {
        // The -1 must come back as -1, not as the white it is drawn with, both in the colour cell
        // and in the stored base.
        const double base = c == 3 ? -1 : grey;
        EXPECT_EQ(cell(t, ent_col1 + c, r), base);
        EXPECT_EQ(cell(t, ent_anim_base_col1 + c, r), base);
    }
}

TEST_F(Anim, StartDuringReturnToRestKeepsTheTrueBaseColours) {
    const plat::Handle t = e->ds_scene;
    const int r = add_row(t);
    start(t, r, anim_alarm, 1.6, 1);
    for (int f = 0; f < 8; ++f) perform(t, r);  // into the red keyframe
    stop(t, r);
    for (int f = 0; f < 5; ++f) perform(t, r);  // half-way back
    const int half = static_cast<int>(cell(t, ent_col2, r));
    // If the shown colour already equalled the base, the checks below couldn't tell which of the
    // two the new start had taken.
    ASSERT_NE(half, grey);
    start(t, r, anim_bob, 2, 0);
    for (int c = 0; c < 4; ++c) EXPECT_EQ(cell(t, ent_anim_base_col1 + c, r), grey);
    EXPECT_EQ(cell(t, ent_anim_start_col2, r), half);  // eases on from the colour shown
    perform(t, r);
    EXPECT_EQ(cell(t, ent_col2, r), half);
    int f = 0;
    while (perform(t, r) == 1 && f++ < 400) {
    }
    for (int c = 0; c < 4; ++c) EXPECT_EQ(cell(t, ent_col1 + c, r), grey);
}

TEST_F(Anim, SirenOnATextTintsAndLeavesTheTextColours) {
    const plat::Handle t = e->ds_text;
    const int r = add_row(t, 0x00FF00);
    start(t, r, anim_siren, 2, 1);
    // A text row is tinted through separate columns that rest at white, while its own colours stay
    // untouched; on a scene row the tint goes into ent_col1 to ent_col4 themselves.
    for (int c = 0; c < 4; ++c) EXPECT_EQ(cell(t, ent_anim_col1 + c, r), colour_white);
    for (int f = 0; f < 20; ++f) perform(t, r);
    EXPECT_NE(cell(t, ent_anim_col2, r), colour_white);
    stop(t, r);
    int f = 0;
    while (perform(t, r) == 1 && f++ < 200) {
    }
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(cell(t, ent_anim_col1 + c, r), colour_white);
        EXPECT_EQ(cell(t, ent_col1 + c, r), 0x00FF00);
    }
}

TEST_F(Anim, EventSkipStartsOnlyLoopsAndStopsAtOnce) {
    const plat::Handle t = e->ds_scene;
    const int one = add_row(t), loop = add_row(t);
    e->event_skip = 4;  // a skip toward event 4 is running
    start(t, one, anim_bob, 2, 0);
    start(t, loop, anim_shake, 2, 1);
    EXPECT_EQ(plat::grid_get(t, ent_anim_script, one), plat::Value(motion_idle));
    EXPECT_TRUE(sys_keyframe_is_script(plat::grid_get(t, ent_anim_script, loop)));
    for (int f = 0; f < 10; ++f) perform(t, loop);
    ASSERT_NE(cell(t, ent_anim_x, loop), 0);
    stop(t, loop);
    // The skip is over before the next perform, so the immediate return to rest must have been
    // settled by the stop itself.
    e->event_skip = -1;
    global.tavelo_pause = 1;  // even paused, the next drawn frame is at rest
    EXPECT_EQ(perform(t, loop), 1);
    expect_rest(t, loop);
    global.tavelo_pause = 0;
    EXPECT_EQ(perform(t, loop), 0);  // and the phase ends in the first unpaused frame
    expect_rest(t, loop);
}

TEST_F(Anim, CameraFocalOffsetStartsFromZeroAfterAnEarlierRun) {
    const plat::Handle t = e->ds_perspective;
    // Row 0 of this table is used as it stands, without add_row.
    start(t, 0, anim_shake, 0.5, 0);
    bool moved = false;
    int f = 0;
    while (perform(t, 0) == 1 && f++ < 200)
        moved = moved || cell(t, ent_per_anim_xoffset, 0) != 0;
    EXPECT_TRUE(moved);
    // A planted leftover: without it the cell might hold 0 by chance, and the check wouldn't show
    // that the start clears it.
    plat::grid_set(t, ent_per_anim_start_xoffset, 0, 7);
    start(t, 0, anim_quake, 0.5, 0);
    EXPECT_EQ(cell(t, ent_per_anim_start_xoffset, 0), 0);
    EXPECT_EQ(cell(t, ent_per_anim_start_yoffset, 0), 0);
}

TEST_F(Anim, BounceOverrideOvershootsRestOnTheLastCallOnly) {
    const plat::Handle t = e->ds_scene;
    const int r = add_row(t);
    start(t, r, anim_shake, 2, 1, 0, ease_bounce_out);
    for (int f = 0; f < 30; ++f) perform(t, r);
    stop(t, r);
    ASSERT_NE(cell(t, ent_anim_start_x, r), 0);
    // The last call eases from the value written just before it to 1.002096 of the way.
    int res = 1, f = 0;
    // Read ahead of each perform, so after the loop it holds the value the closing call started
    // from.
    double before = 0;
    while (res == 1 && f++ < 200) {
        before = cell(t, ent_anim_x, r);
        res = perform(t, r);
    }
    EXPECT_EQ(res, 0);
    ASSERT_NE(before, 0);
    // The result lies slightly past zero on the other side: 10 before the last call would give
    // about -0.021. That is why expect_rest, which wants exactly 0, isn't used here.
    EXPECT_NEAR(cell(t, ent_anim_x, r), before * (1 - 1.002096), 1e-9);
}

}  // namespace
