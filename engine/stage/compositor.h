#pragma once
// The character renderer (sys_layer_draw_char / _legacy, declared in engine/stage/renderers.h).
// Every frame each character's image is composed afresh on its composite surface (char_surf):
// the attachments with a positive depth, the body, the idle or talking face, the attachments
// at depth 0 or below, and at render levels 0 and 1 the darkening of characters who are not
// speaking; the composite is then drawn on the stage like a scene's cached image, with the
// character layer's zoom and parallax strength. The idle-face cycle and the darkening advance
// on the way, also while the engine is paused.

// Side of the highlight overlay (surf_highlight), filled with black at this alpha.
constexpr int char_highlight_size = 32;
constexpr double char_highlight_alpha = 0.66;
