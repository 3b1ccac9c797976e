#pragma once
// The effect pass of the draw dispatch: runs the effect table's scripts once per frame, after
// the camera post-pass and before the text layer, at every render level.
void sys_layer_draw_effect();
