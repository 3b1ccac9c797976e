#pragma once
// Text-layer renderers called by the draw dispatch, in its order: textboxes, texts, labels,
// prompts. The _legacy forms serve render level 2.
void sys_layer_draw_textbox();
void sys_layer_draw_textbox_legacy();
void sys_layer_draw_text(double highlight);
void sys_layer_draw_text_legacy();
void sys_layer_draw_label();
void sys_layer_draw_label_legacy();
void sys_layer_draw_prompt();
void sys_layer_draw_prompt_legacy();

// Fills the text layer's slots of the draw bracket: textboxes, texts, labels and prompts.
void text_register_renderers();
// Registers the release of textbox, text, label and prompt rows with the engine object's clear.
void text_register_cleanup();
