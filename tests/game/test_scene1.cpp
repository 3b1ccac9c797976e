// Scene 1 on both choices, driven as a player would drive it, and its story text against the
// script's event table.
#include <set>

#include "engine/core/queries.h"
#include "game/frontend/game_assets.h"
#include "game/main/autoplay.h"
#include "game/scenes/scene1.h"
#include "platform/audio.h"
#include "tests/game/game_fixture.h"
#include "tests/game/scene_run.h"

using namespace game;

// Checks scene 1's story table against a literal list, then plays the scene on both choices and
// leaves it once by Backspace. The scene tests save a progress value of 1 before booting, so that
// the menu can resume there. play_scene1 steps Autoplay and the harness together, one frame at a
// time, and copies what it sees into a Scene1Run, which the two route tests compare with the
// rooms, voices and stage they expect. The Backspace test does without Autoplay and feeds its own
// click and key.
TEST(Scene1Text, TheTableFollowsTheScenesEvents) {
    struct Row {
        int event;
        const char* speaker;
        int clip;
    };
    // Clips follow the events by a fixed step of 4 up to event 9 (clip 13), but events 10 and 11
    // have no row here, so event 12 takes clip 14. Event 17 has a line without a voice, hence -1.
    const Row rows[] = {{0, "Amarel", 4},   {1, "Mimi", 5},    {2, "Amarel", 6},
                        {3, "Mimi", 7},     {4, "Amarel", 8},  {5, "Mimi", 9},
                        {6, "Amarel", 10},  {7, "Amarel", 11}, {8, "Mimi", 12},
                        {9, "Amarel", 13},  {12, "Amarel", 14}, {14, "Amarel", 15},
                        {16, "Amarel", 16}, {17, "Amarel", -1}};
    for (const Row& r : rows) {
        const StoryLine* l = story_line(story_key("obj_verdora_ep2_sc1", r.event));
        // An ASSERT, since the next lines dereference the pointer: a missing row ends the test
        // here instead of crashing it.
        ASSERT_NE(l, nullptr) << r.event;
        EXPECT_EQ(l->speaker, r.speaker) << r.event;
        EXPECT_EQ(l->clip, r.clip) << r.event;
        EXPECT_EQ(l->clip2, -1) << r.event;
    }
    EXPECT_TRUE(story_text("obj_verdora_ep2_sc1_0").starts_with("[pause=1.00]"));
    EXPECT_NE(story_text("obj_verdora_ep2_sc1_4").find("[pause=0.25]"), std::string_view::npos);
    EXPECT_FALSE(story_text("obj_verdora_ep2_sc1_buy_food").empty());
    EXPECT_FALSE(story_text("obj_verdora_ep2_sc1_keep_money").empty());
}

namespace {

struct Scene1Run {
    std::vector<std::string> rooms;
    std::set<int> clips;  // voice clips heard
    bool stage_after_choice = false;
    // Stays -1 if the scene is never seen, which keeps "never ran" apart from the 0 of keeping the
    // money.
    int branch = -1;
    // Amarel's drawn place before her change of body (event 10) and after it (event 12).
    double amarel_x[2] = {-1, -1}, amarel_y[2] = {-1, -1};
    int amarel_body_after = -1;
    Autoplay::Outcome outcome = Autoplay::Outcome::running;
    std::string report;
};

// Resumes into scene 1 and plays it by itself with the given choice until the next room.
Scene1Run play_scene1(plat::test::Harness& h, const std::string& choice) {
    Scene1Run out;
    Autoplay a(resumed_autoplay(choice));
    // The cap is about five and a half minutes at 60 frames a second. Running out of it leaves the
    // outcome at running, so it shows up as a wrong room list and not as a stall.
    for (int i = 0; i < 20000 && out.outcome == Autoplay::Outcome::running; ++i) {
        a.before_frame();
        if (!h.run(1)) break;
        out.outcome = a.after_frame();
        // Polled after each frame because a clip may have ended by the time the run is over; the
        // set absorbs the repeats. 4 to 16 are the voiced rows of the table above.
        for (int clip = 4; clip <= 16; ++clip)
            if (plat::audio_is_playing(snd(clip))) out.clips.insert(clip);
        if (auto* s = h.first<Scene1>()) {
            out.branch = s->buy_food_for_mimi;
            if (s->event_current == 10 || s->event_current == 12) {
                // k is 0 at event 10 and 1 at event 12. The cells are overwritten on each frame,
                // so what remains is the last frame of either event.
                const int k = s->event_current == 12;
                plat::with_instance(s, [&] {
                    out.amarel_x[k] = tavelo_get_x("Amarel", tavelo_type_char);
                    out.amarel_y[k] = tavelo_get_y("Amarel", tavelo_type_char);
                    if (k) {
                        // The index is Amarel's row in the character grid, and ent_sprite picks
                        // the column. It is read at event 12, once event 11 has changed her body.
                        const plat::Value r = tavelo_get_index("Amarel", tavelo_type_char);
                        out.amarel_body_after =
                            plat::grid_get(s->ds_character, ent_sprite, r.as_int()).as_int();
                    }
                });
            }
            // Events 14 and 16 are the voiced lines of the two choices (clips 15 and 16), so
            // either route passes one of them. The last frame seen there decides the result.
            if (s->event_current == 14 || s->event_current == 16) {
                bool all = true;
                for (auto [id, type] : {std::pair{"Amarel", tavelo_type_char}, {"Mimi", tavelo_type_char},
                                        {"tb", tavelo_type_textbox}, {"txt", tavelo_type_text},
                                        {"names", tavelo_type_label}, {"prompt", tavelo_type_prompt},
                                        {"bg_music", tavelo_type_audio}})
                    plat::with_instance(s, [&] { all = all && tavelo_exists(id, type) == 1; });
                out.stage_after_choice = all;
            }
        }
        // The start screen, scene 1 and the room after it make three. The outcome may still be
        // running at this point, which is why the tests reject a stall and don't ask for a finish.
        if (a.rooms_entered().size() >= 3) break;  // scene 1's next room
    }
    out.rooms = a.rooms_entered();
    out.report = a.stall_report();
    return out;
}

}  // namespace

TEST_F(GameTest, Scene1BuyingFoodRebuildsTheStageAndGoesToScene3) {
    write_progress("resume_game", 1);
    ASSERT_TRUE(boot_without_pixels());
    const Scene1Run r = play_scene1(h, "1");
    ASSERT_NE(r.outcome, Autoplay::Outcome::stalled) << r.report;
    EXPECT_EQ(r.rooms, (std::vector<std::string>{"rm_start_screen", "rm_scene1", "rm_scene3"}));
    EXPECT_EQ(r.branch, 1);
    EXPECT_TRUE(r.stage_after_choice) << "the replay rebuild stands the stage up again";
    // Event 11's change of body leaves her standing where she stood.
    EXPECT_EQ(r.amarel_body_after, spr(26));
    // Rules out the starting -1: without it the two comparisons below would also pass if neither
    // event had been sampled.
    EXPECT_GT(r.amarel_x[0], 0);
    EXPECT_EQ(r.amarel_x[1], r.amarel_x[0]);
    EXPECT_EQ(r.amarel_y[1], r.amarel_y[0]);
    EXPECT_TRUE(r.clips.count(15));
    EXPECT_FALSE(r.clips.count(16));
    for (int clip : {5, 6, 14}) EXPECT_TRUE(r.clips.count(clip)) << clip;
    EXPECT_EQ(read_progress("resume_game"), 1);
    EXPECT_TRUE(story_keys_missing().empty());
    // The launch must be recorded once although the choice rebuilds the stage by replay; a replay
    // that recorded it again would give 2.
    int launched = 0;
    for (const std::string& e : plat::service_log().analytics_events) launched += e == "Scene1 Launched";
    EXPECT_EQ(launched, 1);
}

TEST_F(GameTest, Scene1KeepingTheMoneyPassesTheOtherBranchAndGoesToScene2) {
    write_progress("resume_game", 1);
    ASSERT_TRUE(boot_without_pixels());
    const Scene1Run r = play_scene1(h, "2");
    ASSERT_NE(r.outcome, Autoplay::Outcome::stalled) << r.report;
    EXPECT_EQ(r.rooms, (std::vector<std::string>{"rm_start_screen", "rm_scene1", "rm_scene2"}));
    EXPECT_EQ(r.branch, 0);
    EXPECT_TRUE(r.clips.count(16));
    EXPECT_FALSE(r.clips.count(15)) << "the passed branch's voice never starts";
    EXPECT_TRUE(story_keys_missing().empty());
}

TEST_F(GameTest, BackspaceInScene1LeavesForTheStartScreenAndKeepsTheProgress) {
    write_progress("resume_game", 1);
    ASSERT_TRUE(boot_without_pixels());
    h.run(2);
    click(first<MenuResumeGame>());
    ASSERT_TRUE(run_until_room(room::scene1, 40));
    h.run(200);  // in the middle of the first lines
    ASSERT_NE(first<Scene1>(), nullptr);
    // Queued for the current frame, so it has to come before the run that consumes it.
    h.input(h.frame(), "key_press BACKSPACE");
    h.run(2);
    EXPECT_EQ(plat::room_current(), room::start_screen);
    EXPECT_EQ(read_progress("resume_game"), 1);
    EXPECT_TRUE(title_music_playing());
}
