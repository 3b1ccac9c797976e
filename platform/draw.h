#pragma once
// Two-dimensional drawing: colours, render state, sprites, surfaces, textures, primitives and
// the one-shot particle burst.
//
// Coordinates: during the draw pass they are room coordinates seen through view 0; during the
// overlay pass, overlay coordinates (window.h's overlay size); while a surface is the target,
// that surface's pixels with (0, 0) at its top-left corner. y grows downward; rotations are in
// degrees, counter-clockwise on screen.
//
// Colours are blue-green-red integers 0xBBGGRR; only the low 24 bits count, so -1 draws white.
//
// Alpha rule: every draw writes premultiplied colour. Sprite textures are premultiplied when they
// are loaded, surfaces hold premultiplied pixels, and every blend works on premultiplied
// values. A surface holding a copy of an image therefore draws exactly like the image.
//
// Every call is harmless before the drawing back end is open and on handles that do not exist:
// draws do nothing, queries answer 0, -1 or false.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// ---- Colours ----
constexpr int c_black = 0x000000;
constexpr int c_white = 0xFFFFFF;
constexpr int c_red = 0x0000FF;
constexpr int c_green = 0x00FF00;
constexpr int c_blue = 0xFF0000;
constexpr int c_yellow = 0x00FFFF;
constexpr int c_aqua = 0xFFFF00;
constexpr int c_fuchsia = 0xFF00FF;
constexpr int c_grey = 0x808080;
constexpr int c_dkgrey = 0x404040;
constexpr int c_ltgrey = 0xC0C0C0;
constexpr int c_orange = 0x40A0FF;

int make_colour_rgb(int r, int g, int b);  // channels clamped to 0..255
int colour_get_red(int colour);
int colour_get_green(int colour);
int colour_get_blue(int colour);
// Channel-by-channel mix: amount 0 gives a, 1 gives b (amount clamped to 0..1).
int merge_colour(int a, int b, double amount);

// ---- Render state ----
void draw_set_colour(int colour);
int draw_get_colour();
void draw_set_alpha(double alpha);  // clamped to 0..1
double draw_get_alpha();
// The 8-bit alpha that a draw in white at this alpha gives its vertices: two such draws of the
// same picture whose alphas give the same byte draw the same pixels.
int draw_alpha_byte(double alpha);

// Blend modes.
constexpr int bm_normal = 0;
constexpr int bm_add = 1;
constexpr int bm_max = 2;
constexpr int bm_subtract = 3;
// Blend factors for gpu_set_blendmode_ext.
constexpr int bm_zero = 1;
constexpr int bm_one = 2;
constexpr int bm_src_colour = 3;
constexpr int bm_inv_src_colour = 4;
constexpr int bm_src_alpha = 5;
constexpr int bm_inv_src_alpha = 6;
constexpr int bm_dest_alpha = 7;
constexpr int bm_inv_dest_alpha = 8;
constexpr int bm_dest_colour = 9;
constexpr int bm_inv_dest_colour = 10;
constexpr int bm_src_alpha_sat = 11;

void gpu_set_blendmode(int mode);  // an unknown mode is bm_normal
// A custom pair of factors, applied to the colour channels. Since colours are premultiplied,
// bm_src_alpha as a source factor is applied as one (the alpha is already in the colour).
void gpu_set_blendmode_ext(int src, int dest);
int gpu_get_blendmode();  // the mode, or -1 while a custom pair is in force
void gpu_set_texrepeat(bool on);
bool gpu_get_texrepeat();
// Texture filtering: off (the default) samples the nearest texel.
void gpu_set_texfilter(bool on);
bool gpu_get_texfilter();

// ---- Textures ----
// A texture is a number naming a sprite frame or a surface's picture; -1 is none. A sprite
// frame's texture lives in its sprite's strip texture; texture coordinates 0..1 given to the
// primitive calls always cover the frame (or the surface) exactly.
using Texture = int;
constexpr Texture no_texture = -1;
bool texture_exists(Texture tex);
int texture_get_width(Texture tex);   // pixels of the frame or surface
int texture_get_height(Texture tex);
// The frame's rectangle inside the GL texture it lives in: left, top, right, bottom in 0..1.
std::array<float, 4> texture_get_uvs(Texture tex);

// ---- Sprites ----
// Sprites are numbered from 1 (0 is never a sprite, so cursor code 0 stays the system cursor).
// They can be added before the back end opens and outlive its closing (their pictures go up to
// the next context); surfaces, being video memory only, are gone when it closes.
// A sprite is a horizontal strip of `frames` equal frames; the origin is in frame pixels.
// Answers the sprite's number, or -1 (with a message naming the file) when it cannot be read.
int sprite_add(const std::string& path, int frames, int xorig, int yorig,
               const std::string& name = "");
// The same from RGBA bytes (straight alpha, rows top to bottom) of the whole strip.
int sprite_add_from_pixels(const std::uint8_t* rgba, int strip_width, int height, int frames,
                           int xorig, int yorig, const std::string& name = "");
// A one-frame sprite filled with one colour and alpha.
int sprite_add_solid(int width, int height, int colour, double alpha, const std::string& name = "");
void sprite_delete(int spr);
// Starts decoding a sprite's picture file now, on a thread of its own, so that its first draw
// waits for what is left of it, if anything (a large picture takes a while to decode). Nothing
// for a sprite whose picture is read, or being read, already.
void sprite_prefetch(int spr);
bool sprite_exists(int spr);
int sprite_find(std::string_view name);  // -1 when no sprite has the name
std::string sprite_get_name(int spr);    // "" when unknown
int sprite_get_number(int spr);          // frames
int sprite_get_width(int spr);           // of one frame
int sprite_get_height(int spr);
int sprite_get_xoffset(int spr);         // origin
int sprite_get_yoffset(int spr);
void sprite_set_offset(int spr, int xorig, int yorig);
// The frame's texture; the frame number wraps (negative frames count from the end).
Texture sprite_get_texture(int spr, int frame);
std::array<float, 4> sprite_get_uvs(int spr, int frame);

// Frames wrap like sprite_get_texture. Colours blend multiplicatively with the texture.
void draw_sprite(int spr, int frame, double x, double y);
void draw_sprite_ext(int spr, int frame, double x, double y, double xscale, double yscale,
                     double rot, int colour, double alpha);
void draw_sprite_stretched(int spr, int frame, double x, double y, double w, double h);
void draw_sprite_stretched_ext(int spr, int frame, double x, double y, double w, double h,
                               int colour, double alpha);
// Part draws: the source rectangle (left, top, w, h) in frame pixels, its top-left corner at
// x, y. The origin is not used.
void draw_sprite_part(int spr, int frame, double left, double top, double w, double h,
                      double x, double y);
void draw_sprite_part_ext(int spr, int frame, double left, double top, double w, double h,
                          double x, double y, double xscale, double yscale, int colour,
                          double alpha);
// The general part draw: source rectangle that may reach past the frame (tiled while texture
// repeat is on, cut off at the frame's edge while it is off), its top-left corner at x, y,
// signed scales, rotation about that corner, corner colours top-left, top-right, bottom-right,
// bottom-left, alpha clamped to 0..1.
void draw_sprite_general(int spr, int frame, double left, double top, double w, double h,
                         double x, double y, double xscale, double yscale, double rot, int c1,
                         int c2, int c3, int c4, double alpha);
// Tiled over the whole current target (view, overlay or surface) from the anchor x, y.
void draw_sprite_tiled(int spr, int frame, double x, double y);
void draw_sprite_tiled_ext(int spr, int frame, double x, double y, double xscale, double yscale,
                           int colour, double alpha);
// Tiled over a region only (left, top, right, bottom), anchored at the region's top-left corner.
void draw_sprite_tiled_area(int spr, int frame, double x1, double y1, double x2, double y2);

// ---- Surfaces ----
// Surfaces are handles from 1 up, never reused. A new surface is cleared to transparent.
// Each surface is its own exactly sized texture, so texture repeat tiles it exactly. The
// texture is made on the surface's first use as a draw target or source, so that a surface
// made and freed unused costs no GPU work.
int surface_create(int w, int h);  // -1 when w or h is below 1 or no back end is open
// The largest width and height a surface can have (the graphics device's limit); 0 when no
// back end is open. surface_create refuses anything larger.
int surface_max_size();
void surface_free(int s);          // the application surface cannot be freed
bool surface_exists(int s);
// Resizes and clears the surface to transparent; false when it does not exist.
bool surface_resize(int s, int w, int h);
int surface_get_width(int s);
int surface_get_height(int s);
Texture surface_get_texture(int s);
// The draw target stack: set pushes (false for a surface that does not exist), reset pops.
bool surface_set_target(int s);
void surface_reset_target();
int surface_get_target();  // the surface drawn into now (the application surface by default)
// Clears the current target (ignoring blend mode and alpha).
void draw_clear(int colour);
void draw_clear_alpha(int colour, double alpha);
// Copies src into dst at x, y, replacing the pixels (no blending). src may be the current
// target, as when copying the frame drawn so far out of the application surface.
void surface_copy(int dst, int x, int y, int src);
void surface_copy_part(int dst, int x, int y, int src, int left, int top, int w, int h);
// The application surface: the frame is drawn into it, then shown in the window (stretched
// over it). Its size follows the room's view ports at room changes, and surface_resize changes
// it. Ask for the handle each time rather than keeping it: a new one is made whenever the back
// end opens again. -1 while the back end is closed.
int application_surface();
// Frees every surface but the application surface, as a device that drops its video memory
// does; surface_exists answers false for each afterwards.
void surfaces_mark_lost();

void draw_surface(int s, double x, double y);
void draw_surface_ext(int s, double x, double y, double xscale, double yscale, double rot,
                      int colour, double alpha);
void draw_surface_stretched(int s, double x, double y, double w, double h);
void draw_surface_stretched_ext(int s, double x, double y, double w, double h, int colour,
                                double alpha);
void draw_surface_part(int s, double left, double top, double w, double h, double x, double y);
void draw_surface_part_ext(int s, double left, double top, double w, double h, double x,
                           double y, double xscale, double yscale, int colour, double alpha);
void draw_surface_general(int s, double left, double top, double w, double h, double x, double y,
                          double xscale, double yscale, double rot, int c1, int c2, int c3,
                          int c4, double alpha);
void draw_surface_tiled(int s, double x, double y);
void draw_surface_tiled_ext(int s, double x, double y, double xscale, double yscale, int colour,
                            double alpha);

// Pixel read-back: RGBA bytes, rows top to bottom, premultiplied as stored. The region is
// clipped to the surface; an empty answer when nothing is left or the surface does not exist.
std::vector<std::uint8_t> surface_read_pixels(int s, int x, int y, int w, int h);
// One pixel as 0xAABBGGRR (0 outside the surface).
std::uint32_t surface_getpixel(int s, int x, int y);
// Writes the surface as a PNG (straight alpha); false on failure.
bool surface_save_png(int s, const std::string& path);

// ---- Primitives ----
// A textured triangle list: vertices in threes, texture coordinates 0..1 over the frame or
// surface, drawn in the draw colour and alpha (or per vertex with draw_vertex_texture_colour).
// Coordinates past 0..1 repeat the picture while texture repeat is on, for surfaces and
// one-frame sprites; on a frame of a longer strip they reach past the frame into the strip.
void draw_primitive_begin_texture(Texture tex);
void draw_vertex_texture(double x, double y, double u, double v);
void draw_vertex_texture_colour(double x, double y, double u, double v, int colour, double alpha);
void draw_primitive_end();

void draw_point(double x, double y);
void draw_line(double x1, double y1, double x2, double y2);
void draw_line_width(double x1, double y1, double x2, double y2, double width);
void draw_line_colour(double x1, double y1, double x2, double y2, int c1, int c2);
// Filled, or a one-pixel outline through the pixels x1..x2, y1..y2 (corners in either order).
void draw_rectangle(double x1, double y1, double x2, double y2, bool outline);
void draw_rectangle_colour(double x1, double y1, double x2, double y2, int c1, int c2, int c3,
                           int c4, bool outline);
void draw_arrow(double x1, double y1, double x2, double y2, double size);
void draw_circle(double x, double y, double r, bool outline);
void draw_triangle(double x1, double y1, double x2, double y2, double x3, double y3, bool outline);

// The transform that maps the current coordinates to clip space, column-major (as a shader's
// matrix uniform takes it).
std::array<float, 16> matrix_world_view_projection();

// ---- Particles ----
constexpr int pt_spark = 0;  // small squares thrown outward, falling
constexpr int pt_star = 1;   // larger, slower, fading
constexpr int pt_smoke = 2;  // grey puffs rising
constexpr int pt_firework = 3;  // a large burst of bright sparks falling slowly
// A one-shot burst of a few dozen short-lived particles at x, y (room coordinates). The
// particles move and fade each frame and are drawn at the end of the draw pass until they die.
void particle_burst(double x, double y, int kind, int colour);
int particle_count();  // particles alive
void particles_clear();

// ---- Counters (benchmarks and tests) ----
struct DrawStats {
    long long batches = 0;   // GL draw calls issued
    long long quads = 0;     // quads and triangle-list triangles sent
    long long state_changes = 0;  // texture, blend, shader or target switches that flushed
    long long surfaces_stored = 0;  // surfaces given their GL storage (on their first use)
    long long copies = 0;    // draws done as a direct copy of pixels, no rasterizing
};
DrawStats draw_stats();
void draw_stats_reset();
// Sends what has been batched to GL now (done by itself on every state change and read-back).
void draw_flush();
// For benchmarks: when off, every quad goes out in a GL call of its own.
void draw_set_batching(bool on);
// A draw that only puts a picture's pixels on a surface unchanged (an opaque picture in the
// normal blend, or a replacing blend, unscaled, unrotated, untinted, at whole pixels) is done as
// a copy of those pixels, which costs a fraction of rasterizing them; the window is shown the
// same way when it has the application surface's size. On by default; tests turn it off to
// show that both ways draw the same pixels.
void draw_set_direct_copies(bool on);
bool draw_get_direct_copies();
// For tests: the GL error raised since the last call (a GL error code), or 0.
int draw_gl_error();

}  // namespace plat
