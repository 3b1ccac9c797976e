// Shaders: compiled programs drawing through the one vertex format, uniforms, sampler stages,
// and the fall-back when a program does not compile.
#include <string>

#include "tests/platform/gl_fixture.h"

using namespace plat;
using tavelo_test::GlFixture;

namespace {

const std::string vs = R"(#version 300 es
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
})";

// Paints in_Amount into red, and the colour of a second texture into green.
const std::string fs = R"(#version 300 es
precision mediump float;
in vec2 v_TexCoord;
in vec4 v_Colour;
uniform sampler2D u_Texture;
uniform sampler2D u_Other;
uniform float in_Amount;
out vec4 out_Colour;
void main() {
    vec4 other = texture(u_Other, vec2(0.5, 0.5));
    out_Colour = vec4(in_Amount, other.g, 0.0, 1.0) * texture(u_Texture, v_TexCoord).a;
})";

std::array<int, 4> at(int x, int y, int s) {
    auto v = surface_read_pixels(s, x, y, 1, 1);
    return {v[0], v[1], v[2], v[3]};
}

}  // namespace

class Shader : public GlFixture {};

TEST_F(Shader, UniformsAndSamplersReachTheProgram) {
    ASSERT_TRUE(shaders_supported());
    // Shaders are never removed, so a repeated run names its own apart.
    static int run = 0;
    const std::string name = "sh_test_" + std::to_string(++run);
    int sh = shader_add(vs, fs, name);
    ASSERT_TRUE(shader_is_compiled(sh));
    EXPECT_EQ(shader_find(name), sh);
    int amount = shader_get_uniform(sh, "in_Amount");
    int other = shader_get_sampler_index(sh, "u_Other");
    EXPECT_GE(amount, 0);
    EXPECT_GE(other, 1);
    EXPECT_EQ(shader_get_sampler_index(sh, "u_Other"), other);  // the same stage again
    EXPECT_EQ(shader_get_uniform(sh, "in_Missing"), -1);
    EXPECT_EQ(shader_get_sampler_index(sh, "u_Missing"), -1);
    int green = solid(2, 2, {0, 255, 0, 255});

    shader_set(sh);
    shader_set_uniform_f(amount, 0.5f);
    texture_set_stage(other, sprite_get_texture(green, 0));
    draw_rectangle(0, 0, 3, 3, false);
    // The shader stays in force while the target changes.
    int s = surface_create(4, 4);
    surface_set_target(s);
    shader_set_uniform_f(amount, 1.0f);
    draw_rectangle(0, 0, 3, 3, false);
    surface_reset_target();
    EXPECT_EQ(shader_current(), sh);
    shader_reset();
    EXPECT_EQ(shader_current(), -1);
    draw_rectangle(8, 0, 9, 1, false);  // the default shader again

    auto a = at(1, 1, application_surface());
    EXPECT_NEAR(a[0], 128, 2);
    EXPECT_EQ(a[1], 255);
    auto b = at(1, 1, s);
    EXPECT_EQ(b[0], 255);
    EXPECT_EQ(b[1], 255);
    auto c = at(8, 0, application_surface());
    EXPECT_EQ((std::array<int, 4>{c[0], c[1], c[2]}), (std::array<int, 4>{255, 255, 255}));
    surface_free(s);
    sprite_delete(green);
}

TEST_F(Shader, SamplerStageSeesTheBoundFrameAlone) {
    // Paints the second texture where the drawn one lies, at the drawn one's coordinates.
    int sh = shader_add(vs, R"(#version 300 es
precision mediump float;
in vec2 v_TexCoord;
uniform sampler2D u_Texture;
uniform sampler2D u_Other;
out vec4 out_Colour;
void main() { out_Colour = texture(u_Other, v_TexCoord) * texture(u_Texture, v_TexCoord).a; })");
    ASSERT_TRUE(shader_is_compiled(sh));
    // A strip of three 4x2 frames: red, then blue | green halves, then red again.
    std::vector<std::uint8_t> strip(12 * 2 * 4, 0);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 12; ++x) {
            std::uint8_t* p = &strip[(static_cast<std::size_t>(y) * 12 + x) * 4];
            p[3] = 255;
            if (x < 4 || x >= 8) p[0] = 255;
            else if (x < 6) p[2] = 255;
            else p[1] = 255;
        }
    int spr = sprite_add_from_pixels(strip.data(), 12, 2, 3, 0, 0);
    int white = solid(1, 1, {255, 255, 255, 255});
    int other = shader_get_sampler_index(sh, "u_Other");
    shader_set(sh);
    texture_set_stage(other, sprite_get_texture(spr, 1));
    draw_sprite_stretched(white, 0, 20, 20, 8, 8);
    texture_set_stage(other, surface_get_texture(12345));  // none: the stage is left white
    shader_reset();
    for (int y = 20; y < 28; ++y)
        for (int x = 20; x < 28; ++x) {
            auto c = at(x, y, application_surface());
            std::array<int, 4> want = x < 24 ? std::array<int, 4>{0, 0, 255, 255}
                                             : std::array<int, 4>{0, 255, 0, 255};
            ASSERT_EQ(c, want) << x << "," << y;
        }
    sprite_delete(spr);
    sprite_delete(white);
}

TEST_F(Shader, MatrixUniformIsTheCurrentTransform) {
    // A program that places vertices only through a matrix set by name.
    std::string vs2 = vs;
    vs2.replace(vs2.find("uniform mat4 u_Matrix;"), 22, "uniform mat4 in_World;");
    vs2.replace(vs2.find("u_Matrix *"), 10, "in_World *");
    int sh = shader_add(vs2, R"(#version 300 es
precision mediump float;
in vec4 v_Colour;
out vec4 out_Colour;
void main() { out_Colour = v_Colour; })");
    ASSERT_TRUE(shader_is_compiled(sh));
    shader_set(sh);
    shader_set_uniform_matrix(shader_get_uniform(sh, "in_World"));
    draw_set_colour(c_red);
    draw_rectangle(10, 20, 12, 22, false);
    shader_reset();
    EXPECT_EQ(at(11, 21, application_surface())[0], 255);
    EXPECT_EQ(at(13, 21, application_surface())[0], 0);
    auto m = matrix_world_view_projection();
    EXPECT_FLOAT_EQ(m[0], 2.0f / app_w);
    EXPECT_FLOAT_EQ(m[12], -1.0f);
}

TEST_F(Shader, BrokenShaderReportsNotCompiledAndDrawingGoesOn) {
    ::testing::internal::CaptureStderr();
    int sh = shader_add(vs, "#version 300 es\nthis is not a shader", "sh_broken");
    bool compiled = shader_is_compiled(sh);
    shader_is_compiled(sh);
    std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(shader_exists(sh));
    EXPECT_FALSE(compiled);
    EXPECT_NE(log.find("sh_broken"), std::string::npos);
    EXPECT_EQ(log.find("sh_broken"), log.rfind("sh_broken"));  // the log is written once
    EXPECT_EQ(shader_get_uniform(sh, "in_Amount"), -1);
    shader_set(sh);
    shader_set_uniform_f(shader_get_uniform(sh, "in_Amount"), 1.0f);  // harmless
    draw_set_colour(c_blue);
    draw_rectangle(0, 0, 3, 3, false);
    shader_reset();
    EXPECT_EQ(at(2, 2, application_surface())[2], 255);
    EXPECT_FALSE(shader_exists(0));
    EXPECT_FALSE(shader_is_compiled(12345));
}
