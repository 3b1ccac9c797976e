// Player controls: continue, auto mode, pause and hiding the text layer.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/controls.h"
#include "engine/core/engine_object.h"
#include "engine/core/events.h"
#include "platform/audio.h"
#include "tests/support/harness.h"

namespace {

// A story of two dialogue-like lines. Each line is an action that "types" for two seconds,
// finishes at once under action skip, and completes on a continue only once fully typed (a
// continue that comes earlier is used up), as the text actions do.
struct LineStory : EngineObject {
    double typed = 0;
    void line() {
        const int a = sys_action_init();
        if (a == action_idle) return;
        if (a == action_start) typed = 0;
        if (global.tavelo_pause == 1) return;
        if (text_continue == 1 || global.text_auto == 1) {
            if (typed >= 2) sys_action_term();
            else text_continue = 0;
        }
        // The typewriter runs later in the frame (in the draw pass).
        typed = sys_action_skip() == 1 ? 2 : typed + action_delta;
    }
    void on_create() override { tavelo_object_init(); }
    void on_step() override {
        tavelo_event_set_target();
        if (tavelo_event()) line();
        if (tavelo_event()) line();
        if (tavelo_event()) line();
        tavelo_event_reset_target();
    }
};

class Controls : public testing::Test {
protected:
    void SetUp() override {
        h.room<LineStory>();
        ASSERT_TRUE(h.start());
        e = h.first<LineStory>();
        ASSERT_NE(e, nullptr);
        h.run(2);  // event 0 is running, its action counted
    }
    void TearDown() override {
        global.cmd_visible = 0;
        global.tavelo_pause = 0;
        global.text_visible = 1;
        global.text_auto = 0;
        global.text_auto_pause = global.text_auto_current = 0;
        global.log_visible = 0;
    }
    template <class F>
    void as_engine(F fn) {
        plat::with_instance(e, fn);
    }

    plat::test::Harness h;
    LineStory* e = nullptr;
};

TEST_F(Controls, FirstContinueCompletesTypingSecondAdvances) {
    float silence[64] = {};
    const int snd = plat::sound_add_samples(silence, 64, 1, 44100, "snd_click");
    ASSERT_EQ(e->event_current, 0);
    ASSERT_LT(e->typed, 2);
    as_engine([&] { tavelo_continue(snd); });
    EXPECT_EQ(e->action_skip, 1);
    EXPECT_TRUE(plat::audio_is_playing(snd));
    plat::audio_stop_all();
    h.run(1);
    EXPECT_EQ(e->typed, 2);          // the line is complete...
    EXPECT_EQ(e->event_current, 0);  // ...but the story waits
    as_engine([&] { tavelo_continue(snd); });
    EXPECT_FALSE(plat::audio_is_playing(snd));  // no sound once every action has finished
    EXPECT_EQ(e->text_continue, 1);
    h.run(1);
    EXPECT_EQ(e->event_current, 1);
}

TEST_F(Controls, ContinueIsRefused) {
    struct Case {
        const char* what;
        std::function<void(LineStory*)> set;
    };
    const Case cases[] = {
        {"console open", [](LineStory*) { global.cmd_visible = 1; }},
        {"engine paused", [](LineStory*) { global.tavelo_pause = 1; }},
        {"engine paused, text layer hidden",
         [](LineStory*) {
             global.tavelo_pause = 1;
             global.text_visible = 0;
         }},
        {"auto mode", [](LineStory*) { global.text_auto = 1; }},
        {"no-skip event", [](LineStory* s) { s->event_noskip = 1; }},
        {"pointer on a link", [](LineStory* s) { s->mouse_hover = 1; }},
        {"option delay running", [](LineStory* s) { s->option_pause = 0.5; }},
        {"button hovered", [](LineStory* s) { s->button_hover = "menu"; }},
        {"option shown",
         [](LineStory* s) { plat::grid_resize(s->ds_option, width_option, 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.set(e);
        const int visible = global.text_visible;
        as_engine([] { tavelo_continue(); });
        EXPECT_EQ(e->action_skip, 0);
        EXPECT_EQ(e->text_continue, 0);
        EXPECT_EQ(global.text_visible, visible);  // a refused continue does not show the text
        TearDown();
        e->event_noskip = 0;
        e->mouse_hover = 0;
        e->option_pause = 0;
        e->button_hover = -1;
        plat::grid_resize(e->ds_option, width_option, 0);
    }
}

TEST_F(Controls, ContinueShowsTheTextLayerOrReleasesAPauseTagOnly) {
    global.text_visible = 0;
    as_engine([] { tavelo_continue(); });
    EXPECT_EQ(global.text_visible, 1);
    EXPECT_EQ(e->action_skip, 0);
    e->text_pause = 1;
    as_engine([] { tavelo_continue(); });
    EXPECT_EQ(e->text_pause, 0);
    EXPECT_EQ(e->action_skip, 0);
    EXPECT_EQ(e->text_continue, 0);
    // In auto mode an event that waits for the continue still takes it.
    global.text_auto = 1;
    e->event_pause = -1;
    as_engine([] { tavelo_continue(); });
    EXPECT_EQ(e->text_continue, 1);
}

TEST_F(Controls, AutoModeWaitsOnlyWhenThereIsText) {
    as_engine([] { tavelo_toggle_auto(2); });
    EXPECT_EQ(global.text_auto, 1);
    EXPECT_EQ(global.text_auto_pause, 2);
    EXPECT_EQ(global.text_auto_current, 2);  // no text on the stage: advance at once
    as_engine([] { tavelo_toggle_auto(2); });
    EXPECT_EQ(global.text_auto, 0);
    EXPECT_EQ(global.text_auto_pause, 0);
    EXPECT_EQ(global.text_auto_current, 0);
    plat::grid_resize(e->ds_text, width_text, 1);
    as_engine([] { tavelo_toggle_auto(2); });
    EXPECT_EQ(global.text_auto_current, 0);
    as_engine([] { tavelo_toggle_auto(2); });
    // Refused while an option is shown or the engine is paused.
    plat::grid_resize(e->ds_option, width_option, 1);
    as_engine([] { tavelo_toggle_auto(2); });
    EXPECT_EQ(global.text_auto, 0);
    plat::grid_resize(e->ds_option, width_option, 0);
    global.tavelo_pause = 1;
    as_engine([] { tavelo_toggle_auto(2); });
    EXPECT_EQ(global.text_auto, 0);
}

TEST_F(Controls, PauseAndVisibility) {
    as_engine([] { tavelo_toggle_pause(); });
    EXPECT_EQ(global.tavelo_pause, 1);
    as_engine([] { tavelo_toggle_visible(); });  // refused while paused
    EXPECT_EQ(global.text_visible, 1);
    global.log_visible = 1;
    as_engine([] { tavelo_toggle_pause(); });  // the backlog keeps the engine paused
    EXPECT_EQ(global.tavelo_pause, 1);
    global.log_visible = 0;
    as_engine([] { tavelo_toggle_pause(); });
    EXPECT_EQ(global.tavelo_pause, 0);
    as_engine([] { tavelo_toggle_visible(); });
    EXPECT_EQ(global.text_visible, 0);
    global.cmd_visible = 1;
    as_engine([] { tavelo_toggle_visible(); });
    as_engine([] { tavelo_toggle_pause(); });
    EXPECT_EQ(global.text_visible, 0);
    EXPECT_EQ(global.tavelo_pause, 0);
}

}  // namespace
