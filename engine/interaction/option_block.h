#pragma once
// Option blocks: the branch points of a story. A decision event holds one block action whose
// true answer guards the option creators of the block, called in the order the options are to
// be numbered, and then a test of the chosen id:
//
//     if (tavelo_event("decide")) {
//         if (tavelo_option(w * 0.5, h * 0.4, 0.5, 0.5, snd_hover, snd_select)) {
//             tavelo_option_create_ext("buy_food", "Buy food", ...);
//             tavelo_option_create_ext("keep_money", "Keep the money", ...);
//         }
//         const plat::Value pick = tavelo_get_option();
//         if (pick == plat::Value("buy_food")) tavelo_goto("food");
//         if (pick == plat::Value("keep_money")) tavelo_goto("money");
//     }
//
// The block waits its entry delay, then every creator makes its option (with its entry
// transition); the player picks one by pointer (the option renderer) or keyboard
// (tavelo_option_nav / tavelo_option_select); after the exit delay every option leaves with its
// exit transition and stages its backlog line ("   2) (*) Yes" for the chosen second one); the
// block completes in the first step that finds no option left, and in that step
// tavelo_get_option answers the chosen id. While options exist or a delay runs, the actions
// after the block stay idle, and continue and auto mode are refused.
#include <string>

#include "platform/value.h"

// The block action. Answers true when the option creators are to be evaluated this step. A
// language tag (a text) that differs from the current text language passes the block by.
bool tavelo_option(double x, double y, double entry_delay, double exit_delay, int snd_hover,
                   int snd_select, const plat::Value& lang = plat::Value());

// Numbers the calling option step: 1 create the option now, -1 run its per-step part, 0 nothing.
int sys_option_init();

// The chosen option's id once the block has ended, else -1; clears it unless `clear` is 0.
plat::Value tavelo_get_option(double clear = 1);
// Forgets the chosen option (not while options are shown or a delay runs).
void tavelo_option_clear();

// ---- Option creators (option steps: call them only inside the block's guarded body) ----
// Colours are blue-green-red numbers; transitions are keyframe scripts (-4 for none); the ease
// serves the transitions and the state tween (0 keeps a script's own curves).

// The idle sprite's own origin, a centred caption; one transition enters and leaves.
void tavelo_option_create(const plat::Value& id, const std::string& caption, int sprite,
                          int sprite_hover, int sprite_select, double x, double y, double z,
                          int font, double colour, const plat::Value& trans, double duration,
                          double ease = 0);
// With hover and select targets: offsets from (x, y), one scale for both axes, caption colours,
// and the state tween's duration.
void tavelo_option_create_transformed(const plat::Value& id, const std::string& caption,
                                      int sprite, int sprite_hover, int sprite_select, double x,
                                      double y, double z, int font, double colour,
                                      double hover_x, double hover_y, double hover_scale,
                                      double hover_col, double select_x, double select_y,
                                      double select_scale, double select_col,
                                      double state_duration, const plat::Value& trans,
                                      double duration, double ease = 0);
// With an origin (-1 centre, -2 far edge, else pixels), a caption position in the idle sprite
// (-1 in either centres it), a scaling mode and separate entry and exit transitions.
void tavelo_option_create_ext(const plat::Value& id, const std::string& caption, int sprite,
                              int sprite_hover, int sprite_select, double xorig, double yorig,
                              double x, double y, double z, double text_x, double text_y,
                              double scaling, int font, double colour,
                              const plat::Value& trans_in, const plat::Value& trans_out,
                              double duration, double ease);
void tavelo_option_create_ext_transformed(
    const plat::Value& id, const std::string& caption, int sprite, int sprite_hover,
    int sprite_select, double xorig, double yorig, double x, double y, double z, double text_x,
    double text_y, double scaling, int font, double colour, double hover_x, double hover_y,
    double hover_xscale, double hover_yscale, double hover_col, double select_x,
    double select_y, double select_xscale, double select_yscale, double select_col,
    double state_duration, const plat::Value& trans_in, const plat::Value& trans_out,
    double duration, double ease);
