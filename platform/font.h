#pragma once
// Fonts (TrueType through FreeType, rasterised at a point size into a glyph atlas), text
// measurement and text drawing.
//
// Text is UTF-8. Only "\n" breaks a line ("#" is drawn as itself). Widths are sums of glyph
// advances in pixels at scale 1. The line height of a font is the height of its sample letter
// "W" row: string_height("W").
//
// Drawing uses the font set by draw_set_font, the alignment set by draw_set_halign and
// draw_set_valign, and the draw colour and alpha (the _colour forms take four corner colours,
// top-left, top-right, bottom-right, bottom-left, spread over the whole text block).
// Without a font (none set, or the set one freed) a built-in fallback face is used: DejaVu Sans
// at 12 points, when it can be found.
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// Fonts are numbered from 1. Answers the font's number, or -1 (with a message naming the file)
// when the file cannot be read. `size` is in points at 72 dots per inch (= pixels per em).
int font_add(const std::string& path, int size, const std::string& name = "");
void font_delete(int font);
bool font_exists(int font);
int font_find(std::string_view name);  // -1 when no font has the name
std::string font_get_name(int font);   // "" when unknown
int font_get_size(int font);           // point size; 0 when unknown
// The path of a bundled system face by style: "sans", "sans-bold", "serif", "mono".
std::string font_system_path(std::string_view style = "sans");

void draw_set_font(int font);
int draw_get_font();

constexpr int fa_left = 0;
constexpr int fa_center = 1;
constexpr int fa_right = 2;
constexpr int fa_top = 0;
constexpr int fa_middle = 1;
constexpr int fa_bottom = 2;
void draw_set_halign(int align);
void draw_set_valign(int align);
int draw_get_halign();
int draw_get_valign();

// Width of the widest line; height of the lines (lines × line height).
int string_width(std::string_view text);
// string_width of the UTF-8 text of these characters, without making that text (a layout
// measuring word after word).
int string_width_u32(std::u32string_view text);
int string_height(std::string_view text);
// With a line separation (pixels between line tops; -1: the line height) and a wrap width
// (pixels; -1: no wrapping). Wrapping breaks at the last space that fits (the space is
// dropped); a word wider than the width on its own is broken between characters.
int string_width_ext(std::string_view text, double sep, double w);
int string_height_ext(std::string_view text, double sep, double w);
// The lines a wrapped text is drawn as, for callers that lay text out themselves.
std::vector<std::string> string_wrap_lines(std::string_view text, double w);
// Advance width of one character (a Unicode code point) in the current font.
int string_char_advance(char32_t ch);

void draw_text(double x, double y, std::string_view text);
void draw_text_colour(double x, double y, std::string_view text, int c1, int c2, int c3, int c4,
                      double alpha);
void draw_text_transformed(double x, double y, std::string_view text, double xscale,
                           double yscale, double rot);
void draw_text_transformed_colour(double x, double y, std::string_view text, double xscale,
                                  double yscale, double rot, int c1, int c2, int c3, int c4,
                                  double alpha);
void draw_text_ext(double x, double y, std::string_view text, double sep, double w);
void draw_text_ext_colour(double x, double y, std::string_view text, double sep, double w, int c1,
                          int c2, int c3, int c4, double alpha);
void draw_text_ext_transformed(double x, double y, std::string_view text, double sep, double w,
                               double xscale, double yscale, double rot);
void draw_text_ext_transformed_colour(double x, double y, std::string_view text, double sep,
                                      double w, double xscale, double yscale, double rot, int c1,
                                      int c2, int c3, int c4, double alpha);

}  // namespace plat
