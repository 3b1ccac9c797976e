// The prompt renderers: one pass per text a following prompt serves (one pass for a fixed
// prompt, consulting the text furthest back), the animation, deformation and shader performed
// once per frame in the first pass, then placement on the text layer without the camera and the
// sprite of the pass's mode drawn as a textbox panel is, with a replace's fade sprite over it.
#include "engine/text/prompt_renderer.h"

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
#include "engine/entity/placement.h"
#include "engine/text/renderers.h"
#include "engine/text/text_renderer.h"
#include "platform/draw.h"
#include "platform/shader.h"

namespace {

using plat::Value;


bool is_sprite(const Value& v) {
    return v.is_number() && v.num() > 0 && plat::sprite_exists(v.as_int());
}

struct Corners {
    int c[4];
};

void draw_part(int spr, int frame, double left, double top, double w, double h, double x,
               double y, double xs, double ys, double rot, const Corners& c, double alpha) {
    plat::draw_sprite_general(spr, frame, left, top, w, h, x, y, xs, ys, rot, c.c[0], c.c[1],
                              c.c[2], c.c[3], alpha);
}

// The mode of a pass: auto mode first, then whether the text still types (no text counts as
// typed).
int pass_mode(const EngineObject& e, plat::Handle texts, int k) {
    if (global.text_auto == 1) return prompt_mode_auto;
    if (k >= 0 && plat::grid_exists(texts) && k < plat::grid_height(texts) &&
        plat::grid_get(texts, text_char_index, k).num() <
            plat::grid_get(texts, text_char_count, k).num() &&
        e.text_pause == 0)
        return prompt_mode_active;
    return prompt_mode_wait;
}

// The typing point of a text where the text draws it: its origin and the pen both scaled by
// the text's scale and display-fit factors, then turned.
StagePoint typing_point(plat::Handle texts, int text) {
    auto tx = [&](int col) { return plat::grid_get(texts, col, text).num(); };
    const double trot = tx(ent_rot);
    const double txs = tx(ent_xscale) * tx(ent_offset_xscale);
    const double tys = tx(ent_yscale) * tx(ent_offset_yscale);
    const StagePoint o = stage_rot(tx(ent_xorig) * txs, tx(ent_yorig) * tys, trot);
    const StagePoint pen = stage_rot(tx(text_char_x) * txs, tx(text_char_y) * tys, trot);
    return {tx(ent_x) - o.x + pen.x + tx(ent_anim_x), tx(ent_y) - o.y + pen.y + tx(ent_anim_y)};
}

void draw_prompts(bool legacy) {
    EngineObject* e = sys_engine();
    if (!e || e->event_current < 0) return;
    const plat::Handle t = e->ds_prompt;
    if (!plat::grid_exists(t)) return;
    const plat::Handle texts = e->ds_text;

    for (int r = 0; r < plat::grid_height(t); ++r) {
        const TableRow row{t, r};
        if (row.get(ent_id) == Value(-1)) continue;

        const bool follow =
            row.num(ent_x) == prompt_pos_follow || row.num(ent_y) == prompt_pos_follow;
        const int text_rows = plat::grid_exists(texts) ? plat::grid_height(texts) : 0;
        const int passes = follow ? text_rows : 1;

        const auto [left, top, width, height] = stage_rect_of(row);
        const int frame = static_cast<int>(std::floor(e->action_image_index));
        Corners c;
        for (int k = 0; k < 4; ++k) c.c[k] = colour_bits(row.get(ent_col1 + k));

        StageAnim anim;
        int shader = -1;
        for (int k = 0; k < passes; ++k) {
            if (k == 0) {
                anim = stage_anim_step(row);
                shader = stage_motion_step(row, legacy);
            }
            // The text of the pass: row k when following, the one furthest back when fixed.
            const int text = follow ? k : (text_rows > 0 ? 0 : -1);
            const Value& trigger = row.get(prompt_trigger);
            const bool any = trigger.is_number() && trigger.num() == id_all;
            if (!any && (text < 0 || !(plat::grid_get(texts, ent_name, text) == trigger)))
                continue;

            const StagePoint base = follow ? typing_point(texts, text)
                                           : StagePoint{row.num(ent_x) + row.num(ent_trans_x),
                                                        row.num(ent_y) + row.num(ent_trans_y)};
            const StagePlacement p = text_layer_place(*e, row, base.x, base.y, anim);
            stage_write_drawn(row, p, left, top, width, height);
            const double dx = row.num(ent_drawn_x), dy = row.num(ent_drawn_y);

            const int mode = pass_mode(*e, texts, text);
            row.set(prompt_mode, mode);
            const Value& shown = row.get(mode == prompt_mode_auto     ? ent_sprite_auto
                                         : mode == prompt_mode_active ? prompt_sprite_active
                                                                      : prompt_sprite_wait);
            const bool have_sprite = is_sprite(shown);
            const int spr = have_sprite ? shown.as_int() : -1;
            const StageFade alphas = stage_fade_alphas(row, anim.alpha, global.text_alpha);
            const double image_alpha = alphas.image, fade_alpha = alphas.fade;
            const Value& fade_v = row.get(ent_fade_sprite);
            const bool have_fade = is_sprite(fade_v);
            const int fade = have_fade ? fade_v.as_int() : -1;
            const bool deformed = !legacy && row.num(ent_def_script) != motion_idle;

            if (!deformed) {
                if (have_sprite && width > 0 && height > 0)
                    draw_part(spr, frame, left, top, width, height, dx, dy, p.xscale, p.yscale,
                              p.rot, c, image_alpha);
                if (have_fade)
                    draw_part(fade, frame, 0, 0, plat::sprite_get_width(fade),
                              plat::sprite_get_height(fade), dx, dy, p.xscale, p.yscale, p.rot, c,
                              fade_alpha);
            } else {
                const int ww = have_sprite ? plat::sprite_get_width(spr) : int(width);
                const int wh = have_sprite ? plat::sprite_get_height(spr) : int(height);
                text_layer_mesh_draw(*e, row, ent_def_surf, shader, ww, wh, have_sprite,
                          [&] {
                              if (width > 0 && height > 0)
                                  draw_part(spr, frame, left, top, width, height, left, top, 1,
                                            1, 0, c, 1);
                          },
                          p, image_alpha, false);
                if (have_fade) {
                    const int fw = plat::sprite_get_width(fade),
                              fh = plat::sprite_get_height(fade);
                    text_layer_mesh_draw(*e, row, ent_def_fade_surf, shader, fw, fh, true,
                              [&] { draw_part(fade, frame, 0, 0, fw, fh, 0, 0, 1, 1, 0, c, 1); },
                              p, fade_alpha, true);
                }
                // The next pass draws its image with the shader active again.
                if (shader_exists(shader)) plat::shader_set(shader);
            }
        }
        if (!legacy && shader_exists(shader)) plat::shader_reset();
    }
}

}  // namespace

void sys_layer_draw_prompt() { draw_prompts(false); }
void sys_layer_draw_prompt_legacy() { draw_prompts(true); }
