/*
 * Lays out one backlog line and renders it, in two walks over its markup. sys_log_init walks the
 * source, measures character by character, chooses the wraps and stores the display text, line
 * widths, block height and first-line offset in the row. sys_log_perform then walks that stored
 * text and draws it onto the surface the layout made, so it has to run after sys_log_init on the
 * same row. Both shift font tags by the same baseline rule, so a change to one needs the same
 * change in the other. Both also change the draw font as they go and end on fnt_default.
 */
#include "engine/interaction/backlog_layout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/columns.h"
#include "engine/core/config.h"
#include "engine/core/constants.h"
#include "engine/text/layout.h"
#include "engine/text/markup.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/runtime.h"

namespace {

int cell_int(plat::Handle lines, int col, int row) {
    return plat::grid_get(lines, col, row).as_int();
}

// The line's own font when the caller passes log_style_own, otherwise the font passed in.
int base_font(plat::Handle lines, int row, int font) {
    return font == log_style_own ? cell_int(lines, line_font, row) : font;
}

// A font tag's font: an asset name, a font global ("global." and its name), or a variable of
// the backlog object; -1 when it names no existing font.
int tag_font(const std::string& value) {
    const int f = markup_resolve_font(value);
    // A value containing "global." ends here even when it names no font, so it is not looked up on
    // the instance. A font found in an instance variable must be 1 or more to count.
    if (f >= 0 || value.find("global.") != std::string::npos) return f;
    const plat::Instance* self = plat::self();
    if (!self) return -1;
    const plat::Value v = self->get_variable(value);
    return v.is_number() && v.as_int() >= 1 && plat::font_exists(v.as_int()) ? v.as_int() : -1;
}

// Leaves `font` set as the draw font, so the public functions have to set fnt_default again before
// they return.
double advance(int font, char32_t c) {
    plat::draw_set_font(font);
    return plat::string_char_advance(c);
}

// Width of the word after the space at `space` (up to the next space, line break or the end),
// its tags and escape carets left out; a "[" with no "]" after it ends the removing.
double lookahead_width(const std::u32string& s, size_t space, int font) {
    // The word is gathered without its markup and measured as one string in a single font. The
    // loop has no step of its own because a tag moves i past its closing bracket.
    std::u32string word;
    bool tags = true;
    for (size_t i = space + 1; i < s.size() && s[i] != U' ' && !markup_is_break(s, i);) {
        MarkupTag tag;
        if (tags && markup_tag_at(s, i, tag)) {
            i = tag.close + 1;
            continue;
        }
        if (tags && markup_is_open(s, i)) tags = false;
        if (!(tags && markup_is_escape(s, i))) word += s[i];
        ++i;
    }
    plat::draw_set_font(font);
    return plat::string_width(markup_encode(word));
}

// The list belongs to the row: it is made once, kept in line_widths and reused by later layouts.
// Callers clear or fill it but do not destroy it; free_line_caches does that when the backlog has
// closed.
plat::Handle width_list(plat::Handle lines, int row) {
    const plat::Value& cell = plat::grid_get(lines, line_widths, row);
    if (cell.is_number() && plat::list_exists(cell.as_int())) return cell.as_int();
    const plat::Handle list = plat::list_create();
    plat::grid_set(lines, line_widths, row, list);
    return list;
}

// Rounds up so that a fraction of a pixel is not cut off, and keeps the side between 1 and the
// platform's limit: 120.3 gives 121, and 0 gives 1.
int surface_side(double want) {
    const double side = std::max(1.0, std::ceil(want));
    const int limit = plat::surface_max_size();
    return limit > 0 && side > limit ? limit : static_cast<int>(side);
}

// The pen of the layout walk.
struct Walk {
    // x and y are the pen within the block, and top is how far the first line's text moves down
    // for a larger font. widest is the furthest x reached, last_w the advance of the latest
    // character, and line_h only grows as font tags bring taller fonts.
    double x = 0, y = 0, top = 0, widest = 0, surf_w = 0, line_h = 0, last_w = 0;
    int line = 0;
    int current = -1;
};

// A font or closing font tag of the layout: moves the pen so that the fonts share a baseline.
void layout_font_tag(Walk& w, const MarkupTag& tag, int base) {
    if (tag.name == "font") {
        const int f = tag_font(tag.value);
        if (f < 0) return;
        const double h = sys_text_w_height(f);
        // The baseline is taken to lie at 0.8 of a font's height. Going from a height of 20 to 30
        // moves the pen by 0.8 * (20 - 30) = -8; on the first line that becomes a top of 8 and a y
        // of 0.
        w.y += 0.8 * (sys_text_w_height(w.current) - h);
        w.current = f;
        if (w.y < 0) {
            // A larger font on the first display line: the text before it moves down instead.
            w.top += -w.y;
            w.y = 0;
        }
        w.line_h = std::max(w.line_h, h);
    } else if (tag.name == "/font") {
        // Goes back to the line's base font, not to the font before the last tag: font tags do not
        // nest.
        w.y += 0.8 * (sys_text_w_height(w.current) - sys_text_w_height(base));
        w.current = base;
    }
}

}  // namespace

int sys_log_init(plat::Handle lines, int row, double wrap_width, int font) {
    if (!plat::grid_exists(lines) || row < 0 || row >= plat::grid_height(lines)) return -1;
    // A live surface means the row is already laid out, so a caller can ask every frame at little
    // cost. To force a new layout, free the surface first.
    const int existing = cell_int(lines, line_surf, row);
    if (existing > 0 && plat::surface_exists(existing)) return -1;

    std::string source = plat::grid_get(lines, line_source, row).text();
    // An empty source is laid out as a single space, so the block gets the width of a space.
    if (source.empty()) source.assign(1, ' ');
    const std::u32string src = markup_decode(source);
    const int base = base_font(lines, row, font);
    const bool own_font = font == log_style_own;

    const plat::Handle widths = width_list(lines, row);
    plat::list_clear(widths);
    Walk w;
    w.surf_w = wrap_width;
    w.line_h = sys_text_w_height(base) * global.text_lineheight;
    w.current = base;
    std::vector<size_t> wraps;  // source positions a line break goes before
    for (size_t i = 0; i < src.size();) {
        MarkupTag tag;
        if (markup_tag_at(src, i, tag)) {
            if (own_font) layout_font_tag(w, tag, base);
            i = tag.close + 1;
            continue;
        }
        if (markup_is_break(src, i)) {
            plat::list_set(widths, w.line++, w.x);
            w.x = 0;
            w.y += w.line_h;
            i += 2;
            continue;
        }
        if (markup_is_escape(src, i) || markup_is_open(src, i)) {
            ++i;  // the caret of "^[", or a "[" that opens no tag: not shown
            continue;
        }
        w.last_w = advance(w.current, src[i]);
        w.x += w.last_w;
        w.widest = std::max(w.widest, w.x);
        // Only a word too long for the wrap width gets here. With a width of 100 and characters 10
        // wide, x = 110 raises surf_w to 120, and x = 130 raises it to 140.
        if (w.x > w.surf_w) w.surf_w = w.x + w.last_w;
        // x already includes the space. With a wrap width of 100, x = 70 and a next word of 35
        // make 105, so the line breaks here; a word of 30 would still fit.
        if (src[i] == U' ' && w.x + lookahead_width(src, i, w.current) > wrap_width) {
            // The stored width includes the space the line breaks after, and the alignment offsets
            // are worked out from it.
            plat::list_set(widths, w.line++, w.x);
            wraps.push_back(i + 1);
            w.x = 0;
            w.y += w.line_h;
        }
        ++i;
    }
    // The last display line has no break after it, so its width is stored here; the list then
    // holds one width per display line.
    plat::list_set(widths, w.line, w.x);
    // The display text: the source with the wraps' line breaks.
    std::u32string display;
    display.reserve(src.size() + 2 * wraps.size());
    size_t from = 0;
    // The positions were found in ascending order, so the slices between them copy the source
    // without gap or overlap. Each wrap adds the same two characters as a break in the source, and
    // the renderer treats both alike.
    for (const size_t at : wraps) {
        display.append(src, from, at - from);
        display.append(U"\\n");
        from = at;
    }
    display.append(src, from, std::u32string::npos);

    // Short text gets a surface narrower than the wrap width, with one more advance as a margin: a
    // widest x of 40 and a last character of 10 give 50, not 100.
    const double surf_w = std::min(w.widest + w.last_w, w.surf_w);
    const double block_h = w.y + w.line_h;
    plat::draw_set_font(plat::font_find("fnt_default"));
    plat::grid_set(lines, line_block_height, row, block_h);
    plat::grid_set(lines, line_string, row, markup_encode(display));
    plat::grid_set(lines, line_yoffset, row, w.top);
    // The height, display text and offset are already stored by now, because the legacy path needs
    // them without a surface.
    if (global.tavelo_renderlevel == renderlevel_legacy) return -1;
    const int surf = plat::surface_create(surface_side(surf_w), surface_side(block_h));
    plat::grid_set(lines, line_surf, row, surf);
    return surf;
}

// Reads the surface's width, so a centred or right-aligned line needs its surface to exist.
double sys_log_get_xoffset(plat::Handle lines, int row, int pos) {
    const int halign = cell_int(lines, line_halign, row);
    if (halign != 1 && halign != 2) return 0;
    const std::u32string s = markup_decode(plat::grid_get(lines, line_string, row).text());
    int line = 0;
    // Counts the breaks that lie wholly before pos. A break at 2 and 3 counts for pos 4, where the
    // next line begins, but not for pos 3.
    for (size_t i = 0; i + 1 < s.size() && static_cast<int>(i) + 1 < pos; ++i)
        if (markup_is_break(s, i)) ++line;
    const plat::Handle widths = width_list(lines, row);
    if (line >= plat::list_size(widths)) return 0;
    // On a surface 200 wide, a display line of 140 leaves 60 to spare: it starts at 30 when
    // centred and at 60 when right-aligned.
    const double spare = plat::surface_get_width(cell_int(lines, line_surf, row)) -
                         plat::list_get(widths, line).num();
    return halign == 1 ? spare * 0.5 : spare;
}

namespace {

// What the renderer draws with, as the markup changes it.
struct Pen {
    // x and y are the top-left corner of the next glyph. A shadow or outline below 0 is not drawn.
    double x = 0, y = 0;
    int font = -1;
    std::array<int, 4> colours{};
    int shadow = value_none, outline = value_none;
};

void line_colours(plat::Handle lines, int row, Pen& p) {
    for (int c = 0; c < 4; ++c) p.colours[c] = cell_int(lines, line_col1 + c, row);
}

void render_tag(const MarkupTag& tag, plat::Handle lines, int row, int base, int font,
                int colour, Pen& p) {
    const std::string& n = tag.name;
    if (font == log_style_own && n == "font") {
        // A font that cannot be found is ignored here as in the layout, so the measured and drawn
        // text use the same fonts.
        const int f = tag_font(tag.value);
        if (f < 0) return;
        p.y += 0.8 * (sys_text_w_height(p.font) - sys_text_w_height(f));
        p.font = f;
    } else if (font == log_style_own && n == "/font") {
        p.y += 0.8 * (sys_text_w_height(p.font) - sys_text_w_height(base));
        p.font = base;
    } else if (colour != log_style_own) {
        // With a given colour, the colour, shadow and outline tags are dropped.
        return;
    } else if (n == "color") {
        p.colours = markup_colours(tag.value);
    } else if (n == "/color") {
        // Closing tags go back to the row's stored style, not to that of an enclosing tag.
        line_colours(lines, row, p);
    } else if (n == "shadow") {
        p.shadow = markup_colour(tag.value);
    } else if (n == "/shadow") {
        p.shadow = cell_int(lines, line_shadow, row);
    } else if (n == "outline") {
        p.outline = markup_colour(tag.value);
    } else if (n == "/outline") {
        p.outline = cell_int(lines, line_outline, row);
    }
}

// Each glyph is finished before the next begins, so a glyph's shadow or outline can fall on the
// one before it. The outline is four copies, each one pixel away diagonally.
void draw_glyph(const Pen& p, const std::string& glyph, double shadow_offset) {
    plat::draw_set_font(p.font);
    if (p.shadow >= 0)
        plat::draw_text_colour(p.x + shadow_offset, p.y + shadow_offset, glyph, p.shadow,
                               p.shadow, p.shadow, p.shadow, 1);
    if (p.outline >= 0)
        for (const auto& [dx, dy] : {std::pair{-1, -1}, {1, -1}, {-1, 1}, {1, 1}})
            plat::draw_text_colour(p.x + dx, p.y + dy, glyph, p.outline, p.outline, p.outline,
                                   p.outline, 1);
    const auto& c = p.colours;
    plat::draw_text_colour(p.x, p.y, glyph, c[0], c[1], c[2], c[3], 1);
}

}  // namespace

void sys_log_perform(plat::Handle lines, int row, int font, int colour) {
    if (!plat::grid_exists(lines) || row < 0 || row >= plat::grid_height(lines)) return;
    const bool legacy = global.tavelo_renderlevel == renderlevel_legacy;
    const int surf = cell_int(lines, line_surf, row);
    // Nothing has been changed yet at this point, so there is no draw state to restore.
    if (!legacy && !plat::surface_set_target(surf)) return;

    const int base = base_font(lines, row, font);
    const double line_h = sys_text_w_height(base) * global.text_lineheight;
    // Taken from the base font, so a font tag does not change the distance: a size of 16 gives 2
    // pixels.
    const double shadow_offset = 0.125 * plat::font_get_size(base);
    Pen p;
    p.font = base;
    if (colour == log_style_own) {
        line_colours(lines, row, p);
        p.shadow = cell_int(lines, line_shadow, row);
        p.outline = cell_int(lines, line_outline, row);
    } else {
        p.colours.fill(colour);
    }
    // Glyphs are placed by their top-left corner, so the caller's alignment is saved here and
    // restored after the loop.
    const int halign = plat::draw_get_halign(), valign = plat::draw_get_valign();
    if (!legacy) {
        p.x = sys_log_get_xoffset(lines, row, 0);
        p.y = plat::grid_get(lines, line_yoffset, row).num();
        plat::draw_clear_alpha(colour_black, 0);
        plat::draw_set_halign(plat::fa_left);
        plat::draw_set_valign(plat::fa_top);
    }

    const std::u32string s = markup_decode(plat::grid_get(lines, line_string, row).text());
    std::u32string plain;
    for (size_t i = 0; i < s.size();) {
        MarkupTag tag;
        if (markup_tag_at(s, i, tag)) {
            render_tag(tag, lines, row, base, font, colour, p);
            i = tag.close + 1;
            continue;
        }
        if (markup_is_break(s, i)) {
            // Moves past the break first, because sys_log_get_xoffset expects the position where
            // the new display line begins.
            i += 2;
            if (legacy) {
                plain += U'\n';
                continue;
            }
            p.x = sys_log_get_xoffset(lines, row, static_cast<int>(i));
            p.y += line_h;
            continue;
        }
        if (markup_is_escape(s, i) || markup_is_open(s, i)) {
            ++i;
            continue;
        }
        if (legacy) {
            plain += s[i++];
            continue;
        }
        draw_glyph(p, markup_encode(std::u32string_view(&s[i], 1)), shadow_offset);
        p.x += advance(p.font, s[i]);
        ++i;
    }

    plat::draw_set_font(plat::font_find("fnt_default"));
    // This overwrites the display text, so the row needs a new layout before the next call: "^[a]"
    // has become "[a]", which a second walk would drop as a tag.
    if (legacy) {
        // A real newline breaks the wrapped text, so a "#" in a line stays a "#".
        plat::grid_set(lines, line_string, row, markup_encode(plain));
        return;
    }
    plat::draw_set_halign(halign);
    plat::draw_set_valign(valign);
    plat::surface_reset_target();
}
