#pragma once
// Stage renderers called by the draw dispatch, in its order: scenes (layer 0 background,
// 1 foreground), characters, emotes, and the camera post-pass. The _legacy forms serve render
// level 2.
void sys_layer_draw_scene(double layer);
void sys_layer_draw_scene_legacy(double layer);
void sys_layer_draw_char(double highlight);
void sys_layer_draw_char_legacy();
void sys_layer_draw_emote();
void sys_layer_draw_emote_legacy();
void sys_layer_draw_perspective();
