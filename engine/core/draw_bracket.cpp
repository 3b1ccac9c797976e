#include "engine/core/draw_bracket.h"

#include <algorithm>
#include <cmath>

#include "engine/core/debug_overlay.h"
#include "engine/core/engine_object.h"
#include "engine/core/geometry.h"
#include "engine/interaction/renderers.h"
#include "engine/motion/anim.h"
#include "engine/motion/effects_pass.h"
#include "engine/stage/renderers.h"
#include "engine/text/renderers.h"
#include "platform/input.h"

namespace {

LayerRenderers default_renderers() {
    LayerRenderers r;
    r.scene = sys_layer_draw_scene;
    r.scene_legacy = sys_layer_draw_scene_legacy;
    r.chr = sys_layer_draw_char;
    r.chr_legacy = sys_layer_draw_char_legacy;
    r.emote = sys_layer_draw_emote;
    r.emote_legacy = sys_layer_draw_emote_legacy;
    r.perspective = sys_layer_draw_perspective;
    r.effect = sys_layer_draw_effect;
    r.textbox = sys_layer_draw_textbox;
    r.textbox_legacy = sys_layer_draw_textbox_legacy;
    r.text = sys_layer_draw_text;
    r.text_legacy = sys_layer_draw_text_legacy;
    r.label = sys_layer_draw_label;
    r.label_legacy = sys_layer_draw_label_legacy;
    r.prompt = sys_layer_draw_prompt;
    r.prompt_legacy = sys_layer_draw_prompt_legacy;
    r.button = sys_layer_draw_button;
    r.button_legacy = sys_layer_draw_button_legacy;
    r.option = sys_layer_draw_option;
    r.option_legacy = sys_layer_draw_option_legacy;
    return r;
}

}  // namespace

LayerRenderers& sys_layer_renderers() {
    static LayerRenderers renderers = default_renderers();
    return renderers;
}

void sys_layer_renderers_reset() { sys_layer_renderers() = default_renderers(); }

LayerZooms sys_layer_zooms(double zoom_bg, double strength_fg) {
    double excess = zoom_bg - 1;
    if (excess < 0) excess = 0.005;
    LayerZooms z;
    z.bg = zoom_bg;
    z.chr = zoom_bg + excess * 1.25 * (0.5 * strength_fg);
    z.emote = zoom_bg + excess * 1.5 * (0.75 * strength_fg);
    z.fg = zoom_bg + excess * 1.75 * strength_fg;
    return z;
}

double sys_zoom_inverse(double zoom) {
    if (zoom == 0 || !std::isfinite(zoom)) return 1;
    return 1 / zoom;
}

void sys_layer_set_target(double view_x, double view_y, double multiplier) {
    EngineObject* e = sys_engine();
    if (!e) return;
    e->room_xoffset = view_x;
    e->room_yoffset = view_y;
    e->room_multiplier = multiplier;
    e->mouse_hover = 0;
    if (e->event_current < 0) return;

    // Ten steps of 0.1 must land on 0 and 1 exactly, not a rounding residue away from them.
    const double step = 0.1 * e->room_factor;
    double alpha = global.text_alpha + (global.text_visible == 0 ? -step : step);
    if (alpha < 1e-9) alpha = 0;
    if (alpha > 1 - 1e-9) alpha = 1;
    global.text_alpha = alpha;

    const plat::Handle cam = e->ds_perspective;
    if (!plat::grid_exists(cam) || plat::grid_height(cam) < 1) return;
    auto num = [&](int col) { return plat::grid_get(cam, col, 0).num(); };
    double ax = 0, ay = 0, axo = 0, ayo = 0, arot = 0, azoom = 1, astrength = 1;
    if (sys_anim_perform(cam, 0) == 1) {
        ax = num(ent_anim_x);
        ay = num(ent_anim_y);
        axo = num(ent_per_anim_xoffset);
        ayo = num(ent_per_anim_yoffset);
        arot = num(ent_anim_rot);
        azoom = num(ent_anim_xscale);
        astrength = num(ent_anim_yscale);
    }
    e->per_x = num(ent_x) + ax;
    e->per_y = num(ent_y) + ay;
    e->per_xoffset = num(ent_per_xoffset) + axo;
    e->per_yoffset = num(ent_per_yoffset) + ayo;
    e->per_width = e->per_x + 0.5 * num(ent_width);
    e->per_height = e->per_y + 0.5 * num(ent_height);
    e->per_rot = num(ent_rot) + arot;
    e->per_strength_fg = num(ent_per_strength) * astrength;
    e->per_strength_emote = 0.75 * e->per_strength_fg;
    e->per_strength_char = 0.5 * e->per_strength_fg;
    e->per_strength_bg = 0.25 * e->per_strength_fg;
    const LayerZooms z = sys_layer_zooms(num(ent_per_zoom) * azoom, e->per_strength_fg);
    e->per_zoom_bg = z.bg;
    e->per_zoom_char = z.chr;
    e->per_zoom_emote = z.emote;
    e->per_zoom_fg = z.fg;

    plat::grid_set(cam, ent_drawn_width, 0, num(ent_width));
    plat::grid_set(cam, ent_drawn_height, 0, num(ent_height));
    plat::grid_set(cam, ent_drawn_x, 0, view_x + e->per_x);
    plat::grid_set(cam, ent_drawn_y, 0, view_y + e->per_y);
    const double inv = sys_zoom_inverse(e->per_zoom_bg);
    plat::grid_set(cam, ent_drawn_xscale, 0, inv);
    plat::grid_set(cam, ent_drawn_yscale, 0, inv);
    plat::grid_set(cam, ent_drawn_rot, 0, e->per_rot);
}

void sys_layer_reset_target() {
    EngineObject* e = sys_engine();
    if (!e) return;
    const double px = plat::pointer_x(), py = plat::pointer_y();
    if (px != e->mouse_xprevious || py != e->mouse_yprevious) {
        sys_mouse_hover(e->mouse_hover);
        e->mouse_xprevious = px;
        e->mouse_yprevious = py;
    }
    if (e->event_current < 0) return;
    if (global.debug_visible == 1) sys_debug_draw(e->room_xoffset, e->room_yoffset);
}

void tavelo_object_draw(double view_x, double view_y, double multiplier, double highlight) {
    EngineObject* e = sys_engine();
    if (!e) return;
    sys_layer_set_target(view_x, view_y, multiplier);
    LayerRenderers& r = sys_layer_renderers();
    if (global.tavelo_renderlevel != renderlevel_legacy) {
        r.scene(0);
        r.chr(highlight);
        r.emote();
        r.scene(1);
        r.perspective();
        r.effect();
        r.textbox();
        r.text(highlight);
        r.label();
        r.prompt();
        r.button();
        r.option();
    } else {
        r.scene_legacy(0);
        r.chr_legacy();
        r.emote_legacy();
        r.scene_legacy(1);
        r.perspective();
        r.effect();
        r.textbox_legacy();
        r.text_legacy();
        r.label_legacy();
        r.prompt_legacy();
        r.button_legacy();
        r.option_legacy();
    }
    sys_layer_reset_target();
}
