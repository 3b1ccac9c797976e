// The option block on a whole decision event, 0.25 s frames: the delays, the keyboard pick, the
// exits in the order they end with their backlog lines, the result read once, the replay that
// passes the decision, and the block's holds and refusals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/jumps.h"
#include "engine/core/log_queue.h"
#include "engine/interaction/button_nav.h"
#include "engine/interaction/option_block.h"
#include "engine/motion/transition.h"
#include "tests/interaction/chooser_fixture.h"

namespace {

using namespace chooser;
using plat::Value;

// What the test reads after every step.
struct Seen {
    double pause;
    int rows;
    std::string pick;
    int event;
};

class OptionBlock : public ChooserTest {
protected:
    // The game's decision: entry and exit delay 0.5 s, two options sliding in and out (0.75 s
    // and 1.25 s), the first at z -1 so that it stays first.
    void decision(double entry = 0.5, double exit = 0.5) {
        const Value right(plat::script_ref(trans_slide_right));
        const Value left(plat::script_ref(trans_slide_left));
        if (tavelo_option(640, 288, entry, exit, snd_hover, snd_select)) {
            tavelo_option_create_ext("yes", "Yes", idle, hover, select, -1, -1, 0, 0, -1, 72, 24,
                                     0, font, colour_white, right, left, 0.75, 0);
            tavelo_option_create_ext("no", "No", idle, hover, select, -1, -1, 0, 80, -2, 72, 24,
                                     0, font, colour_white, left, right, 1.25, 0);
        }
    }
    std::vector<Seen> seen;
    std::vector<std::string> picks;  // what the story's test of the answer read, per step
};

TEST_F(OptionBlock, ADecisionShowsItsOptionsTakesTheKeyboardPickAndLogsTheLinesInExitOrder) {
    ASSERT_NE(start(), nullptr);
    Chooser::script = [this] {
        if (tavelo_event("decide")) {
            decision();
            const Value pick = tavelo_get_option();
            picks.push_back(pick.to_text());
            if (pick == Value("yes")) tavelo_goto("chosen");
        }
        if (tavelo_event("chosen")) story::wait(1000);
    };
    // Down and Enter in the input before step 3.
    Chooser::input = [] {
        if (Chooser::steps == 2) {
            tavelo_option_nav(1);
            tavelo_option_select();
        }
    };
    for (int s = 1; s <= 10; ++s) {
        run_to(s);
        seen.push_back({e->option_pause, rows(e->ds_option), e->option_result.to_text(),
                        e->event_current});
        if (s == 3) {
            EXPECT_TRUE(playing(snd_select));
            EXPECT_EQ(row(e->ds_option, "yes").num(option_number), 1);
            EXPECT_EQ(row(e->ds_option, "no").num(option_number), 2);
        }
    }
    const std::vector<Seen> want = {
        {0.75, 0, "-1", 0},  // 1: the block starts with entry + exit delay, counting down at once
        {0.5, 2, "-1", 0},   // 2: the entry delay ran out: both options made
        {0.25, 2, "yes", 0}, // 3: the keyboard pick, seen in the same step
        {0, 2, "yes", 0},    // 4: the exit delay is over: both start leaving
        {0, 2, "yes", 0},
        {0, 2, "yes", 0},
        {0, 1, "yes", 0},    // 7: "yes" has left (once its 0.75 s are past)
        {0, 1, "yes", 0},
        {0, 0, "yes", 0},    // 9: "no" has left (1.25 s)
        {0, 0, "-1", 1},     // 10: the block ends, the answer is read once, the event advances
    };
    ASSERT_EQ(seen.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_DOUBLE_EQ(seen[i].pause, want[i].pause) << "step " << i + 1;
        EXPECT_EQ(seen[i].rows, want[i].rows) << "step " << i + 1;
        EXPECT_EQ(seen[i].pick, want[i].pick) << "step " << i + 1;
        EXPECT_EQ(seen[i].event, want[i].event) << "step " << i + 1;
    }
    // The answer was -1 in every step before the end.
    EXPECT_EQ(picks, std::vector<std::string>(
                         {"-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "yes"}));
    // The lines, in the order the exits ended, make one entry.
    EXPECT_EQ(lines_of(0), std::vector<std::string>({"   1) (*) Yes", "   2) No"}));

    // The jump to the event after the decision replays from event 0: the block is passed
    // without showing anything or logging again, and its answer takes no branch.
    picks.clear();
    run_to(12);
    EXPECT_EQ(e->event_current, 1);
    EXPECT_EQ(rows(e->ds_option), 0);
    EXPECT_EQ(tavelo_log_count(), 1);
    for (const std::string& p : picks) EXPECT_EQ(p, "-1");
}

TEST_F(OptionBlock, TheResultIsReadOnceWithClearAndKeptWithoutAndClearWaitsForTheBlock) {
    ASSERT_NE(start(), nullptr);
    Chooser::script = [this] {
        if (tavelo_event()) {
            decision(0, 0);
            story::wait(1000);
        }
    };
    run_to(1);  // an entry delay of 0 still makes the options in the first step
    EXPECT_EQ(rows(e->ds_option), 2);
    plat::with_instance(e, [] {
        tavelo_option_select("no");
        tavelo_option_select("yes");  // one choice per block
    });
    EXPECT_EQ(e->option_result, Value("no"));
    run_to(2);  // exit delay 0: the exits start in the first step that sees the choice
    EXPECT_EQ(row(e->ds_option, "yes").num(ent_trans_reverse), 1);
    plat::with_instance(e, [this] {
        tavelo_option_clear();  // options still shown: nothing
        EXPECT_EQ(tavelo_get_option(), Value(-1));
    });
    EXPECT_EQ(e->option_result, Value("no"));
    run_to(8);
    plat::with_instance(e, [] {
        EXPECT_EQ(tavelo_get_option(0), Value("no"));
        EXPECT_EQ(tavelo_get_option(), Value("no"));
        EXPECT_EQ(tavelo_get_option(), Value(-1));
    });
}

TEST_F(OptionBlock, WhilePausedTheBlockStillHoldsTheActionsAfterIt) {
    ASSERT_NE(start(), nullptr);
    Chooser::script = [this] {
        if (tavelo_event()) {
            decision();
            story::create("after");
        }
    };
    global.tavelo_pause = 1;
    run_to(3);
    EXPECT_EQ(e->option_pause, 1.0);  // the countdown stops
    EXPECT_EQ(rows(e->ds_scene), 0);  // but "after" is still held
    global.tavelo_pause = 0;
    run_to(5);
    EXPECT_EQ(rows(e->ds_option), 2);
    EXPECT_EQ(rows(e->ds_scene), 0);
}

TEST_F(OptionBlock, ABlockWithoutOptionsEndsOnceItsEntryDelayIsOver) {
    ASSERT_NE(start(), nullptr);
    Chooser::script = [this] {
        if (tavelo_event()) {
            tavelo_option(0, 0, 0.5, 0.5, -1, -1);
            story::create("after");
        }
        if (tavelo_event()) story::wait(1000);
    };
    run_to(2);
    EXPECT_EQ(e->event_current, 0);
    run_to(3);  // the delay ran out in step 2; nothing was made by then
    EXPECT_EQ(e->option_pause, 0);
    EXPECT_EQ(rows(e->ds_scene), 1);
    EXPECT_EQ(e->event_current, 1);
}

TEST_F(OptionBlock, ABlockOfAnotherLanguageIsPassedAndLeavesAnUnreadResult) {
    ASSERT_NE(start(), nullptr);
    global.tavelo_lang_text = "en-US";
    Chooser::script = [this] {
        if (tavelo_event()) {
            if (tavelo_option(0, 0, 0.5, 0.5, -1, -1, "ja"))
                tavelo_option_create("x", "X", idle, hover, select, 0, 0, 0, font, 0, -4, 0);
            story::wait(1000);
        }
    };
    e->option_result = "earlier";
    e->option_exit = 0;
    run_to(4);
    EXPECT_EQ(rows(e->ds_option), 0);
    EXPECT_EQ(e->action_complete, 1);
    plat::with_instance(e, [] { EXPECT_EQ(tavelo_get_option(), Value("earlier")); });
}

TEST_F(OptionBlock, AReadSkipStopsAtTheFirstBlockItReachesAndMarksItsEventRead) {
    ASSERT_NE(start(), nullptr);
    Chooser::script = [this] {
        if (tavelo_event()) story::wait(1000);
        if (tavelo_event()) story::create("passed");
        if (tavelo_event()) decision();
        if (tavelo_event()) story::create("beyond");
    };
    run_to(1);
    plat::with_instance(e, [this] {
        for (int ev = 0; ev < 4; ++ev) sys_read_mark(*e, ev);
        tavelo_goto_unread();
    });
    run_to(2);
    EXPECT_EQ(e->event_current, 2);
    EXPECT_EQ(global.read_skip, 0);
    EXPECT_EQ(sys_event_skip(), 0);
    EXPECT_EQ(rows(e->ds_scene), 1);  // "passed" was made on the way, "beyond" not
    run_to(4);
    EXPECT_EQ(rows(e->ds_option), 2);  // the player sees the choice
}

}  // namespace
