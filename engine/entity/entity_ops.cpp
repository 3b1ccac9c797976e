/*
 * Carries out the operations that entity kinds share on the rows of an entity table: create,
 * modify, animate, deform, shade, replace and destroy. A timed operation is written to be called
 * repeatedly: its start branch saves start values and sets a timer in the row, and the part below
 * advances that timer and completes the action with sys_action_term at the end. Rows are looked up
 * afresh on each call, since sorting and deletion renumber them. A pause holds the advance but not
 * the start branch.
 */
#include "engine/entity/entity_ops.h"

#include <algorithm>

#include "engine/core/columns.h"
#include "engine/core/config.h"
#include "engine/core/constants.h"
#include "engine/core/engine_object.h"
#include "engine/core/events.h"
#include "engine/core/geometry.h"
#include "engine/core/owned_cells.h"
#include "engine/core/queries.h"
#include "engine/core/utilities.h"
#include "engine/motion/anim.h"
#include "engine/motion/deform.h"
#include "engine/motion/shader_uniforms.h"
#include "engine/motion/transition.h"
#include "engine/motion/ease.h"
#include "platform/draw.h"

// Lists the rows an id addresses. For id_all they run from last to first, so a caller that deletes
// as it goes does not shift the rows still to come. An id that is not found, or a found row
// outside the table, gives an empty list, which the timed operations take as the end of their
// action.
std::vector<int> entity_walk(plat::Handle table, const plat::Value& id, int type) {
    std::vector<int> rows;
    if (!plat::grid_exists(table)) return rows;
    if (id.is_number() && id.num() == id_all) {
        for (int r = plat::grid_height(table) - 1; r >= 0; --r) rows.push_back(r);
        return rows;
    }
    const plat::Value found = tavelo_get_index(id, type);
    if (found.is_number() && found.as_int() >= 0 && found.as_int() < plat::grid_height(table))
        rows.push_back(found.as_int());
    return rows;
}

// The timer counts from 0 up to the duration. Without a duration it starts at -1, because 0
// against a duration of 0 would already count as finished and the end values would not be written.
double tween_timer_start(double duration) { return duration > 0 ? 0 : -1; }

// Advances one timer cell and answers the eased progress. The call that reaches the duration
// reports tween_ended and stores the duration, so later calls leave at the first test. With a
// duration of 2 and an action_delta of 0.5 the timer reads 0.5, 1 and 1.5 while running and ends
// at 2.
TweenStep tween_step(const TableRow& row, int timer_col, double duration, double ease) {
    double timer = row.num(timer_col);
    // At its end: the timer holds the duration (0 for an instant action).
    if (timer >= 0 && timer >= duration) return {};
    EngineObject* e = sys_engine();
    // A skip puts the timer at the duration, so the end values are written by the same path as in
    // a normal ending.
    timer = sys_action_skip() ? duration : timer + (e ? e->action_delta : 0);
    // The test below 0 catches the instant action: -1 plus a small step is still negative and ends
    // at once. If the step is larger, the second test ends it, since the duration is 0 or less.
    if (timer < 0 || timer >= duration) {
        row.set(timer_col, std::max(duration, 0.0));
        return {tween_ended, 1};
    }
    row.set(timer_col, timer);
    // Only a timer from 0 up to just under the duration gets here, so the divisor is above 0.
    return {tween_running, interp(0, 1, timer / duration, ease)};
}

int colour_bits(const plat::Value& colour) {
    const double v = colour.num();
    // Whole 32-bit pattern first, so that negative codes keep their low bits (-1 is white).
    const long long n = static_cast<long long>(v);
    return static_cast<int>(n & 0xFFFFFF);
}

// The clamp holds the mix between the two colours even if the eased progress leaves 0 to 1.
// Positions and alpha in modify are not clamped and would follow it.
int colour_mix(const plat::Value& from, const plat::Value& to, double amount) {
    return plat::merge_colour(colour_bits(from), colour_bits(to), std::clamp(amount, 0.0, 1.0));
}

void entity_free_surface(const TableRow& row, int col) {
    sys_release_cell(row, {col, Owned::surface});
}

void entity_destroy_grid(const TableRow& row, int col) { sys_release_cell(row, {col, Owned::grid}); }

void entity_release_motion(const TableRow& row) { sys_release_motion_cells(row); }

// A code other than the two named ones is the origin itself and passes through. With a size of
// 200, origin_centre gives 100 and origin_end 200.
double origin_from_code(double code, double size) {
    if (code == origin_centre) return size * 0.5;
    if (code == origin_end) return size;
    return code;
}

// ---- The shared operations ----

namespace {

using plat::Value;

bool paused() { return global.tavelo_pause == 1; }

EntityRows rows_of(const EntityPick& pick, EngineObject& e) { return pick.find(e); }

// Selects which part of Targets a modify writes: form_style leaves out position, depth, scale and
// rotation, form_pos leaves out colours and alpha, and form_ext writes both parts.
enum Form { form_ext, form_style, form_pos };

// Target values of one modify call. Fields that the form does not cover keep these defaults and do
// not reach the rows.
struct Targets {
    double x = 0, y = 0, z = 0, xscale = 1, yscale = 1, rot = 0;
    Value col[4] = {colour_white, colour_white, colour_white, colour_white};
    double alpha = 1;
};

// Shared body of the three timed modifies. The starting call copies the present values into the
// start cells and sets the timer; that call and the later ones ease from the saved values to the
// targets. Easing from the current value instead would compound from step to step.
void modify(const EntityPick& pick, Form form, const Targets& to, double duration, double ease,
            const EntityModifyKind& kind = {}) {
    EngineObject* e = sys_engine();
    if (!e) return;
    const int a = sys_action_init();
    if (a == action_idle || sys_action_done()) return;
    const bool moves = form != form_style;
    const bool tints = form != form_pos;
    if (a == action_start) {
        const EntityRows at = rows_of(pick, *e);
        // An action over no rows is completed here, because no row would be left to reach its end
        // and complete it.
        if (at.empty()) {
            sys_action_term();
            return;
        }
        bool depth_changed = false;
        for (int r : at.rows) {
            const TableRow row{at.table, r};
            // The start cells are five in a run, while the live ones have a gap: i from 0 to 4
            // reads ent_x plus 0, 1, 3, 4 and 5. The order must match the cols array further down,
            // which pairs start cell k with x, y, the two scales and the rotation.
            if (moves)
                for (int i = 0; i < 5; ++i) row.set(ent_start_x + i, row.get(ent_x + i + (i >= 2)));
            if (moves && kind.from_drawn) {
                // The move starts where the entity was drawn last, relative to the view.
                row.set(ent_start_x, row.num(ent_drawn_x) - e->room_xoffset);
                row.set(ent_start_y, row.num(ent_drawn_y) - e->room_yoffset);
            }
            // One follow_pos among the two targets is enough to mark both cells from the start.
            // The step loop then leaves them alone until the ending step.
            if (moves && kind.follow && (to.x == follow_pos || to.y == follow_pos)) {
                row.set(ent_x, follow_pos);
                row.set(ent_y, follow_pos);
            }
            if (tints)
                for (int i = 0; i < 5; ++i) row.set(ent_start_col1 + i, row.get(ent_col1 + i));
            if (kind.start) kind.start(row);
            row.set(ent_modify_timer, tween_timer_start(duration));
            // A depth cell that holds no number counts as changed, whatever num would read from
            // it.
            if (moves && !(row.get(ent_z).is_number() && row.num(ent_z) == to.z)) {
                row.set(ent_z, to.z);
                depth_changed = true;
            }
        }
        // Depth is never tweened; a single entity's new depth re-sorts at once (a move at the
        // same depth leaves the order as it is), id_all keeps the order since every row takes
        // the same depth.
        if (depth_changed && !pick.all) sys_grid_sort_depth(at.table);
    }
    if (paused()) return;
    // The rows are looked up again because the depth sort, or changes since the last call, may
    // have moved them.
    const EntityRows at = rows_of(pick, *e);
    if (at.empty()) {
        sys_action_term();
        return;
    }
    for (size_t i = 0; i < at.rows.size(); ++i) {
        const TableRow row{at.table, at.rows[i]};
        // Each row gets its own copy of the colours, since resolve may rewrite them for that row
        // and the result must not carry over to the next.
        Value col[4] = {to.col[0], to.col[1], to.col[2], to.col[3]};
        if (tints && kind.resolve) kind.resolve(row, col);
        const TweenStep s = tween_step(row, ent_modify_timer, duration, ease);
        // A row that has ended is not written again, so a value set on it afterwards stays.
        if (s.state == tween_done) continue;
        const bool end = s.state == tween_ended;
        if (moves) {
            const double target[5] = {to.x, to.y, to.xscale, to.yscale, to.rot};
            const int cols[5] = {ent_x, ent_y, ent_xscale, ent_yscale, ent_rot};
            // A move into follow mode leaves the position to the entity followed.
            const bool follows = kind.follow && (to.x == follow_pos || to.y == follow_pos);
            // While following, k starts at 2 and leaves x and y out. On the ending step it starts
            // at 0 again, so the position targets, follow_pos included, are stored as given.
            for (int k = follows && !end ? 2 : 0; k < 5; ++k) {
                const double from = row.num(ent_start_x + k);
                // The ending step stores the target itself, free of rounding from the sum. Before
                // that, a move from 100 to 300 stands at 200 when s.t is 0.5.
                row.set(cols[k], end ? target[k] : from + (target[k] - from) * s.t);
            }
        }
        if (tints) {
            for (int k = 0; k < 4; ++k) {
                if (end) {
                    row.set(ent_col1 + k, col[k]);
                    // An animation of a sprite kind returns to the new colours.
                    if (kind.base_colours) row.set(ent_anim_base_col1 + k, col[k]);
                } else {
                    row.set(ent_col1 + k, colour_mix(row.get(ent_start_col1 + k), col[k], s.t));
                }
            }
            const double from = row.num(ent_start_alpha);
            row.set(ent_alpha, end ? to.alpha : from + (to.alpha - from) * s.t);
            // The hook runs after the shared colours and alpha are written, on the ending step
            // too, and gets the resolved colours of this row.
            if (kind.after) kind.after(row, s, col);
        }
        // The rows were started together with one duration, so the last one visited completes the
        // action, after the others have their end values.
        if (end && i + 1 == at.rows.size()) sys_action_term();
    }
}

enum Motion { motion_anim, motion_deform };

// Only sets the motion up: the action completes in the same call, also when no row was found, so a
// caller does not wait for the motion to finish. Nothing in this function advances it.
void motion_start(const EntityPick& pick, Motion m, const Value& script, double duration,
                  double loop, double reverse, double ease) {
    EngineObject* e = sys_engine();
    if (!e || sys_action_init() != action_start) return;
    const EntityRows at = rows_of(pick, *e);
    for (int r : at.rows) {
        if (m == motion_anim)
            sys_anim_init(at.table, r, script, duration, loop, reverse, ease);
        else
            sys_deform_init(at.table, r, script, duration, loop, reverse, ease);
    }
    sys_action_term();
}

// Works in one pass on the starting call, as motion_start does, and like it has no pause test.
void motion_stop(const EntityPick& pick, Motion m) {
    EngineObject* e = sys_engine();
    if (!e || sys_action_init() != action_start) return;
    const EntityRows at = rows_of(pick, *e);
    for (int r : at.rows) {
        if (m == motion_anim)
            sys_anim_term(at.table, r);
        else
            sys_deform_term(at.table, r);
    }
    sys_action_term();
}

// Puts a row into the final state of a fade. After a start the shader stays on at full amount;
// after a stop the row gives up its shader and releases the three grids that go with it.
void shader_end(const TableRow& row, bool start) {
    if (start) {
        row.set(ent_shader_amount, 1);
        return;
    }
    row.set(ent_shader, -1);
    entity_destroy_grid(row, ent_shader_floats);
    entity_destroy_grid(row, ent_shader_matrices);
    entity_destroy_grid(row, ent_shader_samplers);
}

// One body for both directions, with shader_end settling each row. A start is checked against the
// shader passed in; a stop ignores that argument and checks the shader held by the first row
// found.
void shader_fade(const EntityPick& pick, bool start, const Value& shader, double duration,
                 double ease) {
    EngineObject* e = sys_engine();
    if (!e) return;
    const int a = sys_action_init();
    if (a == action_idle || sys_action_done()) return;
    if (a == action_start) {
        const EntityRows at = rows_of(pick, *e);
        const bool usable =
            start ? shader_exists(shader) != 0
                  : !at.empty() &&
                        shader_exists(TableRow{at.table, at.rows.front()}.get(ent_shader));
        if (at.empty() || !usable) {
            sys_action_term();
            return;
        }
        for (int r : at.rows) {
            if (start) sys_shader_init(at.table, r, shader);
            // The fade has a timer cell of its own, so it can run beside a modify or a replace of
            // the same row.
            TableRow{at.table, r}.set(ent_shader_timer, tween_timer_start(duration));
        }
    }
    // A fade that completed (also one refused at its start, over a row whose own shader is
    // still usable) changes nothing more.
    if (sys_action_done()) return;
    if (paused()) return;
    const EntityRows at = rows_of(pick, *e);
    if (at.empty()) {
        sys_action_term();
        return;
    }
    if (!shader_exists(TableRow{at.table, at.rows.front()}.get(ent_shader))) {
        // The shader can no longer be used (the render level was raised): the fade cannot be
        // shown, so every row takes its end state and the action completes rather than wait.
        for (int r : at.rows) {
            const TableRow row{at.table, r};
            // Rows whose fade is already over are passed over. The others get the timer value
            // tween_step would have stored at the end, so a later step sees them as finished.
            if (row.num(ent_shader_timer) >= 0 && row.num(ent_shader_timer) >= duration) continue;
            row.set(ent_shader_timer, std::max(duration, 0.0));
            shader_end(row, start);
        }
        sys_action_term();
        return;
    }
    for (size_t i = 0; i < at.rows.size(); ++i) {
        const TableRow row{at.table, at.rows[i]};
        const TweenStep s = tween_step(row, ent_shader_timer, duration, ease);
        if (s.state == tween_done) continue;
        if (s.state == tween_running) {
            // At a progress of 0.25 a start shows the amount 0.25 and a stop 0.75.
            row.set(ent_shader_amount, start ? s.t : 1 - s.t);
            continue;
        }
        shader_end(row, start);
        if (i + 1 == at.rows.size()) sys_action_term();
    }
}

}  // namespace

bool entity_is_all(const Value& id) { return id.is_number() && id.num() == id_all; }

// Captures by value which table, type and id an operation addresses, without looking anything up
// yet. The table is kept as a member pointer and read at each find, because deleting the last row
// replaces the table and a handle captured here would go stale.
EntityPick entity_pick(plat::Handle EngineObject::*table, int type, const Value& id) {
    EntityPick pick;
    pick.all = entity_is_all(id);
    pick.find = [table, type, id](EngineObject& e) {
        EntityRows at;
        // Comes before the handle and the rows are read, so the lookup sees whatever the settling
        // changed.
        if (table == &EngineObject::ds_text) sys_text_settle(e);
        at.table = e.*table;
        at.rows = entity_walk(at.table, id, type);
        // The display size is read together with the rows, so a replace that runs across a change
        // of size eases toward the factors for the new one.
        at.fit_w = global.display_width;
        at.fit_h = global.display_height;
        at.fit_w_init = global.display_width_init;
        at.fit_h_init = global.display_height_init;
        return at;
    };
    return pick;
}

void entity_modify_ext(const EntityPick& pick, double x, double y, double z, double xscale,
                       double yscale, double rot, const Value& col1, const Value& col2,
                       const Value& col3, const Value& col4, double alpha, double duration,
                       double ease, const EntityModifyKind& kind) {
    modify(pick, form_ext, {x, y, z, xscale, yscale, rot, {col1, col2, col3, col4}, alpha},
           duration, ease, kind);
}

void entity_modify_style(const EntityPick& pick, const Value& col1, const Value& col2,
                         const Value& col3, const Value& col4, double alpha, double duration,
                         double ease, const EntityModifyKind& kind) {
    Targets to;
    to.col[0] = col1;
    to.col[1] = col2;
    to.col[2] = col3;
    to.col[3] = col4;
    to.alpha = alpha;
    modify(pick, form_style, to, duration, ease, kind);
}

void entity_modify_pos(const EntityPick& pick, double x, double y, double z, double scale,
                       double rot, double duration, double ease, const EntityModifyKind& kind) {
    Targets to;
    to.x = x;
    to.y = y;
    to.z = z;
    to.xscale = to.yscale = scale;
    to.rot = rot;
    modify(pick, form_pos, to, duration, ease, kind);
}

// Writes the values at once and outside the action sequence: it neither starts nor completes an
// action and does not look at the pause. An id without a row changes nothing.
void entity_modify_direct(const EntityPick& pick, double x, double y, double z, double xscale,
                          double yscale, double rot) {
    EngineObject* e = sys_engine();
    if (!e) return;
    const EntityRows at = rows_of(pick, *e);
    bool resort = false;
    for (int r : at.rows) {
        const TableRow row{at.table, r};
        const int cols[5] = {ent_x, ent_y, ent_xscale, ent_yscale, ent_rot};
        const double to[5] = {x, y, xscale, yscale, rot};
        // The set values are also the start of a timed modify still running, which goes on
        // from them toward its own targets.
        for (int k = 0; k < 5; ++k) {
            row.set(cols[k], to[k]);
            row.set(ent_start_x + k, to[k]);
        }
        if (row.num(ent_z) != z) {
            row.set(ent_z, z);
            resort = !pick.all;
        }
    }
    // Sorting waits until the loop is over, since it would renumber the rows.
    if (resort) sys_grid_sort_depth(at.table);
}

void entity_anim_start(const EntityPick& pick, const Value& script, double duration, double loop,
                       double reverse, double ease) {
    motion_start(pick, motion_anim, script, duration, loop, reverse, ease);
}

void entity_anim_stop(const EntityPick& pick) { motion_stop(pick, motion_anim); }

void entity_deform_start(const EntityPick& pick, const Value& script, double duration,
                         double loop, double reverse, double ease) {
    motion_start(pick, motion_deform, script, duration, loop, reverse, ease);
}

void entity_deform_stop(const EntityPick& pick) { motion_stop(pick, motion_deform); }

void entity_shader_start(const EntityPick& pick, const Value& shader, double duration,
                         double ease) {
    shader_fade(pick, true, shader, duration, ease);
}

void entity_shader_stop(const EntityPick& pick, double duration, double ease) {
    shader_fade(pick, false, -1, duration, ease);
}

// Copies the row's image into its fade surface and answers false, with nothing changed, when there
// is no image surface. A fade surface left from an earlier replace is resized and used again;
// otherwise a new one is made, and its number is stored so that it can be freed later.
bool entity_copy_to_fade(const TableRow& row, int image_col) {
    const Value& image = row.get(image_col);
    if (!(image.is_number() && image.num() > 0 && plat::surface_exists(image.as_int())))
        return false;
    // A width or height of 0 is raised to 1, so the surface calls do not get an empty size.
    const int w = std::max(1, row.get(ent_width).as_int());
    const int h = std::max(1, row.get(ent_height).as_int());
    const Value& kept = row.get(ent_fade_surf);
    int fade = -1;
    if (kept.is_number() && kept.num() > 0 && plat::surface_exists(kept.as_int())) {
        fade = kept.as_int();
        plat::surface_resize(fade, w, h);
    } else {
        fade = plat::surface_create(w, h);
    }
    if (fade > 0) plat::surface_copy(fade, 0, 0, image.as_int());
    row.set(ent_fade_surf, fade);
    return true;
}

// The old image is copied out first, because its surface is then resized for the new content.
// Without an image there is nothing to fade from, and no resize happens either.
void entity_fade_from_surface(const TableRow& row, int image_col, int new_w, int new_h) {
    if (!entity_copy_to_fade(row, image_col)) return;
    plat::surface_resize(row.get(image_col).as_int(), std::max(1, new_w), std::max(1, new_h));
}

// Advances the replace of one row by a step and answers its state, which tells the caller when to
// complete the action. The origin, and the fit factors when to.fit is set, ease from the saved
// start cells, while ent_fade_alpha carries the progress up to 1.
TweenState entity_replace_advance(const TableRow& row, const EntityReplaceTargets& to,
                                  bool from_surface, double duration, double ease) {
    const TweenStep s = tween_step(row, ent_replace_timer, duration, ease);
    if (s.state == tween_done) return tween_done;
    auto ease_col = [&](int col, int start, double target) {
        const double from = row.num(start);
        row.set(col, s.state == tween_ended ? target : from + (target - from) * s.t);
    };
    ease_col(ent_xorig, ent_start_xorig, to.xorig);
    ease_col(ent_yorig, ent_start_yorig, to.yorig);
    if (to.fit) {
        ease_col(ent_offset_xscale, ent_start_offset_xscale, to.fit_x);
        ease_col(ent_offset_yscale, ent_start_offset_yscale, to.fit_y);
    }
    if (s.state == tween_running) {
        row.set(ent_fade_alpha, s.t);
        return tween_running;
    }
    row.set(ent_fade_alpha, 1);
    if (from_surface) {
        // During an event skip the fade source is kept (drawn at alpha 0) for the next replace.
        if (!sys_event_skip()) {
            entity_free_surface(row, ent_fade_surf);
            entity_free_surface(row, ent_def_fade_surf);
        }
    } else {
        // The fade sprite is a number copied from ent_sprite and not a surface made for this row,
        // so clearing the cell is enough.
        row.set(ent_fade_sprite, -1);
        // During an event skip the working surface of the fade mesh is kept for the next one.
        if (!sys_event_skip()) entity_free_surface(row, ent_def_fade_surf);
    }
    return tween_ended;
}

// Swaps the sprite of one row at the start, then eases the origin and, in the ext form, the fit
// from old to new. The start branch depends on its order: the old image or sprite becomes the fade
// source and the old origin and fit go to the start cells before the sprite and size are
// overwritten.
void entity_replace(const EntityPick& pick, const EntityReplaceKind& kind, int sprite, bool ext,
                    double xorig, double yorig, double scaling, double duration, double ease) {
    EngineObject* e = sys_engine();
    if (!e) return;
    const int a = sys_action_init();
    if (a == action_idle || sys_action_done()) return;
    const bool from_surface = kind.image_col >= 0;
    // A replace addresses one entity: id_all finds none.
    auto find = [&] {
        EntityRows at = rows_of(pick, *e);
        if (pick.all) at.rows.clear();
        return at;
    };
    if (a == action_start) {
        const EntityRows at = find();
        if (at.empty()) {
            sys_action_term();
            return;
        }
        const TableRow row{at.table, at.rows.front()};
        if (from_surface)
            entity_fade_from_surface(row, kind.image_col, plat::sprite_get_width(sprite),
                                     plat::sprite_get_height(sprite));
        entity_free_surface(row, ent_def_surf);
        row.set(ent_start_xorig, row.get(ent_xorig));
        row.set(ent_start_yorig, row.get(ent_yorig));
        if (ext) {
            row.set(ent_start_offset_xscale, row.get(ent_offset_xscale));
            row.set(ent_start_offset_yscale, row.get(ent_offset_yscale));
        }
        // A sprite-fade kind fades from the sprite shown until now, whole; an earlier replace's
        // source is dropped.
        if (!from_surface) row.set(ent_fade_sprite, row.get(ent_sprite));
        row.set(ent_fade_alpha, 0);
        row.set(ent_sprite, sprite);
        row.set(ent_width, plat::sprite_get_width(sprite));
        row.set(ent_height, plat::sprite_get_height(sprite));
        // A negative column means that the kind keeps no such count.
        if (kind.frames_col >= 0) row.set(kind.frames_col, plat::sprite_get_number(sprite));
        row.set(ent_replace_timer, tween_timer_start(duration));
    }
    if (paused()) return;
    const EntityRows at = find();
    if (at.empty()) {
        sys_action_term();
        return;
    }
    const TableRow row{at.table, at.rows.front()};
    // Targets, measured on the new sprite without touching the row's current values.
    const int spr = row.get(ent_sprite).as_int();
    const double w = row.num(ent_width), h = row.num(ent_height);
    EntityReplaceTargets to;
    // The plain form takes the origin stored in the sprite. The ext form reads the caller's code
    // against the row's size, so origin_centre on a width of 300 gives 150.
    to.xorig = ext ? origin_from_code(xorig, w) : plat::sprite_get_xoffset(spr);
    to.yorig = ext ? origin_from_code(yorig, h) : plat::sprite_get_yoffset(spr);
    if (ext) {
        // sys_scale_init is not used here because it writes the factors straight into the row,
        // which would cut the easing short.
        const ScaleFactors f =
            scale_factors(scaling, plat::sprite_get_width(spr), plat::sprite_get_height(spr),
                          at.fit_w, at.fit_h, at.fit_w_init, at.fit_h_init);
        to.fit = true;
        to.fit_x = f.x;
        to.fit_y = f.y;
    }
    if (entity_replace_advance(row, to, from_surface, duration, ease) == tween_ended)
        sys_action_term();
}

// Plays the exit transition on the rows and deletes each one whose timer has reached its duration.
// `release` gets the row while it still exists, `store` hands the table back to its owner after a
// deletion, and `leave` is an optional hook that runs on the starting call.
void entity_destroy(const EntityPick& pick, const Value& trans, double trans_duration,
                    double ease, void (*release)(const TableRow& row),
                    const std::function<void(EngineObject&, plat::Handle)>& store,
                    void (*leave)(const TableRow& row)) {
    EngineObject* e = sys_engine();
    if (!e) return;
    const int a = sys_action_init();
    if (a == action_idle || sys_action_done()) return;
    if (a == action_start) {
        const EntityRows at = rows_of(pick, *e);
        if (at.empty()) {
            sys_action_term();
            return;
        }
        for (int r : at.rows) {
            // The last argument is 1 for an exit; entity_create passes 0 for an entrance.
            sys_trans_init(at.table, r, trans, trans_duration, 1);
            if (leave) leave(TableRow{at.table, r});
        }
    }
    if (paused()) return;
    const EntityRows at = rows_of(pick, *e);
    if (at.empty()) {
        sys_action_term();
        return;
    }
    plat::Handle table = at.table;
    // From the last row to the first: a deletion never moves a row still to be visited.
    for (size_t i = 0; i < at.rows.size(); ++i) {
        const TableRow row{table, at.rows[i]};
        if (row.num(ent_trans_timer) < row.num(ent_trans_duration))
            sys_trans_perform(table, row.row, ease);
        // The timer is read again after the step, so a row whose transition ends now is deleted in
        // this same call.
        if (row.num(ent_trans_timer) < row.num(ent_trans_duration)) continue;
        release(row);
        table = sys_grid_delete(table, row.row);
        // Stored after each deletion and not once after the loop, so the owner does not hold a
        // destroyed table when the last row goes.
        store(*e, table);
        if (i + 1 == at.rows.size()) sys_action_term();
    }
}

// Fills the shared cells of a newly appended row, which holds zeros. A scale or alpha of 0 would
// hide the entity, and a 0 in a script, surface or grid cell could pass for a real number, so the
// two loops near the end write 1 and -1 instead.
void entity_row_start(const TableRow& row, const Value& id, int sprite, bool ext, double xorig,
                      double yorig, double x, double y, double z) {
    row.set(ent_id, id);
    row.set(ent_sprite, sprite);
    row.set(ent_width, plat::sprite_get_width(sprite));
    row.set(ent_height, plat::sprite_get_height(sprite));
    if (ext) {
        sys_orig_init(row.table, row.row, xorig, yorig);
    } else {
        row.set(ent_xorig, plat::sprite_get_xoffset(sprite));
        row.set(ent_yorig, plat::sprite_get_yoffset(sprite));
    }
    row.set(ent_x, x);
    row.set(ent_y, y);
    row.set(ent_z, z);
    for (int c : {ent_xscale, ent_yscale, ent_alpha, ent_fade_alpha, ent_anim_xscale,
                  ent_anim_yscale, ent_anim_alpha, ent_offset_xscale, ent_offset_yscale})
        row.set(c, 1);
    for (int c : {ent_col1, ent_col2, ent_col3, ent_col4}) row.set(c, colour_white);
    // ent_fade_surf and ent_fade_sprite share a cell: no fade source for either form.
    for (int c : {ent_fade_surf, ent_shader, ent_shader_floats, ent_shader_matrices,
                  ent_shader_samplers, ent_anim_script, ent_def_script, ent_def_points,
                  ent_def_surf, ent_def_fade_surf})
        row.set(c, -1);
}

// Appends a row, fills it and plays its entrance. The appended index is good only on the starting
// call, since the depth sort can move the row; after that the row is found again through
// entity_entering_row.
void entity_create(plat::Handle EngineObject::*table, const Value& id,
                   int sprite, bool ext, double xorig, double yorig, double x, double y, double z,
                   double scaling, const Value& trans, double trans_duration, double ease,
                   const std::function<void(const TableRow&)>& own) {
    EngineObject* e = sys_engine();
    if (!e) return;
    const int a = sys_action_init();
    if (a == action_idle || sys_action_done()) return;
    if (a == action_start) {
        const int r = sys_grid_append(e->*table);
        if (r < 0) {
            sys_action_term();
            return;
        }
        const TableRow row{e->*table, r};
        entity_row_start(row, id, sprite, ext, xorig, yorig, x, y, z);
        // The kind's own cells go in before the scale is worked out, because sys_scale_init
        // measures the surface or sprite the row holds.
        if (own) own(row);
        sys_scale_init(row.table, r, global.display_width, global.display_height,
                       global.display_width_init, global.display_height_init,
                       ext ? scaling : value_none);
        row.set(ent_trans_script, -1);
        sys_trans_init(row.table, r, trans, trans_duration, 0);
        // Comes last in the start branch: it can move the new row, after which r and row may name
        // another one.
        sys_grid_sort_depth(row.table);
    }
    if (paused()) return;
    // The id may already stand on an earlier row whose entrance is over: the create follows
    // the first row of the id still entering, its own, and completes when there is none.
    const plat::Handle t = e->*table;
    const int r = entity_entering_row(t, id);
    if (r < 0) {
        sys_action_term();
        return;
    }
    sys_trans_perform(t, r, ease);
    const TableRow row{t, r};
    // Read after the step, so the action completes on the call in which the entrance ends.
    if (row.num(ent_trans_timer) >= row.num(ent_trans_duration)) sys_action_term();
}

// Searches from the first row for one that carries the id and whose transition is still short of
// its duration. Of two rows with the same id, one at 2 of 2 and one at 0.5 of 2, it answers the
// second. A missing table or no such row gives -1.
int entity_entering_row(plat::Handle table, const Value& id) {
    if (!plat::grid_exists(table)) return -1;
    for (int r = 0; r < plat::grid_height(table); ++r) {
        const TableRow row{table, r};
        if (row.get(ent_id) == id && row.num(ent_trans_timer) < row.num(ent_trans_duration))
            return r;
    }
    return -1;
}
