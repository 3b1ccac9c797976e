// The thirteen built-in transitions. Each has one keyframe: the entity's state outside the
// view. Entering plays from it to rest, leaving from rest to it; the curve is linear unless the
// action overrides it.
#include <cmath>
#include <numbers>
#include <utility>

#include "engine/core/engine_object.h"
#include "engine/motion/keyframe.h"
#include "engine/motion/transition.h"

namespace {

// Sine and cosine of an angle in degrees, exact at the quarter turns (so that an entity turned
// by 90 degrees slides by exactly its width, not by its width plus a rounding of its height).
std::pair<double, double> sin_cos(double degrees) {
    const double q = degrees / 90.0;
    if (std::isfinite(q) && q == std::floor(q)) {
        static constexpr double s[4] = {0, 1, 0, -1};
        const int k = static_cast<int>(std::fmod(std::fmod(q, 4.0) + 4.0, 4.0));
        return {s[k], s[(k + 1) % 4]};
    }
    const double rad = degrees * std::numbers::pi / 180.0;
    return {std::sin(rad), std::cos(rad)};
}

// Height and width of the bounding box of the rotated, scaled entity.
double vertical_extent(const EngineObject* e) {
    const auto [s, c] = sin_cos(e->input_rot);
    return std::abs(e->input_height * e->input_yscale * c) +
           std::abs(e->input_width * e->input_xscale * s);
}
double horizontal_extent(const EngineObject* e) {
    const auto [s, c] = sin_cos(e->input_rot);
    return std::abs(e->input_width * e->input_xscale * c) +
           std::abs(e->input_height * e->input_yscale * s);
}

}  // namespace

plat::Value trans_fade(plat::ScriptArgs) {
    EngineObject* e = sys_engine();
    if (keyframe()) e->trans_alpha = 0;
    return {};
}

plat::Value trans_slide_up(plat::ScriptArgs) {
    EngineObject* e = sys_engine();
    if (keyframe()) {
        e->trans_y = vertical_extent(e);
        e->trans_alpha = 0;
    }
    return {};
}

plat::Value trans_slide_down(plat::ScriptArgs) {
    EngineObject* e = sys_engine();
    if (keyframe()) {
        e->trans_y = -vertical_extent(e);
        e->trans_alpha = 0;
    }
    return {};
}

plat::Value trans_slide_left(plat::ScriptArgs) {
    EngineObject* e = sys_engine();
    if (keyframe()) {
        e->trans_x = horizontal_extent(e);
        e->trans_alpha = 0;
    }
    return {};
}

plat::Value trans_slide_right(plat::ScriptArgs) {
    EngineObject* e = sys_engine();
    if (keyframe()) {
        e->trans_x = -horizontal_extent(e);
        e->trans_alpha = 0;
    }
    return {};
}

plat::Value trans_spin_in(plat::ScriptArgs) {
    EngineObject* e = sys_engine();
    if (keyframe()) {
        e->trans_xscale = e->trans_yscale = 0;
        e->trans_rot = 360;
        e->trans_alpha = 0;
    }
    return {};
}

plat::Value trans_spin_out(plat::ScriptArgs) {
    EngineObject* e = sys_engine();
    if (keyframe()) {
        e->trans_xscale = e->trans_yscale = 2;
        e->trans_rot = 360;
        e->trans_alpha = 0;
    }
    return {};
}

// The wipes crop the whole image away; the machine keeps the last pixel row or column.
plat::Value trans_wipe_up(plat::ScriptArgs) {
    EngineObject* e = sys_engine();
    if (keyframe()) {
        e->trans_top = e->input_height;
        e->trans_height = -e->input_height;
    }
    return {};
}

plat::Value trans_wipe_down(plat::ScriptArgs) {
    EngineObject* e = sys_engine();
    if (keyframe()) e->trans_height = -e->input_height;
    return {};
}

plat::Value trans_wipe_left(plat::ScriptArgs) {
    EngineObject* e = sys_engine();
    if (keyframe()) {
        e->trans_left = e->input_width;
        e->trans_width = -e->input_width;
    }
    return {};
}

plat::Value trans_wipe_right(plat::ScriptArgs) {
    EngineObject* e = sys_engine();
    if (keyframe()) e->trans_width = -e->input_width;
    return {};
}

plat::Value trans_zoom_in(plat::ScriptArgs) {
    EngineObject* e = sys_engine();
    if (keyframe()) {
        e->trans_xscale = e->trans_yscale = 0;
        e->trans_alpha = 0;
    }
    return {};
}

plat::Value trans_zoom_out(plat::ScriptArgs) {
    EngineObject* e = sys_engine();
    if (keyframe()) {
        e->trans_xscale = e->trans_yscale = 2;
        e->trans_alpha = 0;
    }
    return {};
}

namespace {

const std::pair<plat::ScriptFn, const char*> builtins[] = {
    {trans_fade, "trans_fade"},
    {trans_slide_up, "trans_slide_up"},
    {trans_slide_down, "trans_slide_down"},
    {trans_slide_left, "trans_slide_left"},
    {trans_slide_right, "trans_slide_right"},
    {trans_spin_in, "trans_spin_in"},
    {trans_spin_out, "trans_spin_out"},
    {trans_wipe_up, "trans_wipe_up"},
    {trans_wipe_down, "trans_wipe_down"},
    {trans_wipe_left, "trans_wipe_left"},
    {trans_wipe_right, "trans_wipe_right"},
    {trans_zoom_in, "trans_zoom_in"},
    {trans_zoom_out, "trans_zoom_out"},
};

}  // namespace

void sys_trans_register_builtins() {
    for (const auto& [fn, name] : builtins) plat::script_ref(fn, name);
}

int sys_trans_script(std::string_view name) {
    for (const auto& [fn, n] : builtins)
        if (name == n) return plat::script_ref(fn, n);
    return -1;
}
