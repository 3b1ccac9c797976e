// Jumps by index and label, replay and direct mode, read-skip, the display refresh, and what
// becomes of a pending jump when its object goes.
#include "platform/draw.h"
#include "platform/window.h"
#include "tests/core/story_fixture.h"

namespace {

using story::create;
using story::line;
using story::scenes;
using story::wait;

using Strings = std::vector<std::string>;

bool has(const std::string& what) {
    return std::find(story::trace.begin(), story::trace.end(), what) != story::trace.end();
}

bool read(const std::string& key) {
    return plat::map_exists(global.ds_read) && plat::map_has(global.ds_read, key);
}

void mark_read(std::initializer_list<int> events) {
    if (!plat::map_exists(global.ds_read)) global.ds_read = plat::map_create();
    for (int i : events) plat::map_set(global.ds_read, "obj_story_" + std::to_string(i), 1);
}

// The option block's read-skip stop, as the option block does it on its start step: a read-skip
// requested from an earlier event stops here and the options are shown (the block then holds).
void option_block() {
    EngineObject* e = sys_engine();
    if (sys_action_init() != action_start) return;
    if (global.read_skip == 1 && e->event_skip_src < e->event_current) {
        sys_action_skip(0);
        sys_event_skip(-1);
        global.read_skip = 0;
        e->action_skip_active = 0;
        e->event_current = e->event_id;
        e->text_continue = 0;
        sys_queue_destroy("log");
    } else if (sys_event_skip()) {
        sys_action_term();
        return;
    }
    story::note("options shown");
}

void add_next_room() {
    plat::RoomDef next;
    next.name = "rm_next";
    plat::room_add(next);
}

// Runs `fn` in the input event before the given step.
void before_step(int step, std::function<void()> fn) {
    Story::input = [step, fn] {
        if (story::step + 1 == step) fn();
    };
}

TEST_F(StoryTest, ForwardReplayRunsThePassedEventsWithinOneStep) {
    Story::script = [] {
        if (tavelo_event()) {
            create("a");
            wait(100, "w0");
            if (story::step == 2) tavelo_goto(3);
        }
        if (tavelo_event()) {
            create("b");
            tavelo_goto(0);  // refused while the skip passes this event
            tavelo_goto_unread();
        }
        if (tavelo_event()) create("c");
        if (tavelo_event()) create("d");
    };
    Story* s = start();
    run_to(2);
    EXPECT_FALSE(plat::draw_enabled());  // nothing is drawn while the jump is pending
    global.tavelo_pause = 1;
    plat::cursor_set(cursor_hand);
    run_to(3);
    EXPECT_EQ(global.tavelo_pause, 0);  // a resolved jump lifts the pause
    EXPECT_EQ(plat::cursor_get(), cursor_arrow);  // and shows the default cursor
    EXPECT_TRUE(plat::draw_enabled());
    EXPECT_EQ(scenes(*s), (Strings{"a", "b", "c", "d"}));
    EXPECT_TRUE(has("3:done w0"));  // the current event's running action finished
    EXPECT_TRUE(has("3:create d"));
    EXPECT_EQ(s->event_current, 4);  // d completed at once: the story is over
    EXPECT_TRUE(read("obj_story_0"));
    EXPECT_FALSE(read("obj_story_1"));
    EXPECT_FALSE(read("obj_story_2"));
    EXPECT_TRUE(read("obj_story_3"));
    EXPECT_EQ(global.event_skip_reset, 1);
    EXPECT_EQ(s->event_skip_id, -1);  // the requests made during the skip were refused
    EXPECT_EQ(s->event_skip_read, 0);
    run_to(5);
    EXPECT_EQ(global.event_skip_reset, -1);
}

TEST_F(StoryTest, ArrivalPausesTheEngineAgainWhileTheBacklogIsShown) {
    Story::script = [] {
        if (tavelo_event()) {
            wait(100);
            if (story::step == 2) tavelo_goto(1);
        }
        if (tavelo_event()) wait(100);
    };
    Story* s = start();
    run_to(2);
    global.log_visible = 1;
    global.tavelo_pause = 1;
    run_to(3);
    EXPECT_EQ(s->event_current, 1);
    EXPECT_EQ(global.tavelo_pause, 1);
}

TEST_F(StoryTest, AudioOfTheTargetEventStandsStillInTheStepAfterTheJump) {
    const int snd = story::make_sound("snd_t", 30);
    Story::script = [snd] {
        if (tavelo_event()) {
            story::music("old", snd);
            wait(100);
            if (story::step == 2) tavelo_goto(1);
        }
        if (tavelo_event()) {
            story::music("new", snd);
            wait(100);
        }
    };
    Story* s = start();
    auto pos = [s](int row) { return plat::grid_get(s->ds_audio, audio_position, row).num(); };
    run_to(3);  // the jump arrives; "new" starts and is tracked in this step
    EXPECT_EQ(pos(0), 0.75);
    EXPECT_EQ(pos(1), 0.25);
    run_to(4);  // the countdown is at 0: entries of the current event stand still
    EXPECT_EQ(pos(0), 1.0);
    EXPECT_EQ(pos(1), 0.25);
    run_to(5);
    EXPECT_EQ(pos(1), 0.5);
}

TEST_F(StoryTest, BackwardReplayRebuildsTheStageAndKeepsLoopingMusic) {
    const int snd = story::make_sound("snd_m", 30);
    Story::script = [snd] {
        if (tavelo_event("intro")) {
            story::music("m", snd);
            story::sound("s0", snd);
            create("bg");
        }
        if (tavelo_event()) {
            create("x");
            wait(100);
        }
    };
    // The first event waits for nothing and is left after its first step; the jump comes in
    // the input event of step 6, so it resolves in that same step.
    before_step(6, [] { tavelo_goto(1); });
    Story* s = start();
    run_to(5);
    const int one_shot = plat::grid_get(s->ds_audio, audio_handle, 1).as_int();
    const double music_pos = plat::grid_get(s->ds_audio, audio_position, 0).num();
    run_to(6);
    EXPECT_EQ(scenes(*s), (Strings{"bg", "x"}));
    ASSERT_EQ(plat::grid_height(s->ds_audio), 1);
    EXPECT_EQ(plat::grid_get(s->ds_audio, audio_id, 0), plat::Value("m"));
    EXPECT_TRUE(has("6:resume m"));
    EXPECT_FALSE(plat::audio_exists(one_shot));
    EXPECT_TRUE(plat::audio_exists(plat::grid_get(s->ds_audio, audio_handle, 0).as_int()));
    // The tracked position carries on from where it was.
    EXPECT_DOUBLE_EQ(plat::grid_get(s->ds_audio, audio_position, 0).num(), music_pos + 0.25);
    EXPECT_EQ(s->event_count, 2);
    EXPECT_EQ(s->event_label, (Strings{"intro", ""}));
    EXPECT_EQ(s->event_current, 1);
}

TEST_F(StoryTest, DirectJumpsRunNoActionsOfThePassedEvents) {
    Story::script = [] {
        if (tavelo_event()) {
            story::note("plain0");
            create("a");
        }
        if (tavelo_event()) create("b");
        if (tavelo_event()) create("c");
        if (tavelo_event()) wait(100);
    };
    Story* s = start();
    before_step(2, [s] { tavelo_goto(3, s->object_index(), jump_direct); });
    run_to(2);
    EXPECT_EQ(scenes(*s), (Strings{"a"}));  // b and c were passed without running
    EXPECT_EQ(s->event_current, 3);
    EXPECT_EQ(s->event_skip_perform, jump_replay);

    // Backward: no rebuild; the event before the target runs its plain statements once.
    before_step(4, [s] { tavelo_goto(1, s->id(), jump_direct); });
    run_to(4);
    EXPECT_EQ(scenes(*s), (Strings{"a", "b"}));
    EXPECT_TRUE(has("4:plain0"));
    EXPECT_TRUE(has("4:create b"));
    EXPECT_EQ(s->event_current, 2);  // b completed and the story moved on
}

struct IndexCase {
    const char* name;
    friend void PrintTo(const IndexCase& c, std::ostream* os) { *os << c.name; }
    plat::Value target;
    Strings stage;  // after the jump's step
    int current;    // event_current after the jump's step
    bool drawn;     // drawing on between the request and its resolution
};

class JumpIndex : public StoryTest, public ::testing::WithParamInterface<IndexCase> {};

TEST_P(JumpIndex, EdgeValues) {
    const IndexCase& c = GetParam();
    Story::script = [&c] {
        if (tavelo_event("zero")) {
            create("a");
            wait(100);
            if (story::step == 2) tavelo_goto(c.target);
        }
        if (tavelo_event("one")) create("b");
        if (tavelo_event("two")) {
            create("c");
            wait(100, "w2");
        }
    };
    Story* s = start();
    run_to(2);
    EXPECT_EQ(plat::draw_enabled(), c.drawn);
    run_to(3);
    EXPECT_EQ(scenes(*s), c.stage);
    EXPECT_EQ(s->event_current, c.current);
    EXPECT_TRUE(plat::draw_enabled());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JumpIndex,
    ::testing::Values(
        // Past the end: the last event, finished at once, so the story is over.
        IndexCase{"past_the_end", 999, {"a", "b", "c"}, 3, false},
        // Below 0: event 0, here the current event, rebuilt and started again.
        IndexCase{"negative", -5, {"a"}, 0, false},
        // -1 is no request at all: nothing changes and drawing stays on.
        IndexCase{"minus_one", -1, {"a"}, 0, true},
        IndexCase{"label", "two", {"a", "b", "c"}, 2, false},
        // A label no event carries: dropped, drawing back on, the story goes on.
        IndexCase{"unknown_label", "nowhere", {"a"}, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct NoJumpCase {
    const char* name;
    plat::Value target;
    friend void PrintTo(const NoJumpCase& c, std::ostream* os) { *os << c.name; }
};

class RequestComingToNothing : public StoryTest,
                               public ::testing::WithParamInterface<NoJumpCase> {};

// A direct-mode request that never becomes a jump leaves replay mode in force, so the actions
// of the next event still run.
TEST_P(RequestComingToNothing, LeavesReplayModeAndTheStoryGoesOn) {
    const NoJumpCase& c = GetParam();
    Story* s = start();
    Story::script = [s, &c] {
        if (tavelo_event()) {
            wait(1);
            if (story::step == 1) {
                tavelo_goto("first");  // an unknown label replaces this request; -1 leaves it
                tavelo_goto(c.target, s->object_index(), jump_direct);
            }
        }
        if (tavelo_event("first")) create("b");
    };
    run_to(2);
    EXPECT_EQ(s->event_skip_perform, jump_replay);
    EXPECT_EQ(s->event_skip_label, plat::Value(-1));
    EXPECT_EQ(s->event_skip_id, -1);
    run_to(8);
    EXPECT_EQ(scenes(*s), (Strings{"b"}));
    EXPECT_TRUE(plat::draw_enabled());
}

INSTANTIATE_TEST_SUITE_P(Cases, RequestComingToNothing,
                         ::testing::Values(NoJumpCase{"unknown_label", "nowhere"},
                                           NoJumpCase{"minus_one", -1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Six events, each a line the continue input completes.
void six_lines() {
    for (int i = 0; i < 6; ++i)
        if (tavelo_event()) line(std::to_string(i));
}

TEST_F(StoryTest, ReadSkipStopsAtTheFirstUnreadEvent) {
    Story::script = six_lines;
    Story* s = start();
    mark_read({0, 1, 2, 3});
    before_step(2, [] { tavelo_goto_unread(); });
    run_to(2);
    EXPECT_EQ(s->event_current, 4);
    EXPECT_TRUE(has("2:line 4"));
    EXPECT_EQ(global.read_skip, 0);
}

TEST_F(StoryTest, ReadSkipWithEverythingReadRunsToTheEnd) {
    Story::script = six_lines;
    Story* s = start();
    mark_read({0, 1, 2, 3, 4, 5});
    before_step(2, [] { tavelo_goto_unread(); });
    run_to(2);
    EXPECT_EQ(s->event_current, 6);  // the last event finished at once: the story is over
    EXPECT_EQ(global.read_skip, 0);
    before_step(3, [] { tavelo_goto(2); });  // later jumps are not refused
    run_to(3);
    EXPECT_EQ(s->event_current, 2);
}

TEST_F(StoryTest, ReadSkipFromTheLastEventReplaysToTheFirstUnreadPastAnOptionBlock) {
    Story::script = [] {
        if (tavelo_event()) line("0");
        if (tavelo_event()) option_block();
        if (tavelo_event()) line("2");
        if (tavelo_event()) line("3");
        if (tavelo_event()) {
            line("4");
            if (story::step == 4) tavelo_goto_unread();
        }
    };
    Story* s = start();
    before_step(2, [] { tavelo_goto(4); });  // passes 1 to 3 without marking them
    run_to(3);
    ASSERT_EQ(s->event_current, 4);
    mark_read({1, 3});  // only event 2 stays unread
    run_to(5);
    // The option block was passed: the read-skip was requested from a later event.
    EXPECT_FALSE(has("5:options shown"));
    EXPECT_EQ(s->event_current, 2);
    EXPECT_TRUE(has("5:line 2"));
    EXPECT_EQ(global.read_skip, 0);
}

TEST_F(StoryTest, ReadSkipFindingTheCurrentEventUnreadEndsWithoutRestartingIt) {
    Story::script = [] {
        if (tavelo_event()) line("0");
        if (tavelo_event()) {
            create("x");
            wait(100);
        }
        if (tavelo_event()) line("2");
    };
    continue_before({2});
    Story* s = start();
    run_to(3);
    ASSERT_EQ(scenes(*s), (Strings{"x"}));
    before_step(4, [] {
        plat::map_delete(global.ds_read, "obj_story_1");
        tavelo_goto_unread();
    });
    run_to(5);
    EXPECT_EQ(scenes(*s), (Strings{"x"}));  // not created a second time
    EXPECT_EQ(s->event_current, 1);
    EXPECT_TRUE(read("obj_story_1"));
    EXPECT_EQ(global.read_skip, 0);
    EXPECT_EQ(s->event_skip, -1);
}

struct RestartCase {
    const char* name;
    friend void PrintTo(const RestartCase& c, std::ostream* os) { *os << c.name; }
    int step;            // the step whose input event (or, for 1, whose story) asks the jump
    plat::Value target;  // the current event then, by index or label
};

class JumpToTheCurrentEvent : public StoryTest,
                              public ::testing::WithParamInterface<RestartCase> {};

TEST_P(JumpToTheCurrentEvent, LogsItsLineOnce) {
    const RestartCase& c = GetParam();
    Story::script = [&c] {
        if (tavelo_event("first")) {
            line("a");
            // In the first step only the labels recorded so far are known.
            if (c.step == 1 && story::step == 1) tavelo_goto(c.target);
        }
        if (tavelo_event("second")) line("b");
        if (tavelo_event()) wait(100);
    };
    Story::input = [&c] {
        const int next = story::step + 1;
        if (next == 3 || next == 6) story::press_continue();
        if (c.step > 1 && next == c.step) tavelo_goto(c.target);  // after its line was staged
    };
    start();
    sys_log_tables_init(10);
    run_to(7);
    ASSERT_EQ(tavelo_log_count(), 2);
    for (int r = 0; r < 2; ++r) {
        const plat::Handle lines = plat::grid_get(global.ds_log, entry_lines, r).as_int();
        EXPECT_EQ(plat::grid_height(lines), 1) << "entry " << r;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JumpToTheCurrentEvent,
    ::testing::Values(RestartCase{"by_index", 5, 1}, RestartCase{"by_label", 5, "second"},
                      RestartCase{"by_label_in_the_first_step", 1, "first"}),
    [](const auto& info) { return std::string(info.param.name); });

struct DropCase {
    const char* name;
    friend void PrintTo(const DropCase& c, std::ostream* os) { *os << c.name; }
    std::function<void()> leave;
};

class PendingJumpDropped : public StoryTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(PendingJumpDropped, DrawingComesBackOn) {
    const DropCase& c = GetParam();
    Story::script = [&c] {
        if (tavelo_event()) {
            wait(100);
            if (story::step == 2) {
                tavelo_goto(0);
                c.leave();
            }
        }
    };
    start();
    add_next_room();
    run_to(2);
    h->run(1);
    EXPECT_TRUE(plat::draw_enabled());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PendingJumpDropped,
    ::testing::Values(DropCase{"room_change", [] { tavelo_room_goto(1); }},
                      DropCase{"clear", [] { tavelo_object_clear(); }},
                      DropCase{"init", [] {
                                   tavelo_object_clear();
                                   tavelo_goto(0);  // asked again of the cleared object
                                   tavelo_object_init();
                               }},
                      DropCase{"object_change",
                               [] { tavelo_instance_change(plat::object_index<OtherStory>(), 0); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoryTest, RoomChangeClearsAndDestroysEngineObjects) {
    const story::StopSoundsOnClear stop_sounds;
    const int snd = story::make_sound("snd_r", 30);
    Story::script = [snd] {
        if (tavelo_event()) {
            story::music("m", snd);
            wait(100);
            if (story::step == 2) tavelo_room_goto(1);
        }
    };
    Story* s = start();
    add_next_room();
    run_to(1);
    const int music = plat::grid_get(s->ds_audio, audio_handle, 0).as_int();
    h->run(2);
    EXPECT_EQ(plat::room_current(), 1);
    EXPECT_EQ(plat::instance_count(plat::object_index<Story>()), 0);
    EXPECT_FALSE(plat::audio_exists(music));
}

TEST_F(StoryTest, JumpToAnotherObjectHandsTheRequestOver) {
    Story::script = [] {
        const bool other = dynamic_cast<OtherStory*>(sys_engine()) != nullptr;
        if (tavelo_event()) {
            wait(100);
            if (!other && story::step == 1) tavelo_goto("end", plat::Value("obj_missing"));
            if (!other && story::step == 2) tavelo_goto("end", plat::Value("obj_other"));
        }
        if (tavelo_event()) create(other ? "other1" : "mine1");
        if (tavelo_event("end")) create(other ? "other_end" : "mine_end");
    };
    Story* s = start();
    run_to(1);
    // An object that does not exist: nothing happens.
    EXPECT_TRUE(plat::draw_enabled());
    EXPECT_EQ(s->event_skip_label, plat::Value(-1));
    EXPECT_TRUE(s->alive());
    run_to(2);
    EXPECT_FALSE(plat::draw_enabled());
    h->run(3);
    EXPECT_EQ(plat::instance_count(plat::object_index<Story>()), 0);
    OtherStory* o = h->first<OtherStory>();
    ASSERT_NE(o, nullptr);
    // The new object counts its events in its first step and jumps in its second.
    EXPECT_EQ(o->event_current, 3);
    EXPECT_EQ(scenes(*o), (Strings{"other1", "other_end"}));
    EXPECT_TRUE(plat::draw_enabled());
}

struct RefreshCase {
    const char* name;
    friend void PrintTo(const RefreshCase& c, std::ostream* os) { *os << c.name; }
    std::function<void()> change;
};

class DisplayRefresh : public StoryTest, public ::testing::WithParamInterface<RefreshCase> {};

TEST_P(DisplayRefresh, ReplaysToTheCurrentEvent) {
    Story::script = [] {
        if (tavelo_event()) create("a");
        if (tavelo_event()) {
            create("b");
            wait(100);
        }
    };
    Story* s = start();
    global.display_scale_view = 0;
    global.display_width = 1280;
    global.display_height = 720;
    run_to(3);
    GetParam().change();
    run_to(4);  // the refresh is due: it requests the jump
    EXPECT_EQ(global.text_visible, 1);
    run_to(5);  // and the replay rebuilds the stage as it was
    EXPECT_EQ(scenes(*s), (Strings{"a", "b"}));
    EXPECT_TRUE(has("5:create a"));
    EXPECT_EQ(s->event_current, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DisplayRefresh,
    ::testing::Values(RefreshCase{"resize",
                                  [] {
                                      global.text_visible = 0;
                                      plat::window_set_size(1000, 500);
                                  }},
                      RefreshCase{"fullscreen", [] { plat::window_set_fullscreen(true); }},
                      RefreshCase{"lost_table",
                                  [] {
                                      auto* e = plat::instances_of_type<Story>().front();
                                      plat::grid_destroy(e->ds_emote);
                                  }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoryTest, WindowChangeMetWhileAJumpIsPendingIsRefreshedAfterIt) {
    Story::script = [] {
        if (tavelo_event()) create("a");
        if (tavelo_event()) {
            create("b");
            wait(100);
        }
        if (tavelo_event()) {
            create("c");
            wait(100);
        }
    };
    Story* s = start();
    global.display_scale_view = 0;
    global.display_width = 1280;
    global.display_height = 720;
    before_step(4, [] {
        plat::window_set_size(1000, 500);
        tavelo_goto(2);
    });
    run_to(4);  // the story's forward jump goes first
    EXPECT_EQ(s->event_current, 2);
    EXPECT_FALSE(has("4:create a"));
    run_to(6);  // then the refresh replays the stage for the new display
    EXPECT_TRUE(has("6:create a"));
    EXPECT_EQ(scenes(*s), (Strings{"a", "b", "c"}));
    EXPECT_EQ(s->event_current, 2);

    // A backward jump rebuilds the stage itself: no second replay follows.
    before_step(8, [] {
        plat::window_set_size(800, 500);
        tavelo_goto(1);
    });
    run_to(10);
    EXPECT_TRUE(has("8:create a"));
    EXPECT_FALSE(has("10:create a"));
    EXPECT_EQ(scenes(*s), (Strings{"a", "b"}));
}

TEST_F(StoryTest, ResizeKeepsTheDisplayWidthAndTakesTheWindowAspect) {
    Story::script = [] {
        if (tavelo_event()) wait(100);
    };
    start();
    global.display_scale_view = 0;
    global.display_width = 1920;
    global.display_height = 1080;
    plat::window_set_size(1000, 500);
    run_to(1);
    EXPECT_EQ(global.display_width, 1920);
    EXPECT_EQ(global.display_height, 960);
    EXPECT_EQ(plat::view(0).width, 1920);
    EXPECT_EQ(plat::view(0).height, 960);
    EXPECT_EQ(plat::view(0).port_width, 1000);
    EXPECT_EQ(plat::view(0).port_height, 500);
    EXPECT_EQ(global.display_width_previous, 1000);
    // The frame is drawn at the smaller of display and window size, the overlay likewise.
    EXPECT_EQ(plat::surface_get_width(plat::application_surface()), 1000);
    EXPECT_EQ(plat::surface_get_height(plat::application_surface()), 500);
    EXPECT_EQ(plat::overlay_width(), 1000);
    EXPECT_EQ(plat::overlay_height(), 500);

    // A minimised window (32 by 32 or less) is left alone.
    plat::window_set_size(32, 20);
    run_to(3);
    EXPECT_EQ(global.display_height, 960);
}

}  // namespace

TEST_F(StoryTest, PlainStatementsRunOncePerEntryOfTheirEvent) {
    static std::map<int, int> entries;
    entries.clear();
    Story::script = [] {
        for (int i = 0; i < 5; ++i) {
            if (tavelo_event()) {
                if (tavelo_event_entered()) ++entries[i];
                std::string tag = "w";
                tag += std::to_string(i);
                wait(i == 0 ? 1 : 100, tag);
                // From event 1: forward past 2 to 3; from event 3: back to event 2 (a rebuild
                // that passes 0 and 1 again); from event 2, the second time, to the last.
                if (i == 1 && story::step == 8) tavelo_goto(3);
                if (i == 3 && story::step == 12) tavelo_goto(2);
                if (i == 2 && story::step == 16) tavelo_goto(4);
            }
        }
    };
    Story* s = start();
    run_to(6);  // event 0 stays current for four steps: one entry
    EXPECT_EQ(entries, (std::map<int, int>{{0, 1}, {1, 1}}));
    run_to(9);
    EXPECT_EQ(s->event_current, 3);
    EXPECT_EQ(entries, (std::map<int, int>{{0, 1}, {1, 1}, {2, 1}, {3, 1}}))
        << "the event left is not entered again; the one passed and the target are";
    run_to(13);
    EXPECT_EQ(s->event_current, 2);
    EXPECT_EQ(entries, (std::map<int, int>{{0, 2}, {1, 2}, {2, 2}, {3, 1}}));
    run_to(17);
    EXPECT_EQ(entries, (std::map<int, int>{{0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 1}}));
}
