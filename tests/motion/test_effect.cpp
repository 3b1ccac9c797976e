// Effects run by a story frame by frame at a fixed 1/60 s, judged by what they do outside the
// stage: the flash's pixels, the gamepad's recorded vibration and light bar, the window's
// position.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/utilities.h"
#include "engine/motion/ease.h"
#include "engine/motion/keyframe.h"
#include "engine/tavelo.h"
#include "platform/draw.h"
#include "platform/input.h"
#include "platform/window.h"
#include "tests/support/harness.h"

namespace {

// A story of event blocks given by the test; it draws through the engine's draw dispatch.
struct FxStory : EngineObject {
    static inline std::vector<std::function<void()>> events;
    void on_create() override { tavelo_object_init(); }
    void on_step() override {
        tavelo_event_set_target();
        for (auto& ev : events)
            if (tavelo_event()) ev();
        tavelo_event_reset_target();
    }
    void on_draw() override { tavelo_object_draw(0, 0, 1, 0); }
};

// Holds its event for good (an action that never completes).
void hold() { sys_action_init(); }

// A custom effect: one text keyframe and one number keyframe on two variables.
plat::Value ef_probe(plat::ScriptArgs) {
    if (keyframe()) {
        ef_var_at(0) = "first";
        ef_var_at(1) = 10;
    }
    if (keyframe()) {
        ef_var_at(0) = "second";
        ef_var_at(1) = 20;
    }
    return {};
}

class Effect : public testing::Test {
protected:
    void SetUp() override {
        plat::gamepad_set_vibration(0, 0, 0);
        plat::gamepad_set_light(0, 0);
        h.room<FxStory>();
        sys_config_register_boot();
    }
    void TearDown() override {
        FxStory::events.clear();
        global.tavelo_pause = 0;
        plat::window_set_fullscreen(false);
        plat::draw_set_colour(plat::c_white);
    }
    void start(std::vector<std::function<void()>> events) {
        FxStory::events = std::move(events);
        ASSERT_TRUE(h.start());
        e = h.first<FxStory>();
        ASSERT_NE(e, nullptr);
    }
    double ef_var_num(size_t i) const { return i < e->ef_var.size() ? e->ef_var[i].num() : 0; }
    int rows() const { return plat::grid_height(e->ds_effect); }
    double cell(int col, int row = 0) const { return plat::grid_get(e->ds_effect, col, row).num(); }
    // The flash's alpha as the red channel of the top-left pixel over the black room.
    int flash_level() const { return static_cast<int>(h.pixel(4, 4) & 0xFF); }

    plat::test::Harness h;
    FxStory* e = nullptr;
};

// Frames: each keyframe of 0.11 s ends on its 7th call (7/60 s > 0.11 s), so keyframe k ends
// on call 7(k+1) and the return to rest ends on call 28, which removes the row. The engine
// pause changes nothing of it.
class FlashTimeline : public Effect, public testing::WithParamInterface<int> {};

TEST_P(FlashTimeline, RisesFallsRestsAndIsRemovedOnTime) {
    const int paused = GetParam();
    start({[paused] {
               tavelo_effect_start("flash", ef_scrn_flash, 0.33, 0, 0);
               global.tavelo_pause = paused;
           },
           hold});
    std::vector<int> level;
    std::vector<int> row_count;
    for (int call = 1; call <= 29; ++call) {
        h.run(1);
        level.push_back(flash_level());
        row_count.push_back(rows());
    }
    auto at = [&](int call) { return level[static_cast<size_t>(call - 1)]; };
    EXPECT_LT(at(1), 20);
    for (int c = 1; c < 7; ++c) EXPECT_LE(at(c), at(c + 1)) << c;  // rising to 1
    EXPECT_EQ(at(7), 255);                                        // exactly 1 at the boundary
    for (int c = 7; c < 21; ++c) EXPECT_GE(at(c), at(c + 1)) << c;  // falling
    EXPECT_NEAR(at(14), 128, 1);                                  // 0.5 at the next boundary
    EXPECT_GT(at(13), at(14));
    for (int c = 21; c <= 29; ++c) EXPECT_EQ(at(c), 0) << c;  // 0, and resting at 0
    EXPECT_EQ(row_count[26], 1);  // call 27: still returning to rest
    EXPECT_EQ(row_count[27], 0);  // call 28 ended it
}

INSTANTIATE_TEST_SUITE_P(Pause, FlashTimeline, testing::Values(0, 1));

TEST_F(Effect, TheFlashIsWhiteOnEveryChannelWhateverDrawColourWasLeft) {
    start({[] {
               plat::draw_set_colour(0x0000FF);  // red, left set by earlier drawing
               tavelo_effect_start("flash", ef_scrn_flash, 0.33, 0, 0);
           },
           hold});
    h.run(7);  // the end of the first keyframe: alpha 1
    const std::uint32_t p = h.pixel(4, 4);
    EXPECT_EQ(p & 0xFF, 255u);
    EXPECT_EQ((p >> 8) & 0xFF, 255u);
    EXPECT_EQ((p >> 16) & 0xFF, 255u);
    EXPECT_EQ(plat::draw_get_colour(), 0x0000FF);  // the colour left set is kept
}

TEST_F(Effect, AnEffectBehindOneThatEndsIsStillPerformedInThatFrame) {
    // "a" has a keyframe per frame and ends on its 4th call; "b" moves up into its row then.
    start({[] {
               tavelo_effect_start("a", ef_scrn_flash, 0.03, 0, 0);
               tavelo_effect_start("b", ef_scrn_flash, 0.33, 0, 0);
           },
           hold});
    h.run(3);
    ASSERT_EQ(rows(), 2);
    h.run(1);
    ASSERT_EQ(rows(), 1);
    EXPECT_EQ(plat::grid_get(e->ds_effect, ent_id, 0), plat::Value("b"));
    EXPECT_NEAR(cell(ent_ef_timer), 4.0 / 60, 1e-9);  // performed once in each of 4 frames
    EXPECT_GT(flash_level(), 200);                     // and its flash drawn in this one
}

TEST_F(Effect, StoppingALoopingSustainSettlesBothMotorsToZero) {
    start({[] {
               tavelo_effect_start("hap", ef_hap_sustain, 1, 1, 0);
               tavelo_event_pause(0.75);
           },
           [] { tavelo_effect_stop("hap"); }, hold});
    h.run(40);
    EXPECT_EQ(plat::gamepad_vibration_left(0), 0.5);
    EXPECT_EQ(plat::gamepad_vibration_right(0), 0.5);
    ASSERT_EQ(cell(ent_ef_state), effect_running);
    int frames = 0;
    double last = 0.5;
    while (rows() == 1 && frames < 100) {
        h.run(1);
        ++frames;
        const double left = plat::gamepad_vibration_left(0);
        EXPECT_LE(left, last);
        EXPECT_EQ(plat::gamepad_vibration_right(0), left);
        last = left;
    }
    // Stopped about 0.75 s in; then one keyframe's share (0.5 s) back to rest.
    EXPECT_GE(frames, 35);
    EXPECT_LE(frames, 45);
    EXPECT_EQ(plat::gamepad_vibration_left(0), 0);  // the call that ended it set 0, 0
    EXPECT_EQ(plat::gamepad_vibration_right(0), 0);
}

TEST_F(Effect, LightBarShowsEachGreyOneKeyframeLateAndEndsWhite) {
    // 0.205 s per keyframe (a duration clear of frame boundaries).
    start({[] { tavelo_effect_start("bar", ef_lightbar_flash, 1.64, 0, 0); }, hold});
    std::vector<int> shown;
    bool resting_dark = true;
    int calls = 0;
    while (calls < 200) {
        h.run(1);
        ++calls;
        const int light = plat::gamepad_light(0);
        if (shown.empty() || shown.back() != light) shown.push_back(light);
        if (rows() == 0) break;
        if (cell(ent_ef_state) == motion_return_to_rest && light != 0x111111) resting_dark = false;
    }
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(plat::gamepad_light(0), 0xFFFFFF);  // white again on the last call
    EXPECT_TRUE(resting_dark);
    // White while the first keyframe runs (the value is still the number 0), then "#FFF"
    // (white too), "#DDD" ... "#111", and white.
    const std::vector<int> expected = {0xFFFFFF, 0xDDDDDD, 0xBBBBBB, 0x999999, 0x777777,
                                       0x555555, 0x333333, 0x111111, 0xFFFFFF};
    EXPECT_EQ(shown, expected);
    // Eight keyframes and the return to rest, 13 calls each.
    EXPECT_EQ(calls, 9 * 13);
}

TEST_F(Effect, TextsChangeOnlyAtBoundariesWhileNumbersEase) {
    start({[] { tavelo_effect_start("p", ef_probe, 0.5, 0, 0); }, hold});
    h.run(5);
    const plat::Handle vars = static_cast<plat::Handle>(cell(ent_ef_vars));
    ASSERT_EQ(plat::grid_height(vars), 2);  // grown to the highest index assigned
    EXPECT_EQ(plat::grid_get(vars, ef_var_value, 0), plat::Value(0));
    const double eased = plat::grid_get(vars, ef_var_value, 1).num();
    EXPECT_GT(eased, 0);
    EXPECT_LT(eased, 10);
    h.run(11);  // the 0.25 s keyframe ended on call 16
    EXPECT_EQ(plat::grid_get(vars, ef_var_value, 0), plat::Value("first"));
    EXPECT_EQ(plat::grid_get(vars, ef_var_value, 1), plat::Value(10));
}

TEST_F(Effect, RestartKeepsTheRowAndCarriesOnFromTheCurrentValues) {
    start({[] { tavelo_effect_start("hap", ef_hap_ramp, 1, 1, 0); }, hold});
    h.run(45);  // in the second keyframe, ramping up
    const plat::Handle vars = static_cast<plat::Handle>(cell(ent_ef_vars));
    const double before = plat::grid_get(vars, ef_var_value, 0).num();
    ASSERT_GT(before, 0);
    plat::with_instance(e, [] { sys_effect_init(0, plat::script_ref(ef_hap_ramp), 1, 1, 0, 0); });
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(cell(ent_ef_vars), vars);
    EXPECT_EQ(cell(ent_ef_keyframe), 0);
    h.run(1);  // the first keyframe (0, 0) now eases down from where it stood
    const double after = plat::grid_get(vars, ef_var_value, 0).num();
    EXPECT_LT(after, before);
    EXPECT_GT(after, before * 0.8);
}

TEST_F(Effect, ReverseStartsAtTheLastKeyframe) {
    start({[] { tavelo_effect_start("hap", ef_hap_ramp, 1, 0, 1); }, hold});
    h.run(1);
    EXPECT_EQ(cell(ent_ef_keyframe), 1);
    EXPECT_GT(plat::gamepad_vibration_left(0), 0);  // heading for (1, 1) first
}

TEST_F(Effect, StartAndStopActionsCompleteAtOnceWhateverTheyFind) {
    start({[] {
               tavelo_effect_start("x", plat::Value(-4), 1, 0, 0);  // no script
               tavelo_effect_stop("nothing");
               tavelo_effect_start("hap", ef_hap_sustain, 1, 1, 0);
               tavelo_effect_start("shake", ef_scrn_shake, 1, 1, 0);
           },
           [] { tavelo_effect_stop(id_all); }, hold});
    h.run(2);
    EXPECT_EQ(e->event_current, 2);  // every action of events 0 and 1 completed at once
    ASSERT_EQ(rows(), 2);
    EXPECT_EQ(cell(ent_ef_state, 0), motion_return_to_rest);
    EXPECT_EQ(cell(ent_ef_state, 1), motion_return_to_rest);
}

TEST_F(Effect, AReplayedEventLeavesOneShotsOutAndStartsLoopingOnes) {
    start({hold,
           [] {
               tavelo_effect_start("once", ef_hap_pulse, 1, 0, 0);
               tavelo_effect_start("loop", ef_hap_sustain, 1, 1, 0);
               tavelo_effect_start("stopped", ef_hap_sustain, 1, 1, 0);
           },
           [] { tavelo_effect_stop("stopped"); }, hold});
    h.run(1);
    plat::with_instance(e, [] { tavelo_goto(3); });
    h.run(1);
    ASSERT_EQ(e->event_current, 3);
    // A stop inside the skip ends the return to rest at the next perform, not half a second on.
    h.run(1);
    ASSERT_EQ(rows(), 1);
    EXPECT_EQ(plat::grid_get(e->ds_effect, ent_id, 0), plat::Value("loop"));
    EXPECT_EQ(cell(ent_ef_state), effect_running);
}

TEST_F(Effect, ClearingTheEffectsStopsTheMotorsWithoutAnotherApply) {
    start({[] { tavelo_effect_start("hap", ef_hap_sustain, 1, 1, 0); }, hold});
    h.run(40);
    ASSERT_EQ(plat::gamepad_vibration_left(0), 0.5);
    plat::with_instance(e, [] { sys_effect_clear(); });
    EXPECT_EQ(e->ds_effect, -1);
    EXPECT_EQ(plat::gamepad_vibration_left(0), 0);
    EXPECT_EQ(plat::gamepad_vibration_right(0), 0);
}

TEST_F(Effect, ClearingTheEngineObjectStopsTheMotors) {
    start({[] { tavelo_effect_start("hap", ef_hap_sustain, 1, 1, 0); }, hold});
    h.run(40);
    ASSERT_EQ(plat::gamepad_vibration_left(0), 0.5);
    plat::with_instance(e, [] { tavelo_object_clear(); });
    EXPECT_EQ(plat::gamepad_vibration_left(0), 0);
    EXPECT_EQ(plat::gamepad_vibration_right(0), 0);
}

TEST_F(Effect, AReplayRebuildStopsTheMotors) {
    // A jump back in replay mode clears the engine object and runs the story again from the
    // start: the vibration of an effect started after the target stops with the rebuild.
    static bool open = true;  // event 0 lets the story on while open
    open = true;
    start({[] {
               if (sys_action_init() != action_idle && open) sys_action_term();
           },
           [] { tavelo_effect_start("hap", ef_hap_sustain, 1, 1, 0); }, hold});
    h.run(40);
    ASSERT_EQ(e->event_current, 2);
    ASSERT_EQ(plat::gamepad_vibration_left(0), 0.5);
    open = false;
    plat::with_instance(e, [] { tavelo_goto(0); });
    h.run(3);
    ASSERT_EQ(e->event_current, 0);
    EXPECT_EQ(plat::gamepad_vibration_left(0), 0);
    EXPECT_EQ(plat::gamepad_vibration_right(0), 0);
}

TEST_F(Effect, BuiltInPatternsDeclareTheirKeyframes) {
    start({hold});
    struct Case {
        plat::ScriptFn script;
        int keyframes;
        int keyframe;
        double left, right, ease;
    };
    const Case cases[] = {
        {ef_hap_heartbeat, 17, 0, 0.55, 0.1, ease_circ_in_out},
        {ef_hap_heartbeat, 17, 5, 0, 0, ease_linear},
        {ef_hap_heartbeat, 17, 6, 0.1, 0.55, ease_circ_in_out},
        {ef_hap_heartbeat, 17, 16, 0, 0, ease_linear},
        {ef_hap_phone, 15, 4, 0, 1, ease_quint_in_out},
        {ef_hap_phone, 15, 5, 0, 0, ease_quint_in_out},
        {ef_hap_pulse, 4, 0, 0.25, 0.25, ease_expo_in},
        {ef_hap_pulse, 4, 3, 0, 0, ease_linear},
        {ef_hap_ramp, 2, 1, 1, 1, ease_quad_in_out},
        {ef_hap_sustain, 2, 1, 0.5, 0.5, ease_linear},
        {ef_scrn_flash, 3, 1, 0.5, 0, ease_cubic_in},
        {ef_scrn_flash, 3, 2, 0, 0, ease_cubic_out},
        {ef_scrn_shake, 8, 3, -0.05 * global.display_width, -0.075 * global.display_height,
         ease_linear},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(plat::script_name(plat::script_ref(c.script)) + " keyframe " +
                     std::to_string(c.keyframe));
        plat::with_instance(e, [&] {
            sys_keyframe_rest_ef(e, 0);
            e->input_width = global.display_width;
            e->input_height = global.display_height;
            EXPECT_EQ(sys_keyframe_run(e, plat::script_ref(c.script), c.keyframe), c.keyframes);
        });
        EXPECT_DOUBLE_EQ(ef_var_num(0), c.left);
        EXPECT_DOUBLE_EQ(ef_var_num(1), c.right);
        EXPECT_EQ(e->ef_ease, c.ease);
    }
}

TEST_F(Effect, ShakeMovesTheWindowAboutTheScreenCentreUnlessFullscreen) {
    start({[] { tavelo_effect_start("shake", ef_scrn_shake, 1.2, 0, 0); }, hold});
    const int w = static_cast<int>(global.display_width), hgt = static_cast<int>(global.display_height);
    const int cx = plat::display_width() / 2 - w / 2, cy = plat::display_height() / 2 - hgt / 2;
    h.run(10);  // the first keyframe ends on call 10 (0.15 s): at (0.075 W, 0.1 H)
    EXPECT_EQ(plat::window_x(), cx + static_cast<int>(std::lround(0.075 * w)));
    EXPECT_EQ(plat::window_y(), cy + static_cast<int>(std::lround(0.1 * hgt)));
    while (rows() > 0) h.run(1);
    EXPECT_EQ(plat::window_x(), cx);  // centred at the end
    EXPECT_EQ(plat::window_y(), cy);
}

TEST_F(Effect, ShakeLeavesAFullscreenWindowWhereItIs) {
    plat::window_set_position(33, 44);
    plat::window_set_fullscreen(true);
    start({[] { tavelo_effect_start("shake", ef_scrn_shake, 1.2, 0, 0); }, hold});
    const int x = plat::window_x(), y = plat::window_y();
    h.run(20);
    EXPECT_GE(cell(ent_ef_keyframe), 1);  // it runs its keyframes
    EXPECT_EQ(plat::window_x(), x);        // without moving the window
    EXPECT_EQ(plat::window_y(), y);
}

}  // namespace
