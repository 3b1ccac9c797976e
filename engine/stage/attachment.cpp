// The entity operations of attachments. Every set-up and per-step run looks the character up by
// name and the attachment in that character's own table (never a row index kept between steps:
// both tables are re-sorted and rows deleted at any time). With two characters of one name only
// the first one's table is searched, so an id is never taken from one table and used on another.
#include "engine/stage/attachment.h"

#include <algorithm>

#include "engine/core/columns.h"
#include "engine/core/config.h"
#include "engine/core/constants.h"
#include "engine/core/engine_object.h"
#include "engine/core/events.h"
#include "engine/core/geometry.h"
#include "engine/core/scaling.h"
#include "engine/core/utilities.h"
#include "engine/motion/anim.h"
#include "engine/motion/deform.h"
#include "engine/motion/shader_uniforms.h"
#include "engine/motion/transition.h"
#include "engine/stage/entity_ops.h"
#include "platform/draw.h"

namespace {

using plat::Value;

bool paused() { return global.tavelo_pause == 1; }
bool is_all(const Value& id) { return id.is_number() && id.num() == id_all; }

// The first character row of the name, or -1.
int char_row(EngineObject* e, const Value& name) {
    if (!plat::grid_exists(e->ds_character)) return -1;
    return plat::grid_find_row(e->ds_character, ent_id, name);
}

// The attachment table of the named character and the rows an operation visits in it.
struct Rows {
    plat::Handle table = -1;
    int body = -1;  // the character's body sprite
    std::vector<int> rows;
    bool empty() const { return rows.empty(); }
};

Rows walk(EngineObject* e, const Value& name, const Value& id) {
    Rows out;
    const int c = char_row(e, name);
    if (c < 0) return out;
    const Value& t = plat::grid_get(e->ds_character, char_attachments, c);
    out.body = plat::grid_get(e->ds_character, ent_sprite, c).as_int();
    if (!t.is_number() || t.num() < 0 || !plat::grid_exists(t.as_int())) return out;
    out.table = t.as_int();
    if (is_all(id)) {
        for (int r = plat::grid_height(out.table) - 1; r >= 0; --r) out.rows.push_back(r);
    } else {
        const int r = plat::grid_find_row(out.table, ent_id, id);
        if (r >= 0) out.rows.push_back(r);
    }
    return out;
}

ScaleFactors fit(int sprite, int body, double mode) {
    const double bw = plat::sprite_get_width(body), bh = plat::sprite_get_height(body);
    return scale_factors(mode, plat::sprite_get_width(sprite), plat::sprite_get_height(sprite),
                         bw, bh, bw, bh);
}

// ---- Creation ----

void create(const Value& name, const Value& id, int sprite, bool ext, double xorig, double yorig,
            double x, double y, double z, double scaling, const Value& trans,
            double trans_duration, double ease) {
    EngineObject* e = sys_engine();
    if (!e) return;
    const int a = sys_action_init();
    if (a == action_idle) return;
    if (a == action_start) {
        const Rows at = walk(e, name, -1);
        if (at.table < 0) {
            sys_action_term();
            return;
        }
        const int r = sys_grid_append(at.table);
        if (r < 0) {
            sys_action_term();
            return;
        }
        const TableRow row{at.table, r};
        row.set(ent_id, id);
        row.set(ent_sprite, sprite);
        row.set(ent_width, plat::sprite_get_width(sprite));
        row.set(ent_height, plat::sprite_get_height(sprite));
        if (ext) {
            sys_orig_init(at.table, r, xorig, yorig);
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
        for (int c : {ent_fade_sprite, ent_shader, ent_shader_floats, ent_shader_matrices,
                      ent_shader_samplers, ent_anim_script, ent_def_script, ent_def_points,
                      ent_def_surf, ent_def_fade_surf})
            row.set(c, -1);
        if (ext) {
            const ScaleFactors f = fit(sprite, at.body, scaling);
            row.set(ent_offset_xscale, f.x);
            row.set(ent_offset_yscale, f.y);
        }
        row.set(ent_trans_script, -1);
        sys_trans_init(at.table, r, trans, trans_duration, 0);
        sys_grid_sort_depth(at.table);
    }
    if (paused()) return;
    // Like the character creates, follow the first row of the id still entering.
    const Rows at = walk(e, name, -1);
    int r = -1;
    for (int k = 0; at.table >= 0 && k < plat::grid_height(at.table); ++k) {
        const TableRow row{at.table, k};
        if (row.get(ent_id) == id && row.num(ent_trans_timer) < row.num(ent_trans_duration)) {
            r = k;
            break;
        }
    }
    if (r < 0) {
        sys_action_term();
        return;
    }
    sys_trans_perform(at.table, r, ease);
    const TableRow row{at.table, r};
    if (row.num(ent_trans_timer) >= row.num(ent_trans_duration)) sys_action_term();
}

// ---- Timed modifies ----

enum Form { form_ext, form_style, form_pos };

struct Targets {
    double x = 0, y = 0, z = 0, xscale = 1, yscale = 1, rot = 0;
    Value col[4] = {colour_white, colour_white, colour_white, colour_white};
    double alpha = 1;
};

void modify(Form form, const Value& name, const Value& id, const Targets& to, double duration,
            double ease) {
    EngineObject* e = sys_engine();
    if (!e) return;
    const int a = sys_action_init();
    if (a == action_idle) return;
    const bool moves = form != form_style;
    const bool tints = form != form_pos;
    if (a == action_start) {
        const Rows at = walk(e, name, id);
        if (at.empty()) {
            sys_action_term();
            return;
        }
        for (int r : at.rows) {
            const TableRow row{at.table, r};
            if (moves)
                for (int i = 0; i < 5; ++i) row.set(ent_start_x + i, row.get(ent_x + i + (i >= 2)));
            if (tints)
                for (int i = 0; i < 5; ++i) row.set(ent_start_col1 + i, row.get(ent_col1 + i));
            row.set(ent_modify_timer, tween_timer_start(duration));
            if (moves) row.set(ent_z, to.z);
        }
        if (moves && !is_all(id)) sys_grid_sort_depth(at.table);
    }
    if (paused()) return;
    const Rows at = walk(e, name, id);
    if (at.empty()) {
        sys_action_term();
        return;
    }
    for (size_t i = 0; i < at.rows.size(); ++i) {
        const TableRow row{at.table, at.rows[i]};
        const TweenStep s = tween_step(row, ent_modify_timer, duration, ease);
        if (s.state == tween_done) continue;
        const bool end = s.state == tween_ended;
        if (moves) {
            const double target[5] = {to.x, to.y, to.xscale, to.yscale, to.rot};
            const int cols[5] = {ent_x, ent_y, ent_xscale, ent_yscale, ent_rot};
            for (int k = 0; k < 5; ++k) {
                const double from = row.num(ent_start_x + k);
                row.set(cols[k], end ? target[k] : from + (target[k] - from) * s.t);
            }
        }
        if (tints) {
            for (int k = 0; k < 4; ++k) {
                if (end) {
                    row.set(ent_col1 + k, to.col[k]);
                    row.set(ent_anim_base_col1 + k, to.col[k]);
                } else {
                    row.set(ent_col1 + k, colour_mix(row.get(ent_start_col1 + k), to.col[k], s.t));
                }
            }
            const double from = row.num(ent_start_alpha);
            row.set(ent_alpha, end ? to.alpha : from + (to.alpha - from) * s.t);
        }
        if (end && i + 1 == at.rows.size()) sys_action_term();
    }
}

// ---- Replace ----

void replace(const Value& name, const Value& id, int sprite, bool ext, double xorig,
             double yorig, double scaling, double duration, double ease) {
    EngineObject* e = sys_engine();
    if (!e) return;
    const int a = sys_action_init();
    if (a == action_idle) return;
    // A replace addresses one attachment: id_all finds none.
    auto find = [&] {
        Rows at = walk(e, name, id);
        if (is_all(id)) at.rows.clear();
        return at;
    };
    if (a == action_start) {
        const Rows at = find();
        if (at.empty()) {
            sys_action_term();
            return;
        }
        const TableRow row{at.table, at.rows.front()};
        entity_free_surface(row, ent_def_surf);
        row.set(ent_start_xorig, row.get(ent_xorig));
        row.set(ent_start_yorig, row.get(ent_yorig));
        if (ext) {
            row.set(ent_start_offset_xscale, row.get(ent_offset_xscale));
            row.set(ent_start_offset_yscale, row.get(ent_offset_yscale));
        }
        row.set(ent_fade_sprite, row.get(ent_sprite));
        row.set(ent_fade_alpha, 0);
        row.set(ent_sprite, sprite);
        row.set(ent_width, plat::sprite_get_width(sprite));
        row.set(ent_height, plat::sprite_get_height(sprite));
        row.set(ent_replace_timer, tween_timer_start(duration));
    }
    if (paused()) return;
    const Rows at = find();
    if (at.empty()) {
        sys_action_term();
        return;
    }
    const TableRow row{at.table, at.rows.front()};
    const int spr = row.get(ent_sprite).as_int();
    const double w = row.num(ent_width), h = row.num(ent_height);
    const double to_xorig = ext ? origin_from_code(xorig, w) : plat::sprite_get_xoffset(spr);
    const double to_yorig = ext ? origin_from_code(yorig, h) : plat::sprite_get_yoffset(spr);
    const ScaleFactors to_fit = ext ? fit(spr, at.body, scaling) : ScaleFactors{};
    const TweenStep s = tween_step(row, ent_replace_timer, duration, ease);
    if (s.state == tween_done) return;
    auto ease_col = [&](int col, int start, double target) {
        const double from = row.num(start);
        row.set(col, s.state == tween_ended ? target : from + (target - from) * s.t);
    };
    ease_col(ent_xorig, ent_start_xorig, to_xorig);
    ease_col(ent_yorig, ent_start_yorig, to_yorig);
    if (ext) {
        ease_col(ent_offset_xscale, ent_start_offset_xscale, to_fit.x);
        ease_col(ent_offset_yscale, ent_start_offset_yscale, to_fit.y);
    }
    if (s.state == tween_running) {
        row.set(ent_fade_alpha, s.t);
        return;
    }
    row.set(ent_fade_alpha, 1);
    row.set(ent_fade_sprite, -1);
    if (!sys_event_skip()) entity_free_surface(row, ent_def_fade_surf);
    sys_action_term();
}

// ---- Motion wrappers ----

enum Motion { motion_anim, motion_deform };

void motion_start(Motion m, const Value& name, const Value& id, const Value& script,
                  double duration, double loop, double reverse, double ease) {
    EngineObject* e = sys_engine();
    if (!e || sys_action_init() != action_start) return;
    const Rows at = walk(e, name, id);
    for (int r : at.rows) {
        if (m == motion_anim)
            sys_anim_init(at.table, r, script, duration, loop, reverse, ease);
        else
            sys_deform_init(at.table, r, script, duration, loop, reverse, ease);
    }
    sys_action_term();
}

void motion_stop(Motion m, const Value& name, const Value& id) {
    EngineObject* e = sys_engine();
    if (!e || sys_action_init() != action_start) return;
    const Rows at = walk(e, name, id);
    for (int r : at.rows) {
        if (m == motion_anim)
            sys_anim_term(at.table, r);
        else
            sys_deform_term(at.table, r);
    }
    sys_action_term();
}

// ---- Shader fades ----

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

void shader_fade(bool start, const Value& name, const Value& id, const Value& shader,
                 double duration, double ease) {
    EngineObject* e = sys_engine();
    if (!e) return;
    const int a = sys_action_init();
    if (a == action_idle) return;
    if (a == action_start) {
        const Rows at = walk(e, name, id);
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
            TableRow{at.table, r}.set(ent_shader_timer, tween_timer_start(duration));
        }
    }
    if (paused()) return;
    const Rows at = walk(e, name, id);
    if (at.empty()) {
        sys_action_term();
        return;
    }
    if (!shader_exists(TableRow{at.table, at.rows.front()}.get(ent_shader))) {
        // The shader can no longer be used: every row takes its end state at once.
        for (int r : at.rows) {
            const TableRow row{at.table, r};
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
            row.set(ent_shader_amount, start ? s.t : 1 - s.t);
            continue;
        }
        shader_end(row, start);
        if (i + 1 == at.rows.size()) sys_action_term();
    }
}

}  // namespace

void tavelo_attach_create_ext(const Value& name, const Value& id, int sprite, double xorig,
                              double yorig, double x, double y, double z, double scaling,
                              const Value& trans, double trans_duration, double ease) {
    create(name, id, sprite, true, xorig, yorig, x, y, z, scaling, trans, trans_duration, ease);
}

void tavelo_attach_create(const Value& name, const Value& id, int sprite, double x, double y,
                          double z, const Value& trans, double trans_duration, double ease) {
    create(name, id, sprite, false, 0, 0, x, y, z, value_none, trans, trans_duration, ease);
}

void tavelo_attach_modify_ext(const Value& name, const Value& id, double x, double y, double z,
                              double xscale, double yscale, double rot, const Value& col1,
                              const Value& col2, const Value& col3, const Value& col4,
                              double alpha, double duration, double ease) {
    modify(form_ext, name, id, {x, y, z, xscale, yscale, rot, {col1, col2, col3, col4}, alpha},
           duration, ease);
}

void tavelo_attach_modify_style(const Value& name, const Value& id, const Value& col1,
                                const Value& col2, const Value& col3, const Value& col4,
                                double alpha, double duration, double ease) {
    Targets to;
    to.col[0] = col1;
    to.col[1] = col2;
    to.col[2] = col3;
    to.col[3] = col4;
    to.alpha = alpha;
    modify(form_style, name, id, to, duration, ease);
}

void tavelo_attach_modify_pos(const Value& name, const Value& id, double x, double y, double z,
                              double scale, double rot, double duration, double ease) {
    Targets to;
    to.x = x;
    to.y = y;
    to.z = z;
    to.xscale = to.yscale = scale;
    to.rot = rot;
    modify(form_pos, name, id, to, duration, ease);
}

void tavelo_attach_modify_direct(const Value& name, const Value& id, double x, double y, double z,
                                 double xscale, double yscale, double rot) {
    EngineObject* e = sys_engine();
    if (!e) return;
    const Rows at = walk(e, name, id);
    bool resort = false;
    for (int r : at.rows) {
        const TableRow row{at.table, r};
        const int cols[5] = {ent_x, ent_y, ent_xscale, ent_yscale, ent_rot};
        const double to[5] = {x, y, xscale, yscale, rot};
        for (int k = 0; k < 5; ++k) {
            row.set(ent_start_x + k, row.get(cols[k]));
            row.set(cols[k], to[k]);
        }
        if (row.num(ent_z) != z) {
            row.set(ent_z, z);
            resort = !is_all(id);
        }
    }
    if (resort) sys_grid_sort_depth(at.table);
}

void tavelo_attach_replace_ext(const Value& name, const Value& id, int sprite, double xorig,
                               double yorig, double scaling, double duration, double ease) {
    replace(name, id, sprite, true, xorig, yorig, scaling, duration, ease);
}

void tavelo_attach_replace(const Value& name, const Value& id, int sprite, double duration,
                           double ease) {
    replace(name, id, sprite, false, 0, 0, value_none, duration, ease);
}

void tavelo_attach_destroy(const Value& name, const Value& id, const Value& trans,
                           double trans_duration, double ease) {
    EngineObject* e = sys_engine();
    if (!e) return;
    const int a = sys_action_init();
    if (a == action_idle) return;
    if (a == action_start) {
        const Rows at = walk(e, name, id);
        if (at.empty()) {
            sys_action_term();
            return;
        }
        for (int r : at.rows) sys_trans_init(at.table, r, trans, trans_duration, 1);
    }
    if (paused()) return;
    const Rows at = walk(e, name, id);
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
        if (row.num(ent_trans_timer) < row.num(ent_trans_duration)) continue;
        entity_release_motion(row);
        table = sys_grid_delete(table, row.row);
        plat::grid_set(e->ds_character, char_attachments, char_row(e, name), table);
        if (i + 1 == at.rows.size()) sys_action_term();
    }
}

void tavelo_attach_anim_start(const Value& name, const Value& id, const Value& script,
                              double duration, double loop, double reverse, double ease) {
    motion_start(motion_anim, name, id, script, duration, loop, reverse, ease);
}

void tavelo_attach_anim_stop(const Value& name, const Value& id) {
    motion_stop(motion_anim, name, id);
}

void tavelo_attach_deform_start(const Value& name, const Value& id, const Value& script,
                                double duration, double loop, double reverse, double ease) {
    motion_start(motion_deform, name, id, script, duration, loop, reverse, ease);
}

void tavelo_attach_deform_stop(const Value& name, const Value& id) {
    motion_stop(motion_deform, name, id);
}

void tavelo_attach_shader_start(const Value& name, const Value& id, const Value& shader,
                                double duration, double ease) {
    shader_fade(true, name, id, shader, duration, ease);
}

void tavelo_attach_shader_stop(const Value& name, const Value& id, double duration,
                               double ease) {
    shader_fade(false, name, id, -1, duration, ease);
}
