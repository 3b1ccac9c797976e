#pragma once
// The draw pipeline of the text layer's typed rows (texts and labels): values of the frame, the
// typewriter, the animation, deformation and shader steps, placement in view coordinates with
// the drawn geometry, the plain or mesh draw of the text surface with the replace's fade source
// over it, and (texts only) hoverable, clickable links. The renderers themselves are declared in
// engine/text/renderers.h.
#include "engine/core/table_row.h"
#include "engine/motion/deform.h"
#include "engine/motion/shader_uniforms.h"
#include "engine/entity/placement.h"
#include "platform/draw.h"
#include "platform/shader.h"

class EngineObject;

// Placement on the text layer: the view offset, no camera. (bx, by) is the row's base position
// with its transition offset; the animation adds its offset, factors and rotation.
StagePlacement text_layer_place(const EngineObject& e, const TableRow& row, double bx, double by,
                                const StageAnim& anim);

// The mesh draw of a text-layer row: the working surface in `col` is made at ww x wh when
// missing and resized when a kept one differs (a replace to an image of another size, the
// mode sprites of a prompt); when `draw` is set it is cleared, receives `draw_image` with the
// row's shader active (made active again first when `reactivate`: an earlier mesh released it),
// the shader is released, and the surface is drawn as the row's mesh at the placement.
template <class F>
void text_layer_mesh_draw(const EngineObject& e, const TableRow& row, int col, int shader,
                          int ww, int wh, bool draw, F draw_image, const StagePlacement& p,
                          double alpha, bool reactivate) {
    if (ww < 1 || wh < 1) return;
    const int work = stage_working_surface(row, col, ww, wh);
    if (work < 0 || !draw) return;
    if (reactivate && shader_exists(shader)) plat::shader_set(shader);
    plat::surface_set_target(work);
    plat::draw_clear_alpha(0, 0);
    draw_image();
    if (shader_exists(shader)) plat::shader_reset();
    stage_mesh_guides(e, ww, wh);
    plat::surface_reset_target();
    sys_deform_draw(row.table, row.row, plat::surface_get_texture(work), ww, wh, p.x, p.y,
                    p.xscale, p.yscale, p.rot, alpha);
}

// Hook run on a row before the lost-surface test (the automatic refresh of labels).
using TextRowPrepare = void (*)(EngineObject& e, const TableRow& row);
// Rebuilds a row whose surface was lost; answers false when no surface could be made.
using TextRowRebuild = bool (*)(EngineObject& e, const TableRow& row);

struct TextRowKind {
    TextRowPrepare prepare = nullptr;
    TextRowRebuild rebuild = nullptr;
    bool links = false;
};

// Draws every row of the table as the kind says; `highlight` brightens a hovered link, `legacy`
// serves render level 2.
void text_layer_draw_rows(plat::Handle table, const TextRowKind& kind, double highlight,
                          bool legacy);
