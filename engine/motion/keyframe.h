#pragma once
// The keyframe-script protocol shared by the four motion machines (transitions, animations,
// mesh deformations, effects), and the stepping rule that animations, deformations and effects
// share.
//
// A keyframe script is a plain function without arguments (plat::ScriptFn; its arguments are
// ignored) that reads the inputs and writes the outputs of its family on the running engine
// object. It opens one block per keyframe with keyframe(), and optionally a set-up block with
// deform() or effect() before them:
//
//     plat::Value anim_nod(plat::ScriptArgs) {
//         EngineObject* e = sys_engine();
//         if (keyframe()) { e->anim_y = 10; e->anim_ease = ease_quad_out; }
//         if (keyframe()) { e->anim_y = 0; }
//         return {};
//     }
//
// Stories and actions pass a script as its number: plat::script_ref(anim_nod, "anim_nod").
#include "engine/core/engine_object.h"
#include "engine/motion/ease.h"
#include "platform/script.h"
#include "platform/value.h"

// ---- Block openers ----
// Counts one more keyframe; true when it is the one the running pass evaluates.
bool keyframe();
// True in the set-up pass (keyframe_current -1): the mesh-size block of a deformation script,
// the per-frame apply block of an effect script. One routine under two names.
bool deform();
bool effect();

// True when the value names a script that can run (not -1, -2 or -4).
bool sys_keyframe_is_script(const plat::Value& script);

// The start prologue of every motion machine: the running engine object, or nullptr when the
// start is to do nothing (no engine object, no script that can run, or a one-shot run, loop
// 0.5 or less, inside a skipped event: one-shots are left out of skipped events).
EngineObject* sys_keyframe_start(const plat::Value& script, double loop);

// Runs the script once on the engine object for one pass: a keyframe index n >= 0,
// keyframe_count_pass (-2) or keyframe_setup_pass (-1). The caller has set the outputs to rest
// and the inputs. keyframe_count is 0 while the script runs and the last keyframe index after
// it; the answer is the number of keyframes (at least 1, so that a script without blocks never
// divides a duration by 0).
int sys_keyframe_run(EngineObject* e, const plat::Value& script, int pass);
// The number of keyframes a script declares (a counting pass; outputs are left as it wrote them).
// As for any run, the caller sets the inputs first: code outside the blocks may read them to
// decide how many keyframes there are.
int sys_keyframe_count(EngineObject* e, const plat::Value& script);

// ---- Inputs and rest outputs of each family ----
// Inputs from an entity row: its size, position, scale (times the display-fit factors) and
// rotation.
void sys_keyframe_inputs_row(EngineObject* e, plat::Handle table, int row);
void sys_keyframe_rest_trans(EngineObject* e);
void sys_keyframe_rest_anim(EngineObject* e, double col1, double col2, double col3, double col4);
// Deformation rest: mesh 2 x 4 points; def_xpoint / def_ypoint sized to the current
// def_width x def_height and all 0.
void sys_keyframe_rest_def(EngineObject* e);
void sys_keyframe_rest_ef(EngineObject* e, int var_count);

// ---- The stepping rule (animations, deformations, effects) ----
// One motion's stepping state as the machine keeps it in its row.
struct KeyframeStep {
    int index = 0;        // current keyframe
    int count = 1;        // keyframes of the script (1 in the return-to-rest phase)
    double timer = 0;     // seconds in the current keyframe
    double share = 0.01;  // seconds of one keyframe
    bool loop = false;
    bool reverse = false;
    bool returning = false;  // in the return-to-rest phase
};
enum class KeyframeBoundary {
    none,       // still inside the keyframe
    next,       // moved to the next keyframe (or looped back to the first)
    rest,       // the last keyframe of a one-shot run ended: the return to rest begins
    ended,      // the return-to-rest phase ended; the timer holds one share
};
// Advances the timer by delta (when `advance` is set and the timer is at most one share) and,
// when it passes the share, moves to the next keyframe by the rule: the overflow is dropped,
// the index steps in the direction of play, loops, or the motion goes to rest / ends. The
// caller makes the start values the current ones on any boundary, and on `rest` enters its
// return-to-rest phase (which has one keyframe, index 0, lasting one share).
KeyframeBoundary sys_keyframe_step(KeyframeStep& s, double delta, bool advance);
