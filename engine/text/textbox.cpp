// The entity operations of textboxes (the creates, and the kind's differences handed to the
// shared operations of engine/entity/entity_ops.h) and their renderers. Every action resolves its
// rows afresh at set-up and at each per-step run (tables are re-sorted and rows deleted at any
// time), and keeps its state in the row's own columns. A per-step run that finds none of its rows
// any more (the textbox destroyed by another action, or the table emptied) completes the action.
//
// A textbox keeps no image of its own: the renderer draws the panel sprite's current frame every
// frame, and a replace cross-fades from the previous sprite itself (ent_fade_sprite).
#include "engine/text/textbox.h"

#include <algorithm>
#include <cmath>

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
#include "engine/entity/placement.h"
#include "engine/text/renderers.h"
#include "engine/text/text_renderer.h"
#include "platform/draw.h"
#include "platform/shader.h"

namespace {

using plat::Value;

// Ties the shared operations to the textbox table and its type number. The table goes in as a
// member of EngineObject, not as a handle value, because the handle can change: destroy stores a
// new one in ds_textbox.
EntityPick pick(const Value& id) {
    return entity_pick(&EngineObject::ds_textbox, tavelo_type_textbox, id);
}

// A textbox fades from its previous sprite and counts no frames to redraw.
constexpr EntityReplaceKind replace_kind{-1, -1};

// ---- Creation ----

void create(const Value& id, int sprite, bool ext, double xorig, double yorig, double x, double y,
            double z, double scaling, const Value& trans, double trans_duration, double ease) {
    entity_create(&EngineObject::ds_textbox, id, sprite, ext, xorig, yorig, x, y, z,
                  scaling, trans, trans_duration, ease, nullptr);
}

}  // namespace

void tavelo_textbox_create_ext(const Value& id, int sprite, double xorig, double yorig, double x,
                               double y, double z, double scaling, const Value& trans,
                               double trans_duration, double ease) {
    create(id, sprite, true, xorig, yorig, x, y, z, scaling, trans, trans_duration, ease);
}

void tavelo_textbox_create(const Value& id, int sprite, double x, double y, double z,
                           const Value& trans, double trans_duration, double ease) {
    // The plain create has no origin or scaling to give, so ext is false and 0, 0 and value_none
    // only fill their places.
    create(id, sprite, false, 0, 0, x, y, z, value_none, trans, trans_duration, ease);
}

void tavelo_textbox_modify_ext(const Value& id, double x, double y, double z, double xscale,
                               double yscale, double rot, const Value& col1, const Value& col2,
                               const Value& col3, const Value& col4, double alpha,
                               double duration, double ease) {
    entity_modify_ext(pick(id), x, y, z, xscale, yscale, rot, col1, col2, col3, col4, alpha,
                      duration, ease);
}

void tavelo_textbox_modify_style(const Value& id, const Value& col1, const Value& col2,
                                 const Value& col3, const Value& col4, double alpha,
                                 double duration, double ease) {
    entity_modify_style(pick(id), col1, col2, col3, col4, alpha, duration, ease);
}

void tavelo_textbox_modify_pos(const Value& id, double x, double y, double z, double scale,
                               double rot, double duration, double ease) {
    entity_modify_pos(pick(id), x, y, z, scale, rot, duration, ease);
}

void tavelo_textbox_modify_direct(const Value& id, double x, double y, double z, double xscale,
                                  double yscale, double rot) {
    entity_modify_direct(pick(id), x, y, z, xscale, yscale, rot);
}

void tavelo_textbox_replace_ext(const Value& id, int sprite, double xorig, double yorig,
                                double scaling, double duration, double ease) {
    entity_replace(pick(id), replace_kind, sprite, true, xorig, yorig, scaling, duration, ease);
}

void tavelo_textbox_replace(const Value& id, int sprite, double duration, double ease) {
    // As in the plain create, false goes with filler values for the origin and scaling.
    entity_replace(pick(id), replace_kind, sprite, false, 0, 0, value_none, duration, ease);
}

void tavelo_textbox_destroy(const Value& id, const Value& trans, double trans_duration,
                            double ease) {
    // The last argument stores the handle that the shared destroy passes back. Later picks and the
    // renderer read ds_textbox, so they go on with that table.
    entity_destroy(pick(id), trans, trans_duration, ease, entity_release_motion,
                   [](EngineObject& e, plat::Handle t) { e.ds_textbox = t; });
}

void tavelo_textbox_anim_start(const Value& id, const Value& script, double duration,
                               double loop, double reverse, double ease) {
    entity_anim_start(pick(id), script, duration, loop, reverse, ease);
}

void tavelo_textbox_anim_stop(const Value& id) { entity_anim_stop(pick(id)); }

void tavelo_textbox_deform_start(const Value& id, const Value& script, double duration,
                                 double loop, double reverse, double ease) {
    entity_deform_start(pick(id), script, duration, loop, reverse, ease);
}

void tavelo_textbox_deform_stop(const Value& id) { entity_deform_stop(pick(id)); }

void tavelo_textbox_shader_start(const Value& id, const Value& shader, double duration,
                                 double ease) {
    entity_shader_start(pick(id), shader, duration, ease);
}

void tavelo_textbox_shader_stop(const Value& id, double duration, double ease) {
    entity_shader_stop(pick(id), duration, ease);
}

// ---- Renderers ----

namespace {


// The four corner colours of a row, in the order of its columns from ent_col1 on.
struct Corners {
    int c[4];
};

// Serves both draw paths. The plain path passes the real position, scales, rotation and alpha; the
// mesh path passes scale 1, rotation 0 and alpha 1, since those are applied later, when the
// surface is drawn as a mesh.
void draw_part(int spr, int frame, double left, double top, double w, double h, double x,
               double y, double xs, double ys, double rot, const Corners& c, double alpha) {
    plat::draw_sprite_general(spr, frame, left, top, w, h, x, y, xs, ys, rot, c.c[0], c.c[1],
                              c.c[2], c.c[3], alpha);
}

// Steps and draws each row in one pass, so the motion of a textbox advances here and not in a
// separate update. Rows are painted in table order, a later one over an earlier one.
void draw_textboxes(bool legacy) {
    EngineObject* e = sys_engine();
    if (!e || e->event_current < 0) return;
    const plat::Handle t = e->ds_textbox;
    if (!plat::grid_exists(t)) return;

    for (int r = 0; r < plat::grid_height(t); ++r) {
        const TableRow row{t, r};
        // Ids are texts, so the number -1 can only mark a row that holds no textbox. It is passed
        // over before its motion is stepped.
        if (row.get(ent_id) == Value(-1)) continue;

        const auto [left, top, width, height] = stage_rect_of(row);
        const int spr = row.get(ent_sprite).as_int();
        // One counter of the engine object drives every textbox, and the outgoing sprite of a fade
        // uses the same frame: at 3.7 both show frame 3.
        const int frame = static_cast<int>(std::floor(e->action_image_index));
        Corners c;
        for (int k = 0; k < 4; ++k) c.c[k] = colour_bits(row.get(ent_col1 + k));
        // Has to run before the placement and the alphas, which both use its result.
        const StageAnim anim = stage_anim_step(row);
        // Comes before the test of ent_def_script below, so that test sees the state this step
        // leaves. The shader it returns stays active for the draws that follow.
        const int shader = stage_motion_step(row, legacy);

        const StagePlacement p = text_layer_place(*e, row, row.num(ent_x) + row.num(ent_trans_x),
                                                  row.num(ent_y) + row.num(ent_trans_y), anim);
        // Fills the drawn columns that dx and dy are read from next, so the order matters. The
        // plain draw uses those two; the mesh draw takes p itself.
        stage_write_drawn(row, p, left, top, width, height);
        const double dx = row.num(ent_drawn_x), dy = row.num(ent_drawn_y);

        const StageFade alphas = stage_fade_alphas(row, anim.alpha, global.text_alpha);
        const double panel_alpha = alphas.image, fade_alpha = alphas.fade;
        const int fade = row.get(ent_fade_sprite).as_int();
        // A value of 0 or less counts as no fade, even if sprite 0 exists.
        const bool have_fade = fade > 0 && plat::sprite_exists(fade);
        const bool have_panel = plat::sprite_exists(spr);
        // The legacy renderer never takes the mesh path, even while a deformation is set on the
        // row.
        const bool deformed = !legacy && row.num(ent_def_script) != motion_idle;

        if (!deformed) {
            if (have_panel && width > 0 && height > 0)
                draw_part(spr, frame, left, top, width, height, dx, dy, p.xscale, p.yscale, p.rot,
                          c, panel_alpha);
            // The outgoing sprite goes over the panel whole, not cut to the row's rectangle, but
            // with the same position, scales, rotation and colours.
            if (have_fade)
                draw_part(fade, frame, 0, 0, plat::sprite_get_width(fade),
                          plat::sprite_get_height(fade), dx, dy, p.xscale, p.yscale, p.rot, c,
                          fade_alpha);
        } else {
            // The surface has the size of the whole sprite, and the cropped part is drawn at its
            // own left and top, so it keeps its place in the mesh. With a 400 x 200 sprite and a
            // part of 300 x 100 at (50, 20), x 50 to 350 and y 20 to 120 are filled and the rest
            // stays transparent.
            if (have_panel)
                text_layer_mesh_draw(*e, row, ent_def_surf, shader, plat::sprite_get_width(spr),
                          plat::sprite_get_height(spr), true,
                          [&] {
                              // With an empty part the surface is still cleared, so no picture of
                              // an earlier frame remains in it.
                              if (width > 0 && height > 0)
                                  draw_part(spr, frame, left, top, width, height, left, top, 1, 1,
                                            0, c, 1);
                          },
                          p, panel_alpha, false);
            // The fade has its own surface column, so two sprites of different sizes don't resize
            // one surface back and forth every frame.
            if (have_fade) {
                const int fw = plat::sprite_get_width(fade), fh = plat::sprite_get_height(fade);
                // The panel's mesh draw releases the shader, so it must be made active again here.
                // Without a panel it is still active from the motion step, hence have_panel as the
                // last argument.
                text_layer_mesh_draw(*e, row, ent_def_fade_surf, shader, fw, fh, true,
                          [&] { draw_part(fade, frame, 0, 0, fw, fh, 0, 0, 1, 1, 0, c, 1); }, p,
                          fade_alpha, have_panel);
            }
        }
        // Ends the shader of the plain path; left active, it would also colour the next row.
        if (shader_exists(shader)) plat::shader_reset();
    }
}

}  // namespace

void sys_layer_draw_textbox() { draw_textboxes(false); }
void sys_layer_draw_textbox_legacy() { draw_textboxes(true); }
