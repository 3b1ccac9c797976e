#pragma once
// The effect pass of the draw dispatch: runs the effect table's scripts once per frame, after
// the camera post-pass and before the text layer, at every render level.
void sys_layer_draw_effect();

// Fills the effect pass's slot of the draw bracket.
void motion_register_renderers();
// Registers the release of effect rows with the engine object's clear.
void motion_register_cleanup();
