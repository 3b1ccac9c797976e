// Primitives (textured triangle lists, lines, rectangles, arrows, circles) and the one-shot
// particle bursts.
#include <algorithm>
#include <cmath>

#include <random>
#include "platform/gfx_core.h"

namespace plat::gfx {
namespace {

// Turns shapes into coloured triangles and quads for the shared batch, and animates short-lived
// particles. A user primitive is collected in the single prim object from
// draw_primitive_begin_texture until draw_primitive_end, and nothing of it reaches the batch
// before the end call. The ready-made shapes go straight to solid_tri, solid_quad or line_quad.
// particle_burst only adds to a list; particles_step_and_draw then moves, draws and expires the
// particles, one step a call.
struct Prim {
    bool open = false;
    Texture tex = no_texture;
    TexInfo info;
    bool ok = false;
    std::vector<Vertex> verts;
} prim;

Rgba draw_rgba() { return rgba_of(state().colour, state().alpha); }

// Untextured triangles in the batch of the white texture.
void solid_tri(double x1, double y1, double x2, double y2, double x3, double y3, const Rgba& a,
               const Rgba& b, const Rgba& c) {
    batch_begin(0, false);
    // Any point of a white texture would do; its centre leaves the vertex colour unchanged.
    Vertex v[3] = {vertex(x1, y1, 0.5f, 0.5f, a), vertex(x2, y2, 0.5f, 0.5f, b),
                   vertex(x3, y3, 0.5f, 0.5f, c)};
    batch_push(v, 3);
}

// Corners go around the outline in order, and colours a to d belong to corners 1 to 4.
void solid_quad(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                double y4, const Rgba& a, const Rgba& b, const Rgba& c, const Rgba& d) {
    batch_begin(0, false);
    batch_quad(vertex(x1, y1, 0.5f, 0.5f, a), vertex(x2, y2, 0.5f, 0.5f, b),
               vertex(x3, y3, 0.5f, 0.5f, c), vertex(x4, y4, 0.5f, 0.5f, d));
}

// A line as a quad of the given width around the segment.
// Line ends name pixels: the segment runs between their centres.
void line_quad(double x1, double y1, double x2, double y2, double width, const Rgba& a,
               const Rgba& b) {
    // A one pixel line from (2, 3) to (6, 3) runs from (2.5, 3.5) to (6.5, 3.5), and its quad
    // fills exactly the pixel row from y = 3 to 4.
    x1 += 0.5;
    y1 += 0.5;
    x2 += 0.5;
    y2 += 0.5;
    double dx = x2 - x1, dy = y2 - y1;
    double len = std::hypot(dx, dy);
    double hw = std::max(width, 0.0) / 2;
    // A line without length has no direction to divide by, so it becomes a square of the line's
    // width: at width 1, exactly the named pixel.
    if (len == 0) {
        solid_quad(x1 - hw, y1 - hw, x1 + hw, y1 - hw, x1 + hw, y1 + hw, x1 - hw, y1 + hw, a, a, a, a);
        return;
    }
    // The segment's normal, scaled to half the width; adding and subtracting it gives the two long
    // sides.
    double nx = -dy / len * hw, ny = dx / len * hw;
    solid_quad(x1 + nx, y1 + ny, x2 + nx, y2 + ny, x2 - nx, y2 - ny, x1 - nx, y1 - ny, a, b, b, a);
}

// Speeds and gravity are in pixels per step. life counts down from max_life, and their ratio is
// the opacity.
struct Particle {
    double x, y, vx, vy, gravity, size;
    int life, max_life;
    int colour;
};
std::vector<Particle> particles;

}  // namespace

// Time is counted in calls, so the speed of the effect follows how often this runs.
void particles_step_and_draw() {
    if (particles.empty()) return;
    // A copy, taken before the particles' own blend mode and shader are set, from which both are
    // restored at the end.
    State saved = state();
    gpu_set_blendmode(bm_normal);
    state().shader = -1;
    for (Particle& p : particles) {
        p.x += p.vx;
        p.y += p.vy;
        p.vy += p.gravity;
        // Sideways speed loses 4% a step, so a particle drifts at most 25 times its starting vx: 5
        // gives 125 pixels. Vertical speed is not damped.
        p.vx *= 0.96;
        // Counted down before drawing: with max_life 40 the first opacity is 39/40, and the last
        // one is 0, just before removal.
        --p.life;
        double a = std::clamp(double(p.life) / p.max_life, 0.0, 1.0);
        Rgba c = rgba_of(p.colour, a);
        double h = p.size / 2;
        solid_quad(p.x - h, p.y - h, p.x + h, p.y - h, p.x + h, p.y + h, p.x - h, p.y + h, c, c, c, c);
    }
    // Removal waits until the loop is done, since erasing inside it would invalidate the
    // iteration.
    std::erase_if(particles, [](const Particle& p) { return p.life <= 0; });
    state().blend = saved.blend;
    state().shader = saved.shader;
}

}  // namespace plat::gfx

namespace plat {
using namespace gfx;

// Starting again while a primitive is open discards its vertices. ok is false both without a
// texture and for one that cannot be found; draw_primitive_end tells these apart by tex.
void draw_primitive_begin_texture(Texture tex) {
    prim.open = true;
    prim.tex = tex;
    prim.ok = tex == no_texture ? false : texture_info(tex, prim.info);
    prim.verts.clear();
}

void draw_vertex_texture(double x, double y, double u, double v) {
    draw_vertex_texture_colour(x, y, u, v, state().colour, state().alpha);
}

void draw_vertex_texture_colour(double x, double y, double u, double v, int colour, double alpha) {
    if (!prim.open) return;
    const TexInfo& t = prim.info;
    // Coordinates from 0 to 1 span the picture, which may be only part of its texture: with u0 =
    // 0.25 and u1 = 0.5, u = 0.5 lands on 0.375.
    float uu = prim.ok ? static_cast<float>(t.u0 + (t.u1 - t.u0) * u) : 0.5f;
    float vv = prim.ok ? static_cast<float>(t.v0 + (t.v1 - t.v0) * v) : 0.5f;
    prim.verts.push_back(vertex(x, y, uu, vv, rgba_of(colour, alpha)));
}

void draw_primitive_end() {
    if (!prim.open) return;
    // Closed before any of the early returns, so the primitive ends even when nothing is drawn.
    prim.open = false;
    if (!is_open()) return;
    // Only whole triangles are sent: of 8 vertices the last 2 are dropped.
    std::size_t n = prim.verts.size() / 3 * 3;
    if (n == 0) return;
    if (prim.tex != no_texture && !prim.ok) return;  // the texture is gone
    // Texture repeat applies when the texture is exactly the picture.
    batch_begin(prim.ok ? prim.info.gl : 0, prim.ok && prim.info.whole && state().repeat);
    batch_push(prim.verts.data(), static_cast<int>(n));
    prim.verts.clear();
}

void draw_point(double x, double y) {
    Rgba c = draw_rgba();
    // (x, y) is the pixel's top left corner here, so there is no half pixel shift as in line_quad.
    solid_quad(x, y, x + 1, y, x + 1, y + 1, x, y + 1, c, c, c, c);
}

void draw_line(double x1, double y1, double x2, double y2) { draw_line_width(x1, y1, x2, y2, 1); }

void draw_line_width(double x1, double y1, double x2, double y2, double width) {
    if (!is_open()) return;
    Rgba c = draw_rgba();
    line_quad(x1, y1, x2, y2, width, c, c);
}

void draw_line_colour(double x1, double y1, double x2, double y2, int c1, int c2) {
    if (!is_open()) return;
    line_quad(x1, y1, x2, y2, 1, rgba_of(c1, state().alpha), rgba_of(c2, state().alpha));
}

void draw_rectangle(double x1, double y1, double x2, double y2, bool outline) {
    int c = state().colour;
    draw_rectangle_colour(x1, y1, x2, y2, c, c, c, c, outline);
}

void draw_rectangle_colour(double x1, double y1, double x2, double y2, int c1, int c2, int c3,
                           int c4, bool outline) {
    if (!is_open()) return;
    // Only the coordinates are swapped: c1 stays the top left colour whichever way round the
    // corners were given.
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    double a = state().alpha;
    Rgba k1 = rgba_of(c1, a), k2 = rgba_of(c2, a), k3 = rgba_of(c3, a), k4 = rgba_of(c4, a);
    // The rectangle covers the pixels x1..x2 and y1..y2 inclusive.
    double r = x2 + 1, b = y2 + 1;
    // A rectangle two pixels wide or high is all border. Filling it also avoids border strips that
    // overlap or turn inside out.
    if (!outline || r - x1 <= 2 || b - y1 <= 2) {
        solid_quad(x1, y1, r, y1, r, b, x1, b, k1, k2, k3, k4);
        return;
    }
    // The sides leave out the corner pixels, which belong to the top and bottom strips; otherwise
    // translucent colours would blend twice there.
    solid_quad(x1, y1, r, y1, r, y1 + 1, x1, y1 + 1, k1, k2, k2, k1);          // top
    solid_quad(x1, b - 1, r, b - 1, r, b, x1, b, k4, k3, k3, k4);              // bottom
    solid_quad(x1, y1 + 1, x1 + 1, y1 + 1, x1 + 1, b - 1, x1, b - 1, k1, k1, k4, k4);  // left
    solid_quad(r - 1, y1 + 1, r, y1 + 1, r, b - 1, r - 1, b - 1, k2, k2, k3, k3);      // right
}

void draw_arrow(double x1, double y1, double x2, double y2, double size) {
    if (!is_open()) return;
    double dx = x2 - x1, dy = y2 - y1;
    double len = std::hypot(dx, dy);
    if (len == 0) return;
    Rgba c = draw_rgba();
    line_quad(x1, y1, x2, y2, 1, c, c);
    // The head is never longer than the line itself.
    double s = std::min(size, len);
    double ux = dx / len, uy = dy / len;
    double tx = x2 + 0.5, ty = y2 + 0.5;
    double bx = tx - ux * s, by = ty - uy * s;
    // The head's half width is a third of its length: size 12 on a line from (0, 0) to (100, 0)
    // puts the tip at (100.5, 0.5) and the base at x = 88.5, 4 pixels to either side.
    double px = -uy * s / 3, py = ux * s / 3;
    solid_tri(tx, ty, bx + px, by + py, bx - px, by - py, c, c, c);
}

void draw_circle(double x, double y, double r, bool outline) {
    // Written as a negation so that a NaN radius is refused too.
    if (!is_open() || !(r > 0)) return;
    Rgba c = draw_rgba();
    // More segments for larger circles: radius 4 gets the minimum of 12, radius 10 gets 15 and
    // radius 100 the maximum of 128.
    int n = std::clamp(static_cast<int>(r * 1.5), 12, 128);
    for (int i = 0; i < n; ++i) {
        double a0 = 2 * M_PI * i / n, a1 = 2 * M_PI * (i + 1) / n;
        double x0 = x + std::cos(a0) * r, y0 = y + std::sin(a0) * r;
        double x1 = x + std::cos(a1) * r, y1 = y + std::sin(a1) * r;
        // line_quad adds half a pixel to its ends; taking it off first keeps the outline on the
        // same circle as the fill.
        if (outline)
            line_quad(x0 - 0.5, y0 - 0.5, x1 - 0.5, y1 - 0.5, 1, c, c);
        else
            solid_tri(x, y, x0, y0, x1, y1, c, c, c);
    }
}

void draw_triangle(double x1, double y1, double x2, double y2, double x3, double y3, bool outline) {
    if (!is_open()) return;
    Rgba c = draw_rgba();
    if (outline) {
        // The outline joins pixel centres, while the filled form uses the corners exactly as
        // given.
        line_quad(x1, y1, x2, y2, 1, c, c);
        line_quad(x2, y2, x3, y3, 1, c, c);
        line_quad(x3, y3, x1, y1, 1, c, c);
    } else {
        solid_tri(x1, y1, x2, y2, x3, y3, c, c, c);
    }
}

void particle_burst(double x, double y, int kind, int colour) {
    // A generator of their own, so that bursts leave the game's random sequence alone.
    static std::minstd_rand gen(12345);
    // The upper bound is never reached, so a lifetime cut down from rnd(40, 60) lies between 40
    // and 59.
    auto rnd = [](double lo, double hi) {
        return lo + (hi - lo) * (double(gen() - gen.min()) / double(gen.max() - gen.min() + 1.0));
    };
    // Kinds other than smoke and firework emit 32 particles.
    int n = kind == pt_smoke ? 16 : kind == pt_firework ? 60 : 32;
    for (int i = 0; i < n; ++i) {
        double ang = rnd(0, 2 * M_PI);
        Particle p{};
        p.x = x;
        p.y = y;
        p.colour = colour & 0xFFFFFF;
        switch (kind) {
        case pt_star: {
            double sp = rnd(0.5, 2.5);
            p.vx = std::cos(ang) * sp;
            p.vy = std::sin(ang) * sp;
            p.gravity = 0;
            p.size = rnd(4, 8);
            p.max_life = static_cast<int>(rnd(40, 60));
            break;
        }
        case pt_smoke: {
            p.vx = std::cos(ang) * rnd(0.1, 0.6);
            // Negative is upwards: smoke rises with a slight sideways drift instead of spreading
            // in a circle.
            p.vy = -rnd(0.5, 1.5);
            p.gravity = 0;
            p.size = rnd(8, 16);
            p.colour = merge_colour(p.colour, c_grey, 0.5);
            p.max_life = static_cast<int>(rnd(40, 70));
            break;
        }
        case pt_firework: {
            double sp = rnd(3, 9);
            p.vx = std::cos(ang) * sp;
            p.vy = std::sin(ang) * sp;
            p.gravity = 0.08;
            p.size = rnd(4, 7);
            p.max_life = static_cast<int>(rnd(45, 75));
            break;
        }
        // Any other kind makes small, quick sparks that fall and die soonest.
        default: {
            double sp = rnd(2, 5);
            p.vx = std::cos(ang) * sp;
            p.vy = std::sin(ang) * sp;
            p.gravity = 0.15;
            p.size = rnd(2, 4);
            p.max_life = static_cast<int>(rnd(20, 40));
            break;
        }
        }
        // Set after the switch, once the kind has chosen max_life, so fading starts from full
        // opacity.
        p.life = p.max_life;
        particles.push_back(p);
    }
}

int particle_count() { return static_cast<int>(particles.size()); }
void particles_clear() { particles.clear(); }

}  // namespace plat
