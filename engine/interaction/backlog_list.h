#pragma once
// The backlog list and the backlog's frame, run as the backlog object in its overlay draw.
//
// The list stands the entries from the bottom of the overlay upward, newest first: each entry
// is its lines stacked upward from its newest, its voice icon beside its oldest line, and above
// it a gap of half the spacing, the divider and another half. The selection (an item: one line,
// or one entry that has only voices; 0 is the newest) is drawn at full alpha and kept in view,
// the other lines fade to half. Lines are laid out and rendered into cached surfaces when they
// come on screen (every frame, without surfaces, at render level 2); a line leaving the screen
// frees its surface. Clicking a voice icon replays that entry's voices.
#include "platform/value.h"

// Sprites (background, divider, voice icon, playing icon) that do not exist are not drawn.
// `font` and `colour` as in engine/interaction/backlog_layout.h (-2: each line's own).
struct LogListStyle {
    int background = -1;
    int divider = -1;
    int icon = -1;
    int icon_playing = -1;
    double spacing = 0;       // pixels between entries
    double column_width = 0;  // pixels; the column is centred in the overlay
    int font = -2;
    int colour = -2;
};

// One backlog frame: its start, the list and the log buttons, its end. `anim_speed` scales the
// sprite frames of the backlog's art.
void tavelo_log_draw(int background, int divider, int icon, int icon_playing, double spacing,
                     double column_width, int font, int colour, double anim_speed);

// The list renderers: render levels 0 and 1 (cached line surfaces), and 2 (lines drawn as
// wrapped text, no icon highlight).
void sys_layer_draw_log(const LogListStyle& style);
void sys_layer_draw_log_legacy(const LogListStyle& style);
