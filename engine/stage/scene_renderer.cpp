// The scene renderers.
//
// A scene row is drawn from its cached image (scene_surf: the source rectangle of the sprite's
// current frame, redrawn only when asked or while a crop changes it), placed through the camera,
// then drawn flat, tiled over the view, or as a deformed mesh, with the fade source of a running
// replace over it.
#include "engine/entity/placement.h"

#include <algorithm>
#include <functional>
#include <cmath>
#include <numbers>

#include "engine/core/columns.h"
#include "engine/core/config.h"
#include "engine/core/constants.h"
#include "engine/core/engine_object.h"
#include "engine/core/geometry.h"
#include "engine/motion/anim.h"
#include "engine/motion/deform.h"
#include "engine/motion/shader_uniforms.h"
#include "engine/entity/entity_ops.h"
#include "engine/stage/renderers.h"
#include "engine/stage/scene.h"
#include "platform/draw.h"
#include "platform/shader.h"

namespace {

// The full-view quad of a tiled scene: the corner of a rectangle covering the view (enlarged
// while rotated) and its source rectangle in image pixels, reaching past the image so that
// texture repeat tiles it from the anchor.
struct Quad {
    double x = 0, y = 0;  // corner on screen
    double left = 0, top = 0, width = 0, height = 0;
};

Quad full_view_quad(const EngineObject& e, const StagePlacement& p) {
    const double dw = global.display_width, dh = global.display_height;
    const double hw = dw * 0.5, hh = dh * 0.5;
    Quad q;
    double mx = 0, my = 0;
    if (p.rot == 0) {
        q.x = e.room_xoffset;
        q.y = e.room_yoffset;
    } else {
        const double rad = p.rot * std::numbers::pi / 180.0;
        const double ratio = (dw > 0 && dh > 0) ? std::max(dw / dh, dh / dw) : 1;
        const double k = std::fabs(std::cos(rad)) + std::fabs(std::sin(rad)) * ratio;
        const double qx = hw * k, qy = hh * k;
        const StagePoint r = stage_rot(qx, qy, p.rot);
        q.x = e.room_xoffset + hw - r.x;
        q.y = e.room_yoffset + hh - r.y;
        mx = (qx - hw) / p.xscale;
        my = (qy - hh) / p.yscale;
    }
    // The corner taken back into the unrotated, unscaled image.
    const double dx = q.x - p.x, dy = q.y - p.y;
    const double rad = p.rot * std::numbers::pi / 180.0;
    const double sn = p.rot == 0 ? 0 : std::sin(rad), cs = p.rot == 0 ? 1 : std::cos(rad);
    q.left = (dx * cs - dy * sn) / p.xscale;
    q.top = (dx * sn + dy * cs) / p.yscale;
    q.width = dw / p.xscale + 2 * mx;
    q.height = dh / p.yscale + 2 * my;
    return q;
}

struct Colours {
    int c[4];
};

void draw_general(int surf, double left, double top, double w, double h, double x, double y,
                  double xs, double ys, double rot, const Colours& c, double alpha) {
    plat::draw_surface_general(surf, left, top, w, h, x, y, xs, ys, rot, c.c[0], c.c[1], c.c[2],
                               c.c[3], alpha);
}

bool tile_visible(double width, double height, const StagePlacement& p) {
    return std::fabs(width * p.xscale) > 4 && std::fabs(height * p.yscale) > 4;
}

// One scene row's draw once its source values are read and it is placed.
struct SceneDraw {
    EngineObject* e = nullptr;
    TableRow row{-1, 0};
    double left = 0, top = 0, width = 0, height = 0;  // source rectangle
    Colours c{};
    int spr = -1, frame = 0, cache = -1, fade = -1, shader = -1;
    bool have_fade = false, repeat = false;
    StagePlacement p;
    double dx = 0, dy = 0, image_alpha = 1, fade_alpha = 0;
};

// The cached image: the source rectangle of the sprite's frame, redrawn when asked, when the
// cache is missing or when the size changed since the last draw.
int scene_cache(const SceneDraw& d) {
    const TableRow& row = d.row;
    int cache = -1;
    const bool have_cache = stage_surface_cell(row, scene_surf, cache);
    if (have_cache && row.num(scene_redraw) <= 0 &&
        row.num(ent_width) == row.num(ent_drawn_width) &&
        row.num(ent_height) == row.num(ent_drawn_height))
        return cache;
    if (!have_cache) {
        cache = plat::surface_create(std::max(1, plat::sprite_get_width(d.spr)),
                                     std::max(1, plat::sprite_get_height(d.spr)));
        row.set(scene_surf, cache);
    }
    if (cache > 0 && plat::surface_set_target(cache)) {
        plat::draw_clear_alpha(0, 0);
        if (plat::sprite_exists(d.spr) && d.width > 0 && d.height > 0)
            plat::draw_sprite_part_ext(d.spr, d.frame, d.left, d.top, d.width, d.height, d.left,
                                       d.top, 1, 1, colour_white, 1);
        plat::surface_reset_target();
    }
    if (row.num(scene_redraw) == 1) row.set(scene_redraw, 0);
    return cache;
}

// Render level 2: the sprite itself (no cache, mesh or shader), flat or tiled.
void scene_draw_legacy(const SceneDraw& d) {
    const StagePlacement& p = d.p;
    const Colours& c = d.c;
    if (!d.repeat) {
        if (plat::sprite_exists(d.spr))
            plat::draw_sprite_general(d.spr, d.frame, d.left, d.top, d.width, d.height, d.dx,
                                      d.dy, p.xscale, p.yscale, p.rot, c.c[0], c.c[1], c.c[2],
                                      c.c[3], d.image_alpha);
        if (d.have_fade)
            draw_general(d.fade, 0, 0, plat::surface_get_width(d.fade),
                         plat::surface_get_height(d.fade), d.dx, d.dy, p.xscale, p.yscale, p.rot,
                         c, d.fade_alpha);
    } else if (tile_visible(d.width, d.height, p)) {
        if (plat::sprite_exists(d.spr))
            plat::draw_sprite_tiled_ext(d.spr, d.frame, d.p.x, d.p.y, p.xscale, p.yscale, c.c[0],
                                        d.image_alpha);
        if (d.have_fade)
            plat::draw_surface_tiled_ext(d.fade, p.x, p.y, p.xscale, p.yscale, c.c[0],
                                         d.fade_alpha);
    }
}

// The cache and the fade source drawn flat at the placement.
void scene_draw_flat(const SceneDraw& d) {
    const StagePlacement& p = d.p;
    if (d.cache > 0)
        draw_general(d.cache, d.left, d.top, d.width, d.height, d.dx, d.dy, p.xscale, p.yscale,
                     p.rot, d.c, d.image_alpha);
    if (d.have_fade)
        draw_general(d.fade, 0, 0, plat::surface_get_width(d.fade),
                     plat::surface_get_height(d.fade), d.dx, d.dy, p.xscale, p.yscale, p.rot, d.c,
                     d.fade_alpha);
}

// A tiled scene: at full render level one view-filling quad with texture repeat, below it the
// tiled draw.
void scene_draw_tiled(const SceneDraw& d, bool quad_ok) {
    const StagePlacement& p = d.p;
    if (global.tavelo_renderlevel == renderlevel_full) {
        if (!quad_ok) return;
        const Quad q = full_view_quad(*d.e, p);
        if (d.cache > 0)
            draw_general(d.cache, q.left, q.top, q.width, q.height, q.x, q.y, p.xscale, p.yscale,
                         p.rot, d.c, d.image_alpha);
        if (d.have_fade)
            draw_general(d.fade, q.left, q.top, q.width, q.height, q.x, q.y, p.xscale, p.yscale,
                         p.rot, d.c, d.fade_alpha);
    } else if (tile_visible(d.width, d.height, p)) {
        if (d.cache > 0)
            plat::draw_surface_tiled_ext(d.cache, p.x, p.y, p.xscale, p.yscale, d.c.c[0],
                                         d.image_alpha);
        if (d.have_fade)
            plat::draw_surface_tiled_ext(d.fade, p.x, p.y, p.xscale, p.yscale, d.c.c[0],
                                         d.fade_alpha);
    }
}

// Mesh of an untiled scene: the cache's source rectangle unscaled in a working surface of the
// sprite's size, the mesh placed like the image.
void scene_draw_mesh(const SceneDraw& d) {
    const StagePlacement& p = d.p;
    const int ww = d.cache > 0 ? plat::surface_get_width(d.cache) : 0;
    const int wh = d.cache > 0 ? plat::surface_get_height(d.cache) : 0;
    stage_mesh_draw(
        *d.e, d.row, ent_def_surf, d.shader, ww, wh,
        [&] { draw_general(d.cache, d.left, d.top, d.width, d.height, d.left, d.top, 1, 1, 0, d.c, 1); },
        p.x, p.y, p.xscale, p.yscale, p.rot, d.image_alpha);
    if (!d.have_fade) return;
    const int fw = plat::surface_get_width(d.fade), fh = plat::surface_get_height(d.fade);
    stage_mesh_draw(*d.e, d.row, ent_def_fade_surf, d.shader, fw, fh,
                    [&] { draw_general(d.fade, 0, 0, fw, fh, 0, 0, 1, 1, 0, d.c, 1); }, p.x, p.y,
                    p.xscale, p.yscale, p.rot, d.fade_alpha);
}

// Mesh of a tiled scene: the view-filling quad drawn into a display-sized working surface, the
// mesh laid over the view.
void scene_draw_tiled_mesh(const SceneDraw& d) {
    EngineObject& e = *d.e;
    const StagePlacement& p = d.p;
    const Quad q = full_view_quad(e, p);
    const int ww = static_cast<int>(global.display_width);
    const int wh = static_cast<int>(global.display_height);
    const double qx = q.x - e.room_xoffset, qy = q.y - e.room_yoffset;
    auto mesh = [&](int col, int surf, double alpha) {
        stage_mesh_draw(e, d.row, col, d.shader, ww, wh,
                        [&] { draw_general(surf, q.left, q.top, q.width, q.height, qx, qy,
                                           p.xscale, p.yscale, p.rot, d.c, 1); },
                        e.room_xoffset, e.room_yoffset, 1, 1, 0, alpha);
    };
    mesh(ent_def_surf, d.cache, d.image_alpha);
    if (d.have_fade) mesh(ent_def_fade_surf, d.fade, d.fade_alpha);
}

// The source values of a row, before anything of the draw changes the row.
SceneDraw scene_source(EngineObject& e, const TableRow& row, StageSource& s) {
    SceneDraw d;
    d.e = &e;
    d.row = row;
    const StageRect rect = stage_rect_of(row);
    d.left = rect.left;
    d.top = rect.top;
    d.width = rect.width;
    d.height = rect.height;
    s = stage_source_of(row);
    for (int k = 0; k < 4; ++k) d.c.c[k] = colour_bits(row.get(ent_col1 + k));
    d.spr = row.get(ent_sprite).as_int();
    d.frame = static_cast<int>(std::floor(e.action_image_index));
    return d;
}

void draw_scene(EngineObject& e, const TableRow& row, double zoom, double strength,
                bool legacy) {
    StageSource s;
    SceneDraw d = scene_source(e, row, s);
    d.cache = scene_cache(d);
    const double anim_alpha = stage_anim_step(row, s).alpha;
    d.shader = row.get(ent_shader).as_int();
    if (!legacy) {
        sys_deform_perform(row.table, row.row);
        sys_shader_perform(row.table, row.row);
        plat::gpu_set_texrepeat(true);
    }

    d.p = stage_place(e, s, zoom, strength);
    stage_write_drawn(row, d.p, d.left, d.top, d.width, d.height);
    d.dx = row.num(ent_drawn_x);
    d.dy = row.num(ent_drawn_y);
    const StageFade alphas = stage_fade_alphas(row, anim_alpha);
    d.image_alpha = alphas.image;
    d.fade_alpha = alphas.fade;
    d.have_fade = stage_surface_cell(row, ent_fade_surf, d.fade);
    d.repeat = row.num(scene_repeat) != 0;
    if (legacy) {
        scene_draw_legacy(d);
        return;
    }

    const bool deformed =
        row.num(ent_def_script) != motion_idle && global.tavelo_renderlevel == renderlevel_full;
    // A tiled scene scaled to 0 on an axis has no image to repeat: nothing is drawn.
    const bool quad_ok = d.p.xscale != 0 && d.p.yscale != 0;
    if (!deformed && !d.repeat)
        scene_draw_flat(d);
    else if (!deformed)
        scene_draw_tiled(d, quad_ok);
    else if (!d.repeat)
        scene_draw_mesh(d);
    else if (quad_ok)
        scene_draw_tiled_mesh(d);
    if (shader_exists(d.shader)) plat::shader_reset();
    plat::gpu_set_texrepeat(false);
}

void draw_scenes(double layer, bool legacy) {
    EngineObject* e = sys_engine();
    if (!e || e->event_current < 0) return;
    const plat::Handle t = e->ds_scene;
    if (!plat::grid_exists(t)) return;
    const double zoom = layer == 1 ? e->per_zoom_fg : e->per_zoom_bg;
    const double strength = layer == 1 ? e->per_strength_fg : e->per_strength_bg;
    for (int r = 0; r < plat::grid_height(t); ++r) {
        const TableRow row{t, r};
        if (row.get(ent_id) == plat::Value(-1) || row.num(scene_layer) != layer) continue;
        draw_scene(*e, row, zoom, strength, legacy);
    }
}

}  // namespace

void sys_layer_draw_scene(double layer) { draw_scenes(layer, false); }
void sys_layer_draw_scene_legacy(double layer) { draw_scenes(layer, true); }
