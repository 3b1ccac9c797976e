// Placeholders until the stage renderers exist: each kind's renderer replaces its function here.
#include "engine/stage/renderers.h"

void sys_layer_draw_char(double) {}
void sys_layer_draw_char_legacy() {}
void sys_layer_draw_emote() {}
void sys_layer_draw_emote_legacy() {}
