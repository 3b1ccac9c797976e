#pragma once
// Renderers of in-game buttons and of the options of the open block, called by the draw
// dispatch after the prompts, buttons before options. The _legacy forms serve render level 2.
void sys_layer_draw_button();
void sys_layer_draw_button_legacy();
void sys_layer_draw_option();
void sys_layer_draw_option_legacy();
