// Text beeps: the eight story actions on ds_vox. The rows are read by the typewriter, which
// plays the beeps; what is here makes, eases, cross-fades, mutes and removes the sets.
//
// Modify, replace and stop find their targets again every step while their event runs, so a set
// that turns up later is taken up too; the core counts each action's completion once.
#include "engine/interaction/vox.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/core/columns.h"
#include "engine/core/config.h"
#include "engine/core/constants.h"
#include "engine/core/engine_object.h"
#include "engine/core/events.h"
#include "engine/core/table_row.h"
#include "engine/core/utilities.h"
#include "engine/entity/entity_ops.h"
#include "engine/interaction/fade_out.h"
#include "platform/audio.h"

namespace {

// Zero passes, so a silent set is legal; negative, infinite and NaN values do not.
bool usable(double v) { return std::isfinite(v) && v >= 0; }
// A bad duration becomes 0 instead of refusing the action, unlike a bad pitch or volume.
double seconds(double v) { return std::isfinite(v) && v > 0 ? v : 0; }
double curve(double v) { return std::isfinite(v) ? v : 1; }

// A sound as a list holds it: the asset number of a name that names one, else as given (the
// typewriter passes over what names no asset).
plat::Value sound_value(const plat::Value& v) {
    // Adding and removing both go through this conversion, so a sound added by name can be removed
    // by its number and the other way round. Text that finds no asset stays text and still matches
    // itself.
    if (v.is_text()) {
        const int snd = plat::sound_find(v.text());
        if (snd >= 1) return snd;
    }
    return v;
}

// The list a cell holds, made (and stored) when it holds none.
plat::Handle list_at(const TableRow& r, int col) {
    const plat::Value& v = r.get(col);
    // The -1 that free_list leaves counts as no list, so the next call makes a fresh one.
    if (v.is_number() && plat::list_exists(v.as_int())) return v.as_int();
    const plat::Handle l = plat::list_create();
    r.set(col, l);
    return l;
}

void free_list(const TableRow& r, int col) {
    const plat::Value& v = r.get(col);
    if (v.is_number() && plat::list_exists(v.as_int())) plat::list_destroy(v.as_int());
    // Overwriting the handle keeps a later release of the row from destroying the same list twice.
    r.set(col, -1);
}

// The action's phase; action_idle also without an engine object.
int begin(EngineObject*& e) {
    e = sys_engine();
    // A null engine object always comes back as action_idle, so a caller that returns on idle may
    // use e without a check of its own.
    return e ? sys_action_init() : action_idle;
}

std::vector<int> targets(EngineObject& e, const plat::Value& id) {
    return entity_walk(e.ds_vox, id, tavelo_type_vox);
}

TableRow row_of(EngineObject& e, int row) { return TableRow{e.ds_vox, row}; }

// An action done in its start step: applies `fn` to every target, then completes.
template <class F>
void at_once(const plat::Value& id, F fn) {
    EngineObject* e = nullptr;
    if (begin(e) != action_start) return;
    // The row numbers are gathered before the loop, so fn must not delete or move rows. An id
    // without targets runs no loop and still completes.
    for (int row : targets(*e, id)) fn(row_of(*e, row));
    sys_action_term();
}

}  // namespace

void sys_vox_add(plat::Handle table, int row, const VoxSounds& sounds) {
    if (!table_row_valid(table, row, vox_sounds)) return;
    const plat::Handle l = list_at(TableRow{table, row}, vox_sounds);
    // Appends without looking for duplicates, so a sound given twice is held twice.
    for (const plat::Value& s : sounds.sounds) plat::list_add(l, sound_value(s));
}

void tavelo_vox_seed(double seed) {
    // Whole seeds as they are; anything else (a fraction, a huge or non-finite number) by its
    // bit pattern.
    std::uint64_t s = 0;
    // The range tests come before the cast because converting a double outside the target range is
    // undefined. A seed of 42 becomes 42, while 0.5 takes the branch that copies its bits.
    if (std::isfinite(seed) && seed >= 0 && seed < 9.0e18 && seed == std::floor(seed))
        s = static_cast<std::uint64_t>(seed);
    else
        std::memcpy(&s, &seed, sizeof s);
    global.vox_random.seed_with(s);
}

void tavelo_vox_play(const plat::Value& id, const VoxSounds& sounds, double pitch_min,
                     double pitch_max, double volume) {
    EngineObject* e = nullptr;
    if (begin(e) != action_start) return;
    // Bad values only skip the append; the action still completes below, so the event does not
    // wait on it.
    if (usable(pitch_min) && usable(pitch_max) && usable(volume)) {
        const int row = sys_grid_append(e->ds_vox);
        const TableRow r = row_of(*e, row);
        r.set(vox_id, id);
        r.set(vox_muted, 0);
        // list_at accepts whatever existing list the cell names, so the row gets its own before
        // sys_vox_add reads the cell.
        r.set(vox_sounds, plat::list_create());
        r.set(vox_pitch_min, pitch_min);
        r.set(vox_pitch_max, pitch_max);
        r.set(vox_volume, volume);
        sys_vox_add(e->ds_vox, row, sounds);
        // No old list and a weight of 1 is the resting state outside a cross-fade, the same one
        // tavelo_vox_replace returns to.
        r.set(vox_old_sounds, -1);
        r.set(vox_cross_weight, 1);
    }
    sys_action_term();
}

void tavelo_vox_modify(const plat::Value& id, double pitch_min, double pitch_max, double volume,
                       double duration, double ease) {
    EngineObject* e = nullptr;
    const int a = begin(e);
    if (a == action_idle) return;
    duration = seconds(duration);
    ease = curve(ease);
    if (a == action_start) {
        const std::vector<int> rows = targets(*e, id);
        if (rows.empty() || !usable(pitch_min) || !usable(pitch_max) || !usable(volume)) {
            sys_action_term();
            return;
        }
        for (int row : rows) {
            const TableRow r = row_of(*e, row);
            // The tween measures from these fixed copies. Reading the live columns instead would
            // compound the easing from step to step.
            r.set(vox_start_pitch_min, r.num(vox_pitch_min));
            r.set(vox_start_pitch_max, r.num(vox_pitch_max));
            r.set(vox_start_volume, r.num(vox_volume));
            r.set(vox_modify_timer, tween_timer_start(duration));
        }
    }
    // The start step falls through to here, so the first tween step belongs to the same call. A
    // pause returns before the timers are touched.
    if (global.tavelo_pause == 1 || !usable(pitch_min) || !usable(pitch_max) || !usable(volume))
        return;
    const std::vector<int> rows = targets(*e, id);
    if (rows.empty()) {
        sys_action_term();  // every target went meanwhile
        return;
    }
    const int cols[3] = {vox_pitch_min, vox_pitch_max, vox_volume};
    const int starts[3] = {vox_start_pitch_min, vox_start_pitch_max, vox_start_volume};
    const double to[3] = {pitch_min, pitch_max, volume};
    for (size_t i = 0; i < rows.size(); ++i) {
        const TableRow r = row_of(*e, rows[i]);
        const TweenStep s = tween_step(r, vox_modify_timer, duration, ease);
        // A row whose tween was over before this step is not written again.
        if (s.state == tween_done) continue;
        const bool end = s.state == tween_ended;
        for (int k = 0; k < 3; ++k) {
            const double from = r.num(starts[k]);
            // The last step writes the target itself, so rounding cannot leave it slightly off.
            // Before that, a volume going from 1 to 0.2 stands at 1 + (0.2 - 1) * 0.5 = 0.6 when
            // s.t is 0.5.
            r.set(cols[k], end ? to[k] : from + (to[k] - from) * s.t);
        }
        if (end && i + 1 == rows.size()) sys_action_term();
    }
}

void tavelo_vox_replace(const plat::Value& id, const VoxSounds& sounds, double duration,
                        double ease) {
    EngineObject* e = nullptr;
    const int a = begin(e);
    if (a == action_idle) return;
    duration = seconds(duration);
    ease = curve(ease);
    // id_all yields an empty list and so takes the same path as an unknown id. Of several matches
    // only the first is used.
    const std::vector<int> found = entity_is_all(id) ? std::vector<int>{} : targets(*e, id);
    if (a == action_start) {
        if (found.empty()) {
            sys_action_term();
            return;
        }
        const TableRow r = row_of(*e, found[0]);
        const plat::Handle old = list_at(r, vox_old_sounds);
        const plat::Handle now = list_at(r, vox_sounds);
        // The old list is not emptied first: if a cross-fade is still running with 1 and 2 in it
        // and the set now holds 3, the old list becomes 1, 2, 3 and they fade together. The copy
        // must come before the clear, which empties the current list but keeps its handle in the
        // cell.
        for (int i = 0; i < plat::list_size(now); ++i) plat::list_add(old, plat::list_get(now, i));
        plat::list_clear(now);
        sys_vox_add(e->ds_vox, found[0], sounds);
        // The weight is the new sounds' share and rises from 0 to 1.
        r.set(vox_cross_weight, 0);
        r.set(vox_cross_timer, tween_timer_start(duration));
    }
    if (global.tavelo_pause == 1) return;
    if (found.empty()) {
        sys_action_term();
        return;
    }
    const TableRow r = row_of(*e, found[0]);
    const TweenStep s = tween_step(r, vox_cross_timer, duration, ease);
    if (s.state == tween_done) return;
    if (s.state == tween_running) {
        r.set(vox_cross_weight, s.t);
        return;
    }
    r.set(vox_cross_weight, 1);
    // Frees the old list and leaves -1, so the row is ready for another replace.
    free_list(r, vox_old_sounds);
    sys_action_term();
}

void tavelo_vox_add(const plat::Value& id, const VoxSounds& sounds) {
    at_once(id, [&](const TableRow& r) { sys_vox_add(r.table, r.row, sounds); });
}

void tavelo_vox_remove(const plat::Value& id, const VoxSounds& sounds) {
    at_once(id, [&](const TableRow& r) {
        const plat::Handle l = list_at(r, vox_sounds);
        for (const plat::Value& s : sounds.sounds) {
            // One entry goes for each time a sound is named: from 5, 7, 5, naming 5 once leaves a
            // single 5 and naming it twice leaves just 7. A sound that is not in the list is
            // passed over.
            const int at = plat::list_find(l, sound_value(s));
            if (at >= 0) plat::list_delete(l, at);
        }
    });
}

void tavelo_vox_pause(const plat::Value& id) {
    // Only the flag changes. Sounds, pitches and volume stay, and a running modify or replace goes
    // on easing while the set is muted.
    at_once(id, [](const TableRow& r) { r.set(vox_muted, 1); });
}

void tavelo_vox_resume(const plat::Value& id) {
    at_once(id, [](const TableRow& r) { r.set(vox_muted, 0); });
}

void tavelo_vox_stop(const plat::Value& id, double duration, double ease) {
    EngineObject* e = nullptr;
    const int a = begin(e);
    if (a == action_idle) return;
    duration = seconds(duration);
    ease = curve(ease);
    // The fade keeps its own timer but shares vox_start_volume with tavelo_vox_modify. Targets and
    // rows are handed over as callbacks that read e->ds_vox when called, because the removal
    // callback may change it.
    fade_out_step(
        a, {vox_volume, vox_start_volume, vox_fade_timer}, duration, ease,
        [&] { return targets(*e, id); }, [&](int row) { return row_of(*e, row); },
        [](const TableRow&, double) {},
        [&](int row) {
            const TableRow r = row_of(*e, row);
            // Both lists go before the row does, since the row holds their handles and its number
            // may mean another row after the delete.
            free_list(r, vox_sounds);
            free_list(r, vox_old_sounds);
            // The returned handle must be stored, as later lookups go through e->ds_vox.
            e->ds_vox = sys_grid_delete(e->ds_vox, row);
        });
}
