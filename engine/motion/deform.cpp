/*
 * Bends an entity's texture by easing the points of a mesh towards offsets declared by a keyframe
 * script. A start stores script and timing in the row; the perform call runs the script, advances
 * the timer and writes the eased offsets to a point grid the row owns; the draw call turns grid
 * and texture into triangles. The mesh size travels from perform to draw in the engine object,
 * which the rows share, so a row is to be drawn after its own perform call and before another
 * row's. A stop eases back to the flat shape, after which the grid is destroyed.
 */
#include "engine/motion/deform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine_object.h"
#include "engine/core/events.h"
#include "engine/core/geometry.h"
#include "engine/core/table_row.h"
#include "engine/motion/ease.h"
#include "engine/motion/keyframe.h"

namespace {

using Row = TableRow;

bool row_valid(plat::Handle table, int row) { return table_row_valid(table, row, ent_def_fade_surf); }

// The row's point grid, or -1 when it has none.
plat::Handle points_of(const Row& r) {
    const plat::Value& v = r.get(ent_def_points);
    return v.is_number() && plat::grid_exists(v.as_int()) ? v.as_int() : plat::no_handle;
}

plat::Handle make_points(const Row& r) {
    // The grid starts without rows because the mesh size is known only once sys_deform_perform has
    // run the script's setup pass.
    const plat::Handle g = plat::grid_create(width_point_grid, 0);
    r.set(ent_def_points, g);
    return g;
}

void starts_from_current(plat::Handle points) {
    plat::GridData* g = plat::grid_data(points);
    if (!g) return;
    for (int p = 0; p < g->height; ++p) {
        // Makes the shape now shown the one the next easing starts from; a grid without rows is
        // left as it is.
        g->at(point_start_xoffset, p) = g->at(point_xoffset, p);
        g->at(point_start_yoffset, p) = g->at(point_yoffset, p);
    }
}

// sys_deform_draw divides by the width and the height less one, so def_points_min must stay above
// 1.
int clamp_points(int n) { return std::clamp(n, def_points_min, def_points_max); }

// The mesh size the point grid was last sized to (the default 2 x 4 when it was never sized).
void stored_mesh(plat::Handle points, int& w, int& h) {
    w = 2;
    h = 4;
    const int rows = plat::grid_height(points);
    if (rows <= 0) return;
    const int sw = plat::grid_get(points, point_mesh_width, 0).as_int();
    // Only the width is stored and the height follows from the row count: 12 rows at width 3 give
    // 3 x 4. A width that does not divide the rows, such as 5, leaves the default. The minimum
    // test comes first and keeps a zero out of the modulo.
    if (sw >= def_points_min && rows % sw == 0 && rows / sw >= def_points_min) {
        w = sw;
        h = rows / sw;
    }
}

void free_work_surface(const Row& r) {
    const plat::Value& v = r.get(ent_def_surf);
    // The platform can drop a surface by itself, so the handle is checked before it is freed.
    if (v.is_number() && v.as_int() >= 0 && plat::surface_exists(v.as_int()))
        plat::surface_free(v.as_int());
    r.set(ent_def_surf, -1);
}

// The number of keyframes the script declares for this row (code outside the blocks may read
// the inputs).
int count_keyframes(EngineObject* e, const Row& r, const plat::Value& script) {
    sys_keyframe_inputs_row(e, r.table, r.row);
    return sys_keyframe_count(e, script);
}

KeyframeStep step_of(const Row& r, int count, double share, bool returning) {
    KeyframeStep s;
    // This is a copy: changes to the index or timer reach the row only when sys_deform_perform
    // writes them back.
    s.index = static_cast<int>(r.num(ent_def_keyframe));
    s.count = count;
    s.timer = r.num(ent_def_timer);
    s.share = share;
    s.loop = r.num(ent_def_loop) > 0.5;
    s.reverse = r.num(ent_def_reverse) > 0.5;
    s.returning = returning;
    return s;
}

// A tiled scene that fills the view never pulls its mesh border inside: the targets of the
// border columns and rows point outward.
void force_border_outward(EngineObject* e) {
    const int w = e->def_width, h = e->def_height;
    for (int y = 0; y < h; ++y) {
        // A target of 6 on the left column becomes -6, while the right column keeps +6. Only the
        // axis across the border is forced, so border points may still slide along it.
        e->def_xpoint[0][y] = -std::abs(e->def_xpoint[0][y]);
        e->def_xpoint[w - 1][y] = std::abs(e->def_xpoint[w - 1][y]);
    }
    for (int x = 0; x < w; ++x) {
        e->def_ypoint[x][0] = -std::abs(e->def_ypoint[x][0]);
        e->def_ypoint[x][h - 1] = std::abs(e->def_ypoint[x][h - 1]);
    }
}

}  // namespace

void sys_deform_init(plat::Handle table, int row, const plat::Value& script, double duration,
                     double loop, double reverse, double ease) {
    EngineObject* e = sys_keyframe_start(script, loop);
    // A null engine object here means the start was refused, and the row keeps whatever it was
    // running.
    if (!e || !row_valid(table, row)) return;
    const bool looping = loop > 0.5;

    const Row r{table, row};
    const plat::Handle points = points_of(r);
    if (points != plat::no_handle) starts_from_current(points);  // carry on from this shape
    else make_points(r);

    r.set(ent_def_script, script);
    r.set(ent_def_keyframe, 0);
    r.set(ent_def_duration, std::max(0.01, duration));
    r.set(ent_def_loop, looping ? 1 : 0);
    r.set(ent_def_reverse, reverse > 0.5 ? 1 : 0);
    r.set(ent_def_ease, ease);
    r.set(ent_def_timer, 0);
    // Keyframes count from 0, so a reversed run over three of them begins at index 2.
    if (reverse > 0.5) r.set(ent_def_keyframe, count_keyframes(e, r, script) - 1);
}

int sys_deform_perform(plat::Handle table, int row) {
    EngineObject* e = sys_engine();
    if (!e || !row_valid(table, row)) return 0;
    const Row r{table, row};
    const plat::Value script = r.get(ent_def_script);
    const bool returning = script == plat::Value(motion_return_to_rest);
    if (!returning && !sys_keyframe_is_script(script)) return 0;

    plat::Handle points = points_of(r);
    if (points == plat::no_handle) points = make_points(r);

    // Mesh size: the script's deform() block, run before the inputs are set. The return to
    // rest runs no script and keeps the size the mesh has.
    if (returning) {
        stored_mesh(points, e->def_width, e->def_height);
    } else {
        // The fields still hold the mesh of whichever row ran last, so the defaults must be put
        // back before the setup pass.
        e->def_width = 2;
        e->def_height = 4;
        sys_keyframe_run(e, script, keyframe_setup_pass);
        e->def_width = clamp_points(e->def_width);
        e->def_height = clamp_points(e->def_height);
    }
    const int w = e->def_width, h = e->def_height;
    if (plat::grid_height(points) != w * h || plat::grid_width(points) != width_point_grid)
        plat::grid_resize(points, width_point_grid, w * h);
    // Noted in row 0 for stored_mesh, which needs it once the return to rest runs without a
    // script. It has to follow the resize, since a new grid has no row 0 yet.
    plat::grid_set(points, point_mesh_width, 0, w);

    // Targets start at zero, so a point the keyframe does not mention eases to its flat position.
    // The return to rest uses these zeros as they are.
    e->def_xpoint.assign(w, std::vector<double>(h, 0.0));
    e->def_ypoint.assign(w, std::vector<double>(h, 0.0));
    e->def_ease = 0;
    sys_keyframe_inputs_row(e, table, row);

    int count = 1;
    double share = r.num(ent_def_duration);
    if (!returning) {
        count = sys_keyframe_run(e, script, static_cast<int>(r.num(ent_def_keyframe)));
        // A duration of 2 seconds over 4 keyframes gives each 0.5 seconds.
        share /= count;
        // The mesh keeps the size of the deform() pass, whatever a keyframe block changed.
        e->def_width = w;
        e->def_height = h;
        // The keyframe block may have changed the array sizes too. Restoring them keeps the border
        // and tween loops below within bounds.
        e->def_xpoint.resize(w);
        e->def_ypoint.resize(w);
        for (int x = 0; x < w; ++x) {
            e->def_xpoint[x].resize(h, 0.0);
            e->def_ypoint[x].resize(h, 0.0);
        }
        if (table == e->ds_scene && r.num(scene_repeat) > 0.5 &&
            global.tavelo_renderlevel == renderlevel_full)
            force_border_outward(e);
    }
    const double script_ease = returning ? 0 : e->def_ease;

    KeyframeStep s = step_of(r, count, share, returning);
    const KeyframeBoundary b = sys_keyframe_step(s, e->action_delta, global.tavelo_pause == 0);
    // The grid still holds the offsets of the previous call here, so the next stretch starts from
    // the shape last shown and does not jump.
    if (b != KeyframeBoundary::none) starts_from_current(points);
    if (b == KeyframeBoundary::rest) {
        r.set(ent_def_script, motion_return_to_rest);
        s.index = 0;
        // The return counts as a single keyframe and takes the whole stored duration, so that is
        // cut to one share: 2 seconds over 4 keyframes leaves 0.5.
        r.set(ent_def_duration, r.num(ent_def_duration) / count);
    } else if (b == KeyframeBoundary::ended) {
        r.set(ent_def_script, motion_idle);
        r.set(ent_def_keyframe, 0);
        r.set(ent_def_timer, s.timer);
        // At rest the row needs neither surface nor grid. The return must come before the tween
        // below, which would write to the destroyed grid.
        free_work_surface(r);
        plat::grid_destroy(points);
        r.set(ent_def_points, -1);
        return 0;
    }
    r.set(ent_def_keyframe, s.index);
    r.set(ent_def_timer, s.timer);

    const double override_ease = r.num(ent_def_ease);
    // A positive ease on the row overrides the script's curve, during the return to rest as well.
    const double curve = override_ease > 0 ? override_ease : script_ease;
    // A share of zero counts as finished, which avoids a division by zero.
    const double amount = interp(0, 1, s.share > 0 ? s.timer / s.share : 1, curve);
    plat::GridData* g = plat::grid_data(points);
    for (int p = 0; p < w * h; ++p) {
        // Points lie row by row: with a width of 3, point 7 is column 1 of row 2.
        const int x = p % w, y = p / w;
        const double sx = g->at(point_start_xoffset, p).num();
        const double sy = g->at(point_start_yoffset, p).num();
        // From a start of 10 towards 30, an amount of 0.25 gives 15.
        g->at(point_xoffset, p) = sx + (e->def_xpoint[x][y] - sx) * amount;
        g->at(point_yoffset, p) = sy + (e->def_ypoint[x][y] - sy) * amount;
    }
    return 1;
}

void sys_deform_draw(plat::Handle table, int row, plat::Texture texture, double tex_width,
                     double tex_height, double x, double y, double xscale, double yscale,
                     double rot, double alpha) {
    EngineObject* e = sys_engine();
    // A working surface lost by the platform draws nothing (the renderer makes it again).
    if (!e || !plat::texture_exists(texture)) return;
    const Row r{table, row};
    const plat::Handle points =
        row_valid(table, row) ? points_of(r) : plat::no_handle;
    // The mesh the perform call left; a grid sized for another mesh (or none) draws flat.
    int w = clamp_points(e->def_width), h = clamp_points(e->def_height);
    const plat::GridData* g = plat::grid_data(points);
    // The engine object may hold another row's size. If the point counts differ, 12 against 8 for
    // instance, the size is recovered from the grid itself.
    if (g && g->height != w * h) stored_mesh(points, w, h);
    const bool offsets = g && g->height == w * h;
    auto offset = [&](int p, int col) { return offsets ? g->at(col, p).num() : 0.0; };

    const int cx = w - 1, cy = h - 1;
    // There is one cell fewer than there are points: a texture 300 wide with 3 columns has cells
    // of 150 before scaling.
    const double cw = tex_width / cx * xscale;
    const double ch = tex_height / cy * yscale;
    point_rot_prefetch(rot);  // one sine and cosine for the whole mesh
    struct Corner {
        double x, y;
    };
    auto corner = [&](int i, int j) {
        const int p = j * w + i;
        // Offsets are in unscaled texture units, so they are scaled with the picture and then
        // rotated with it about x, y.
        const double ox = cw * i + offset(p, point_xoffset) * xscale;
        const double oy = ch * j + offset(p, point_yoffset) * yscale;
        return Corner{x + point_rot_x(ox, oy), y + point_rot_y(ox, oy)};
    };

    plat::draw_primitive_begin_texture(texture);
    auto vertex = [&](const Corner& c, int i, int j) {
        // Texture coordinates keep to the even mesh while positions move, and that is what
        // stretches the picture.
        plat::draw_vertex_texture_colour(c.x, c.y, static_cast<double>(i) / cx,
                                         static_cast<double>(j) / cy, plat::c_white, alpha);
    };
    for (int j = 0; j < cy; ++j)
        for (int i = 0; i < cx; ++i) {
            const Corner tl = corner(i, j), tr = corner(i + 1, j);
            const Corner bl = corner(i, j + 1), br = corner(i + 1, j + 1);
            // Two triangles per cell share the diagonal from bl to tr, so a 2 x 4 mesh has 3 cells
            // and sends 18 vertices.
            vertex(tl, i, j);
            vertex(tr, i + 1, j);
            vertex(bl, i, j + 1);
            vertex(bl, i, j + 1);
            vertex(tr, i + 1, j);
            vertex(br, i + 1, j + 1);
        }
    plat::draw_primitive_end();
    plat::draw_set_alpha(1);
}

void sys_deform_term(plat::Handle table, int row) {
    EngineObject* e = sys_engine();
    if (!e || !row_valid(table, row)) return;
    const Row r{table, row};
    const plat::Value script = r.get(ent_def_script);
    // A row that is idle or already returning is left alone, so a second stop does not restart the
    // return.
    if (!sys_keyframe_is_script(script)) return;
    const int count = count_keyframes(e, r, script);
    const double share = r.num(ent_def_duration) / count;
    r.set(ent_def_keyframe, 0);
    r.set(ent_def_duration, share);
    // During an event skip the timer starts at the full share, so the return is already at its
    // end.
    r.set(ent_def_timer, sys_event_skip() ? share : 0);
    r.set(ent_def_loop, 0);
    plat::Handle points = points_of(r);
    if (points == plat::no_handle) points = make_points(r);
    // The return eases from the shape shown at the moment of the stop.
    starts_from_current(points);
    r.set(ent_def_script, motion_return_to_rest);
}
