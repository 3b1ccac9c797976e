#pragma once
// Settings: the process-wide configuration a story or the console changes at run time (text
// and voice languages, alignments, line height, typing speed, volumes, cursors, render level,
// the scaling view). All of it lives in `global` and outlives engine objects and rooms.
#include "platform/value.h"

// Language type: 0 text, 1 audio, or an entity type mapped by clamp(type - 6, 0, 1) when above 1
// (types 2-6 select the text language, 7 and above the audio language).
// The tag of the language the type selects; undefined for a type that selects neither.
plat::Value tavelo_get_lang(double type);
// Stores the tag in the language the type selects; with no type, or one that selects neither,
// in both.
void tavelo_set_lang(const plat::Value& tag);
void tavelo_set_lang(const plat::Value& tag, double type);

// Alignment (0 left, 1 centre, 2 right) of one text or label, or of all of them with id_all
// (which also sets the default for new ones). Types 7 and above name labels, others texts.
void tavelo_set_halign(const plat::Value& id, double type, double halign);
void tavelo_set_lineheight(double factor);
// Characters per second; 0 or less types instantly.
void tavelo_set_speed(double speed);

// Volume factors 0 to 1; the first three ramp the gain of what is playing over `seconds`.
void tavelo_set_vol_music(double volume, double seconds = 0);
void tavelo_set_vol_sound(double volume, double seconds = 0);
void tavelo_set_vol_voice(double volume, double seconds = 0);
void tavelo_set_vol_vox(double volume);

// The default cursor (shown at once) and the hover cursor: a sprite or a system cursor code.
// Of the system cursors below -1 only the arrow can be the default and the hand the hover one.
void tavelo_set_cursor(double cursor_default, double cursor_hover);

int tavelo_get_renderlevel();
// Stores the level clamped into 0..2 and rounded to a whole level.
void tavelo_set_renderlevel(double level);

// Selects the view (rounded, capped at 7) whose size becomes the display size and the reference
// of the relative scaling modes, and which then follows the window size; a negative view number
// turns that off and keeps the display size as it is.
void tavelo_set_scale(double view);
