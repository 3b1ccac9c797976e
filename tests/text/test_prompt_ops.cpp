// Continue prompts as a story: the game's prompt following the typing point through its modes,
// moves into and out of follow mode, replaces and removal.
#include <gtest/gtest.h>

#include <string>

#include "engine/motion/ease.h"
#include "engine/motion/transition.h"
#include "engine/text/dialogue.h"
#include "engine/text/prompt.h"
#include "engine/text/prompt_renderer.h"
#include "platform/script.h"
#include "tests/text/dialogue_fixture.h"

namespace {

using namespace dialogue_test;
using plat::Value;

// Colours hold red in the low byte and blue in the high one, so 0x0000FF is pure red.
constexpr int red = 0x0000FF, blue = 0xFF0000, green = 0x00FF00;

// The sprites are solid and differ in colour, so one pixel at a prompt's centre tells which mode's
// sprite was drawn.
class PromptOps : public DialogueTest {
protected:
    void SetUp() override {
        DialogueTest::SetUp();
        wait_spr = plat::sprite_add_solid(32, 32, red, 1);
        auto_spr = plat::sprite_add_solid(32, 32, blue, 1);
        other_spr = plat::sprite_add_solid(16, 8, green, 1);
    }
    // The tests switch auto mode on through a global, which would otherwise still be set for the
    // next test.
    void TearDown() override {
        global.text_auto = 0;
        DialogueTest::TearDown();
    }
    // The game's prompt: wait and auto sprites, no active one, following every text.
    void game_prompt(const std::string& id = "prompt") const {
        // The 16, 16 is the origin, the middle of the 32 pixel sprites. The place of -1, -1 puts
        // the prompt in follow mode instead of at a fixed point.
        tavelo_prompt_create_ext(id, id_all, wait_spr, value_none, auto_spr, 16, 16, -1, -1, 0,
                                 value_none, value_none, 0, 0);
    }
    static void say(const std::string& line, double x = 100, double y = 100,
                    const std::string& id = "txt", const std::string& name = "Bob") {
        tavelo_text_create(id, name, line, x, y, 0, 600, mono(), colour_white, value_none, 0);
    }
    TableRow prompt(const std::string& id = "prompt") const { return row(e->ds_prompt, id); }

    int wait_spr = -1, auto_spr = -1, other_spr = -1;
};

TEST_F(PromptOps, TheGamesPromptHidesWhileTypingWaitsAfterTheLineAndShowsAutoMode) {
    // The continue falls in step 3, after the two steps played here, so the first checks see the
    // line still being typed.
    continue_at({3});
    play({[&] {
              say("A line that takes a while to type.");
              game_prompt();
          },
          [] { global.text_auto = 1; }},
         2);
    EXPECT_EQ(prompt().num(prompt_mode), prompt_mode_active);
    const int px = int(prompt().num(ent_drawn_x)), py = int(prompt().num(ent_drawn_y));
    // The point 16 pixels in from the drawn corner is the sprite's centre; the red wait sprite
    // would give 255 here.
    EXPECT_EQ(at(px + 16, py + 16).r, 0);  // no active sprite
    run(1);  // the continue types the rest
    EXPECT_EQ(prompt().num(prompt_mode), prompt_mode_wait);
    const TableRow t = text("txt");
    // The wait sprite's origin on the pen, after the last typed character.
    EXPECT_EQ(prompt().num(ent_drawn_x), 100 + t.num(text_char_x) - 16);
    EXPECT_EQ(prompt().num(ent_drawn_y), 100 + t.num(text_char_y) - 16);
    // The pen rests once the line is typed and both sprites share size and origin, so the same
    // pixel has to turn from red to blue in auto mode.
    const int wx = int(prompt().num(ent_drawn_x)), wy = int(prompt().num(ent_drawn_y));
    EXPECT_EQ(at(wx + 16, wy + 16).r, 255);
    global.text_auto = 1;
    run(1);
    EXPECT_EQ(prompt().num(prompt_mode), prompt_mode_auto);
    EXPECT_EQ(at(wx + 16, wy + 16).b, 255);
}

TEST_F(PromptOps, TheFollowPointCarriesThePenThroughTheTextsPlace) {
    // At speed 0 the line is complete at once, so no later typing moves the pen that is set by
    // hand below.
    speed = 0;
    play({[&] {
        say("Typed.", 288, 920);
        game_prompt();
    }},
         1);
    // A pen set by hand keeps the expected sums free of font metrics: 288 + 412 - 16 = 684 across
    // and 920 + 38 - 16 = 942 down.
    text("txt").set(text_char_x, 412);
    text("txt").set(text_char_y, 38);
    run(1);
    EXPECT_EQ(prompt().num(ent_drawn_x), 684);
    EXPECT_EQ(prompt().num(ent_drawn_y), 942);
}

TEST_F(PromptOps, AMoveToMinusOneFollowsAtOnceAndAMoveOutStartsWhereItWasDrawn) {
    speed = 0;
    continue_at({2, 4});
    play({[&] {
              say("Typed.", 100, 100);
              // This prompt has origin 0, 0 and a fixed place, the opposite of the game's prompt,
              // so the two moves cross between the modes in both directions.
              tavelo_prompt_create_ext("fixed", id_all, wait_spr, value_none, auto_spr, 0, 0,
                                       20, 20, 0, value_none, value_none, 0, 0);
              game_prompt();
          },
          [] {
              // One -1 is enough to choose follow mode: the 300 is dropped and both coordinates
              // become -1.
              tavelo_prompt_modify_pos("fixed", -1, 300, 0, 1, 0, 1);
              tavelo_prompt_modify_pos("prompt", 100, 50, 0, 1, 0, 1, ease_linear);
          }},
         1);
    // Taken before the move begins, because a following prompt has no place of its own in its row
    // and the tween needs the drawn one to start from.
    const double drawn_x = prompt().num(ent_drawn_x), drawn_y = prompt().num(ent_drawn_y);
    run(2);
    EXPECT_EQ(prompt("fixed").num(ent_x), -1);
    EXPECT_EQ(prompt("fixed").num(ent_y), -1);
    // Both prompts follow the same pen, one with origin 0 and one with 16, hence the 16 pixels
    // between them. The start is used because the other prompt has already moved on.
    EXPECT_EQ(prompt("fixed").num(ent_drawn_x), prompt().num(ent_start_x) + 16);
    EXPECT_EQ(prompt().num(ent_start_x), drawn_x);
    EXPECT_EQ(prompt().num(ent_start_y), drawn_y);
    // A step lasts a quarter second, so the first step of a linear 1 s move covers a quarter of
    // the way: from 140 it would reach 140 + (100 - 140) * 0.25 = 130.
    EXPECT_DOUBLE_EQ(prompt().num(ent_x), drawn_x + (100 - drawn_x) * 0.25);
    run(2);  // the continue ends both moves
    EXPECT_EQ(prompt().num(ent_x), 100);
    EXPECT_EQ(prompt().num(ent_y), 50);
    EXPECT_EQ(prompt().num(ent_drawn_x), 100 - 16);
    EXPECT_EQ(prompt("fixed").num(ent_x), -1);  // still following
}

TEST_F(PromptOps, AReplaceFadesOutTheSpriteOfTheLastModeAndDurationZeroSwapsAtOnce) {
    speed = 0;
    continue_at({2});
    play({[&] {
              game_prompt("a");
              game_prompt("b");
              tavelo_prompt_replace("a", other_spr, value_none, auto_spr, 1);  // never drawn
          },
          [&] {
              say("Typed.");
              // The closing 0, 0 includes a duration of zero, so no old sprite is kept to fade.
              // The -1, -1 asks for an origin worked out from the new sprite.
              tavelo_prompt_replace_ext("b", "Amy", other_spr, value_none, value_none, -1, -1,
                                        value_none, 0, 0);
          }},
         1);
    EXPECT_EQ(prompt("a").num(ent_fade_sprite), auto_spr);  // mode 1 at creation
    // The row takes the new sprite's size at the start of the fade, not at its end.
    EXPECT_EQ(prompt("a").num(ent_width), 16);
    run(2);
    EXPECT_EQ(prompt("b").num(ent_fade_sprite), -1);
    EXPECT_EQ(prompt("b").num(ent_fade_alpha), 1);
    // Half of the new sprite's 16 pixel width.
    EXPECT_EQ(prompt("b").num(ent_xorig), 8);
    EXPECT_EQ(prompt("b").get(prompt_trigger), Value("Amy"));
    EXPECT_EQ(prompt("b").num(prompt_sprite_wait), other_spr);
}

TEST_F(PromptOps, RemovingEveryPromptFadesThemTogetherAndCompletesOnce) {
    // No continue is planned: creates without a transition do not hold their event, so the removal
    // follows by itself.
    play({[&] {
              game_prompt("a");
              game_prompt("b");
              game_prompt("c");
          },
          [] { tavelo_prompt_destroy(id_all, Value(plat::script_ref(trans_fade)), 0.5); }},
         4);
    EXPECT_EQ(left_at(1), 3);  // removed in the step whose timer reaches the 0.5 s
    EXPECT_EQ(plat::grid_height(e->ds_prompt), 0);
    // The three removals count as one action; a surplus completion would show here as a value
    // other than 0.
    EXPECT_EQ(e->action_complete, 0);
}

}  // namespace
