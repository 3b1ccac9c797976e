// Surfaces: off-screen pictures with their own exactly sized texture and framebuffer, the
// target stack, copies, read-back and PNG output.
//
// A surface gets its GL storage on its first use as a draw target or source (set as target,
// drawn, copied from or into, read back); until then it is a size only, and every pixel of it
// is transparent black, as a new surface's pixels are. A surface made and freed unseen (a line
// of text a skip passes) so costs no GPU work; its size and existence answer as ever.
#include <algorithm>
#include <cstdio>
#include <map>

#include "platform/gfx_core.h"
#include "platform/image.h"

namespace plat::gfx {
namespace {

struct Surf {
    GLuint tex = 0, fbo = 0;  // 0 until the surface's first use
    int w = 0, h = 0;
    Texture texture = no_texture;
    bool opaque = false;  // every pixel known to be opaque
    bool backed() const { return fbo != 0; }
};
std::map<int, Surf> surfs;
int next_handle = 1;
std::vector<Target> stack{Target{}};
int app = -1;
int max_side = 0;  // the GL limit, asked once per open

bool make_gl(Surf& s) {
    s.opaque = false;
    glGenTextures(1, &s.tex);
    glBindTexture(GL_TEXTURE_2D, s.tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, s.w, s.h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenFramebuffers(1, &s.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, s.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, s.tex, 0);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (ok) {
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    return ok;
}

void free_gl(Surf& s) {
    if (s.fbo) glDeleteFramebuffers(1, &s.fbo);
    if (s.tex) glDeleteTextures(1, &s.tex);
    s.fbo = s.tex = 0;
}

Surf* find(int s) {
    auto it = surfs.find(s);
    return it == surfs.end() ? nullptr : &it->second;
}

int gl_max_side() {
    if (max_side == 0 && is_open()) {
        GLint max = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max);
        max_side = max;
    }
    return max_side;
}

void drop(int s);

// Clears a rectangle of a surface with storage to transparent black.
void clear_rect(Surf& d, int x, int y, int w, int h) {
    flush();
    d.opaque = false;
    glBindFramebuffer(GL_FRAMEBUFFER, d.fbo);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    bind_current_target();
}

// Gives the surface its GL storage when it has none yet: a surface about to be drawn into or
// from. False (and the surface is gone, as a lost one is) when the driver cannot make it.
bool back(int handle, Surf& s) {
    if (s.backed()) return true;
    // Binding the target again below asks for storage once more: not while making it.
    static bool making = false;
    if (!is_open() || making) return false;
    making = true;
    flush();
    const bool ok = make_gl(s);
    if (ok) {
        count_surface_stored();
    } else {
        free_gl(s);
        std::fprintf(stderr, "gfx: a %dx%d surface cannot be made\n", s.w, s.h);
        if (handle != app) drop(handle);
    }
    bind_current_target();
    making = false;
    return ok;
}

// The surface with its GL storage, or nullptr.
Surf* find_backed(int s) {
    Surf* p = find(s);
    return p && back(s, *p) ? p : nullptr;
}

int create(int w, int h) {
    if (!is_open() || w < 1 || h < 1) return -1;
    const int max = gl_max_side();
    if (w > max || h > max) {
        std::fprintf(stderr, "gfx: surface %dx%d is larger than the GL limit %d\n", w, h, max);
        return -1;
    }
    Surf s;
    s.w = w;
    s.h = h;
    int handle = next_handle++;
    s.texture = texture_register_surface(handle);
    surfs[handle] = s;
    return handle;
}

void drop(int s) {
    Surf* p = find(s);
    if (!p) return;
    if (p->backed()) flush();
    free_gl(*p);
    texture_unregister(p->texture);
    surfs.erase(s);
    // A freed surface cannot stay a target: its entries leave the stack.
    bool was_target = false;
    for (std::size_t i = 1; i < stack.size();) {
        if (stack[i].surface == s) {
            stack.erase(stack.begin() + static_cast<long>(i));
            was_target = true;
        } else {
            ++i;
        }
    }
    if (was_target) bind_current_target();
}

}  // namespace

const Target& current_target() { return stack.back(); }

void target_set_base(const Target& t) {
    flush();
    stack.assign(1, t);
}

GLuint surface_fbo(int s) {
    Surf* p = find_backed(s);
    return p ? p->fbo : 0;
}

bool surface_size(int s, int& w, int& h) {
    Surf* p = find(s);
    if (!p) return false;
    w = p->w;
    h = p->h;
    return true;
}

GLuint surface_gl_texture(int s) {
    Surf* p = find_backed(s);
    return p ? p->tex : 0;
}

bool surface_opaque(int s) {
    const Surf* p = find(s);
    return p && p->backed() && p->opaque;
}

void surface_set_opaque(int s, bool opaque) {
    if (Surf* p = find(s)) p->opaque = opaque && p->backed();
}

bool surface_blit_into_target(int src, int left, int top, int w, int h, int dx, int dy) {
    const int dst = current_target().surface;
    if (dst == 0 || dst == src) return false;
    Surf* s = find_backed(src);
    Surf* d = s ? find_backed(dst) : nullptr;
    s = find(src);
    if (!s || !d || !s->backed()) return false;
    flush();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s->fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, d->fbo);
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(left, top, left + w, top + h, dx, dy, dx + w, dy + h, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    bind_current_target();
    return true;
}

void bind_current_target() {
    if (!is_open()) return;
    const Target& t = stack.back();
    GLuint fbo = 0;
    if (t.surface != 0) {
        fbo = surface_fbo(t.surface);
        if (!fbo) fbo = surface_fbo(app);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(t.vx, t.vy, t.vw, t.vh);
}

int app_surface_create(int w, int h) {
    app = create(w, h);
    Surf* p = find(app);
    if (p && !back(app, *p)) app = -1;
    return app;
}

void surfaces_close() {
    for (auto& [h, s] : surfs) {
        free_gl(s);
        texture_unregister(s.texture);
    }
    surfs.clear();
    stack.assign(1, Target{});
    app = -1;
    max_side = 0;
}

}  // namespace plat::gfx

namespace plat {
using namespace gfx;

int surface_create(int w, int h) { return create(w, h); }

int surface_max_size() { return is_open() ? gl_max_side() : 0; }

void surface_free(int s) {
    if (s == app) return;
    drop(s);
}

bool surface_exists(int s) { return find(s) != nullptr; }

bool surface_resize(int s, int w, int h) {
    Surf* p = find(s);
    if (!p || w < 1 || h < 1) return false;
    const int max = gl_max_side();
    if (w > max || h > max) return false;
    // A resized surface is transparent again, so it has no storage until its next use; one
    // that is drawn into (a target, the application surface) gets storage of the new size now.
    if (p->backed()) flush();
    free_gl(*p);
    p->w = w;
    p->h = h;
    bool drawn_into = s == app;
    // Targets on this surface keep drawing in its pixels.
    for (Target& t : stack)
        if (t.surface == s) {
            drawn_into = true;
            if (t.cx == 0 && t.cy == 0 && t.vx == 0 && t.vy == 0) {
                t.cw = w;
                t.ch = h;
                t.vw = w;
                t.vh = h;
            }
        }
    // A surface the driver cannot make again is gone, so its users make a new one.
    return !drawn_into || back(s, *p);
}

int surface_get_width(int s) {
    Surf* p = find(s);
    return p ? p->w : 0;
}
int surface_get_height(int s) {
    Surf* p = find(s);
    return p ? p->h : 0;
}
Texture surface_get_texture(int s) {
    Surf* p = find(s);
    return p ? p->texture : no_texture;
}

bool surface_set_target(int s) {
    Surf* p = find_backed(s);
    if (!p) return false;
    flush();
    note_state_change();
    stack.push_back(Target{s, 0, 0, double(p->w), double(p->h), 0, 0, p->w, p->h});
    bind_current_target();
    return true;
}

void surface_reset_target() {
    if (stack.size() <= 1) return;
    flush();
    note_state_change();
    stack.pop_back();
    bind_current_target();
}

int surface_get_target() {
    int s = stack.back().surface;
    return s == 0 ? -1 : s;
}

void draw_clear(int colour) { draw_clear_alpha(colour, 1.0); }

void draw_clear_alpha(int colour, double alpha) {
    if (!is_open()) return;
    flush();
    bind_current_target();
    Rgba c = rgba_of(colour, alpha);
    const int target = current_target().surface;
    if (target != 0) surface_set_opaque(target, draw_alpha_byte(alpha) == 255);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(c.r * c.a, c.g * c.a, c.b * c.a, c.a);
    glClear(GL_COLOR_BUFFER_BIT);
}

void surface_copy(int dst, int x, int y, int src) {
    Surf* s = find(src);
    if (!s) return;
    surface_copy_part(dst, x, y, src, 0, 0, s->w, s->h);
}

void surface_copy_part(int dst, int x, int y, int src, int left, int top, int w, int h) {
    Surf* d = find(dst);
    Surf* s = find(src);
    if (!d || !s || !is_open()) return;
    // Clip to the source, then to the destination.
    if (left < 0) { x -= left; w += left; left = 0; }
    if (top < 0) { y -= top; h += top; top = 0; }
    w = std::min(w, s->w - left);
    h = std::min(h, s->h - top);
    if (x < 0) { left -= x; w += x; x = 0; }
    if (y < 0) { top -= y; h += y; y = 0; }
    w = std::min(w, d->w - x);
    h = std::min(h, d->h - y);
    if (w <= 0 || h <= 0) return;
    // A source without storage is transparent: into a destination without storage that copies
    // nothing; into one with storage it clears the rectangle.
    if (!s->backed()) {
        if (d->backed()) clear_rect(*d, x, y, w, h);
        return;
    }
    if (!back(dst, *d)) return;
    d = find(dst);
    s = find(src);
    flush();
    // The copied rectangle replaces what was there.
    const bool covers = x == 0 && y == 0 && w == d->w && h == d->h;
    d->opaque = s->opaque && (covers || d->opaque);
    GLuint read_fbo = s->fbo;
    Surf tmp;
    if (src == dst) {
        // Overlapping copy within one surface goes through a scratch copy.
        tmp.w = w;
        tmp.h = h;
        if (!make_gl(tmp)) {
            free_gl(tmp);
            bind_current_target();
            return;
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, s->fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, tmp.fbo);
        glBlitFramebuffer(left, top, left + w, top + h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        read_fbo = tmp.fbo;
        left = top = 0;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, read_fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, d->fbo);
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(left, top, left + w, top + h, x, y, x + w, y + h, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    free_gl(tmp);
    bind_current_target();
}

void surfaces_mark_lost() {
    std::vector<int> lost;
    for (auto& [h, s] : surfs)
        if (h != app) lost.push_back(h);
    for (int h : lost) drop(h);
}

std::vector<std::uint8_t> surface_read_pixels(int s, int x, int y, int w, int h) {
    Surf* p = find_backed(s);
    if (!p || !is_open()) return {};
    int x2 = std::min(x + w, p->w), y2 = std::min(y + h, p->h);
    x = std::max(x, 0);
    y = std::max(y, 0);
    if (x2 <= x || y2 <= y) return {};
    flush();
    std::vector<std::uint8_t> px(static_cast<std::size_t>(x2 - x) * static_cast<std::size_t>(y2 - y) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, p->fbo);
    glReadPixels(x, y, x2 - x, y2 - y, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    bind_current_target();
    return px;
}

std::uint32_t surface_getpixel(int s, int x, int y) {
    auto px = surface_read_pixels(s, x, y, 1, 1);
    if (px.size() != 4) return 0;
    return std::uint32_t(px[0]) | (std::uint32_t(px[1]) << 8) | (std::uint32_t(px[2]) << 16) |
           (std::uint32_t(px[3]) << 24);
}

bool surface_save_png(int s, const std::string& path) {
    Surf* p = find(s);
    if (!p) return false;
    auto px = surface_read_pixels(s, 0, 0, p->w, p->h);
    if (px.empty()) return false;
    unpremultiply(px);
    return image_write_png(path, p->w, p->h, px);
}

// ---- Surface draws: the sprite draws with the origin at the top-left corner ----
void draw_surface(int s, double x, double y) {
    draw_surface_ext(s, x, y, 1, 1, 0, c_white, draw_get_alpha());
}
void draw_surface_ext(int s, double x, double y, double xscale, double yscale, double rot,
                      int colour, double alpha) {
    Surf* p = find(s);
    if (!p) return;
    draw_surface_general(s, 0, 0, p->w, p->h, x, y, xscale, yscale, rot, colour, colour, colour,
                         colour, alpha);
}
void draw_surface_stretched(int s, double x, double y, double w, double h) {
    draw_surface_stretched_ext(s, x, y, w, h, c_white, draw_get_alpha());
}
void draw_surface_stretched_ext(int s, double x, double y, double w, double h, int colour,
                                double alpha) {
    Surf* p = find(s);
    if (!p) return;
    draw_surface_general(s, 0, 0, p->w, p->h, x, y, w / p->w, h / p->h, 0, colour, colour, colour,
                         colour, alpha);
}
void draw_surface_part(int s, double left, double top, double w, double h, double x, double y) {
    draw_surface_part_ext(s, left, top, w, h, x, y, 1, 1, c_white, draw_get_alpha());
}
void draw_surface_part_ext(int s, double left, double top, double w, double h, double x,
                           double y, double xscale, double yscale, int colour, double alpha) {
    draw_surface_general(s, left, top, w, h, x, y, xscale, yscale, 0, colour, colour, colour,
                         colour, alpha);
}
void draw_surface_general(int s, double left, double top, double w, double h, double x, double y,
                          double xscale, double yscale, double rot, int c1, int c2, int c3,
                          int c4, double alpha) {
    Texture t = surface_get_texture(s);
    if (t == no_texture) return;
    draw_textured_general(t, left, top, w, h, x, y, xscale, yscale, rot, rgba_of(c1, alpha),
                          rgba_of(c2, alpha), rgba_of(c3, alpha), rgba_of(c4, alpha));
}
void draw_surface_tiled(int s, double x, double y) {
    draw_surface_tiled_ext(s, x, y, 1, 1, c_white, draw_get_alpha());
}
void draw_surface_tiled_ext(int s, double x, double y, double xscale, double yscale, int colour,
                            double alpha) {
    Surf* p = find(s);
    if (!p) return;
    const Target& t = current_target();
    draw_textured_tiled(p->texture, x, y, p->w * xscale, p->h * yscale, t.cx, t.cy, t.cx + t.cw,
                        t.cy + t.ch, rgba_of(colour, alpha));
}

}  // namespace plat
