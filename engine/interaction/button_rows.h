#pragma once
// The row layout shared by the three button kinds (options, in-game buttons, log buttons): what
// a creator form gives a new row, how the row is written, and the small helpers the creators,
// the navigation and the renderers of every kind share.
#include <string>

#include "engine/core/constants.h"
#include "engine/core/table_row.h"
#include "platform/value.h"

// The values one creator call hands to a new row. Plain and transformed forms leave `ext`
// false (the idle sprite's own origin, a centred caption, no scaling); plain and ext forms leave
// `transformed` false (every state target equals the creation values).
struct ButtonSpec {
    plat::Value id;
    std::string caption;
    int sprite = -1, sprite_hover = -1, sprite_select = -1;
    bool ext = false;
    double xorig = 0, yorig = 0;  // origin codes of an ext form (-1 centre, -2 far edge)
    double x = 0, y = 0, z = 0;
    double text_x = -1, text_y = -1;  // caption position of an ext form (-1 in either: centred)
    double scaling = value_none;
    int font = -1;
    double colour = colour_white;
    bool transformed = false;
    double hover_x = 0, hover_y = 0, hover_xscale = 1, hover_yscale = 1;
    double hover_col = colour_white;
    double select_x = 0, select_y = 0, select_xscale = 1, select_yscale = 1;
    double select_col = colour_white;
    double state_duration = 0;
    int snd_hover = -1, snd_select = -1;  // ext forms of buttons and log buttons
    double ease = 0;
};

// The four argument shapes of the creators, and the tail every kind adds (the ease of the
// transitions and the state tween; the sounds of the ext forms of buttons and log buttons).
ButtonSpec button_spec_plain(const plat::Value& id, const std::string& caption, int sprite,
                             int sprite_hover, int sprite_select, double x, double y, double z,
                             int font, double colour);
ButtonSpec button_spec_transformed(const plat::Value& id, const std::string& caption, int sprite,
                                   int sprite_hover, int sprite_select, double x, double y,
                                   double z, int font, double colour, double hover_x,
                                   double hover_y, double hover_scale, double hover_col,
                                   double select_x, double select_y, double select_scale,
                                   double select_col, double state_duration);
ButtonSpec button_spec_ext(const plat::Value& id, const std::string& caption, int sprite,
                           int sprite_hover, int sprite_select, double xorig, double yorig,
                           double x, double y, double z, double text_x, double text_y,
                           double scaling, int font, double colour);
ButtonSpec button_spec_ext_transformed(
    const plat::Value& id, const std::string& caption, int sprite, int sprite_hover,
    int sprite_select, double xorig, double yorig, double x, double y, double z, double text_x,
    double text_y, double scaling, int font, double colour, double hover_x, double hover_y,
    double hover_xscale, double hover_yscale, double hover_col, double select_x,
    double select_y, double select_xscale, double select_yscale, double select_col,
    double state_duration);
ButtonSpec button_spec_tail(ButtonSpec s, double ease, int snd_hover = -1, int snd_select = -1);

// Visual states of a row (button_state).
constexpr int state_new = -1;
constexpr int state_idle = 0;
constexpr int state_hover = 1;
constexpr int state_select = 2;

// Appends a row to the table and writes the ButtonSpec layout into it: origin, display fit for
// the given display sizes, caption position and state targets. `room_delta` is the calling
// object's nominal frame time in microseconds (the state duration of plain and ext forms).
// The caller starts the transition and sorts the table. Answers the new row (-1 without table).
int button_row_append(plat::Handle table, const ButtonSpec& s, double room_delta);

// The first row of the table whose id is `id`, or -1.
int button_row_find(plat::Handle table, const plat::Value& id);

// Frees the row's caption surface (if any) and writes -1 into its cell.
void button_free_caption(const TableRow& row);

// Plays a hover or select sound once, not looping, at priority 0, when it is an existing sound.
void button_play(const plat::Value& sound);

// True for the id value that names no row (-1).
inline bool button_none(const plat::Value& id) { return id == plat::Value(-1); }
