#pragma once
// The machine every button kind runs once per draw pass (in-game buttons and options in the
// engine object's draw, log buttons in the backlog object's overlay draw): for every row in
// table order it places the row and writes its drawn geometry, runs the pointer's hover, press
// and release, moves the row toward the targets of its visual state, keeps the caption and
// draws the state's sprite with the caption over it. Keyboard navigation and selection
// (engine/interaction/button_nav.h) write the same ids.
#include "platform/containers.h"
#include "platform/value.h"

// What one pass of one kind works on.
struct ButtonPass {
    plat::Handle table = -1;
    // The kind's hovered, pressed and result ids, and the pass's hover flag (of the object that
    // draws).
    plat::Value* hover = nullptr;
    plat::Value* select = nullptr;
    plat::Value* result = nullptr;
    int* mouse_hover = nullptr;
    // Options: the chosen option keeps its press and hover; the block's sounds serve every row.
    bool option = false;
    plat::Value snd_hover = -1, snd_select = -1;
    // Log buttons: positions follow the overlay size in proportion to the one at creation.
    bool overlay = false;
    double overlay_width = 0, overlay_height = 0;
    // The pointer may act on the rows (the kind's input gate is open).
    bool gate = true;
    // Added to every row's position: the view offset (and the block origin of options).
    double xoffset = 0, yoffset = 0;
    // Pointer now (room or overlay coordinates, as the kind works) and at the previous pass.
    double pointer_x = 0, pointer_y = 0, pointer_xprevious = 0, pointer_yprevious = 0;
    double delta = 0;       // frame time in seconds (the state tween)
    double image_rate = 0;  // sprite frames to advance
    double alpha = 1;       // the layer's alpha (text layer or backlog)
    // Level 2 draws the caption as text every pass instead of keeping its surface.
    bool direct_caption = false;
};

// Runs the pass over every row of the table whose id is not -1.
void button_pass_run(const ButtonPass& pass);

// The passes of the engine object's kinds for this draw (view offset, pointer, gates).
ButtonPass button_pass_buttons(bool legacy);
ButtonPass button_pass_options(bool legacy);

// The renderers themselves (sys_layer_draw_button ...) are declared in
// engine/interaction/renderers.h.
