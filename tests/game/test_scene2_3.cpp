// Scenes 2 and 3: the table of their lines, and both routes out of scene 1 played as a player
// would play them, up to scene 4's room.
#include <algorithm>
#include <set>

#include "engine/tavelo.h"
#include "game/frontend/game_assets.h"
#include "game/main/autoplay.h"
#include "game/scenes/scene2.h"
#include "game/scenes/scene3.h"
#include "platform/audio.h"
#include "tests/game/game_fixture.h"
#include "tests/game/scene_run.h"

using namespace game;

// Checks the story tables of scenes 2 and 3, partly built by rule, then follows both routes out of
// scene 1 up to scene 4's room. play_route drives Autoplay frame by frame and gathers rooms,
// progress values, event counts and started clips into a RouteRun for the two route tests to
// compare. The last test leaves Autoplay out, so that nothing presses continue while it times
// scene 3's first answer.
TEST(Scene2And3Text, TheTablesFollowTheScenesEvents) {
    struct Row {
        const char* object;
        int event;
        const char* speaker;
        const char* voice_id;
        int clip;
    };
    // These rows are written out because they break the rules used below or stand at a scene's
    // start. Scene 3's event 0 shows Mallam as speaker but carries Amarel's voice id.
    std::vector<Row> rows = {{"obj_verdora_ep2_sc2", 0, "Amarel", "", -1},
                             {"obj_verdora_ep2_sc2", 1, "Angela", "", 17},
                             {"obj_verdora_ep2_sc3", 0, "Mallam", "Amarel", 44},
                             {"obj_verdora_ep2_sc3", 1, "Amarel", "", 32},
                             {"obj_verdora_ep2_sc3", 9, "Mallam", "", 38}};
    // Clip is event plus 16, so this covers clips 18 to 31.
    for (int e = 2; e <= 15; ++e)  // by turns, Amarel on the even events
        rows.push_back({"obj_verdora_ep2_sc2", e, e % 2 == 0 ? "Amarel" : "Angela", "", 16 + e});
    // Event 9 is Mallam's clip 38 and event 8 has no line, so the step drops from 30 (event 7,
    // clip 37) to 29 (event 10, clip 39).
    const int sc3[][2] = {{3, 33}, {4, 34}, {5, 35}, {6, 36}, {7, 37}, {10, 39},
                          {11, 40}, {12, 41}, {13, 42}, {14, 43}};
    for (const auto& [e, clip] : sc3)
        rows.push_back({"obj_verdora_ep2_sc3", e, e % 2 == 0 ? "Tony" : "Amarel", "", clip});
    for (const Row& r : rows) {
        const StoryLine* l = story_line(story_key(r.object, r.event));
        ASSERT_NE(l, nullptr) << r.object << " " << r.event;
        EXPECT_EQ(l->speaker, r.speaker) << r.object << " " << r.event;
        EXPECT_EQ(l->voice_id, r.voice_id) << r.object << " " << r.event;
        EXPECT_EQ(l->clip, r.clip) << r.object << " " << r.event;
    }
    for (int e : {2, 8, 15, 16, 17, 18})  // walks, body swaps and the ending carry no line
        EXPECT_EQ(story_line(story_key("obj_verdora_ep2_sc3", e)), nullptr) << e;
}

namespace {

struct RouteRun {
    std::vector<std::string> rooms;
    std::set<int> clips;           // voice clips started (17 to 44)
    std::vector<int> progress;     // the progress value as each room was left
    std::vector<int> event_counts; // events of scenes 2 and 3, after their first step
    std::string report;
    bool stalled = false;
};

// Resumes into scene 1, answers its decision with `choice` and plays on until scene 4's room.
RouteRun play_route(plat::test::Harness& h, const std::string& choice) {
    RouteRun out;
    Autoplay a(resumed_autoplay(choice));
    // No room yet, so entering the first one records no progress. The progress list thus ends up
    // one shorter than the room list.
    int room = -1;
    for (int i = 0; i < 40000 && !out.stalled; ++i) {
        a.before_frame();
        if (!h.run(1)) break;
        out.stalled = a.after_frame() == Autoplay::Outcome::stalled;
        // The value is read after the frame that changed the room, and before the break, so scene
        // 3's value is still recorded when scene 4 is reached.
        if (plat::room_current() != room) {
            if (room >= 0) out.progress.push_back(static_cast<int>(progress().resume_game));
            room = plat::room_current();
            if (room == scene_room(4)) break;
        }
        // There may be no engine object on a given frame, and front() on an empty list would be
        // undefined.
        auto* e = plat::instances_of_type<EngineObject>().empty()
                      ? nullptr
                      : plat::instances_of_type<EngineObject>().front();
        // Samples at event 0 once the scene has filled in its count. Comparing with the last entry
        // drops repeated frames; it keeps the two scenes apart because their counts differ, 21 and
        // 19.
        if (e && e->event_current == 0 && e->event_count > 0 &&
            (h.first<Scene2>() || h.first<Scene3>()) &&
            (out.event_counts.empty() || out.event_counts.back() != e->event_count))
            out.event_counts.push_back(e->event_count);
    }
    // Play counts outlast the clips, so one pass after the loop is enough and short clips can't
    // slip between frames.
    for (int clip = 17; clip <= 44; ++clip)
        if (plat::audio_play_count(snd(clip)) > 0) out.clips.insert(clip);
    out.rooms = a.rooms_entered();
    out.report = a.stall_report();
    return out;
}

int count_of(const std::vector<std::string>& v, const std::string& what) {
    return static_cast<int>(std::count(v.begin(), v.end(), what));
}

}  // namespace

TEST_F(GameTest, KeepingTheMoneyLeadsThroughScene2ToScene3) {
    write_progress("resume_game", 1);
    ASSERT_TRUE(boot_without_pixels());
    const RouteRun r = play_route(h, "2");
    ASSERT_FALSE(r.stalled) << r.report;
    EXPECT_EQ(r.rooms, (std::vector<std::string>{"rm_start_screen", "rm_scene1", "rm_scene2",
                                                 "rm_scene3", "rm_scene4"}));
    // One value for each room left: the start screen and scene 1 at 1, scene 2 at 2, scene 3 at 3.
    EXPECT_EQ(r.progress, (std::vector<int>{1, 1, 2, 3}));
    // Events without a line count too: scene 3's 19 are events 0 to 18, of which 18 is among those
    // checked above to have no row.
    EXPECT_EQ(r.event_counts, (std::vector<int>{21, 19}));
    for (int clip = 17; clip <= 44; ++clip) EXPECT_TRUE(r.clips.count(clip)) << clip;
    const auto& log = plat::service_log();
    EXPECT_EQ(count_of(log.analytics_events, "Scene2 Launched"), 1);
    EXPECT_EQ(count_of(log.analytics_events, "Scene3 Launched"), 1);
    EXPECT_EQ(count_of(log.ads_requests, "video_show"), 1) << "scene 2's ending";
    EXPECT_TRUE(story_keys_missing().empty());
}

TEST_F(GameTest, BuyingFoodGoesStraightToScene3AndNeverShowsScene2) {
    write_progress("resume_game", 1);
    ASSERT_TRUE(boot_without_pixels());
    const RouteRun r = play_route(h, "1");
    ASSERT_FALSE(r.stalled) << r.report;
    EXPECT_EQ(r.rooms, (std::vector<std::string>{"rm_start_screen", "rm_scene1", "rm_scene3",
                                                 "rm_scene4"}));
    // With scene 2 passed over, the progress goes from 1 straight to 3.
    EXPECT_EQ(r.progress, (std::vector<int>{1, 1, 3}));
    // Clips 17 to 31 belong to scene 2 and 32 to 44 to scene 3, as in the tables above.
    for (int clip = 17; clip <= 31; ++clip) EXPECT_FALSE(r.clips.count(clip)) << clip;
    for (int clip = 32; clip <= 44; ++clip) EXPECT_TRUE(r.clips.count(clip)) << clip;
    const auto& log = plat::service_log();
    EXPECT_EQ(count_of(log.analytics_events, "Scene2 Launched"), 0);
    EXPECT_EQ(count_of(log.ads_requests, "video_show"), 0);
}

// Left alone, scene 3 shows Mallam's greeting from its first frame, but Amarel's answer (her
// clip under her own id) waits for the end of her four-second walk to the stall.
TEST_F(GameTest, Scene3AnswersTheGreetingOnlyOnceAmarelHasWalkedIn) {
    write_progress("resume_game", 3);
    ASSERT_TRUE(boot_without_pixels());
    h.run(10);
    click(first<MenuResumeGame>());
    ASSERT_TRUE(run_until_room(scene_room(3), 60));
    h.run(1);
    Scene3* s = first<Scene3>();
    ASSERT_NE(s, nullptr);
    plat::with_instance(s, [&] { EXPECT_EQ(tavelo_exists("txt", tavelo_type_text), 1); });
    // With the single frame already run this makes 236, just short of the 240 of a four-second
    // walk. The ten frames after the silence check reach 246, so the two checks bracket its end.
    h.run(4 * 60 - 5);
    EXPECT_EQ(plat::audio_play_count(snd(44)), 0);
    h.run(10);
    EXPECT_EQ(plat::audio_play_count(snd(44)), 1);
    // Clip 44 belongs to event 0 itself: the end of the walk starts the voice without moving the
    // scene on.
    EXPECT_EQ(s->event_current, 0) << "the greeting still waits for the continue";
}
