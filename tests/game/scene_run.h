#pragma once
// Plays one story room headless as a player would: the autoplay driver presses Resume (the
// test has written the scene's progress value), sends a continue every few frames and answers
// the decisions from its choices, until the room after the scene is entered. Records the rooms,
// how often each voice clip of a range started, and lets the test look at every frame (inside
// the scene's own instance, so the engine's queries answer for it). The run stops early, with
// no input queued, once `until` answers true.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "engine/core/columns.h"
#include "engine/core/constants.h"
#include "engine/core/engine_object.h"
#include "engine/core/queries.h"
#include "game/frontend/game_assets.h"
#include "game/main/autoplay.h"
#include "game/scenes/story_text.h"
#include "platform/audio.h"
#include "platform/runtime.h"
#include "platform/services.h"
#include "tests/support/harness.h"

struct SceneRun {
    std::vector<std::string> rooms;
    std::map<int, int> starts;  // voice clip -> times it started
    int ads_shown = 0;          // video ads requested while the scene ran
    game::Autoplay::Outcome outcome = game::Autoplay::Outcome::running;
    std::string report;
    int started(int clip) const { return starts.count(clip) ? starts.at(clip) : 0; }
};

// The autoplay of a one-room run: Resume, a continue every five frames, the decisions answered
// from `choices`, the room names not printed, a minute's watchdog.
inline game::AutoplayConfig resumed_autoplay(const std::string& choices) {
    game::AutoplayConfig c;
    c.resume = true;
    c.choices = choices;
    c.print_rooms = false;
    c.watchdog_seconds = 60;
    c.continue_every = 5;
    return c;
}

template <class Scene>
SceneRun play_scene(plat::test::Harness& h, const std::string& choices, int first_clip,
                    int last_clip, const std::function<void(Scene&)>& each_frame = {},
                    const std::function<bool(Scene&)>& until = {}) {
    SceneRun out;
    game::Autoplay a(resumed_autoplay(choices));
    std::map<int, bool> playing;
    for (int i = 0; i < 30000 && out.outcome == game::Autoplay::Outcome::running; ++i) {
        a.before_frame();
        if (!h.run(1)) break;
        out.outcome = a.after_frame();
        for (int clip = first_clip; clip <= last_clip; ++clip) {
            const bool now = plat::audio_is_playing(game::snd(clip));
            if (now && !playing[clip]) ++out.starts[clip];
            playing[clip] = now;
        }
        Scene* s = h.first<Scene>();
        if (s && each_frame) plat::with_instance(s, [&] { each_frame(*s); });
        if (s && until && until(*s)) break;
        if (a.rooms_entered().size() >= 3) break;  // the scene's next room
    }
    for (const std::string& r : plat::service_log().ads_requests) out.ads_shown += r == "video_show";
    out.rooms = a.rooms_entered();
    out.report = a.stall_report();
    return out;
}

// A column of an entity's row, read in the running object; -1 when there is no such entity.
inline plat::Value entity_value(const plat::Value& id, double type, int table, int column) {
    const plat::Value r = tavelo_get_index(id, type);
    if (!r.is_number()) return -1;
    return plat::grid_get(table, column, r.as_int());
}

// Runs frames with no input at all until the scene's current event is `event` (false when it
// never comes within `frames`).
template <class Scene>
bool reaches_event_unaided(plat::test::Harness& h, int event, int frames) {
    for (int i = 0; i < frames; ++i) {
        if (!h.run(1)) return false;
        const Scene* s = h.first<Scene>();
        if (s && s->event_current == event) return true;
    }
    return false;
}

// The story-text rows of a scene: speaker and single clip by event.
struct TextRow {
    int event;
    const char* speaker;
    int clip;
};

inline void expect_rows(const char* object, std::initializer_list<TextRow> rows) {
    for (const TextRow& r : rows) {
        const game::StoryLine* l = game::story_line(game::story_key(object, r.event));
        ASSERT_NE(l, nullptr) << object << " " << r.event;
        EXPECT_EQ(l->speaker, r.speaker) << r.event;
        EXPECT_EQ(l->clip, r.clip) << r.event;
        EXPECT_EQ(l->clip2, -1) << r.event;
        EXPECT_FALSE(l->text.empty()) << r.event;
    }
}

// A cell of a character's row (-1 when the character is not there).
inline double char_cell(EngineObject& s, const char* who, int column) {
    double v = -1;
    plat::with_instance(&s, [&] {
        v = entity_value(who, tavelo_type_char, s.ds_character, column).num();
    });
    return v;
}

inline bool is_black(std::uint32_t abgr) { return (abgr & 0xFFFFFF) == 0; }
