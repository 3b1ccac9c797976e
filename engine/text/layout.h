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

// The text_surf of a row laid out in part (see sys_text_init_deferred): no surface yet.
constexpr int text_surf_pending = -2;

// The first half of sys_text_init (always stripping the speaker prefix): the source, the style
// (remembered as sys_text_init remembers it) and every cell that does not need the walk over the
// characters. The walk waits: text_surf holds text_surf_pending, nothing is to be typed yet
// (text_char_count 0, text_string ""), and text_char_height keeps the line height factor in
// force now for the walk. A line that a skip passes unseen is never walked. False when the row
// does not exist.
bool sys_text_init_deferred(plat::Handle grid, int row, const std::string& text,
                            const std::string& style_key, double wrap_width,
                            const plat::Value& font, const plat::Value& col1,
                            const plat::Value& col2, const plat::Value& col3,
                            const plat::Value& col4, const plat::Value& shadow,
                            const plat::Value& outline);
// Whether a replace that a skip passes defers its walk (on by default; a test lays every line
// out at once to compare).
void sys_text_layout_defer(bool on);
bool sys_text_layout_defers();
// True while the row's walk waits.
bool sys_text_layout_pending(plat::Handle grid, int row);
// The waiting walk of the row: its cells as sys_text_init would have left them, and the new
// surface (-1 when the row is not waiting).
int sys_text_layout_now(plat::Handle grid, int row);

// The speaker names of the running engine object's texts in table order, "" and " " left out,
// joined by " / ".
std::string sys_text_get_label();

// The x, in surface pixels, at which the line the typewriter is on begins (by text_halign:
// 0 left, 1 centre, 2 right).
double sys_text_get_xoffset(plat::Handle grid, int row);

// The height of "W" in a font (the line height the layout and the typewriter measure with).
double sys_text_w_height(int font);
