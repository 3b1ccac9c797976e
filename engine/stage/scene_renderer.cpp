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

void draw_scenes(double layer, bool legacy) {
    EngineObject* e = sys_engine();
    if (!e || e->event_current < 0) return;
    const plat::Handle t = e->ds_scene;
    if (!plat::grid_exists(t)) return;
    const double zoom = layer == 1 ? e->per_zoom_fg : e->per_zoom_bg;
    const double strength = layer == 1 ? e->per_strength_fg : e->per_strength_bg;
    const int level = global.tavelo_renderlevel;

    for (int r = 0; r < plat::grid_height(t); ++r) {
        const TableRow row{t, r};
        if (row.get(ent_id) == plat::Value(-1) || row.num(scene_layer) != layer) continue;

        // Source values, before anything below changes the row.
        const double left = row.num(ent_left) + row.num(ent_trans_left);
        const double top = row.num(ent_top) + row.num(ent_trans_top);
        const double width = row.num(ent_width) + row.num(ent_trans_width);
        const double height = row.num(ent_height) + row.num(ent_trans_height);
        StageSource s = stage_source_of(row);
        Colours c;
        for (int k = 0; k < 4; ++k) c.c[k] = colour_bits(row.get(ent_col1 + k));
        const double a = row.num(ent_alpha) * row.num(ent_trans_alpha);
        const int spr = row.get(ent_sprite).as_int();
        const int frame = static_cast<int>(std::floor(e->action_image_index));

        // Cached image.
        int cache = -1;
        const bool have_cache = stage_surface_cell(row, scene_surf, cache);
        if (!have_cache || row.num(scene_redraw) > 0 || row.num(ent_width) != row.num(ent_drawn_width) ||
            row.num(ent_height) != row.num(ent_drawn_height)) {
            if (!have_cache) {
                cache = plat::surface_create(std::max(1, plat::sprite_get_width(spr)),
                                             std::max(1, plat::sprite_get_height(spr)));
                row.set(scene_surf, cache);
            }
            if (cache > 0 && plat::surface_set_target(cache)) {
                plat::draw_clear_alpha(0, 0);
                if (plat::sprite_exists(spr) && width > 0 && height > 0)
                    plat::draw_sprite_part_ext(spr, frame, left, top, width, height, left, top, 1, 1,
                                              colour_white, 1);
                plat::surface_reset_target();
            }
            if (row.num(scene_redraw) == 1) row.set(scene_redraw, 0);
        }

        // Animation.
        double anim_alpha = 1;
        if (sys_anim_perform(t, r) == 1) {
            s.anim_x = row.num(ent_anim_x);
            s.anim_y = row.num(ent_anim_y);
            s.anim_xscale = row.num(ent_anim_xscale);
            s.anim_yscale = row.num(ent_anim_yscale);
            s.anim_rot = row.num(ent_anim_rot);
            anim_alpha = row.num(ent_anim_alpha);
        }
        const int shader = row.get(ent_shader).as_int();
        if (!legacy) {
            sys_deform_perform(t, r);
            sys_shader_perform(t, r);
            plat::gpu_set_texrepeat(true);
        }

        const StagePlacement p = stage_place(*e, s, zoom, strength);
        stage_write_drawn(row, p, left, top, width, height);
        const double dx = row.num(ent_drawn_x), dy = row.num(ent_drawn_y);
        const double fade_weight = row.num(ent_fade_alpha);
        const double image_alpha = a * anim_alpha * fade_weight;
        const double fade_alpha = anim_alpha * std::min(1 - fade_weight, a);
        int fade = -1;
        const bool have_fade = stage_surface_cell(row, ent_fade_surf, fade);
        const bool repeat = row.num(scene_repeat) != 0;

        if (legacy) {
            if (!repeat) {
                if (plat::sprite_exists(spr))
                    plat::draw_sprite_general(spr, frame, left, top, width, height, dx, dy,
                                              p.xscale, p.yscale, p.rot, c.c[0], c.c[1], c.c[2],
                                              c.c[3], image_alpha);
                if (have_fade)
                    draw_general(fade, 0, 0, plat::surface_get_width(fade),
                                 plat::surface_get_height(fade), dx, dy, p.xscale, p.yscale,
                                 p.rot, c, fade_alpha);
            } else if (tile_visible(width, height, p)) {
                if (plat::sprite_exists(spr))
                    plat::draw_sprite_tiled_ext(spr, frame, p.x, p.y, p.xscale, p.yscale, c.c[0],
                                                image_alpha);
                if (have_fade)
                    plat::draw_surface_tiled_ext(fade, p.x, p.y, p.xscale, p.yscale, c.c[0],
                                                 fade_alpha);
            }
            continue;
        }

        const bool deformed = row.num(ent_def_script) != motion_idle && level == renderlevel_full;
        // A tiled scene scaled to 0 on an axis has no image to repeat: nothing is drawn.
        const bool quad_ok = p.xscale != 0 && p.yscale != 0;
        if (!deformed && !repeat) {
            if (cache > 0) draw_general(cache, left, top, width, height, dx, dy, p.xscale,
                                        p.yscale, p.rot, c, image_alpha);
            if (have_fade)
                draw_general(fade, 0, 0, plat::surface_get_width(fade),
                             plat::surface_get_height(fade), dx, dy, p.xscale, p.yscale, p.rot, c,
                             fade_alpha);
        } else if (!deformed && level == renderlevel_full) {
            if (quad_ok) {
                const Quad q = full_view_quad(*e, p);
                if (cache > 0) draw_general(cache, q.left, q.top, q.width, q.height, q.x, q.y,
                                            p.xscale, p.yscale, p.rot, c, image_alpha);
                if (have_fade) draw_general(fade, q.left, q.top, q.width, q.height, q.x, q.y,
                                            p.xscale, p.yscale, p.rot, c, fade_alpha);
            }
        } else if (!deformed) {
            if (tile_visible(width, height, p)) {
                if (cache > 0)
                    plat::draw_surface_tiled_ext(cache, p.x, p.y, p.xscale, p.yscale, c.c[0],
                                                 image_alpha);
                if (have_fade)
                    plat::draw_surface_tiled_ext(fade, p.x, p.y, p.xscale, p.yscale, c.c[0],
                                                 fade_alpha);
            }
        } else if (!repeat) {
            // Mesh of an untiled scene: the cache's source rectangle unscaled in a working surface
            // of the sprite's size, the mesh placed like the image.
            const int ww = cache > 0 ? plat::surface_get_width(cache) : 0;
            const int wh = cache > 0 ? plat::surface_get_height(cache) : 0;
            stage_mesh_draw(*e, row, ent_def_surf, shader, ww, wh,
                      [&] { draw_general(cache, left, top, width, height, left, top, 1, 1, 0, c, 1); },
                      p.x, p.y, p.xscale, p.yscale, p.rot, image_alpha);
            if (have_fade) {
                const int fw = plat::surface_get_width(fade), fh = plat::surface_get_height(fade);
                stage_mesh_draw(*e, row, ent_def_fade_surf, shader, fw, fh,
                          [&] { draw_general(fade, 0, 0, fw, fh, 0, 0, 1, 1, 0, c, 1); }, p.x,
                          p.y, p.xscale, p.yscale, p.rot, fade_alpha);
            }
        } else if (quad_ok) {
            // Mesh of a tiled scene: the view-filling quad drawn into a display-sized working
            // surface, the mesh laid over the view.
            const Quad q = full_view_quad(*e, p);
            const int ww = static_cast<int>(global.display_width);
            const int wh = static_cast<int>(global.display_height);
            const double qx = q.x - e->room_xoffset, qy = q.y - e->room_yoffset;
            stage_mesh_draw(*e, row, ent_def_surf, shader, ww, wh,
                      [&] { draw_general(cache, q.left, q.top, q.width, q.height, qx, qy,
                                         p.xscale, p.yscale, p.rot, c, 1); },
                      e->room_xoffset, e->room_yoffset, 1, 1, 0, image_alpha);
            if (have_fade)
                stage_mesh_draw(*e, row, ent_def_fade_surf, shader, ww, wh,
                          [&] { draw_general(fade, q.left, q.top, q.width, q.height, qx, qy,
                                             p.xscale, p.yscale, p.rot, c, 1); },
                          e->room_xoffset, e->room_yoffset, 1, 1, 0, fade_alpha);
        }
        if (shader_exists(shader)) plat::shader_reset();
        plat::gpu_set_texrepeat(false);
    }
}

}  // namespace

void sys_layer_draw_scene(double layer) { draw_scenes(layer, false); }
void sys_layer_draw_scene_legacy(double layer) { draw_scenes(layer, true); }
