#pragma once
// The animation machine: eases an entity row's offset, scale, rotation, corner colours and
// alpha through a keyframe script (and, on the camera row, the focal offset), looping or not,
// forwards or backwards, with a return to rest after a one-shot run or a stop.
#include "platform/containers.h"
#include "platform/value.h"

// Starts or restarts an animation on one row of a table of the running engine object.
// Duration in seconds for one pass over all keyframes (at least 0.01); loop and reverse 1 or 0;
// ease a curve number overriding the script's own curves, 0 for none. A one-shot start during
// an event skip, or a script that does not exist, changes nothing.
void sys_anim_init(plat::Handle table, int row, const plat::Value& script, double duration,
                   double loop, double reverse, double ease);
// Advances the row's animation by one frame and writes its current values. 1 while an
// animation or its return to rest runs; 0 when none runs and in the call in which the return to
// rest ends (the caller then uses the rest values: offset 0, scale 1, rotation 0, alpha 1).
int sys_anim_perform(plat::Handle table, int row);
// Stops the row's animation through its return to rest (one keyframe's share of the duration).
void sys_anim_term(plat::Handle table, int row);
