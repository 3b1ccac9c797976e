#pragma once
// The transition machine: carries an entity row into view when it is created and out of view
// when it is destroyed. A transition script's keyframes describe the entity outside the view (a
// crop, an offset, scale factors, a rotation, an alpha); entering plays from keyframe 0 through
// the later keyframes to rest, leaving from rest back through them to keyframe 0. A transition
// never loops and has no return to rest of its own; the action waiting for it advances it, so
// it holds while the engine is paused, and the action-skip flag finishes it at once.
//
// The current values live in the row's transition block (ent_trans_left ... ent_trans_alpha)
// and stay there after the end: rest after entering, the outside state after leaving.
#include <string_view>

#include "platform/containers.h"
#include "platform/script.h"
#include "platform/value.h"

// Resets the row's transition block to rest and starts a transition: reverse 0 enters (the
// row starts at keyframe 0's state), 1 leaves (from rest). The duration (at least 0.01 s) is
// split evenly over the script's keyframes. A value that is not a script (value_none) is kept
// and ends the transition at rest at the first perform; -1 is taken as value_none too, so an
// action waiting on a row given "no script" never waits for ever.
void sys_trans_init(plat::Handle table, int row, const plat::Value& script, double duration,
                    double reverse);
// Advances the row's transition by one frame (action_delta) and writes its current values.
// An ease above 0 overrides the script's curve of every segment. 1 while it runs; 0 when none
// runs and in the call in which it ends (ent_trans_script is then -1 and ent_trans_timer
// equals ent_trans_duration, which is what the waiting action tests).
int sys_trans_perform(plat::Handle table, int row, double ease);

// ---- The thirteen built-in transition scripts (one keyframe each: the outside state) ----
plat::Value trans_fade(plat::ScriptArgs = {});
plat::Value trans_slide_up(plat::ScriptArgs = {});
plat::Value trans_slide_down(plat::ScriptArgs = {});
plat::Value trans_slide_left(plat::ScriptArgs = {});
plat::Value trans_slide_right(plat::ScriptArgs = {});
plat::Value trans_spin_in(plat::ScriptArgs = {});
plat::Value trans_spin_out(plat::ScriptArgs = {});
plat::Value trans_wipe_up(plat::ScriptArgs = {});
plat::Value trans_wipe_down(plat::ScriptArgs = {});
plat::Value trans_wipe_left(plat::ScriptArgs = {});
plat::Value trans_wipe_right(plat::ScriptArgs = {});
plat::Value trans_zoom_in(plat::ScriptArgs = {});
plat::Value trans_zoom_out(plat::ScriptArgs = {});

// Gives the thirteen scripts their names in the script registry (so the console can find them).
void sys_trans_register_builtins();
// The number of a built-in transition by name, -1 when there is none.
int sys_trans_script(std::string_view name);
