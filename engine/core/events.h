#pragma once
// The action protocol and the event sequencer. A story is a list of event blocks in the engine
// object's step, each guarded by one tavelo_event call and evaluated every step in the same
// order:
//
//     tavelo_event_set_target();
//     if (tavelo_event()) { ...actions of event 0... }
//     if (tavelo_event("menu", 2)) { ...event 1: label "menu", 2 s pause... }
//     tavelo_event_reset_target();
//
// Every action calls sys_action_init first in every step and reports completion once with
// sys_action_term.
#include <array>
#include <span>
#include <string>

#include "engine/core/engine_object.h"
#include "platform/script.h"
#include "platform/value.h"

// Step start: frame timing, display refresh, resolution of pending jumps, console.
void tavelo_event_set_target();
// Step end: sprite-frame counter, audio clock, counting, the event advance.
void tavelo_event_reset_target();

// Event block guard. Arguments in any order: the first text is the label, the first number the
// event pause in seconds (negative: until the continue input), every later number the no-skip
// flag. True when the block runs this step.
bool tavelo_event_v(std::span<const plat::Value> args);
// The guard of an event that is not current, while no skip runs: numbers the block and answers
// true ("passed") before any argument is looked at; false when the block needs the full guard.
// Every guard of every step comes here first, so it stays inline.
inline bool sys_event_passes() {
    EngineObject* e = sys_engine();
    // The labels are recorded in the first step and a running skip takes its own path, so
    // only there is more to do for an event that is not current.
    if (!e || e->event_count == 0 || e->event_skip >= 0 || e->event_id + 1 == e->event_current)
        return false;
    e->event_id += 1;
    e->event_entered = 0;
    e->event_exit = 1;
    return true;
}
template <class... A>
bool tavelo_event(A&&... args) {
    if (sys_event_passes()) return false;
    const std::array<plat::Value, sizeof...(A)> v{plat::Value(std::forward<A>(args))...};
    return tavelo_event_v(v);
}

// Inside an event block: true on the event's first step and in the step a skip passes it (the
// event a jump leaves is not entered again), so a plain statement guarded by it (a file write,
// an analytics or advertising call) runs once per entry of its event.
bool tavelo_event_entered();

// Action that holds the actions after it in the same event for the given seconds.
void tavelo_event_pause(double seconds);

// action_start (1), action_perform (-1) or action_idle (0) for the calling action.
int sys_action_init();
// Counts the calling action's completion; a repeated report of the same action in the same
// event is ignored.
void sys_action_term();
// True when the calling action (the one whose sys_action_init ran last) has already reported
// its completion in the current event: its per-step part, still called, must change nothing.
bool sys_action_done();
// The action-skip flag; with an argument sets it (clamped to 0..1).
double sys_action_skip();
void sys_action_skip(double flag);
// 1 while an event skip runs; with an argument sets the skip target (negative: ends the skip
// and returns to replay mode).
int sys_event_skip();
void sys_event_skip(double target);

int tavelo_event_count();
// Index of the first event carrying the label; event_current without one or when none does.
int tavelo_event_get_index();
int tavelo_event_get_index(const plat::Value& label);
// Label of the event at the index (0 to event_count - 1), else of the current event.
std::string tavelo_event_get_label();
std::string tavelo_event_get_label(double index);

// Actions that call a script once, with the arguments after it (at most 32), on their start
// step. The plain form is left out while an event skip runs; the _ext form runs then too.
void sys_script_execute_v(bool during_skip, const plat::Value& script,
                          std::span<const plat::Value> args);
template <class... A>
void tavelo_script_execute(const plat::Value& script, A&&... args) {
    const std::array<plat::Value, sizeof...(A)> v{plat::Value(std::forward<A>(args))...};
    sys_script_execute_v(false, script, v);
}
template <class... A>
void tavelo_script_execute(plat::ScriptFn fn, A&&... args) {
    tavelo_script_execute(plat::Value(plat::script_ref(fn)), std::forward<A>(args)...);
}
template <class... A>
void tavelo_script_execute_ext(const plat::Value& script, A&&... args) {
    const std::array<plat::Value, sizeof...(A)> v{plat::Value(std::forward<A>(args))...};
    sys_script_execute_v(true, script, v);
}
template <class... A>
void tavelo_script_execute_ext(plat::ScriptFn fn, A&&... args) {
    tavelo_script_execute_ext(plat::Value(plat::script_ref(fn)), std::forward<A>(args)...);
}

// Set by the debug console: run at the step start while debug mode is on.
inline void (*sys_console_step)() = nullptr;
