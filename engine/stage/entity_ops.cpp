/*
 * Provides the row lookup, timing, colour and clean-up steps that entity operations are assembled
 * from. An operation gets its rows from entity_walk, starts a timer cell with tween_timer_start
 * and calls tween_step once per step until it reports the end. All lasting state sits in the table
 * rows, so nothing is carried here between calls. The release functions mark each cell with -1, so
 * a repeated release finds nothing to free.
 */
#include "engine/stage/entity_ops.h"

#include <algorithm>

#include "engine/core/columns.h"
#include "engine/core/constants.h"
#include "engine/core/engine_object.h"
#include "engine/core/events.h"
#include "engine/core/queries.h"
#include "engine/motion/ease.h"
#include "platform/draw.h"

std::vector<int> entity_walk(plat::Handle table, const plat::Value& id, int type) {
    std::vector<int> rows;
    if (!plat::grid_exists(table)) return rows;
    if (id.is_number() && id.num() == id_all) {
        // Going from the end lets a caller delete the current row without shifting those still to
        // be visited.
        for (int r = plat::grid_height(table) - 1; r >= 0; --r) rows.push_back(r);
        return rows;
    }
    const plat::Value found = tavelo_get_index(id, type);
    if (found.is_number() && found.as_int() >= 0 && found.as_int() < plat::grid_height(table))
        rows.push_back(found.as_int());
    return rows;
}

double tween_timer_start(double duration) { return duration > 0 ? 0 : -1; }

TweenStep tween_step(const TableRow& row, int timer_col, double duration, double ease) {
    double timer = row.num(timer_col);
    // At its end: the timer holds the duration (0 for an instant action).
    if (timer >= 0 && timer >= duration) return {};
    EngineObject* e = sys_engine();
    timer = sys_action_skip() ? duration : timer + (e ? e->action_delta : 0);
    // An instant action at timer -1 with duration 0 ends here and stores 0; the next call sees 0
    // >= 0 and reports done.
    if (timer < 0 || timer >= duration) {
        row.set(timer_col, std::max(duration, 0.0));
        return {tween_ended, 1};
    }
    row.set(timer_col, timer);
    // A timer of 0.5 with duration 2 passes 0.25 to the easing.
    return {tween_running, interp(0, 1, timer / duration, ease)};
}

int colour_bits(const plat::Value& colour) {
    const double v = colour.num();
    // Whole 32-bit pattern first, so that negative codes keep their low bits (-1 is white).
    const long long n = static_cast<long long>(v);
    return static_cast<int>(n & 0xFFFFFF);
}

int colour_mix(const plat::Value& from, const plat::Value& to, double amount) {
    return plat::merge_colour(colour_bits(from), colour_bits(to), std::clamp(amount, 0.0, 1.0));
}

void entity_free_surface(const TableRow& row, int col) {
    const plat::Value& v = row.get(col);
    // Surface handles count from above 0, whereas entity_destroy_grid also accepts 0.
    if (v.is_number() && v.num() > 0 && plat::surface_exists(v.as_int()))
        plat::surface_free(v.as_int());
    row.set(col, -1);
}

void entity_destroy_grid(const TableRow& row, int col) {
    const plat::Value& v = row.get(col);
    if (v.is_number() && v.num() >= 0 && plat::grid_exists(v.as_int()))
        plat::grid_destroy(v.as_int());
    row.set(col, -1);
}

void entity_release_motion(const TableRow& row) {
    entity_free_surface(row, ent_def_surf);
    entity_free_surface(row, ent_def_fade_surf);
    entity_destroy_grid(row, ent_def_points);
    entity_destroy_grid(row, ent_shader_floats);
    entity_destroy_grid(row, ent_shader_matrices);
    entity_destroy_grid(row, ent_shader_samplers);
}

double origin_from_code(double code, double size) {
    // For a size of 64, the centre code gives 32 and the end code 64; other values, negative ones
    // included, pass through as pixels.
    if (code == origin_centre) return size * 0.5;
    if (code == origin_end) return size;
    return code;
}
