// The screen flash, the window shake and the light-bar flash, and the names of all eight
// built-in effects.
#include <cmath>
#include <utility>

#include "engine/core/constants.h"
#include "engine/core/engine_object.h"
#include "engine/core/utilities.h"
#include "engine/motion/ease.h"
#include "engine/motion/effect.h"
#include "engine/motion/keyframe.h"
#include "platform/draw.h"
#include "platform/input.h"
#include "platform/window.h"

plat::Value ef_scrn_flash(plat::ScriptArgs) {
    EngineObject* e = sys_engine();
    if (!e) return {};
    if (effect()) {
        // The view filled in white, whatever draw colour was left set; that colour is kept.
        const int colour = plat::draw_get_colour();
        plat::draw_set_colour(colour_white);
        // The opacity is the animated value, so the flash fades as ef_var 0 falls from 1 to 0.
        plat::draw_set_alpha(ef_var_get(0).num());
        plat::draw_rectangle(e->input_x, e->input_y, e->input_x + e->input_width,
                             e->input_y + e->input_height, false);
        // Back to full opacity, or whatever is drawn next would be faded along with the flash.
        plat::draw_set_alpha(1);
        plat::draw_set_colour(colour);
    }
    // Targets 1, 0.5 and 0, each with its own ease; ending on 0 leaves the rectangle fully
    // transparent.
    if (keyframe()) {
        ef_var_at(0) = 1;
        e->ef_ease = ease_quart_in_out;
    }
    if (keyframe()) {
        ef_var_at(0) = 0.5;
        e->ef_ease = ease_cubic_in;
    }
    if (keyframe()) {
        ef_var_at(0) = 0;
        e->ef_ease = ease_cubic_out;
    }
    return {};
}

plat::Value ef_scrn_shake(plat::ScriptArgs) {
    EngineObject* e = sys_engine();
    if (!e) return {};
    const double w = e->input_width, h = e->input_height;
    // The window is moved only in the apply pass, and never in fullscreen. The keyframes below are
    // still declared then, so their count does not depend on the window mode.
    if (effect() && !plat::window_fullscreen()) {
        // About the centre of the monitor, by the display size.
        const double x = plat::display_width() / 2.0 - w / 2 + ef_var_get(0).num();
        // Both values at 0 give the centred position. Across, a 1920 display with a 1280 view
        // gives 960 - 640 = 320, and the first offset of 0.075 * 1280 = 96 moves it to 416.
        const double y = plat::display_height() / 2.0 - h / 2 + ef_var_get(1).num();
        plat::window_set_position(static_cast<int>(std::lround(x)),
                                  static_cast<int>(std::lround(y)));
    }
    // Fractions of the view size, shrinking towards the end. The horizontal sign flips on every
    // keyframe, the vertical one on every second, so the window does not move along a single line.
    static constexpr std::pair<double, double> offsets[] = {
        {0.075, 0.1},  {-0.075, 0.1}, {0.05, -0.075}, {-0.05, -0.075},
        {0.025, 0.05}, {-0.025, 0.05}, {0.01, -0.05}, {-0.01, -0.025},
    };
    for (const auto& [fx, fy] : offsets) {
        if (keyframe()) {
            ef_var_at(0) = fx * w;
            ef_var_at(1) = fy * h;
        }
    }
    return {};
}

plat::Value ef_lightbar_flash(plat::ScriptArgs) {
    // The value is a number (0, white) until the first keyframe has ended.
    if (effect()) plat::gamepad_set_light(0, make_color_hex_to_rgb(ef_var_get(0)));
    // Eight keyframes from white down to a dark grey. ef_var 0 holds a text colour here, not a
    // number as in the other effects, which is why the apply block converts it.
    for (const char* grey : {"#FFF", "#DDD", "#BBB", "#999", "#777", "#555", "#333", "#111"})
        if (keyframe()) ef_var_at(0) = grey;
    return {};
}

namespace {

// Also lists the five vibration scripts defined outside this source, so one table serves both
// registering and lookup for all effects.
constexpr std::pair<plat::ScriptFn, const char*> builtins[] = {
    {ef_lightbar_flash, "ef_lightbar_flash"}, {ef_hap_heartbeat, "ef_hap_heartbeat"},
    {ef_hap_phone, "ef_hap_phone"},           {ef_hap_pulse, "ef_hap_pulse"},
    {ef_hap_ramp, "ef_hap_ramp"},             {ef_hap_sustain, "ef_hap_sustain"},
    {ef_scrn_flash, "ef_scrn_flash"},         {ef_scrn_shake, "ef_scrn_shake"},
};

}  // namespace

void sys_effect_register_builtins() {
    for (const auto& [fn, name] : builtins) plat::script_ref(fn, name);
}

// Looks only at the table above; a name must match exactly, and anything else gives -1.
int sys_effect_script(std::string_view name) {
    for (const auto& [fn, n] : builtins)
        if (name == n) return plat::script_ref(fn, n);
    return -1;
}
