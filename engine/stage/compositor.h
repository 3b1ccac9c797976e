#pragma once
// The character renderer (sys_layer_draw_char / _legacy, declared in engine/stage/renderers.h).
// Each character's image is composed on its composite surface (char_surf): the attachments
// with a positive depth, the body, the idle or talking face, the attachments at depth 0 or
// below, and at render levels 0 and 1 the darkening of characters who are not speaking; the
// composite is then drawn on the stage like a scene's cached image, with the character layer's
// zoom and parallax strength. The idle-face cycle and the darkening advance on the way, also
// while the engine is paused.
//
// A composite is composed again only when something it is made of changed: the body, face and
// attachment sprites and their frames, the face's place, each attachment's placement, crop,
// colours and alphas, the darkening as drawn (its 8-bit alpha), the render level, the surface
// (a lost one is made anew) and the drawing state it is composed under. A character with an
// attachment that is deformed or carries a usable shader is composed every frame.

// Side of the highlight overlay (surf_highlight), filled with black at this alpha.
constexpr int char_highlight_size = 32;
constexpr double char_highlight_alpha = 0.66;

// Composites kept while unchanged (on, the default) or composed every frame (off; tests and
// benchmarks draw both ways). Either way the frame drawn is the same, pixel for pixel.
void sys_char_composite_keep(bool on);
// The composite surface's pixels were changed elsewhere (a replace resized it): it is composed
// again at its next draw.
void sys_char_composite_forget(int surface);
