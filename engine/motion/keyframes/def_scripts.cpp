// The three built-in deformations: breathe (the upper body swells), sweep (the lower edge
// sways) and wave (a ripple running down a 2 x 16 mesh).
#include <cmath>
#include <utility>

#include "engine/core/engine_object.h"
#include "engine/motion/deform.h"
#include "engine/motion/keyframe.h"

namespace {

// Sets the target of point (x, y); a point outside the mesh the machine handed out is left
// alone, so a script run by another machine (whose arrays are not sized) writes nothing.
void point(EngineObject* e, size_t x, size_t y, double dx, double dy) {
    if (x >= e->def_xpoint.size() || x >= e->def_ypoint.size()) return;
    if (y >= e->def_xpoint[x].size() || y >= e->def_ypoint[x].size()) return;
    e->def_xpoint[x][y] = dx;
    e->def_ypoint[x][y] = dy;
}

}  // namespace

plat::Value def_breathe(plat::ScriptArgs) {
    EngineObject* e = sys_engine();
    if (!e) return {};
    const double w = e->input_width, h = e->input_height;
    if (keyframe()) {
        point(e, 0, 0, 0.025 * w, -0.005 * h);
        point(e, 1, 0, 0.015 * w, 0.01 * h);
        point(e, 0, 1, 0.015 * w, 0);
        point(e, 1, 1, -0.015 * w, 0.005 * h);
        e->def_ease = ease_sine_in_out;
    }
    if (keyframe()) e->def_ease = ease_sine_in_out;
    return {};
}

plat::Value def_sweep(plat::ScriptArgs) {
    EngineObject* e = sys_engine();
    if (!e) return {};
    const double w = e->input_width, h = e->input_height;
    if (keyframe()) {
        point(e, 0, 2, 0.02 * w, 0);
        point(e, 1, 2, -0.02 * w, 0.01 * h);
        point(e, 0, 3, 0.05 * w, 0.02 * h);
        point(e, 1, 3, 0.03 * w, 0.02 * h);
        e->def_ease = ease_sine_in_out;
    }
    if (keyframe()) e->def_ease = ease_sine_in_out;
    return {};
}

plat::Value def_wave(plat::ScriptArgs) {
    EngineObject* e = sys_engine();
    if (!e) return {};
    constexpr int rows = 16;
    if (deform()) {
        e->def_width = 2;
        e->def_height = rows;
    }
    const double a = 0.033 * e->input_width;
    const double phase[4] = {0.4 * a, std::sin(-0.785395) * a + 0.4 * a,
                             std::sin(-1.570795) * a + 0.4 * a, std::sin(-3.141595) * a + 0.4 * a};
    for (int k = 0; k < 4; ++k)
        if (keyframe())
            for (int y = 0; y < rows; ++y) {
                const double x = phase[((y - k) % 4 + 4) % 4];
                point(e, 0, y, x, 0);
                point(e, 1, y, x, 0);
            }
    return {};
}

namespace {

const std::pair<plat::ScriptFn, const char*> builtins[] = {
    {def_breathe, "def_breathe"},
    {def_sweep, "def_sweep"},
    {def_wave, "def_wave"},
};

}  // namespace

void sys_deform_register_builtins() {
    for (const auto& [fn, name] : builtins) plat::script_ref(fn, name);
}

int sys_deform_script(std::string_view name) {
    for (const auto& [fn, n] : builtins)
        if (name == n) return plat::script_ref(fn, n);
    return -1;
}
