// The five vibration patterns of gamepad 0: ef_var 0 drives the left motor, ef_var 1 the right,
// each a strength 0 to 1. Every keyframe names both motors.
#include "engine/core/engine_object.h"
#include "engine/motion/ease.h"
#include "engine/motion/effect.h"
#include "engine/motion/keyframe.h"
#include "platform/input.h"

namespace {

// Writes the targets of the keyframe being evaluated. The ease falls back to linear when none is
// given, and is stored only if there is an engine object.
void motors(double left, double right, double ease = ease_linear) {
    ef_var_at(0) = left;
    ef_var_at(1) = right;
    if (EngineObject* e = sys_engine()) e->ef_ease = ease;
}

// Runs in the set-up pass and sends the current values of both motors, not the targets of one
// keyframe.
void apply_vibration() {
    plat::gamepad_set_vibration(0, ef_var_get(0).num(), ef_var_get(1).num());
}

}  // namespace

// Keyframes last equally long, so pauses are made of repeated silent ones: 1 + 5 + 1 + 10 = 17.
// The left-heavy beat is followed by a short pause, the right-heavy one by a pause twice as long.
plat::Value ef_hap_heartbeat(plat::ScriptArgs) {
    if (effect()) apply_vibration();
    if (keyframe()) motors(0.55, 0.1, ease_circ_in_out);
    for (int i = 0; i < 5; ++i)
        if (keyframe()) motors(0, 0);
    if (keyframe()) motors(0.1, 0.55, ease_circ_in_out);
    for (int i = 0; i < 10; ++i)
        if (keyframe()) motors(0, 0);
    return {};
}

// Five keyframes of buzz and ten of silence: the right motor is driven for a third of the run.
plat::Value ef_hap_phone(plat::ScriptArgs) {
    if (effect()) apply_vibration();
    for (int i = 0; i < 5; ++i)
        if (keyframe()) motors(0, 1, ease_quint_in_out);
    for (int i = 0; i < 10; ++i)
        if (keyframe()) motors(0, 0, ease_quint_in_out);
    return {};
}

plat::Value ef_hap_pulse(plat::ScriptArgs) {
    if (effect()) apply_vibration();
    if (keyframe()) motors(0.25, 0.25, ease_expo_in);
    for (int i = 0; i < 3; ++i)
        if (keyframe()) motors(0, 0);
    return {};
}

plat::Value ef_hap_ramp(plat::ScriptArgs) {
    if (effect()) apply_vibration();
    if (keyframe()) motors(0, 0);
    if (keyframe()) motors(1, 1, ease_quad_in_out);
    return {};
}

// Two equal keyframes keep the target level at 0.5 throughout.
plat::Value ef_hap_sustain(plat::ScriptArgs) {
    if (effect()) apply_vibration();
    if (keyframe()) motors(0.5, 0.5);
    if (keyframe()) motors(0.5, 0.5);
    return {};
}
