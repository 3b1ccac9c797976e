#pragma once
// The continue prompt's renderers (sys_layer_draw_prompt / _legacy, declared in
// engine/text/renderers.h). A prompt stands at a fixed place relative to the view, or, while its
// stored x or y is prompt_pos_follow, at the typing point of every text it serves (its trigger:
// a speaker name or id_all), and shows the sprite of its mode: auto while auto mode is on,
// active while its text types, wait once the text is typed or waits at a pause for the continue
// input. The mode of the last drawn pass stays in prompt_mode.

constexpr int prompt_pos_follow = -1;
constexpr int prompt_mode_auto = 1;
constexpr int prompt_mode_wait = 2;
constexpr int prompt_mode_active = 3;
