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

struct TableRow;
// What a scene row and a character row (with its attachment table) own beyond their cells.
void sys_scene_release_row(const TableRow& row);
void sys_char_release_row(const TableRow& row);

// Fills the stage's slots of the draw bracket: the camera values, scenes, characters, emotes and
// the camera pass.
void stage_register_renderers();
// Registers the release of the camera, scene and character rows with the engine object's clear.
void stage_register_cleanup();
