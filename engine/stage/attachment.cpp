// The entity operations of attachments. Every set-up and per-step run looks the character up by
// name and the attachment in that character's own table (never a row index kept between steps:
// both tables are re-sorted and rows deleted at any time). With two characters of one name only
// the first one's table is searched, so an id is never taken from one table and used on another.
// The creates are the kind's own; the rest are the shared operations of engine/entity/entity_ops.h
// given that lookup.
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
#include "engine/entity/entity_ops.h"
#include "platform/draw.h"

namespace {

using plat::Value;

bool paused() { return global.tavelo_pause == 1; }

// The first character row of the name, or -1.
int char_row(EngineObject* e, const Value& name) {
    if (!plat::grid_exists(e->ds_character)) return -1;
    return plat::grid_find_row(e->ds_character, ent_id, name);
}

// The attachment table of the named character and the rows an operation visits in it; the
// scaling modes measure against the character's body sprite.
EntityRows walk(EngineObject* e, const Value& name, const Value& id) {
    EntityRows out;
    const int c = char_row(e, name);
    if (c < 0) return out;
    const Value& t = plat::grid_get(e->ds_character, char_attachments, c);
    const int body = plat::grid_get(e->ds_character, ent_sprite, c).as_int();
    out.fit_w = out.fit_w_init = plat::sprite_get_width(body);
    out.fit_h = out.fit_h_init = plat::sprite_get_height(body);
    if (!t.is_number() || t.num() < 0 || !plat::grid_exists(t.as_int())) return out;
    out.table = t.as_int();
    if (entity_is_all(id)) {
        for (int r = plat::grid_height(out.table) - 1; r >= 0; --r) out.rows.push_back(r);
    } else {
        const int r = plat::grid_find_row(out.table, ent_id, id);
        if (r >= 0) out.rows.push_back(r);
    }
    return out;
}

EntityPick pick(const Value& name, const Value& id) {
    EntityPick p;
    p.all = entity_is_all(id);
    p.find = [name, id](EngineObject& e) { return walk(&e, name, id); };
    return p;
}

// An attachment fades from its previous sprite and counts no frames to redraw.
constexpr EntityReplaceKind replace_kind{-1, -1};

// ---- Creation ----

void create(const Value& name, const Value& id, int sprite, bool ext, double xorig, double yorig,
            double x, double y, double z, double scaling, const Value& trans,
            double trans_duration, double ease) {
    EngineObject* e = sys_engine();
    if (!e) return;
    const int a = sys_action_init();
    if (a == action_idle || sys_action_done()) return;
    if (a == action_start) {
        const EntityRows at = walk(e, name, -1);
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
        entity_row_start(row, id, sprite, ext, xorig, yorig, x, y, z);
        if (ext) {
            const ScaleFactors f =
                scale_factors(scaling, plat::sprite_get_width(sprite),
                              plat::sprite_get_height(sprite), at.fit_w, at.fit_h,
                              at.fit_w_init, at.fit_h_init);
            row.set(ent_offset_xscale, f.x);
            row.set(ent_offset_yscale, f.y);
        }
        row.set(ent_trans_script, -1);
        sys_trans_init(at.table, r, trans, trans_duration, 0);
        sys_grid_sort_depth(at.table);
    }
    if (paused()) return;
    // Like the character creates, follow the first row of the id still entering.
    const EntityRows at = walk(e, name, -1);
    const int r = entity_entering_row(at.table, id);
    if (r < 0) {
        sys_action_term();
        return;
    }
    sys_trans_perform(at.table, r, ease);
    const TableRow row{at.table, r};
    if (row.num(ent_trans_timer) >= row.num(ent_trans_duration)) sys_action_term();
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
    entity_modify_ext(pick(name, id), x, y, z, xscale, yscale, rot, col1, col2, col3, col4, alpha,
                      duration, ease);
}

void tavelo_attach_modify_style(const Value& name, const Value& id, const Value& col1,
                                const Value& col2, const Value& col3, const Value& col4,
                                double alpha, double duration, double ease) {
    entity_modify_style(pick(name, id), col1, col2, col3, col4, alpha, duration, ease);
}

void tavelo_attach_modify_pos(const Value& name, const Value& id, double x, double y, double z,
                              double scale, double rot, double duration, double ease) {
    entity_modify_pos(pick(name, id), x, y, z, scale, rot, duration, ease);
}

void tavelo_attach_modify_direct(const Value& name, const Value& id, double x, double y, double z,
                                 double xscale, double yscale, double rot) {
    entity_modify_direct(pick(name, id), x, y, z, xscale, yscale, rot);
}

void tavelo_attach_replace_ext(const Value& name, const Value& id, int sprite, double xorig,
                               double yorig, double scaling, double duration, double ease) {
    entity_replace(pick(name, id), replace_kind, sprite, true, xorig, yorig, scaling, duration,
                   ease);
}

void tavelo_attach_replace(const Value& name, const Value& id, int sprite, double duration,
                           double ease) {
    entity_replace(pick(name, id), replace_kind, sprite, false, 0, 0, value_none, duration, ease);
}

void tavelo_attach_destroy(const Value& name, const Value& id, const Value& trans,
                           double trans_duration, double ease) {
    // A deletion may give the attachment table a new handle: the character keeps it.
    entity_destroy(pick(name, id), trans, trans_duration, ease, entity_release_motion,
                   [name](EngineObject& e, plat::Handle t) {
                       plat::grid_set(e.ds_character, char_attachments, char_row(&e, name), t);
                   });
}

void tavelo_attach_anim_start(const Value& name, const Value& id, const Value& script,
                              double duration, double loop, double reverse, double ease) {
    entity_anim_start(pick(name, id), script, duration, loop, reverse, ease);
}

void tavelo_attach_anim_stop(const Value& name, const Value& id) {
    entity_anim_stop(pick(name, id));
}

void tavelo_attach_deform_start(const Value& name, const Value& id, const Value& script,
                                double duration, double loop, double reverse, double ease) {
    entity_deform_start(pick(name, id), script, duration, loop, reverse, ease);
}

void tavelo_attach_deform_stop(const Value& name, const Value& id) {
    entity_deform_stop(pick(name, id));
}

void tavelo_attach_shader_start(const Value& name, const Value& id, const Value& shader,
                                double duration, double ease) {
    entity_shader_start(pick(name, id), shader, duration, ease);
}

void tavelo_attach_shader_stop(const Value& name, const Value& id, double duration,
                               double ease) {
    entity_shader_stop(pick(name, id), duration, ease);
}
