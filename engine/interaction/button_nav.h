#pragma once
// Keyboard navigation and selection of options, in-game buttons and log buttons, and the result
// queries of buttons. Navigation moves the hover by a number of rows in table order with
// wrap-around (+1 from nothing hovered: the first row; -1: the last) and plays the hover sound,
// also when the hover stays; selection chooses the hovered row (or the one named) as a click
// does. The log-button forms act on the backlog object that calls them.
//
// Refused without a sound while the console is open, and:
//  - options: while the engine is paused or no option exists; navigation only while nothing is
//    pressed, selection only until the block's choice is made;
//  - in-game buttons: while the backlog is shown or no button exists, and while one is pressed;
//  - log buttons: while the backlog is hidden or no log button exists, and while one is pressed.
#include "platform/value.h"

void tavelo_option_nav(double amount);
void tavelo_button_nav(double amount);
void tavelo_log_button_nav(double amount);

// Without an id: the hovered row. An id that names no row of the kind does nothing.
void tavelo_option_select();
void tavelo_option_select(const plat::Value& id);
void tavelo_button_select();
void tavelo_button_select(const plat::Value& id);
void tavelo_log_button_select();
void tavelo_log_button_select(const plat::Value& id);

// The id of the last clicked or selected button, or -1; clears it unless `clear` is 0. During
// an event skip tavelo_get_button answers -1 and keeps the result.
plat::Value tavelo_get_button(double clear = 1);
plat::Value tavelo_get_log_button(double clear = 1);
// Forgets the last clicked log button.
void tavelo_log_button_clear();
