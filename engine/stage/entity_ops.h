#pragma once
// Building blocks shared by the entity operations of every visible kind: the walk over one
// entity or all of them, the timed tween of the modifies, replaces and shader fades, corner
// colour mixing and the release of a row's resources. Each kind (scenes in
// engine/stage/scene.h) builds its fifteen operations from these.
#include <vector>

#include "engine/core/table_row.h"
#include "platform/containers.h"
#include "platform/value.h"

// Rows an operation visits: with id_all every row from the table's last down to row 0, else the
// one row the entity lookup finds for the id and entity type. Empty when the table does not
// exist or nothing matches. Resolved afresh by every set-up and per-step run.
std::vector<int> entity_walk(plat::Handle table, const plat::Value& id, int type);

// The timer rule of a timed action. The set-up stores 0, or -1 (the instant marker) when the
// duration is 0 or less.
double tween_timer_start(double duration);

// One per-step run of a timed action on one row's timer column:
//  - tween_done: the row reached its end in an earlier step; nothing is to change;
//  - tween_running: the timer advanced; `t` is the eased, unclamped time;
//  - tween_ended: the row ends in this step; the timer now holds its end value.
// The timer advances by action_delta, or jumps to the end under the action-skip flag. An
// instant action (timer -1) ends at its first run whatever its duration, also one below -1.
enum TweenState { tween_done = 0, tween_running = 1, tween_ended = 2 };
struct TweenStep {
    TweenState state = tween_done;
    double t = 0;
};
TweenStep tween_step(const TableRow& row, int timer_col, double duration, double ease);

// The colour a cell holds as the renderers see it: only the low 24 bits count (-1 is white).
int colour_bits(const plat::Value& colour);
// Mix of two colours channel by channel, the amount clamped to 0..1.
int colour_mix(const plat::Value& from, const plat::Value& to, double amount);

// Frees the surface a cell names, if it exists, and writes -1 into the cell.
void entity_free_surface(const TableRow& row, int col);
// Destroys the table a cell names, if it exists, and writes -1 into the cell.
void entity_destroy_grid(const TableRow& row, int col);
// Frees the deformation surfaces and destroys the point grid and the three uniform tables.
void entity_release_motion(const TableRow& row);

constexpr int origin_centre = -1;  // origin codes: half the size
constexpr int origin_end = -2;     // the full size
// Origin code (-1 centre, -2 far edge, else pixels) applied to a size.
double origin_from_code(double code, double size);
