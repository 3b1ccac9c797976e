#pragma once
// Effects: keyframe scripts bound to no entity. Each owns a few variables (ef_var) that the
// effect machine eases between keyframes, and an apply block (opened with effect()) that runs
// once per frame with the current values to act outside the stage: a screen flash, a window
// shake, a gamepad's vibration or light bar. They live in the effect table (ds_effect, one row
// per effect id), start and stop through two actions and run in the effect pass of the draw
// dispatch (sys_layer_draw_effect, engine/motion/effects_pass.h).
//
// Differences from animations: the timers run on while the engine is paused; every keyframe
// boundary sets each variable exactly to the target of the keyframe that ended; a variable
// holding a text is never interpolated, so it changes only at boundaries (one keyframe late).
//
// A custom effect script:
//
//     plat::Value ef_glow(plat::ScriptArgs) {
//         if (effect()) plat::gamepad_set_light(0, ef_var_get(0).as_int());
//         if (keyframe()) ef_var_at(0) = 0x0000FF;
//         if (keyframe()) ef_var_at(0) = 0xFF0000;
//         return {};
//     }
#include <string_view>

#include "platform/script.h"
#include "platform/value.h"

// ---- Effect state (ent_ef_state; -2 motion_return_to_rest, -1 motion_idle: ended) ----
constexpr int effect_running = 0;

// ---- Columns of an effect's variable grid (in ent_ef_vars), one row per ef_var index ----
constexpr int ef_var_value = 0;  // the current value: a number or a text
constexpr int ef_var_start = 1;  // the value at the start of the current keyframe

// ---- Actions ----
// Starts (or restarts, in the same row and from the values it shows now) the effect with this
// id, a number or a text. Duration in seconds for one pass over all keyframes (at least 0.01);
// loop and reverse 1 or 0; ease a curve overriding the script's own, 0 for none. Does its work
// in its start step and completes at once; a one-shot start during an event skip, or a script
// that does not exist, changes nothing.
void tavelo_effect_start(const plat::Value& id, const plat::Value& script, double duration,
                         double loop, double reverse, double ease = 0);
void tavelo_effect_start(const plat::Value& id, plat::ScriptFn script, double duration,
                         double loop, double reverse, double ease = 0);
// Sends the effect with this id (or every effect, for id_all) into its return to rest, which
// lasts one keyframe's share. Completes at once, also when no effect has the id.
void tavelo_effect_stop(const plat::Value& id);

// ---- The effect machine, on rows of the running engine object's ds_effect ----
void sys_effect_init(int row, const plat::Value& script, double duration, double loop,
                     double reverse, double ease);
// One frame of the effect; x and y become input_x and input_y. 1 while it runs or returns to
// rest; 0 when it has ended, in which call its grid is destroyed and its row removed (the row
// below moves up into its place).
int sys_effect_perform(int row, double x, double y);
void sys_effect_term(int row);
// Drops the running engine object's effect table with every variable grid, running no apply
// block, and stops gamepad 0's motors when an effect was there (a looping vibration would
// otherwise go on for good). For the clear of the engine object and the replay rebuild.
void sys_effect_clear();
// What an effect row owns beyond its cells (its variable table); a vibration an effect left
// running stops with it, since it must not outlive its engine object.
struct TableRow;
void sys_effect_release_row(const TableRow& row);

// ---- For effect scripts ----
// ef_var at the index on the running engine object, grown with 0 so a keyframe block can
// assign any index (a dummy when no engine object runs).
plat::Value& ef_var_at(int index);
// ef_var at the index; 0 past its end.
plat::Value ef_var_get(int index);

// ---- The eight built-in effect scripts (gamepad slot 0; ef_var 0 left motor, 1 right) ----
plat::Value ef_lightbar_flash(plat::ScriptArgs = {});  // light bar through eight greys
plat::Value ef_hap_heartbeat(plat::ScriptArgs = {});
plat::Value ef_hap_phone(plat::ScriptArgs = {});
plat::Value ef_hap_pulse(plat::ScriptArgs = {});
plat::Value ef_hap_ramp(plat::ScriptArgs = {});
plat::Value ef_hap_sustain(plat::ScriptArgs = {});
plat::Value ef_scrn_flash(plat::ScriptArgs = {});  // the view filled in the draw colour
plat::Value ef_scrn_shake(plat::ScriptArgs = {});  // the window moved about the screen centre

// Gives the eight scripts their names in the script registry (so the console can find them).
void sys_effect_register_builtins();
// The number of a built-in effect by name, -1 when there is none.
int sys_effect_script(std::string_view name);
