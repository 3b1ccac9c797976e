// Scene 7, the car ride: played through to the walk home, and its two beats that hold by their
// sounds (the laugh of two voices at once, the near-crash) played without input.
#include "engine/core/columns.h"
#include "engine/core/jumps.h"
#include "engine/core/queries.h"
#include "game/frontend/game_assets.h"
#include "game/scenes/scene7.h"
#include "platform/audio.h"
#include "tests/game/game_fixture.h"
#include "tests/game/scene_run.h"

using namespace game;

TEST(Scene7Text, TheTableFollowsTheScenesEvents) {
    struct Row {
        int event;
        const char* speaker;
        int clip;
    };
    const Row rows[] = {{1, "Uncle", -1},   {3, "Uncle", 123},  {4, "Amarel", 124},
                        {6, "Uncle", 125},  {7, "Amarel", 126}, {8, "Uncle", 127},
                        {9, "Amarel", 128}, {11, "Lara", 131},  {12, "Uncle", 132},
                        {13, "Amarel", 133}, {14, "Uncle", 134}, {15, "Amarel", 135},
                        {16, "Uncle", 136}, {17, "Lara", 137},  {18, "Amarel", 138},
                        {19, "Uncle", 139}, {20, "Uncle", 140}, {22, "Uncle", 141},
                        {23, "Amarel", 142}, {24, "Uncle", 143}, {25, "Uncle", 144},
                        {26, "Amarel", 145}, {27, "Lara", 146}, {28, "Uncle", 147}};
    for (const Row& r : rows) {
        const StoryLine* l = story_line(story_key("obj_verdora_ep2_sc7", r.event));
        ASSERT_NE(l, nullptr) << r.event;
        EXPECT_EQ(l->speaker, r.speaker) << r.event;
        EXPECT_EQ(l->clip, r.clip) << r.event;
        EXPECT_EQ(l->clip2, -1) << r.event;
        EXPECT_FALSE(l->text.empty()) << r.event;
    }
    // Event 10: two clips under one id that names no character, and no line.
    const StoryLine* laugh = story_line("obj_verdora_ep2_sc7_10");
    ASSERT_NE(laugh, nullptr);
    EXPECT_EQ(laugh->speaker, "Uncle and Lara");
    EXPECT_EQ(laugh->clip, 130);
    EXPECT_EQ(laugh->clip2, 129);
    EXPECT_TRUE(laugh->text.empty());
}

TEST_F(GameTest, Scene7RidesInOrderToTheWalkHome) {
    write_progress("resume_game", 7);
    ASSERT_TRUE(boot());
    bool in_order = true;  // the current event never went back
    int last_event = -1;
    const SceneRun r = play_scene<Scene7>(h, "", 123, 148, [&](Scene7& s) {
        in_order = in_order && s.event_current >= last_event;
        last_event = s.event_current;
    });
    ASSERT_NE(r.outcome, Autoplay::Outcome::stalled) << r.report;
    EXPECT_EQ(r.rooms, (std::vector<std::string>{"rm_start_screen", "rm_scene7", "rm_scene8"}));
    EXPECT_TRUE(in_order) << "no jump: the events run one after another";
    EXPECT_EQ(last_event, 33);
    // Every clip once; event 20's line comes after a 2 s hold, which the player's quick
    // continue cuts short, and the line then shows without its voice.
    for (int clip = 123; clip <= 148; ++clip)
        EXPECT_EQ(r.started(clip), clip == 140 ? 0 : 1) << clip;
    EXPECT_EQ(read_progress("resume_game"), 7);
    EXPECT_EQ(r.ads_shown, 0);
    const plat::ServiceLog& log = plat::service_log();
    EXPECT_EQ(std::count(log.analytics_events.begin(), log.analytics_events.end(),
                         "Scene7 Launched"),
              1);
    EXPECT_TRUE(story_keys_missing().empty());
}

namespace {

// Scene 7 entered by Resume, then sent straight to `event` (the events before it pass in skip
// mode) and left to play without input.
class Scene7Beat : public GameTest {
protected:
    Scene7* start_at(int event) {
        write_progress("resume_game", 7);
        if (!boot()) return nullptr;
        h.run(2);
        click(first<MenuResumeGame>());
        if (!run_until_room(scene_room(7), 60)) return nullptr;
        h.run(1);
        Scene7* s = first<Scene7>();
        if (!s) return nullptr;
        plat::with_instance(s, [&] { tavelo_goto(event); });
        h.run(1);
        return s->event_current == event ? s : nullptr;
    }
    // A column of a row of the scene's table, looked up by id.
    static double cell(Scene7* s, const char* id, double type, plat::Handle table, int column) {
        double v = -1;
        plat::with_instance(s, [&] {
            const plat::Value r = tavelo_get_index(id, type);
            if (r.is_number()) v = plat::grid_get(table, column, r.as_int()).num();
        });
        return v;
    }
};

}  // namespace

TEST_F(Scene7Beat, TheLaughPlaysTwoClipsAtOnceAndNobodyTalks) {
    Scene7* s = start_at(10);
    ASSERT_NE(s, nullptr);
    int frames = 0, both_from = -1, talking = 0;
    double longest = 0;
    for (; s->event_current == 10 && frames < 600; ++frames) {
        const bool a = plat::audio_is_playing(snd(130)), b = plat::audio_is_playing(snd(129));
        if (both_from < 0 && (a || b)) {
            both_from = frames;
            EXPECT_TRUE(a && b) << "both clips start in the same frame";
        }
        for (const char* who : {"Amarel", "Lara", "Uncle"})
            talking += cell(s, who, tavelo_type_char, s->ds_character, char_talking) > 0;
        h.run(1);
    }
    longest = std::max(plat::sound_get_length(snd(130)), plat::sound_get_length(snd(129)));
    EXPECT_GE(both_from, 0);
    EXPECT_EQ(talking, 0) << "the clips' id names no character";
    // The event holds until the longer clip has ended.
    EXPECT_GE(frames / 60.0, longest);
    EXPECT_LT(frames / 60.0, longest + 0.5);
    EXPECT_EQ(s->event_current, 11);
}

TEST_F(Scene7Beat, TheNearCrashShakesForAMomentAndHoldsForItsSound) {
    Scene7* s = start_at(21);
    ASSERT_NE(s, nullptr);
    const auto shaking = [&] {
        int n = cell(s, "bg", tavelo_type_scene, s->ds_scene, ent_anim_loop) == 1;
        for (const char* who : {"Amarel", "Lara", "Uncle"})
            n += cell(s, who, tavelo_type_char, s->ds_character, ent_anim_loop) == 1;
        return n;
    };
    EXPECT_EQ(shaking(), 4);
    EXPECT_NEAR(plat::audio_get_gain(int(cell(s, "sfx", tavelo_type_audio, s->ds_audio,
                                              audio_handle))),
                0.8, 1e-6);
    h.run(30);  // 0.5 s
    EXPECT_EQ(shaking(), 4);
    h.run(12);  // past 0.6 s
    EXPECT_EQ(shaking(), 0) << "the shakes settle after 0.6 s";
    int frames = 42;
    for (; s->event_current == 21 && frames < 600; ++frames) h.run(1);
    const double sound = plat::sound_get_length(snd(148));
    EXPECT_GE(frames / 60.0, sound) << "the crash sound holds the event";
    EXPECT_LT(frames / 60.0, sound + 0.5);
    EXPECT_EQ(s->event_current, 22);
}
