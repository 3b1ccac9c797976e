// The alpha and colour animations: flash, siren and alarm, and the names of all eleven.
#include <utility>

#include "engine/core/engine_object.h"
#include "engine/motion/keyframe.h"
#include "engine/motion/keyframes/animations.h"
#include "platform/draw.h"

namespace {

// Replaces all four corners together, so a keyframe that calls this keeps no corner at its rest
// colour.
void corners(EngineObject* e, int c1, int c2, int c3, int c4) {
    e->anim_col1 = c1;
    e->anim_col2 = c2;
    e->anim_col3 = c3;
    e->anim_col4 = c4;
}

// A colour holds red in its lowest byte and blue in its third: 16711680 is 255 * 65536.
constexpr int red = 255;
constexpr int blue = 16711680;

}  // namespace

// Alpha climbs 0, 0.5, 1 over three keyframes. keyframe() counts by being called, so all three
// calls must be reached in every pass, including the counting one.
plat::Value anim_flash(plat::ScriptArgs) {
    EngineObject* e = sys_engine();
    if (keyframe()) e->anim_alpha = 0;
    if (keyframe()) e->anim_alpha = 0.5;
    if (keyframe()) e->anim_alpha = 1;
    return {};
}

plat::Value anim_siren(plat::ScriptArgs) {
    EngineObject* e = sys_engine();
    const int w = colour_white;
    // Halfway between the pure colour and white, which gives a pale tint instead of full red or
    // blue.
    const int lr = plat::merge_colour(red, colour_white, 0.5);
    const int lb = plat::merge_colour(blue, colour_white, 0.5);
    // The tint swaps between corners 2 and 3 and corners 1 and 4, first in red, then in blue.
    if (keyframe()) corners(e, w, lr, lr, w);
    if (keyframe()) corners(e, lr, w, w, lr);
    if (keyframe()) corners(e, w, lb, lb, w);
    if (keyframe()) corners(e, lb, w, w, lb);
    return {};
}

plat::Value anim_alarm(plat::ScriptArgs) {
    EngineObject* e = sys_engine();
    const int w = colour_white;
    const int r = red;
    // A single white corner moves from 1 to 4 on the odd keyframes, with an all-white keyframe
    // after each red one: eight in all.
    if (keyframe()) corners(e, w, r, r, r);
    if (keyframe()) corners(e, w, w, w, w);
    if (keyframe()) corners(e, r, w, r, r);
    if (keyframe()) corners(e, w, w, w, w);
    if (keyframe()) corners(e, r, r, w, r);
    if (keyframe()) corners(e, w, w, w, w);
    if (keyframe()) corners(e, r, r, r, w);
    if (keyframe()) corners(e, w, w, w, w);
    return {};
}

namespace {

const std::pair<plat::ScriptFn, const char*> builtins[] = {
    {anim_bob, "anim_bob"},       {anim_bounce, "anim_bounce"}, {anim_shake, "anim_shake"},
    {anim_quake, "anim_quake"},   {anim_wiggle, "anim_wiggle"}, {anim_wobble, "anim_wobble"},
    {anim_impact, "anim_impact"}, {anim_squish, "anim_squish"}, {anim_flash, "anim_flash"},
    {anim_siren, "anim_siren"},   {anim_alarm, "anim_alarm"},
};

}  // namespace

void sys_anim_register_builtins() {
    for (const auto& [fn, name] : builtins) plat::script_ref(fn, name);
}

// Compares whole names, case included, and asks script_ref with the table's own function, so it
// never searches the registry by name.
int sys_anim_script(std::string_view name) {
    for (const auto& [fn, n] : builtins)
        if (name == n) return plat::script_ref(fn, n);
    return -1;
}
