// Placeholders until the button and option renderers exist: each kind's renderer replaces its
// function here.
#include "engine/interaction/renderers.h"

void sys_layer_draw_button() {}
void sys_layer_draw_button_legacy() {}
void sys_layer_draw_option() {}
void sys_layer_draw_option_legacy() {}
