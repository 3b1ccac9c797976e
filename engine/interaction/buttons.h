#pragma once
// In-game buttons: persistent clickable sprites with a caption, rows of the engine object's
// ds_button, made and removed by actions with entry and exit transitions. The button renderer
// hovers, presses and clicks them; tavelo_get_button (engine/interaction/button_nav.h) reads
// the last click.
//
// Buttons and log buttons share one id namespace (entity type 13 finds either): a create whose
// id already names a log button makes nothing.
#include <string>

#include "platform/value.h"

// Actions that append a button and complete when its entry transition has ended. The argument
// shapes are those of the option creators (engine/interaction/option_block.h); ext forms also
// take the button's hover and select sounds (-1: none).
void tavelo_button_create(const plat::Value& id, const std::string& caption, int sprite,
                          int sprite_hover, int sprite_select, double x, double y, double z,
                          int font, double colour, const plat::Value& trans, double duration,
                          double ease = 0);
void tavelo_button_create_transformed(const plat::Value& id, const std::string& caption,
                                      int sprite, int sprite_hover, int sprite_select, double x,
                                      double y, double z, int font, double colour,
                                      double hover_x, double hover_y, double hover_scale,
                                      double hover_col, double select_x, double select_y,
                                      double select_scale, double select_col,
                                      double state_duration, const plat::Value& trans,
                                      double duration, double ease = 0);
void tavelo_button_create_ext(const plat::Value& id, const std::string& caption, int sprite,
                              int sprite_hover, int sprite_select, double xorig, double yorig,
                              double x, double y, double z, double text_x, double text_y,
                              double scaling, int font, double colour, int snd_hover,
                              int snd_select, const plat::Value& trans, double duration,
                              double ease);
void tavelo_button_create_ext_transformed(
    const plat::Value& id, const std::string& caption, int sprite, int sprite_hover,
    int sprite_select, double xorig, double yorig, double x, double y, double z, double text_x,
    double text_y, double scaling, int font, double colour, double hover_x, double hover_y,
    double hover_xscale, double hover_yscale, double hover_col, double select_x,
    double select_y, double select_xscale, double select_yscale, double select_col,
    double state_duration, int snd_hover, int snd_select, const plat::Value& trans,
    double duration, double ease);

// Action: the exit transition of one button (or of every one, id_all), then its removal with
// its caption surface; a removed hovered or pressed button is no longer hovered or pressed.
// Completes once, when the last row is gone (at once when none matches).
void tavelo_button_destroy(const plat::Value& id, const plat::Value& trans, double duration,
                           double ease = 0);
