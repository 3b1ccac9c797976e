// Label operations as a story: automatic labels over the speakers' names, remembered styles per
// combination of names, and actions that never wait for the continue input.
#include <gtest/gtest.h>

#include <string>

#include "engine/motion/ease.h"
#include "engine/motion/transition.h"
#include "engine/text/dialogue.h"
#include "engine/text/label.h"
#include "platform/script.h"
#include "tests/text/dialogue_fixture.h"

namespace {

using namespace dialogue_test;
using plat::Value;

// Plays short scripts of events through the dialogue fixture and reads label rows, remembered
// styles and the step in which an event was left. Each lambda given to play is one event, and the
// last argument is the number of steps run at once; run then adds more. A step lasts 0.25 s, and a
// text holds its event until a continue step, while a label action ends by itself. The step counts
// in the tests follow from these rules, so changing a duration or a continue step shifts the later
// checks.
constexpr int red = 0x0000FF, green = 0x00FF00, magenta = 16711935;

class LabelOps : public DialogueTest {
protected:
    void SetUp() override {
        DialogueTest::SetUp();
        speed = 0;
    }
    static void say(const std::string& id, const std::string& name, const std::string& line) {
        tavelo_text_create(id, name, line, 10, 100, 0, 600, mono(), colour_white, value_none, 0);
    }
    static void names_label() {
        tavelo_label_create("names", -1, 10, 10, 0, 600, mono(), magenta, value_none, 0);
    }
    TableRow label(const std::string& id) const { return row(e->ds_label, id); }
    std::string shown(const std::string& id) const {
        return label(id).get(text_source).to_text();
    }
};

TEST_F(LabelOps, AnAutomaticLabelShowsTheSpeakersOfTheTexts) {
    // The label-only event is left in step 1, the texts arrive in step 2, and the continue in step
    // 3 lets Bram's text start in step 4.
    continue_at({3});
    play({[] { names_label(); },
          [] {
              say("a", "Amarel", "Hello.");
              say("n", "", "Narration.");
          },
          [] { say("b", "Bram", "Hi."); }},
         1);
    // The layout stores an empty text as a single space.
    EXPECT_EQ(shown("names"), " ");  // no text yet
    EXPECT_EQ(label("names").num(label_auto), 1);
    run(1);
    EXPECT_EQ(shown("names"), "Amarel");  // the narration adds nothing
    run(2);
    EXPECT_EQ(shown("names"), "Amarel / Bram");
    EXPECT_GT(label("names").num(ent_width), 0);
}

TEST_F(LabelOps, EachCombinationOfSpeakersKeepsTheColoursSetForIt) {
    // Amy's event runs in step 1, Bob's in step 3 and Amy's return in step 5, each change one step
    // after a continue.
    continue_at({2, 4});
    play({[] {
              names_label();
              say("txt", "Amy", "One.");
              tavelo_label_modify_style("names", red, red, red, red, 0, 0, 1, 0);
          },
          [] {
              tavelo_text_replace("txt", "Bob", "Two.", -1, -1, 0);
              tavelo_label_modify_style("names", green, green, green, green, 0, 0, 1, 0);
          },
          [] { tavelo_text_replace("txt", "Amy", "Three.", -1, -1, 0); }},
         1);
    EXPECT_EQ(shown("names"), "Amy");
    EXPECT_EQ(label("names").num(ent_col1), red);
    run(2);
    EXPECT_EQ(shown("names"), "Bob");
    EXPECT_EQ(label("names").num(ent_col1), green);
    run(2);
    // Amy again with no colours set: the ones remembered for her.
    EXPECT_EQ(shown("names"), "Amy");
    EXPECT_EQ(label("names").num(ent_col1), red);
    EXPECT_EQ(label("names").num(text_shadow), 0);
}

TEST_F(LabelOps, AStyleModifyOfAllLabelsResolvesEachUnderItsOwnText) {
    play({[] {
        tavelo_label_create("a", "North", 10, 10, 0, 600, mono(), red, value_none, 0);
        tavelo_label_create("b", "South", 10, 40, 0, 600, mono(), green, value_none, 0);
        // -1 keeps a label's own value and -2 asks for the one remembered under its text. The
        // second corner therefore becomes red for North and green for South; a single shared text
        // would give both the same colour.
        tavelo_label_modify_style(id_all, -1, -2, -1, -1, -1, -1, 1, 0);
    }},
         1);
    EXPECT_EQ(label("a").num(ent_col2), red);
    EXPECT_EQ(label("b").num(ent_col2), green);
    EXPECT_EQ(plat::map_get(global.ds_style, "ds_label_North_c1"), Value(red));
    EXPECT_EQ(plat::map_get(global.ds_style, "ds_label_South_c1"), Value(green));
}

TEST_F(LabelOps, ACreateCompletesWithItsTransitionWithoutAContinue) {
    play({[] {
        tavelo_label_create("l", "Title", 10, 10, 0, 600, mono(), -1,
                            Value(plat::script_ref(trans_fade)), 1);
    }},
         6);
    // The transition service ends it in the step that carries its timer past the second (the
    // fifth of 0.25 s); the label completes in that step, no continue needed.
    EXPECT_EQ(left_at(0), 5);
}

TEST_F(LabelOps, AReplaceWithANumberMakesTheLabelAutomaticAndDurationZeroIsInstant) {
    play({[] {
              say("txt", "Amy", "Hi.");
              tavelo_label_create("l", "Fixed", 10, 10, 0, 600, mono(), -1, value_none, 0);
          },
          [] { tavelo_label_replace("l", -1, -1, -1, 0); },
          [] { tavelo_label_replace("l", "Fixed again", -1, -1, 0.5, ease_linear); }},
         1);
    // The text in the first event needs this continue; the replace then runs in step 3 and the
    // fade starts in step 4.
    continue_at({2});
    run(2);
    EXPECT_EQ(left_at(1), 3);  // completes in its first step
    EXPECT_EQ(label("l").num(label_auto), 1);
    EXPECT_EQ(shown("l"), "Amy");
    EXPECT_EQ(label("l").num(ent_fade_alpha), 1);
    run(1);
    EXPECT_EQ(label("l").num(label_auto), 0);
    // One step of 0.25 s is half of the 0.5 s linear fade.
    EXPECT_EQ(label("l").num(ent_fade_alpha), 0.5);
    EXPECT_GT(label("l").num(ent_fade_surf), 0);
    run(1);
    EXPECT_EQ(left_at(2), 5);
    // The fade surface is given up once the second step completes the fade.
    EXPECT_EQ(label("l").num(ent_fade_surf), -1);
}

TEST_F(LabelOps, ADestroyOfAllLabelsRemovesThemAndCompletesOnce) {
    play({[] {
              tavelo_label_create("a", "A", 10, 10, 0, 600, mono(), -1, value_none, 0);
              tavelo_label_create("b", "B", 10, 40, 1, 600, mono(), -1, value_none, 0);
          },
          [] {
              tavelo_label_destroy(id_all, Value(plat::script_ref(trans_fade)), 0.5);
              // Matches no label, so its 1 s must not hold the event: the 0.5 s transition alone
              // covers steps 2 and 3.
              tavelo_label_destroy("nothing", value_none, 1);
          }},
         4);
    EXPECT_EQ(plat::grid_height(e->ds_label), 0);
    EXPECT_EQ(left_at(1), 3);
}

}  // namespace
