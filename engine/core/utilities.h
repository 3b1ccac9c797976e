#pragma once
// Value utilities: colours and their hex texts, parity tests, filled 2-D arrays, and the
// entity-table routines for row deletion, the last row and the depth order.
#include <string>
#include <vector>

#include "platform/containers.h"
#include "platform/value.h"

// "#RRGGBB", "RRGGBB", "#RGB" or "RGB" (either case) to a blue-green-red colour. Reading
// starts at the second character when the text holds a "#" anywhere; a text shorter than 6
// characters is the short form; a digit that is not hex, or missing, reads as F. A number
// gives white.
int make_color_hex_to_rgb(const plat::Value& text);
// A colour to "#" and six upper-case hex digits, red first. A text gives "#FFFFFF".
std::string make_color_rgb_to_hex(const plat::Value& colour);

// 1 or 0 for a number (a fraction counts as odd); undefined for anything else.
plat::Value is_even(const plat::Value& v);
plat::Value is_odd(const plat::Value& v);

// [x][y], every element the fill value; element [0][0] always exists.
std::vector<std::vector<plat::Value>> array_create_2d(int width, int height,
                                                      const plat::Value& fill = 0);

// Removes the row and answers the table to use from now on: the same table, or a new empty
// one of the same width when the last remaining row went. The caller stores the answer.
plat::Handle sys_grid_delete(plat::Handle table, int row);
// Index of the last row; undefined when the table does not exist or has no rows.
plat::Value sys_grid_last(plat::Handle table);
// Appends a row of zeros and answers its index (-1 when the table does not exist).
int sys_grid_append(plat::Handle table);
// The depth order of the drawn kinds: a stable sort on ent_z, descending. Run after a row is
// created and after one entity's depth changed.
void sys_grid_sort_depth(plat::Handle table);
