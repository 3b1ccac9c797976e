#pragma once
// The draw bracket and the layer dispatch. tavelo_object_draw (engine/core/engine_object.h)
// opens the bracket (view offset, text-layer fade, the camera values of the frame), runs the
// renderers of every kind in their fixed order for the render level, and closes it (hover
// cursor, debug overlay).
#include <functional>

// The bracket's start: stores the view offset and sprite multiplier, clears mouse_hover, fades
// the text layer, then runs the camera slot (the camera values of the frame, per_x ...
// per_zoom_fg, and the camera row's drawn geometry).
void sys_layer_set_target(double view_x, double view_y, double multiplier);
// The bracket's end: switches the cursor when the pointer has moved, and in debug mode draws
// the overlay.
void sys_layer_reset_target();

// The slots the bracket and the dispatch call, in dispatch order. Every slot starts as a no-op;
// each folder fills its own from its *_register_renderers() (the composition root,
// engine/boot.cpp, calls them all), so the core never names a kind. A kind still to come keeps
// its no-op slot until it registers. Tests swap in recording slots and put the registered ones
// back with sys_layer_renderers_reset().
struct LayerRenderers {
    // The camera values of the frame, from the view offset (the bracket's start).
    std::function<void(double view_x, double view_y)> camera = [](double, double) {};
    std::function<void(double layer)> scene = [](double) {}, scene_legacy = [](double) {};
    std::function<void(double highlight)> chr = [](double) {};
    std::function<void()> chr_legacy = [] {}, emote = [] {}, emote_legacy = [] {};
    std::function<void()> perspective = [] {}, effect = [] {};
    std::function<void()> textbox = [] {}, textbox_legacy = [] {};
    std::function<void(double highlight)> text = [](double) {};
    std::function<void()> text_legacy = [] {}, label = [] {}, label_legacy = [] {};
    std::function<void()> prompt = [] {}, prompt_legacy = [] {};
    std::function<void()> button = [] {}, button_legacy = [] {};
    std::function<void()> option = [] {}, option_legacy = [] {};
};
// The table the dispatch runs now.
LayerRenderers& sys_layer_renderers();
// Lets a folder fill its slots: `fill` writes them into the table as registered, and the running
// table takes them too. Registering a slot again replaces it.
void sys_layer_renderers_register(const std::function<void(LayerRenderers&)>& fill);
// Puts the table as registered back in place of any swapped slots.
void sys_layer_renderers_reset();
