#pragma once
// Renderers of in-game buttons and of the options of the open block, called by the draw
// dispatch after the prompts, buttons before options. The _legacy forms serve render level 2.
void sys_layer_draw_button();
void sys_layer_draw_button_legacy();
void sys_layer_draw_option();
void sys_layer_draw_option_legacy();

struct TableRow;
// What a button or option row owns (its text surface), what an audio row owns (the playing
// sound and the old one of a running cross-fade) and what a vox row owns (its sound lists).
void sys_button_release_row(const TableRow& row);
void sys_audio_release_row(const TableRow& row);
void sys_vox_release_row(const TableRow& row);

// Fills the interaction kinds' slots of the draw bracket: buttons and options.
void interaction_register_renderers();
// Registers the release of button, option, audio and vox rows with the engine object's clear.
void interaction_register_cleanup();
