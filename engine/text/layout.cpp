#include "engine/text/layout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/core/columns.h"
#include "engine/core/config.h"
#include "engine/core/constants.h"
#include "engine/core/engine_object.h"
#include "engine/core/table_row.h"
#include "engine/text/markup.h"
#include "engine/text/style.h"
#include "platform/draw.h"
#include "platform/font.h"

double sys_text_w_height(int font) {
    const int prev = plat::draw_get_font();
    plat::draw_set_font(font);
    const double h = plat::string_height("W");
    plat::draw_set_font(prev);
    return h;
}

namespace {

double advance(int font, char32_t c) {
    plat::draw_set_font(font);
    return plat::string_char_advance(c);
}

// The look-ahead word after the space at `space`, its tags removed; false when a tag that
// begins in it does not close inside it (the space is then no wrap point).
bool lookahead_word(const std::u32string& s, size_t space, std::u32string& word) {
    size_t end = s.find(U' ', space + 1);
    if (end == std::u32string::npos) end = s.size();
    word.assign(s, space + 1, end - space - 1);
    for (;;) {
        size_t open = std::u32string::npos;
        for (size_t i = 0; i < word.size(); ++i)
            if (word[i] == U'[' && !(i > 0 && word[i - 1] == U'^')) {
                open = i;
                break;
            }
        if (open == std::u32string::npos) return true;
        const size_t close = word.find(U']', open + 1);
        if (close == std::u32string::npos) return false;
        word.erase(open, close - open + 1);
    }
}

// A side of a text surface: at least 1, at most the largest surface the device can make. A
// text past that limit is clipped to it (the first time, with a message), so that it still
// types and completes instead of being laid out again every frame.
int surface_side(double want) {
    const double side = std::max(1.0, std::ceil(want));
    const int limit = plat::surface_max_size();
    if (limit <= 0 || side <= limit) return static_cast<int>(side);
    static bool told = false;
    if (!told) {
        told = true;
        std::fprintf(stderr,
                     "text: a text needs a surface side of %.0f pixels, more than the %d the "
                     "graphics device allows; it is clipped to %d\n",
                     side, limit, limit);
    }
    return limit;
}

// The walk of a source over its characters and tags: where lines break, how wide each one is,
// and the size of the surface it needs.
struct Layout {
    bool is_text = false;
    double wrap_width = 0;
    int base = -1, current = -1;  // base font and the font in force
    double base_h = 0, line_h = 0;
    std::u32string out;  // the source with the wrap breaks it gained
    std::vector<double> widths;
    double pen_x = 0, pen_y = 0, top = 0, widest = 0, surf_w = 0;
    // The pen's moves by font changes alone: the typewriter spaces every line at the final
    // line height, so the surface is sized from these and the line count, not from pen y.
    double font_moves = 0;
    int line = 0;
    char32_t last = U' ';

    void set_width(double w) {
        if (static_cast<int>(widths.size()) <= line) widths.resize(line + 1, 0);
        widths[line] = w;
    }
    void new_line() {
        set_width(pen_x);
        ++line;
        pen_x = 0;
        pen_y += line_h;
        out += U"\\n";
    }
};

// A font tag of a text moves the pen for the new font's height (a rise on the first line moves
// the text down instead) and makes the line as tall as its tallest font.
void layout_font_tag(Layout& l, const MarkupTag& tag) {
    if (tag.name == "font") {
        const int f = markup_resolve_font(tag.value);
        if (f < 0) return;
        const double h = sys_text_w_height(f);
        const double move = 0.8 * (sys_text_w_height(l.current) - h);
        l.pen_y += move;
        l.font_moves += move;
        if (l.pen_y < 0) {
            // Shifts add up: a second rise on the first line moves the text down by its own
            // amount on top of the first.
            l.top += -l.pen_y;
            l.font_moves += -l.pen_y;
            l.pen_y = 0;
        }
        l.line_h = std::max(l.line_h, h);
        l.current = f;
    } else if (tag.name == "/font") {
        const double move = 0.8 * (sys_text_w_height(l.current) - l.base_h);
        l.pen_y += move;
        l.font_moves += move;
        l.current = l.base;
    }
}

// One measured character at i; at a space the next word wraps when it passes the width.
void layout_char(Layout& l, const std::u32string& src, size_t i, std::u32string& word) {
    const char32_t c = src[i];
    const double w = advance(l.current, c);
    l.pen_x += w;
    l.widest = std::max(l.widest, l.pen_x);
    if (l.pen_x > l.surf_w) l.surf_w = l.pen_x + w;
    if (c == U' ' && lookahead_word(src, i, word)) {
        plat::draw_set_font(l.current);
        const double ww = plat::string_width_u32(word);
        if (l.pen_x + ww > l.wrap_width) l.new_line();
    }
}

// The walk over the decoded source.
void layout_walk(Layout& l, const std::u32string& src) {
    l.out.reserve(src.size() + 16);
    std::u32string word;
    for (size_t i = 0; i < src.size();) {
        const char32_t c = src[i];
        MarkupTag tag;
        if (markup_tag_at(src, i, tag)) {
            if (l.is_text) layout_font_tag(l, tag);
            l.out.append(src, i, tag.close - i + 1);
            i = tag.close + 1;
            l.last = U'[';
            continue;
        }
        if (markup_is_break(src, i)) {
            l.new_line();
            i += 2;
            l.last = U'\\';
            continue;
        }
        l.out += c;
        l.last = c;
        // The caret of an escape, or a "[" with no "]" after it, is not measured.
        if (!markup_is_escape(src, i) && !markup_is_open(src, i)) layout_char(l, src, i, word);
        ++i;
    }
    l.set_width(l.pen_x);  // the last line
}

// The surface for the laid-out text. A new surface is transparent, as it must be here: it is
// shown before its first character is typed (the first frames of a line, a cross-fade, a
// rebuild under the engine pause). It is left untouched until the typewriter draws into it, so
// a line that a skip passes costs no drawing.
int layout_surface(const Layout& l) {
    const double sw = std::min(l.widest + advance(l.current, l.last), l.surf_w);
    // Every line at the final line height, as the typewriter spaces them: a larger font on a
    // later line raises the height of the lines before it too.
    const double sh = std::max(l.pen_y, l.font_moves + l.line * l.line_h) + l.line_h;
    return plat::surface_create(surface_side(sw), surface_side(sh));
}

// The row's line widths, in its list (made when missing).
void layout_write_widths(plat::Handle grid, int row, const std::vector<double>& widths) {
    const plat::Value cell = plat::grid_get(grid, text_line_widths, row);
    plat::Handle list = cell.is_number() ? cell.as_int() : -1;
    if (!plat::list_exists(list)) {
        list = plat::list_create();
        plat::grid_set(grid, text_line_widths, row, list);
    }
    for (size_t n = 0; n < widths.size(); ++n) plat::list_set(list, static_cast<int>(n), widths[n]);
}

// The row's cells a layout sets before its walk: typing state, style, texts, and a text's
// markup state.
void layout_write_style(const TableRow& row, const TextStyle& st, double wrap_width,
                        const std::string& source) {
    const bool is_text = sys_text_is_text_table(row.table);
    row.set(text_linebreak, wrap_width);
    row.set(text_char_x, 0);
    row.set(text_frame, 0);
    row.set(text_char_index, 0);
    row.set(text_done, 0);
    row.set(text_redraw_count, 0);
    row.set(text_font, st.fnt);
    for (int k = 0; k < 4; ++k) row.set(ent_col1 + k, st.col[k]);
    row.set(text_shadow, st.shadow);
    row.set(text_outline, st.outline);
    row.set(text_source, source);
    row.set(text_halign, is_text ? global.tavelo_halign_text : global.tavelo_halign_label);
    if (!is_text) return;
    row.set(markup_font, -1);
    row.set(markup_shadow, value_none);
    row.set(markup_outline, value_none);
    for (int k = 0; k < 4; ++k) row.set(markup_col1 + k, -1);
    row.set(markup_speed, -1);
    row.set(markup_pause_timer, 0);
    row.set(markup_pause, 0);
}

// The walk of the row's source (text_source, in its base font text_font, wrapped at
// text_linebreak) with lines `line_factor` times the font's height: its cells and its surface.
int layout_walk_row(const TableRow& row, double line_factor) {
    const plat::Value& fnt = row.get(text_font);
    Layout l;
    l.is_text = sys_text_is_text_table(row.table);
    l.wrap_width = row.num(text_linebreak);
    l.surf_w = l.wrap_width;
    l.base = l.current = fnt.is_number() ? fnt.as_int() : -1;
    l.base_h = sys_text_w_height(l.base);
    l.line_h = l.base_h * line_factor;
    const plat::Value& src = row.get(text_source);
    layout_walk(l, markup_decode(src.is_text() ? src.text() : std::string()));
    const int surf = layout_surface(l);
    plat::draw_set_font(plat::font_find("fnt_default"));
    row.set(text_char_height, l.line_h);
    row.set(text_char_y, l.top);
    row.set(text_char_count, static_cast<double>(l.out.size()));
    row.set(text_surf, surf);
    row.set(text_string, markup_encode(l.out));
    layout_write_widths(row.table, row.row, l.widths);
    if (l.is_text) row.set(markup_yoffset, l.top);
    return surf;
}

// Steps 1 and 2 of a layout: the source (the text without its speaker prefix; never empty)
// and the style, written into the row.
void layout_prepare(const TableRow& row, const std::string& text, const std::string& style_key,
                    double wrap_width, const plat::Value& font, const plat::Value& col1,
                    const plat::Value& col2, const plat::Value& col3, const plat::Value& col4,
                    const plat::Value& shadow, const plat::Value& outline, bool strip_prefix) {
    std::string source = text;
    if (strip_prefix) {
        const size_t bar = source.find("||");
        if (bar != std::string::npos) source.erase(0, bar + 2);
    }
    if (source.empty()) source.assign(1, ' ');
    const TextStyle st = sys_text_style_resolve(row.table, row.row, style_key, font, col1, col2,
                                                col3, col4, shadow, outline);
    layout_write_style(row, st, wrap_width, source);
}

bool row_in(plat::Handle grid, int row) {
    return plat::grid_exists(grid) && row >= 0 && row < plat::grid_height(grid);
}

}  // namespace

int sys_text_init(plat::Handle grid, int row, const std::string& text,
                  const std::string& style_key, double wrap_width, const plat::Value& font,
                  const plat::Value& col1, const plat::Value& col2, const plat::Value& col3,
                  const plat::Value& col4, const plat::Value& shadow,
                  const plat::Value& outline, bool strip_prefix) {
    if (!row_in(grid, row)) return -1;
    const TableRow r{grid, row};
    layout_prepare(r, text, style_key, wrap_width, font, col1, col2, col3, col4, shadow, outline,
                   strip_prefix);
    return layout_walk_row(r, global.text_lineheight);
}

namespace {
bool defer_layouts = true;
}  // namespace

void sys_text_layout_defer(bool on) { defer_layouts = on; }
bool sys_text_layout_defers() { return defer_layouts; }

bool sys_text_init_deferred(plat::Handle grid, int row, const std::string& text,
                            const std::string& style_key, double wrap_width,
                            const plat::Value& font, const plat::Value& col1,
                            const plat::Value& col2, const plat::Value& col3,
                            const plat::Value& col4, const plat::Value& shadow,
                            const plat::Value& outline) {
    if (!row_in(grid, row)) return false;
    const TableRow r{grid, row};
    layout_prepare(r, text, style_key, wrap_width, font, col1, col2, col3, col4, shadow, outline,
                   true);
    // Until the walk: no surface, nothing to type, and the line height factor in force now.
    r.set(text_surf, text_surf_pending);
    r.set(text_char_height, global.text_lineheight);
    r.set(text_char_y, 0);
    r.set(text_char_count, 0);
    r.set(text_string, "");
    if (sys_text_is_text_table(grid)) r.set(markup_yoffset, 0);
    return true;
}

bool sys_text_layout_pending(plat::Handle grid, int row) {
    return row_in(grid, row) && plat::grid_get(grid, text_surf, row) == plat::Value(text_surf_pending);
}

int sys_text_layout_now(plat::Handle grid, int row) {
    if (!sys_text_layout_pending(grid, row)) return -1;
    const TableRow r{grid, row};
    return layout_walk_row(r, r.num(text_char_height));
}

std::string sys_text_get_label() {
    EngineObject* e = sys_engine();
    if (!e || !plat::grid_exists(e->ds_text)) return "";
    std::string out;
    for (int r = 0; r < plat::grid_height(e->ds_text); ++r) {
        const plat::Value& name = plat::grid_get(e->ds_text, ent_name, r);
        if (!name.is_text() || name.text().empty() || name.text() == " ") continue;
        if (!out.empty()) out += " / ";
        out += name.text();
    }
    return out;
}

double sys_text_get_xoffset(plat::Handle grid, int row) {
    if (!plat::grid_exists(grid) || row < 0 || row >= plat::grid_height(grid)) return 0;
    const plat::Value cell = plat::grid_get(grid, text_line_widths, row);
    plat::Handle list = cell.is_number() ? cell.as_int() : -1;
    if (!plat::list_exists(list)) {
        list = plat::list_create();
        plat::grid_set(grid, text_line_widths, row, list);
    }
    const plat::Value str = plat::grid_get(grid, text_string, row);
    const std::u32string s = markup_decode(str.is_text() ? str.text() : std::string());
    const long long index = static_cast<long long>(plat::grid_get(grid, text_char_index, row).num());
    const size_t n = static_cast<size_t>(std::clamp<long long>(index + 1, 0, static_cast<long long>(s.size())));
    int line = 0;
    for (size_t i = 0; i + 1 < n; ++i)
        if (markup_is_break(s, i)) ++line, ++i;
    const int align = static_cast<int>(plat::grid_get(grid, text_halign, row).num());
    if ((align != 1 && align != 2) || line >= plat::list_size(list)) return 0;
    const double surf_w = plat::surface_get_width(
        static_cast<int>(plat::grid_get(grid, text_surf, row).num()));
    const double w = plat::list_get(list, line).num();
    return align == 1 ? (surf_w - w) * 0.5 : surf_w - w;
}
