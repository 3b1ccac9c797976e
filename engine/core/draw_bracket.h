#pragma once
// The draw bracket and the layer dispatch. tavelo_object_draw (engine/core/engine_object.h)
// opens the bracket (view offset, text-layer fade, the camera values of the frame), runs the
// renderers of every kind in their fixed order for the render level, and closes it (hover
// cursor, debug overlay).
#include <functional>

// The bracket's start: stores the view offset and sprite multiplier, clears mouse_hover, fades
// the text layer, advances the camera's animation and computes the camera values of the frame
// (per_x ... per_zoom_fg) with the camera row's drawn geometry.
void sys_layer_set_target(double view_x, double view_y, double multiplier);
// The bracket's end: switches the cursor when the pointer has moved, and in debug mode draws
// the overlay.
void sys_layer_reset_target();

// The layer zooms of one frame for a background zoom and a foreground parallax strength.
struct LayerZooms {
    double bg = 1, chr = 1, emote = 1, fg = 1;
};
LayerZooms sys_layer_zooms(double zoom_bg, double strength_fg);
// 1 / zoom, or 1 for a zoom of 0 (or not finite), so a drawn scale is never infinite.
double sys_zoom_inverse(double zoom);

// The renderers the dispatch calls, in dispatch order. They start as the kinds' own renderers;
// tests swap in recording ones (and put the defaults back with sys_layer_renderers_reset()).
struct LayerRenderers {
    std::function<void(double)> scene, scene_legacy;
    std::function<void(double)> chr;
    std::function<void()> chr_legacy, emote, emote_legacy, perspective, effect;
    std::function<void()> textbox, textbox_legacy;
    std::function<void(double)> text;
    std::function<void()> text_legacy, label, label_legacy, prompt, prompt_legacy;
    std::function<void()> button, button_legacy, option, option_legacy;
};
LayerRenderers& sys_layer_renderers();
void sys_layer_renderers_reset();
