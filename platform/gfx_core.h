#pragma once
// Shared state of the drawing back end (gfx*.cpp only): the GL context, the batcher, the
// texture registry, the target stack and the render state.
#include <GLES3/gl3.h>

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/draw.h"

struct SDL_Window;

namespace plat::gfx {

// One vertex format for every draw: position in the current coordinates, texture coordinate,
// premultiplied colour.
struct Vertex {
    float x, y, u, v;
    std::uint8_t r, g, b, a;
};

// A colour with alpha, premultiplied when packed into a vertex.
struct Rgba {
    float r = 1, g = 1, b = 1, a = 1;
};
Rgba rgba_of(int bgr, double alpha);
Rgba lerp(const Rgba& a, const Rgba& b, float t);

// What a texture number names: a sprite frame (a rectangle of its sprite's GL texture) or a
// surface (its whole GL texture).
struct TexInfo {
    GLuint gl = 0;
    int w = 0, h = 0;               // frame or surface pixels
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    bool whole = true;              // the frame covers the whole GL texture
    int surface = -1;               // the surface whose picture it is, -1 for a sprite frame
    bool opaque = false;            // every pixel of the GL texture is known to be opaque
};
// False when the texture does not exist. With `with_gl` false a surface's GL name is left 0 and
// the surface is not given storage (a query of its size or existence).
bool texture_info(Texture tex, TexInfo& out, bool with_gl = true);
Texture texture_register_surface(int surface);
Texture texture_register_frame(int sprite, int frame);
void texture_unregister(Texture tex);
// The GL texture a sampler stage is given for a texture: one that holds exactly the frame or
// surface, so that a shader's coordinates 0..1 cover it. A frame of a strip is copied out of the
// strip on first use and kept with its sprite. 0 when the texture does not exist.
GLuint stage_texture(Texture tex);

// The white 1x1 texture used by untextured draws.
GLuint white_texture();

// Target stack entry: the surface drawn into, the coordinate rectangle mapped onto it, the
// viewport inside it (pixels of the surface, top-left origin).
struct Target {
    int surface = 0;          // 0: the window's own framebuffer
    double cx = 0, cy = 0, cw = 1, ch = 1;
    int vx = 0, vy = 0, vw = 1, vh = 1;
};
const Target& current_target();
// Replaces the whole stack by one base entry.
void target_set_base(const Target& t);
GLuint surface_fbo(int s);         // 0 when the surface does not exist
bool surface_size(int s, int& w, int& h);
GLuint surface_gl_texture(int s);  // 0 when the surface does not exist
// Drops every surface (the application surface too) on close.
void surfaces_close();
// Creates the application surface of the given size (on open).
int app_surface_create(int w, int h);
// Binds the framebuffer and viewport of the current target.
void bind_current_target();

// Whether every pixel of a surface is known to be opaque. It follows what is done to the
// surface: a clear at alpha 1 or a copy of an opaque picture over the whole of it makes it
// opaque; storage made anew, a resize, a clear below alpha 1, a draw with a custom blend or a
// copy of a picture not known to be opaque make it unknown. The ordinary blend modes keep an
// opaque surface opaque.
bool surface_opaque(int s);
void surface_set_opaque(int s, bool opaque);
// Copies a rectangle of surface `src` (pixels, top row first) into the current target at
// dx, dy, replacing the pixels there; the rectangle must lie inside both. False (nothing done)
// when the target is not a surface or either has no storage.
bool surface_blit_into_target(int src, int left, int top, int w, int h, int dx, int dy);

// Direct copies: a draw that puts a picture's pixels on the target unchanged (an opaque picture
// or a replacing blend, unscaled, unrotated, untinted, at whole pixels) is done as a copy of the
// pixels rather than rasterized. Off for tests that compare both ways.
bool direct_copies();
// While the runtime discards every drawn pixel, nothing is copied either.
bool pixels_discarded();

// Render state
struct Blend {
    int mode = bm_normal;
    int src = 0, dst = 0;  // custom pair while mode == -1
    bool operator==(const Blend& o) const { return mode == o.mode && src == o.src && dst == o.dst; }
};
struct State {
    int colour = c_white;
    double alpha = 1;
    Blend blend;
    bool repeat = false;
    bool filter = false;
    int shader = -1;  // user shader set, -1 none
    bool batching = true;
};
State& state();

// Batcher: triangles sharing texture, sampling, blend and program go out in one call.
// `repeat_gl` asks for GL_REPEAT sampling (only for whole textures). `opaque` tells that every
// fragment drawn is opaque (an opaque texture at vertex alpha 255): in the normal blend with
// the default program, such fragments replace what is under them, and are drawn unblended.
// `white` tells that every vertex is white at alpha 1: the default program's colour would
// multiply by one, so the texture is drawn alone.
void batch_begin(GLuint tex, bool repeat_gl, bool opaque = false, bool white = false);
void batch_push(const Vertex* v, int n);
void batch_quad(const Vertex& tl, const Vertex& tr, const Vertex& br, const Vertex& bl);
void flush();
void note_state_change();
void count_direct_copy();
void count_surface_stored();
Vertex vertex(double x, double y, float u, float v, const Rgba& c);
bool alpha_is_whole(const Rgba& c);  // its vertices get alpha 255
bool is_white(const Rgba& c);        // white at alpha 1

// The program drawing now (the user shader's when it is set and compiled).
GLuint active_program();
// Default program and its locations, made on open.
bool default_program_make();
void default_program_free();
GLuint default_program();
// Links a program from sources with our attribute locations; 0 (and `log` filled) on failure.
GLuint program_build(const std::string& vs, const std::string& fs, std::string& log);
// Sets the matrix uniform of a program to the current transform.
void program_apply_matrix(GLuint prog);

// User shaders (gfx_shader.cpp)
GLuint shader_program(int sh);  // 0 when unknown or not compiled
void shaders_close();

// Fonts and sprites on close (drop GL objects).
void sprites_close();
void fonts_close();
void particles_step_and_draw();

bool is_open();

// Places points of a drawing: pivot + rotation(local * scale), counter-clockwise on screen
// with y pointing down. Exact quarter turns keep pixel-exact placement.
struct Placer {
    double x, y, xs, ys, c, s;
    Placer(double x_, double y_, double xs_, double ys_, double rot);
    void at(double lx, double ly, double& ox, double& oy) const {
        double dx = lx * xs, dy = ly * ys;
        ox = x + dx * c + dy * s;
        oy = y - dx * s + dy * c;
    }
};

// Quad of a source rectangle (frame pixels) placed with its top-left corner at x, y, scaled,
// rotated about that corner, with four corner colours. Honours texture repeat: a rectangle
// reaching past the texture is tiled while repeat is on and cut at the texture's edge while it
// is off.
void draw_textured_general(Texture tex, double left, double top, double w, double h, double x,
                           double y, double xscale, double yscale, double rot, const Rgba& c1,
                           const Rgba& c2, const Rgba& c3, const Rgba& c4);
// The same drawn as textured quads, always through the rasterizer.
void draw_textured_quads(const TexInfo& ti, double left, double top, double w, double h,
                         double x, double y, double xscale, double yscale, double rot,
                         const Rgba& c1, const Rgba& c2, const Rgba& c3, const Rgba& c4);
// Tiles the texture over the rectangle [x1,x2)x[y1,y2) of the current coordinates, starting from
// the anchor ax, ay, each tile w x h.
void draw_textured_tiled(Texture tex, double ax, double ay, double tw, double th, double x1,
                         double y1, double x2, double y2, const Rgba& c);

// Un-premultiplies RGBA bytes in place.
void unpremultiply(std::vector<std::uint8_t>& px);

}  // namespace plat::gfx
