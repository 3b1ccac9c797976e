#pragma once
// Log buttons: buttons shown over the backlog, rows of the global table global.ds_log_button
// (made by tavelo_log_init), in overlay coordinates, on the state of the backlog object (the
// object that calls these: its button_hover, button_select, button_result, button_count,
// mouse_hover and pointer memory). They are made and removed at once, with no transition.
//
// A log button's position follows the overlay size in proportion to the size at its creation;
// its sprite and caption keep their size.
#include <string>

#include "platform/value.h"

// The argument shapes of the option creators (engine/interaction/option_block.h) without a
// transition; ext forms take the hover and select sounds. Nothing is made while the log-button
// table does not exist or when the id already names a log button or an in-game button.
void tavelo_log_button_create(const plat::Value& id, const std::string& caption, int sprite,
                              int sprite_hover, int sprite_select, double x, double y, double z,
                              int font, double colour, double ease = 0);
void tavelo_log_button_create_transformed(const plat::Value& id, const std::string& caption,
                                          int sprite, int sprite_hover, int sprite_select,
                                          double x, double y, double z, int font, double colour,
                                          double hover_x, double hover_y, double hover_scale,
                                          double hover_col, double select_x, double select_y,
                                          double select_scale, double select_col,
                                          double state_duration, double ease = 0);
void tavelo_log_button_create_ext(const plat::Value& id, const std::string& caption, int sprite,
                                  int sprite_hover, int sprite_select, double xorig,
                                  double yorig, double x, double y, double z, double text_x,
                                  double text_y, double scaling, int font, double colour,
                                  int snd_hover, int snd_select, double ease);
void tavelo_log_button_create_ext_transformed(
    const plat::Value& id, const std::string& caption, int sprite, int sprite_hover,
    int sprite_select, double xorig, double yorig, double x, double y, double z, double text_x,
    double text_y, double scaling, int font, double colour, double hover_x, double hover_y,
    double hover_xscale, double hover_yscale, double hover_col, double select_x,
    double select_y, double select_xscale, double select_yscale, double select_col,
    double state_duration, int snd_hover, int snd_select, double ease);

// Removes one log button (or every one, id_all) with its caption surface, at once.
void tavelo_log_button_destroy(const plat::Value& id);

// The log-button renderers, run by the backlog's overlay draw after its list: render levels 0
// and 1, and 2. Nothing while the backlog is fully hidden (global.log_alpha 0 or less).
void sys_layer_draw_log_button();
void sys_layer_draw_log_button_legacy();
