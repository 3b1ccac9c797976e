// Scene 8, the walk home: played through to scene 10, and its walk-off played without input.
#include "engine/core/columns.h"
#include "engine/core/jumps.h"
#include "engine/core/queries.h"
#include "game/frontend/game_assets.h"
#include "game/scenes/scene8.h"
#include "platform/audio.h"
#include "tests/game/game_fixture.h"
#include "tests/game/scene_run.h"

using namespace game;

TEST(Scene8Text, TheTableFollowsTheScenesEvents) {
    const char* speakers[] = {"Amarel", "Mimi", "Amarel", "Zino",   "Amarel", "Zino",
                              "Amarel", "Zino", "Amarel", "Zino",   "Mimi",   "Zino",
                              "Amarel", "Zino", "Amarel", "Zino",   "Amarel"};
    const int clips[] = {149, 150, 151, 152, 153, 154, -1, 155, -1,
                         156, 157, 158, 159, 160, 161, 162, 163};
    for (int event = 0; event <= 16; ++event) {
        const StoryLine* l = story_line(story_key("obj_verdora_ep2_sc8", event));
        ASSERT_NE(l, nullptr) << event;
        EXPECT_EQ(l->speaker, speakers[event]) << event;
        EXPECT_EQ(l->clip, clips[event]) << event;
        EXPECT_FALSE(l->text.empty()) << event;
    }
    // Zino's question holds three pauses of two seconds.
    const std::string_view q = story_text("obj_verdora_ep2_sc8_11");
    int pauses = 0;
    for (size_t i = q.find("[pause=2.00]"); i != std::string_view::npos;
         i = q.find("[pause=2.00]", i + 1))
        ++pauses;
    EXPECT_EQ(pauses, 3);
}

TEST_F(GameTest, Scene8WalksHomeToScene10) {
    write_progress("resume_game", 8);
    ASSERT_TRUE(boot());
    bool opening_waited = false;  // event 0 held for its line's continue
    const SceneRun r = play_scene<Scene8>(h, "", 149, 163, [&](Scene8& s) {
        if (s.event_current != 0) return;
        plat::with_instance(&s, [&] {
            opening_waited = opening_waited || tavelo_exists("txt", tavelo_type_text) == 1;
        });
    });
    ASSERT_NE(r.outcome, Autoplay::Outcome::stalled) << r.report;
    EXPECT_EQ(r.rooms, (std::vector<std::string>{"rm_start_screen", "rm_scene8", "rm_scene10"}));
    EXPECT_TRUE(opening_waited) << "the opening makes the text with her first line";
    // Every clip once; the opening's voice follows a 1 s hold, which the player's quick
    // continue cuts short, and the line then shows without it.
    for (int clip = 149; clip <= 163; ++clip)
        EXPECT_EQ(r.started(clip), clip == 149 ? 0 : 1) << clip;
    EXPECT_EQ(read_progress("resume_game"), 8);
    EXPECT_EQ(r.ads_shown, 1);
    const plat::ServiceLog& log = plat::service_log();
    EXPECT_EQ(std::count(log.analytics_events.begin(), log.analytics_events.end(),
                         "Scene8 Launched"),
              1);
    EXPECT_TRUE(story_keys_missing().empty());
}

TEST_F(GameTest, Scene8SistersWalkOffAndZinoFollowsThreeSecondsLater) {
    write_progress("resume_game", 8);
    ASSERT_TRUE(boot());
    h.run(2);
    click(first<MenuResumeGame>());
    ASSERT_TRUE(run_until_room(scene_room(8), 60));
    h.run(1);
    Scene8* s = first<Scene8>();
    ASSERT_NE(s, nullptr);
    plat::with_instance(s, [&] { tavelo_goto(17); });
    h.run(1);
    ASSERT_EQ(s->event_current, 17);
    struct Place {
        double x, xscale;
    };
    const auto at = [&](const char* who) {
        Place p{-1, 0};
        plat::with_instance(s, [&] {
            const plat::Value r = tavelo_get_index(who, tavelo_type_char);
            p.x = plat::grid_get(s->ds_character, ent_x, r.as_int()).num();
            p.xscale = plat::grid_get(s->ds_character, ent_offset_xscale, r.as_int()).num();
        });
        return p;
    };
    const double zino_start = at("Zino").x;
    h.run(170);  // 2.85 s: the sisters are nearly gone, Zino has not moved
    EXPECT_EQ(at("Zino").x, zino_start);
    int frames = 171;
    for (; s->event_current == 17 && frames < 900; ++frames) h.run(1);
    EXPECT_GE(frames / 60.0, 6.0) << "Zino's walk starts after the three-second hold";
    EXPECT_LT(frames / 60.0, 6.5);
    EXPECT_EQ(s->event_current, 18);
    const double W = 1920;
    EXPECT_EQ(at("Amarel").x, W - 2000);
    EXPECT_EQ(at("Mimi").x, W - 2300);
    EXPECT_EQ(at("Zino").x, W - 2000);
    // Created facing left, turned to Zino and back: both face the way they walk.
    EXPECT_LT(at("Amarel").xscale, 0);
    EXPECT_LT(at("Mimi").xscale, 0);
}
