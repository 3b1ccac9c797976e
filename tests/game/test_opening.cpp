// The opening quote and the intro: they play through from New game to the exterior shot with no
// input at all, and the player's continue, auto and Backspace inputs change nothing in them.
#include <algorithm>
#include <map>
#include <utility>

#include "engine/tavelo.h"
#include "game/frontend/game_assets.h"
#include "game/scenes/intro.h"
#include "game/scenes/quote.h"
#include "platform/audio.h"
#include "tests/game/game_fixture.h"

using namespace game;

namespace {

struct OpeningRun {
    std::vector<int> rooms;                      // every room entered, in order
    std::map<std::pair<int, int>, int> frames;   // (room, event) -> frames it was current
    long long intro_frame = -1, voiceover_frame = -1;
    bool title_music_in_intro = true, auto_on = false;
    double music_volume = -1;  // the intro's "bg_music" at its fullest
};

// New game, then frames until the exterior shot. With `poke`, the player presses Space, clicks
// and releases Backspace every few frames, and A once while the quote types.
OpeningRun play_opening(plat::test::Harness& h, bool poke) {
    OpeningRun out;
    h.run(10);
    const plat::Instance* b = h.first<MenuNewGame>();
    h.click_room(h.frame(), b->x, b->y);
    const int voiceover = sound_named("snd_intro_voiceover");
    for (int i = 0; i < 12000 && plat::room_current() != room::exterior; ++i) {
        if (poke && plat::room_current() != room::start_screen && h.frame() % 7 == 0) {
            h.input_next("key_press SPACE").input_next("key_press BACKSPACE");
            h.click_room(h.frame() + 1, 960, 300);
        }
        if (poke && h.first<OpeningQuote>() && h.first<OpeningQuote>()->event_current == 0 &&
            h.frame() % 50 == 0)
            h.input_next("key_press A");
        if (!h.run(1)) break;
        const int r = plat::room_current();
        if (out.rooms.empty() || out.rooms.back() != r) out.rooms.push_back(r);
        if (auto* q = h.first<OpeningQuote>()) ++out.frames[{r, q->event_current}];
        if (auto* in = h.first<IntroVoiceover>()) {
            ++out.frames[{r, in->event_current}];
            if (out.intro_frame < 0) out.intro_frame = h.frame();
            if (out.voiceover_frame < 0 && plat::audio_is_playing(voiceover))
                out.voiceover_frame = h.frame();
            if (h.frame() > out.intro_frame + 30) out.title_music_in_intro &= title_music_playing();
            plat::with_instance(in, [&] {
                const plat::Value row = tavelo_get_index("bg_music", tavelo_type_audio);
                if (row.is_number())
                    out.music_volume = std::max(
                        out.music_volume,
                        plat::grid_get(in->ds_audio, audio_volume, row.as_int()).num());
            });
        }
        out.auto_on |= global.text_auto != 0;
    }
    return out;
}

}  // namespace

TEST_F(GameTest, TheQuoteAndTheIntroPlayThroughByThemselvesAndKeepTheProgress) {
    write_progress("resume_game", 7);  // a player who had reached scene 7 starts a new game
    ASSERT_TRUE(boot_without_pixels());
    const OpeningRun r = play_opening(h, false);
    EXPECT_EQ(r.rooms, (std::vector<int>{room::start_screen, room::intro_quote, room::intro,
                                         room::exterior}));
    EXPECT_EQ(r.frames.count({room::intro_quote, 5}), 1u) << "the quote ran its six events";
    EXPECT_EQ(r.frames.count({room::intro, 9}), 1u) << "the intro ran its ten events";
    const auto& log = plat::service_log();
    EXPECT_EQ(log.analytics_events, (std::vector<std::string>{"Quote Read", "Intro Watched"}));
    EXPECT_EQ(std::count(log.ads_requests.begin(), log.ads_requests.end(), "video_load"), 1);
    // The voice-over starts on the platform two seconds into the intro; the title music is gone.
    EXPECT_EQ(r.voiceover_frame - r.intro_frame, 2 * 60);
    EXPECT_FALSE(r.title_music_in_intro);
    EXPECT_DOUBLE_EQ(r.music_volume, 1);
    EXPECT_EQ(story_keys_shown(),
              (std::vector<std::string>{"obj_quote_for_start_screen_0", "obj_quote_for_start_screen_1",
                                        "obj_amarels_intro_voiceover_4"}));
    EXPECT_TRUE(story_keys_missing().empty());
    // Only a scene's opening writes the progress: the player still resumes at scene 7.
    EXPECT_EQ(read_progress("resume_game"), 7);
}

TEST(Opening, ContinueAutoAndBackspaceChangeNothingInTheTitleRooms) {
    std::map<std::pair<int, int>, int> quiet, poked;
    for (bool poke : {false, true}) {
        plat::service_settings_reset();
        plat::service_log_clear();
        progress() = {};
        plat::file_delete(progress_file_name);
        plat::RunOptions o = game_run_options();
        o.discard_pixels = true;
        plat::test::Harness h(o);
        game_setup();
        ASSERT_TRUE(h.start());
        OpeningRun r = play_opening(h, poke);
        ASSERT_EQ(r.rooms.back(), room::exterior) << "poke " << poke;
        EXPECT_FALSE(r.auto_on) << "poke " << poke;
        (poke ? poked : quiet) = std::move(r.frames);
    }
    // Every event that plays by itself (no-skip) lasts just as long when the player presses.
    for (const auto& [where, frames] : quiet) {
        const auto [room_index, event] = where;
        const bool noskip = room_index == room::intro_quote ? event <= 1 || event == 3
                                                            : event <= 5 || event == 7;
        if (noskip) {
            EXPECT_EQ(poked[where], frames) << "room " << room_index << " event " << event;
        }
    }
}
