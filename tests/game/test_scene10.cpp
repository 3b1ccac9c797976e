// Scene 10 on both choices, played headless, and its story text against the script's events.

#include "engine/core/queries.h"
#include "game/scenes/scene10.h"
#include "tests/game/game_fixture.h"
#include "tests/game/scene_run.h"

using namespace game;

// Checks scene 10's story table, then plays the scene once per choice through a single
// parameterised test. play_scene10 gives play_scene a callback that samples the stage at chosen
// events into a Scene10Run. expect_common_ending then checks what both routes must share, and the
// test body checks which clips the chosen route starts and which it must leave silent.
TEST(Scene10Text, TheTableFollowsTheScenesEvents) {
    // Clips run from 168 to 194 without a gap, while the events skip 9, 19, 23, 27 and 31. The
    // distance between the two therefore shrinks at each skip: event 8 has clip 175, event 10 has
    // 176.
    expect_rows("obj_verdora_ep2_sc10",
                {{1, "Mimi", 168},    {2, "Zino", 169},    {3, "Zino", 170},    {4, "Amarel", 171},
                 {5, "Zino", 172},    {6, "Amarel", 173},  {7, "Zino", 174},    {8, "Amarel", 175},
                 {10, "Zino", 176},   {11, "Amarel", 177}, {12, "Zino", 178},   {13, "Amarel", 179},
                 {14, "Zino", 180},   {15, "Amarel", 181}, {16, "Zino", 182},   {17, "Amarel", 183},
                 {18, "Zino", 184},   {20, "Zino", 185},   {21, "Zino", 186},   {22, "Amarel", 187},
                 {24, "Amarel", 188}, {25, "Zino", 189},   {26, "Amarel", 190}, {28, "Amarel", 191},
                 {29, "Zino", 192},   {30, "Zino", 193},   {32, "Amarel", 194}});
    // The opening's line has no voice; the car's sound is no line of the table.
    const StoryLine* opening = story_line("obj_verdora_ep2_sc10_0");
    ASSERT_NE(opening, nullptr);
    EXPECT_EQ(opening->speaker, "Amarel");
    EXPECT_EQ(opening->clip, -1);
    for (int e : {9, 19, 23, 27, 31}) EXPECT_EQ(story_line(story_key("obj_verdora_ep2_sc10", e)), nullptr) << e;
    for (const StoryLine& l : story_lines()) EXPECT_NE(l.clip, 199) << l.key;
    EXPECT_FALSE(story_text("obj_verdora_ep2_sc10_accept_money").empty());
    EXPECT_FALSE(story_text("obj_verdora_ep2_sc10_reject_money").empty());
}

namespace {

struct Scene10Run {
    SceneRun run;
    std::vector<int> events;        // the events in the order they were current
    bool stage_after_choice = false;  // the stage stands after the choice (rebuilt by replay on
                                      // the accept route)
    double car_x_arrived = -1, car_x_gone = -1;
    bool zino_gone = false;
    double amarel_body_last = -1;
    // The starting white means "not sampled yet", and it also fails the black check if event 36 is
    // never reached.
    std::uint32_t after_fade = 0xFFFFFF;
};

Scene10Run play_scene10(plat::test::Harness& h, const std::string& choice) {
    Scene10Run out;
    // The clip range goes past the last voice, 194, up to 199 so that the car's sound is counted
    // as well.
    out.run = play_scene<Scene10>(h, choice, 168, 199, [&](Scene10& s) {
        const int e = s.event_current;
        // Repeated samples of one event collapse into one entry, but an event that came back later
        // would be listed again.
        if (out.events.empty() || out.events.back() != e) out.events.push_back(e);
        if (e == 20) out.car_x_arrived = char_cell(s, "Black_Car", ent_x);
        // Events 24 and 28 open the accept and the reject lines (clips 188 and 191), so either
        // route passes through one of these checks.
        if (e == 24 || e == 28) {
            bool all = true;
            for (auto [id, type] : {std::pair{"Amarel", tavelo_type_char}, {"Zino", tavelo_type_char},
                                    {"Black_Car", tavelo_type_char}, {"tb", tavelo_type_textbox},
                                    {"txt", tavelo_type_text}, {"names", tavelo_type_label},
                                    {"prompt", tavelo_type_prompt}, {"bg_music", tavelo_type_audio}})
                plat::with_instance(&s, [&] { all = all && tavelo_exists(id, type) == 1; });
            out.stage_after_choice = all;
        }
        // Event 32 is the last spoken line. These values are overwritten while it lasts, so they
        // describe the stage at its end, after the car has left.
        if (e == 32) {
            out.car_x_gone = char_cell(s, "Black_Car", ent_x);
            out.zino_gone = char_cell(s, "Zino", ent_x) == -1;
            out.amarel_body_last = char_cell(s, "Amarel", ent_sprite);
        }
        // Keeps the first pixel read at event 36: once the starting value has been replaced, later
        // frames leave it alone.
        if (e == 36 && out.after_fade == 0xFFFFFF) out.after_fade = h.pixel(1700, 100);
    });
    return out;
}

// What both routes share: the room, the last beat, the fade, the ad and the progress value.
void expect_common_ending(const Scene10Run& r) {
    EXPECT_EQ(r.run.rooms,
              (std::vector<std::string>{"rm_start_screen", "rm_scene10", "rm_end_room"}));
    EXPECT_TRUE(r.stage_after_choice);
    EXPECT_EQ(r.car_x_arrived, 1920) << "the car drove up to the edge";
    // That is x = -580, beyond the left edge of the view.
    EXPECT_EQ(r.car_x_gone, 1920 - 2500) << "and away again";
    EXPECT_TRUE(r.zino_gone);
    EXPECT_EQ(r.amarel_body_last, spr(21));
    const std::vector<int> ending = {30, 31, 32, 33, 34, 35, 36, 37};
    // Guards the end() - 8 below, which would point before the start of a shorter list. A failed
    // ASSERT leaves this helper but not its caller, so the route's clip checks still run.
    ASSERT_GE(r.events.size(), ending.size());
    EXPECT_EQ(std::vector<int>(r.events.end() - 8, r.events.end()), ending);
    EXPECT_TRUE(is_black(r.after_fade)) << "the fade layer (sprite 70) covers the view";
    EXPECT_EQ(r.run.started(194), 1);
    // The spoken line above must start exactly once, whereas the car's sound may start again.
    EXPECT_GE(r.run.started(199), 1) << "the car is heard";
    EXPECT_EQ(r.run.ads_shown, 1);
    EXPECT_TRUE(story_keys_missing().empty());
    int scene_events = 0;
    for (const std::string& e : plat::service_log().analytics_events)
        scene_events += e.starts_with("Scene");
    EXPECT_EQ(scene_events, 1) << "only \"Scene10 Launched\": the choice records nothing";
}

}  // namespace

// Each choice plays its own lines and never the other's; the accept route's jump to the event
// after the decision rebuilds the stage by replay (checked in the common ending).
struct Route {
    const char* name;
    const char* choice;
    std::vector<int> heard, never;
};
// GoogleTest finds this by argument lookup and prints the route's name in failure messages instead
// of its raw bytes. It must stay in the same namespace as Route.
void PrintTo(const Route& r, std::ostream* os) { *os << r.name; }

class Scene10Route : public GameTest, public ::testing::WithParamInterface<Route> {};

TEST_P(Scene10Route, PlaysItsOwnLinesAndEndsInTheEndRoom) {
    write_progress("resume_game", 10);
    // Boots with pixels, unlike the tests that never look at the picture, because the fade check
    // reads a drawn one.
    ASSERT_TRUE(boot());
    const Scene10Run r = play_scene10(h, GetParam().choice);
    ASSERT_NE(r.run.outcome, Autoplay::Outcome::stalled) << r.run.report;
    expect_common_ending(r);
    for (int clip : GetParam().heard) EXPECT_EQ(r.run.started(clip), 1) << clip;
    for (int clip : GetParam().never) EXPECT_EQ(r.run.started(clip), 0) << clip;
    EXPECT_EQ(read_progress("resume_game"), 10);
}

// The last argument turns the route's name into the test's suffix, as in
// Choices/Scene10Route.PlaysItsOwnLinesAndEndsInTheEndRoom/accept_money. Names must be unique and
// hold letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Choices, Scene10Route,
                         ::testing::Values(Route{"accept_money", "1", {188, 189, 190}, {191, 192}},
                                           Route{"reject_money", "2", {191, 192}, {188, 189, 190}}),
                         [](const auto& info) { return std::string(info.param.name); });
