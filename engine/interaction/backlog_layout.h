#pragma once
// Layout and rendering of one backlog line (a row of an entry's line grid, engine/core/
// columns.h's line_* columns), run as the backlog object.
//
// A line's source holds the inline markup of dialogue texts; the backlog acts on its "font",
// "color", "shadow" and "outline" tags (with their closing tags) and drops every other tag.
// "^[" shows "[", the two characters backslash and n break the line, and a "[" with no "]"
// after it is dropped. The layout wraps the text after a space when the next word would end past
// the wrap width; a word longer than the width stays on its line and widens the block.
//
// The font and colour arguments are a font (a colour) or -2 for the line's own, with its font
// (colour, shadow and outline) markup; a given one ignores those tags.
#include "platform/containers.h"

constexpr int log_style_own = -2;

// Lays the line out: display text (the source with a line break inserted at each wrap),
// display-line widths, block height and first-line offset, and, below render level 2, a new
// surface of the block's size, which it answers. -1 when the line already has a surface (it is
// laid out) and at render level 2, where no surface is made.
int sys_log_init(plat::Handle lines, int row, double wrap_width, int font);
// Renders the laid-out line onto its surface, cleared first: shadow, outline, then each glyph in
// its four corner colours. At render level 2 it draws nothing and turns the display text into
// plain text whose line breaks are newline characters, for wrapped-text drawing.
void sys_log_perform(plat::Handle lines, int row, int font, int colour);
// The x offset, within the line's surface, of the display line that begins at character `pos`
// of the display text (0 for the first; a line break belongs to the line before it): 0 for a
// left-aligned line, half the spare width centred, all of it right-aligned.
double sys_log_get_xoffset(plat::Handle lines, int row, int pos);
