// Keyboard navigation and selection on two options and two in-game buttons: the targets with
// their wrap, the hover sound on every accepted call, and the refusals that make no sound.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/interaction/button_nav.h"
#include "engine/interaction/buttons.h"
#include "engine/interaction/log_buttons.h"
#include "engine/interaction/option_block.h"
#include "tests/interaction/chooser_fixture.h"

namespace {

using namespace chooser;
using plat::Value;

// Makes the navigation and selection calls directly and reads the hover, the result and the sounds
// straight after, with no frame run in between. Each test first builds the same rows through a
// story script and parks the pointer off them, then writes the engine object's fields by hand to
// set up its case. The calls run as the engine object, whose hover and result they change; the log
// button case switches to the backlog object instead.
class ButtonNav : public ChooserTest {
protected:
    // Two options ("first" at z -1, "second" at z -2) and two buttons with their own sounds.
    void two_of_each() {
        ASSERT_NE(start(), nullptr);
        Chooser::script = [this] {
            if (tavelo_event()) {
                tavelo_button_create_ext("b1", "B", idle, hover, select, 0, 0, 400, 0, 0, -1, -1,
                                         0, font, 0, snd_hover, snd_select, -4, 0, 0);
                tavelo_button_create_ext("b2", "B", idle, hover, select, 0, 0, 400, 60, 0, -1,
                                         -1, 0, font, 0, snd_hover, snd_select, -4, 0, 0);
                // The block holds what follows it: the buttons come first.
                if (tavelo_option(0, 0, 0, 0, snd_hover, snd_select)) {
                    // The navigation cases need "first" in row 0 and "second" in row 1. The depths
                    // -1 and -2 give that order, as the row further back stands first.
                    tavelo_option_create("first", "1", idle, hover, select, 0, 0, -1, font, 0, -4,
                                         0);
                    tavelo_option_create("second", "2", idle, hover, select, 0, 60, -2, font, 0,
                                         -4, 0);
                }
                // The long wait keeps the event open, so the rows stay in place while the test
                // works on them.
                story::wait(1000);
            }
        };
        run_to(1);
        move(1000, 700);  // away from every row
        h->run(1);
    }
    void in_engine(const std::function<void()>& fn) { plat::with_instance(e, fn); }
};

TEST_F(ButtonNav, NavigationTargetsWrapAroundAndPlayTheHoverSoundEveryTime) {
    two_of_each();
    struct Case {
        Value from;
        double amount;
        const char* to;
    };
    // "Nothing hovered" is not just index -1 taken modulo 2: amount -1 would then give -2, row 0,
    // yet the last row is expected, and amount 0 would give row 1, yet the first row is expected.
    const std::vector<Case> cases = {
        {-1, 1, "first"},  {-1, -1, "second"},      {"second", 1, "first"},
        {"first", -1, "second"}, {-1, 0, "first"},  {"first", 0, "first"},
        {-1, 5, "first"},  // target 4 wraps to 0
        {"second", 3, "first"},
    };
    for (const Case& c : cases) {
        // No frame passes between cases, so a hover sound left from the case before could satisfy
        // the check below.
        plat::audio_stop_all();
        e->option_hover = c.from;
        // A stale frame number in row 0 shows, when that row is the target, that navigation
        // restarts its animation at frame 0.
        plat::grid_set(e->ds_option, button_frame, 0, 7);
        in_engine([&] { tavelo_option_nav(c.amount); });
        EXPECT_EQ(e->option_hover, Value(c.to)) << c.from.to_text() << " " << c.amount;
        EXPECT_TRUE(playing(snd_hover)) << c.from.to_text() << " " << c.amount;
        EXPECT_EQ(row(e->ds_option, c.to).num(button_frame), 0);
    }
    // Buttons navigate the same way with their own rows' sounds.
    e->button_hover = -1;
    in_engine([] { tavelo_button_nav(-1); });
    EXPECT_EQ(e->button_hover, Value("b2"));
}

// Runs each refusal as set, call, undo, then compares the watched field with its value from before
// the set.
TEST_F(ButtonNav, RefusedNavigationAndSelectionChangeNothingAndMakeNoSound) {
    two_of_each();
    struct Case {
        const char* name;
        std::function<void()> set, undo;
        std::function<void()> call;
        // Points into the live engine or backlog object, so reading it after the call gives the
        // current value and not a copy from when the table was built.
        Value* watched;
    };
    const std::vector<Case> cases = {
        {"console open", [] { global.cmd_visible = 1; }, [] { global.cmd_visible = 0; },
         [] { tavelo_option_nav(1); }, &e->option_hover},
        {"engine paused", [] { global.tavelo_pause = 1; }, [] { global.tavelo_pause = 0; },
         [] { tavelo_option_select("first"); }, &e->option_result},
        {"an option pressed", [this] { e->option_select = "second"; },
         [this] { e->option_select = -1; }, [] { tavelo_option_nav(1); }, &e->option_hover},
        {"an unknown id", [] {}, [] {}, [] { tavelo_option_select("third"); }, &e->option_result},
        {"buttons while the backlog shows", [] { global.log_visible = 1; },
         [] { global.log_visible = 0; }, [] { tavelo_button_nav(1); }, &e->button_hover},
        {"a button pressed", [this] { e->button_select = "b1"; },
         [this] { e->button_select = -1; }, [] { tavelo_button_select("b2"); },
         &e->button_result},
        {"log buttons while the backlog is hidden", [] {}, [] {},
         [this] { plat::with_instance(log, [] { tavelo_log_button_nav(1); }); },
         &log->button_hover},
    };
    for (const Case& c : cases) {
        plat::audio_stop_all();
        const Value before = *c.watched;
        c.set();
        in_engine(c.call);
        // Undone before the next case so that each call meets only its own reason to refuse. A
        // pause or press left over would also block the selection made after the loop.
        c.undo();
        EXPECT_EQ(*c.watched, before) << c.name;
        EXPECT_FALSE(playing(snd_hover) || playing(snd_select)) << c.name;
    }
    // One choice per block: a second selection does nothing.
    in_engine([] { tavelo_option_select("second"); });
    EXPECT_EQ(e->option_result, Value("second"));
    // Silences the accepted selection, so the last check hears only the refused one.
    plat::audio_stop_all();
    in_engine([] { tavelo_option_select("first"); });
    EXPECT_EQ(e->option_result, Value("second"));
    EXPECT_FALSE(playing(snd_select));
}

// A read without an argument normally clears the result. During a skip it has to answer -1 and
// leave "b1" stored for the read made once event_skip is back at -1.
TEST_F(ButtonNav, AButtonResultSurvivesAnEventSkip) {
    two_of_each();
    e->button_result = "b1";
    e->event_skip = 3;
    in_engine([] { EXPECT_EQ(tavelo_get_button(), Value(-1)); });
    e->event_skip = -1;
    in_engine([] { EXPECT_EQ(tavelo_get_button(), Value("b1")); });
}

}  // namespace
