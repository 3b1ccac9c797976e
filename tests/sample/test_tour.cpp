// The sample tour played whole by the autoplay driver on both answers of its choice, and its
// backlog object opened, scrolled and replaying a voice.
#include <cmath>
#include <map>
#include <set>

#include "engine/interaction/backlog_frame.h"
#include "engine/text/typewriter.h"
#include "game/frontend/game_assets.h"
#include "game/main/autoplay.h"
#include "platform/audio.h"
#include "tests/sample/tour_fixture.h"

using namespace game;

namespace {

constexpr const char* tour_clips[] = {"va_classic1",    "va_classic2",    "va_classic3",
                                      "va_classic1_jp", "va_classic2_jp", "va_classic3_jp"};

// What a whole run saw, frame by frame.
struct TourRun {
    Autoplay::Outcome outcome = Autoplay::Outcome::running;
    std::string report;
    std::vector<int> events;      // the current event at the end of each frame, without repeats
    std::map<int, int> frames_at;  // how many frames ended in each event
    std::set<std::string> clips;  // the tour's voice clips heard
    bool rebuilt = false;         // the engine object's tables were made anew (a replay rebuild)
    bool emote_12 = false;        // the "no" branch's emote was on the stage
    std::string words_19, words_20;
    std::vector<std::string> choice_lines;  // the backlog entry of the choice
    bool link_clicked = false;
    bool stage_empty_at_end = false;
};

// The backlog entry whose lines are the choice's option lines ("   1) ...").
std::vector<std::string> choice_entry() {
    if (!plat::grid_exists(global.ds_log)) return {};
    for (int e = 0; e < plat::grid_height(global.ds_log); ++e) {
        const plat::Handle lines = plat::grid_get(global.ds_log, entry_lines, e).as_int();
        if (!plat::grid_exists(lines)) continue;
        std::vector<std::string> out;
        for (int r = 0; r < plat::grid_height(lines); ++r) {
            // A line is its speaker's name (none here) and a line break, then its words.
            const std::string source = plat::grid_get(lines, line_source, r).to_text();
            const size_t at = source.find("\\n");
            out.push_back(at == std::string::npos ? source : source.substr(at + 2));
        }
        if (!out.empty() && out[0].starts_with("   1) ")) return out;
    }
    return {};
}

// Clicks the middle of the first link segment of the dialogue text, once it has been typed.
bool click_link(plat::test::Harness& h, TourObject* t) {
    bool clicked = false;
    plat::with_instance(t, [&] {
        const plat::Value r = tavelo_get_index("txt", tavelo_type_text);
        if (!r.is_number()) return;
        const plat::Value links = plat::grid_get(t->ds_text, text_links, r.as_int());
        if (!links.is_number() || !plat::grid_exists(links.as_int())) return;
        const int table = links.as_int();
        if (plat::grid_height(table) < 1 || plat::grid_get(table, link_width, 0).num() <= 0) return;
        const double x = tavelo_get_x("txt", tavelo_type_text) +
                         plat::grid_get(table, link_x, 0).num() +
                         plat::grid_get(table, link_width, 0).num() / 2;
        const double y = tavelo_get_y("txt", tavelo_type_text) +
                         plat::grid_get(table, link_y, 0).num() +
                         plat::grid_get(table, link_height, 0).num() / 2;
        h.click_room(h.frame(), x, y);
        // Then away: a pointer resting on a link holds the continue back.
        h.input(h.frame() + 3, "pointer_move 5 5");
        clicked = true;
    });
    return clicked;
}

// Plays the booted tour by itself with the given answer until its last event has run.
TourRun play(plat::test::Harness& h, const std::string& choice) {
    TourRun out;
    AutoplayConfig c;
    c.choices = choice;
    c.print_rooms = false;
    c.watchdog_seconds = 30;
    c.continue_every = 4;
    c.finished = tour_finished;
    Autoplay a(c);
    plat::Handle scenes = -1;
    for (int i = 0; i < 12000 && out.outcome == Autoplay::Outcome::running; ++i) {
        a.before_frame();
        TourObject* t = h.first<TourObject>();
        if (t && t->event_current == 36 && !out.link_clicked) out.link_clicked = click_link(h, t);
        if (!h.run(1)) break;
        out.outcome = a.after_frame();
        t = h.first<TourObject>();
        if (!t) continue;
        if (out.events.empty() || out.events.back() != t->event_current)
            out.events.push_back(t->event_current);
        ++out.frames_at[t->event_current];
        // Between the choice and the meeting of the branches, new tables mean the engine
        // object was made anew.
        if (out.frames_at.count(22) && !out.frames_at.count(27) && scenes >= 0 &&
            t->ds_scene != scenes)
            out.rebuilt = true;
        scenes = t->ds_scene;
        for (const char* clip : tour_clips)
            if (plat::audio_is_playing(sound_named(clip))) out.clips.insert(clip);
        for (int r = 0; plat::grid_exists(t->ds_emote) && r < plat::grid_height(t->ds_emote); ++r)
            out.emote_12 = out.emote_12 || plat::grid_get(t->ds_emote, ent_sprite, r) == spr(12);
        std::string words;
        if (t->event_current == 19 || t->event_current == 20)
            plat::with_instance(t, [&] {
                const plat::Value r = tavelo_get_index("txt", tavelo_type_text);
                if (r.is_number())
                    words = plat::grid_get(t->ds_text, text_string, r.as_int()).to_text();
            });
        if (t->event_current == 19) out.words_19 = words;
        if (t->event_current == 20) out.words_20 = words;
        if (t->event_current == 27 && out.choice_lines.empty()) out.choice_lines = choice_entry();
    }
    out.report = a.stall_report();
    if (TourObject* t = h.first<TourObject>())
        plat::with_instance(t, [&] {
            out.stage_empty_at_end = tavelo_count(tavelo_type_char) == 0 &&
                                     tavelo_count(tavelo_type_scene) == 0;
        });
    return out;
}

bool saw(const std::vector<int>& events, int e) {
    return std::find(events.begin(), events.end(), e) != events.end();
}

bool message_shown(std::string_view text) {
    for (const plat::DialogRecord& d : plat::service_log().dialogs)
        if (d.kind == plat::DialogRecord::Kind::message_async && d.text == text) return true;
    return false;
}

// The whole tour, by itself.
class WholeTour : public TourTest {
protected:
    double frame_time() const override { return 1.0 / 30; }
};

}  // namespace

TEST_F(WholeTour, AnsweringNoRebuildsToEvent23AndPlaysTheBranchBeforeTheMeeting) {
    ASSERT_TRUE(boot());
    EXPECT_EQ(tour()->str_log_btn, "L key");
    const TourRun r = play(*h, "2");
    ASSERT_EQ(r.outcome, Autoplay::Outcome::finished) << r.report;
    EXPECT_TRUE(tour()->finished());
    EXPECT_TRUE(r.stage_empty_at_end);
    EXPECT_EQ(tour()->event_current, 66) << "no event is current after the last";

    // Events 23, 24 and 25 follow the choice, then the branches meet at 26.
    const auto at = std::find(r.events.begin(), r.events.end(), 22);
    ASSERT_NE(at, r.events.end());
    EXPECT_EQ(std::vector<int>(at + 1, at + 5), (std::vector<int>{23, 24, 25, 26}));
    EXPECT_TRUE(r.rebuilt) << "a jump back to an earlier event replays from a rebuilt stage";
    EXPECT_TRUE(r.emote_12);

    EXPECT_EQ(r.choice_lines.size(), 2u);
    if (r.choice_lines.size() == 2) {
        EXPECT_EQ(r.choice_lines[0], "   1) " + std::string(story_text("obj_demo_classic_new_yes")));
        EXPECT_EQ(r.choice_lines[1],
                  "   2) (*) " + std::string(story_text("obj_demo_classic_new_no")));
    }
    // The key's name in the two lines that tell of the backlog.
    EXPECT_NE(r.words_19.find("press the L key"), std::string::npos) << r.words_19;
    EXPECT_NE(r.words_20.find("Press the L key"), std::string::npos) << r.words_20;
    EXPECT_EQ(r.words_19.find("{log_btn}"), std::string::npos);

    // The link of event 36 opened the message without holding the tour.
    EXPECT_TRUE(r.link_clicked);
    EXPECT_TRUE(message_shown("zenzizenzizenzic (n): A number raised to the eighth power"));
    // The voice language is en-US: only the English clips were heard.
    EXPECT_EQ(r.clips, (std::set<std::string>{"va_classic1", "va_classic2", "va_classic3"}));
    EXPECT_TRUE(story_keys_missing().empty());
}

TEST_F(WholeTour, AnsweringYesJumpsStraightToEvent26InJapaneseOnAPhone) {
    plat::set_os_type(plat::Os::android);
    tour_voice_lang() = "ja";
    ASSERT_TRUE(boot());
    EXPECT_EQ(tour()->str_log_btn, "back button");
    EXPECT_EQ(tavelo_get_lang(0), plat::Value("en-US"));
    EXPECT_EQ(tavelo_get_lang(1), plat::Value("ja"));
    const TourRun r = play(*h, "1");
    ASSERT_EQ(r.outcome, Autoplay::Outcome::finished) << r.report;
    EXPECT_TRUE(r.stage_empty_at_end);

    // The choice's event moves on to 23 as the options leave, and the jump takes it on from
    // there before 23 has run: the next event that runs is 26.
    const auto at = std::find(r.events.begin(), r.events.end(), 22);
    ASSERT_NE(at, r.events.end());
    ASSERT_GE(r.events.end() - at, 3);
    EXPECT_EQ(std::vector<int>(at + 1, at + 3), (std::vector<int>{23, 26}));
    EXPECT_EQ(r.frames_at.at(23), 1);
    for (int passed : {24, 25}) EXPECT_FALSE(saw(r.events, passed)) << passed;
    EXPECT_FALSE(r.rebuilt);
    EXPECT_FALSE(r.emote_12) << "the passed branch's actions never run";

    EXPECT_EQ(r.choice_lines.size(), 2u);
    if (r.choice_lines.size() == 2) {
        EXPECT_TRUE(r.choice_lines[0].starts_with("   1) (*) ")) << r.choice_lines[0];
        EXPECT_TRUE(r.choice_lines[1].starts_with("   2) ")) << r.choice_lines[1];
        EXPECT_EQ(r.choice_lines[1].find("(*)"), std::string::npos);
    }
    EXPECT_NE(r.words_19.find("press the back button"), std::string::npos) << r.words_19;
    EXPECT_NE(r.words_20.find("Press the back button"), std::string::npos) << r.words_20;
    EXPECT_EQ(r.clips, (std::set<std::string>{"va_classic1_jp", "va_classic2_jp", "va_classic3_jp"}));
}

TEST_F(TourTest, TheBacklogOpensOverThePausedTourScrollsAndReplaysAVoice) {
    ASSERT_TRUE(boot());
    // The backlog object's own state: the limit and the two log buttons.
    EXPECT_EQ(global.log_max, LogBacklogObject::entry_limit);
    EXPECT_EQ(plat::grid_height(global.ds_log_button), 2);

    // Play on (a continue every few frames) into event 3: the entries of events 0 to 2.
    for (int i = 0; i < 3000 && tour()->event_current < 3; ++i) {
        if (i % 4 == 0) press("SPACE");
        h->run(1);
    }
    ASSERT_EQ(tour()->event_current, 3);
    ASSERT_EQ(tavelo_log_count(), 3);
    h->run(120);  // the voices and beeps of the line before have ended

    press("L");
    h->run(12);
    ASSERT_EQ(global.log_alpha, 1);
    EXPECT_EQ(global.tavelo_pause, 1) << "the open backlog pauses the story";
    const std::string typed = dialogue();

    // Scrolling: Home to the oldest line, the wheel and the arrows by one, End to the newest.
    press("HOME");
    h->run(2);
    EXPECT_EQ(backlog()->log_event, tavelo_log_get_index(0));
    h->input_next("wheel down");
    h->run(2);
    EXPECT_EQ(backlog()->log_event, tavelo_log_get_index(1));
    press("UP");
    h->run(2);
    EXPECT_EQ(backlog()->log_event, tavelo_log_get_index(0));
    press("END");
    h->run(2);
    EXPECT_EQ(backlog()->log_event, tavelo_log_get_index(2));
    // The log buttons on the right edge, above and below its middle: Up one line, Down one.
    h->input_next("click 1872 490");
    h->run(3);
    EXPECT_EQ(backlog()->log_event, tavelo_log_get_index(1));
    h->input_next("click 1872 590");
    h->run(3);
    EXPECT_EQ(backlog()->log_event, tavelo_log_get_index(2));
    press("HOME");
    h->run(30);

    // A right click replays the oldest line's voice: event 0's English clip.
    const long long silent_from = h->frame();
    h->run(30);
    const long long replay_at = h->frame();
    h->input_next("pointer_down right");
    h->run(2);
    EXPECT_TRUE(plat::audio_is_playing(sound_named("va_classic1")));
    h->run(60);
    // Space replays too, and is no continue while the backlog pauses the story.
    plat::audio_stop_all();
    press("SPACE");
    h->run(3);
    EXPECT_TRUE(plat::audio_is_playing(sound_named("va_classic1")));
    EXPECT_EQ(tour()->event_current, 3);
    EXPECT_EQ(dialogue(), typed) << "nothing typed on while the backlog was open";

    int rate = 0;
    const std::vector<float> mix = finish(rate);
    ASSERT_GT(rate, 0);
    auto rms = [&](long long from, long long to) {
        const size_t a = static_cast<size_t>(from * rate / 60);
        const size_t b = std::min(mix.size(), static_cast<size_t>(to * rate / 60));
        double sum = 0;
        for (size_t i = a; i < b; ++i) sum += double(mix[i]) * mix[i];
        return b > a ? std::sqrt(sum / double(b - a)) : 0.0;
    };
    EXPECT_LT(rms(silent_from, replay_at), 0.002) << "the paused tour is silent";
    EXPECT_GT(rms(replay_at + 2, replay_at + 60), 0.01) << "the replayed voice is heard";
}

TEST_F(TourTest, EveryVoicedLineHasAClipInEachLanguageSpokenByItsRobot) {
    ASSERT_TRUE(boot());
    std::set<std::string> keys;
    for (const NamedClip& c : named_clips()) {
        const StoryLine* l = story_line(c.key);
        ASSERT_NE(l, nullptr) << c.name;
        keys.insert(std::string(c.key) + "/" + std::string(c.lang));
        const int s = sound_named(c.name);
        ASSERT_GT(s, 0) << c.name;
        EXPECT_GT(plat::sound_get_length(s), 1.0) << c.name;
        EXPECT_EQ(c.name.ends_with("_jp"), c.lang == "ja") << c.name;
    }
    EXPECT_EQ(keys.size(), 6u) << "three lines, each in en-US and ja";
    std::string storage;
    EXPECT_EQ(speaker_voice("Robo Joe", "ja", storage).voice, "ja+robosoft");
    EXPECT_EQ(speaker_voice("Robo Schmo", "en-US", storage).voice, "en-us+robosoft3");
    EXPECT_EQ(speaker_voice("Robo Schmo", "ja", storage).pitch,
              speaker_voice("Robo Schmo").pitch);
}
