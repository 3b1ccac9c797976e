// The entity operations of scenes: the creates, and the kind's differences handed to the shared
// operations of engine/stage/entity_ops.h. Every action resolves its rows afresh at set-up and at
// each per-step run (tables are re-sorted and rows deleted at any time), and keeps its state in
// the row's own columns. A per-step run that finds none of its rows any more (the scene destroyed
// by another action, or the table emptied) completes the action, so that the event can go on.
#include "engine/stage/scene.h"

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

std::vector<int> walk(EngineObject* e, const Value& id) {
    return entity_walk(e->ds_scene, id, tavelo_type_scene);
}

TableRow row_of(EngineObject* e, int r) { return {e->ds_scene, r}; }

EntityPick pick(const Value& id) {
    return entity_pick(&EngineObject::ds_scene, tavelo_type_scene, id);
}

// A scene fades from its drawn image; a replace sets the new sprite's frame count to redraw.
constexpr EntityReplaceKind replace_kind{scene_surf, scene_redraw};

bool paused() { return global.tavelo_pause == 1; }

// ---- Creation ----

void create(const Value& id, int sprite, bool ext, double xorig, double yorig, double x, double y,
            double z, double scaling, double repeat, double foreground, const Value& trans,
            double trans_duration, double ease) {
    EngineObject* e = sys_engine();
    if (!e) return;
    const int a = sys_action_init();
    if (a == action_idle) return;
    if (a == action_start) {
        const int r = sys_grid_append(e->ds_scene);
        if (r < 0) {
            sys_action_term();
            return;
        }
        const TableRow row = row_of(e, r);
        row.set(ent_id, id);
        row.set(ent_sprite, sprite);
        row.set(ent_width, plat::sprite_get_width(sprite));
        row.set(ent_height, plat::sprite_get_height(sprite));
        if (ext) {
            sys_orig_init(e->ds_scene, r, xorig, yorig);
        } else {
            row.set(ent_xorig, plat::sprite_get_xoffset(sprite));
            row.set(ent_yorig, plat::sprite_get_yoffset(sprite));
        }
        row.set(ent_x, x);
        row.set(ent_y, y);
        row.set(ent_z, z);
        for (int c : {ent_xscale, ent_yscale, ent_alpha, ent_fade_alpha, ent_anim_xscale,
                      ent_anim_yscale, ent_anim_alpha})
            row.set(c, 1);
        for (int c : {ent_col1, ent_col2, ent_col3, ent_col4}) row.set(c, colour_white);
        for (int c : {ent_fade_surf, ent_shader, ent_shader_floats, ent_shader_matrices,
                      ent_shader_samplers, ent_anim_script, ent_def_script, ent_def_points,
                      ent_def_surf, ent_def_fade_surf, scene_surf})
            row.set(c, -1);
        row.set(scene_layer, foreground);
        row.set(scene_repeat, repeat);
        row.set(scene_redraw, plat::sprite_get_number(sprite));
        sys_scale_init(e->ds_scene, r, global.display_width, global.display_height,
                       global.display_width_init, global.display_height_init,
                       ext ? scaling : value_none);
        row.set(ent_trans_script, -1);
        sys_trans_init(e->ds_scene, r, trans, trans_duration, 0);
        sys_grid_sort_depth(e->ds_scene);
    }
    if (paused()) return;
    const std::vector<int> rows = walk(e, id);
    if (rows.empty()) {
        sys_action_term();
        return;
    }
    const TableRow row = row_of(e, rows.front());
    if (row.num(ent_trans_timer) < row.num(ent_trans_duration)) {
        sys_trans_perform(e->ds_scene, row.row, ease);
        if (row.num(ent_trans_timer) >= row.num(ent_trans_duration)) sys_action_term();
    }
}

// ---- Release ----

// What a scene row holds beyond its cells: its image and fade surfaces and the motion tables.
void release_row(const TableRow& row) {
    entity_free_surface(row, scene_surf);
    entity_free_surface(row, ent_fade_surf);
    entity_release_motion(row);
}

}  // namespace

void tavelo_scene_create_ext(const Value& id, int sprite, double xorig, double yorig, double x,
                             double y, double z, double scaling, double repeat,
                             double foreground, const Value& trans, double trans_duration,
                             double ease) {
    create(id, sprite, true, xorig, yorig, x, y, z, scaling, repeat, foreground, trans,
           trans_duration, ease);
}

void tavelo_scene_create(const Value& id, int sprite, double x, double y, double z,
                         double repeat, double foreground, const Value& trans,
                         double trans_duration, double ease) {
    create(id, sprite, false, 0, 0, x, y, z, value_none, repeat, foreground, trans,
           trans_duration, ease);
}

void tavelo_scene_modify_ext(const Value& id, double x, double y, double z, double xscale,
                             double yscale, double rot, const Value& col1, const Value& col2,
                             const Value& col3, const Value& col4, double alpha, double duration,
                             double ease) {
    entity_modify_ext(pick(id), x, y, z, xscale, yscale, rot, col1, col2, col3, col4, alpha,
                      duration, ease);
}

void tavelo_scene_modify_style(const Value& id, const Value& col1, const Value& col2,
                               const Value& col3, const Value& col4, double alpha,
                               double duration, double ease) {
    entity_modify_style(pick(id), col1, col2, col3, col4, alpha, duration, ease);
}

void tavelo_scene_modify_pos(const Value& id, double x, double y, double z, double scale,
                             double rot, double duration, double ease) {
    entity_modify_pos(pick(id), x, y, z, scale, rot, duration, ease);
}

void tavelo_scene_modify_direct(const Value& id, double x, double y, double z, double xscale,
                                double yscale, double rot) {
    entity_modify_direct(pick(id), x, y, z, xscale, yscale, rot);
}

void tavelo_scene_replace_ext(const Value& id, int sprite, double xorig, double yorig,
                              double scaling, double duration, double ease) {
    entity_replace(pick(id), replace_kind, sprite, true, xorig, yorig, scaling, duration, ease);
}

void tavelo_scene_replace(const Value& id, int sprite, double duration, double ease) {
    entity_replace(pick(id), replace_kind, sprite, false, 0, 0, value_none, duration, ease);
}

void tavelo_scene_destroy(const Value& id, const Value& trans, double trans_duration,
                          double ease) {
    entity_destroy(pick(id), trans, trans_duration, ease, release_row,
                   [](EngineObject& e, plat::Handle t) { e.ds_scene = t; });
}

void tavelo_scene_anim_start(const Value& id, const Value& script, double duration, double loop,
                             double reverse, double ease) {
    entity_anim_start(pick(id), script, duration, loop, reverse, ease);
}

void tavelo_scene_anim_stop(const Value& id) { entity_anim_stop(pick(id)); }

void tavelo_scene_deform_start(const Value& id, const Value& script, double duration,
                               double loop, double reverse, double ease) {
    entity_deform_start(pick(id), script, duration, loop, reverse, ease);
}

void tavelo_scene_deform_stop(const Value& id) { entity_deform_stop(pick(id)); }

void tavelo_scene_shader_start(const Value& id, const Value& shader, double duration,
                               double ease) {
    entity_shader_start(pick(id), shader, duration, ease);
}

void tavelo_scene_shader_stop(const Value& id, double duration, double ease) {
    entity_shader_stop(pick(id), duration, ease);
}
