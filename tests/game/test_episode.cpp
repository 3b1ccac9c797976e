// The whole episode, played headless as a player would play it, from the start screen to the end
// screen and back: the two runs that between them take every branch, a Backspace in the middle
// of a scene and Resume, and one run in auto mode. Each run is watched by the autoplay watchdog,
// which fails it with the room, object and event where it stood still.
//
// What a run must show is worked out from the route its choices take and from the story-text
// table: every line of the rooms it visits, less the lines of the branches it does not take.
#include <algorithm>
#include <map>
#include <set>

#include "engine/tavelo.h"
#include "game/frontend/game_assets.h"
#include "game/main/autoplay.h"
#include "game/scenes/scene_object.h"
#include "game/scenes/story_text.h"
#include "platform/audio.h"
#include "tests/game/game_fixture.h"

using namespace game;

namespace {

const char* object_of(int room) {
    static const std::map<int, const char*> objects = {
        {room::intro_quote, "obj_quote_for_start_screen"},
        {room::intro, "obj_amarels_intro_voiceover"}};
    if (const int s = room_scene(room); s > 0) {
        static std::string names[11];
        names[s] = "obj_verdora_ep2_sc" + std::to_string(s);
        return names[s].c_str();
    }
    const auto it = objects.find(room);
    return it == objects.end() ? nullptr : it->second;
}

bool built(int room) { return game_room_object(room) >= 0; }

// What a route must show and do.
struct Expected {
    std::vector<std::string> rooms;
    std::vector<std::string> analytics;
    std::vector<int> progress;  // the progress file as each story room is left
    int video_shows = 0;
    std::set<std::string> keys;  // story lines shown
    std::set<int> clips, never;  // voice clips started, and those of the branches not taken
    bool bell = false;           // scene 5's bell
};

// The events of the branch a choice leaves out, per scene: (first, last) event.
struct Branch {
    int scene;
    int decision;  // index into the choices
    std::pair<int, int> if_first, if_second;
};
constexpr Branch branches[] = {
    {1, 0, {16, 16}, {14, 15}},  // buy_food | keep_money
    {4, 1, {16, 17}, {10, 15}},  // answer_question | pretend_not_to_know
    {5, 2, {39, 46}, {30, 38}},  // accept_offer | reject_offer
    {6, 3, {17, 17}, {13, 16}},  // accept_lift | reject_lift
    {10, 4, {28, 29}, {24, 27}}, // accept_money | reject_money
};

bool second(const std::string& choices, int i) {
    return i < static_cast<int>(choices.size()) && choices[static_cast<size_t>(i)] == '2';
}

// The event index of a line's key ("obj_verdora_ep2_sc5_13" -> 13), -1 for a caption.
int event_of(std::string_view key, std::string_view object) {
    if (!key.starts_with(object) || key.size() <= object.size() + 1 || key[object.size()] != '_')
        return -1;
    const std::string_view rest = key.substr(object.size() + 1);
    if (rest.empty() || !std::all_of(rest.begin(), rest.end(), ::isdigit)) return -1;
    return std::stoi(std::string(rest));
}

Expected expected_for(const std::string& choices) {
    Expected x;
    // The route: rooms in order.
    std::vector<int> route = {room::start_screen, room::intro_quote, room::intro, room::exterior,
                              scene_room(1)};
    if (second(choices, 0)) route.push_back(scene_room(2));
    for (int s : {3, 4, 5, 6}) route.push_back(scene_room(s));
    if (!second(choices, 3)) {
        route.push_back(scene_room(7));
        route.push_back(scene_room(8));
    } else {
        route.push_back(scene_room(9));
    }
    route.push_back(scene_room(10));
    route.push_back(room::end_room);

    int progress = 0;
    for (int r : route) {
        x.rooms.push_back(room_name(r));
        const int s = room_scene(r);
        if (s > 0) progress = s;
        if (s > 0) x.progress.push_back(progress);
        if (r == room::start_screen || r == room::exterior || r == room::end_room)
            continue;
        x.analytics.push_back(r == room::intro_quote ? "Quote Read"
                              : r == room::intro     ? "Intro Watched"
                                                     : "Scene" + std::to_string(s) + " Launched");
        if (s == 6)
            x.analytics.push_back(second(choices, 3) ? "Scene6 Rejected Lara's Lift"
                                                     : "Scene6 Accept Lift");
        if (s == 2 || s == 4 || s == 6 || s == 8 || s == 10) ++x.video_shows;
        if (s == 5) x.bell = true;
        // Its lines, less those of the branch not taken.
        const std::string object = object_of(r);
        std::pair<int, int> left_out{-1, -2};
        for (const Branch& b : branches)
            if (b.scene == s) left_out = second(choices, b.decision) ? b.if_second : b.if_first;
        for (const StoryLine& l : story_lines()) {
            const int e = event_of(l.key, object);
            if (e < 0) continue;
            const bool taken = e < left_out.first || e > left_out.second;
            if (taken && !l.text.empty()) x.keys.insert(std::string(l.key));  // not voice-only
            for (int clip : {l.clip, l.clip2})
                if (clip >= 0) (taken ? x.clips : x.never).insert(clip);
        }
    }
    for (int clip : x.clips) x.never.erase(clip);  // a clip two scenes share (151)
    return x;
}

// What a run did.
struct Record {
    std::vector<std::string> rooms;
    std::vector<int> progress;  // the progress file as each story room was left
    Autoplay::Outcome outcome = Autoplay::Outcome::running;
    std::string stall;
    long long frames = 0;
};

Record play(plat::test::Harness& h, const AutoplayConfig& config, int frame_limit) {
    Record out;
    Autoplay a(config);
    int room = -1;
    for (int i = 0; i < frame_limit && out.outcome == Autoplay::Outcome::running; ++i) {
        a.before_frame();
        if (!h.run(1)) break;
        out.outcome = a.after_frame();
        if (const int r = plat::room_current(); r != room) {
            if (room_scene(room) > 0) {
                plat::IniFile f;
                f.open(progress_file_name);
                out.progress.push_back(
                    static_cast<int>(f.read_number(progress_section, "resume_game", -1)));
            }
            room = r;
        }
    }
    out.rooms = a.rooms_entered();
    out.stall = a.stall_report();
    out.frames = h.frame();
    return out;
}

class Episode : public GameTest {
protected:
    // Plays the whole episode on `choices` and checks everything the route must show; then
    // Resume from the start screen leads to the last scene reached.
    void run_and_check(const std::string& choices, bool auto_mode, int frame_limit) {
        plat::service_settings().headless_question_answer = true;
        ASSERT_TRUE(boot_without_pixels());
        // Every story room holds its scene object: no stand-in card is left on any route.
        for (int r : {room::intro_quote, room::intro})
            ASSERT_TRUE(built(r)) << room_name(r);
        for (int s = 1; s <= 10; ++s) ASSERT_TRUE(built(scene_room(s))) << "scene " << s;
        const Expected x = expected_for(choices);
        AutoplayConfig c;
        c.choices = choices;
        c.print_rooms = false;
        c.watchdog_seconds = 90;
        c.auto_mode = auto_mode;
        const Record r = play(h, c, frame_limit);
        ASSERT_EQ(r.outcome, Autoplay::Outcome::finished) << r.stall << " after " << r.frames;
        EXPECT_EQ(r.rooms, x.rooms);
        const plat::ServiceLog& log = plat::service_log();
        EXPECT_EQ(log.analytics_events, x.analytics);
        auto count = [](const std::vector<std::string>& v, const char* what) {
            return std::count(v.begin(), v.end(), what);
        };
        EXPECT_EQ(count(log.ads_requests, "video_show"), x.video_shows);
        EXPECT_EQ(count(log.ads_requests, "video_load"), 1);
        EXPECT_EQ(r.progress, x.progress);
        EXPECT_EQ(read_progress("resume_game"), x.progress.back());

        const std::set<std::string> shown(story_keys_shown().begin(), story_keys_shown().end());
        for (const std::string& k : x.keys) EXPECT_TRUE(shown.count(k)) << "never shown: " << k;
        for (const std::string& k : shown) EXPECT_TRUE(x.keys.count(k)) << "shown: " << k;
        EXPECT_TRUE(story_keys_missing().empty());
        for (int clip : x.clips) EXPECT_GT(plat::audio_play_count(snd(clip)), 0) << clip;
        for (int clip : x.never) EXPECT_EQ(plat::audio_play_count(snd(clip)), 0) << clip;
        EXPECT_EQ(plat::audio_play_count(snd(109)), x.bell ? 1 : 0) << "the school bell";

        // The rating question once, the page opened and the yes kept.
        int questions = 0;
        for (const plat::DialogRecord& d : log.dialogs)
            questions += d.kind == plat::DialogRecord::Kind::question;
        EXPECT_EQ(questions, 1);
        EXPECT_EQ(log.urls_opened, (std::vector<std::string>{plat::service_settings().rating_page}));
        EXPECT_EQ(read_progress("set_rated"), 1);

        // Back to the start screen by the menu button, and Resume.
        click(first<MenuButton>());
        ASSERT_TRUE(run_until_room(room::start_screen, 120));
        h.run(5);
        click(first<MenuResumeGame>());
        EXPECT_EQ(resume_target_room(x.progress.back()), scene_room(10));
        ASSERT_TRUE(run_until_room(scene_room(10), 120));
    }
};

}  // namespace

// Run A: keep_money, answer_question, accept_offer, accept_lift, accept_money.
TEST_F(Episode, RunAKeepsTheMoneyAnswersAcceptsTheOfferTheLiftAndTheMoney) {
    run_and_check("21111", false, 60000);
}

// Run B: buy_food, pretend_not_to_know, reject_offer, reject_lift, reject_money.
TEST_F(Episode, RunBBuysFoodPretendsAndRefusesTheOfferTheLiftAndTheMoney) {
    run_and_check("12222", false, 60000);
}

// Auto mode from scene 1 on: no continue at all, so every line ends by its own timing and every
// fade and the music run their length (some 100,000 frames). The slow one: its own label.
class EpisodeAuto : public Episode {};
TEST_F(EpisodeAuto, PlaysRunAByItself) { run_and_check("21111", true, 200000); }

// Backspace in the middle of scene 4 leaves for the start screen with the progress value the
// scene wrote; Resume enters scene 4 again at its first event, and it is launched again.
TEST_F(Episode, BackspaceInScene4ThenResumeStartsScene4Again) {
    write_progress("resume_game", 3);
    ASSERT_TRUE(boot_without_pixels());
    AutoplayConfig c;
    c.resume = true;
    c.print_rooms = false;
    c.watchdog_seconds = 90;
    Autoplay a(c);
    bool left = false;
    int entries = 0, first_event = -1;
    double progress_at_start_screen = -1;
    for (int i = 0; i < 20000 && entries < 2; ++i) {
        a.before_frame();
        const plat::Instance* scene4 =
            plat::room_current() == scene_room(4) ? h.first<EngineObject>() : nullptr;
        if (!left && scene4 && h.first<EngineObject>()->event_current >= 5) {
            h.input_next("key_press BACKSPACE");
            left = true;
        }
        const int before = plat::room_current();
        ASSERT_TRUE(h.run(1));
        ASSERT_NE(a.after_frame(), Autoplay::Outcome::stalled) << a.stall_report();
        if (plat::room_current() == before) continue;
        if (plat::room_current() == room::start_screen && left)
            progress_at_start_screen = read_progress("resume_game");
        if (plat::room_current() == scene_room(4)) {
            ++entries;
            h.run(1);
            first_event = h.first<EngineObject>()->event_current;
        }
    }
    EXPECT_EQ(a.rooms_entered(),
              (std::vector<std::string>{"rm_start_screen", "rm_scene3", "rm_scene4",
                                        "rm_start_screen", "rm_scene4"}));
    EXPECT_EQ(progress_at_start_screen, 4);
    EXPECT_EQ(first_event, 0);
    const std::vector<std::string>& events = plat::service_log().analytics_events;
    EXPECT_EQ(std::count(events.begin(), events.end(), "Scene4 Launched"), 2);
}
