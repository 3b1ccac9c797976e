// The drawing back end: GL context, frame functions, render state, the batcher and the default
// program. Sprites, surfaces, primitives, fonts and shaders live in gfx_*.cpp.
#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/gfx_core.h"
#include "platform/image.h"
#include "platform/internal/backend.h"
#include "platform/runtime.h"
#include "platform/window.h"

namespace plat::gfx {
namespace {

// Collects textured triangles into batches, draws them into an application surface and stretches
// that surface over the window. A drawing calls batch_begin with its texture and then pushes
// vertices. They wait in `batch` until the key changes, batching is off or something calls flush,
// which sets all GL state from the key and draws. The matrix is read at flush time, so a target
// must not change while vertices wait. gfx_open comes first, then for each frame gfx_frame_begin,
// gfx_overlay_begin and gfx_frame_end. This struct holds the GL objects, which live from gfx_open
// to gfx_close.
struct Gl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool open = false;
    GLuint vao = 0, vbo = 0;
    GLuint white = 0;
    GLuint program = 0;
    GLuint plain = 0;  // the default program without the colour, made on its first use
    bool plain_tried = false;
    GLint loc_matrix = -1, loc_texture = -1;
    int app = -1;  // application surface handle
    bool showing = true;  // the window is seen, so each frame is shown in it
    std::size_t vbo_capacity = 0;
    int seam_w = -1, seam_h = -1;  // the runtime's application surface size last applied
};
Gl g;
// Render state set by the draw_set and gpu_set functions. Those setters mostly just store: a
// change reaches GL when the next batch_begin copies it into a key.
State st;
DrawStats stats;
// Also switches the unblended and plain-texture shortcuts in batch_begin, so turning it off sends
// every batch through the default blending path.
bool copies_on = true;
bool discarding = false;

// Batch
struct BatchKey {
    // Everything flush needs to set up GL for one batch. A field added here must join operator==
    // too, or draws that differ in it would be merged and drawn with the first one's setting.
    GLuint tex = 0;
    bool repeat = false;
    bool filter = false;
    Blend blend;
    GLuint program = 0;
    bool replace = false;  // opaque fragments in the normal blend: drawn unblended
    bool operator==(const BatchKey& o) const {
        return tex == o.tex && repeat == o.repeat && filter == o.filter && blend == o.blend &&
               program == o.program && replace == o.replace;
    }
};
// The key of the vertices waiting in `batch`. It stays valid after a flush, so with batching off
// several pushes can follow one batch_begin.
BatchKey batch_key;
// False after open and close, so that a key naming textures of an earlier context is not matched.
bool batch_has_key = false;
std::vector<Vertex> batch;

// As a destination factor bm_src_alpha stays the real source alpha; only as a source factor does
// it become one, since multiplying a premultiplied colour by its alpha again would darken it.
// Unknown numbers give the normal pair, one and inverse source alpha.
GLenum factor_gl(int f, bool src) {
    switch (f) {
    case bm_zero: return GL_ZERO;
    case bm_one: return GL_ONE;
    case bm_src_colour: return GL_SRC_COLOR;
    case bm_inv_src_colour: return GL_ONE_MINUS_SRC_COLOR;
    // Colours are premultiplied: the source alpha is already in the source colour.
    case bm_src_alpha: return src ? GL_ONE : GL_SRC_ALPHA;
    case bm_inv_src_alpha: return GL_ONE_MINUS_SRC_ALPHA;
    case bm_dest_alpha: return GL_DST_ALPHA;
    case bm_inv_dest_alpha: return GL_ONE_MINUS_DST_ALPHA;
    case bm_dest_colour: return GL_DST_COLOR;
    case bm_inv_dest_colour: return GL_ONE_MINUS_DST_COLOR;
    case bm_src_alpha_sat: return GL_SRC_ALPHA_SATURATE;
    default: return src ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA;
    }
}

// Whether a custom pair of factors leaves alpha 1 where the target's alpha was 1, whatever the
// source: a destination factor of one, or the inverse source alpha after a source factor whose
// alpha is the source's alpha or the target's.
bool keeps_opaque(const Blend& b) {
    // The target's alpha of 1 is kept whole and the source can only add to it; the sum is clamped
    // to 1.
    if (b.dst == bm_one) return true;
    // With source alpha 0.3 the result is 0.3 * 1 + 1 * (1 - 0.3) = 1. The accepted source factors
    // all have an alpha part of 1 here, bm_src_alpha because factor_gl turns it into one.
    return b.dst == bm_inv_src_alpha && (b.src == bm_one || b.src == bm_src_alpha ||
                                         b.src == bm_dest_alpha || b.src == bm_dest_colour);
}

// Sets both equation and factors in every case, because GL keeps whatever the previous batch left.
// The add and subtract modes treat alpha apart from colour, so that an opaque target stays opaque.
void apply_blend(const Blend& b) {
    glEnable(GL_BLEND);
    switch (b.mode) {
    case bm_add:
        glBlendEquation(GL_FUNC_ADD);
        // Colours add up, while alpha blends as in the normal mode: over a target alpha of 1, a
        // source alpha of 0.4 gives 0.4 + 0.6 = 1.
        glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        break;
    case bm_max:
        // GL_MAX ignores the factors; they are set only to leave a known state.
        glBlendEquation(GL_MAX);
        glBlendFunc(GL_ONE, GL_ONE);
        break;
    case bm_subtract:
        // Reverse subtract gives target minus source for the colour. Alpha uses a plain add with
        // factors zero and one, which leaves the target's alpha as it was; subtracting it too
        // would make an opaque surface transparent.
        glBlendEquationSeparate(GL_FUNC_REVERSE_SUBTRACT, GL_FUNC_ADD);
        glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
        break;
    // A custom pair from gpu_set_blendmode_ext, applied to colour and alpha alike. This is why
    // batch_begin has to ask keeps_opaque for this mode.
    case -1:
        glBlendEquation(GL_FUNC_ADD);
        glBlendFunc(factor_gl(b.src, true), factor_gl(b.dst, false));
        break;
    default:
        glBlendEquation(GL_FUNC_ADD);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        break;
    }
}

// The #version directive has to stand on the first line of the source, so the text starts right
// after the opening parenthesis. The input names must match those bound in program_build.
const char* default_vs = R"(#version 300 es
in vec2 in_Position;
in vec2 in_TexCoord;
in vec4 in_Colour;
uniform mat4 u_Matrix;
out vec2 v_TexCoord;
out vec4 v_Colour;
void main() {
    gl_Position = u_Matrix * vec4(in_Position, 0.0, 1.0);
    v_TexCoord = in_TexCoord;
    v_Colour = in_Colour;
}
)";
// Texture and vertex colour are both premultiplied, so their product is premultiplied too and fits
// the blend factors of apply_blend.
const char* default_fs = R"(#version 300 es
precision mediump float;
in vec2 v_TexCoord;
in vec4 v_Colour;
uniform sampler2D u_Texture;
out vec4 out_Colour;
void main() {
    out_Colour = texture(u_Texture, v_TexCoord) * v_Colour;
}
)";

// For draws in white at alpha 1, whose colour would multiply by one: the texture alone, the
// same pixels for less work per pixel.
const char* plain_fs = R"(#version 300 es
precision mediump float;
in vec2 v_TexCoord;
uniform sampler2D u_Texture;
out vec4 out_Colour;
void main() {
    out_Colour = texture(u_Texture, v_TexCoord);
}
)";

// Compiles one stage. On failure it returns 0, deletes the shader and appends to `log` rather than
// replacing it, so messages of both stages can be gathered.
GLuint compile(GLenum kind, const std::string& src, std::string& log) {
    GLuint s = glCreateShader(kind);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint n = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &n);
        // The length GL reports includes the closing zero byte and may be 0, hence at least one
        // byte; going through c_str() below cuts the text at that zero.
        std::string l(static_cast<std::size_t>(std::max(n, 1)), '\0');
        glGetShaderInfoLog(s, n, nullptr, l.data());
        log += (kind == GL_VERTEX_SHADER ? "vertex: " : "fragment: ") + std::string(l.c_str());
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

State& state() { return st; }
bool is_open() { return g.open; }
GLuint white_texture() { return g.white; }
GLuint default_program() { return g.program; }

// Red sits in the lowest byte: 0x0000FF is pure red and 0xFF0000 pure blue. The result is not yet
// premultiplied; vertex() does that. A NaN alpha counts as 0, since clamp would let it through.
Rgba rgba_of(int bgr, double alpha) {
    Rgba c;
    c.r = static_cast<float>(bgr & 0xFF) / 255.0f;
    c.g = static_cast<float>((bgr >> 8) & 0xFF) / 255.0f;
    c.b = static_cast<float>((bgr >> 16) & 0xFF) / 255.0f;
    c.a = static_cast<float>(std::clamp(std::isnan(alpha) ? 0.0 : alpha, 0.0, 1.0));
    return c;
}

// Mixes colours before premultiplying. `t` is not clamped, so values outside 0..1 extrapolate, and
// vertex() clamps the channels when it packs them.
Rgba lerp(const Rgba& a, const Rgba& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

Placer::Placer(double x_, double y_, double xs_, double ys_, double rot)
    : x(x_), y(y_), xs(xs_), ys(ys_) {
    // cos of 90 degrees comes out as about 6e-17 instead of 0. For multiples of 90 the pair is
    // rounded to exact 0, 1 or -1, so that corners at whole pixels stay there.
    double r = rot * M_PI / 180.0;
    c = std::cos(r);
    s = std::sin(r);
    if (std::fmod(rot, 90.0) == 0.0) {
        c = std::round(c);
        s = std::round(s);
    }
}

// Premultiplies and packs to bytes, rounding to nearest: red 1 at alpha 0.5 gives 127.5, stored as
// 128, and the alpha byte is 128 as well.
Vertex vertex(double x, double y, float u, float v, const Rgba& c) {
    auto q = [](float f) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f));
    };
    return {static_cast<float>(x), static_cast<float>(y), u, v, q(c.r * c.a), q(c.g * c.a),
            q(c.b * c.a), q(c.a)};
}

GLuint program_build(const std::string& vs, const std::string& fs, std::string& log) {
    // Both stages are compiled before either is checked, so the log reports errors in both at
    // once.
    GLuint v = compile(GL_VERTEX_SHADER, vs, log);
    GLuint f = compile(GL_FRAGMENT_SHADER, fs, log);
    if (!v || !f) {
        if (v) glDeleteShader(v);
        if (f) glDeleteShader(f);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    // Locations must be bound before linking to take effect. They match the attribute pointers
    // gfx_open sets up, which lets every program share one vertex array.
    glBindAttribLocation(p, 0, "in_Position");
    glBindAttribLocation(p, 1, "in_TexCoord");
    glBindAttribLocation(p, 2, "in_Colour");
    glLinkProgram(p);
    // The linked program no longer needs the shader objects; GL frees them once the program is
    // deleted.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint n = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &n);
        std::string l(static_cast<std::size_t>(std::max(n, 1)), '\0');
        glGetProgramInfoLog(p, n, nullptr, l.data());
        log += "link: " + std::string(l.c_str());
        glDeleteProgram(p);
        return 0;
    }
    // The drawn texture is always stage 0.
    glUseProgram(p);
    // A uniform can only be set on the program in use, so building leaves the new program current.
    // flush selects its own program each time and is not disturbed. The location is -1 when the
    // shader does not use the texture.
    GLint t = glGetUniformLocation(p, "u_Texture");
    if (t >= 0) glUniform1i(t, 0);
    return p;
}

bool default_program_make() {
    std::string log;
    g.program = program_build(default_vs, default_fs, log);
    if (!g.program) {
        std::fprintf(stderr, "gfx: the default shader does not build: %s\n", log.c_str());
        return false;
    }
    g.loc_matrix = glGetUniformLocation(g.program, "u_Matrix");
    return true;
}

void default_program_free() {
    if (g.program) glDeleteProgram(g.program);
    if (g.plain) glDeleteProgram(g.plain);
    g.program = g.plain = 0;
    // Lets a later context try the plain program again, even if it failed to build in this one.
    g.plain_tried = false;
}

// The plain program, or the default one when it does not build.
GLuint plain_program() {
    // Tried once per context: a failed build is remembered, so it is not repeated and reported on
    // every white draw.
    if (!g.plain_tried) {
        g.plain_tried = true;
        std::string log;
        g.plain = program_build(default_vs, plain_fs, log);
        if (!g.plain) std::fprintf(stderr, "gfx: the plain shader does not build: %s\n", log.c_str());
    }
    return g.plain ? g.plain : g.program;
}

// A user shader that is unknown or did not compile yields 0, and drawing then goes on with the
// default program.
GLuint active_program() {
    if (st.shader >= 0) {
        GLuint p = shader_program(st.shader);
        if (p) return p;
    }
    return g.program;
}

// The program must be in use already, as glUniform calls act on the current one. A shader without
// u_Matrix is left alone.
void program_apply_matrix(GLuint prog) {
    GLint loc = glGetUniformLocation(prog, "u_Matrix");
    if (loc < 0) return;
    auto m = matrix_world_view_projection();
    glUniformMatrix4fv(loc, 1, GL_FALSE, m.data());
}

void note_state_change() { ++stats.state_changes; }
bool direct_copies() { return copies_on; }
bool pixels_discarded() { return discarding; }
// A copy counts as a quad too, so the quad count covers pictures drawn either way.
void count_direct_copy() {
    ++stats.copies;
    ++stats.quads;
}
void count_surface_stored() { ++stats.surfaces_stored; }

// Draws the waiting vertices with the current target's matrix, then empties the batch. Code that
// changes the target or a global GL switch has to call this first, or earlier draws would land
// under the new setting. While closed it only drops the vertices.
void flush() {
    if (!g.open || batch.empty()) {
        batch.clear();
        return;
    }
    const BatchKey& k = batch_key;
    glUseProgram(k.program);
    program_apply_matrix(k.program);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, k.tex);
    // Wrap and filter belong to the texture object, not to the draw, so they are set again each
    // time; another batch may have sampled the same texture differently.
    GLint wrap = k.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    GLint filt = k.filter ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filt);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filt);
    if (k.replace)
        glDisable(GL_BLEND);
    else
        apply_blend(k.blend);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    std::size_t bytes = batch.size() * sizeof(Vertex);
    if (bytes > g.vbo_capacity) {
        // Grows at least to double so that slowly rising batch sizes do not reallocate each time:
        // with room for 1000 bytes, a need of 1500 makes 2000. The null pointer only reserves
        // storage; the upload follows.
        g.vbo_capacity = std::max(bytes, g.vbo_capacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.vbo_capacity), nullptr,
                     GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), batch.data());
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch.size()));
    ++stats.batches;
    batch.clear();
}

// Must precede the pushes of a drawing. It builds the key from the present state and flushes
// waiting vertices only if their key differs, so equal draws in a row share one draw call. Texture
// 0 stands for the white texture.
void batch_begin(GLuint tex, bool repeat_gl, bool opaque, bool white) {
    BatchKey k;
    k.tex = tex ? tex : g.white;
    k.repeat = repeat_gl;
    k.filter = st.filter;
    k.blend = st.blend;
    k.program = active_program();
    // Decided before the next line may swap in the plain program, because the test compares
    // against the default one. User shaders are excluded: they can output any alpha, whatever the
    // texture holds.
    k.replace = opaque && copies_on && k.blend == Blend{} && k.program == g.program;
    if (white && copies_on && k.program == g.program) k.program = plain_program();
    // A custom blend can leave any alpha behind it, unless it keeps an opaque one.
    if (st.blend.mode == -1 && !keeps_opaque(st.blend)) {
        // The window's framebuffer, target 0, has no opacity record to update.
        const int target = current_target().surface;
        if (target != 0) surface_set_opaque(target, false);
    }
    if (batch_has_key && k == batch_key) return;
    // With nothing waiting, the key is replaced without a draw and without counting a state
    // change.
    if (!batch.empty()) {
        flush();
        ++stats.state_changes;
    }
    batch_key = k;
    batch_has_key = true;
}

// Takes whole triangles: `n` must be a multiple of 3, or the leftover vertices would pair up with
// those of the next push. Each triangle adds one to the quad count, whereas batch_quad adds one
// for its two.
void batch_push(const Vertex* v, int n) {
    batch.insert(batch.end(), v, v + n);
    stats.quads += n / 3;
    if (!st.batching) flush();
}

void batch_quad(const Vertex& tl, const Vertex& tr, const Vertex& br, const Vertex& bl) {
    // Two triangles sharing the diagonal from top right to bottom left. Their winding does not
    // matter, since gfx_open turns face culling off.
    Vertex six[6] = {tl, tr, bl, bl, tr, br};
    batch.insert(batch.end(), six, six + 6);
    stats.quads += 1;
    if (!st.batching) flush();
}

// Divides colour by alpha, rounding to nearest: a byte of 64 at alpha 128 gives (64 * 255 + 64) /
// 128 = 128. Alpha 0 is skipped to avoid dividing by zero, and 255 would change nothing. A colour
// above its alpha is capped at 255.
void unpremultiply(std::vector<std::uint8_t>& px) {
    for (std::size_t i = 0; i + 3 < px.size(); i += 4) {
        unsigned a = px[i + 3];
        if (a == 0 || a == 255) continue;
        for (int c = 0; c < 3; ++c)
            px[i + c] = static_cast<std::uint8_t>(std::min(255u, (px[i + c] * 255u + a / 2) / a));
    }
}

}  // namespace plat::gfx

namespace plat {
using namespace gfx;

// Each channel is clamped first, so an excess cannot spill into its neighbour: 255, 128, 0 gives
// 0x0080FF.
int make_colour_rgb(int r, int g_, int b) {
    return std::clamp(r, 0, 255) | (std::clamp(g_, 0, 255) << 8) | (std::clamp(b, 0, 255) << 16);
}
int colour_get_red(int c) { return c & 0xFF; }
int colour_get_green(int c) { return (c >> 8) & 0xFF; }
int colour_get_blue(int c) { return (c >> 16) & 0xFF; }
// Mixes each channel apart and rounds: halfway from 0 to 255 is 127.5, giving 128. The amount is
// held to 0..1 and NaN counts as 0, which returns `a`.
int merge_colour(int a, int b, double amount) {
    double t = std::clamp(std::isnan(amount) ? 0.0 : amount, 0.0, 1.0);
    auto mix = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
    return make_colour_rgb(mix(colour_get_red(a), colour_get_red(b)),
                           mix(colour_get_green(a), colour_get_green(b)),
                           mix(colour_get_blue(a), colour_get_blue(b)));
}

void draw_set_colour(int colour) { st.colour = colour & 0xFFFFFF; }
int draw_get_colour() { return st.colour; }
void draw_set_alpha(double alpha) { st.alpha = std::clamp(std::isnan(alpha) ? 0.0 : alpha, 0.0, 1.0); }
double draw_get_alpha() { return st.alpha; }
int draw_alpha_byte(double alpha) { return vertex(0, 0, 0, 0, rgba_of(c_white, alpha)).a; }

void gpu_set_blendmode(int mode) {
    if (mode < bm_normal || mode > bm_subtract) mode = bm_normal;
    // The factors are zeroed because Blend compares them too; leftovers would make the normal mode
    // differ from Blend{} and lose the unblended path.
    st.blend = Blend{mode, 0, 0};
}
void gpu_set_blendmode_ext(int src, int dest) { st.blend = Blend{-1, src, dest}; }
int gpu_get_blendmode() { return st.blend.mode; }
void gpu_set_texrepeat(bool on) { st.repeat = on; }
bool gpu_get_texrepeat() { return st.repeat; }
void gpu_set_texfilter(bool on) { st.filter = on; }
bool gpu_get_texfilter() { return st.filter; }

std::array<float, 16> matrix_world_view_projection() {
    const Target& t = current_target();
    // Maps the coordinate rectangle onto clip space; surfaces keep their top row first in
    // memory, the window's framebuffer has it last.
    float sx = static_cast<float>(2.0 / t.cw);
    // For a rectangle starting at cx = 100 and 320 wide, x = 100 maps to -1 and x = 420 to 1. The
    // width and height must not be zero. The array is in GL's column order, so the offsets stand
    // at positions 12 and 13.
    float sy = static_cast<float>(2.0 / t.ch);
    float tx = static_cast<float>(-1.0 - t.cx * 2.0 / t.cw);
    float ty = static_cast<float>(-1.0 - t.cy * 2.0 / t.ch);
    if (t.surface == 0) {
        sy = -sy;
        ty = -ty;
    }
    return {sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, 1, 0, tx, ty, 0, 1};
}

int draw_gl_error() {
    if (!g.open) return 0;
    // Keeps the first error and reads on until none is left, so that the next call reports only
    // errors raised since this one.
    GLenum first = glGetError();
    while (glGetError() != GL_NO_ERROR) {
    }
    return static_cast<int>(first);
}

DrawStats draw_stats() { return stats; }
// Flushes first, as waiting vertices were keyed under the old setting.
void draw_set_direct_copies(bool on) {
    flush();
    copies_on = on;
}
bool draw_get_direct_copies() { return copies_on; }
void draw_stats_reset() { stats = DrawStats{}; }
void draw_flush() { flush(); }
void draw_set_batching(bool on) {
    flush();
    st.batching = on;
}

}  // namespace plat

namespace plat::internal {
using namespace plat::gfx;

// SDL reads these attributes when it creates the window and context, so this has to run before the
// window is made. Version 3.0 ES matches the shaders' "300 es".
void gfx_prepare_window() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

bool gfx_open(SDL_Window* window, int app_width, int app_height) {
    if (g.open) gfx_close();
    if (!window) {
        std::fprintf(stderr, "gfx: no window to draw into\n");
        return false;
    }
    g.context = SDL_GL_CreateContext(window);
    if (!g.context) {
        std::fprintf(stderr, "gfx: no OpenGL ES 3 context: %s\n", SDL_GetError());
        return false;
    }
    SDL_GL_MakeCurrent(window, g.context);
    g.window = window;
    // gfx_close does nothing until `g.open` is set, so a failure here has to delete the context by
    // hand. Later failures can go through gfx_close.
    if (!default_program_make()) {
        SDL_GL_DeleteContext(g.context);
        g.context = nullptr;
        return false;
    }
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    // The colour bytes are normalised, so 255 arrives in the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, r)));
    // The new buffer has no storage yet; zero makes the first flush allocate it, even after an
    // earlier context had a large one.
    g.vbo_capacity = 0;
    glGenTextures(1, &g.white);
    glBindTexture(GL_TEXTURE_2D, g.white);
    // Untextured draws sample this pixel, so the default program's product is just the vertex
    // colour.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // Rows of pixel data are tightly packed; GL would otherwise assume each row starts at a
    // multiple of 4 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    g.open = true;
    st = State{};
    batch.clear();
    batch_has_key = false;
    g.app = app_surface_create(std::max(1, app_width), std::max(1, app_height));
    // Remembers the size as asked for, so gfx_frame_begin resizes only once the runtime asks for
    // another one.
    g.seam_w = app_width;
    g.seam_h = app_height;
    if (g.app < 0) {
        std::fprintf(stderr, "gfx: the application surface cannot be made\n");
        gfx_close();
        return false;
    }
    int w = 0, h = 0;
    surface_size(g.app, w, h);
    target_set_base(Target{g.app, 0, 0, double(w), double(h), 0, 0, w, h});
    bind_current_target();
    return true;
}

void gfx_show_frames(bool on) { g.showing = on; }

void gfx_discard_pixels(bool on) {
    if (!g.open) return;
    // Draws made before the switch must still be drawn, or dropped, under the old setting.
    flush();
    discarding = on;
    if (on)
        glEnable(GL_RASTERIZER_DISCARD);
    else
        glDisable(GL_RASTERIZER_DISCARD);
}

// Vertices are dropped first, so a flush during the shutdown draws nothing. GL objects go next,
// while the context still exists, and the context last. A second call does nothing.
void gfx_close() {
    if (!g.open) return;
    batch.clear();
    particles_clear();
    shaders_close();
    fonts_close();
    sprites_close();
    surfaces_close();
    default_program_free();
    if (g.white) glDeleteTextures(1, &g.white);
    if (g.vbo) glDeleteBuffers(1, &g.vbo);
    if (g.vao) glDeleteVertexArrays(1, &g.vao);
    g.white = g.vbo = g.vao = 0;
    if (g.context) SDL_GL_DeleteContext(g.context);
    g.context = nullptr;
    g.window = nullptr;
    g.open = false;
    g.app = -1;
    g.showing = true;
    discarding = false;
    batch_has_key = false;
}

bool gfx_is_open() { return g.open; }

void gfx_frame_begin(int background_bgr) {
    if (!g.open) return;
    flush();
    // The runtime's size follows the room; it is applied when it changes (a room change), so
    // that a size the game set itself between room changes stays.
    // (Only when the runtime owns the window: a test that opened the back end on a window of
    // its own draws in the surface's pixels.)
    const bool runtime_window = sdl_window() == g.window;
    if (runtime_window) {
        int want_w = app_surface_width(), want_h = app_surface_height();
        // Compared with the size last applied rather than the surface's actual size; otherwise a
        // size set by the game would be undone at the next frame.
        if ((want_w != g.seam_w || want_h != g.seam_h) && want_w > 0 && want_h > 0) {
            surface_resize(g.app, want_w, want_h);
            g.seam_w = want_w;
            g.seam_h = want_h;
        }
    }
    int w = 0, h = 0;
    surface_size(g.app, w, h);
    // View 0's region lands on its port inside the application surface.
    View v = runtime_window ? draw_view() : View{};
    // Starts with one unit per surface pixel. A view of 320x240 on a port of 640x480 then makes
    // each unit cover 2x2 pixels. A view or port without a positive size keeps the whole surface,
    // which also keeps zero out of the matrix division.
    Target t{g.app, 0, 0, double(w), double(h), 0, 0, w, h};
    if (v.width > 0 && v.height > 0) {
        t.cx = v.x;
        t.cy = v.y;
        t.cw = v.width;
        t.ch = v.height;
    }
    if (v.port_width > 0 && v.port_height > 0) {
        t.vx = v.port_x;
        t.vy = v.port_y;
        t.vw = v.port_width;
        t.vh = v.port_height;
    }
    target_set_base(t);
    bind_current_target();
    // A scissor rectangle would limit the clear to part of the surface.
    glDisable(GL_SCISSOR_TEST);
    draw_clear_alpha(background_bgr, 1.0);
}

void gfx_overlay_begin() {
    if (!g.open) return;
    // Particles are drawn while the view's target is still in place, so they use room coordinates;
    // the flush then sends them out before the target changes.
    particles_step_and_draw();
    flush();
    int w = 0, h = 0;
    surface_size(g.app, w, h);
    // An overlay size of zero or less means one unit per surface pixel. An overlay 1280 wide on a
    // surface 640 wide puts two units on each pixel.
    int ow = overlay_width() > 0 ? overlay_width() : w;
    int oh = overlay_height() > 0 ? overlay_height() : h;
    target_set_base(Target{g.app, 0, 0, double(ow), double(oh), 0, 0, w, h});
    bind_current_target();
}

void gfx_frame_end() {
    if (!g.open) return;
    flush();
    int ww = 0, wh = 0;
    SDL_GL_GetDrawableSize(g.window, &ww, &wh);
    ww = std::max(ww, 1);
    wh = std::max(wh, 1);
    int aw = 0, ah = 0;
    surface_size(g.app, aw, ah);
    // The application surface stretched over the window, replacing every pixel of it (so the
    // window needs no clear first). A window nobody sees (a headless run) is not shown the
    // frame: the application surface holds it for read-back and frame files.
    if (g.showing) {
        // A fresh state keeps the game's shader, colour and alpha from affecting the final
        // picture. It is put back only after the flush.
        State saved = st;
        st = State{};
        target_set_base(Target{0, 0, 0, double(aw), double(ah), 0, 0, ww, wh});
        bind_current_target();
        gpu_set_blendmode_ext(bm_one, bm_zero);
        st.filter = ww != aw || wh != ah;  // smooth only when the window scales the picture
        draw_surface(g.app, 0, 0);
        flush();
        st = saved;
    }
    SDL_GL_SwapWindow(g.window);
    // Until the next gfx_frame_begin, drawing goes to the whole application surface in its own
    // pixels, without the view.
    target_set_base(Target{g.app, 0, 0, double(aw), double(ah), 0, 0, aw, ah});
    bind_current_target();
}

bool gfx_save_frame_png(const std::string& path) {
    if (!g.open) return false;
    int w = 0, h = 0, ww = 0, wh = 0;
    surface_size(g.app, w, h);
    SDL_GL_GetDrawableSize(g.window, &ww, &wh);
    int from = g.app;
    // At the window's size: the application surface stretched into a surface of that size,
    // smoothly, as gfx_frame_end shows it.
    if (ww > 0 && wh > 0 && (ww != w || wh != h)) {
        // If this surface cannot be made or targeted, `from` stays the application surface and the
        // picture is saved at that surface's own size.
        int scaled = surface_create(ww, wh);
        if (scaled >= 0 && surface_set_target(scaled)) {
            State saved = st;
            st = State{};
            gpu_set_blendmode_ext(bm_one, bm_zero);
            st.filter = true;
            draw_surface_stretched(g.app, 0, 0, ww, wh);
            flush();
            st = saved;
            surface_reset_target();
            from = scaled;
            w = ww;
            h = wh;
        }
    }
    auto px = surface_read_pixels(from, 0, 0, w, h);
    // Freed only after its pixels have been read, and never when `from` is the application surface
    // itself.
    if (from != g.app) surface_free(from);
    if (px.empty()) return false;
    // As shown: the window shows the colour over black, fully opaque.
    for (std::size_t i = 3; i < px.size(); i += 4) px[i] = 255;
    return image_write_png(path, w, h, px);
}

}  // namespace plat::internal

namespace plat {
// -1 while the back end is closed.
int application_surface() { return gfx::g.app; }
}  // namespace plat
