// The character renderer: composition of each character's image on its composite surface, then
// placement through the camera as the stage pipeline places a scene's cached image.
#include "engine/stage/compositor.h"

#include <algorithm>
#include <cmath>

#include "engine/core/columns.h"
#include "engine/core/config.h"
#include "engine/core/constants.h"
#include "engine/core/engine_object.h"
#include "engine/motion/anim.h"
#include "engine/motion/deform.h"
#include "engine/motion/shader_uniforms.h"
#include "engine/entity/entity_ops.h"
#include "engine/stage/renderers.h"
#include "engine/entity/placement.h"
#include "platform/draw.h"
#include "platform/runtime.h"
#include "platform/shader.h"

namespace {


struct Colours {
    int c[4];
};

Colours colours_of(const TableRow& row) {
    Colours c;
    for (int k = 0; k < 4; ++k) c.c[k] = colour_bits(row.get(ent_col1 + k));
    return c;
}

void draw_general(int surf, double left, double top, double w, double h, double x, double y,
                  double xs, double ys, double rot, const Colours& c, double alpha) {
    plat::draw_surface_general(surf, left, top, w, h, x, y, xs, ys, rot, c.c[0], c.c[1], c.c[2],
                               c.c[3], alpha);
}

int frame_of(double position) { return static_cast<int>(std::floor(position)); }

// One attachment drawn into the composite, in body-image pixels.
void draw_attachment(EngineObject& e, const TableRow& row, bool legacy) {
    const auto [left, top, width, height] = stage_rect_of(row);
    const Colours c = colours_of(row);
    const StageAnim an = stage_anim_step(row);
    const int shader = row.get(ent_shader).as_int();
    if (!legacy) {
        sys_deform_perform(row.table, row.row);
        sys_shader_perform(row.table, row.row);
    }
    StagePlacement p;
    p.xscale = row.num(ent_xscale) * row.num(ent_trans_xscale) * row.num(ent_offset_xscale) *
               an.xscale;
    p.yscale = row.num(ent_yscale) * row.num(ent_trans_yscale) * row.num(ent_offset_yscale) *
               an.yscale;
    p.rot = row.num(ent_rot) + row.num(ent_trans_rot) + an.rot;
    const StagePoint o = stage_rot(row.num(ent_xorig) * p.xscale, row.num(ent_yorig) * p.yscale,
                                   p.rot);
    p.x = row.num(ent_x) + row.num(ent_trans_x) - o.x + an.x;
    p.y = row.num(ent_y) + row.num(ent_trans_y) - o.y + an.y;
    stage_write_drawn(row, p, left, top, width, height);
    const double dx = row.num(ent_drawn_x), dy = row.num(ent_drawn_y);
    const StageFade alphas = stage_fade_alphas(row, an.alpha);
    const double image_alpha = alphas.image, fade_alpha = alphas.fade;
    const int spr = row.get(ent_sprite).as_int();
    const int fade = row.get(ent_fade_sprite).as_int();
    const bool have_fade = plat::sprite_exists(fade);
    const int frame = frame_of(e.action_image_index);
    const bool deformed = !legacy && row.num(ent_def_script) != motion_idle;
    if (!deformed) {
        if (plat::sprite_exists(spr))
            plat::draw_sprite_general(spr, frame, left, top, width, height, dx, dy, p.xscale,
                                      p.yscale, p.rot, c.c[0], c.c[1], c.c[2], c.c[3],
                                      image_alpha);
        if (have_fade)
            plat::draw_sprite_general(fade, frame, 0, 0, plat::sprite_get_width(fade),
                                      plat::sprite_get_height(fade), dx, dy, p.xscale, p.yscale,
                                      p.rot, c.c[0], c.c[1], c.c[2], c.c[3], fade_alpha);
    } else {
        if (plat::sprite_exists(spr))
            stage_mesh_draw(e, row, ent_def_surf, shader, plat::sprite_get_width(spr),
                      plat::sprite_get_height(spr),
                      [&] {
                          plat::draw_sprite_general(spr, frame, left, top, width, height, left,
                                                    top, 1, 1, 0, c.c[0], c.c[1], c.c[2], c.c[3],
                                                    1);
                      },
                      p.x, p.y, p.xscale, p.yscale, p.rot, image_alpha);
        if (have_fade) {
            const int fw = plat::sprite_get_width(fade), fh = plat::sprite_get_height(fade);
            stage_mesh_draw(e, row, ent_def_fade_surf, shader, fw, fh,
                      [&] {
                          plat::draw_sprite_general(fade, frame, 0, 0, fw, fh, 0, 0, 1, 1, 0,
                                                    c.c[0], c.c[1], c.c[2], c.c[3], 1);
                      },
                      p.x, p.y, p.xscale, p.yscale, p.rot, fade_alpha);
        }
    }
    // The attachment's shader never reaches the body, the face or other attachments.
    if (!legacy && shader_exists(shader)) plat::shader_reset();
}

void draw_body_and_face(const EngineObject& e, const TableRow& row, double idle_frame) {
    const int body = row.get(ent_sprite).as_int();
    const int frame = frame_of(e.action_image_index);
    if (plat::sprite_exists(body))
        plat::draw_sprite_part_ext(body, frame, 0, 0, plat::sprite_get_width(body),
                                   plat::sprite_get_height(body), 0, 0, 1, 1, colour_white, 1);
    const int idle = row.get(char_face_idle).as_int();
    const int talk = row.get(char_face_talk).as_int();
    const double fx = row.num(char_face_x), fy = row.num(char_face_y);
    if (row.num(char_talking) == 1 && plat::sprite_exists(talk))
        plat::draw_sprite(talk, frame, fx, fy);
    else if (plat::sprite_exists(idle))
        plat::draw_sprite(idle, frame_of(idle_frame), fx, fy);
}

void compose(EngineObject& e, const TableRow& row, double idle_frame, bool legacy) {
    const plat::Handle att = row.get(char_attachments).as_int();
    const int n = plat::grid_height(att);
    if (n > 0 && global.debug_visible == 1) e.attach_count += n;
    bool body_drawn = false;
    for (int r = 0; r < n; ++r) {
        const TableRow a{att, r};
        if (!body_drawn && a.num(ent_z) <= 0) {
            draw_body_and_face(e, row, idle_frame);
            body_drawn = true;
        }
        draw_attachment(e, a, legacy);
    }
    if (!body_drawn) draw_body_and_face(e, row, idle_frame);
}

void advance_face(const EngineObject& e, const TableRow& row, double i) {
    if (i < row.num(char_face_last)) {
        row.set(char_face_frame, row.num(char_face_frame) + e.room_image_rate);
    } else if (row.num(char_face_timer) < row.num(char_face_pause)) {
        row.set(char_face_timer, row.num(char_face_timer) + e.action_delta);
    } else {
        row.set(char_face_timer, 0);
        row.set(char_face_frame, 0);
    }
}

// Eases char_dim a tenth of the remaining way per sixtieth of a second of the last frame.
void dim_step(const EngineObject& e, const TableRow& row, double d) {
    const double f = plat::frame_time_us() / e.room_delta * e.room_factor;
    if (row.num(char_speaker) == 1) {
        if (d > 0) row.set(char_dim, d + (0 - d) * 0.1 * f);
    } else if (d < 1) {
        row.set(char_dim, d + (1 - d) * 0.1 * f);
    }
}

void draw_chars(double highlight, bool legacy) {
    EngineObject* e = sys_engine();
    if (!e || e->event_current < 0) return;
    const bool lit = !legacy && highlight == 1;
    if (!legacy && !plat::surface_exists(e->surf_highlight)) {
        e->surf_highlight = plat::surface_create(char_highlight_size, char_highlight_size);
        if (plat::surface_set_target(e->surf_highlight)) {
            plat::draw_clear_alpha(0, char_highlight_alpha);
            plat::surface_reset_target();
        }
        plat::draw_set_alpha(1);
    }
    e->attach_count = 0;
    const plat::Handle t = e->ds_character;
    if (!plat::grid_exists(t)) return;

    for (int r = 0; r < plat::grid_height(t); ++r) {
        const TableRow row{t, r};
        if (row.get(ent_id) == plat::Value(-1)) continue;

        // Source values, before anything below changes the row.
        const auto [left, top, width, height] = stage_rect_of(row);
        StageSource s = stage_source_of(row);
        const Colours c = colours_of(row);
        const double i = std::min(row.num(char_face_frame), row.num(char_face_last));
        const double d = row.num(char_dim);
        const int body = row.get(ent_sprite).as_int();
        const int bw = std::max(1, plat::sprite_get_width(body));
        const int bh = std::max(1, plat::sprite_get_height(body));

        int comp = -1;
        if (!stage_surface_cell(row, char_surf, comp)) {
            comp = plat::surface_create(bw, bh);
            row.set(char_surf, comp);
        }
        const plat::Value& att = row.get(char_attachments);
        if (!att.is_number() || att.num() < 0 || !plat::grid_exists(att.as_int()))
            row.set(char_attachments, plat::grid_create(width_attachment, 0));
        if (comp > 0 && plat::surface_set_target(comp)) {
            plat::draw_clear_alpha(0, 0);
            compose(*e, row, i, legacy);
            if (lit && plat::surface_exists(e->surf_highlight)) {
                plat::gpu_set_blendmode_ext(plat::bm_dest_colour, plat::bm_inv_src_alpha);
                plat::draw_set_alpha(std::clamp(d, 0.0, 1.0));
                plat::draw_surface_stretched(e->surf_highlight, 0, 0, bw, bh);
                plat::draw_set_alpha(1);
                plat::gpu_set_blendmode(plat::bm_normal);
            }
            plat::surface_reset_target();
        }
        advance_face(*e, row, i);

        const StageAnim an = stage_anim_step(row, s);
        const int shader = row.get(ent_shader).as_int();
        if (!legacy) {
            sys_deform_perform(t, r);
            sys_shader_perform(t, r);
        }
        if (lit) dim_step(*e, row, d);

        const StagePlacement p = stage_place(*e, s, e->per_zoom_char, e->per_strength_char);
        stage_write_drawn(row, p, left, top, width, height);
        const double dx = row.num(ent_drawn_x), dy = row.num(ent_drawn_y);
        const StageFade alphas = stage_fade_alphas(row, an.alpha);
        const double image_alpha = alphas.image, fade_alpha = alphas.fade;
        int fade = -1;
        const bool have_fade = stage_surface_cell(row, ent_fade_surf, fade);
        const bool deformed = !legacy && row.num(ent_def_script) != motion_idle;
        if (!deformed) {
            if (comp > 0)
                draw_general(comp, left, top, width, height, dx, dy, p.xscale, p.yscale, p.rot, c,
                             image_alpha);
            if (have_fade)
                draw_general(fade, 0, 0, plat::surface_get_width(fade),
                             plat::surface_get_height(fade), dx, dy, p.xscale, p.yscale, p.rot, c,
                             fade_alpha);
        } else {
            const int ww = comp > 0 ? plat::surface_get_width(comp) : 0;
            const int wh = comp > 0 ? plat::surface_get_height(comp) : 0;
            stage_mesh_draw(*e, row, ent_def_surf, shader, ww, wh,
                      [&] { draw_general(comp, left, top, width, height, left, top, 1, 1, 0, c, 1); },
                      p.x, p.y, p.xscale, p.yscale, p.rot, image_alpha);
            if (have_fade) {
                const int fw = plat::surface_get_width(fade), fh = plat::surface_get_height(fade);
                stage_mesh_draw(*e, row, ent_def_fade_surf, shader, fw, fh,
                          [&] { draw_general(fade, 0, 0, fw, fh, 0, 0, 1, 1, 0, c, 1); }, p.x,
                          p.y, p.xscale, p.yscale, p.rot, fade_alpha);
            }
        }
        if (!legacy && shader_exists(shader)) plat::shader_reset();
    }
    plat::draw_set_alpha(1);
    plat::gpu_set_blendmode(plat::bm_normal);
}

}  // namespace

void sys_layer_draw_char(double highlight) { draw_chars(highlight, false); }
void sys_layer_draw_char_legacy() { draw_chars(0, true); }
