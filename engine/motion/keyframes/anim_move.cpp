// The movement animations: bob, bounce, the shake family, impact and squish.
#include "engine/core/engine_object.h"
#include "engine/motion/keyframe.h"
#include "engine/motion/keyframes/animations.h"

// Tilts to 2 and then to -2; easing in and out on both keyframes slows the swing at each end.
plat::Value anim_bob(plat::ScriptArgs) {
    EngineObject* e = sys_engine();
    if (keyframe()) {
        e->anim_rot = 2;
        e->anim_ease = ease_quad_in_out;
    }
    if (keyframe()) {
        e->anim_rot = -2;
        e->anim_ease = ease_quad_in_out;
    }
    return {};
}

plat::Value anim_bounce(plat::ScriptArgs) {
    EngineObject* e = sys_engine();
    if (keyframe()) {
        // The lift scales with the entity: a height of 200 gives an anim_y of -10.
        e->anim_y = -0.05 * e->input_height;
        e->anim_ease = ease_quint_out;
    }
    // Only the ease is set here. anim_y stays at the rest value the caller put there before the
    // pass, so this keyframe brings the entity back down with a bounce.
    if (keyframe()) e->anim_ease = ease_bounce_out;
    return {};
}

// Jumps between -50 and 50 while the focal offset goes the other way by half as much, 25 and -25.
plat::Value anim_shake(plat::ScriptArgs) {
    EngineObject* e = sys_engine();
    if (keyframe()) {
        e->anim_x = -50;
        e->anim_xoffset = 25;
    }
    if (keyframe()) {
        e->anim_x = 50;
        e->anim_xoffset = -25;
    }
    return {};
}

plat::Value anim_quake(plat::ScriptArgs) {
    EngineObject* e = sys_engine();
    if (keyframe()) {
        e->anim_y = -50;
        e->anim_yoffset = 25;
    }
    if (keyframe()) {
        e->anim_y = 50;
        e->anim_yoffset = -25;
    }
    return {};
}

namespace {
// Shared by wiggle (x) and wobble (y). The swing peaks at 150 in the middle, and the final 0 makes
// the last keyframe end at no shift.
constexpr double wiggle_steps[8] = {-10, 25, -150, 150, -50, 25, -10, 0};
}

plat::Value anim_wiggle(plat::ScriptArgs) {
    EngineObject* e = sys_engine();
    // keyframe() runs once per entry, which declares eight keyframes; the body runs only for the
    // one being evaluated, so x is that keyframe's own step. A step of -150 gives an offset of 75.
    for (double x : wiggle_steps)
        if (keyframe()) {
            e->anim_x = x;
            e->anim_xoffset = -0.5 * x;
        }
    return {};
}

plat::Value anim_wobble(plat::ScriptArgs) {
    EngineObject* e = sys_engine();
    for (double y : wiggle_steps)
        if (keyframe()) {
            e->anim_y = y;
            e->anim_yoffset = -0.5 * y;
        }
    return {};
}

// The four arrays run in parallel: index i is keyframe i in each, so they must keep the same
// length as the loop bound.
plat::Value anim_impact(plat::ScriptArgs) {
    static constexpr double rot[8] = {-10, 10, -5, 5, -3, 3, -1, 1};
    static constexpr double scale[8] = {1.6, 1.5, 1.45, 1.4, 1.35, 1.3, 1.2, 1.1};
    static constexpr double fx[8] = {0.075, -0.075, 0.05, -0.05, 0.025, -0.025, 0.01, -0.01};
    static constexpr double fy[8] = {0.1, 0.1, -0.075, -0.075, 0.05, 0.05, -0.05, -0.025};
    EngineObject* e = sys_engine();
    for (int i = 0; i < 8; ++i)
        if (keyframe()) {
            e->anim_rot = rot[i];
            e->anim_xscale = e->anim_yscale = scale[i];
            // Shifts are fractions of the entity's size: at a width of 400 the first keyframe
            // moves 30 and the second -30. Here the focal offset takes the same sign as the shift,
            // unlike in the shake family above.
            e->anim_x = e->anim_xoffset = fx[i] * e->input_width;
            e->anim_y = e->anim_yoffset = fy[i] * e->input_height;
        }
    return {};
}

// The two axes trade 0.75 and 1.25, so the drawn area is the same in both keyframes (0.9375 of the
// full size).
plat::Value anim_squish(plat::ScriptArgs) {
    EngineObject* e = sys_engine();
    if (keyframe()) {
        e->anim_xscale = 0.75;
        e->anim_yscale = 1.25;
    }
    if (keyframe()) {
        e->anim_xscale = 1.25;
        e->anim_yscale = 0.75;
    }
    return {};
}
