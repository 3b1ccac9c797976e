// Placeholders until the text-layer renderers exist: each kind's renderer replaces its function
// here.
#include "engine/text/renderers.h"

void sys_layer_draw_prompt() {}
void sys_layer_draw_prompt_legacy() {}
