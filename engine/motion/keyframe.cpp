/*
 * Runs keyframe scripts in numbered passes and moves a motion's timer from one keyframe to the
 * next. Callers set the inputs and rest values, call sys_keyframe_run with a pass number, and read
 * what the script left on the engine object. keyframe, deform and effect decide, from the pass and
 * a running counter, which block of the script acts. sys_keyframe_step works apart from this, on
 * the caller's KeyframeStep.
 */
#include "engine/motion/keyframe.h"

#include "engine/core/events.h"

#include <algorithm>

bool keyframe() {
    EngineObject* e = sys_engine();
    if (!e) return false;
    // The counter starts at -1, so the first call is keyframe 0. In pass 1 only the second call
    // answers true. A script must reach its keyframe() calls in the same order in each pass, or
    // the numbering shifts.
    e->keyframe_id += 1;
    return e->keyframe_current == e->keyframe_id;
}

bool deform() {
    EngineObject* e = sys_engine();
    return e && e->keyframe_current == keyframe_setup_pass;
}

bool effect() { return deform(); }

bool sys_keyframe_is_script(const plat::Value& script) {
    return script.is_number() && script.num() >= 0 && plat::script_exists(script);
}

EngineObject* sys_keyframe_start(const plat::Value& script, double loop) {
    EngineObject* e = sys_engine();
    if (!e || !sys_keyframe_is_script(script)) return nullptr;
    // Loops may start during a skip; one-shots may not.
    if (loop <= 0.5 && sys_event_skip()) return nullptr;
    return e;
}

int sys_keyframe_run(EngineObject* e, const plat::Value& script, int pass) {
    e->keyframe_count = 0;
    e->keyframe_id = -1;
    e->keyframe_current = pass;
    if (sys_keyframe_is_script(script)) plat::script_call(script);
    // Stores the last index, not the number: three keyframe() calls leave 2 and return 3. A script
    // without any returns 1, so callers can divide by the result.
    e->keyframe_count = e->keyframe_id;
    return std::max(1, e->keyframe_count + 1);
}

int sys_keyframe_count(EngineObject* e, const plat::Value& script) {
    // This executes the script, so inputs it reads must be set beforehand.
    return sys_keyframe_run(e, script, keyframe_count_pass);
}

void sys_keyframe_inputs_row(EngineObject* e, plat::Handle table, int row) {
    auto num = [&](int col) { return plat::grid_get(table, col, row).num(); };
    e->input_width = num(ent_width);
    e->input_height = num(ent_height);
    e->input_x = num(ent_x);
    e->input_y = num(ent_y);
    e->input_xscale = num(ent_xscale) * num(ent_offset_xscale);
    e->input_yscale = num(ent_yscale) * num(ent_offset_yscale);
    e->input_rot = num(ent_rot);
}

void sys_keyframe_rest_trans(EngineObject* e) {
    e->trans_left = e->trans_top = e->trans_width = e->trans_height = 0;
    e->trans_x = e->trans_y = 0;
    e->trans_xscale = e->trans_yscale = 1;
    e->trans_rot = 0;
    e->trans_alpha = 1;
    e->trans_ease = 0;
}

void sys_keyframe_rest_anim(EngineObject* e, double col1, double col2, double col3, double col4) {
    e->anim_x = e->anim_y = 0;
    e->anim_xscale = e->anim_yscale = 1;
    e->anim_rot = 0;
    e->anim_col1 = col1;
    e->anim_col2 = col2;
    e->anim_col3 = col3;
    e->anim_col4 = col4;
    e->anim_alpha = 1;
    e->anim_xoffset = e->anim_yoffset = 0;
    e->anim_ease = 0;
}

void sys_keyframe_rest_def(EngineObject* e) {
    e->def_width = 2;
    e->def_height = 4;
    // The outer vector is the point column, the inner one the point row.
    e->def_xpoint.assign(e->def_width, std::vector<double>(e->def_height, 0.0));
    e->def_ypoint.assign(e->def_width, std::vector<double>(e->def_height, 0.0));
    e->def_ease = 0;
}

void sys_keyframe_rest_ef(EngineObject* e, int var_count) {
    e->ef_var.assign(static_cast<size_t>(std::max(0, var_count)), plat::Value(0));
    e->ef_ease = 0;
}

KeyframeBoundary sys_keyframe_step(KeyframeStep& s, double delta, bool advance) {
    if (advance && s.timer <= s.share) s.timer += delta;
    // Reaching the share exactly is no boundary; the timer must pass it. One call crosses at most
    // one boundary, however large delta is.
    if (!(s.timer > s.share)) return KeyframeBoundary::none;
    s.timer = 0;  // the time beyond the share is dropped
    const int count = s.returning ? 1 : std::max(1, s.count);
    const int first = s.reverse ? count - 1 : 0;
    const int last = s.reverse ? 0 : count - 1;
    if (s.returning) s.index = 0;
    // The count can shrink under a running motion (a script reading the entity's size): an
    // index beyond it counts as the last keyframe, so the run still ends or loops.
    s.index = std::clamp(s.index, 0, count - 1);
    // With 3 keyframes, a reversed run goes 2, 1, 0, and a loop then jumps back to 2.
    if (s.index != last) {
        s.index += s.reverse ? -1 : 1;
        return KeyframeBoundary::next;
    }
    if (s.loop && !s.returning) {
        s.index = first;
        return KeyframeBoundary::next;
    }
    if (s.returning) {
        // A full timer makes the caller's timer / share ratio 1, the end of the return.
        s.timer = s.share;
        return KeyframeBoundary::ended;
    }
    return KeyframeBoundary::rest;
}
