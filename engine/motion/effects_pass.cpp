// Placeholder until the effect machine exists: the effect pass replaces this function.
#include "engine/motion/effects_pass.h"

void sys_layer_draw_effect() {}
