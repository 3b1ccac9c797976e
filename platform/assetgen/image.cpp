// Placeholder images: a shape filled with a tint, gradient or pattern, a border, a label.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

#include "platform/assetgen/describe.h"

namespace assetgen {
namespace {

// Working pixel format: floats, so that many layers can be blended before the result is rounded to
// bytes once, at the end of make_image.
struct Colour {
    float r = 0, g = 0, b = 0, a = 0;  // straight alpha, 0..1
};

// `alpha` scales the colour's own alpha and does not replace it, so a transparent colour stays
// transparent.
Colour to_colour(Rgba c, float alpha = 1) {
    return {c.r / 255.f, c.g / 255.f, c.b / 255.f, c.a / 255.f * alpha};
}

// Linear between `a` at t = 0 and `b` at t = 1, alpha included. It does not clamp, so the caller
// keeps t in that range.
Colour mix(Colour a, Colour b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Straight-alpha "over" of `src` with coverage `cov` onto the pixel `dst`.
void blend(Colour& dst, Colour src, float cov) {
    float sa = src.a * cov;
    float out_a = sa + dst.a * (1 - sa);
    // Both layers are transparent here, and the divisions below would be by zero.
    if (out_a <= 0) {
        dst = {};
        return;
    }
    // Straight alpha needs each colour weighted by its alpha and the sum divided by the new alpha.
    // White at half coverage over opaque black gives out_a = 1 and (1 * 0.5 + 0 * 1 * 0.5) / 1 =
    // 0.5.
    dst.r = (src.r * sa + dst.r * dst.a * (1 - sa)) / out_a;
    dst.g = (src.g * sa + dst.g * dst.a * (1 - sa)) / out_a;
    dst.b = (src.b * sa + dst.b * dst.a * (1 - sa)) / out_a;
    dst.a = out_a;
}

enum class Shape { rect, roundrect, circle, ring, triangle, diamond, figure };

// Whether the point (x, y) lies inside the shape filling the box [0,w]x[0,h].
bool inside(Shape shape, double x, double y, double w, double h) {
    // This also covers a box with a negative side, left when margins or a border are wider than
    // the shape: no point passes, so such a shape is empty.
    if (x < 0 || y < 0 || x > w || y > h) return false;
    double cx = w / 2, cy = h / 2;
    switch (shape) {
    case Shape::rect: return true;
    case Shape::roundrect: {
        // The corner radius is a quarter of the shorter side. dx and dy are how far the point
        // reaches into a corner zone and are 0 elsewhere, so only corners are cut: in a 100x40 box
        // r is 10, and the point (0, 0) gives 100 + 100 > 100, outside.
        double r = std::min(w, h) * 0.25;
        double dx = std::max({r - x, x - (w - r), 0.0});
        double dy = std::max({r - y, y - (h - r), 0.0});
        return dx * dx + dy * dy <= r * r;
    }
    case Shape::circle: {
        // Distances are scaled by the half sides, so a box that is not square gives an ellipse
        // touching all four edges.
        double nx = (x - cx) / cx, ny = (y - cy) / cy;
        return nx * nx + ny * ny <= 1;
    }
    case Shape::ring: {
        double nx = (x - cx) / cx, ny = (y - cy) / cy, d = nx * nx + ny * ny;
        // d is a squared distance, so 0.36 puts the hole's edge at 0.6 of the radius.
        return d <= 1 && d >= 0.36;
    }
    case Shape::triangle: {  // pointing up
        // The half width grows from 0 at the top to the full cx at the bottom; halfway down a 100
        // wide box it is 25, so x from 25 to 75 is inside.
        double half = (y / h) * cx;
        return std::abs(x - cx) <= half;
    }
    case Shape::diamond: return std::abs(x - cx) / cx + std::abs(y - cy) / cy <= 1;
    case Shape::figure: {  // a standing person: a head over a body that widens to the feet
        // Taking the smaller of the two limits keeps the head round in any box. For 100x200 both
        // give a radius of 22, the head's centre is at 23.1 and the body starts at 47.3, just
        // below the chin at 45.1.
        const double head_r = std::min(w * 0.22, h * 0.11), head_cy = head_r * 1.05;
        const double dx = x - cx, dy = y - head_cy;
        if (dx * dx + dy * dy <= head_r * head_r) return true;
        const double top = head_cy + head_r * 1.1;
        if (y < top) return false;
        // t runs from 0 at the shoulders to 1 at the feet, widening the body from 0.55 to 0.95 of
        // the half width. The lower bound of 1 keeps the divisor positive in very low boxes.
        const double t = (y - top) / std::max(1.0, h - top);
        return std::abs(dx) <= cx * (0.55 + 0.4 * t);
    }
    }
    return false;
}

// Coverage of a pixel by a shape, from 4x4 samples.
float coverage(Shape shape, int px, int py, double ox, double oy, double w, double h) {
    // (ox, oy) is the box's corner in frame pixels. Samples sit at 0.125, 0.375, 0.625 and 0.875
    // of the pixel, so the result moves in steps of 1/16 and an edge through the middle gives 8/16
    // = 0.5.
    int in = 0;
    for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx)
            in += inside(shape, px + (sx + 0.5) / 4 - ox, py + (sy + 0.5) / 4 - oy, w, h) ? 1 : 0;
    return in / 16.f;
}

// Owns the FreeType library and one face. The face is released first because it belongs to the
// library, and the null checks let a font that was never opened be destroyed.
struct Font {
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    ~Font() {
        if (face) FT_Done_Face(face);
        if (lib) FT_Done_FreeType(lib);
    }
    // An empty path fails before FreeType is started. If only the face fails to load, the library
    // handle is kept and the destructor frees it.
    bool open(const std::string& path) {
        return !path.empty() && FT_Init_FreeType(&lib) == 0 && FT_New_Face(lib, path.c_str(), 0, &face) == 0;
    }
};

// UTF-8 to code points; ill-formed bytes become U+FFFD.
std::vector<unsigned> decode(const std::string& s) {
    std::vector<unsigned> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = s[i];
        // n is the number of continuation bytes the lead byte announces, or -1 for a byte that
        // cannot begin a character.
        int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (n < 0) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload: 5, 4 or 3 bits for n = 1, 2 or 3. C3 A9 gives 3,
        // then 3 << 6 | 0x29 = 0xE9.
        unsigned cp = n == 0 ? c : c & (0x3F >> n);
        bool ok = true;
        for (int k = 1; k <= n; ++k) {
            if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) >> 6) != 2) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        }
        out.push_back(ok ? cp : 0xFFFD);
        // After a broken sequence only the lead byte is skipped, so a valid character starting
        // right behind it is still read, and the loop moves on every time.
        i += ok ? size_t(n) + 1 : 1;
    }
    return out;
}

// Measures at the face's current pixel size, so that must be set first. Advances are in 1/64
// pixel, hence the shift by 6; a glyph that fails to load adds nothing.
int text_width(Font& f, const std::vector<unsigned>& cps) {
    long w = 0;
    for (unsigned cp : cps)
        if (FT_Load_Char(f.face, cp, FT_LOAD_DEFAULT) == 0) w += f.face->glyph->advance.x;
    return int(w >> 6);
}

// Draws `text` centred on (cx, cy) of one frame, with a dark shadow for legibility.
void draw_label(Font& f, const std::string& text, int size, Colour colour, std::vector<Colour>& px,
                int stride, int fx, int fw, int fh, double cx, double cy) {
    auto cps = decode(text);
    // Shrink until the label fits the frame's width.
    for (; size > 6; --size) {
        // The size is set before measuring, and the first one whose text takes at most 90% of the
        // frame is kept. At 6 the search ends, and a text still too wide is drawn and clipped.
        FT_Set_Pixel_Sizes(f.face, 0, FT_UInt(size));
        if (text_width(f, cps) <= fw * 0.9) break;
    }
    // Needed when the loop runs down to 6, as the last size it set was 7, and when it doesn't run
    // at all.
    FT_Set_Pixel_Sizes(f.face, 0, FT_UInt(size));
    int width = text_width(f, cps);
    double ascender = f.face->size->metrics.ascender / 64.0;
    double descender = f.face->size->metrics.descender / 64.0;
    // y grows downwards and the descender is negative. With ascender 15, descender -5 and cy 50
    // the baseline is 55, so the line spans 40 to 60, centred on cy.
    int baseline = int(std::lround(cy + (ascender + descender) / 2));
    const Colour shadow{0, 0, 0, 0.6f * colour.a};
    // The shadow of the whole text is drawn before any letter, so no shadow falls on a
    // neighbouring letter. It is offset by a sixteenth of the size, at least 1 pixel: 2 at size
    // 32.
    for (int pass = 0; pass < 2; ++pass) {
        int off = pass == 0 ? std::max(1, size / 16) : 0;
        // The pen counts in 1/64 pixel like the advances, so fractions add up along the text and
        // are dropped only when a glyph is placed.
        long pen = long(std::lround(cx - width / 2.0)) * 64;
        for (unsigned cp : cps) {
            // A glyph that can't be rendered doesn't move the pen either, in line with text_width.
            if (FT_Load_Char(f.face, cp, FT_LOAD_RENDER) != 0) continue;
            FT_GlyphSlot g = f.face->glyph;
            const FT_Bitmap& bm = g->bitmap;
            int gx = int(pen >> 6) + g->bitmap_left + off;
            int gy = baseline - g->bitmap_top + off;
            for (unsigned row = 0; row < bm.rows; ++row)
                for (unsigned col = 0; col < bm.width; ++col) {
                    int x = gx + int(col), y = gy + int(row);
                    // x and y are relative to the frame, so a long label is cut at the frame's
                    // edge and doesn't run into the next one; fx moves them into the strip only
                    // when the pixel is written.
                    if (x < 0 || y < 0 || x >= fw || y >= fh) continue;
                    float cov = bm.buffer[row * unsigned(bm.pitch) + col] / 255.f;
                    if (cov > 0) blend(px[size_t(y) * stride + fx + x], pass == 0 ? shadow : colour, cov);
                }
            pen += g->advance.x;
        }
    }
}

}  // namespace

// Settings are all checked before anything is drawn, and each failure returns false with a message
// in `error`. Then every frame is painted into one float strip, shape first and labels on top, and
// the strip is converted to bytes.
bool make_image(const AssetDesc& s, const std::string& font_path, ImageResult& out, std::string& error) {
    std::string where = "line " + std::to_string(s.line) + " (" + s.name + "): ";
    std::string size = get_text(s, "size");
    int w = 0, h = 0;
    if (std::sscanf(size.c_str(), "%dx%d", &w, &h) != 2 || w < 1 || h < 1 || w > 8192 || h > 8192) {
        error = where + "an image needs size=WxH (1 to 8192 each)";
        return false;
    }
    // These values stay when a setting is absent. A margin of -1 means not given, a label size of
    // 0 means chosen from the height, and the empty border and background colours have alpha 0, so
    // they don't show.
    int frames = 1, margin = -1, cell = 16, border_width = 0, label_size = 0;
    double alpha = 1;
    Rgba tint{200, 200, 200, 255}, tint2{80, 80, 80, 255}, border{}, background{}, label_rgb{255, 255, 255, 255};
    if (!get_int(s, "frames", frames, error) || !get_int(s, "margin", margin, error) ||
        !get_int(s, "cell", cell, error) || !get_int(s, "border_width", border_width, error) ||
        !get_int(s, "label_size", label_size, error) || !get_number(s, "alpha", alpha, error) ||
        !get_colour(s, "tint", tint, error) || !get_colour(s, "tint2", tint2, error) ||
        !get_colour(s, "border", border, error) || !get_colour(s, "background", background, error) ||
        !get_colour(s, "label_colour", label_rgb, error))
        return false;
    // The strip's limit applies to all frames together: 8192 wide allows 2 frames, 64 wide allows
    // 256.
    if (frames < 1 || frames > 256 || long(w) * frames > 16384) {
        error = where + "frames must be 1 to 256, the strip at most 16384 pixels wide";
        return false;
    }
    // `cell` divides the pixel coordinates in the patterns, so it must not be 0.
    if (cell < 1) cell = 1;
    alpha = std::clamp(alpha, 0.0, 1.0);

    const std::string shape_name = get_text(s, "shape", "rect");
    Shape shape;
    if (shape_name == "rect") shape = Shape::rect;
    else if (shape_name == "roundrect") shape = Shape::roundrect;
    else if (shape_name == "circle") shape = Shape::circle;
    else if (shape_name == "ring") shape = Shape::ring;
    else if (shape_name == "triangle") shape = Shape::triangle;
    else if (shape_name == "diamond") shape = Shape::diamond;
    else if (shape_name == "figure") shape = Shape::figure;
    else {
        error = where + "unknown shape \"" + shape_name + "\"";
        return false;
    }
    // A rectangle fills its frame to the edge; the other shapes keep one pixel free. Any negative
    // margin is treated as not given.
    if (margin < 0) margin = shape == Shape::rect ? 0 : 1;

    bool has_gradient = false;
    Rgba g0, g1;
    if (std::string g = get_text(s, "gradient"); !g.empty()) {
        size_t comma = g.find(',');
        // get_colour reads a setting from a description, so each half of the pair is placed in a
        // temporary one and parsed alone. Its error is then replaced by one that explains the
        // pair.
        AssetDesc tmp;
        tmp.name = s.name;
        tmp.line = s.line;
        tmp.settings["gradient"] = g.substr(0, comma);
        if (comma == std::string::npos || !get_colour(tmp, "gradient", g0, error)) {
            error = where + "gradient must be two colours #rrggbb,#rrggbb";
            return false;
        }
        tmp.settings["gradient"] = g.substr(comma + 1);
        if (!get_colour(tmp, "gradient", g1, error)) {
            error = where + "gradient must be two colours #rrggbb,#rrggbb";
            return false;
        }
        has_gradient = true;
    }
    const std::string dir = get_text(s, "dir", "vertical");
    const std::string pattern = get_text(s, "pattern", "none");
    if (dir != "vertical" && dir != "horizontal" && dir != "radial") {
        error = where + "dir must be vertical, horizontal or radial";
        return false;
    }
    if (pattern != "none" && pattern != "checker" && pattern != "stripes") {
        error = where + "pattern must be checker or stripes";
        return false;
    }

    // Origin.
    const std::string origin = get_text(s, "origin", "top-left");
    // The origin is measured within one frame, not the strip. "bottom" gives y = h, the edge just
    // below the last row.
    if (origin == "top-left") out.xorig = out.yorig = 0;
    else if (origin == "center") out.xorig = w / 2, out.yorig = h / 2;
    else if (origin == "bottom") out.xorig = w / 2, out.yorig = h;
    else if (std::sscanf(origin.c_str(), "%d,%d", &out.xorig, &out.yorig) != 2) {
        error = where + "origin must be center, top-left, bottom or X,Y";
        return false;
    }

    Font font;
    const std::string label = get_text(s, "label");
    // A font that can't be opened is not an error: the image is made without label and frame
    // numbers.
    bool labels = (!label.empty() || frames > 1) && font.open(font_path);

    const int stride = w * frames;
    // The background fills the strip before the shapes, and the alpha setting doesn't apply to it.
    std::vector<Colour> px(size_t(stride) * h, to_colour(background));
    for (int f = 0; f < frames; ++f) {
        // Later frames shrink a little about the centre so the animation shows.
        double scale = frames > 1 ? 1 - 0.2 * f / (frames - 1) : 1;
        // The margin is taken off before scaling. With w = 64, margin 2 and the last of several
        // frames, sw is 60 * 0.8 = 48 and ox is 8.
        double sw = (w - 2.0 * margin) * scale, sh = (h - 2.0 * margin) * scale;
        double ox = (w - sw) / 2, oy = (h - sh) / 2;
        double bw = border_width;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                float cov = coverage(shape, x, y, ox, oy, sw, sh);
                // Pixels outside keep the background. A box without area covers nothing, so the
                // divisions by sw and sh below aren't reached for it.
                if (cov <= 0) continue;
                Colour fill;
                if (has_gradient) {
                    float t;
                    // t is measured along the shape's box, so a shrunken frame still shows the
                    // whole gradient.
                    if (dir == "vertical") t = float((y + 0.5 - oy) / sh);
                    else if (dir == "horizontal") t = float((x + 0.5 - ox) / sw);
                    else {
                        // t is 1 on the ellipse touching the box's edges and larger in a
                        // rectangle's corners, where the clamp below holds the second colour.
                        double nx = (x + 0.5 - w / 2.0) / (sw / 2), ny = (y + 0.5 - h / 2.0) / (sh / 2);
                        t = float(std::sqrt(nx * nx + ny * ny));
                    }
                    fill = mix(to_colour(g0), to_colour(g1), std::clamp(t, 0.f, 1.f));
                } else {
                    fill = to_colour(tint);
                }
                // The pattern replaces the fill, gradient included, in every other cell. With cell
                // 16 the pixel (20, 0) gives 1 + 0, odd, so it takes tint2.
                if (pattern == "checker" && ((x / cell + y / cell) % 2) == 1) fill = to_colour(tint2);
                // Adding x and y makes the stripes diagonal.
                if (pattern == "stripes" && ((x + y) / cell) % 2 == 1) fill = to_colour(tint2);
                // Applied after the pattern has chosen the colour, so both tints fade alike.
                fill.a *= float(alpha);
                Colour& dst = px[size_t(y) * stride + size_t(f) * w + x];
                blend(dst, fill, cov);
                if (bw > 0 && border.a > 0) {
                    // The border: the part of the shape that the shape shrunk by its width misses.
                    float inner = coverage(shape, x, y, ox + bw, oy + bw, sw - 2 * bw, sh - 2 * bw);
                    // Deep inside, cov and inner are equal and nothing is drawn; on the inner edge
                    // a pixel with cov 1 and inner 0.25 gets 0.75 of the border. It lies over the
                    // fill, which shows through a translucent border. A border wider than the
                    // shape leaves no inner part and covers it all.
                    if (cov - inner > 0) blend(dst, to_colour(border, float(alpha)), std::clamp(cov - inner, 0.f, 1.f));
                }
            }
        if (labels) {
            int fx = f * w;
            if (!label.empty()) {
                // Without a label size, a third of the height is used, from 8 to 48: a height of
                // 90 gives 30. draw_label may still shrink it.
                int ls = label_size > 0 ? label_size : std::clamp(h / 3, 8, 48);
                draw_label(font, label, ls, to_colour(label_rgb), px, stride, fx, w, h, w / 2.0, h / 2.0);
            }
            if (frames > 1) {
                // The frame number, counted from 1, sits near the top left corner, its centre
                // placed in proportion to its size.
                int ns = std::clamp(h / 5, 8, 24);
                draw_label(font, std::to_string(f + 1), ns, to_colour(label_rgb), px, stride, fx, w, h,
                           ns * 0.6, ns * 0.7);
            }
        }
    }

    out.width = w;
    out.height = h;
    out.frames = frames;
    out.rgba.resize(px.size() * 4);
    for (size_t i = 0; i < px.size(); ++i) {
        // Rounds to the nearest byte, so 0.5 becomes 128. The colours stay in straight alpha, not
        // multiplied by it.
        out.rgba[i * 4 + 0] = std::uint8_t(std::lround(std::clamp(px[i].r, 0.f, 1.f) * 255));
        out.rgba[i * 4 + 1] = std::uint8_t(std::lround(std::clamp(px[i].g, 0.f, 1.f) * 255));
        out.rgba[i * 4 + 2] = std::uint8_t(std::lround(std::clamp(px[i].b, 0.f, 1.f) * 255));
        out.rgba[i * 4 + 3] = std::uint8_t(std::lround(std::clamp(px[i].a, 0.f, 1.f) * 255));
    }
    return true;
}

}  // namespace assetgen
