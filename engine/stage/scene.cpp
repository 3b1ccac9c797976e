// The entity operations of scenes: the creates, and the kind's differences handed to the shared
// operations of engine/entity/entity_ops.h. Every action resolves its rows afresh at set-up and at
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
#include "engine/entity/entity_ops.h"
#include "platform/draw.h"

namespace {

using plat::Value;

EntityPick pick(const Value& id) {
    return entity_pick(&EngineObject::ds_scene, tavelo_type_scene, id);
}

// A scene fades from its drawn image; a replace sets the new sprite's frame count to redraw.
constexpr EntityReplaceKind replace_kind{scene_surf, scene_redraw};

// ---- Creation ----

void create(const Value& id, int sprite, bool ext, double xorig, double yorig, double x, double y,
            double z, double scaling, double repeat, double foreground, const Value& trans,
            double trans_duration, double ease) {
    entity_create(&EngineObject::ds_scene, id, sprite, ext, xorig, yorig, x, y, z,
                  scaling, trans, trans_duration, ease, [&](const TableRow& row) {
                      row.set(scene_surf, -1);
                      row.set(scene_layer, foreground);
                      row.set(scene_repeat, repeat);
                      row.set(scene_redraw, plat::sprite_get_number(sprite));
                  });
}

// ---- Release ----

// What a scene row holds beyond its cells: its image and fade surfaces and the motion tables.
void release_row(const TableRow& row) {
    entity_free_surface(row, scene_surf);
    entity_free_surface(row, ent_fade_surf);
    entity_release_motion(row);
}

}  // namespace

void sys_scene_release_row(const TableRow& row) { release_row(row); }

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
