// The transition machine, driven frame by frame at a fixed 1/60 s on rows of a real engine
// object's tables, as a create or destroy action drives it.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine_object.h"
#include "engine/motion/ease.h"
#include "engine/motion/keyframe.h"
#include "engine/motion/transition.h"
#include "tests/support/harness.h"

namespace {

struct TransStory : EngineObject {
    void on_create() override { tavelo_object_init(); }
};

constexpr double dt = 1.0 / 60.0;

// Three keyframes outside the view: 30, 20 and 10 pixels to the right.
plat::Value trans_steps(plat::ScriptArgs) {
    EngineObject* e = sys_engine();
    for (double x : {30.0, 20.0, 10.0})
        if (keyframe()) e->trans_x = x;
    return {};
}

// One keyframe per 100 pixels of width.
plat::Value trans_per_width(plat::ScriptArgs) {
    EngineObject* e = sys_engine();
    for (int i = 0; i * 100 < e->input_width; ++i)
        if (keyframe()) e->trans_x = 10.0 * (i + 1);
    return {};
}

// The ten values of the block, in column order.
struct Block {
    double left, top, width, height, x, y, xscale, yscale, rot, alpha;
};
constexpr Block rest{0, 0, 0, 0, 0, 0, 1, 1, 0, 1};

class Trans : public testing::Test {
protected:
    void SetUp() override {
        h.room<TransStory>();
        ASSERT_TRUE(h.start());
        e = h.first<TransStory>();
        ASSERT_NE(e, nullptr);
        t = e->ds_textbox;
    }
    void TearDown() override { e->action_skip = 0; }

    // A row of the given size at scale 1, not rotated, with no transition running.
    int add_row(double w = 200, double hgt = 100) {
        int r = plat::grid_height(t);
        plat::grid_resize(t, plat::grid_width(t), r + 1);
        for (int c : {ent_xscale, ent_yscale, ent_alpha, ent_offset_xscale, ent_offset_yscale})
            plat::grid_set(t, c, r, 1);
        plat::grid_set(t, ent_width, r, w);
        plat::grid_set(t, ent_height, r, hgt);
        plat::grid_set(t, ent_trans_script, r, value_unset);
        return r;
    }
    void init(int r, const plat::Value& script, double dur, int reverse) {
        plat::with_instance(e, [&] { sys_trans_init(t, r, script, dur, reverse); });
    }
    void init(int r, plat::ScriptFn fn, double dur, int reverse) {
        init(r, plat::Value(plat::script_ref(fn)), dur, reverse);
    }
    // What the waiting action does each unpaused frame: perform while the timer is short of
    // the duration. Answers the perform's answer, or -1 when the action no longer performs.
    int frame(int r, double ease = 0) {
        if (cell(r, ent_trans_timer) >= cell(r, ent_trans_duration)) return -1;
        e->action_delta = dt;
        int out = 0;
        plat::with_instance(e, [&] { out = sys_trans_perform(t, r, ease); });
        return out;
    }
    // Frames until the waiting action would complete (the perform that answers 0 included).
    int run_to_end(int r, double ease = 0, int limit = 10000) {
        int n = 0;
        while (n < limit && frame(r, ease) == 1) ++n;
        return n + 1;
    }
    double cell(int r, int c) const { return plat::grid_get(t, c, r).num(); }
    Block block(int r) const {
        return {cell(r, ent_trans_left),   cell(r, ent_trans_top),    cell(r, ent_trans_width),
                cell(r, ent_trans_height), cell(r, ent_trans_x),      cell(r, ent_trans_y),
                cell(r, ent_trans_xscale), cell(r, ent_trans_yscale), cell(r, ent_trans_rot),
                cell(r, ent_trans_alpha)};
    }
    static void expect_block(const Block& a, const Block& b, double tol, const std::string& what) {
        const double* pa = &a.left;
        const double* pb = &b.left;
        static const char* names[] = {"left", "top",    "width",  "height", "x",
                                      "y",    "xscale", "yscale", "rot",    "alpha"};
        for (int i = 0; i < 10; ++i) EXPECT_NEAR(pa[i], pb[i], tol) << what << " " << names[i];
    }
    void expect_ended(int r) {
        EXPECT_EQ(plat::grid_get(t, ent_trans_script, r), plat::Value(value_unset));
        EXPECT_EQ(cell(r, ent_trans_timer), cell(r, ent_trans_duration));
    }

    plat::test::Harness h;
    TransStory* e = nullptr;
    plat::Handle t = -1;
};

TEST_F(Trans, BuiltinOutsideStates) {
    // Entering writes keyframe 0's state at once; the crops are held to the last pixel row or
    // column. A 100 x 50 entity, and the slides of a mirrored one turned by 90 degrees.
    struct Case {
        plat::ScriptFn fn;
        const char* name;
        double xscale, rot;
        Block outside;
    };
    const Case cases[] = {
        {trans_fade, "trans_fade", 1, 0, {0, 0, 0, 0, 0, 0, 1, 1, 0, 0}},
        {trans_slide_up, "trans_slide_up", 1, 0, {0, 0, 0, 0, 0, 50, 1, 1, 0, 0}},
        {trans_slide_down, "trans_slide_down", 1, 0, {0, 0, 0, 0, 0, -50, 1, 1, 0, 0}},
        {trans_slide_left, "trans_slide_left", 1, 0, {0, 0, 0, 0, 100, 0, 1, 1, 0, 0}},
        {trans_slide_right, "trans_slide_right", 1, 0, {0, 0, 0, 0, -100, 0, 1, 1, 0, 0}},
        {trans_slide_up, "trans_slide_up", -2, 90, {0, 0, 0, 0, 0, 200, 1, 1, 0, 0}},
        {trans_slide_left, "trans_slide_left", -2, 90, {0, 0, 0, 0, 50, 0, 1, 1, 0, 0}},
        {trans_spin_in, "trans_spin_in", 1, 0, {0, 0, 0, 0, 0, 0, 0, 0, 360, 0}},
        {trans_spin_out, "trans_spin_out", 1, 0, {0, 0, 0, 0, 0, 0, 2, 2, 360, 0}},
        {trans_wipe_up, "trans_wipe_up", 1, 0, {0, 49, 0, -49, 0, 0, 1, 1, 0, 1}},
        {trans_wipe_down, "trans_wipe_down", 1, 0, {0, 0, 0, -49, 0, 0, 1, 1, 0, 1}},
        {trans_wipe_left, "trans_wipe_left", 1, 0, {99, 0, -99, 0, 0, 0, 1, 1, 0, 1}},
        {trans_wipe_right, "trans_wipe_right", 1, 0, {0, 0, -99, 0, 0, 0, 1, 1, 0, 1}},
        {trans_zoom_in, "trans_zoom_in", 1, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {trans_zoom_out, "trans_zoom_out", 1, 0, {0, 0, 0, 0, 0, 0, 2, 2, 0, 0}},
    };
    sys_trans_register_builtins();
    for (const Case& c : cases) {
        const int r = add_row(100, 50);
        plat::grid_set(t, ent_offset_xscale, r, c.xscale);
        plat::grid_set(t, ent_rot, r, c.rot);
        init(r, c.fn, 1, 0);
        expect_block(block(r), c.outside, 1e-9, c.name);
        for (int i = 0; i < 10; ++i) {
            const double* cur = &c.outside.left;
            EXPECT_NEAR(cell(r, ent_trans_start_left + i), cur[i], 1e-9) << c.name << " start";
        }
        EXPECT_EQ(cell(r, ent_trans_keyframe), 1) << c.name;
        EXPECT_EQ(sys_trans_script(c.name), plat::script_ref(c.fn)) << c.name;
        EXPECT_EQ(plat::script_find(c.name), plat::script_ref(c.fn)) << c.name;
    }
    EXPECT_EQ(sys_trans_script("trans_nothing"), -1);
}

TEST_F(Trans, FadeEntersOverOneSecondAndEndsExactlyAtRest) {
    const int r = add_row();
    init(r, trans_fade, 1, 0);
    EXPECT_EQ(cell(r, ent_trans_alpha), 0);
    ASSERT_EQ(frame(r), 1);  // the creation frame already shows one frame of progress
    EXPECT_NEAR(cell(r, ent_trans_alpha), dt, 1e-9);
    for (int i = 1; i < 30; ++i) ASSERT_EQ(frame(r), 1);
    EXPECT_NEAR(cell(r, ent_trans_alpha), 0.5, 1e-9);
    const int rest_frames = run_to_end(r);
    EXPECT_NEAR(30 + rest_frames, 61, 1);  // 60 frames of fade and the boundary's frame
    EXPECT_EQ(cell(r, ent_trans_alpha), 1);
    expect_ended(r);
    EXPECT_EQ(frame(r), -1);  // the action has completed: nothing more is performed
}

TEST_F(Trans, ThreeKeyframesRunThreeSegmentsEachWay) {
    // Entering: 30 -> 20 -> 10 -> rest; leaving: rest -> 10 -> 20 -> 30, one second each.
    struct Case {
        int reverse;
        double start, mid[3], end;
    };
    const Case cases[] = {{0, 30, {25, 15, 5}, 0}, {1, 0, {5, 15, 25}, 30}};
    for (const Case& c : cases) {
        const int r = add_row();
        init(r, trans_steps, 3, c.reverse);
        EXPECT_EQ(cell(r, ent_trans_x), c.start);
        int n = 0;
        for (int seg = 0; seg < 3; ++seg) {
            // Half-way into each segment (each boundary holds one frame).
            const int target = seg * 61 + 30;
            for (; n < target; ++n) ASSERT_EQ(frame(r), 1);
            EXPECT_NEAR(cell(r, ent_trans_x), c.mid[seg], 0.4) << c.reverse << " segment " << seg;
        }
        n += run_to_end(r);
        EXPECT_NEAR(n * dt, 3, 0.06) << c.reverse;  // the action completes after about 3 s
        EXPECT_EQ(cell(r, ent_trans_x), c.end) << c.reverse;
        expect_ended(r);
    }
}

TEST_F(Trans, ActionSkipEndsAtTheFinalStateInTheSameCall) {
    // Leaving ends at keyframe 0's state whatever segment runs; entering at rest.
    struct Case {
        plat::ScriptFn fn;
        int reverse;
        Block final;
    };
    const Case cases[] = {
        {trans_slide_left, 1, {0, 0, 0, 0, 200, 0, 1, 1, 0, 0}},
        {trans_steps, 1, {0, 0, 0, 0, 30, 0, 1, 1, 0, 1}},
        {trans_slide_left, 0, rest},
        {trans_steps, 0, rest},
    };
    for (const Case& c : cases) {
        const int r = add_row();
        init(r, c.fn, 3, c.reverse);
        for (int i = 0; i < 10; ++i) ASSERT_EQ(frame(r), 1);
        e->action_skip = c.reverse ? 1 : 0.5;  // any positive flag is a skip
        EXPECT_EQ(frame(r), 0);
        e->action_skip = 0;
        expect_block(block(r), c.final, 1e-9, c.reverse ? "leaving" : "entering");
        expect_ended(r);
    }
}

TEST_F(Trans, WithoutAScriptTheFirstPerformEndsAtRest) {
    // value_none, a number naming no script, and -1 given as "no script" to a create.
    for (const plat::Value& none : {plat::Value(value_none), plat::Value(98765),
                                    plat::Value(value_unset), plat::Value("trans_fade")}) {
        const int r = add_row();
        plat::grid_set(t, ent_trans_alpha, r, 0.25);  // left over from an earlier transition
        init(r, none, 2, 0);
        expect_block(block(r), rest, 0, "init " + none.to_text());
        EXPECT_EQ(frame(r), 0) << none.to_text();
        expect_block(block(r), rest, 0, "end " + none.to_text());
        expect_ended(r);
    }
}

TEST_F(Trans, LeavingCountsTheKeyframesOfItsOwnRow) {
    const int r = add_row(300, 50);
    e->input_width = 100;  // left by a run on another row
    init(r, trans_per_width, 3, 1);
    EXPECT_EQ(cell(r, ent_trans_keyframe), 2);
    ASSERT_EQ(frame(r), 1);
    EXPECT_NEAR(cell(r, ent_trans_x), 30 * dt, 1e-9);  // from rest toward the last keyframe
}

TEST_F(Trans, DurationZeroLastsAFrameOrTwo) {
    const int r = add_row();
    init(r, trans_fade, 0, 0);
    EXPECT_EQ(cell(r, ent_trans_duration), 0.01);
    EXPECT_LE(run_to_end(r), 2);
    EXPECT_EQ(cell(r, ent_trans_alpha), 1);
}

TEST_F(Trans, DestroyDuringAnEntryLeavesFromRestInFull) {
    const int r = add_row();
    init(r, trans_zoom_in, 1, 0);
    for (int i = 0; i < 20; ++i) ASSERT_EQ(frame(r), 1);
    ASSERT_LT(cell(r, ent_trans_xscale), 0.5);
    init(r, trans_zoom_in, 1, 1);
    expect_block(block(r), rest, 0, "leaving starts");
    EXPECT_NEAR(run_to_end(r), 61, 1);
    expect_block(block(r), {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 1e-9, "left");
}

TEST_F(Trans, BounceOverrideEndsPastRestAndStaysThere) {
    const int r = add_row();
    init(r, trans_slide_left, 1, 0);
    // The last call eases from the value written just before it to 1.002096 of the way, so
    // the slide ends a little past rest, on the far side.
    double before = 0;
    int res = 1;
    for (int n = 0; res == 1 && n < 200; ++n) {
        before = cell(r, ent_trans_x);
        res = frame(r, ease_bounce_out);
    }
    ASSERT_EQ(res, 0);
    ASSERT_GT(before, 0);
    const double over = interp(0, 1, 1, ease_bounce_out) - 1;  // 0.2096 %
    EXPECT_NEAR(over, 0.002096, 1e-6);
    EXPECT_NEAR(cell(r, ent_trans_x), -before * over, 1e-12);
    EXPECT_LT(cell(r, ent_trans_x), 0);
    EXPECT_GT(cell(r, ent_trans_alpha), 1);
    expect_ended(r);
    // The row is no longer performed, and a perform now would write nothing.
    const double x = cell(r, ent_trans_x);
    e->action_delta = dt;
    plat::with_instance(e, [&] { EXPECT_EQ(sys_trans_perform(t, r, ease_bounce_out), 0); });
    EXPECT_EQ(cell(r, ent_trans_x), x);
}

TEST_F(Trans, AKeyframeCountThatChangesUnderARunningTransitionStillEnds) {
    // More keyframes (the row widened by a replace): the segment gets shorter than the time
    // already spent in it; the transition goes on and ends, and a skip ends it at once.
    const int grows = add_row(200);
    init(grows, trans_per_width, 1, 0);
    for (int i = 0; i < 20; ++i) frame(grows);
    plat::grid_set(t, ent_width, grows, 1000);
    EXPECT_LT(run_to_end(grows, 0, 600), 600);
    expect_block(block(grows), rest, 1e-9, "grows");

    const int skipped = add_row(200);
    init(skipped, trans_per_width, 1, 0);
    for (int i = 0; i < 20; ++i) frame(skipped);
    plat::grid_set(t, ent_width, skipped, 1000);
    e->action_skip = 1;
    EXPECT_EQ(frame(skipped), 0);
    e->action_skip = 0;
    expect_block(block(skipped), rest, 1e-9, "skipped");

    // Fewer keyframes: the index would pass the final one; it still ends, entering or leaving.
    const int shrinks = add_row(500);
    init(shrinks, trans_per_width, 1, 0);
    for (int i = 0; i < 50; ++i) frame(shrinks);
    ASSERT_GE(cell(shrinks, ent_trans_keyframe), 4);
    plat::grid_set(t, ent_width, shrinks, 100);
    EXPECT_LT(run_to_end(shrinks, 0, 600), 600);
    expect_block(block(shrinks), rest, 1e-9, "shrinks");

    const int leaves = add_row(500);
    init(leaves, trans_per_width, 1, 1);
    ASSERT_EQ(cell(leaves, ent_trans_keyframe), 4);
    plat::grid_set(t, ent_width, leaves, 100);
    EXPECT_LT(run_to_end(leaves, 0, 600), 600);
}

TEST_F(Trans, CropFollowsTheRowSizeAtEachWrite) {
    // A replace that shrinks the image during a wipe: the crop never removes the last column.
    const int r = add_row(100, 50);
    init(r, trans_wipe_left, 1, 0);
    ASSERT_EQ(frame(r), 1);
    plat::grid_set(t, ent_width, r, 10);
    ASSERT_EQ(frame(r), 1);
    EXPECT_EQ(cell(r, ent_trans_left), 9);
    EXPECT_EQ(cell(r, ent_trans_width), -9);
    // A row without size has no room to crop.
    const int flat = add_row(0, 0);
    init(flat, trans_wipe_up, 1, 0);
    expect_block(block(flat), rest, 0, "no size");
}

}  // namespace
