// Scene 5 on both choices: the branch lines each choice plays and never plays, the school bell
// heard once on either branch, the lines shown under one speaker and voiced under another, and
// the events without a line that end by themselves.
#include "game/scenes/scene5.h"
#include "tests/game/game_fixture.h"
#include "tests/game/scene_run.h"

using namespace game;

namespace {

constexpr const char* sc5 = "obj_verdora_ep2_sc5";

struct Voiced {
    std::string label;         // the speaker label's text
    bool lara_talking = false;  // at some frame of the event
    bool yetu_talking = false;
};

struct Scene5Run : SceneRun {
    int events = 0;
    double image_rate = -1;
    Voiced at[2];  // events 13 and 17
};

Scene5Run play_scene5(plat::test::Harness& h, const std::string& choice) {
    Scene5Run out;
    // The voice clips and, right after them, the bell (sound 109).
    static_cast<SceneRun&>(out) = play_scene<Scene5>(h, choice, 71, 109, [&](Scene5& s) {
        out.events = s.event_count;
        out.image_rate = s.room_image_rate;
        const int e = s.event_current;
        if (e != 13 && e != 17) return;
        Voiced& v = out.at[e == 17];
        v.label = entity_value("names", tavelo_type_label, s.ds_label, text_string).text();
        const auto talking = [&](const char* who) {
            return entity_value(who, tavelo_type_char, s.ds_character, char_talking).num() == 1;
        };
        v.lara_talking = v.lara_talking || talking("Lara");
        v.yetu_talking = v.yetu_talking || talking("Yetu");
    });
    return out;
}

void expect_common(const Scene5Run& r) {
    ASSERT_NE(r.outcome, Autoplay::Outcome::stalled) << r.report;
    EXPECT_EQ(r.rooms, (std::vector<std::string>{"rm_start_screen", "rm_scene5", "rm_scene6"}));
    EXPECT_EQ(r.events, 53);
    EXPECT_EQ(r.image_rate, 0.05) << "the yard's sprites animate at a twentieth of the rate";
    EXPECT_EQ(r.started(109), 1) << "the bell rings once on either branch";
    for (int clip : {72, 83, 84, 88, 89, 96}) EXPECT_TRUE(r.started(clip)) << clip;
    // The laugh is one line of both girls, both clips under Lara's id; Yetu's goodbye is hers
    // in the label and Lara's in the voice.
    EXPECT_EQ(r.at[0].label, "Lara/Yetu");
    EXPECT_EQ(r.at[1].label, "Yetu");
    // Lara talks by her voice alone: she is the speaker of neither line.
    for (const Voiced& v : r.at) EXPECT_TRUE(v.lara_talking) << v.label;
    EXPECT_FALSE(r.at[0].yetu_talking) << "no character is the speaker \"Lara/Yetu\"";
    EXPECT_TRUE(story_keys_missing().empty());
}

}  // namespace

TEST(Scene5Text, TheTableFollowsTheScenesEvents) {
    struct Row {
        int event;
        const char* speaker;
        const char* voice_id;
        int clip, clip2;
    };
    const Row rows[] = {
        {1, "Lara", "", 71, -1},       {2, "Yetu", "", 72, -1},    {3, "Amarel", "", 73, -1},
        {4, "Lara", "", 74, -1},       {5, "Amarel", "", 75, -1},  {6, "Yetu", "", 76, -1},
        {7, "Amarel", "", 77, -1},     {8, "Lara", "", 78, -1},    {9, "Amarel", "", 79, -1},
        {10, "Lara", "", 80, -1},      {11, "Amarel", "", 81, -1}, {12, "Lara", "", 82, -1},
        {13, "Lara/Yetu", "Lara", 83, 84}, {14, "Yetu", "", 85, -1}, {15, "Lara", "", 86, -1},
        {16, "Amarel", "", 87, -1},    {17, "Yetu", "Lara", 88, -1}, {21, "Zino", "", 89, -1},
        {22, "Amarel", "", 90, -1},    {23, "Zino", "", 91, -1},   {24, "Amarel", "", 92, -1},
        {25, "Amarel", "", -1, -1},    {26, "Zino", "", 94, -1},   {27, "Amarel", "", 95, -1},
        {28, "Zino", "", 96, -1},      {31, "Amarel", "", 97, -1}, {32, "Zino", "", 98, -1},
        {34, "Amarel", "", 99, -1},    {35, "Zino", "", 100, -1},  {36, "Amarel", "", 101, -1},
        {37, "Zino", "", 102, -1},     {39, "Amarel", "", 103, -1}, {40, "Zino", "", 104, -1},
        {41, "Amarel", "", 105, -1},   {44, "Amarel", "", 106, -1}, {45, "Zino", "", 107, -1},
        {46, "Amarel", "", 108, -1},   {47, "Zino", "", -1, -1}};
    for (const Row& r : rows) {
        const StoryLine* l = story_line(story_key(sc5, r.event));
        ASSERT_NE(l, nullptr) << r.event;
        EXPECT_EQ(l->speaker, r.speaker) << r.event;
        EXPECT_EQ(l->voice_id, r.voice_id) << r.event;
        EXPECT_EQ(l->clip, r.clip) << r.event;
        EXPECT_EQ(l->clip2, r.clip2) << r.event;
        EXPECT_FALSE(l->text.empty()) << r.event;
    }
    for (int dash : {0, 18, 19, 20, 29, 30, 33, 38, 42, 43, 48, 49, 50, 51, 52})
        EXPECT_EQ(story_line(story_key(sc5, dash)), nullptr) << dash;
    EXPECT_TRUE(story_text(story_key(sc5, 4)).starts_with("[pause=3.00]"));
    EXPECT_FALSE(story_text(story_key(sc5, "accept_offer")).empty());
    EXPECT_FALSE(story_text(story_key(sc5, "reject_offer")).empty());
}

TEST_F(GameTest, Scene5AcceptingPlaysTheAcceptBranchAndRingsTheBellOnce) {
    write_progress("resume_game", 5);
    ASSERT_TRUE(boot());
    const Scene5Run r = play_scene5(h, "1");
    expect_common(r);
    EXPECT_EQ(read_progress("resume_game"), 5);
    for (int clip = 97; clip <= 102; ++clip) EXPECT_TRUE(r.started(clip)) << clip;
    for (int clip = 103; clip <= 108; ++clip) EXPECT_FALSE(r.started(clip)) << clip;
}

TEST_F(GameTest, Scene5RefusingPassesTheAcceptBranchAndItsBellInSilence) {
    write_progress("resume_game", 5);
    ASSERT_TRUE(boot());
    const Scene5Run r = play_scene5(h, "2");
    expect_common(r);
    EXPECT_EQ(read_progress("resume_game"), 5);
    for (int clip = 103; clip <= 108; ++clip) EXPECT_TRUE(r.started(clip)) << clip;
    for (int clip = 97; clip <= 102; ++clip) EXPECT_FALSE(r.started(clip)) << clip;
}

TEST_F(GameTest, Scene5EventsWithoutALineEndByThemselves) {
    write_progress("resume_game", 5);
    ASSERT_TRUE(boot());
    // Stop at the scene's first frame, before any continue.
    SceneRun r = play_scene<Scene5>(h, "", 0, -1, {}, [](Scene5&) { return true; });
    ASSERT_NE(first<Scene5>(), nullptr) << r.report;
    ASSERT_EQ(first<Scene5>()->event_current, 0);
    // The opening lasts until the music's 10 s fade-in is over, not just the 2 s walk.
    EXPECT_FALSE(reaches_event_unaided<Scene5>(h, 1, int(9.5 * 60)));
    EXPECT_TRUE(reaches_event_unaided<Scene5>(h, 1, 60));
    // The friends' walk-off (5 s), Zino's entrance and Amarel's walk (2 s), his walk (3 s): no
    // input is needed until his first line, which then waits.
    r = play_scene<Scene5>(h, "", 0, -1, {}, [](Scene5& s) { return s.event_current == 18; });
    ASSERT_NE(r.outcome, Autoplay::Outcome::stalled) << r.report;
    ASSERT_EQ(first<Scene5>()->event_current, 18);
    EXPECT_TRUE(reaches_event_unaided<Scene5>(h, 21, 11 * 60));
    EXPECT_FALSE(reaches_event_unaided<Scene5>(h, 22, 6 * 60));
}
