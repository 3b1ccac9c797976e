// Sprites (frames of a strip packed in one texture), the texture registry, and the textured
// quad placement shared by sprite and surface draws.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <future>
#include <map>

#include "platform/gfx_core.h"
#include "platform/image.h"
#include "platform/internal/backend.h"

namespace plat::gfx {
namespace {

// A picture file decoded into a texture's premultiplied pixels.
struct Decoded {
    ImagePixels img;                    // a single frame: premultiplied where it was decoded
    std::vector<std::uint8_t> pending;  // a strip: laid out in its cells
    std::string error;                  // why it could not be read ("" when it was)
    bool opaque = false;                // every texel has alpha 255
    const std::uint8_t* pixels() const {
        if (img.data) return img.data.get();
        return pending.empty() ? nullptr : pending.data();
    }
};

struct Sprite {
    std::string name;
    int frames = 1, fw = 0, fh = 0, xo = 0, yo = 0;
    int cols = 1;          // frames per row of the texture
    int pad = 0;           // border around each frame's cell (strips of several frames)
    int tw = 0, th = 0;    // texture size
    GLuint tex = 0;
    bool opaque = false;  // every texel of the texture has alpha 255
    std::vector<std::uint8_t> pending;  // premultiplied texture pixels until uploaded
    std::string file;                   // a picture not read yet: decoded on its first use
    std::future<Decoded> ahead;         // the picture being decoded ahead of its first use
    std::vector<Texture> textures;      // per frame
    std::vector<GLuint> stage_copies;   // per frame, made when a frame is bound to a stage
};
std::map<int, Sprite> sprites;
int next_sprite = 1;

struct TexEntry {
    int surface = -1;
    int sprite = -1;
    int frame = 0;
};
std::map<int, TexEntry> textures;
int next_texture = 1;

Sprite* find(int spr) {
    auto it = sprites.find(spr);
    return it == sprites.end() ? nullptr : &it->second;
}

int wrap_frame(const Sprite& s, int frame) {
    int n = std::max(1, s.frames);
    return ((frame % n) + n) % n;
}

// Lays the strip's frames out in the texture: cells of the frame size, with a one-pixel border
// repeating their edge when there are several (so that filtered sampling at a frame's edge
// never reaches into its neighbour; a single frame is the whole texture, so that GL repeat tiles
// it exactly), in rows that fit the GL limit. False, with a message, when they do not fit.
bool lay_out(Sprite& s, int strip_width, int height, int frames) {
    frames = std::clamp(frames, 1, strip_width);
    s.frames = frames;
    s.fw = strip_width / frames;
    s.fh = height;
    GLint max = 16384;  // when no context tells us otherwise
    if (is_open()) glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max);
    s.pad = frames > 1 ? 1 : 0;
    const int cw = s.fw + 2 * s.pad, ch = s.fh + 2 * s.pad;
    if (cw > max || ch > max) {
        std::fprintf(stderr, "sprite: \"%s\" frame %dx%d is larger than the GL limit %d\n",
                     s.name.c_str(), s.fw, s.fh, max);
        return false;
    }
    s.cols = std::min(frames, std::max(1, max / cw));
    const int rows = (frames + s.cols - 1) / s.cols;
    if (rows * ch > max) {
        std::fprintf(stderr, "sprite: \"%s\" has too many frames for one texture\n",
                     s.name.c_str());
        return false;
    }
    s.tw = s.cols * cw;
    s.th = rows * ch;
    return true;
}

// The texture's pixels from the strip's straight-alpha RGBA, premultiplied, in their cells;
// true when every texel is opaque.
bool fill_pending(const Sprite& s, const std::uint8_t* rgba, int strip_width,
                  std::vector<std::uint8_t>& pending) {
    const int cw = s.fw + 2 * s.pad, ch = s.fh + 2 * s.pad;
    pending.assign(static_cast<std::size_t>(s.tw) * s.th * 4, 0);
    // Cells that fill the texture leave no transparent gap between them.
    bool opaque = s.cols * cw == s.tw && s.frames % s.cols == 0;
    for (int f = 0; f < s.frames; ++f) {
        int col = f % s.cols, row = f / s.cols;
        for (int y = -s.pad; y < s.fh + s.pad; ++y) {
            int sy = std::clamp(y, 0, s.fh - 1);
            const std::uint8_t* src = rgba + (static_cast<std::size_t>(sy) * strip_width + f * s.fw) * 4;
            std::uint8_t* dst = pending.data() +
                                ((static_cast<std::size_t>(row) * ch + y + s.pad) * s.tw + col * cw + s.pad) * 4;
            for (int x = -s.pad; x < s.fw + s.pad; ++x) {
                int sx = std::clamp(x, 0, s.fw - 1);
                unsigned a = src[sx * 4 + 3];
                std::uint8_t* d = dst + x * 4;
                for (int c = 0; c < 3; ++c)
                    d[c] = static_cast<std::uint8_t>((src[sx * 4 + c] * a + 127) / 255);
                d[3] = static_cast<std::uint8_t>(a);
                opaque = opaque && a == 255;
            }
        }
    }
    return opaque;
}

// Straight-alpha RGBA premultiplied where it lies; true when every pixel is opaque.
bool premultiply(std::uint8_t* px, std::size_t bytes) {
    bool opaque = true;
    for (std::size_t i = 0; i + 3 < bytes; i += 4) {
        const unsigned a = px[i + 3];
        if (a == 255) continue;
        opaque = false;
        for (int c = 0; c < 3; ++c)
            px[i + c] = static_cast<std::uint8_t>((px[i + c] * a + 127) / 255);
    }
    return opaque;
}

// Decodes a sprite's picture file into its texture's pixels: a single frame is the whole
// texture, premultiplied in the decoder's own buffer; a strip is laid out in its cells. Uses
// only `s`'s layout, so it runs on any thread.
Decoded decode_file(const Sprite& s, const std::string& file) {
    Decoded d;
    std::string err = "its size changed since it was added";
    if (image_load(file, d.img, &err) && d.img.w == s.fw * s.frames && d.img.h == s.fh) {
        if (s.frames == 1 && d.img.w == s.tw && d.img.h == s.th) {
            d.opaque = premultiply(d.img.data.get(), d.img.bytes());
            return d;
        }
        d.opaque = fill_pending(s, d.img.data.get(), d.img.w, d.pending);
    } else {
        d.error = err;
    }
    d.img.data.reset();
    return d;
}

// The layout of a sprite alone, for a decode away from it.
Sprite layout_of(const Sprite& s) {
    Sprite l;
    l.frames = s.frames;
    l.fw = s.fw;
    l.fh = s.fh;
    l.cols = s.cols;
    l.pad = s.pad;
    l.tw = s.tw;
    l.th = s.th;
    return l;
}

// Reads a sprite's picture file on its first use (or takes what a decode ahead made of it). A
// file that no longer decodes to the size its header gave leaves the sprite transparent, with
// a message.
bool upload(Sprite& s) {
    if (s.tex) return true;
    if (!is_open()) return false;
    Decoded d;
    if (!s.file.empty()) {
        const std::string file = std::move(s.file);
        s.file.clear();
        d = s.ahead.valid() ? s.ahead.get() : decode_file(s, file);
        s.opaque = d.opaque;
        if (!d.error.empty()) {
            std::fprintf(stderr, "sprite: cannot read \"%s\": %s\n", file.c_str(), d.error.c_str());
            s.pending.assign(static_cast<std::size_t>(s.tw) * s.th * 4, 0);
        }
    }
    const std::uint8_t* px = d.pixels();
    if (!px && !s.pending.empty()) px = s.pending.data();
    if (!px) return false;
    glGenTextures(1, &s.tex);
    glBindTexture(GL_TEXTURE_2D, s.tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, s.tw, s.th, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    s.pending.clear();
    s.pending.shrink_to_fit();
    return true;
}

void drop_stage_copies(Sprite& s) {
    for (GLuint& t : s.stage_copies)
        if (t) glDeleteTextures(1, &t);
    s.stage_copies.clear();
}

void drop(int spr) {
    Sprite* s = find(spr);
    if (!s) return;
    flush();
    if (s->tex) glDeleteTextures(1, &s->tex);
    drop_stage_copies(*s);
    for (Texture t : s->textures) textures.erase(t);
    sprites.erase(spr);
}

Rgba corner_mix(const Rgba& c1, const Rgba& c2, const Rgba& c3, const Rgba& c4, double fx,
                double fy) {
    Rgba top = lerp(c1, c2, static_cast<float>(fx));
    Rgba bottom = lerp(c4, c3, static_cast<float>(fx));
    return lerp(top, bottom, static_cast<float>(fy));
}

}  // namespace

Texture texture_register_surface(int surface) {
    int id = next_texture++;
    textures[id] = TexEntry{surface, -1, 0};
    return id;
}
Texture texture_register_frame(int sprite, int frame) {
    int id = next_texture++;
    textures[id] = TexEntry{-1, sprite, frame};
    return id;
}
void texture_unregister(Texture tex) { textures.erase(tex); }

bool texture_info(Texture tex, TexInfo& out, bool with_gl) {
    auto it = textures.find(tex);
    if (it == textures.end()) return false;
    const TexEntry& e = it->second;
    if (e.surface >= 0) {
        if (!surface_size(e.surface, out.w, out.h)) return false;
        // A surface gets its GL storage only when it is drawn from, not when it is asked about.
        out.gl = with_gl ? surface_gl_texture(e.surface) : 0;
        if (with_gl && out.gl == 0) return false;
        out.u0 = out.v0 = 0;
        out.u1 = out.v1 = 1;
        out.whole = true;
        out.surface = e.surface;
        out.opaque = surface_opaque(e.surface);
        return true;
    }
    Sprite* s = find(e.sprite);
    if (!s || !is_open()) return false;
    // A picture still to be read is decoded when drawn from, not when asked about.
    if (with_gl && !upload(*s)) return false;
    int col = e.frame % s->cols, row = e.frame / s->cols;
    int cw = s->fw + 2 * s->pad, ch = s->fh + 2 * s->pad;
    out.gl = s->tex;
    out.w = s->fw;
    out.h = s->fh;
    out.u0 = static_cast<float>(col * cw + s->pad) / s->tw;
    out.v0 = static_cast<float>(row * ch + s->pad) / s->th;
    out.u1 = static_cast<float>(col * cw + s->pad + s->fw) / s->tw;
    out.v1 = static_cast<float>(row * ch + s->pad + s->fh) / s->th;
    out.whole = s->fw == s->tw && s->fh == s->th;
    out.opaque = s->opaque;
    return true;
}

GLuint stage_texture(Texture tex) {
    TexInfo ti;
    if (!texture_info(tex, ti)) return 0;
    const TexEntry& e = textures.find(tex)->second;
    if (ti.whole || e.sprite < 0) return ti.gl;
    Sprite& s = *find(e.sprite);
    s.stage_copies.resize(static_cast<std::size_t>(s.frames), 0);
    GLuint& copy = s.stage_copies[static_cast<std::size_t>(e.frame)];
    if (copy) return copy;
    flush();
    glGenTextures(1, &copy);
    glBindTexture(GL_TEXTURE_2D, copy);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, s.fw, s.fh, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    GLuint fbo[2] = {0, 0};
    glGenFramebuffers(2, fbo);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo[0]);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, s.tex, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo[1]);
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, copy, 0);
    const int x = static_cast<int>(std::lround(ti.u0 * s.tw));
    const int y = static_cast<int>(std::lround(ti.v0 * s.th));
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(x, y, x + s.fw, y + s.fh, 0, 0, s.fw, s.fh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glDeleteFramebuffers(2, fbo);
    bind_current_target();
    return copy;
}

namespace {

bool whole_pixel(double v) { return std::isfinite(v) && v == std::floor(v); }

}  // namespace

bool is_white(const Rgba& c) { return c.r == 1 && c.g == 1 && c.b == 1 && c.a == 1; }

// Whether a draw in this colour gives its vertices alpha 255.
bool alpha_is_whole(const Rgba& c) { return vertex(0, 0, 0, 0, c).a == 255; }

namespace {

// A draw that puts a rectangle of a picture's pixels on a surface unchanged: where they come
// from and where they land, in pixels, already cut to the target.
struct PixelCopy {
    int left = 0, top = 0, w = 0, h = 0;  // in the picture
    int x = 0, y = 0;                     // in the target surface
    bool covers = false;                  // the whole target surface
    bool opaque = false;                  // what is copied is opaque
};

// Whether the draw is such a copy: no shader, the normal blend over an opaque picture or the
// replacing blend, nearest sampling, in white at alpha 1, unscaled and unrotated at whole
// pixels of a target mapped one to one onto a surface, the source rectangle inside the picture
// (or cut at its edge, as a draw without texture repeat cuts it).
bool pixel_copy_of(const TexInfo& ti, double left, double top, double w, double h, double x,
                   double y, double xscale, double yscale, double rot, const Rgba (&c)[4],
                   PixelCopy& out) {
    const State& s = state();
    const Blend replace{-1, bm_one, bm_zero};
    const bool normal = s.blend == Blend{} && ti.opaque;
    if (!(normal || s.blend == replace) || active_program() != default_program() || s.filter)
        return false;
    if (rot != 0 || xscale != 1 || yscale != 1) return false;
    for (const Rgba& k : c)
        if (!is_white(k)) return false;
    const Target& t = current_target();
    if (t.surface == 0 || t.cw != t.vw || t.ch != t.vh) return false;
    if (!whole_pixel(left) || !whole_pixel(top) || !whole_pixel(w) || !whole_pixel(h) ||
        !whole_pixel(x - t.cx) || !whole_pixel(y - t.cy))
        return false;
    double sl = left, st_ = top, sr = left + w, sb = top + h;
    if (s.repeat) {
        if (sl < 0 || st_ < 0 || sr > ti.w || sb > ti.h) return false;
    } else {
        sl = std::max(sl, 0.0), st_ = std::max(st_, 0.0);
        sr = std::min(sr, double(ti.w)), sb = std::min(sb, double(ti.h));
    }
    // Where it lands, cut to the viewport and the surface.
    int sw = 0, sh = 0;
    surface_size(t.surface, sw, sh);
    const double dx = t.vx + (x - t.cx) + (sl - left), dy = t.vy + (y - t.cy) + (st_ - top);
    const double x0 = std::max({dx, double(t.vx), 0.0}), y0 = std::max({dy, double(t.vy), 0.0});
    const double x1 = std::min({dx + (sr - sl), double(t.vx + t.vw), double(sw)});
    const double y1 = std::min({dy + (sb - st_), double(t.vy + t.vh), double(sh)});
    out.w = x1 > x0 ? int(x1 - x0) : 0;
    out.h = y1 > y0 ? int(y1 - y0) : 0;
    out.left = int(sl + (x0 - dx)), out.top = int(st_ + (y0 - dy));
    out.x = int(x0), out.y = int(y0);
    out.covers = out.x == 0 && out.y == 0 && out.w == sw && out.h == sh;
    out.opaque = ti.opaque;
    return true;
}

// A surface's pixels copied as they are. False when the draw has to be rasterized.
bool draw_as_copy(const TexInfo& ti, const PixelCopy& pc) {
    if (ti.surface < 0 || !direct_copies() || pixels_discarded()) return false;
    const int target = current_target().surface;
    if (ti.surface == target) return false;
    if (pc.w > 0 && pc.h > 0 &&
        !surface_blit_into_target(ti.surface, pc.left, pc.top, pc.w, pc.h, pc.x, pc.y))
        return false;
    count_direct_copy();
    return true;
}

// What a copy leaves: the whole target opaque when it covered it with opaque pixels; pixels
// not known to be opaque put in place leave it unknown.
void note_copy(const PixelCopy& pc) {
    const int target = current_target().surface;
    if (pc.covers)
        surface_set_opaque(target, pc.opaque);
    else if (!pc.opaque && pc.w > 0 && pc.h > 0)
        surface_set_opaque(target, false);
}

}  // namespace

// Sprites outlive the context: their pictures are read back before it goes, and uploaded
// again when the next one opens.
void sprites_close() {
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    for (auto& [n, s] : sprites) {
        drop_stage_copies(s);
        if (!s.tex) continue;
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, s.tex, 0);
        s.pending.assign(static_cast<std::size_t>(s.tw) * s.th * 4, 0);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE)
            glReadPixels(0, 0, s.tw, s.th, GL_RGBA, GL_UNSIGNED_BYTE, s.pending.data());
        glDeleteTextures(1, &s.tex);
        s.tex = 0;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fbo);
}

void draw_textured_general(Texture tex, double left, double top, double w, double h, double x,
                           double y, double xscale, double yscale, double rot, const Rgba& c1,
                           const Rgba& c2, const Rgba& c3, const Rgba& c4) {
    TexInfo ti;
    if (!is_open() || !texture_info(tex, ti)) return;
    if (!(w > 0) || !(h > 0) || xscale == 0 || yscale == 0) return;
    PixelCopy pc;
    const Rgba corners[4] = {c1, c2, c3, c4};
    if (pixel_copy_of(ti, left, top, w, h, x, y, xscale, yscale, rot, corners, pc)) {
        const bool copied = draw_as_copy(ti, pc);
        if (!copied) draw_textured_quads(ti, left, top, w, h, x, y, xscale, yscale, rot, c1, c2,
                                         c3, c4);
        note_copy(pc);
        return;
    }
    draw_textured_quads(ti, left, top, w, h, x, y, xscale, yscale, rot, c1, c2, c3, c4);
}

void draw_textured_quads(const TexInfo& ti, double left, double top, double w, double h,
                         double x, double y, double xscale, double yscale, double rot,
                         const Rgba& c1, const Rgba& c2, const Rgba& c3, const Rgba& c4) {
    Placer pl(x, y, xscale, yscale, rot);
    const bool opaque = ti.opaque && alpha_is_whole(c1) && alpha_is_whole(c2) &&
                        alpha_is_whole(c3) && alpha_is_whole(c4);
    const bool white = is_white(c1) && is_white(c2) && is_white(c3) && is_white(c4);
    const double tw = ti.w, th = ti.h;
    auto emit = [&](double sl, double st_, double sr, double sb, float u0, float v0, float u1,
                    float v1) {
        // sl..sr, st_..sb: the piece in source pixels; u/v its texture rectangle.
        double lx0 = sl - left, ly0 = st_ - top, lx1 = sr - left, ly1 = sb - top;
        double px[4], py[4];
        pl.at(lx0, ly0, px[0], py[0]);
        pl.at(lx1, ly0, px[1], py[1]);
        pl.at(lx1, ly1, px[2], py[2]);
        pl.at(lx0, ly1, px[3], py[3]);
        Rgba k0 = corner_mix(c1, c2, c3, c4, lx0 / w, ly0 / h);
        Rgba k1 = corner_mix(c1, c2, c3, c4, lx1 / w, ly0 / h);
        Rgba k2 = corner_mix(c1, c2, c3, c4, lx1 / w, ly1 / h);
        Rgba k3 = corner_mix(c1, c2, c3, c4, lx0 / w, ly1 / h);
        batch_quad(vertex(px[0], py[0], u0, v0, k0), vertex(px[1], py[1], u1, v0, k1),
                   vertex(px[2], py[2], u1, v1, k2), vertex(px[3], py[3], u0, v1, k3));
    };
    auto u_of = [&](double p) { return static_cast<float>(ti.u0 + (ti.u1 - ti.u0) * (p / tw)); };
    auto v_of = [&](double p) { return static_cast<float>(ti.v0 + (ti.v1 - ti.v0) * (p / th)); };
    const bool repeat = state().repeat;
    if (!repeat) {
        // Only the part inside the texture is drawn.
        double sl = std::max(left, 0.0), st_ = std::max(top, 0.0);
        double sr = std::min(left + w, tw), sb = std::min(top + h, th);
        if (sr <= sl || sb <= st_) return;
        batch_begin(ti.gl, false, opaque, white);
        emit(sl, st_, sr, sb, u_of(sl), v_of(st_), u_of(sr), v_of(sb));
        return;
    }
    if (ti.whole) {
        // The texture is exactly the picture: GL repeat tiles it.
        batch_begin(ti.gl, true, opaque, white);
        emit(left, top, left + w, top + h, static_cast<float>(left / tw),
             static_cast<float>(top / th), static_cast<float>((left + w) / tw),
             static_cast<float>((top + h) / th));
        return;
    }
    // A frame inside a strip texture: one piece per repeat of the frame.
    batch_begin(ti.gl, false, opaque, white);
    double i0 = std::floor(left / tw), i1 = std::ceil((left + w) / tw);
    double j0 = std::floor(top / th), j1 = std::ceil((top + h) / th);
    if ((i1 - i0) * (j1 - j0) > 65536) return;
    for (double j = j0; j < j1; ++j)
        for (double i = i0; i < i1; ++i) {
            double sl = std::max(left, i * tw), sr = std::min(left + w, (i + 1) * tw);
            double st_ = std::max(top, j * th), sb = std::min(top + h, (j + 1) * th);
            if (sr <= sl || sb <= st_) continue;
            emit(sl, st_, sr, sb, u_of(sl - i * tw), v_of(st_ - j * th), u_of(sr - i * tw),
                 v_of(sb - j * th));
        }
}

void draw_textured_tiled(Texture tex, double ax, double ay, double tw, double th, double x1,
                         double y1, double x2, double y2, const Rgba& c) {
    TexInfo ti;
    if (!is_open() || !texture_info(tex, ti)) return;
    if (tw == 0 || th == 0 || !std::isfinite(tw) || !std::isfinite(th)) return;
    // A negative scale mirrors every tile.
    bool fx = tw < 0, fy = th < 0;
    tw = std::abs(tw);
    th = std::abs(th);
    if (ti.whole) {
        // The texture is exactly the picture: one quad over the region, GL repeat tiles it
        // (a mirrored tile is the picture's coordinates run backwards).
        if (!(x2 > x1) || !(y2 > y1)) return;
        auto u = [&](double x) { return static_cast<float>((fx ? ax - x : x - ax) / tw); };
        auto v = [&](double y) { return static_cast<float>((fy ? ay - y : y - ay) / th); };
        batch_begin(ti.gl, true, ti.opaque && alpha_is_whole(c), is_white(c));
        batch_quad(vertex(x1, y1, u(x1), v(y1), c), vertex(x2, y1, u(x2), v(y1), c),
                   vertex(x2, y2, u(x2), v(y2), c), vertex(x1, y2, u(x1), v(y2), c));
        return;
    }
    // A frame inside a strip texture: one quad per tile.
    double sx = x1 + std::fmod(std::fmod(ax - x1, tw) - tw, tw);  // first tile left edge <= x1
    double sy = y1 + std::fmod(std::fmod(ay - y1, th) - th, th);
    if (sx > x1) sx -= tw;
    if (sy > y1) sy -= th;
    if (((x2 - sx) / tw) * ((y2 - sy) / th) > 262144) return;
    batch_begin(ti.gl, false, ti.opaque && alpha_is_whole(c), is_white(c));
    for (double ty = sy; ty < y2; ty += th)
        for (double tx = sx; tx < x2; tx += tw) {
            double l = std::max(tx, x1), r = std::min(tx + tw, x2);
            double t = std::max(ty, y1), b = std::min(ty + th, y2);
            if (r <= l || b <= t) continue;
            double fl = (l - tx) / tw, fr = (r - tx) / tw, ft = (t - ty) / th, fb = (b - ty) / th;
            if (fx) { fl = 1 - fl; fr = 1 - fr; }
            if (fy) { ft = 1 - ft; fb = 1 - fb; }
            float u0 = static_cast<float>(ti.u0 + (ti.u1 - ti.u0) * fl);
            float u1 = static_cast<float>(ti.u0 + (ti.u1 - ti.u0) * fr);
            float v0 = static_cast<float>(ti.v0 + (ti.v1 - ti.v0) * ft);
            float v1 = static_cast<float>(ti.v0 + (ti.v1 - ti.v0) * fb);
            batch_quad(vertex(l, t, u0, v0, c), vertex(r, t, u1, v0, c), vertex(r, b, u1, v1, c),
                       vertex(l, b, u0, v1, c));
        }
}

}  // namespace plat::gfx

namespace plat {
using namespace gfx;

bool texture_exists(Texture tex) {
    TexInfo ti;
    return texture_info(tex, ti, false);
}
int texture_get_width(Texture tex) {
    TexInfo ti;
    return texture_info(tex, ti, false) ? ti.w : 0;
}
int texture_get_height(Texture tex) {
    TexInfo ti;
    return texture_info(tex, ti, false) ? ti.h : 0;
}
std::array<float, 4> texture_get_uvs(Texture tex) {
    TexInfo ti;
    if (!texture_info(tex, ti, false)) return {0, 0, 0, 0};
    return {ti.u0, ti.v0, ti.u1, ti.v1};
}

namespace {

// Registers the laid-out sprite under the next number.
int add_sprite(Sprite s) {
    const int n = next_sprite++;
    for (int f = 0; f < s.frames; ++f) s.textures.push_back(texture_register_frame(n, f));
    sprites[n] = std::move(s);
    return n;
}

}  // namespace

// The file's header gives the size; its pixels are decoded when the sprite is first drawn, so
// that a program's start reads only the pictures it shows.
int sprite_add(const std::string& path, int frames, int xorig, int yorig, const std::string& name) {
    int w = 0, h = 0;
    std::string err;
    if (!image_info(path, w, h, &err)) {
        std::fprintf(stderr, "sprite: cannot read \"%s\": %s\n", path.c_str(), err.c_str());
        return -1;
    }
    return internal::sprite_add_with_size(path, w, h, frames, xorig, yorig, name);
}

int internal::sprite_add_with_size(const std::string& path, int w, int h, int frames, int xorig,
                                   int yorig, const std::string& name) {
    if (w <= 0 || h <= 0) return sprite_add(path, frames, xorig, yorig, name);
    Sprite s;
    s.name = name;
    s.xo = xorig;
    s.yo = yorig;
    if (!lay_out(s, w, h, frames)) return -1;
    s.file = path;
    return add_sprite(std::move(s));
}

int sprite_add_from_pixels(const std::uint8_t* rgba, int strip_width, int height, int frames,
                           int xorig, int yorig, const std::string& name) {
    if (!rgba || strip_width < 1 || height < 1) return -1;
    Sprite s;
    s.name = name;
    s.xo = xorig;
    s.yo = yorig;
    if (!lay_out(s, strip_width, height, frames)) return -1;
    s.opaque = fill_pending(s, rgba, strip_width, s.pending);
    const int n = add_sprite(std::move(s));
    if (is_open()) upload(sprites[n]);
    return n;
}

int sprite_add_solid(int width, int height, int colour, double alpha, const std::string& name) {
    if (width < 1 || height < 1) return -1;
    Rgba c = rgba_of(colour, alpha);
    std::vector<std::uint8_t> px(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < px.size(); i += 4) {
        px[i] = static_cast<std::uint8_t>(std::lround(c.r * 255));
        px[i + 1] = static_cast<std::uint8_t>(std::lround(c.g * 255));
        px[i + 2] = static_cast<std::uint8_t>(std::lround(c.b * 255));
        px[i + 3] = static_cast<std::uint8_t>(std::lround(c.a * 255));
    }
    return sprite_add_from_pixels(px.data(), width, height, 1, 0, 0, name);
}

void sprite_delete(int spr) { drop(spr); }

void sprite_prefetch(int spr) {
    Sprite* s = find(spr);
    if (!s || s->file.empty() || s->ahead.valid()) return;
    s->ahead = std::async(std::launch::async,
                          [l = layout_of(*s), file = s->file] { return decode_file(l, file); });
}
bool sprite_exists(int spr) { return find(spr) != nullptr; }
int sprite_find(std::string_view name) {
    for (auto& [n, s] : sprites)
        if (s.name == name) return n;
    return -1;
}
std::string sprite_get_name(int spr) {
    Sprite* s = find(spr);
    return s ? s->name : std::string();
}
int sprite_get_number(int spr) {
    Sprite* s = find(spr);
    return s ? s->frames : 0;
}
int sprite_get_width(int spr) {
    Sprite* s = find(spr);
    return s ? s->fw : 0;
}
int sprite_get_height(int spr) {
    Sprite* s = find(spr);
    return s ? s->fh : 0;
}
int sprite_get_xoffset(int spr) {
    Sprite* s = find(spr);
    return s ? s->xo : 0;
}
int sprite_get_yoffset(int spr) {
    Sprite* s = find(spr);
    return s ? s->yo : 0;
}
void sprite_set_offset(int spr, int xorig, int yorig) {
    if (Sprite* s = find(spr)) {
        s->xo = xorig;
        s->yo = yorig;
    }
}
Texture sprite_get_texture(int spr, int frame) {
    Sprite* s = find(spr);
    return s ? s->textures[static_cast<std::size_t>(wrap_frame(*s, frame))] : no_texture;
}
std::array<float, 4> sprite_get_uvs(int spr, int frame) {
    return texture_get_uvs(sprite_get_texture(spr, frame));
}

void draw_sprite(int spr, int frame, double x, double y) {
    draw_sprite_ext(spr, frame, x, y, 1, 1, 0, c_white, draw_get_alpha());
}

void draw_sprite_ext(int spr, int frame, double x, double y, double xscale, double yscale,
                     double rot, int colour, double alpha) {
    Sprite* s = find(spr);
    if (!s) return;
    // The origin is the pivot: the frame's top-left corner sits at -origin (scaled, rotated).
    Placer pl(x, y, xscale, yscale, rot);
    double cx, cy;
    pl.at(-s->xo, -s->yo, cx, cy);
    Rgba c = rgba_of(colour, alpha);
    draw_textured_general(sprite_get_texture(spr, frame), 0, 0, s->fw, s->fh, cx, cy, xscale,
                          yscale, rot, c, c, c, c);
}

void draw_sprite_stretched(int spr, int frame, double x, double y, double w, double h) {
    draw_sprite_stretched_ext(spr, frame, x, y, w, h, c_white, draw_get_alpha());
}
void draw_sprite_stretched_ext(int spr, int frame, double x, double y, double w, double h,
                               int colour, double alpha) {
    Sprite* s = find(spr);
    if (!s) return;
    Rgba c = rgba_of(colour, alpha);
    draw_textured_general(sprite_get_texture(spr, frame), 0, 0, s->fw, s->fh, x, y, w / s->fw,
                          h / s->fh, 0, c, c, c, c);
}
void draw_sprite_part(int spr, int frame, double left, double top, double w, double h, double x,
                      double y) {
    draw_sprite_part_ext(spr, frame, left, top, w, h, x, y, 1, 1, c_white, draw_get_alpha());
}
void draw_sprite_part_ext(int spr, int frame, double left, double top, double w, double h,
                          double x, double y, double xscale, double yscale, int colour,
                          double alpha) {
    draw_sprite_general(spr, frame, left, top, w, h, x, y, xscale, yscale, 0, colour, colour,
                        colour, colour, alpha);
}
void draw_sprite_general(int spr, int frame, double left, double top, double w, double h,
                         double x, double y, double xscale, double yscale, double rot, int c1,
                         int c2, int c3, int c4, double alpha) {
    Texture t = sprite_get_texture(spr, frame);
    if (t == no_texture) return;
    draw_textured_general(t, left, top, w, h, x, y, xscale, yscale, rot, rgba_of(c1, alpha),
                          rgba_of(c2, alpha), rgba_of(c3, alpha), rgba_of(c4, alpha));
}
void draw_sprite_tiled(int spr, int frame, double x, double y) {
    draw_sprite_tiled_ext(spr, frame, x, y, 1, 1, c_white, draw_get_alpha());
}
void draw_sprite_tiled_ext(int spr, int frame, double x, double y, double xscale, double yscale,
                           int colour, double alpha) {
    Sprite* s = find(spr);
    if (!s) return;
    const Target& t = current_target();
    // The anchor is where the origin of one tile lands.
    draw_textured_tiled(sprite_get_texture(spr, frame), x - s->xo * xscale, y - s->yo * yscale,
                        s->fw * xscale, s->fh * yscale, t.cx, t.cy, t.cx + t.cw, t.cy + t.ch,
                        rgba_of(colour, alpha));
}
void draw_sprite_tiled_area(int spr, int frame, double x1, double y1, double x2, double y2) {
    Sprite* s = find(spr);
    if (!s) return;
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    draw_textured_tiled(sprite_get_texture(spr, frame), x1, y1, s->fw, s->fh, x1, y1, x2, y2,
                        rgba_of(c_white, draw_get_alpha()));
}

}  // namespace plat
