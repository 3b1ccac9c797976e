// The demo room of the platform: a tiled background, a moving sprite drawn through a surface,
// a mesh, a shader, text with corner colours, a looping sound and a click sound. Click for the
// sound; F3 shows the performance overlay; Escape quits. Takes the flags of every program of ours (--help lists them).
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/assets.h"
#include "platform/audio.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/input.h"
#include "platform/runtime.h"
#include "platform/shader.h"
#include "platform/window.h"

namespace {

constexpr double pi = 3.14159265358979323846;

// The raw string opens directly with #version because GLSL accepts nothing but blanks and comments
// before that directive. The v_ outputs must keep the names and types that the fragment shader
// reads, or the two will not link.
const char* const wave_vertex = R"(#version 300 es
in vec2 in_Position;
in vec2 in_TexCoord;
in vec4 in_Colour;
uniform mat4 u_Matrix;
out vec2 v_uv;
out vec4 v_colour;
void main() {
    v_uv = in_TexCoord;
    v_colour = in_Colour;
    gl_Position = u_Matrix * vec4(in_Position, 0.0, 1.0);
}
)";

// Tints the picture with a hue that runs across it and moves with time. Colours stay
// premultiplied: every channel is only scaled down.
const char* const wave_fragment = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
in vec4 v_colour;
uniform sampler2D u_Texture;
uniform float in_Time;
out vec4 out_colour;
void main() {
    vec4 c = texture(u_Texture, v_uv) * v_colour;
    float k = 0.5 + 0.5 * sin(in_Time * 3.0 + v_uv.x * 6.2831);
    out_colour = vec4(c.r * k, c.g * (1.0 - 0.5 * k), c.b, c.a);
}
)";

// Handles start at -1 and keep that value when a lookup fails; the drawing calls ignore such
// handles, so a missing picture leaves a gap and the rest still runs. The motion all derives from
// t, which on_step advances and the draw methods only read.
struct Demo : plat::Instance {
    int tile = -1, walker = -1, icon = -1, button = -1;
    int font_text = -1, font_title = -1;
    int click = -1, loop = -1, loop_instance = -1;
    int surface = -1, shader = -1, time_uniform = -1;
    double t = 0;
    int clicks = 0;

    void on_create() override {
        tile = plat::sprite_find("spr_tile");
        walker = plat::sprite_find("spr_walker");
        icon = plat::sprite_find("spr_icon");
        button = plat::sprite_find("spr_button");
        font_text = plat::font_find("fnt_default");
        font_title = plat::font_find("fnt_title");
        click = plat::sound_find("snd_click");
        loop = plat::sound_find("snd_loop");
        // The instance handle is kept because the loop goes on until on_destroy stops it.
        if (loop > 0) loop_instance = plat::audio_play(loop, 0, true);
        if (plat::shaders_supported()) {
            shader = plat::shader_add(wave_vertex, wave_fragment, "sh_wave");
            // If compiling fails, time_uniform stays -1; on_draw makes the same test before using
            // it.
            if (plat::shader_is_compiled(shader)) {
                plat::shader_set(shader);
                time_uniform = plat::shader_get_uniform(shader, "in_Time");
                plat::shader_reset();
            }
        }
    }

    void on_input() override {
        if (plat::key_pressed(plat::key::escape)) plat::game_end();
        if (plat::key_pressed(plat::key::f3)) plat::debug_overlay_set(!plat::debug_overlay_visible());
        if (plat::pointer_pressed(plat::pointer_left)) {
            ++clicks;
            if (click > 0) plat::audio_play(click, 1, false);
        }
    }

    void on_step() override {
        // Microseconds become seconds, so speed does not depend on the frame rate.
        t += plat::frame_time_us() / 1e6;
        // x stays within 220..1060 and y within 240..520. y swings twice per swing of x, which
        // traces a figure of eight.
        x = 640 + 420 * std::sin(t);
        y = 380 + 140 * std::sin(t * 2);
    }

    // The walker is drawn into its own surface (made again whenever it is lost), then the
    // surface is drawn where the walker is.
    void draw_walker() {
        int w = plat::sprite_get_width(walker), h = plat::sprite_get_height(walker);
        // A missing sprite reports size 0, and no surface can be made from that.
        if (w <= 0 || h <= 0) return;
        if (!plat::surface_exists(surface)) surface = plat::surface_create(w, h);
        // A failed call pushes no target, so returning here without a reset keeps the target stack
        // balanced.
        if (!plat::surface_set_target(surface)) return;
        // Alpha 0 wipes the previous frame's picture and leaves the surroundings of the walker
        // transparent.
        plat::draw_clear_alpha(plat::c_black, 0);
        // Eight frames a second: t = 1.3 gives frame 10, which wraps to frame 2 in a four-frame
        // strip.
        int frame = static_cast<int>(t * 8);
        // Drawing at the sprite's own origin puts the frame's top-left corner at the surface's (0,
        // 0), so nothing is cut off.
        plat::draw_sprite(walker, frame, plat::sprite_get_xoffset(walker),
                          plat::sprite_get_yoffset(walker));
        // The target must be popped before the surface is drawn, so that x and y count as room
        // coordinates again.
        plat::surface_reset_target();
        plat::draw_surface(surface, x - w / 2.0, y - h / 2.0);
    }

    // A grid of triangles over the icon, rippling.
    void draw_mesh(double left, double top, double size) {
        const int n = 8;
        plat::Texture tex = plat::sprite_get_texture(icon, 0);
        if (tex < 0) return;
        // Horizontal ripple depends on the row and vertical ripple on the column. Neighbouring
        // cells compute a shared corner from the same i and j, so the grid never tears.
        auto px = [&](int i, int j) {
            return left + size * i / n + 6 * std::sin(t * 4 + j * 0.8);
        };
        auto py = [&](int i, int j) { return top + size * j / n + 6 * std::cos(t * 3 + i * 0.8); };
        plat::draw_primitive_begin_texture(tex);
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                // The casts prevent integer division: i = 3 gives 0.375 to 0.5.
                double u0 = double(i) / n, u1 = double(i + 1) / n;
                double v0 = double(j) / n, v1 = double(j + 1) / n;
                // Each cell is two triangles sharing the diagonal from top right to bottom left.
                plat::draw_vertex_texture(px(i, j), py(i, j), u0, v0);
                plat::draw_vertex_texture(px(i + 1, j), py(i + 1, j), u1, v0);
                plat::draw_vertex_texture(px(i, j + 1), py(i, j + 1), u0, v1);
                plat::draw_vertex_texture(px(i + 1, j), py(i + 1, j), u1, v0);
                plat::draw_vertex_texture(px(i + 1, j + 1), py(i + 1, j + 1), u1, v1);
                plat::draw_vertex_texture(px(i, j + 1), py(i, j + 1), u0, v1);
            }
        plat::draw_primitive_end();
    }

    void on_draw() override {
        plat::draw_sprite_tiled(tile, 0, t * 20, t * 10);
        draw_mesh(80, 80, 200);
        if (plat::shader_is_compiled(shader)) {
            plat::shader_set(shader);
            // Where v_uv.x is 0 at t = 0, k is 0.5: red is halved and green scaled by 0.75.
            plat::shader_set_uniform_f(time_uniform, static_cast<float>(t));
        }
        plat::draw_sprite_stretched(button, 0, 940, 90, 260, 80);
        // Without this the tint would also reach the walker.
        plat::shader_reset();
        draw_walker();
    }

    void on_draw_overlay() override {
        plat::draw_set_font(font_title);
        plat::draw_text_colour(430, 40, "Tavelo demo", plat::c_yellow, plat::c_orange,
                               plat::c_red, plat::c_fuchsia, 1);
        plat::draw_set_font(font_text);
        // The draw colour persists, and draw_mesh's vertices take it too, so white keeps the icon
        // untinted.
        plat::draw_set_colour(plat::c_white);
        std::string line = "Click for a sound, F3 shows the frame times, Escape quits.  Clicks: " +
                           std::to_string(clicks);
        plat::draw_text(40, plat::overlay_height() - 50, line);
    }

    void on_destroy() override {
        plat::audio_stop(loop_instance);
        plat::surface_free(surface);
    }
};

}  // namespace

int main(int argc, char** argv) {
    plat::RunOptions options;
    options.title = "Tavelo demo";
    if (!plat::parse_run_options(argc, argv, options, "tavelo_demo")) return 2;

    // The manifest has to be loaded before on_create looks names up. A failed load only prints a
    // warning.
    plat::add_startup_hook([] {
        if (!plat::assets_load_manifest(plat::assets_manifest_path("demo")))
            std::fprintf(stderr, "tavelo_demo: running without some of its assets\n");
    });
    plat::object_register<Demo>("obj_demo");
    plat::RoomDef room;
    room.name = "rm_demo";
    room.width = 1280;
    room.height = 720;
    room.background = plat::make_colour_rgb(28, 42, 74);
    // This matches on_step's position at t = 0, so the walker does not jump at the start.
    room.instances.push_back({plat::object_index<Demo>(), 640, 380});
    plat::room_add(room);
    return plat::run(options);
}
