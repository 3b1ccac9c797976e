#pragma once
// The debug overlay of the draw bracket's end: the camera gizmo (when debug_helpers is on),
// "DEBUG MODE" and, when debug_stats is on, two blocks of statistics. Numbers are written by
// the engine's one rule (integers without a decimal point, others with up to two decimals).
#include <string>

// The console bar, drawn last in the overlay by the debug console when it has set this hook:
// the bar's left, top, width and height in room coordinates (the console font is set, the
// bar is black with green text).
inline void (*sys_debug_console_bar)(double x, double y, double width, double height) = nullptr;

// Draws the overlay of the running engine object at the view offset, in the console font.
void sys_debug_draw(double view_x, double view_y);
// The statistics blocks as drawn ("\n" breaks lines); empty while debug_stats is off.
std::string sys_debug_stats_left();
std::string sys_debug_stats_right();
// The gizmo's captions.
std::string sys_debug_caption_rot();     // "(<per_rot>deg)"
std::string sys_debug_caption_pos();     // "(<per_x>x, <per_y>y)"
std::string sys_debug_caption_strength();  // "(<per_strength_fg>st)"
std::string sys_debug_caption_zoom();    // "(<per_zoom_bg>zm)"
std::string sys_debug_caption_offset();  // "(<per_xoffset>px, <per_yoffset>py)"
