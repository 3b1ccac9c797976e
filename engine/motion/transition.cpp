#include "engine/motion/transition.h"

#include <algorithm>

#include "engine/core/engine_object.h"
#include "engine/core/events.h"
#include "engine/core/table_row.h"
#include "engine/motion/ease.h"
#include "engine/motion/keyframe.h"

namespace {

// The ten values of the block in column order: crop left, top, width, height; offset x, y;
// scale factors x, y; rotation; alpha. Current values start at ent_trans_left, segment starts
// at ent_trans_start_left.
constexpr int value_count = 10;
constexpr double rest_values[value_count] = {0, 0, 0, 0, 0, 0, 1, 1, 0, 1};

using Row = TableRow;

bool row_valid(plat::Handle table, int row) { return table_row_valid(table, row, ent_trans_start_alpha); }

// The family's outputs as ten values in column order.
void outputs(const EngineObject* e, double out[value_count]) {
    const double v[value_count] = {e->trans_left,   e->trans_top,    e->trans_width,
                                   e->trans_height, e->trans_x,      e->trans_y,
                                   e->trans_xscale, e->trans_yscale, e->trans_rot,
                                   e->trans_alpha};
    std::copy(v, v + value_count, out);
}

// Crop bounds from the row's size at this moment: a crop never removes the last pixel column
// or row. A size below 1 pixel leaves no room at all, so the crop is 0.
double clamp_crop(const Row& r, int i, double v) {
    const double w = std::max(0.0, r.num(ent_width) - 1);
    const double h = std::max(0.0, r.num(ent_height) - 1);
    switch (i) {
        case 0: return std::clamp(v, 0.0, w);
        case 1: return std::clamp(v, 0.0, h);
        case 2: return std::clamp(v, -w, 0.0);
        case 3: return std::clamp(v, -h, 0.0);
        default: return v;
    }
}

void write_current(const Row& r, const double v[value_count]) {
    for (int i = 0; i < value_count; ++i) r.set(ent_trans_left + i, clamp_crop(r, i, v[i]));
}

void starts_from_current(const Row& r) {
    for (int i = 0; i < value_count; ++i)
        r.set(ent_trans_start_left + i, r.num(ent_trans_left + i));
}

// Runs the script for one pass with the outputs at rest and the inputs from the row; answers
// the number of keyframes.
int run(EngineObject* e, const Row& r, const plat::Value& script, int pass) {
    sys_keyframe_rest_trans(e);
    sys_keyframe_inputs_row(e, r.table, r.row);
    return sys_keyframe_run(e, script, pass);
}

}  // namespace

void sys_trans_init(plat::Handle table, int row, const plat::Value& script, double duration,
                    double reverse) {
    EngineObject* e = sys_engine();
    if (!e || !row_valid(table, row)) return;
    const Row r{table, row};
    for (int i = 0; i < value_count; ++i) {
        r.set(ent_trans_left + i, rest_values[i]);
        r.set(ent_trans_start_left + i, rest_values[i]);
    }
    // -1 in the script column means "nothing runs", which a waiting action would never see end;
    // "no script" given to a create or destroy is kept as value_none, which ends at once.
    r.set(ent_trans_script, script == plat::Value(value_unset) ? plat::Value(value_none) : script);
    r.set(ent_trans_keyframe, 0);
    r.set(ent_trans_duration, std::max(0.01, duration));
    const bool leaving = reverse > 0.5;
    r.set(ent_trans_reverse, leaving ? 1 : 0);
    r.set(ent_trans_timer, 0);
    if (!sys_keyframe_is_script(script)) return;

    if (leaving) {
        // Counted with the row's own inputs: code outside the blocks may read them.
        r.set(ent_trans_keyframe, run(e, r, script, keyframe_count_pass) - 1);
        return;
    }
    // Entering starts from the outside state.
    run(e, r, script, 0);
    double v[value_count];
    outputs(e, v);
    write_current(r, v);
    starts_from_current(r);
    r.set(ent_trans_keyframe, 1);
}

int sys_trans_perform(plat::Handle table, int row, double ease) {
    EngineObject* e = sys_engine();
    if (!e || !row_valid(table, row)) return 0;
    const Row r{table, row};
    const plat::Value script = r.get(ent_trans_script);
    if (script == plat::Value(value_unset)) return 0;

    const bool has_script = sys_keyframe_is_script(script);
    const bool leaving = r.num(ent_trans_reverse) > 0.5;
    const double duration = r.num(ent_trans_duration);
    int index = static_cast<int>(r.num(ent_trans_keyframe));
    int count = 1;
    if (has_script) {
        count = run(e, r, script, index);
        // The count can change while the transition runs (a script reading the row's size,
        // which a replace changes): an index beyond the new count is brought back into it.
        const int top = leaving ? count - 1 : count;
        if (index > top) {
            index = top;
            count = run(e, r, script, index);
        }
    } else {
        sys_keyframe_rest_trans(e);
        sys_keyframe_inputs_row(e, table, row);
    }
    const double segment = duration / count;
    const int final_index = leaving ? 0 : count;

    double timer = r.num(ent_trans_timer);
    bool ended = false;
    if (sys_action_skip() > 0 || !has_script) {
        // Straight to the final state: rest when entering or without a script, keyframe 0's
        // state when leaving.
        ended = true;
        if (has_script && leaving && index != 0) run(e, r, script, 0);
        else if (!has_script || !leaving) sys_keyframe_rest_trans(e);
        timer = segment;
    } else {
        if (timer <= segment) timer += e->action_delta;
        // Past the segment's end, also when more keyframes made the segment shorter than the
        // time already spent in it: the next segment begins, or the transition ends.
        if (timer > segment) {
            starts_from_current(r);
            timer = 0;
            if (leaving ? index <= final_index : index >= final_index) {
                ended = true;
                timer = segment;
            } else {
                index += leaving ? -1 : 1;
            }
        }
    }

    const double curve = ease > 0 ? ease : e->trans_ease;
    const double amount = interp(0, 1, segment > 0 ? timer / segment : 1, curve);
    double target[value_count];
    outputs(e, target);
    double v[value_count];
    for (int i = 0; i < value_count; ++i) {
        const double from = r.num(ent_trans_start_left + i);
        v[i] = from + (target[i] - from) * amount;
    }
    write_current(r, v);

    if (ended) {
        r.set(ent_trans_script, value_unset);
        r.set(ent_trans_keyframe, 0);
        r.set(ent_trans_timer, duration);
        return 0;
    }
    r.set(ent_trans_keyframe, index);
    r.set(ent_trans_timer, timer);
    return 1;
}
