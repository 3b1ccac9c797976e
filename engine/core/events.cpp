// The step bracket, the event guard's normal path, the action protocol and the event queries.
// The jump half of the step (refresh, resolution, the guard's skip path) is in jumps.cpp.
#include "engine/core/events.h"

#include <algorithm>

#include "engine/core/config.h"
#include "engine/core/engine_object.h"
#include "engine/core/jumps.h"
#include "engine/core/log_queue.h"
#include "platform/audio.h"
#include "platform/runtime.h"

// Drives one step of a running story. Opening the step resets the running ids, refreshes the
// timing and settles a pending jump; each event guard then takes the next event id and lets the
// current event's block through, and each action inside takes the next action id. Closing the step
// compares completed actions with counted ones and moves event_current on when they match. Calls
// must therefore come in the same order every step, since an event or action is known only by its
// position. A count of 0 means not counted yet, so this reset makes the next event's actions be
// counted afresh.
void sys_action_reset(EngineObject& e) {
    e.action_count = 0;
    e.action_complete = 0;
    e.action_current = 0;
    e.action_previous = -1;
    e.action_done.clear();
}

void tavelo_event_set_target() {
    // Must precede sys_engine(), which answers from what is remembered here.
    sys_engine_step_begin();
    EngineObject* e = sys_engine();
    if (!e) return;
    e->event_id = -1;
    e->action_id = -1;

    // Frame timing.
    const double rate = std::max(1, plat::frame_rate());
    const double frame_us = plat::frame_time_us();
    e->action_delta = frame_us / 1000000.0;
    e->room_delta = 1000000.0 / rate;
    e->room_factor = 60.0 / rate;
    // Scales image speed by real elapsed time: at 60 fps an on-time frame gives 1 times
    // room_multiplier, a 50 ms frame gives 3.
    e->room_image_rate = e->room_multiplier * e->room_factor * (frame_us / e->room_delta);

    if (e->event_current >= 0 && sys_display_refresh(*e)) return;
    sys_jump_resolve(*e);
    if (global.debug_visible == 1 && sys_console_step) sys_console_step();
}

bool tavelo_event_v(std::span<const plat::Value> args) {
    EngineObject* e = sys_engine();
    if (!e) return false;
    e->event_id += 1;
    const int id = e->event_id;

    // event_count stays 0 until the first step closes, so labels are gathered in that pass only.
    // The first text argument wins; without one the label is "".
    if (e->event_count == 0) {
        std::string label;
        for (const plat::Value& a : args)
            if (a.is_text()) {
                label = a.text();
                break;
            }
        if (static_cast<int>(e->event_label.size()) <= id) e->event_label.resize(id + 1);
        e->event_label[id] = label;
    }

    e->event_entered = 0;
    if (e->event_skip >= 0) {
        // A skip passes the events after the one it leaves, each once; the event it leaves
        // is passed again without being entered.
        const int before = e->event_current;
        if (sys_jump_guard(*e)) {
            e->event_entered = e->event_current != before ? 1 : 0;
            return true;
        }
        // The jump may also land here without the guard returning true; the normal path below then
        // runs the event as newly entered.
        if (e->event_current != before && e->event_current == id) e->event_entered = 1;
    }

    // Closing event_exit keeps actions called outside the current block idle.
    if (id != e->event_current) {
        e->event_exit = 1;
        return false;
    }

    // event_previous is set at the step's end, before any advance, so the two differ only on an
    // event's first step. Numbers are read by order, whatever text lies between: ("intro", 2, 1)
    // gives a pause of 2 seconds and turns noskip on.
    if (e->event_previous != e->event_current) {
        e->event_entered = 1;
        e->event_noskip = 0;
        e->event_pause = 0;
        e->action_skip = 0;
        e->text_continue = 0;
        sys_read_mark(*e, id);
        bool first = true;
        for (const plat::Value& a : args) {
            if (!a.is_number()) continue;
            if (first)
                e->event_pause = a.num();
            else
                e->event_noskip = a.truthy() ? 1 : 0;
            first = false;
        }
    }

    e->event_exit = 0;

    // Repeated every step so that a skip request cannot survive into the block. Filling the auto
    // timer removes the auto-advance wait at the step's end.
    if (e->event_noskip == 1) {
        global.text_auto_current = global.text_auto_pause;
        e->text_continue = 1;
        e->text_pause = 0;
        e->action_skip = 0;
    }

    // A positive pause counts down; a negative one stays until a skip. The skip is used up here
    // and does not reach the actions. event_exit is set even on the step that reaches 0, so
    // actions start one step later, but they still take ids and are counted.
    if (e->event_pause != 0) {
        if (e->action_skip == 0 && global.tavelo_pause == 0) {
            if (e->event_pause > 0) e->event_pause = std::max(0.0, e->event_pause - e->action_delta);
        } else if (e->action_skip > 0) {
            e->event_pause = 0;
            e->action_skip = 0;
        }
        e->event_exit = 1;
    }
    return true;
}

bool tavelo_event_entered() {
    const EngineObject* e = sys_engine();
    return e && e->event_entered == 1;
}

// With action_current at 2, ids 0 and 1 answer action_perform, while id 2 answers action_start and
// moves action_current to 3, so id 3 can start in the same step. The id is taken before the
// event_exit test, which keeps numbering stable while the event is held.
int sys_action_init() {
    EngineObject* e = sys_engine();
    if (!e) return action_idle;
    if (e->event_skip_perform == jump_direct && e->action_count == 0) return action_idle;
    e->action_id += 1;
    if (e->event_exit == 1) return action_idle;
    if (e->action_current == e->action_id) {
        e->action_current += 1;
        return action_start;
    }
    return action_perform;
}

void sys_action_term() {
    EngineObject* e = sys_engine();
    if (!e) return;
    // The set makes a repeated report harmless; a double count would stop action_complete from
    // matching action_count.
    if (e->action_done.insert(e->action_id).second) e->action_complete += 1;
}

// Refers to the action that last called sys_action_init, so ask before the next action begins.
bool sys_action_done() {
    EngineObject* e = sys_engine();
    return e && e->action_done.count(e->action_id) > 0;
}

double sys_action_skip() {
    EngineObject* e = sys_engine();
    return e ? e->action_skip : 0;
}

void sys_action_skip(double flag) {
    if (EngineObject* e = sys_engine()) e->action_skip = std::clamp(flag, 0.0, 1.0);
}

int sys_event_skip() {
    EngineObject* e = sys_engine();
    return (e && e->event_skip >= 0) ? 1 : 0;
}

// Any negative target cancels the jump and restores replay mode; 0 is a valid target.
void sys_event_skip(double target) {
    EngineObject* e = sys_engine();
    if (!e) return;
    if (target < 0) {
        e->event_skip = -1;
        e->event_skip_perform = jump_replay;
    } else {
        e->event_skip = plat::Value(target).as_int();
    }
}

void tavelo_event_pause(double seconds) {
    EngineObject* e = sys_engine();
    if (!e || sys_action_init() != action_start) return;
    if (sys_event_skip()) {
        e->action_pause = 0;
        sys_action_term();
        return;
    }
    // Loads the duration once. For action 2, action_current is 3 here on every retry, so
    // action_previous matches after the first pass.
    if (e->action_previous != e->action_current) {
        e->action_pause = std::max(0.0, seconds);
        e->action_previous = e->action_current;
    }
    if (e->action_pause > 0) {
        if (e->action_skip == 0 && global.tavelo_pause == 0)
            e->action_pause = std::max(0.0, e->action_pause - e->action_delta);
        else if (e->action_skip > 0)
            e->action_pause = 0;
        // Rewinding makes this action start again next step, and event_exit holds back those after
        // it. Completion comes on the step after the pause reaches 0.
        e->action_current = e->action_id;
        e->event_exit = 1;
        return;
    }
    sys_action_term();
}

namespace {

// Pause following and position tracking of the audio table.
void audio_clock(EngineObject& e) {
    const plat::Handle t = e.ds_audio;
    if (!plat::grid_exists(t)) return;
    const int rows = plat::grid_height(t);
    for (int r = 0; r < rows; ++r) {
        const int kind = plat::grid_get(t, audio_kind, r).as_int();
        const int h = plat::grid_get(t, audio_handle, r).as_int();
        if (kind >= 0 && kind <= 2) {
            if (global.tavelo_pause == 1 && !plat::audio_is_paused(h))
                plat::audio_pause(h);
            else if (global.tavelo_pause == 0 && plat::audio_is_paused(h))
                plat::audio_resume(h);
        }
        if (kind >= 4 || plat::audio_is_paused(h)) continue;
        double pos = plat::grid_get(t, audio_position, r).num();
        const double end = plat::grid_get(t, audio_loop_end, r).num();
        // Rows belonging to the current event keep their position while event_skip_reset is 0.
        const bool held = global.event_skip_reset == 0 &&
                          plat::grid_get(t, audio_event, r).as_int() == e.event_current;
        if (pos < end && !held) pos += e.action_delta * plat::grid_get(t, audio_pitch, r).num();
        // A position already past the end (a replace with a shorter clip lowered the end)
        // wraps as well.
        if (pos >= end) {
            pos = end;
            // Odd kinds loop, others rest at the end: with end 10 and loop start 4, a position of
            // 12 becomes 4 or 10.
            if (kind % 2 == 1) {
                const double start = plat::grid_get(t, audio_loop_start, r).num();
                plat::audio_set_position(h, start);
                pos = start;
            }
        }
        plat::grid_set(t, audio_position, r, pos);
    }
}

// The step's end forgets the step's engine object on every way out.
struct StepEnd {
    ~StepEnd() { sys_engine_step_end(); }
};

}  // namespace

void tavelo_event_reset_target() {
    // Named so that it lives until the function returns; the calls below still find the remembered
    // engine.
    const StepEnd forget;
    EngineObject* e = sys_engine();
    if (!e) return;
    sys_text_settle(*e);

    if (global.tavelo_pause == 0) {
        e->action_image_index += e->room_image_rate;
        if (e->action_image_index > 2000000000.0) e->action_image_index -= 2000000000.0;
    }
    audio_clock(*e);

    // A cleared engine object neither counts nor advances.
    if (e->event_current < 0) return;

    // Ids start at 0, so a last id of 4 means 5 events.
    if (e->event_count == 0) e->event_count = e->event_id + 1;
    if (e->action_count == 0) e->action_count = e->action_id + 1;
    e->event_previous = e->event_current;

    if (global.text_visible != 1 || global.tavelo_pause != 0 || e->option_count != 0 ||
        e->action_complete != e->action_count)
        return;
    // Time is added after the test, so the advance comes on a step after the timer fills.
    if (global.text_auto == 1 && global.text_auto_current < global.text_auto_pause) {
        global.text_auto_current += e->action_delta;
        return;
    }
    // event_current may end equal to event_count, where no guard matches and the story rests. The
    // log is submitted before the index moves, while it still names the finished event.
    if (e->event_current < e->event_count) {
        sys_queue_submit("log");
        e->event_current += 1;
        sys_action_reset(*e);
    }
}

int tavelo_event_count() {
    EngineObject* e = sys_engine();
    return e ? e->event_count : 0;
}

int tavelo_event_get_index() {
    EngineObject* e = sys_engine();
    return e ? e->event_current : 0;
}

// A label that is not text or is not found answers the current event.
int tavelo_event_get_index(const plat::Value& label) {
    EngineObject* e = sys_engine();
    if (!e) return 0;
    if (label.is_text()) {
        const int i = sys_event_find_label(*e, label.text());
        if (i >= 0) return i;
    }
    return e->event_current;
}

std::string tavelo_event_get_label(double index) {
    EngineObject* e = sys_engine();
    if (!e) return "";
    const int n = static_cast<int>(e->event_label.size());
    // The index is tested before it is turned into a whole number (a huge one does not fit).
    int i = 0;
    if (index >= 0 && index <= e->event_count - 1)
        i = static_cast<int>(index);
    else if (e->event_count > 0)
        i = std::clamp(e->event_current, 0, e->event_count - 1);
    return (i >= 0 && i < n) ? e->event_label[i] : "";
}

std::string tavelo_event_get_label() { return tavelo_event_get_label(-1); }

// Completion is counted even when the call is left out, during a skip or for too many arguments;
// otherwise the event could not advance.
void sys_script_execute_v(bool during_skip, const plat::Value& script,
                          std::span<const plat::Value> args) {
    if (!sys_engine() || sys_action_init() != action_start) return;
    const bool skipping = sys_event_skip() == 1;
    if ((during_skip || !skipping) && args.size() <= static_cast<size_t>(plat::max_script_args))
        plat::script_call(script, args);
    // The script may have cleared or left the engine object; the completion is counted on it
    // all the same (its memory lives until the frame's safe point).
    sys_action_term();
}
