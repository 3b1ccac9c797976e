// The action protocol and the event sequencer, driven step by step with 0.25 s frames.
#include <algorithm>

#include "tests/core/story_fixture.h"

namespace {

using story::create;
using story::line;
using story::wait;

// Step in which the trace line was written, or 0.
int step_of(const std::string& what) {
    for (const std::string& l : story::trace) {
        const auto colon = l.find(':');
        if (l.substr(colon + 1) == what) return std::stoi(l.substr(0, colon));
    }
    return 0;
}

struct PauseCase {
    const char* name;
    friend void PrintTo(const PauseCase& c, std::ostream* os) { *os << c.name; }
    std::vector<plat::Value> guard;
    std::vector<int> continues;  // continue input before these steps
    int starts;                  // step in which the event's line starts (0: not in 20 steps)
};

class EventGuard : public StoryTest, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(EventGuard, PauseDecidesWhenTheActionsStart) {
    const PauseCase& c = GetParam();
    Story::script = [&c] {
        if (tavelo_event_v(c.guard)) line("a");
        if (tavelo_event()) create("next");
    };
    continue_before(c.continues);
    start();
    run_to(20);
    EXPECT_EQ(step_of("line a"), c.starts);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EventGuard,
    ::testing::Values(
        // 2 s = 8 steps counted from the event's first step; the actions start after them.
        PauseCase{"timed", {2}, {}, 9},
        // A continue cuts the pause: it ends in that step, the actions start in the next.
        PauseCase{"timed_cut_by_continue", {2}, {3}, 4},
        PauseCase{"until_continue_none", {-1}, {}, 0},
        PauseCase{"until_continue", {-1}, {5}, 6},
        PauseCase{"none", {}, {}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoryTest, NoSkipEventPlaysThroughWithoutInput) {
    Story::script = [] {
        if (tavelo_event(0, 1)) line("a");
        if (tavelo_event()) create("next");
    };
    start();
    global.text_auto = 1;  // no wait in auto mode either
    global.text_auto_pause = 5;
    run_to(3);
    // The line's start restarts the auto wait; the next step's guard fills it again.
    EXPECT_EQ(step_of("create next"), 3);
}

TEST_F(StoryTest, GuardArgumentsLabelPauseAndLastNumberWins) {
    Story* s = start();
    Story::script = [] {
        if (tavelo_event("x", 0, 0, 1)) wait(10);
        if (tavelo_event("y")) {}
    };
    run_to(2);
    EXPECT_EQ(s->event_label, (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(s->event_pause, 0);
    EXPECT_EQ(s->event_noskip, 1);
    EXPECT_EQ(tavelo_event_count(), 0);  // no engine object runs outside its events
    plat::with_instance(s, [] {
        EXPECT_EQ(tavelo_event_count(), 2);
        EXPECT_EQ(tavelo_event_get_index("y"), 1);
        EXPECT_EQ(tavelo_event_get_index("nowhere"), 0);
        EXPECT_EQ(tavelo_event_get_label(), "x");
        EXPECT_EQ(tavelo_event_get_label(1), "y");
        EXPECT_EQ(tavelo_event_get_label(7), "x");  // out of range: the current event's
        EXPECT_EQ(tavelo_event_get_label(1e20), "x");  // too large for a whole number
    });
}

TEST_F(StoryTest, NextEventStartsOnTheStepAfterTheLastCompletion) {
    Story::script = [] {
        if (tavelo_event()) wait(0.5);  // done in step 2
        if (tavelo_event(3)) {}         // no actions: left after one step despite its pause
        if (tavelo_event()) create("c");
    };
    start();
    run_to(5);
    EXPECT_EQ(step_of("done wait"), 2);
    EXPECT_EQ(step_of("create c"), 4);
}

TEST_F(StoryTest, EventPauseActionHoldsTheActionsAfterIt) {
    Story::script = [] {
        if (tavelo_event()) {
            create("a");
            tavelo_event_pause(0);
            create("b");
            tavelo_event_pause(1);
            create("c");
        }
    };
    start();
    run_to(6);
    EXPECT_EQ(step_of("create a"), 1);
    EXPECT_EQ(step_of("create b"), 1);  // a pause of 0 holds nothing
    EXPECT_EQ(step_of("create c"), 5);  // 1 s = 4 steps of hold
}

TEST_F(StoryTest, ContinueDuringEventPauseActionDropsItAndSkipsTheRest) {
    Story::script = [] {
        if (tavelo_event()) {
            tavelo_event_pause(10);
            wait(10, "w");
        }
    };
    continue_before({2});
    start();
    run_to(4);
    // Step 2 drops the seconds and holds once more; step 3 completes it, and the action after
    // it starts with action skip still on, so it finishes at once.
    EXPECT_EQ(step_of("start w"), 3);
    EXPECT_EQ(step_of("done w"), 3);
}

TEST_F(StoryTest, ActionSkipFlagIsClampedAndAnyPositiveValueIsOn) {
    Story::script = [] {
        if (tavelo_event()) {
            tavelo_event_pause(10);
            wait(10, "w");
        }
    };
    Story::input = [] {
        if (story::step + 1 == 2) sys_action_skip(0.5);
    };
    Story* s = start();
    for (auto [flag, stored] : {std::pair{0.25, 0.25}, {7.0, 1.0}, {-3.0, 0.0}, {1.0, 1.0}}) {
        plat::with_instance(s, [flag] { sys_action_skip(flag); });
        EXPECT_EQ(s->action_skip, stored) << flag;
        plat::with_instance(s, [stored] { EXPECT_EQ(sys_action_skip(), stored); });
    }
    run_to(4);
    // As the continue input does: the hold drops its seconds and the wait finishes at once.
    EXPECT_EQ(step_of("start w"), 3);
    EXPECT_EQ(step_of("done w"), 3);
}

TEST_F(StoryTest, EnginePauseStopsTimersCounterAndSoundsButNotMusic) {
    const int snd = story::make_sound("snd_a", 10);
    Story* s = start();
    Story::script = [snd] {
        if (tavelo_event()) {
            story::sound("s", snd);
            story::music("m", snd);
            wait(1);
        }
        if (tavelo_event()) create("next");
    };
    run_to(1);
    global.tavelo_pause = 1;
    const double counter = s->action_image_index;
    run_to(9);
    EXPECT_EQ(step_of("done wait"), 0);
    EXPECT_EQ(s->action_image_index, counter);
    EXPECT_TRUE(plat::audio_is_paused(plat::grid_get(s->ds_audio, audio_handle, 0).as_int()));
    EXPECT_FALSE(plat::audio_is_paused(plat::grid_get(s->ds_audio, audio_handle, 1).as_int()));
    EXPECT_DOUBLE_EQ(plat::grid_get(s->ds_audio, audio_position, 0).num(), 0.25);  // stood
    EXPECT_DOUBLE_EQ(plat::grid_get(s->ds_audio, audio_position, 1).num(), 2.25);  // tracked
    EXPECT_EQ(s->event_current, 0);

    global.tavelo_pause = 0;
    run_to(14);
    EXPECT_FALSE(plat::audio_is_paused(plat::grid_get(s->ds_audio, audio_handle, 0).as_int()));
    EXPECT_EQ(step_of("done wait"), 12);  // the three remaining steps of the second
    EXPECT_EQ(step_of("create next"), 13);
}

TEST_F(StoryTest, AutoModeWaitsOnceAfterTheLastCompletion) {
    Story::script = [] {
        if (tavelo_event()) line("a");
        if (tavelo_event()) create("b");
        if (tavelo_event()) create("c");
    };
    start();
    global.text_auto = 1;
    global.text_auto_pause = 1;
    run_to(8);
    EXPECT_EQ(step_of("line a"), 1);
    EXPECT_EQ(step_of("create b"), 6);  // four steps of wait, the advance in the fifth
    EXPECT_EQ(step_of("create c"), 7);  // the wait is full: no new wait without a text
}

TEST_F(StoryTest, AudioClockWrapsLoopRegionsAndHoldsOneShotsAtTheirEnd) {
    const int snd = story::make_sound("snd_loop", 8);
    Story* s = start();
    const int h = plat::audio_play(snd, 0, true);
    auto add = [&](int kind, double pos) {
        const int r = sys_grid_append(s->ds_audio);
        plat::grid_set(s->ds_audio, audio_handle, r, h);
        plat::grid_set(s->ds_audio, audio_kind, r, kind);
        plat::grid_set(s->ds_audio, audio_event, r, 5);
        plat::grid_set(s->ds_audio, audio_loop_start, r, 2);
        plat::grid_set(s->ds_audio, audio_loop_end, r, 5);
        plat::grid_set(s->ds_audio, audio_position, r, pos);
        plat::grid_set(s->ds_audio, audio_pitch, r, 2);
    };
    add(audio_kind_loop, 4.7);
    add(audio_kind_sound, 4.7);
    Story::script = [] {
        if (tavelo_event()) wait(100);
    };
    run_to(1);
    EXPECT_DOUBLE_EQ(plat::grid_get(s->ds_audio, audio_position, 0).num(), 2);
    // The sound was sought back to the loop start (the frame's mix then plays on a little).
    EXPECT_GE(plat::audio_get_position(h), 2);
    EXPECT_LT(plat::audio_get_position(h), 2.5);
    EXPECT_DOUBLE_EQ(plat::grid_get(s->ds_audio, audio_position, 1).num(), 5);
}

TEST_F(StoryTest, SpriteCounterWrapsBelowTwoBillion) {
    Story* s = start();
    Story::script = [] {
        if (tavelo_event()) wait(100);
    };
    s->action_image_index = 2000000000.0 - 0.5;
    run_to(1);
    // 0.25 s frames at a nominal 60 per second advance the counter 15 frames a step.
    EXPECT_DOUBLE_EQ(s->action_image_index, 14.5);
}

TEST_F(StoryTest, RepeatedCompletionOfOneActionIsCountedOnce) {
    Story::script = [] {
        if (tavelo_event()) {
            // Reports completion in every step it runs.
            if (sys_action_init() != action_idle) sys_action_term();
            wait(1);
        }
        if (tavelo_event()) create("next");
    };
    start();
    run_to(6);
    EXPECT_EQ(step_of("done wait"), 4);
    EXPECT_EQ(step_of("create next"), 5);
}

TEST_F(StoryTest, ClearedEngineObjectNeitherCountsNorAdvances) {
    Story* s = start();
    Story::script = [] {
        if (tavelo_event()) {
            wait(100);
            if (story::step == 2) tavelo_object_clear();
        }
        if (tavelo_event()) create("b");
    };
    run_to(6);
    EXPECT_EQ(s->event_current, -1);
    EXPECT_EQ(step_of("create b"), 0);
}

plat::Value record_call(plat::ScriptArgs args) {
    story::note("called " + std::to_string(args.size()));
    return {};
}

TEST_F(StoryTest, ScriptExecuteCallsOnceAndTheExtFormAlsoDuringSkips) {
    Story::script = [] {
        if (tavelo_event()) {
            tavelo_script_execute(record_call);
            tavelo_script_execute(record_call, 1, "two");
            std::vector<plat::Value> many(33, 0);
            sys_script_execute_v(false, plat::script_ref(record_call), many);  // 34 arguments
            tavelo_goto(2);
        }
        if (tavelo_event()) {
            tavelo_script_execute(record_call, "plain");
            tavelo_script_execute_ext(record_call, "ext", 1);
        }
        if (tavelo_event()) create("end");
    };
    start();
    run_to(3);
    EXPECT_EQ(story::trace, (std::vector<std::string>{"1:called 0", "1:called 2", "2:called 2",
                                                      "2:create end"}));
}

// An instance that is not an engine object.
struct PlainInstance : plat::Instance {};

// The step finds its engine object once; an instance made or run inside the step, and every
// instance outside it, is still told by its own type.
TEST_F(StoryTest, TheStepsEngineObjectAndEveryOtherInstanceAnswerForThemselves) {
    Story* s = nullptr;
    plat::Instance* other = nullptr;
    plat::Instance* plain = nullptr;
    std::vector<const EngineObject*> seen;  // in the story's third step
    Story::script = [&] {
        if (plat::self() != s) return;  // the other story's own steps
        if (story::step == 3) {
            seen.push_back(sys_engine());
            // Its creation event makes the new instance an engine object, not this one again.
            other = plat::instance_create(0, 0, plat::test::object<OtherStory>());
            plain = plat::instance_create(0, 0, plat::test::object<PlainInstance>());
            plat::with_instance(other, [&] { seen.push_back(sys_engine()); });
            plat::with_instance(plain, [&] { seen.push_back(sys_engine()); });
            seen.push_back(sys_engine());
        }
        if (tavelo_event()) wait(100);
    };
    s = start();
    run_to(4);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(seen, (std::vector<const EngineObject*>{s, static_cast<OtherStory*>(other),
                                                      nullptr, s}));
    EXPECT_EQ(s->event_count, 1);  // not initialised again by the other's creation
    EXPECT_TRUE(plat::grid_exists(static_cast<OtherStory*>(other)->ds_text));
    // Outside any step.
    plat::with_instance(s, [&] { EXPECT_EQ(sys_engine(), s); });
    plat::with_instance(plain, [&] { EXPECT_EQ(sys_engine(), nullptr); });
    EXPECT_EQ(sys_engine(), nullptr);
}

}  // namespace
