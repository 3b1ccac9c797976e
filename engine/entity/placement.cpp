// The placement half of every visible kind's draw: where a row lands through the camera of the
// frame, the drawn geometry written for the queries, and the working-surface mesh draw.
#include "engine/entity/placement.h"

#include <algorithm>
#include <functional>
#include <cmath>

#include "engine/core/columns.h"
#include "engine/core/config.h"
#include "engine/core/constants.h"
#include "engine/core/engine_object.h"
#include "engine/core/geometry.h"
#include "engine/motion/anim.h"
#include "engine/motion/deform.h"
#include "engine/motion/shader_uniforms.h"
#include "platform/draw.h"
#include "platform/shader.h"

// Turns the offset (x, y) by the angle. point_rot_y is passed no angle, so the point_rot_x call,
// which is, has to stay ahead of it.
StagePoint stage_rot(double x, double y, double angle) {
    const double rx = point_rot_x(x, y, angle);
    return {rx, point_rot_y(x, y)};
}

// Gives the spot where the image's own (0, 0) lands, not its origin. Expects the anim fields of
// `s` to be filled already, as stage_anim_step does.
StagePlacement stage_place(const EngineObject& e, const StageSource& s, double zoom,
                           double strength) {
    StagePlacement p;
    p.xscale = s.xscale * s.offset_xscale * s.anim_xscale * zoom;
    p.yscale = s.yscale * s.offset_yscale * s.anim_yscale * zoom;
    p.rot = e.per_rot + s.rot + s.anim_rot;
    // Depth scales the camera offset: z 0 takes it in full, z 50 half, z 100 none, and beyond 100
    // the row shifts the opposite way.
    const double weight = strength * zoom * (1 - 0.01 * s.z);
    // Camera angle first (camera offset, animated offset), then the final angle (origin).
    const StagePoint d =
        stage_rot(zoom * (e.per_width - s.x), zoom * (e.per_height - s.y), e.per_rot);
    const StagePoint a = stage_rot(s.anim_x * zoom, s.anim_y * zoom, e.per_rot);
    // Needs the finished scales and angle of `p`, so that scaling and turning leave the origin
    // point in place.
    const StagePoint o = stage_rot(s.xorig * p.xscale, s.yorig * p.yscale, p.rot);
    p.x = e.room_xoffset + e.per_width - e.per_x - d.x - weight * e.per_xoffset - o.x + a.x;
    p.y = e.room_yoffset + e.per_height - e.per_y - d.y - weight * e.per_yoffset - o.y + a.y;
    return p;
}

// Records the top-left corner after scale and rotation, while width and height stay unscaled
// beside their scales. Unrotated, left 10 at scale 2 puts the corner 20 right of p.x.
void stage_write_drawn(const TableRow& row, const StagePlacement& p, double left, double top,
                       double width, double height) {
    const StagePoint c = stage_rot(left * p.xscale, top * p.yscale, p.rot);
    row.set(ent_drawn_width, width);
    row.set(ent_drawn_height, height);
    row.set(ent_drawn_x, p.x + c.x);
    row.set(ent_drawn_y, p.y + c.y);
    row.set(ent_drawn_xscale, p.xscale);
    row.set(ent_drawn_yscale, p.yscale);
    row.set(ent_drawn_rot, p.rot);
}

StageRect stage_rect_of(const TableRow& row) {
    return {row.num(ent_left) + row.num(ent_trans_left), row.num(ent_top) + row.num(ent_trans_top),
            row.num(ent_width) + row.num(ent_trans_width),
            row.num(ent_height) + row.num(ent_trans_height)};
}

StageAnim stage_anim_step(const TableRow& row) {
    StageAnim a;
    // Without a result of 1 the anim cells are not read and the defaults of StageAnim stand.
    if (sys_anim_perform(row.table, row.row) != 1) return a;
    a.x = row.num(ent_anim_x);
    a.y = row.num(ent_anim_y);
    a.xscale = row.num(ent_anim_xscale);
    a.yscale = row.num(ent_anim_yscale);
    a.rot = row.num(ent_anim_rot);
    a.alpha = row.num(ent_anim_alpha);
    return a;
}

// Alpha has no place in the source, so the caller takes it from the returned value, for instance
// for stage_fade_alphas.
StageAnim stage_anim_step(const TableRow& row, StageSource& s) {
    const StageAnim a = stage_anim_step(row);
    s.anim_x = a.x;
    s.anim_y = a.y;
    s.anim_xscale = a.xscale;
    s.anim_yscale = a.yscale;
    s.anim_rot = a.rot;
    return a;
}

int stage_motion_step(const TableRow& row, bool legacy) {
    // In legacy mode neither deformation nor shader advances, and -1 stands for no shader.
    if (legacy) return -1;
    sys_deform_perform(row.table, row.row);
    sys_shader_perform(row.table, row.row);
    return row.get(ent_shader).as_int();
}

// New image first, old image second. The old one holds the row's alpha until 1 - weight drops
// below it: with a = 0.5, weight 0.25 gives 0.125 and 0.5, weight 0.8 gives 0.4 and 0.2.
StageFade stage_fade_alphas(const TableRow& row, double anim_alpha, double layer_alpha) {
    const double a = row.num(ent_alpha) * row.num(ent_trans_alpha);
    const double weight = row.num(ent_fade_alpha);
    return {a * anim_alpha * weight * layer_alpha,
            anim_alpha * std::min(1 - weight, a) * layer_alpha};
}

int stage_working_surface(const TableRow& row, int col, int ww, int wh) {
    int work = -1;
    if (!stage_surface_cell(row, col, work)) {
        work = plat::surface_create(ww, wh);
        // A failed create leaves its negative handle in the cell, which stage_surface_cell
        // rejects, so the next call tries again.
        row.set(col, work);
        return work < 0 ? -1 : work;
    }
    if (plat::surface_get_width(work) != ww || plat::surface_get_height(work) != wh)
        plat::surface_resize(work, ww, wh);
    return work;
}

// Transition values add to position and rotation but multiply the scales. The anim fields keep
// their defaults until stage_anim_step fills them.
StageSource stage_source_of(const TableRow& row) {
    StageSource s;
    s.x = row.num(ent_x) + row.num(ent_trans_x);
    s.y = row.num(ent_y) + row.num(ent_trans_y);
    s.z = row.num(ent_z);
    s.xorig = row.num(ent_xorig);
    s.yorig = row.num(ent_yorig);
    s.xscale = row.num(ent_xscale) * row.num(ent_trans_xscale);
    s.yscale = row.num(ent_yscale) * row.num(ent_trans_yscale);
    s.offset_xscale = row.num(ent_offset_xscale);
    s.offset_yscale = row.num(ent_offset_yscale);
    s.rot = row.num(ent_rot) + row.num(ent_trans_rot);
    return s;
}

// `out` is written only on success. The existence check matters because a surface can vanish while
// its handle is still in the cell.
bool stage_surface_cell(const TableRow& row, int col, int& out) {
    const plat::Value& v = row.get(col);
    if (!v.is_number() || v.num() <= 0 || !plat::surface_exists(v.as_int())) return false;
    out = v.as_int();
    return true;
}

void stage_mesh_guides(const EngineObject& e, double ww, double wh) {
    if (!(global.debug_visible == 1 && global.debug_helpers == 1)) return;
    // Points to cells: 5 points across make 4 columns, 100 wide on a 400 wide surface. The minimum
    // of 1 prevents a division by zero.
    const int cols = std::max(1, e.def_width - 1), rows = std::max(1, e.def_height - 1);
    const double u = ww / cols, v = wh / rows;
    plat::draw_set_colour(65280);
    for (int i = 0; i < cols; ++i)
        for (int j = 0; j < rows; ++j) {
            plat::draw_rectangle(u * i, v * j, u * i + u - 1, v * j + v - 1, true);
            plat::draw_line(u * i, v * j + v - 1, u * i + u - 1, v * j);
        }
    plat::draw_set_colour(colour_white);
}

// Draws the image flat into the working surface, then that surface through the row's deformation.
// A size below 1 or a failed surface leaves before the draw target changes.
void stage_mesh_draw(EngineObject& e, const TableRow& row, int col, int shader, int ww, int wh,
                     const std::function<void()>& draw_image, double x, double y, double xs,
                     double ys, double rot, double alpha) {
    if (ww < 1 || wh < 1) return;
    const int work = stage_working_surface(row, col, ww, wh);
    if (work < 0) return;
    plat::surface_set_target(work);
    // The surface is reused between draws, so the previous image must be wiped to transparent
    // first.
    plat::draw_clear_alpha(0, 0);
    draw_image();
    // The shader applies to draw_image alone; left on, it would also colour the guides and act a
    // second time in the mesh draw. It is set again at the end for the caller.
    if (shader_exists(shader)) plat::shader_reset();
    // Drawn while the surface is still the target, so the guides bend with the image.
    stage_mesh_guides(e, ww, wh);
    plat::surface_reset_target();
    sys_deform_draw(row.table, row.row, plat::surface_get_texture(work), ww, wh, x, y, xs, ys,
                    rot, alpha);
    if (shader_exists(shader)) plat::shader_set(shader);
}
