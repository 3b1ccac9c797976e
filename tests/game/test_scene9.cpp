// Scene 9 played through headless, and its story text against the script's event table.
#include "engine/core/queries.h"
#include "game/scenes/scene9.h"
#include "tests/game/game_fixture.h"
#include "tests/game/scene_run.h"

using namespace game;

TEST(Scene9Text, TheTableFollowsTheScenesEvents) {
    // Event 2 replays clip 151, Amarel's line on the walk home in scene 8.
    expect_rows("obj_verdora_ep2_sc9",
                {{0, "Amarel", 164}, {1, "Lara", 165}, {2, "Amarel", 151}, {3, "Zino", 166},
                 {4, "Amarel", 167}});
}

TEST_F(GameTest, Scene9PlaysItsLinesLetsLaraDriveOffAndGoesToScene10) {
    write_progress("resume_game", 9);
    ASSERT_TRUE(boot());
    double first_alpha[3] = {-1, -1, -1}, lara_x_after = -1;
    std::uint32_t before_fade = 0, after_fade = 0xFFFFFF;
    const SceneRun r = play_scene<Scene9>(h, "", 151, 167, [&](Scene9& s) {
        if (first_alpha[0] < 0 && s.event_current == 0) {
            // The three stand at once, without a fade.
            const char* cast[] = {"Amarel", "Zino", "Lara"};
            for (int i = 0; i < 3; ++i) first_alpha[i] = char_cell(s, cast[i], ent_alpha);
        }
        if (s.event_current == 3) lara_x_after = char_cell(s, "Lara", ent_x);
        if (s.event_current == 1) before_fade = h.pixel(1700, 100);
        if (s.event_current == 8 && after_fade == 0xFFFFFF) after_fade = h.pixel(1700, 100);
    });
    ASSERT_NE(r.outcome, Autoplay::Outcome::stalled) << r.report;
    EXPECT_EQ(r.rooms, (std::vector<std::string>{"rm_start_screen", "rm_scene9", "rm_scene10"}));
    for (double a : first_alpha) EXPECT_EQ(a, 1);
    EXPECT_EQ(lara_x_after, 2000) << "Lara's car has driven off";
    // (The opening's clip 164 waits behind a hold that the driver's first continue cuts.)
    for (int clip : {165, 151, 166, 167}) EXPECT_EQ(r.started(clip), 1) << clip;
    EXPECT_FALSE(is_black(before_fade));
    EXPECT_TRUE(is_black(after_fade)) << "the fade layer covers the view";
    EXPECT_EQ(r.ads_shown, 0);
    EXPECT_EQ(read_progress("resume_game"), 9);
    EXPECT_TRUE(story_keys_missing().empty());
    int launched = 0;
    for (const std::string& e : plat::service_log().analytics_events) launched += e == "Scene9 Launched";
    EXPECT_EQ(launched, 1);
}
