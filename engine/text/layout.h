#pragma once
// Text layout: lays a text or label row out (speaker prefix removed, style resolved through
// the style memory, measured in the fonts its markup selects, word-wrapped into lines whose
// widths are recorded) and creates the surface the typewriter draws into.
#include <string>

#include "platform/containers.h"
#include "platform/value.h"

// Lays `text` out into the row and answers the new surface (cleared to transparent). The
// style arguments are values or the style codes style_keep / style_remembered. With
// `strip_prefix` false the text is taken as a source already without its speaker prefix (a
// rebuild from text_source, which must not lose a second "||"). Leaves text_links, ent_width,
// ent_height and any earlier surface alone.
int sys_text_init(plat::Handle grid, int row, const std::string& text,
                  const std::string& style_key, double wrap_width, const plat::Value& font,
                  const plat::Value& col1, const plat::Value& col2, const plat::Value& col3,
                  const plat::Value& col4, const plat::Value& shadow,
                  const plat::Value& outline, bool strip_prefix = true);

// The speaker names of the running engine object's texts in table order, "" and " " left out,
// joined by " / ".
std::string sys_text_get_label();

// The x, in surface pixels, at which the line the typewriter is on begins (by text_halign:
// 0 left, 1 centre, 2 right).
double sys_text_get_xoffset(plat::Handle grid, int row);

// The height of "W" in a font (the line height the layout and the typewriter measure with).
double sys_text_w_height(int font);
