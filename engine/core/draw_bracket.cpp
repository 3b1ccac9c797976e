/*
 * Runs one frame's drawing: settle the text, open the bracket (view offset, text fade, camera),
 * call the layer renderers from back to front, then close it with hover tracking and the debug
 * overlay. The renderers come from a table of callbacks that other code fills, kept as a
 * registered set and an active copy.
 */
#include "engine/core/draw_bracket.h"

#include <algorithm>
#include <cmath>

#include "engine/core/constants.h"
#include "engine/core/debug_overlay.h"
#include "engine/core/engine_object.h"
#include "engine/core/geometry.h"
#include "platform/input.h"

namespace {

LayerRenderers& registered_renderers() {
    static LayerRenderers renderers;
    return renderers;
}

}  // namespace

LayerRenderers& sys_layer_renderers() {
    // Copied once, on first use; later changes to the registered set do not arrive by themselves.
    static LayerRenderers renderers = registered_renderers();
    return renderers;
}

void sys_layer_renderers_register(const std::function<void(LayerRenderers&)>& fill) {
    // Fills both tables because the active copy may already exist, so fill runs twice and must
    // tolerate that.
    fill(registered_renderers());
    fill(sys_layer_renderers());
}

void sys_layer_renderers_reset() { sys_layer_renderers() = registered_renderers(); }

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

    sys_layer_renderers().camera(view_x, view_y);
}

void sys_layer_reset_target() {
    EngineObject* e = sys_engine();
    if (!e) return;
    const double px = plat::pointer_x(), py = plat::pointer_y();
    // Hover is passed on only when the pointer has moved, so a resting pointer does not repeat it.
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
    sys_text_settle(*e);
    sys_layer_set_target(view_x, view_y, multiplier);
    LayerRenderers& r = sys_layer_renderers();
    // Call order is paint order, so later layers cover earlier ones. Scenes are drawn in two
    // passes, around the characters and emotes.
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
