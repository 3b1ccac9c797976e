#include "engine/motion/anim.h"

#include <algorithm>

#include "engine/core/events.h"
#include "engine/core/table_row.h"
#include "engine/motion/ease.h"
#include "engine/motion/keyframe.h"
#include "platform/draw.h"

namespace {

enum class AnimKind { sprite, text, camera };

AnimKind kind_of(const EngineObject* e, plat::Handle table) {
    if (table == e->ds_text || table == e->ds_label) return AnimKind::text;
    if (table == e->ds_perspective) return AnimKind::camera;
    return AnimKind::sprite;
}

using Row = TableRow;

bool row_valid(plat::Handle table, int row) { return table_row_valid(table, row); }

// The colours the animation currently shows: sprite kinds in their own colours, texts and
// labels in the tint of their finished surface.
int current_col_column(AnimKind k) { return k == AnimKind::text ? ent_anim_col1 : ent_col1; }

// Start values := current values (a keyframe boundary, a restart while running, a stop).
void starts_from_current(const Row& r, AnimKind k) {
    r.set(ent_anim_start_x, r.num(ent_anim_x));
    r.set(ent_anim_start_y, r.num(ent_anim_y));
    r.set(ent_anim_start_xscale, r.num(ent_anim_xscale));
    r.set(ent_anim_start_yscale, r.num(ent_anim_yscale));
    r.set(ent_anim_start_rot, r.num(ent_anim_rot));
    r.set(ent_anim_start_alpha, r.num(ent_anim_alpha));
    const int cur = current_col_column(k);
    for (int i = 0; i < 4; ++i) r.set(ent_anim_start_col1 + i, r.num(cur + i));
    if (k == AnimKind::camera) {
        r.set(ent_per_anim_start_xoffset, r.num(ent_per_anim_xoffset));
        r.set(ent_per_anim_start_yoffset, r.num(ent_per_anim_yoffset));
    }
}

// Sets up a run as every run goes: outputs at rest (the row's base colours; white for texts and
// labels), inputs from the row. A counting pass needs the inputs too, since code outside the
// blocks (a loop that declares a keyframe per so many pixels) may read them.
void prepare_run(EngineObject* e, const Row& r, AnimKind k) {
    if (k == AnimKind::text)
        sys_keyframe_rest_anim(e, colour_white, colour_white, colour_white, colour_white);
    else
        sys_keyframe_rest_anim(e, r.num(ent_anim_base_col1), r.num(ent_anim_base_col2),
                               r.num(ent_anim_base_col3), r.num(ent_anim_base_col4));
    sys_keyframe_inputs_row(e, r.table, r.row);
}

// The number of keyframes the script declares for this row.
int count_keyframes(EngineObject* e, const Row& r, AnimKind k, const plat::Value& script) {
    prepare_run(e, r, k);
    return sys_keyframe_count(e, script);
}

KeyframeStep step_of(const Row& r, int count) {
    KeyframeStep s;
    s.index = static_cast<int>(r.num(ent_anim_keyframe));
    s.count = count;
    s.timer = r.num(ent_anim_timer);
    s.loop = r.num(ent_anim_loop) > 0.5;
    s.reverse = r.num(ent_anim_reverse) > 0.5;
    s.returning = r.get(ent_anim_script) == plat::Value(motion_return_to_rest);
    return s;
}

}  // namespace

void sys_anim_init(plat::Handle table, int row, const plat::Value& script, double duration,
                   double loop, double reverse, double ease) {
    EngineObject* e = sys_keyframe_start(script, loop);
    if (!e || !row_valid(table, row)) return;
    const bool looping = loop > 0.5;

    const Row r{table, row};
    const AnimKind k = kind_of(e, table);
    const plat::Value& state = r.get(ent_anim_script);
    if (sys_keyframe_is_script(state)) {
        // Restart while running: carry on from the values shown now, keep the base colours.
        starts_from_current(r, k);
    } else {
        r.set(ent_anim_start_x, 0);
        r.set(ent_anim_start_y, 0);
        r.set(ent_anim_start_xscale, 1);
        r.set(ent_anim_start_yscale, 1);
        r.set(ent_anim_start_rot, 0);
        r.set(ent_anim_start_alpha, 1);
        if (state == plat::Value(motion_return_to_rest)) {
            // Still easing back to rest: columns 89-92 hold the true base colours (or, on
            // texts, the tint shown now), so they stay, and the colours shown now are only
            // where the new run starts from. Taking them as the base would make a half-eased
            // tint the entity's colour for good.
            const int cur = current_col_column(k);
            for (int i = 0; i < 4; ++i) r.set(ent_anim_start_col1 + i, r.num(cur + i));
        } else {
            for (int i = 0; i < 4; ++i) {
                double base = k == AnimKind::text ? colour_white : r.num(ent_col1 + i);
                r.set(ent_anim_base_col1 + i, base);
                r.set(ent_anim_start_col1 + i, base);
            }
        }
        if (k == AnimKind::camera) {
            r.set(ent_per_anim_start_xoffset, 0);
            r.set(ent_per_anim_start_yoffset, 0);
        }
    }

    r.set(ent_anim_script, script);
    r.set(ent_anim_keyframe, 0);
    r.set(ent_anim_duration, std::max(0.01, duration));
    r.set(ent_anim_loop, looping ? 1 : 0);
    r.set(ent_anim_reverse, reverse > 0.5 ? 1 : 0);
    r.set(ent_anim_ease, ease);
    r.set(ent_anim_x, 0);
    r.set(ent_anim_y, 0);
    r.set(ent_anim_xscale, 1);
    r.set(ent_anim_yscale, 1);
    r.set(ent_anim_rot, 0);
    r.set(ent_anim_alpha, 1);
    r.set(ent_anim_timer, 0);
    if (reverse > 0.5) r.set(ent_anim_keyframe, count_keyframes(e, r, k, script) - 1);
}

int sys_anim_perform(plat::Handle table, int row) {
    EngineObject* e = sys_engine();
    if (!e || !row_valid(table, row)) return 0;
    const Row r{table, row};
    const plat::Value script = r.get(ent_anim_script);
    const bool returning = script == plat::Value(motion_return_to_rest);
    if (!returning && !sys_keyframe_is_script(script)) return 0;

    const AnimKind k = kind_of(e, table);
    prepare_run(e, r, k);
    int count = 1;
    double share = r.num(ent_anim_duration);
    if (!returning) {
        count = sys_keyframe_run(e, script, static_cast<int>(r.num(ent_anim_keyframe)));
        share = r.num(ent_anim_duration) / count;
    }
    const double script_ease = returning ? 0 : e->anim_ease;

    KeyframeStep s = step_of(r, count);
    s.share = share;
    const KeyframeBoundary b = sys_keyframe_step(s, e->action_delta, global.tavelo_pause == 0);
    int result = 1;
    if (b != KeyframeBoundary::none) starts_from_current(r, k);
    if (b == KeyframeBoundary::rest) {
        r.set(ent_anim_script, motion_return_to_rest);
        s.index = 0;
        r.set(ent_anim_duration, r.num(ent_anim_duration) / count);
    } else if (b == KeyframeBoundary::ended) {
        r.set(ent_anim_script, motion_idle);
        result = 0;
    }
    r.set(ent_anim_keyframe, s.index);
    r.set(ent_anim_timer, s.timer);

    const double override_ease = r.num(ent_anim_ease);
    const double ease = override_ease > 0 ? override_ease : script_ease;
    const double amount = interp(0, 1, s.share > 0 ? s.timer / s.share : 1, ease);
    const double camount = std::clamp(amount, 0.0, 1.0);
    auto tween = [&](int cur, int start, double target) {
        const double from = r.num(start);
        r.set(cur, from + (target - from) * amount);
    };
    tween(ent_anim_x, ent_anim_start_x, e->anim_x);
    tween(ent_anim_y, ent_anim_start_y, e->anim_y);
    tween(ent_anim_xscale, ent_anim_start_xscale, e->anim_xscale);
    tween(ent_anim_yscale, ent_anim_start_yscale, e->anim_yscale);
    tween(ent_anim_rot, ent_anim_start_rot, e->anim_rot);
    tween(ent_anim_alpha, ent_anim_start_alpha, e->anim_alpha);
    if (k == AnimKind::camera) {
        tween(ent_per_anim_xoffset, ent_per_anim_start_xoffset, e->anim_xoffset);
        tween(ent_per_anim_yoffset, ent_per_anim_start_yoffset, e->anim_yoffset);
    }
    const double targets[4] = {e->anim_col1, e->anim_col2, e->anim_col3, e->anim_col4};
    const int cur = current_col_column(k);
    for (int i = 0; i < 4; ++i) {
        // The ends are written as they are, so a base colour comes back exactly (a stored -1,
        // which draws white, stays -1).
        const double from = r.num(ent_anim_start_col1 + i);
        if (camount >= 1) r.set(cur + i, targets[i]);
        else if (camount <= 0) r.set(cur + i, from);
        else r.set(cur + i, plat::merge_colour(static_cast<int>(from), static_cast<int>(targets[i]),
                                               camount));
    }
    return result;
}

void sys_anim_term(plat::Handle table, int row) {
    EngineObject* e = sys_engine();
    if (!e || !row_valid(table, row)) return;
    const Row r{table, row};
    const plat::Value script = r.get(ent_anim_script);
    if (!sys_keyframe_is_script(script)) return;
    const AnimKind k = kind_of(e, table);
    const int count = count_keyframes(e, r, k, script);
    const double share = r.num(ent_anim_duration) / count;
    r.set(ent_anim_keyframe, 0);
    r.set(ent_anim_duration, share);
    r.set(ent_anim_timer, sys_event_skip() ? share : 0);
    r.set(ent_anim_loop, 0);
    starts_from_current(r, k);
    r.set(ent_anim_script, motion_return_to_rest);
}
