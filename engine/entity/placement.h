#pragma once
// The per-entity draw pipeline: placement through the camera of the frame, the drawn geometry a
// renderer writes for the queries, and the deformed-mesh draw through a working surface, shared
// by the renderers of the stage, the text layer and the interaction kinds.
#include <functional>

#include "engine/core/table_row.h"

class EngineObject;

// What a renderer knows of one row before placing it: position, depth, origin in unscaled
// image pixels, the row's scales (user x transition), display-fit factors, rotation, and the
// animation's offset, factors and rotation (0, 1 and 0 while none runs).
struct StageSource {
    double x = 0, y = 0, z = 0;
    double xorig = 0, yorig = 0;
    double xscale = 1, yscale = 1;
    double offset_xscale = 1, offset_yscale = 1;
    double rot = 0;
    double anim_x = 0, anim_y = 0, anim_xscale = 1, anim_yscale = 1, anim_rot = 0;
};

// Where the image lands: the anchor (screen point of the top-left corner of the whole image),
// final scales and rotation.
struct StagePlacement {
    double x = 0, y = 0;
    double xscale = 1, yscale = 1;
    double rot = 0;
};

// The row's base values plus its transition values, with no animation applied yet.
StageSource stage_source_of(const TableRow& row);

// Places a row through the camera values of the frame with the layer's zoom and parallax
// strength. With the camera at rest the anchor is the view offset + (x, y) - origin x scale +
// the animated offset.
StagePlacement stage_place(const EngineObject& e, const StageSource& s, double zoom,
                           double strength);

// Writes the drawn geometry (ent_drawn_width ... ent_drawn_rot) of a row drawn with the source
// rectangle (left, top, width, height) at the placement.
void stage_write_drawn(const TableRow& row, const StagePlacement& p, double left, double top,
                       double width, double height);

// The source rectangle of a row in image pixels: its crop with the transition's.
struct StageRect {
    double left = 0, top = 0, width = 0, height = 0;
};
StageRect stage_rect_of(const TableRow& row);

// The row's animation in this frame (advanced here, once per frame): its offset, factors,
// rotation and alpha; 0, 1, 0 and 1 while none runs.
struct StageAnim {
    double x = 0, y = 0, xscale = 1, yscale = 1, rot = 0, alpha = 1;
};
StageAnim stage_anim_step(const TableRow& row);
// The same, its offset, factors and rotation written into the source of a stage placement.
StageAnim stage_anim_step(const TableRow& row, StageSource& s);

// The row's deformation and shader machines in this frame (none runs at render level 2, the
// `legacy` draw); the shader in force, -1 at render level 2.
int stage_motion_step(const TableRow& row, bool legacy);

// The alphas of a row during a cross-fade: the new image's and the fade source's, from the
// row's alpha, its transition's, the animation's alpha and the layer's (the text layer's fade).
struct StageFade {
    double image = 1, fade = 0;
};
StageFade stage_fade_alphas(const TableRow& row, double anim_alpha, double layer_alpha = 1);

// The row's working surface in column `col` at ww x wh: made when missing, resized when a kept
// one differs (the display was resized under a tiled scene, a replace changed the image); -1
// when none could be made.
int stage_working_surface(const TableRow& row, int col, int ww, int wh);

// Rotation of an offset (x, y) by degrees: (x cos a + y sin a, -x sin a + y cos a). Primes the
// calling instance's rotation cache with the angle.
struct StagePoint {
    double x = 0, y = 0;
};
StagePoint stage_rot(double x, double y, double angle);

// True when the row's cell `col` holds a surface that exists; its number in `out`.
bool stage_surface_cell(const TableRow& row, int col, int& out);

// Green guides of the mesh cells in debug mode, drawn into the working surface so that they
// bend with it.
void stage_mesh_guides(const EngineObject& e, double ww, double wh);

// Draws `draw_image` into the row's working surface in column `col` (made, or resized, to
// ww x wh), then that surface as the row's deformed mesh. A shader in force applies to the
// image, not to the mesh draw.
void stage_mesh_draw(EngineObject& e, const TableRow& row, int col, int shader, int ww, int wh,
                     const std::function<void()>& draw_image, double x, double y, double xs,
                     double ys, double rot, double alpha);
