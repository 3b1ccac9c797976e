// Modifying texts as a story: tweens of place and style, the retyping of typed glyphs, the
// style memory and the restyle records for the backlog.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/events.h"
#include "engine/core/jumps.h"
#include "engine/motion/ease.h"
#include "engine/entity/entity_ops.h"
#include "engine/text/dialogue.h"
#include "engine/text/text_modify.h"
#include "tests/text/dialogue_fixture.h"

namespace {

using namespace dialogue_test;
using plat::Value;

constexpr int red = 0x0000FF, green = 0x00FF00, blue = 0xFF0000;

class TextModify : public DialogueTest {
protected:
    // Speed 0 types each line at once, so styles and places can be checked without waiting for the
    // typewriter.
    void SetUp() override {
        DialogueTest::SetUp();
        speed = 0;
    }
    // The speaker's name matters here, because remembered styles are stored under it, as in
    // "ds_text_Amy_c1". Static, so that event lambdas without captures can call it.
    static void say(const std::string& id, const std::string& name, double y = 10,
                    double z = 0) {
        tavelo_text_create(id, name, "MMMM", 10, y, z, 600, mono(), colour_white, value_none, 0);
    }
};

TEST_F(TextModify, AStyleOfDurationZeroInTheCreatesEventTypesTheLineInItAndRestylesItsRecord) {
    play({[] {
        say("txt", "Amy");
        tavelo_text_modify_style("txt", red, red, red, red, blue, value_none, 1, 0);
    }},
         1);
    EXPECT_EQ(text("txt").num(ent_col1), red);
    EXPECT_EQ(text("txt").num(text_shadow), blue);
    // The glyphs are typed in the new style: a red pixel inside the first "M".
    bool found = false;
    // The text starts at (10, 10), so this area lies within the first glyph. White also has a high
    // red channel; the low green is what tells red from it.
    for (int x = 10; x < 20 && !found; ++x)
        for (int y = 10; y < 26 && !found; ++y) found = at(x, y).r > 200 && at(x, y).g < 60;
    EXPECT_TRUE(found);
    const auto recs = staged();
    // One record is the line itself and one its restyle. The check stops the test here, since the
    // lines below index both.
    ASSERT_EQ(recs.size(), 2u);
    // A restyle carries no text of its own; the shared key ties it to the line it restyles.
    EXPECT_EQ(recs[1][record_text], Value(value_none));
    EXPECT_EQ(recs[1][record_key], recs[0][record_key]);
    EXPECT_EQ(recs[1][record_name], Value("Amy"));
    EXPECT_EQ(recs[1][record_col1], Value(red));
    EXPECT_EQ(recs[1][record_shadow], Value(blue));
    // And the speaker's style is remembered.
    EXPECT_EQ(plat::map_get(global.ds_style, "ds_text_Amy_c1"), Value(red));
}

TEST_F(TextModify, OvershootingEasesCarryNumbersPastTheTargetButNotColours) {
    std::vector<double> alpha, x;
    std::vector<int> red_channel;
    play({[] { say("txt", "Amy"); },
          [] {
              // The ease runs past 1 before it settles. At 1.05, x would be 10 + 100 * 1.05 = 115
              // and alpha 1 - 0.5 * 1.05 = 0.475, while a green channel going from 255 to 0 would
              // come out below zero and has to be held in range.
              tavelo_text_modify_ext("txt", 110, 10, 0, 1, 1, 0, red, red, red, red, value_none,
                                     value_none, 0.5, 2, ease_back_out);
          }},
         1);
    continue_at({2});
    // Nine single steps cover step 2, where the event changes, and the eight quarter-second steps
    // of the 2 s tween, so the last entry is the exact target.
    for (int i = 0; i < 9; ++i) {
        run(1);
        alpha.push_back(text("txt").num(ent_alpha));
        x.push_back(text("txt").num(ent_x));
        red_channel.push_back(int(text("txt").num(ent_col1)) & 0xFF);
    }
    // The event changed at step 2; the 2 s tween runs steps 3 to 10.
    EXPECT_LT(*std::min_element(alpha.begin(), alpha.end()), 0.5);
    // The tween goes from 10 to 110, so only an overshoot can give a larger x.
    EXPECT_GT(*std::max_element(x.begin(), x.end()), 110);
    EXPECT_EQ(alpha.back(), 0.5);
    EXPECT_EQ(x.back(), 110);
    for (int g : red_channel) EXPECT_EQ(g, 255);  // white to red: the red channel never moves
    const int green_mid = (int(text("txt").num(ent_start_col1)) >> 8) & 0xFF;
    EXPECT_EQ(green_mid, 255);  // the start was white
}

TEST_F(TextModify, ShadowsGoAtOnceAndComeInFromBlack) {
    play({[] {
              say("a", "A", 10);
              say("b", "B", 40);
              // Only "a" gets a shadow beforehand; "b" was created without one, so the next event
              // has one shadow to remove and one to bring in.
              tavelo_text_modify_style("a", -1, -1, -1, -1, green, -1, 1, 0);
          },
          [] {
              tavelo_text_modify_style("a", -1, -1, -1, -1, value_none, -1, 1, 1, ease_linear);
              tavelo_text_modify_style("b", -1, -1, -1, -1, green, -1, 1, 1, ease_linear);
          }},
         1);
    EXPECT_EQ(text("a").num(text_shadow), green);
    continue_at({2});
    run(2);  // the first step of the 1 s tweens
    // There is no colour to blend towards when a shadow goes, so it disappears at the first step,
    // not at the end of the 1 s.
    EXPECT_EQ(text("a").num(text_shadow), value_none);
    // A quarter of 255 is 63.75, rounded to 64, which is 0x40 in the green byte.
    EXPECT_EQ(text("b").num(text_shadow), 0x004000);  // a quarter of the way from black
}

TEST_F(TextModify, AllTextsTakeTheDepthAtOnceKeepTheirOrderAndCompleteOnce) {
    play({[] {
              say("a", "A", 10, 1);
              say("b", "B", 40, 2);
              say("c", "C", 70, 3);
          },
          [] {
              // One action for three rows, with a wait of the same length beside it: both end in
              // the same step, and the event must count exactly two completions.
              tavelo_text_modify_ext(id_all, 5, 5, 9, 2, 2, 0, -1, -1, -1, -1, -1, -1, 1, 0.5, 0);
              story::wait(0.5, "beside");
          },
          [] { tavelo_text_modify_pos("c", 0, 0, 9, 3, 0, 0); }},
         1);
    continue_at({2});
    run(2);
    // Depth is not tweened: it is already 9 after the first of the two steps.
    EXPECT_EQ(text("a").num(ent_z), 9);
    EXPECT_EQ(text("b").num(ent_z), 9);
    // Larger depths sort first, so the rows stood as c, b, a. With all depths equal the sort has
    // to leave them in that order.
    EXPECT_EQ(plat::grid_get(e->ds_text, ent_id, 0), Value("c"));  // "c" lay furthest back
    run(2);
    EXPECT_EQ(left_at(1), 4);
    // Had each text completed by itself, the surplus would be left over here.
    EXPECT_EQ(e->action_complete, 0);
    EXPECT_EQ(text("a").num(ent_xscale), 2);
    run(1);
    EXPECT_EQ(text("c").num(ent_xscale), 3);  // one scale for both axes
    EXPECT_EQ(text("c").num(ent_yscale), 3);
}

TEST_F(TextModify, RememberedColoursAreTakenWhereThereAreAnyAndKeptWhereNot) {
    continue_at({2});
    play({[] {
              say("amy", "Amy", 10);
              say("bob", "Bob", 40);
          },
          [] {
              // Remembered after the creates, whose layout stored their own style.
              if (!plat::map_exists(global.ds_style)) global.ds_style = plat::map_create();
              plat::map_set(global.ds_style, "ds_text_Amy_c1", green);
              // Bob's entry is removed so that the lookup for him finds nothing.
              plat::map_delete(global.ds_style, "ds_text_Bob_c1");
              // A colour of -2 asks for the remembered one, while -1 keeps what the text has.
              tavelo_text_modify_style(id_all, -2, -1, -1, -1, -1, -1, 1, 0);
          }},
         3);
    EXPECT_EQ(text("amy").num(ent_col1), green);
    EXPECT_EQ(text("bob").num(ent_col1), colour_white);
}

TEST_F(TextModify, AContinueEndsATweenAndThePauseHoldsIt) {
    play({[] { say("txt", "Amy"); },
          [] { tavelo_text_modify_style("txt", red, red, red, red, -1, -1, 1, 2); }},
         1);
    // The second continue falls in step 5, long before the 2 s tween would end by itself.
    continue_at({2, 5});
    run(2);
    global.tavelo_pause = 1;
    // Read after the tween's first step, so it is a running timer that has to stand still through
    // the paused step.
    const double timer = text("txt").num(ent_modify_timer);
    run(1);
    EXPECT_EQ(text("txt").num(ent_modify_timer), timer);
    global.tavelo_pause = 0;
    run(1);  // the continue of step 5 ends the tween in its frame
    EXPECT_EQ(text("txt").num(ent_col1), red);
    EXPECT_EQ(left_at(1), 5);
}

TEST_F(TextModify, AReplayJumpPassingAModifyAppliesItsTargetsAtOnce) {
    play({[] { say("txt", "Amy"); },
          [] { tavelo_text_modify_style("txt", red, red, red, red, -1, -1, 1, 2); },
          [] { story::wait(1); }},
         1);
    // A jump acts on the current instance, so it is called as the engine.
    plat::with_instance(e, [] { tavelo_goto(2); });
    run(2);
    // The wait in event 2 lasts four steps, so two steps after the jump the story is still there.
    // The tween it passed would have needed eight steps, so a red text means the target was set
    // directly.
    ASSERT_EQ(e->event_current, 2);
    EXPECT_EQ(text("txt").num(ent_col1), red);
}

TEST_F(TextModify, ANegativeDurationIsInstantAndRestylesOnce) {
    play({[] {
        say("txt", "Amy");
        tavelo_text_modify_style("txt", red, red, red, red, -1, -1, 1, -1);
        // Changes no value at all, yet still adds its restyle record.
        tavelo_text_modify_style("txt", -1, -1, -1, -1, -1, -1, 1, -2.5);
    }},
         4);
    EXPECT_EQ(text("txt").num(ent_col1), red);
    // Four steps were played, so a modify that ran again in a later step would have added more
    // records.
    EXPECT_EQ(staged().size(), 3u);  // the line and one restyle of each modify
}

TEST_F(TextModify, ADirectModifySetsAtOnceAndEveryTextTakesTheDepth) {
    play({[] {
        say("a", "A", 10, 1);
        say("b", "B", 40, 2);
    }},
         1);
    // Called outside any event and with no step run afterwards, so the values must be set by the
    // call itself.
    plat::with_instance(e, [] { tavelo_text_modify_direct(id_all, 30, 50, 7, 2, 3, 45); });
    for (const char* id : {"a", "b"}) {
        EXPECT_EQ(text(id).num(ent_x), 30);
        EXPECT_EQ(text(id).num(ent_z), 7);
        EXPECT_EQ(text(id).num(ent_yscale), 3);
        EXPECT_EQ(text(id).num(ent_rot), 45);
    }
    // The start values are set along with the current ones; otherwise a running tween would next
    // draw the text on its way from the old place.
    EXPECT_EQ(text("a").num(ent_start_y), 50);  // a running tween would go on from here
}

}  // namespace
