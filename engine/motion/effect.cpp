/*
 * Runs keyframe scripts that belong to no entity, one table row per effect, easing a grid of
 * variables from keyframe to keyframe. The start action finds or appends a row and sys_effect_init
 * fills it. Each sys_effect_perform call runs the script to collect targets, steps the timer,
 * eases the grid and runs the script again to act on the result. Both passes share ef_var, which
 * holds targets in the first and current values in the second. Stopping turns the row towards 0,
 * and sys_effect_perform removes it once it arrives.
 */
#include "engine/motion/effect.h"

#include <algorithm>
#include <vector>

#include "engine/core/engine_object.h"
#include "engine/core/events.h"
#include "engine/core/owned_cells.h"
#include "engine/core/queries.h"
#include "engine/core/utilities.h"
#include "engine/motion/ease.h"
#include "engine/motion/keyframe.h"
#include "platform/input.h"

namespace {

bool row_valid(plat::Handle table, int row) {
    return plat::grid_exists(table) && row >= 0 && row < plat::grid_height(table);
}

double cell(plat::Handle t, int col, int row) { return plat::grid_get(t, col, row).num(); }

// The row's variable grid, made (empty) when it has none.
plat::Handle vars_of(plat::Handle t, int row) {
    // A new row holds -1 here, so its grid is made on first use and its handle stored back in the
    // row.
    const plat::Value& v = plat::grid_get(t, ent_ef_vars, row);
    if (v.is_number() && plat::grid_exists(v.as_int())) return v.as_int();
    const plat::Handle g = plat::grid_create(width_ef_vars, 0);
    plat::grid_set(t, ent_ef_vars, row, g);
    return g;
}

// Every variable's start := its current value.
void starts_from_current(plat::Handle vars) {
    for (int i = 0; i < plat::grid_height(vars); ++i)
        plat::grid_set(vars, ef_var_start, i, plat::grid_get(vars, ef_var_value, i));
}

// Rest outputs and the inputs of an effect run: the display size, the given position (the
// view's top-left) and the sprite-frame rate.
void effect_inputs(EngineObject* e, plat::Handle vars, double x, double y) {
    // Sizes ef_var to the variables the row already has, all 0, so a variable that the current
    // keyframe does not assign eases towards 0.
    sys_keyframe_rest_ef(e, plat::grid_height(vars));
    e->input_width = global.display_width;
    e->input_height = global.display_height;
    e->input_x = x;
    e->input_y = y;
    e->input_rate = e->room_image_rate;
}

}  // namespace

// The reference is good only until ef_var next grows or is refilled, so assign through it at once
// and do not keep it.
plat::Value& ef_var_at(int index) {
    static plat::Value dummy;
    EngineObject* e = sys_engine();
    if (!e || index < 0) {
        dummy = 0;
        return dummy;
    }
    if (static_cast<size_t>(index) >= e->ef_var.size())
        e->ef_var.resize(static_cast<size_t>(index) + 1, plat::Value(0));
    return e->ef_var[static_cast<size_t>(index)];
}

// Returns a copy and never grows ef_var, so reading a high index adds no variable to the effect.
plat::Value ef_var_get(int index) {
    EngineObject* e = sys_engine();
    if (!e || index < 0 || static_cast<size_t>(index) >= e->ef_var.size()) return 0;
    return e->ef_var[static_cast<size_t>(index)];
}

void sys_effect_init(int row, const plat::Value& script, double duration, double loop,
                     double reverse, double ease) {
    // Null covers a missing engine object, a script that does not exist and a one-shot start
    // during an event skip; the row is then left as it was.
    EngineObject* e = sys_keyframe_start(script, loop);
    if (!e || !row_valid(e->ds_effect, row)) return;
    const bool looping = loop > 0.5;
    const plat::Handle t = e->ds_effect;
    // A restart carries on from the values the running effect shows now.
    starts_from_current(vars_of(t, row));
    plat::grid_set(t, ent_ef_script, row, script);
    plat::grid_set(t, ent_ef_state, row, effect_running);
    plat::grid_set(t, ent_ef_keyframe, row, 0);
    plat::grid_set(t, ent_ef_duration, row, std::max(0.01, duration));
    plat::grid_set(t, ent_ef_loop, row, looping ? 1 : 0);
    plat::grid_set(t, ent_ef_reverse, row, reverse > 0.5 ? 1 : 0);
    plat::grid_set(t, ent_ef_ease, row, ease);
    plat::grid_set(t, ent_ef_timer, row, 0);
    // A reversed run begins at the last keyframe, index 2 of 3. Finding the count executes the
    // script, so the inputs it may read are set first.
    if (reverse > 0.5) {
        effect_inputs(e, vars_of(t, row), e->room_xoffset, e->room_yoffset);
        plat::grid_set(t, ent_ef_keyframe, row, sys_keyframe_count(e, script) - 1);
    }
}

void sys_effect_term(int row) {
    EngineObject* e = sys_engine();
    if (!e || !row_valid(e->ds_effect, row)) return;
    const plat::Handle t = e->ds_effect;
    const plat::Value script = plat::grid_get(t, ent_ef_script, row);
    if (!sys_keyframe_is_script(script)) return;
    // Without this test a second stop would divide the already shortened duration again and
    // restart the return.
    if (cell(t, ent_ef_state, row) != effect_running) return;  // already settling, or ended
    effect_inputs(e, vars_of(t, row), e->room_xoffset, e->room_yoffset);
    const int count = sys_keyframe_count(e, script);
    const double share = cell(t, ent_ef_duration, row) / count;
    plat::grid_set(t, ent_ef_keyframe, row, 0);
    // From here on the duration column holds the length of the return itself: 2 seconds over 4
    // keyframes leaves 0.5. sys_effect_perform relies on this when it takes the whole duration as
    // the share.
    plat::grid_set(t, ent_ef_duration, row, share);
    // During an event skip the phase ends in the next frame.
    plat::grid_set(t, ent_ef_timer, row, e->event_skip >= 0 ? share : 0);
    plat::grid_set(t, ent_ef_loop, row, 0);
    // The return eases from the values shown now, not from those at the start of the interrupted
    // keyframe.
    starts_from_current(vars_of(t, row));
    plat::grid_set(t, ent_ef_state, row, motion_return_to_rest);
}

int sys_effect_perform(int row, double x, double y) {
    EngineObject* e = sys_engine();
    if (!e || !row_valid(e->ds_effect, row)) return 0;
    const plat::Handle t = e->ds_effect;
    const double state = cell(t, ent_ef_state, row);
    if (state == motion_idle) return 0;
    const bool returning = state == motion_return_to_rest;
    const plat::Handle vars = vars_of(t, row);
    const plat::Value script = plat::grid_get(t, ent_ef_script, row);

    effect_inputs(e, vars, x, y);

    // The keyframe pass gives the targets; the return to rest has none (all 0).
    const double duration = cell(t, ent_ef_duration, row);
    // A return to rest counts as a single keyframe lasting the whole stored duration.
    int count = 1;
    double share = duration;
    if (!returning) {
        // Runs the keyframe block whose index is stored in the row; what it assigns to ef_var
        // becomes this frame's targets.
        count = sys_keyframe_run(e, script, static_cast<int>(cell(t, ent_ef_keyframe, row)));
        share = duration / count;
    }
    const double script_ease = returning ? 0 : e->ef_ease;
    // Copied because ef_var is refilled with current values below, before the apply pass.
    std::vector<plat::Value> targets = e->ef_var;
    // A keyframe block that assigned a higher index than before adds variables to the effect; the
    // grid grows to match and does not shrink here.
    if (static_cast<int>(targets.size()) > plat::grid_height(vars))
        plat::grid_resize(vars, width_ef_vars, static_cast<int>(targets.size()));
    const int n = plat::grid_height(vars);
    targets.resize(static_cast<size_t>(n), plat::Value(0));

    KeyframeStep s;
    s.index = static_cast<int>(cell(t, ent_ef_keyframe, row));
    s.count = count;
    s.timer = cell(t, ent_ef_timer, row);
    s.share = share;
    s.loop = cell(t, ent_ef_loop, row) > 0.5;
    s.reverse = cell(t, ent_ef_reverse, row) > 0.5;
    s.returning = returning;
    // Effect timers run on while the engine is paused.
    const KeyframeBoundary b = sys_keyframe_step(s, e->action_delta, true);
    // With value and start both equal to the old target, the easing below adds nothing in this
    // frame, whatever the curve. The next keyframe's targets are first read in the next call.
    if (b != KeyframeBoundary::none) {
        // The keyframe that ended leaves every variable exactly at its target.
        for (int i = 0; i < n; ++i) {
            plat::grid_set(vars, ef_var_value, i, targets[static_cast<size_t>(i)]);
            plat::grid_set(vars, ef_var_start, i, targets[static_cast<size_t>(i)]);
        }
    }
    // A finished one-shot goes on to its return, which gets one keyframe's share as its duration,
    // as in sys_effect_term.
    if (b == KeyframeBoundary::rest) {
        plat::grid_set(t, ent_ef_state, row, motion_return_to_rest);
        plat::grid_set(t, ent_ef_duration, row, duration / count);
        s.index = 0;
    } else if (b == KeyframeBoundary::ended) {
        // The row stays until after the apply pass, which still needs its variables.
        plat::grid_set(t, ent_ef_state, row, motion_idle);
    }
    plat::grid_set(t, ent_ef_keyframe, row, s.index);
    plat::grid_set(t, ent_ef_timer, row, s.timer);

    const double override_ease = cell(t, ent_ef_ease, row);
    // The script's ease counts only when the row has no override; an override also shapes the
    // return to rest, which is otherwise linear.
    const double ease = override_ease > 0 ? override_ease : script_ease;
    // One fraction serves all variables. The step leaves the timer at or below the share, so the
    // ratio does not exceed 1.
    const double amount = interp(0, 1, s.timer / s.share, ease);
    e->ef_var.assign(static_cast<size_t>(n), plat::Value(0));
    for (int i = 0; i < n; ++i) {
        const plat::Value& value = plat::grid_get(vars, ef_var_value, i);
        const plat::Value& start = plat::grid_get(vars, ef_var_start, i);
        const plat::Value& target = targets[static_cast<size_t>(i)];
        // Start 10, target 30 and amount 0.25 give 15. If one of the three is a text, the value
        // stays until the next boundary.
        if (value.is_number() && start.is_number() && target.is_number())
            plat::grid_set(vars, ef_var_value, i,
                           start.num() + (target.num() - start.num()) * amount);
        e->ef_var[static_cast<size_t>(i)] = plat::grid_get(vars, ef_var_value, i);
    }

    // The apply pass: the effect block acts with the current values.
    if (n > 0) sys_keyframe_run(e, script, keyframe_setup_pass);

    // The apply block may have changed the table (or cleared the engine object).
    if (!row_valid(e->ds_effect, row) || e->ds_effect != t) return 0;
    if (cell(t, ent_ef_state, row) != motion_idle) return 1;
    // The grid goes first, while its handle is still known; deleting the row may replace the
    // table, so the returned handle is stored.
    if (plat::grid_exists(vars)) plat::grid_destroy(vars);
    e->ds_effect = sys_grid_delete(t, row);
    return 0;
}

void tavelo_effect_start(const plat::Value& id, const plat::Value& script, double duration,
                         double loop, double reverse, double ease) {
    EngineObject* e = sys_engine();
    if (!e || sys_action_init() != action_start) return;
    // Tested before a row is appended, since sys_effect_init would refuse the start and leave an
    // unused row behind.
    const bool skipped = loop <= 0.5 && e->event_skip >= 0;
    if (!skipped && sys_keyframe_is_script(script) && plat::grid_exists(e->ds_effect)) {
        const plat::Value found = tavelo_get_index(id, tavelo_type_effect);
        int row = found.is_number() ? found.as_int() : -1;
        if (row < 0) {
            row = sys_grid_append(e->ds_effect);
            plat::grid_set(e->ds_effect, ent_id, row, id);
            // -1 marks both cells as unset until sys_effect_init fills them.
            plat::grid_set(e->ds_effect, ent_ef_vars, row, -1);
            plat::grid_set(e->ds_effect, ent_ef_script, row, -1);
        }
        sys_effect_init(row, script, duration, loop, reverse, ease);
    }
    // Reached when nothing was started too, so the action completes in every case.
    sys_action_term();
}

void tavelo_effect_start(const plat::Value& id, plat::ScriptFn script, double duration,
                         double loop, double reverse, double ease) {
    tavelo_effect_start(id, plat::Value(plat::script_ref(script)), duration, loop, reverse, ease);
}

void tavelo_effect_stop(const plat::Value& id) {
    EngineObject* e = sys_engine();
    if (!e || sys_action_init() != action_start) return;
    if (id == plat::Value(id_all)) {
        // Rows are only switched to their return here; sys_effect_perform removes them later.
        for (int r = sys_table_rows(e->ds_effect) - 1; r >= 0; --r) sys_effect_term(r);
    } else {
        const plat::Value found = tavelo_get_index(id, tavelo_type_effect);
        if (found.is_number()) sys_effect_term(found.as_int());
    }
    sys_action_term();
}

void sys_effect_release_row(const TableRow& row) {
    // The grid's handle lives in the row's cell, so this must run before the table is destroyed.
    sys_release_cell(row, {ent_ef_vars, Owned::grid});
    plat::gamepad_set_vibration(0, 0, 0);
}

void sys_effect_clear() {
    EngineObject* e = sys_engine();
    if (!e || !plat::grid_exists(e->ds_effect)) return;
    sys_each_row(e->ds_effect, sys_effect_release_row);
    plat::grid_destroy(e->ds_effect);
    e->ds_effect = -1;
}
