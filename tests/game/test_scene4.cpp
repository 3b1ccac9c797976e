// Scene 4 on both choices: the branch lines each choice plays and never plays, the two shots the
// lesson cuts between, the line shown under one speaker and voiced under another, and the
// class's reaction that ends by itself.
#include <map>

#include "game/scenes/scene4.h"
#include "tests/game/game_fixture.h"
#include "tests/game/scene_run.h"

using namespace game;

namespace {

constexpr const char* sc4 = "obj_verdora_ep2_sc4";

// The stage of a shot: the foreground's and the characters' alpha and the background's sprite.
struct Shot {
    double fg = -1, teacher = -1, pupils[4] = {-1, -1, -1, -1};
    int bg = -1;
    std::uint32_t corner = 0;  // the drawn pixel near the top-left corner, 0xAABBGGRR
};

Shot shot_now(const plat::test::Harness& h, const Scene4& s) {
    Shot out;
    out.corner = h.pixel(20, 20);
    out.fg = entity_value("fg", tavelo_type_scene, s.ds_scene, ent_alpha).num();
    out.bg = entity_value("bg", tavelo_type_scene, s.ds_scene, ent_sprite).as_int();
    out.teacher = entity_value("Teacher", tavelo_type_char, s.ds_character, ent_alpha).num();
    int i = 0;
    for (const char* p : {"Lara", "Amarel", "Bayo", "Yetu"})
        out.pupils[i++] = entity_value(p, tavelo_type_char, s.ds_character, ent_alpha).num();
    return out;
}

struct Scene4Run : SceneRun {
    std::map<int, Shot> shots;  // each event's stage on its last frame
    int events = 0;
    double amarel_x[2] = {-1, -2}, amarel_scale[2] = {-1, -2};  // at events 8 and 11
    std::string label_at_14;
    bool lara_talking_at_14 = false;
};

Scene4Run play_scene4(plat::test::Harness& h, const std::string& choice) {
    Scene4Run out;
    static_cast<SceneRun&>(out) = play_scene<Scene4>(h, choice, 45, 70, [&](Scene4& s) {
        const int e = s.event_current;
        out.events = s.event_count;
        out.shots[e] = shot_now(h, s);
        if (e == 8 || e == 11) {
            out.amarel_x[e == 11] = tavelo_get_x("Amarel", tavelo_type_char);
            out.amarel_scale[e == 11] = tavelo_get_xscale("Amarel", tavelo_type_char);
        }
        if (e == 14) {
            out.label_at_14 = entity_value("names", tavelo_type_label, s.ds_label, text_string).text();
            out.lara_talking_at_14 = out.lara_talking_at_14 ||
                entity_value("Lara", tavelo_type_char, s.ds_character, char_talking).num() == 1;
        }
    });
    return out;
}

void expect_shot(const Scene4Run& r, int event, bool class_view) {
    ASSERT_TRUE(r.shots.count(event)) << event;
    const Shot& s = r.shots.at(event);
    const double shown = class_view ? 1 : 0;
    EXPECT_EQ(s.fg, shown) << event;
    EXPECT_EQ(s.bg, spr(class_view ? 75 : 74)) << event;
    EXPECT_EQ(s.teacher, 1 - shown) << event;
    for (double a : s.pupils) EXPECT_EQ(a, shown) << event;
    // What is drawn there: the board's wall, or the pupils' wall behind the desks, which colour
    // -1 leaves untinted (a black tint would darken the wall to red 120).
    const int red = int(s.corner & 0xff), green = int((s.corner >> 8) & 0xff);
    EXPECT_NEAR(red, class_view ? 157 : 192, 10) << event;
    EXPECT_NEAR(green, class_view ? 161 : 216, 10) << event;
}

}  // namespace

TEST(Scene4Text, TheTableFollowsTheScenesEvents) {
    struct Row {
        int event;
        const char* speaker;
        const char* voice_id;
        int clip;
    };
    const Row rows[] = {
        {0, "Class Captain", "", 45}, {1, "Class", "", 46}, {2, "Teacher", "", 47},
        {3, "Teacher", "", 48},       {4, "Class", "", 67}, {5, "Teacher", "", 49},
        {6, "Teacher", "", 50},       {7, "Bayo", "", 51},  {8, "Teacher", "", 52},
        {11, "Teacher", "", 53},      {12, "Amarel", "", 54}, {13, "Teacher", "", 55},
        {14, "Yetu", "Lara", 70},     {16, "Lara", "", 69}, {17, "Teacher", "", 56},
        {18, "Teacher", "", 57},      {19, "Bayo", "", 58}, {20, "Teacher", "", 59},
        {21, "Bayo", "", 60},         {22, "Teacher", "", 61}, {23, "Bayo", "", 62},
        {24, "Teacher", "", 63},      {25, "Bayo", "", 64}, {26, "Teacher", "", 65},
        {27, "Bayo", "", 66},         {28, "Class", "", 67}, {29, "Teacher", "", 68}};
    for (const Row& r : rows) {
        const StoryLine* l = story_line(story_key(sc4, r.event));
        ASSERT_NE(l, nullptr) << r.event;
        EXPECT_EQ(l->speaker, r.speaker) << r.event;
        EXPECT_EQ(l->voice_id, r.voice_id) << r.event;
        EXPECT_EQ(l->clip, r.clip) << r.event;
        EXPECT_EQ(l->clip2, -1) << r.event;
        // The class's reactions are heard, not shown.
        EXPECT_EQ(l->text.empty(), r.event == 4 || r.event == 28) << r.event;
    }
    for (int dash : {9, 10, 15, 30, 31, 32, 33})
        EXPECT_EQ(story_line(story_key(sc4, dash)), nullptr) << dash;
    // Both reactions are one clip: they say the same.
    EXPECT_EQ(spoken_words(*story_line(story_key(sc4, 4))),
              spoken_words(*story_line(story_key(sc4, 28))));
    EXPECT_TRUE(story_text(story_key(sc4, 0)).starts_with("[pause=1.00]"));
    EXPECT_FALSE(story_text(story_key(sc4, "answer_question")).empty());
    EXPECT_FALSE(story_text(story_key(sc4, "pretend_not_to_know")).empty());
}

TEST_F(GameTest, Scene4AnsweringPlaysTheAnswerBranchAndCutsBetweenTheShots) {
    write_progress("resume_game", 4);
    ASSERT_TRUE(boot());
    const Scene4Run r = play_scene4(h, "1");
    ASSERT_NE(r.outcome, Autoplay::Outcome::stalled) << r.report;
    EXPECT_EQ(r.rooms, (std::vector<std::string>{"rm_start_screen", "rm_scene4", "rm_scene5"}));
    EXPECT_EQ(r.events, 34);
    // Every line from the class's greeting on is heard (the captain's is cut by the first
    // continue before its 1 s hold is over).
    for (int clip = 46; clip <= 68; ++clip) {
        if (clip != 56) {
            EXPECT_TRUE(r.started(clip)) << clip;
        }
    }
    EXPECT_TRUE(r.started(70));
    EXPECT_FALSE(r.started(69)) << "the pretend branch's lines never play";
    EXPECT_FALSE(r.started(56));
    expect_shot(r, 2, false);
    expect_shot(r, 7, true);
    expect_shot(r, 8, false);
    expect_shot(r, 12, true);
    // Event 1 sets the class shot on the foreground, background and teacher only.
    EXPECT_EQ(r.shots.at(1).fg, 1);
    EXPECT_EQ(r.shots.at(1).bg, spr(75));
    EXPECT_EQ(r.shots.at(1).teacher, 0);
    // Her hand goes up without moving her from her desk.
    EXPECT_GT(r.amarel_x[0], 0);
    EXPECT_EQ(r.amarel_x[1], r.amarel_x[0]);
    EXPECT_EQ(r.amarel_scale[1], r.amarel_scale[0]);
    // Yetu's line is voiced under Lara's id: the label names Yetu, Lara talks.
    EXPECT_EQ(r.label_at_14, "Yetu");
    EXPECT_TRUE(r.lara_talking_at_14);
    EXPECT_EQ(read_progress("resume_game"), 4);
    EXPECT_TRUE(story_keys_missing().empty());
    int videos = 0;
    for (const std::string& a : plat::service_log().ads_requests) videos += a == "video_show";
    EXPECT_EQ(videos, 1);
}

TEST_F(GameTest, Scene4PretendingPassesTheAnswerBranch) {
    write_progress("resume_game", 4);
    ASSERT_TRUE(boot());
    const Scene4Run r = play_scene4(h, "2");
    ASSERT_NE(r.outcome, Autoplay::Outcome::stalled) << r.report;
    EXPECT_EQ(r.rooms, (std::vector<std::string>{"rm_start_screen", "rm_scene4", "rm_scene5"}));
    for (int clip : {69, 56, 57, 62, 67, 68}) EXPECT_TRUE(r.started(clip)) << clip;
    for (int clip : {53, 54, 55, 70}) EXPECT_FALSE(r.started(clip)) << clip;
    expect_shot(r, 16, true);
    expect_shot(r, 17, false);
    EXPECT_TRUE(story_keys_missing().empty());
}

TEST_F(GameTest, Scene4TheClassReactionEndsByItselfAndTheNextLineWaits) {
    write_progress("resume_game", 4);
    ASSERT_TRUE(boot());
    const SceneRun r = play_scene<Scene4>(h, "1", 0, -1, {},
                                          [](Scene4& s) { return s.event_current == 4; });
    ASSERT_NE(r.outcome, Autoplay::Outcome::stalled) << r.report;
    ASSERT_EQ(first<Scene4>()->event_current, 4);
    // The reaction is a voice without a line: it ends when its clip has played.
    EXPECT_TRUE(reaches_event_unaided<Scene4>(h, 5, 5 * 60));
    // The teacher's line then waits for the continue, however long.
    EXPECT_FALSE(reaches_event_unaided<Scene4>(h, 6, 10 * 60));
    h.input_next("key_press SPACE");  // typed out by now: one continue moves on
    EXPECT_TRUE(reaches_event_unaided<Scene4>(h, 6, 10));
}
