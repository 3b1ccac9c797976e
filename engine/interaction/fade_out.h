#pragma once
// The fade to silence that ends a stop of audio entries and of text-beep sets: in the action's
// start step each target keeps its volume as the fade's start and its fade timer starts; each
// step after, a target's volume eases from its start to 0 over the duration, and a target whose
// fade is over is removed. The action completes with the last target removed, or at once when
// there is none. Targets are found again every step (a removal renumbers the rows after it, so
// they come highest first). The engine pause holds the fade.
#include <vector>

#include "engine/core/config.h"
#include "engine/core/constants.h"
#include "engine/core/events.h"
#include "engine/core/table_row.h"
#include "engine/entity/entity_ops.h"

struct FadeOutColumns {
    int volume;
    int start_volume;
    int timer;
};

// `targets()` gives the rows, highest first; `row_of(row)` its TableRow; `apply(row, volume)`
// follows a volume set during the fade; `remove(row)` releases and deletes the row.
template <class Targets, class RowOf, class Apply, class Remove>
void fade_out_step(int action, const FadeOutColumns& c, double duration, double ease,
                   Targets targets, RowOf row_of, Apply apply, Remove remove) {
    if (action == action_start) {
        const std::vector<int> rows = targets();
        if (rows.empty()) {
            sys_action_term();
            return;
        }
        for (int row : rows) {
            const TableRow r = row_of(row);
            r.set(c.start_volume, r.num(c.volume));
            r.set(c.timer, tween_timer_start(duration));
        }
    }
    if (global.tavelo_pause == 1) return;
    const std::vector<int> rows = targets();
    if (rows.empty()) {
        sys_action_term();
        return;
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        const TableRow r = row_of(rows[i]);
        const TweenStep s = tween_step(r, c.timer, duration, ease);
        if (s.state == tween_running) {
            const double v = r.num(c.start_volume) * (1 - s.t);
            r.set(c.volume, v);
            apply(r, v);
            continue;
        }
        remove(rows[i]);
        if (i + 1 == rows.size()) sys_action_term();
    }
}
