// Scene 6, the lift question, on both choices, and its story text against the script's events.
#include "engine/core/queries.h"
#include "game/frontend/game_assets.h"
#include "game/scenes/scene6.h"
#include "platform/draw.h"
#include "tests/game/game_fixture.h"
#include "tests/game/scene_run.h"

using namespace game;

TEST(Scene6Text, TheTableFollowsTheScenesEvents) {
    struct Row {
        int event;
        const char* speaker;
        int clip;
    };
    // A clip of -1 marks a line that is shown without a voice, as at event 18.
    const Row rows[] = {{1, "Zino", 110},    {2, "Zino", 111},    {3, "Amarel", 112},
                        {4, "Zino", 113},    {5, "Amarel", 114},  {7, "Lara", 115},
                        {8, "Amarel", 116},  {9, "Lara", 117},    {10, "Amarel", 118},
                        {11, "Lara", 119},   {13, "Amarel", 120}, {14, "Amarel", 121},
                        {15, "Zino", 122},   {18, "Zino", -1}};
    for (const Row& r : rows) {
        const StoryLine* l = story_line(story_key("obj_verdora_ep2_sc6", r.event));
        ASSERT_NE(l, nullptr) << r.event;
        EXPECT_EQ(l->speaker, r.speaker) << r.event;
        EXPECT_EQ(l->clip, r.clip) << r.event;
        EXPECT_EQ(l->clip2, -1) << r.event;
    }
    // These events must have no entry at all, so the lookup gives null for them, not a line with
    // empty text.
    for (int event : {0, 6, 12, 16, 17, 19})
        EXPECT_EQ(story_line(story_key("obj_verdora_ep2_sc6", event)), nullptr) << event;
    EXPECT_FALSE(story_text("obj_verdora_ep2_sc6_accept_lift").empty());
    EXPECT_FALSE(story_text("obj_verdora_ep2_sc6_reject_lift").empty());
}

namespace {

struct Route {
    const char* choice;
    const char* next_room;
    const char* taken;   // the analytics event of the choice
    const char* passed;  // the other one, never sent
    // Serves twice: the value accept_lift_from_lara must end with, and the number of times each of
    // the clips 120 to 122 must start, 1 after accepting and 0 after refusing.
    int branch;
};

// GoogleTest finds this by the argument's type, so it has to stay in the same namespace as Route.
// A failing case then prints its choice instead of the raw bytes of the struct.
void PrintTo(const Route& r, std::ostream* os) { *os << "choice " << r.choice; }

class Scene6Route : public GameTest, public ::testing::WithParamInterface<Route> {};

// What the accept route finds on the stage after the replay rebuild (event 13).
struct AfterChoice {
    // Stays false if event 13 is never seen, so the accept case fails instead of passing
    // unchecked.
    bool stage = false;
    double lara_x = -1, lara_y = -1;
};

// Runs at each callback of the play-through and passes over all events but 13. Each further frame
// of that event overwrites the result, so what remains is the stage as it stood at the last one
// seen.
void look_after_choice(Scene6& s, AfterChoice& out) {
    if (s.event_current != 13) return;
    bool all = true;
    for (auto [id, type] : {std::pair{"Amarel", tavelo_type_char}, {"Zino", tavelo_type_char},
                            {"Lara", tavelo_type_char}, {"tb", tavelo_type_textbox},
                            {"txt", tavelo_type_text}, {"names", tavelo_type_label},
                            {"prompt", tavelo_type_prompt}, {"bg_music", tavelo_type_audio}})
        plat::with_instance(&s, [&] { all = all && tavelo_exists(id, type) == 1; });
    plat::with_instance(&s, [&] {
        // Besides the cast and the text objects standing again, no option of the question may be
        // left over.
        out.stage = all && tavelo_count(tavelo_type_option) == 0;
        out.lara_x = tavelo_get_x("Lara", tavelo_type_char);
        out.lara_y = tavelo_get_y("Lara", tavelo_type_char);
    });
}

int count_of(const std::vector<std::string>& list, const std::string& what) {
    return int(std::count(list.begin(), list.end(), what));
}

}  // namespace

TEST_P(Scene6Route, TheChoiceLeadsOnItsRouteAndIsRecordedOnce) {
    const Route& r = GetParam();
    write_progress("resume_game", 6);
    ASSERT_TRUE(boot());
    AfterChoice after;
    // Neither 0 nor 1, so a run in which the scene's callback never came fails on both routes.
    int branch = -1;
    const SceneRun run = play_scene<Scene6>(h, r.choice, 110, 122, [&](Scene6& s) {
        // Copied at each callback because the scene gives way to the next room before the run
        // ends; the last value seen is the one compared.
        branch = s.accept_lift_from_lara;
        look_after_choice(s, after);
    });
    // Stops the test here on a stalled run, so that the checks below don't bury the report under
    // failures that only follow from it.
    ASSERT_NE(run.outcome, Autoplay::Outcome::stalled) << run.report;
    EXPECT_EQ(run.rooms, (std::vector<std::string>{"rm_start_screen", "rm_scene6", r.next_room}));
    EXPECT_EQ(branch, r.branch);
    const plat::ServiceLog& log = plat::service_log();
    EXPECT_EQ(count_of(log.analytics_events, "Scene6 Launched"), 1);
    EXPECT_EQ(count_of(log.analytics_events, r.taken), 1);
    EXPECT_EQ(count_of(log.analytics_events, r.passed), 0);
    EXPECT_EQ(run.ads_shown, 1);
    // Reaching the next room leaves the saved progress at 6, the value written before boot.
    EXPECT_EQ(read_progress("resume_game"), 6);
    // The lines up to the question are common to both routes, so each of these clips starts
    // exactly once whatever the choice.
    for (int clip = 110; clip <= 119; ++clip)
        EXPECT_EQ(run.started(clip), 1) << clip;
    // The accept route's lines, and only there; the refusal passes them in skip mode.
    for (int clip = 120; clip <= 122; ++clip)
        EXPECT_EQ(run.started(clip), r.branch) << clip;
    // Only the accept route stops to play event 13, so only there has the stage been looked at.
    if (r.branch == 1) {
        EXPECT_TRUE(after.stage) << "the replay rebuild stands the stage up again";
        // Her car stands where it was driven: feet at (550, H - 170), at 1.1 times her size.
        EXPECT_DOUBLE_EQ(after.lara_x, 550);
        // The y read back is the sprite's top, so its scaled height is added to reach the feet.
        // With a sprite 600 high, y would be 250, and 250 + 660 gives the expected 910.
        EXPECT_DOUBLE_EQ(after.lara_y + 1.1 * plat::sprite_get_height(spr(48)), 1080 - 170);
    }
    EXPECT_TRUE(story_keys_missing().empty());
}

// The two routes mirror each other: the event one must send is the one the other must never send.
// A change to either name has to be made in both rows.
INSTANTIATE_TEST_SUITE_P(
    Choices, Scene6Route,
    ::testing::Values(
        Route{"1", "rm_scene7", "Scene6 Accept Lift", "Scene6 Rejected Lara's Lift", 1},
        Route{"2", "rm_scene9", "Scene6 Rejected Lara's Lift", "Scene6 Accept Lift", 0}),
    [](const ::testing::TestParamInfo<Route>& i) {
        // GoogleTest accepts only letters, digits and underscores here, and the names must differ
        // between the cases.
        return i.param.branch == 1 ? std::string("AcceptLift") : std::string("RejectLift");
    });
