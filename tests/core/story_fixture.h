#pragma once
// A small story runner for the engine core's tests: one engine object whose step runs a story
// given by the test, a handful of minimal actions that follow the action protocol, and a
// harness with a fixed 0.25 s frame so that timers count in exact steps.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/config.h"
#include "engine/core/engine_object.h"
#include "engine/core/events.h"
#include "engine/core/jumps.h"
#include "engine/core/log_queue.h"
#include "engine/core/owned_cells.h"
#include "engine/core/utilities.h"
#include "engine/core/backlog_store.h"
#include "platform/audio.h"
#include "platform/containers.h"
#include "platform/runtime.h"
#include "platform/window.h"
#include "tests/support/harness.h"

namespace story {

// For the core's own tests, where no kind registers its cleanup: while one lives, the clear stops
// the sounds of the audio rows, as the audio kind's registration makes it do.
struct StopSoundsOnClear {
    StopSoundsOnClear() { sys_object_clear_register(&EngineObject::ds_audio, release); }
    ~StopSoundsOnClear() { sys_object_clear_register(&EngineObject::ds_audio, nullptr); }
    static void release(const TableRow& row) {
        sys_release_cells(row, {{audio_handle, Owned::sound}, {audio_old_handle, Owned::sound}});
    }
};

// SDL turns SIGTERM and SIGINT into a quit request that only a frame loop polling its events
// sees, so a test program stuck anywhere else would outlive `timeout` and the CI's stop. Tests
// keep the default signals (set before the first harness starts SDL).
inline const bool default_signals = [] {
    setenv("SDL_NO_SIGNAL_HANDLERS", "1", 0);
    return true;
}();

// What the actions did, as "<step>:<what>" lines.
inline std::vector<std::string> trace;
inline int step = 0;  // steps run by the story object so far (1 in its first step)

inline void note(const std::string& what) { trace.push_back(std::to_string(step) + ":" + what); }

// Per-action state, by engine object, event and action number.
using Key = std::tuple<const void*, int, int>;
inline std::map<Key, double> timers;
inline Key key() {
    EngineObject* e = sys_engine();
    return {e, e->event_current, e->action_id};
}

// Completes after `seconds` of unpaused time; at once under action skip or event skip.
inline void wait(double seconds, const std::string& tag = "wait") {
    EngineObject* e = sys_engine();
    const int a = sys_action_init();
    if (a == action_idle) return;
    if (a == action_start) {
        note("start " + tag);
        timers[key()] = 0;
        if (sys_event_skip()) {
            timers[key()] = seconds;
            sys_action_term();
            return;
        }
    }
    double& t = timers[key()];
    if (t >= seconds && a == action_perform) return;  // done before
    if (global.tavelo_pause == 1) return;
    t = sys_action_skip() ? seconds : t + e->action_delta;
    if (t >= seconds) {
        note("done " + tag);
        sys_action_term();
    }
}

// Appends a scene row with the id (its final state at once); completes in its start step.
inline void create(const std::string& id) {
    EngineObject* e = sys_engine();
    if (sys_action_init() != action_start) return;
    const int r = sys_grid_append(e->ds_scene);
    plat::grid_set(e->ds_scene, ent_id, r, id);
    note("create " + id);
    sys_action_term();
}

// A dialogue line: stages a text-line record unless an event skip runs, restarts the auto wait,
// and completes once the continue input has come or auto mode is on.
inline void line(const std::string& text, const std::string& speaker = "") {
    EngineObject* e = sys_engine();
    const int a = sys_action_init();
    if (a == action_idle) return;
    if (a == action_start) {
        note("line " + text);
        timers[key()] = 0;
        if (!sys_event_skip())
            sys_queue_enqueue("log", tavelo_log_get_index(-1) + 1, text, speaker, 1,
                              colour_white, colour_white, colour_white, colour_white, value_none,
                              value_none, 0);
        global.text_auto_current = 0;
    }
    double& done = timers[key()];
    if (done == 1 || global.tavelo_pause == 1) return;
    if (sys_event_skip() || e->text_continue == 1 || global.text_auto == 1) {
        done = 1;
        sys_action_term();
    }
}

// Looping music under an id; a replay that passes its event resumes the kept entry at its
// tracked position instead of starting it again.
inline void music(const std::string& id, int snd) {
    EngineObject* e = sys_engine();
    if (sys_action_init() != action_start) return;
    int r = plat::grid_find_row(e->ds_audio, audio_id, id);
    if (r >= 0 && sys_event_skip() &&
        e->event_skip > plat::grid_get(e->ds_audio, audio_event, r).as_int()) {
        const int h = plat::audio_play(snd, 0, true);
        plat::audio_set_position(h, plat::grid_get(e->ds_audio, audio_position, r).num());
        plat::grid_set(e->ds_audio, audio_handle, r, h);
        note("resume " + id);
        sys_action_term();
        return;
    }
    if (r < 0) r = sys_grid_append(e->ds_audio);
    const int h = plat::audio_play(snd, 0, true);
    plat::grid_set(e->ds_audio, audio_id, r, id);
    plat::grid_set(e->ds_audio, audio_handle, r, h);
    plat::grid_set(e->ds_audio, audio_kind, r, audio_kind_music);
    plat::grid_set(e->ds_audio, audio_event, r, e->event_current);
    plat::grid_set(e->ds_audio, audio_loop_start, r, 0);
    plat::grid_set(e->ds_audio, audio_loop_end, r, plat::sound_get_length(snd));
    plat::grid_set(e->ds_audio, audio_position, r, 0);
    plat::grid_set(e->ds_audio, audio_volume, r, 1);
    plat::grid_set(e->ds_audio, audio_pitch, r, 1);
    note("music " + id);
    sys_action_term();
}

// A one-shot sound of the given kind (sound or voice), left out during an event skip.
inline void sound(const std::string& id, int snd, int kind = audio_kind_sound) {
    EngineObject* e = sys_engine();
    if (sys_action_init() != action_start) return;
    if (!sys_event_skip()) {
        const int r = sys_grid_append(e->ds_audio);
        plat::grid_set(e->ds_audio, audio_id, r, id);
        plat::grid_set(e->ds_audio, audio_handle, r, plat::audio_play(snd, 0, false));
        plat::grid_set(e->ds_audio, audio_kind, r, kind);
        plat::grid_set(e->ds_audio, audio_event, r, e->event_current);
        plat::grid_set(e->ds_audio, audio_loop_end, r, plat::sound_get_length(snd));
        plat::grid_set(e->ds_audio, audio_pitch, r, 1);
        note("sound " + id);
    }
    sys_action_term();
}

// The continue input as the player controls give it: running actions finish at once, and the
// text may be continued past.
inline void press_continue() {
    EngineObject* e = sys_engine();
    if (!e) return;
    if (e->action_complete < e->action_count && e->action_skip == 0) e->action_skip = 1;
    e->text_continue = 1;
}

// Ids of the scene rows, in table order.
inline std::vector<std::string> scenes(const EngineObject& e) {
    std::vector<std::string> out;
    for (int r = 0; r < plat::grid_height(e.ds_scene); ++r)
        out.push_back(plat::grid_get(e.ds_scene, ent_id, r).to_text());
    return out;
}

// A sound asset of the given length, silent.
inline int make_sound(const std::string& name, double seconds) {
    std::vector<float> samples(static_cast<size_t>(seconds * 8000), 0.0f);
    return plat::sound_add_samples(samples.data(), static_cast<long>(samples.size()), 1, 8000,
                                   name);
}

}  // namespace story

// The story object: init in its creation event, the test's story between the step brackets.
struct Story : EngineObject {
    static inline std::function<void()> script;
    static inline std::function<void()> input;
    void on_create() override { tavelo_object_init(); }
    void on_input() override {
        if (input) input();
    }
    void on_step() override {
        ++story::step;
        tavelo_event_set_target();
        if (script) script();
        tavelo_event_reset_target();
    }
};

// A second story object, the target of jumps to another object.
struct OtherStory : Story {};

// A fresh runtime, configuration and story for every test.
class StoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        story::trace.clear();
        story::timers.clear();
        story::step = 0;
        Story::script = nullptr;
        Story::input = nullptr;
        h = std::make_unique<plat::test::Harness>(options());
        plat::test::object<Story>("obj_story");
        plat::test::object<OtherStory>("obj_other");
    }
    void TearDown() override {
        plat::window_set_fullscreen(false);
        plat::window_set_size(1280, 720);
        Story::script = nullptr;
        Story::input = nullptr;
        h.reset();
        global = Config{};
    }
    static plat::RunOptions options() {
        plat::RunOptions o = plat::test::Harness::default_options();
        o.dt = 0.25;
        return o;
    }
    // Starts a room holding one Story (after sys_config has run as the start-up hook).
    Story* start() {
        plat::add_startup_hook(boot_config);
        h->room<Story>();
        h->start();
        return h->first<Story>();
    }
    // Runs steps until the story has run `n` steps in all.
    // Fails (instead of looping) when the story object stops stepping.
    void run_to(int n) {
        for (int frames = 0; story::step < n; ++frames) {
            if (frames > 200 || !h->run(1)) {
                ADD_FAILURE() << "the story stopped at step " << story::step;
                return;
            }
        }
    }
    // Continue input in the input event before step n.
    static void continue_before(std::vector<int> steps) {
        Story::input = [steps] {
            for (int s : steps)
                if (story::step + 1 == s) story::press_continue();
        };
    }

    std::unique_ptr<plat::test::Harness> h;
};
