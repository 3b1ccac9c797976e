#pragma once
// The typewriter: reveals a laid-out text or label row on its surface at the typing speed,
// obeys the inline markup, records link segments, plays the speaker's text beeps and switches
// the speaker's talking flag. Called by the row's renderer once per frame before the surface
// is drawn; nothing advances while the engine is paused.
#include "platform/containers.h"

// Columns of a text's link table (text_links, width_text_links), one row per link segment
// (the part of a link on one line), in typing order.
constexpr int link_closed = 1;        // 1 once the segment ended
constexpr int link_event_number = 2;  // event performed on click
constexpr int link_event_kind = 3;
constexpr int link_width = 4;   // surface pixels; 0 until the segment ends
constexpr int link_height = 5;  // "W" height of the font where the segment starts
constexpr int link_x = 8;       // pen where the segment starts (surface pixels)
constexpr int link_y = 9;

void sys_text_perform(plat::Handle grid, int row);
