// Fonts through FreeType: faces at a pixel size, glyphs rasterised on first use into atlas
// pages, text measurement, wrapping and drawing.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <unordered_map>

#include "platform/font.h"
#include "platform/gfx_core.h"
#include "platform/utf8.h"

namespace plat::gfx {
namespace {

// Turns text into textured quads and into pixel measurements, using the selected font or a
// fallback. For drawing and the wrapped measurements, active_font picks the face, layout splits
// the text and advance_of supplies the widths, so both agree on where lines break. Only drawing
// asks glyph for a picture, which pack stores in an atlas page; measuring needs no open context.
// Faces and metrics outlive the context, while the page textures go in fonts_close and are filled
// again on demand. The selected font and the alignments are shared state that draw_block reads on
// each call.
constexpr int page_size = 1024;

struct Glyph {
    // A third state, -2, means the metrics are known but no picture is stored; glyph renders it
    // once drawing asks.
    int page = -1;  // -1: nothing to draw (a space)
    int x = 0, y = 0, w = 0, h = 0;  // in the page
    int left = 0, top = 0;           // bitmap offset from the pen on the baseline
    int advance = 0;
};

// An atlas texture filled in rows: shelf_y is the top of the open row, shelf_h its tallest glyph
// so far and cursor_x the next free column. Earlier rows are never revisited.
struct Page {
    GLuint tex = 0;
    int shelf_y = 0, shelf_h = 0, cursor_x = 0;
};

// Owns a FreeType face and the textures of its pages, but has no destructor to release them:
// font_delete does both by hand.
struct Font {
    std::string name, path;
    int size = 0;
    FT_Face face = nullptr;
    int ascender = 0, line_height = 0;
    std::unordered_map<char32_t, Glyph> glyphs;
    std::vector<Page> pages;
    // The advances of the ASCII characters, -1 until measured: every layout asks for them
    // letter by letter.
    std::array<int, 128> ascii_advance = make_unmeasured();
    // A plain empty array would hold zeros, and 0 is a valid advance, so unmeasured entries need a
    // negative mark.
    static std::array<int, 128> make_unmeasured() {
        std::array<int, 128> a{};
        a.fill(-1);
        return a;
    }
};

FT_Library library = nullptr;
// Ordered by number, so when two fonts share a name font_find returns the one added first.
std::map<int, std::unique_ptr<Font>> fonts;
int next_font = 1;
int current = -1;
int halign = fa_left, valign = fa_top;
std::unique_ptr<Font> fallback;
// Set before the one attempt to open the fallback, so a missing file is not looked for again at
// each piece of text.
bool fallback_tried = false;

// Starts FreeType on the first call, then opens the face at the given pixel height. FreeType calls
// return nonzero on failure; each failure is logged and yields null, and a face that was already
// opened is released first.
std::unique_ptr<Font> open_face(const std::string& path, int size, const std::string& name) {
    if (!library && FT_Init_FreeType(&library)) {
        std::fprintf(stderr, "font: FreeType does not start\n");
        return nullptr;
    }
    auto f = std::make_unique<Font>();
    if (FT_New_Face(library, path.c_str(), 0, &f->face)) {
        std::fprintf(stderr, "font: cannot read \"%s\"\n", path.c_str());
        return nullptr;
    }
    // The clamped size is what gets stored, so a request for 600 gives a font whose font_get_size
    // is 512.
    size = std::clamp(size, 1, 512);
    if (FT_Set_Pixel_Sizes(f->face, 0, static_cast<FT_UInt>(size))) {
        std::fprintf(stderr, "font: \"%s\" has no size %d\n", path.c_str(), size);
        FT_Done_Face(f->face);
        return nullptr;
    }
    f->name = name;
    f->path = path;
    f->size = size;
    // FreeType gives these in 1/64 pixel, and adding 63 before the shift rounds up: 705 (just over
    // 11 pixels) becomes 768 >> 6 = 12.
    f->ascender = static_cast<int>((f->face->size->metrics.ascender + 63) >> 6);
    f->line_height = static_cast<int>((f->face->size->metrics.height + 63) >> 6);
    return f;
}

// Textures can only be deleted while the context is open; the page list is emptied either way.
void drop_pages(Font& f) {
    for (Page& p : f.pages)
        if (p.tex && is_open()) glDeleteTextures(1, &p.tex);
    f.pages.clear();
    // Glyphs keep their metrics; their pictures are made again on the next context.
    for (auto& [c, g] : f.glyphs) g.page = -2;
}

Font* font_of(int n) {
    auto it = fonts.find(n);
    return it == fonts.end() ? nullptr : it->second.get();
}

// The selected font, or the 12 pixel fallback when the number is unknown or its font was deleted.
// Null if the fallback cannot be opened either, so callers have to check.
Font* active_font() {
    if (Font* f = font_of(current)) return f;
    if (!fallback && !fallback_tried) {
        fallback_tried = true;
        fallback = open_face(font_system_path("sans"), 12, "");
    }
    return fallback.get();
}

// Places a rendered bitmap in a page; false when no page can take it.
bool pack(Font& f, Glyph& g, const FT_Bitmap& bm) {
    int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
    if (w == 0 || h == 0) {
        g.page = -1;
        return true;
    }
    // Room for the one pixel gap is included, so a glyph that passes always fits an empty page and
    // a new page needs no test of its own.
    if (w + 2 > page_size || h + 2 > page_size || !is_open()) return false;
    // Moves to a new shelf when the row is full, then tests the height left. With cursor_x 1010,
    // shelf_y 0, shelf_h 14 and w 20, 1031 exceeds 1024, so the glyph goes to column 0 at shelf_y
    // 15.
    auto fits = [&](Page& p) {
        if (p.cursor_x + w + 1 > page_size) {
            p.shelf_y += p.shelf_h + 1;
            p.shelf_h = 0;
            p.cursor_x = 0;
        }
        return p.shelf_y + h + 1 <= page_size;
    };
    // Only the newest page is tried; once it is too full for a glyph, a new page takes over for
    // good.
    if (f.pages.empty() || !fits(f.pages.back())) {
        Page p;
        glGenTextures(1, &p.tex);
        glBindTexture(GL_TEXTURE_2D, p.tex);
        // Texture memory is undefined without initial data; zeros make the gaps between glyphs
        // transparent.
        std::vector<std::uint8_t> zero(static_cast<std::size_t>(page_size) * page_size * 4, 0);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, page_size, page_size, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, zero.data());
        f.pages.push_back(p);
    }
    Page& p = f.pages.back();
    g.page = static_cast<int>(f.pages.size()) - 1;
    g.x = p.cursor_x;
    g.y = p.shelf_y;
    g.w = w;
    g.h = h;
    p.cursor_x += w + 1;
    p.shelf_h = std::max(p.shelf_h, h);
    // White, premultiplied by the glyph's coverage.
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // A one-bit bitmap packs eight pixels a byte: only its own byte may be read.
            const std::uint8_t* row = bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch;
            // The leftmost pixel is the highest bit: x = 10 reads byte 1 with mask 0x80 >> 2 =
            // 0x20. Other bitmaps are read as one coverage byte a pixel.
            std::uint8_t a = bm.pixel_mode == FT_PIXEL_MODE_MONO
                                 ? ((row[x / 8] & (0x80 >> (x % 8))) ? 255 : 0)
                                 : row[x];
            std::uint8_t* d = &px[(static_cast<std::size_t>(y) * w + x) * 4];
            d[0] = d[1] = d[2] = d[3] = a;
        }
    // Quads batched earlier go out before the binding and the page contents change.
    flush();
    glBindTexture(GL_TEXTURE_2D, p.tex);
    glTexSubImage2D(GL_TEXTURE_2D, 0, g.x, g.y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    return true;
}

// The glyph's metrics; with `picture` its bitmap is packed too (needs the context).
Glyph& glyph(Font& f, char32_t ch, bool picture) {
    auto it = f.glyphs.find(ch);
    // A glyph that was only measured is loaded a second time when its picture is first wanted. One
    // marked -1 is not retried until drop_pages resets it.
    if (it != f.glyphs.end() && (!picture || it->second.page != -2)) return it->second;
    // References into an unordered_map survive later insertions, so callers may hold on to the
    // result while other glyphs are added.
    Glyph& g = f.glyphs[ch];
    FT_Int32 flags = picture ? FT_LOAD_RENDER : FT_LOAD_DEFAULT;
    if (FT_Load_Char(f.face, ch, flags)) {
        // A character that fails to load is remembered too: it draws nothing, and its advance
        // stays 0 unless an earlier load had measured it.
        g.page = -1;
        return g;
    }
    FT_GlyphSlot s = f.face->glyph;
    // Rounded to the nearest pixel from 1/64 units: 480 (7.5 pixels) becomes 512 >> 6 = 8.
    g.advance = static_cast<int>((s->advance.x + 32) >> 6);
    g.page = -2;
    if (picture) {
        g.left = s->bitmap_left;
        g.top = s->bitmap_top;
        // A picture that cannot be placed is marked as nothing to draw, but its advance still
        // moves the pen.
        if (!pack(f, g, s->bitmap)) g.page = -1;
    }
    return g;
}

// The advance of a character (its glyph's metrics, which no later load changes).
int advance_of(Font& f, char32_t c) {
    if (c >= 128) return glyph(f, c, false).advance;
    int& a = f.ascii_advance[c];
    if (a < 0) a = glyph(f, c, false).advance;
    return a;
}

// Characters as the engine counts them; a carriage return takes no room.
std::u32string to_u32(std::string_view s) {
    std::u32string out = utf8_decode(s);
    std::erase(out, U'\r');
    return out;
}

int width_of(Font& f, const std::u32string& line) {
    int w = 0;
    for (char32_t c : line) w += advance_of(f, c);
    return w;
}

// Lines of a text: split at "\n", then wrapped at spaces to width w (w <= 0: no wrapping).
std::vector<std::u32string> layout(Font& f, std::string_view text, double w) {
    std::vector<std::u32string> lines;
    std::u32string all = to_u32(text);
    std::size_t start = 0;
    // Runs once more than there are line feeds, so the result has at least one line: empty text
    // gives one empty line, and a closing line feed adds another.
    while (true) {
        std::size_t nl = all.find(U'\n', start);
        std::u32string para = all.substr(start, nl == std::u32string::npos ? std::u32string::npos : nl - start);
        if (w <= 0) {
            lines.push_back(para);
        } else {
            std::u32string line;
            int lw = 0;
            for (std::size_t i = 0; i < para.size(); ++i) {
                char32_t c = para[i];
                int adv = advance_of(f, c);
                // Spaces never trigger a break, and a line keeps at least one character however
                // narrow w is. With 10 pixel letters and w = 50, "ab cdef" overflows at "e": "ab"
                // is pushed, "cd" moves to the next line and grows to "cdef".
                if (lw + adv > w && !line.empty() && c != U' ') {
                    std::size_t sp = line.rfind(U' ');
                    if (sp != std::u32string::npos) {
                        // Break at the last space; the space itself is dropped. Spaces
                        // alone before it (a paragraph's indent) make no line of their own.
                        std::u32string rest = line.substr(sp + 1);
                        line.erase(sp);
                        if (line.find_first_not_of(U' ') != std::u32string::npos)
                            lines.push_back(line);
                        line = rest;
                    } else {
                        // A word wider than the width on its own breaks between characters.
                        lines.push_back(line);
                        line.clear();
                    }
                    // Measured afresh, since only the part after the break is left; it is 0 when
                    // the break fell right after a space.
                    lw = width_of(f, line);
                }
                line.push_back(c);
                lw += adv;
            }
            // Spaces that reach past the width are kept on the line they end.
            lines.push_back(line);
        }
        if (nl == std::u32string::npos) break;
        start = nl + 1;
    }
    return lines;
}

void draw_block(double x, double y, std::string_view text, double sep, double w, double xs,
                double ys, double rot, const Rgba& c1, const Rgba& c2, const Rgba& c3,
                const Rgba& c4) {
    // Rasterising a glyph needs a texture to put it in, so nothing is laid out without a context.
    if (!is_open()) return;
    Font* f = active_font();
    if (!f) return;
    auto lines = layout(*f, text, w);
    // A negative separation selects the font's own line height; 0 is taken literally and puts the
    // lines on top of each other.
    double step = sep < 0 ? f->line_height : sep;
    std::vector<int> widths;
    int block_w = 0;
    for (auto& l : lines) {
        widths.push_back(width_of(*f, l));
        block_w = std::max(block_w, widths.back());
    }
    // The last line counts with its full height rather than the step: three lines with step 10 and
    // line height 12 give 2 * 10 + 12 = 32. layout returns at least one line, so the unsigned
    // subtraction cannot wrap.
    double block_h = (lines.size() - 1) * step + f->line_height;
    // Offsets are relative to (x, y) before scaling and rotation. Halves are floored to keep
    // glyphs on whole pixels: a centred width of 25 starts at -13, not -12.5.
    double top = valign == fa_middle ? std::floor(-block_h / 2) : valign == fa_bottom ? -block_h : 0;
    double bl = halign == fa_center ? std::floor(-block_w / 2.0) : halign == fa_right ? -block_w : 0;
    const Placer pl(x, y, xs, ys, rot);
    // The corner colours run clockwise from the top left and spread over the whole block, not over
    // each letter. Glyphs may overhang the block, hence the clamping.
    auto colour_at = [&](double lx, double ly) {
        double fx = block_w > 0 ? (lx - bl) / block_w : 0, fy = block_h > 0 ? (ly - top) / block_h : 0;
        fx = std::clamp(fx, 0.0, 1.0);
        fy = std::clamp(fy, 0.0, 1.0);
        return lerp(lerp(c1, c2, float(fx)), lerp(c4, c3, float(fx)), float(fy));
    };
    const float inv = 1.0f / page_size;
    for (std::size_t li = 0; li < lines.size(); ++li) {
        // Each line is aligned by its own width, whereas bl belongs to the widest line and serves
        // only the gradient.
        double pen = halign == fa_center ? std::floor(-widths[li] / 2.0)
                     : halign == fa_right ? -widths[li]
                                          : 0;
        double base = top + li * step + f->ascender;
        for (char32_t ch : lines[li]) {
            // This has to come before batch_begin: it may flush, bind another texture or add a
            // page.
            Glyph& g = glyph(*f, ch, true);
            if (g.page >= 0) {
                // top counts upwards from the baseline while y grows downwards, so it is
                // subtracted.
                double gx0 = pen + g.left, gy0 = base - g.top, gx1 = gx0 + g.w, gy1 = gy0 + g.h;
                double px[4], py[4];
                pl.at(gx0, gy0, px[0], py[0]);
                pl.at(gx1, gy0, px[1], py[1]);
                pl.at(gx1, gy1, px[2], py[2]);
                pl.at(gx0, gy1, px[3], py[3]);
                float u0 = g.x * inv, v0 = g.y * inv, u1 = (g.x + g.w) * inv, v1 = (g.y + g.h) * inv;
                batch_begin(f->pages[static_cast<std::size_t>(g.page)].tex, false);
                batch_quad(vertex(px[0], py[0], u0, v0, colour_at(gx0, gy0)),
                           vertex(px[1], py[1], u1, v0, colour_at(gx1, gy0)),
                           vertex(px[2], py[2], u1, v1, colour_at(gx1, gy1)),
                           vertex(px[3], py[3], u0, v1, colour_at(gx0, gy1)));
            }
            pen += g.advance;
        }
    }
}

}  // namespace

// To be called while the context is still open, or drop_pages skips the deletion. Font numbers,
// faces and measured advances remain valid afterwards.
void fonts_close() {
    for (auto& [n, f] : fonts) drop_pages(*f);
    if (fallback) drop_pages(*fallback);
}

}  // namespace plat::gfx

namespace plat {
using namespace gfx;

// Returns -1 on failure. Numbers are not reused, so the number of a deleted font never comes to
// mean another one.
int font_add(const std::string& path, int size, const std::string& name) {
    auto f = open_face(path, size, name);
    if (!f) return -1;
    int n = next_font++;
    fonts[n] = std::move(f);
    return n;
}

void font_delete(int font) {
    auto it = fonts.find(font);
    if (it == fonts.end()) return;
    // Batched quads may still refer to the page textures, so they are drawn before those are
    // deleted.
    flush();
    drop_pages(*it->second);
    FT_Done_Face(it->second->face);
    fonts.erase(it);
}

bool font_exists(int font) { return font_of(font) != nullptr; }
int font_find(std::string_view name) {
    for (auto& [n, f] : fonts)
        if (f->name == name) return n;
    return -1;
}
std::string font_get_name(int font) {
    Font* f = font_of(font);
    return f ? f->name : std::string();
}
int font_get_size(int font) {
    Font* f = font_of(font);
    return f ? f->size : 0;
}

// An unknown style gets the regular sans face, which is also how "sans" itself is resolved.
std::string font_system_path(std::string_view style) {
    const std::string dir = "/usr/share/fonts/truetype/dejavu/";
    if (style == "sans-bold") return dir + "DejaVuSans-Bold.ttf";
    if (style == "serif") return dir + "DejaVuSerif.ttf";
    if (style == "mono") return dir + "DejaVuSansMono.ttf";
    return dir + "DejaVuSans.ttf";
}

// The number is not checked here; active_font falls back when it names no font.
void draw_set_font(int font) { current = font; }
int draw_get_font() { return current; }
void draw_set_halign(int align) { halign = std::clamp(align, fa_left, fa_right); }
void draw_set_valign(int align) { valign = std::clamp(align, fa_top, fa_bottom); }
int draw_get_halign() { return halign; }
int draw_get_valign() { return valign; }

int string_width(std::string_view text) { return string_width_ext(text, -1, -1); }
int string_height(std::string_view text) { return string_height_ext(text, -1, -1); }

// Walks the characters directly instead of going through layout, which spares the conversion to
// UTF-8 and back. It never wraps.
int string_width_u32(std::u32string_view text) {
    Font* f = active_font();
    if (!f) return 0;
    // As the text's UTF-8 form would measure: split at line feeds, carriage returns take no
    // room, and what UTF-8 cannot hold reads as the replacement character.
    int best = 0, w = 0;
    for (char32_t c : text) {
        if (c == U'\r') continue;
        if (c == U'\n') {
            best = std::max(best, w);
            w = 0;
            continue;
        }
        if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = utf8_replacement;
        w += advance_of(*f, c);
    }
    // The last line has no line feed after it, so it is compared here.
    return std::max(best, w);
}

// The separation has no influence on the width and is ignored.
int string_width_ext(std::string_view text, double, double w) {
    Font* f = active_font();
    if (!f) return 0;
    int best = 0;
    for (auto& l : layout(*f, text, w)) best = std::max(best, width_of(*f, l));
    return best;
}

// Same formula as the block height in draw_block: three lines at line height 14 give 42, or 54
// with a separation of 20.
int string_height_ext(std::string_view text, double sep, double w) {
    Font* f = active_font();
    if (!f) return 0;
    auto n = static_cast<double>(layout(*f, text, w).size());
    double step = sep < 0 ? f->line_height : sep;
    return static_cast<int>(std::lround((n - 1) * step + f->line_height));
}

// Returns an empty list only when there is no font at all; carriage returns are already gone from
// the lines.
std::vector<std::string> string_wrap_lines(std::string_view text, double w) {
    std::vector<std::string> out;
    Font* f = active_font();
    if (!f) return out;
    for (auto& l : layout(*f, text, w)) out.push_back(utf8_encode(l));
    return out;
}

int string_char_advance(char32_t ch) {
    Font* f = active_font();
    return f ? advance_of(*f, ch) : 0;
}

void draw_text(double x, double y, std::string_view text) {
    draw_text_ext_transformed(x, y, text, -1, -1, 1, 1, 0);
}
void draw_text_colour(double x, double y, std::string_view text, int c1, int c2, int c3, int c4,
                      double alpha) {
    draw_text_ext_transformed_colour(x, y, text, -1, -1, 1, 1, 0, c1, c2, c3, c4, alpha);
}
void draw_text_transformed(double x, double y, std::string_view text, double xscale,
                           double yscale, double rot) {
    draw_text_ext_transformed(x, y, text, -1, -1, xscale, yscale, rot);
}
void draw_text_transformed_colour(double x, double y, std::string_view text, double xscale,
                                  double yscale, double rot, int c1, int c2, int c3, int c4,
                                  double alpha) {
    draw_text_ext_transformed_colour(x, y, text, -1, -1, xscale, yscale, rot, c1, c2, c3, c4,
                                     alpha);
}
void draw_text_ext(double x, double y, std::string_view text, double sep, double w) {
    draw_text_ext_transformed(x, y, text, sep, w, 1, 1, 0);
}
void draw_text_ext_colour(double x, double y, std::string_view text, double sep, double w, int c1,
                          int c2, int c3, int c4, double alpha) {
    draw_text_ext_transformed_colour(x, y, text, sep, w, 1, 1, 0, c1, c2, c3, c4, alpha);
}
// Uses the current colour for all four corners, which makes the gradient uniform.
void draw_text_ext_transformed(double x, double y, std::string_view text, double sep, double w,
                               double xscale, double yscale, double rot) {
    int c = draw_get_colour();
    draw_text_ext_transformed_colour(x, y, text, sep, w, xscale, yscale, rot, c, c, c, c,
                                     draw_get_alpha());
}
void draw_text_ext_transformed_colour(double x, double y, std::string_view text, double sep,
                                      double w, double xscale, double yscale, double rot, int c1,
                                      int c2, int c3, int c4, double alpha) {
    draw_block(x, y, text, sep, w, xscale, yscale, rot, rgba_of(c1, alpha), rgba_of(c2, alpha),
               rgba_of(c3, alpha), rgba_of(c4, alpha));
}

}  // namespace plat
