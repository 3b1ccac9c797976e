// Dialogue texts driven as a story, typed by the renderer in every frame's draw.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/jumps.h"
#include "engine/motion/ease.h"
#include "engine/motion/transition.h"
#include "engine/entity/speech.h"
#include "engine/text/dialogue.h"
#include "platform/script.h"
#include "tests/text/dialogue_fixture.h"

namespace {

using namespace dialogue_test;
using plat::Value;

const Value no_trans = value_none;
const std::string long_line = "This line is far too long to be typed in a single frame.";

class Dialogue : public DialogueTest {
protected:
    void TearDown() override {
        global.text_auto = 0;
        global.text_auto_pause = 0;
        global.tavelo_lang_text = -1;
        DialogueTest::TearDown();
    }
    static void say(const std::string& line, const std::string& name = "Bob", double x = 10,
                    double y = 10, const std::string& id = "txt") {
        tavelo_text_create(id, name, line, x, y, 0, 600, mono(), colour_white, no_trans, 0);
    }
    // Adds a character row whose id is the speaker name (its flags are what the texts switch).
    void character(const std::string& name) {
        const int r = sys_grid_append(e->ds_character);
        plat::grid_set(e->ds_character, ent_id, r, name);
    }
    double flag(const std::string& name, int col) {
        return row(e->ds_character, name).num(col);
    }
    static void remember(const std::string& speaker, const std::string& slot, int value) {
        if (!plat::map_exists(global.ds_style)) global.ds_style = plat::map_create();
        plat::map_set(global.ds_style, "ds_text_" + speaker + slot, value);
    }
    void fresh() {
        TearDown();
        SetUp();
        event_after.clear();
    }
};

TEST_F(Dialogue, TheSpeakerPrefixWinsOverTheNameArgument) {
    struct Case {
        const char* text;
        const char* name;
        const char* speaker;
        const char* source;
    };
    const Case cases[] = {
        {"Amy||Hello", "Bob", "Amy", "Hello"},
        {"a||b||c", "Bob", "a", "b||c"},
        {"plain", "Bob", "Bob", "plain"},
        {"", "Bob", "Bob", " "},
        {"Amy||", "", "Amy", " "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        if (&c != cases) fresh();
        play({[&] { say(c.text, c.name); }}, 1);
        EXPECT_EQ(text("txt").get(ent_name), Value(c.speaker));
        EXPECT_EQ(text("txt").get(text_source), Value(c.source));
        const auto recs = staged();
        ASSERT_EQ(recs.size(), 1u);
        EXPECT_EQ(recs[0][record_key], Value(0));
        EXPECT_EQ(recs[0][record_text], Value(c.source));
        EXPECT_EQ(recs[0][record_name], Value(c.speaker));
        EXPECT_EQ(recs[0][record_font], Value(mono()));
        EXPECT_EQ(recs[0][record_shadow], Value(value_none));
    }
}

TEST_F(Dialogue, TheFirstContinueCompletesTheTypingAndTheSecondAdvances) {
    continue_at({2, 4});
    play({[] { say(long_line); }}, 5);
    // Step 1 types a few characters; the continue of step 2 types the rest in that draw.
    EXPECT_EQ(left_at(0), 4);
    EXPECT_EQ(text("txt").num(text_done), 1);
    EXPECT_EQ(text("txt").num(text_char_index), text("txt").num(text_char_count));
}

TEST_F(Dialogue, AContinueDuringTheTransitionEndsItWithoutCompleting) {
    // Typed in the first draw; the 2 s fade runs on.
    speed = 0;
    continue_at({2, 3});
    play({[] {
             tavelo_text_create("txt", "Bob", "Hello there.", 10, 10, 0, 600, mono(), -1,
                                Value(plat::script_ref(trans_fade)), 2);
         }},
         4);
    EXPECT_EQ(left_at(0), 3);
    EXPECT_EQ(text("txt").num(ent_trans_script), -1);
}

TEST_F(Dialogue, AWaitPauseInTheSkippedRestCostsAThirdContinue) {
    continue_at({2, 3, 4});
    play({[] { say("Start of a long line.[pause=-1] And the rest."); }}, 5);
    EXPECT_EQ(left_at(0), 4);
}

TEST_F(Dialogue, AutoModeCompletesTypedLinesAndWaitsTheAutoPause) {
    speed = 0;
    play({[] {
              global.text_auto = 1;
              global.text_auto_pause = 1;
              say("Hi.");
          },
          [] { say("Next line here.", "Bob", 10, 40, "b"); }},
         12);
    // Typed in its first draw, complete at step 2, then the 1 s auto wait (4 steps) before the
    // advance; every line starts the wait anew.
    EXPECT_EQ(left_at(0), 6);
    EXPECT_EQ(left_at(1), 12);
}

TEST_F(Dialogue, OnlyTheVariantOfTheTextLanguageShows) {
    struct Case {
        Value lang;
        const char* shown;  // id of the text that exists, "" for none
    };
    const Case cases[] = {{-1, ""}, {"en-US", "en"}, {"de-DE", "de"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang.to_text());
        if (&c != cases) fresh();
        play({[&] {
                 global.tavelo_lang_text = c.lang;
                 tavelo_text_create("en", "Bob", "Hello.", 10, 10, 0, 600, mono(), -1, no_trans,
                                    0, "en-US");
                 tavelo_text_create("de", "Bob", "Hallo.", 10, 10, 0, 600, mono(), -1, no_trans,
                                    0, 0, "de-DE");
             }},
             1);
        const int rows = plat::grid_height(e->ds_text);
        EXPECT_EQ(rows, std::string(c.shown).empty() ? 0 : 1);
        if (rows == 1) {
            EXPECT_EQ(text(c.shown).get(ent_id), Value(c.shown));
        }
        EXPECT_EQ(staged().size(), size_t(rows));
        if (rows == 0) {
            EXPECT_EQ(left_at(0), 1);  // both complete in their first step
        }
    }
}

TEST_F(Dialogue, PositionMinusOneStandsBelowTheTextCreatedLast) {
    play({[] {
        say("first", "A", -1, 50, "a");  // none created yet: 0, 0
        say("second", "A", 40, 30, "b");
        say("third", "A", -1, 300, "c");
    }},
         1);
    EXPECT_EQ(text("a").num(ent_x), 0);
    EXPECT_EQ(text("a").num(ent_y), 0);
    EXPECT_EQ(text("c").num(ent_x), 40);
    EXPECT_EQ(text("c").num(ent_y), 30 + text("b").num(ent_height));
    EXPECT_GT(text("b").num(ent_height), 0);
}

TEST_F(Dialogue, AReplaceKeepsTheSpeakerForNameMinusOneAndDropsEdgesForAColour) {
    speed = 0;
    continue_at({2, 5});
    play({[&] {
              character("Amy");
              character("Bob");
              remember("Amy", "_shadow", 0x0000FF);
              tavelo_text_create("txt", "Amy", "Hi.", 10, 10, 0, 600, mono(), style_remembered,
                                 no_trans, 0);
          },
          [] {
              tavelo_text_replace("txt", -1, "Again.", -1, -1, 0.5);
              tavelo_text_replace("b", "Bob", "Nobody here.", -1, -1, 0.5);
          },
          [] { tavelo_text_replace("txt", -1, "Green now.", -1, 0x00FF00, 0); }},
         1);
    EXPECT_EQ(text("txt").num(text_shadow), 0x0000FF);
    EXPECT_EQ(flag("Amy", char_speaker), 1);
    EXPECT_EQ(flag("Amy", char_talking), 0);  // typed in the first draw
    run(2);
    ASSERT_EQ(e->event_current, 1);
    // Name -1 kept the speaker: flags, record and style stay Amy's.
    EXPECT_EQ(text("txt").get(ent_name), Value("Amy"));
    EXPECT_EQ(text("txt").num(text_shadow), 0x0000FF);
    EXPECT_EQ(flag("Amy", char_speaker), 1);
    EXPECT_EQ(flag("Bob", char_speaker), 0);  // the replace of a missing id did nothing
    const auto recs = staged();
    ASSERT_EQ(recs.size(), 1u);
    EXPECT_EQ(recs[0][record_name], Value("Amy"));
    EXPECT_EQ(recs[0][record_text], Value("Again."));
    EXPECT_DOUBLE_EQ(text("txt").num(ent_fade_alpha), 0.5);  // 0.25 of 0.5 s, eased
    EXPECT_GT(text("txt").num(ent_fade_surf), 0);
    run(3);
    ASSERT_EQ(e->event_current, 2);
    // An explicit colour: no shadow or outline any more; duration 0 shows it in full at once.
    EXPECT_EQ(text("txt").num(text_shadow), value_none);
    EXPECT_EQ(text("txt").num(ent_col1), 0x00FF00);
    EXPECT_EQ(text("txt").num(ent_fade_alpha), 1);
    EXPECT_EQ(text("txt").num(ent_fade_surf), -1);
}

TEST_F(Dialogue, DestroyingEveryTextCompletesOnceWhenRowZeroGoes) {
    speed = 0;
    play({[] {
              say("a", "A", 10, 10, "a");
              say("b", "B", 10, 40, "b");
              say("c", "", 10, 70, "c");
              global.text_auto = 1;
          },
          [] {
              tavelo_text_destroy(id_all, Value(plat::script_ref(trans_fade)), 0.5);
              story::wait(0.25, "beside");
          }},
         2);
    ASSERT_EQ(e->event_current, 1);
    EXPECT_EQ(e->text_label_auto, "A / B");
    global.text_auto = 0;
    run(3);
    EXPECT_EQ(plat::grid_height(e->ds_text), 0);
    EXPECT_EQ(e->text_label_auto, "");
    EXPECT_EQ(left_at(1), 4);
    EXPECT_EQ(e->action_complete, 0);  // the next event started with fresh counters
}

TEST_F(Dialogue, DestroyingAnEmptyTableCompletesAtOnce) {
    play({[] { tavelo_text_destroy(id_all, no_trans, 1); }}, 1);
    EXPECT_EQ(left_at(0), 1);
}

TEST_F(Dialogue, ADestroyLeavesTheTalkingFlagOnWhileTheSpeakersVoicePlays) {
    speed = 0;
    play({[&] {
              character("Amy");
              character("Bob");
              say("Hi.", "Amy", 10, 10, "a");
              say("Yo.", "Bob", 10, 40, "b");
              // A voice entry carries the speaker's name as its id while it plays.
              plat::grid_set(e->ds_audio, audio_id, sys_grid_append(e->ds_audio), "Amy");
          },
          [&] {
              sys_anim_speech("Amy", 1, 1);
              sys_anim_speech("Bob", 1, 1);
              tavelo_text_destroy(id_all, no_trans, 0);
          }},
         1);
    continue_at({2});
    run(2);
    EXPECT_EQ(flag("Amy", char_talking), 1);
    EXPECT_EQ(flag("Bob", char_talking), 0);
    EXPECT_EQ(flag("Bob", char_speaker), 0);
}

TEST_F(Dialogue, AReplayJumpPassingACreateTypesItAtOnceAndStagesNothing) {
    play({[&] {
              character("Amy");
              say(long_line, "Amy");
          },
          [] { story::wait(10); }},
         1);
    ASSERT_EQ(e->event_current, 0);
    plat::with_instance(e, [] { tavelo_goto(1); });
    run(2);
    ASSERT_EQ(e->event_current, 1);
    EXPECT_EQ(text("txt").num(text_done), 1);
    EXPECT_EQ(text("txt").num(text_char_index), text("txt").num(text_char_count));
    EXPECT_EQ(flag("Amy", char_talking), 0);
    EXPECT_TRUE(staged().empty());
}

// Four lines in turn; `jump_to` > 0 jumps there from the first line in the second step, else a
// continue every four steps plays line by line. Answers the frame once the last line has
// settled, and the surfaces given GL storage in the step of the jump.
struct Lines {
    std::vector<std::uint8_t> frame;
    long long stored_in_jump = 0;
};

TEST_F(Dialogue, LinesAReplayPassesAreNeverStoredAndTheStageDrawsAsPlayed) {
    auto play_lines = [&](int jump_to) {
        std::vector<std::function<void()>> events = {[] { say("First line of the scene."); }};
        for (std::string l : {"Second, a little longer line.", "Third.", "The fourth and last."})
            events.push_back([l] { tavelo_text_replace("txt", "Bob", l, -1, -1, 0.5); });
        speed = 0;  // every line types in its first frame
        Lines out;
        if (jump_to > 0) {
            play(events, 2);
            const long long before = plat::draw_stats().surfaces_stored;
            plat::with_instance(e, [jump_to] { tavelo_goto(jump_to); });
            run(1);
            EXPECT_EQ(e->event_current, jump_to);
            out.stored_in_jump = plat::draw_stats().surfaces_stored - before;
            run(18);
        } else {
            continue_at({4, 8, 12});
            play(events, 20);
        }
        EXPECT_EQ(e->event_current, jump_to > 0 ? jump_to : 3);
        const int app = plat::application_surface();
        out.frame = plat::surface_read_pixels(app, 0, 0, plat::surface_get_width(app),
                                              plat::surface_get_height(app));
        fresh();
        return out;
    };
    const Lines played = play_lines(0);
    const Lines replayed = play_lines(3);
    const Lines shorter = play_lines(2);
    ASSERT_FALSE(played.frame.empty());
    EXPECT_TRUE(replayed.frame == played.frame);
    // Passing one line more stores nothing more.
    EXPECT_EQ(replayed.stored_in_jump, shorter.stored_in_jump);
}

}  // namespace
