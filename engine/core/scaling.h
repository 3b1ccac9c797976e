#pragma once
// Scaling modes: how an entity is fitted to the display. `sys_scale_init` turns a mode into the
// two display-fit factors of a row (`ent_offset_xscale`, `ent_offset_yscale`); the renderers
// multiply them into the entity's own scale every frame.
#include "engine/core/constants.h"
#include "platform/containers.h"

constexpr int scale_none = 0;
constexpr int scale_fill = 1;
constexpr int scale_fit_width = 2;
constexpr int scale_fit_height = 3;
constexpr int scale_stretch = 4;
constexpr int scale_stretch_width = 5;
constexpr int scale_stretch_height = 6;
constexpr int scale_relative = 7;
constexpr int scale_relative_width = 8;
constexpr int scale_relative_height = 9;

struct ScaleFactors {
    double x = 1;
    double y = 1;
};

// The factors of a mode for a source of w x h on a display of dw x dh whose initial size was
// iw x ih. A mode below 1 counts as 0, above 8 as 9, and one in between is taken whole. A
// source without size (a missing sprite) gives 1 for the modes that measure it, and an initial
// size of 0 gives 1 for the relative modes, so no factor is ever infinite.
ScaleFactors scale_factors(double mode, double w, double h, double dw, double dh, double iw,
                           double ih);

// Writes the row's display-fit factors. The source is the row's text surface for the text and
// label tables of the running engine object (1 x 1 while it has none), else the sprite in
// `ent_sprite`.
void sys_scale_init(plat::Handle table, int row, double display_width, double display_height,
                    double init_width, double init_height, double mode);
