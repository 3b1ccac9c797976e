// Shaders on entity rows: the usability test, the setters' tables, and what an activation feeds
// the program, read back from the pixels it draws.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/config.h"
#include "engine/core/engine_object.h"
#include "engine/core/utilities.h"
#include "engine/motion/shader_uniforms.h"
#include "platform/draw.h"
#include "platform/input.h"
#include "platform/shader.h"
#include "tests/support/harness.h"

namespace {

struct ShadeStory : EngineObject {
    void on_create() override { tavelo_object_init(); }
};

const std::string vs = R"(#version 300 es
in vec2 in_Position;
in vec2 in_TexCoord;
in vec4 in_Colour;
uniform mat4 u_Matrix;
void main() { gl_Position = u_Matrix * vec4(in_Position, 0.0, 1.0); })";

// u_mode picks what is painted: 0 amount and u_level; 1 the offset and the width; 2 the height
// and the pointer (plus 100), all in 1/255 steps; 3 where the u_Check matrix puts the point
// (0, 0), a quarter of clip space per unit about the middle; 4 the colour of u_Other.
const std::string fs = R"(#version 300 es
precision highp float;
uniform float in_Amount;
uniform vec2 in_Offset;
uniform vec2 in_Resolution;
uniform vec2 in_Mouse;
uniform float u_mode;
uniform float u_level;
uniform mat4 u_Check;
uniform sampler2D u_Other;
out vec4 out_Colour;
void main() {
    vec3 c;
    if (u_mode < 0.5) c = vec3(in_Amount, u_level, 0.0);
    else if (u_mode < 1.5) c = vec3(in_Offset, in_Resolution.x) / 255.0;
    else if (u_mode < 2.5) c = vec3(in_Resolution.y, in_Mouse + 100.0) / 255.0;
    else if (u_mode < 3.5) c = vec3((u_Check * vec4(0.0, 0.0, 0.0, 1.0)).xy * 0.25 + 0.5, 0.0);
    else c = texture(u_Other, vec2(0.5)).rgb;
    out_Colour = vec4(c, 1.0);
})";

class ShaderUniforms : public testing::Test {
protected:
    void SetUp() override {
        h.room<ShadeStory>();
        sys_config_register_boot();
        ASSERT_TRUE(h.start());
        e = h.first<ShadeStory>();
        ASSERT_NE(e, nullptr);
        ASSERT_TRUE(plat::shaders_supported());
        sh = plat::shader_add(vs, fs, "sh_probe");
        ASSERT_TRUE(plat::shader_is_compiled(sh));
        target = plat::surface_create(8, 8);
    }
    void TearDown() override {
        global.tavelo_renderlevel = renderlevel_full;
        plat::shader_reset();
    }
    // A scene row with the id, size 40 x 30, no shader.
    int add_scene(const std::string& id) {
        const int r = sys_grid_append(e->ds_scene);
        plat::grid_set(e->ds_scene, ent_id, r, id);
        plat::grid_set(e->ds_scene, ent_width, r, 40);
        plat::grid_set(e->ds_scene, ent_height, r, 30);
        for (int c : {ent_shader, ent_shader_floats, ent_shader_matrices, ent_shader_samplers})
            plat::grid_set(e->ds_scene, c, r, -1);
        return r;
    }
    template <class F>
    void as_engine(F fn) {
        plat::with_instance(e, fn);
    }
    void shade(plat::Handle t, int r) {
        as_engine([&] { sys_shader_init(t, r, sh); });
    }
    // Activates the row's shader, fills the target and answers its pixel (r, g, b).
    std::array<int, 3> draw(plat::Handle t, int r) {
        plat::surface_set_target(target);
        plat::draw_clear(plat::c_black);
        wvp = plat::matrix_world_view_projection();
        e->action_delta = 0.25;
        as_engine([&] { sys_shader_perform(t, r); });
        plat::draw_rectangle(0, 0, 8, 8, false);
        plat::shader_reset();
        plat::surface_reset_target();
        const std::uint32_t p = plat::surface_getpixel(target, 2, 2);
        return {static_cast<int>(p & 0xFF), static_cast<int>((p >> 8) & 0xFF),
                static_cast<int>((p >> 16) & 0xFF)};
    }
    plat::Handle floats(int r) const {
        return plat::grid_get(e->ds_scene, ent_shader_floats, r).as_int();
    }
    double cell(plat::Handle t, int col, int r) const { return plat::grid_get(t, col, r).num(); }

    plat::test::Harness h;
    ShadeStory* e = nullptr;
    int sh = -1;
    int target = -1;
    std::array<float, 16> wvp{};  // of the target, as the last draw had it
};

TEST_F(ShaderUniforms, UsableOnlyCompiledAndAtFullRenderLevel) {
    const int broken = plat::shader_add(vs, "#version 300 es\nnot a shader", "sh_broken");
    struct Case {
        plat::Value shader;
        int level;
        int usable;
    };
    const Case cases[] = {
        {sh, renderlevel_full, 1},     {sh, renderlevel_reduced, 0}, {sh, renderlevel_legacy, 0},
        {-1, renderlevel_full, 0},     {-4, renderlevel_full, 0},    {broken, renderlevel_full, 0},
        {9999, renderlevel_full, 0},   {"sh_probe", renderlevel_full, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shader.to_text() + " at level " + std::to_string(c.level));
        global.tavelo_renderlevel = c.level;
        EXPECT_EQ(shader_exists(c.shader), c.usable);
    }
}

TEST_F(ShaderUniforms, FloatSetterKeepsOneRowPerNameOnShadedRowsOnly) {
    const int shaded = add_scene("bg");
    const int plain = add_scene("fg");
    shade(e->ds_scene, shaded);
    as_engine([] {
        tavelo_set_shader_float("bg", tavelo_type_scene, "u_level", 0.2);
        tavelo_set_shader_float("bg", tavelo_type_scene, "u_mode", 0);
        tavelo_set_shader_float("bg", tavelo_type_scene, "u_level", 0.7);
        tavelo_set_shader_float("fg", tavelo_type_scene, "u_level", 0.5);
        tavelo_set_shader_float("nobody", tavelo_type_scene, "u_level", 0.5);
    });
    const plat::Handle f = floats(shaded);
    ASSERT_TRUE(plat::grid_exists(f));
    ASSERT_EQ(plat::grid_height(f), 2);  // in the order the names were first set
    EXPECT_EQ(plat::grid_get(f, uniform_name, 0), plat::Value("u_level"));
    EXPECT_EQ(cell(f, uniform_value, 0), 0.7);
    EXPECT_EQ(plat::grid_get(f, uniform_name, 1), plat::Value("u_mode"));
    EXPECT_EQ(floats(plain), -1);  // no shader started: no table made

    // At another render level the shaded row counts as unshaded for the setters too.
    global.tavelo_renderlevel = renderlevel_reduced;
    as_engine([] { tavelo_set_shader_float("bg", tavelo_type_scene, "u_other", 1); });
    EXPECT_EQ(plat::grid_height(f), 2);
}

TEST_F(ShaderUniforms, SetterWithACharacterArgumentSearchesThatCharactersAttachments) {
    const plat::Handle att = plat::grid_create(width_attachment, 0);
    const int a = sys_grid_append(att);
    plat::grid_set(att, ent_id, a, "hat");
    plat::grid_set(att, ent_shader_matrices, a, -1);
    plat::grid_set(att, ent_shader_floats, a, -1);
    const int c = sys_grid_append(e->ds_character);
    plat::grid_set(e->ds_character, ent_id, c, "ann");
    plat::grid_set(e->ds_character, char_attachments, c, att);
    as_engine([&] { sys_shader_init(att, a, sh); });

    as_engine([] {
        tavelo_set_shader_matrix("hat", tavelo_type_attach, "bob", "u_Check");  // not bob's
        tavelo_set_shader_float("hat", tavelo_type_attach, "bob", "u_level", 1);
    });
    EXPECT_EQ(cell(att, ent_shader_matrices, a), -1);
    as_engine([] {
        tavelo_set_shader_matrix("hat", tavelo_type_attach, "ann", "u_Check");
        tavelo_set_shader_float("hat", tavelo_type_attach, "ann", "u_level", 1);
    });
    const plat::Handle m = plat::grid_get(att, ent_shader_matrices, a).as_int();
    ASSERT_TRUE(plat::grid_exists(m));
    EXPECT_EQ(plat::grid_width(m), width_shader_matrices);
    ASSERT_EQ(plat::grid_height(m), 1);
    EXPECT_EQ(plat::grid_get(m, uniform_name, 0), plat::Value("u_Check"));
    EXPECT_EQ(plat::grid_height(plat::grid_get(att, ent_shader_floats, a).as_int()), 1);
}

TEST_F(ShaderUniforms, ActivationFeedsTheBuiltInsAndTheRowsUniforms) {
    const int r = add_scene("bg");
    shade(e->ds_scene, r);
    plat::grid_set(e->ds_scene, ent_shader_amount, r, 0.4);
    e->room_xoffset = 10;
    e->room_yoffset = 20;
    auto set_mode = [&](double mode) {
        as_engine([&] {
            tavelo_set_shader_float("bg", tavelo_type_scene, "u_mode", mode);
            tavelo_set_shader_float("bg", tavelo_type_scene, "u_level", 0.6);
            tavelo_set_shader_matrix("bg", tavelo_type_scene, "u_Check");
        });
    };
    set_mode(0);
    std::array<int, 3> px = draw(e->ds_scene, r);
    EXPECT_NEAR(px[0], 102, 1);  // in_Amount 0.4
    EXPECT_NEAR(px[1], 153, 1);  // u_level 0.6
    set_mode(1);
    px = draw(e->ds_scene, r);
    EXPECT_EQ(px[0], 10);  // in_Offset
    EXPECT_EQ(px[1], 20);
    EXPECT_EQ(px[2], 40);  // in_Resolution: the row's unscaled width
    set_mode(2);
    px = draw(e->ds_scene, r);
    EXPECT_EQ(px[0], 30);
    EXPECT_EQ(px[1], static_cast<int>(plat::pointer_x() - 10 + 100));  // the pointer in the view
    EXPECT_EQ(px[2], static_cast<int>(plat::pointer_y() - 20 + 100));
    set_mode(3);
    px = draw(e->ds_scene, r);  // the matrix: the target's own world-view-projection
    EXPECT_NEAR(px[0], (wvp[12] * 0.25 + 0.5) * 255, 1);
    EXPECT_NEAR(px[1], (wvp[13] * 0.25 + 0.5) * 255, 1);
    // A handle was looked up for every row; each activation added the frame time.
    const plat::Handle f = floats(r);
    for (int i = 0; i < plat::grid_height(f); ++i) EXPECT_GE(cell(f, uniform_handle, i), 0);
    EXPECT_DOUBLE_EQ(cell(e->ds_scene, ent_shader_time, r), 1.0);
}

TEST_F(ShaderUniforms, TimeWrapsAndStandsStillAwayFromFullRenderLevel) {
    const int r = add_scene("bg");
    shade(e->ds_scene, r);
    plat::grid_set(e->ds_scene, ent_shader_time, r, shader_time_wrap - 0.1);
    draw(e->ds_scene, r);
    EXPECT_NEAR(cell(e->ds_scene, ent_shader_time, r), 0.15, 1e-6);  // the excess past the wrap

    global.tavelo_renderlevel = renderlevel_reduced;
    const std::array<int, 3> plain = draw(e->ds_scene, r);
    EXPECT_EQ(plain, (std::array<int, 3>{255, 255, 255}));  // drawn without the shader
    EXPECT_NEAR(cell(e->ds_scene, ent_shader_time, r), 0.15, 1e-6);
    EXPECT_EQ(cell(e->ds_scene, ent_shader, r), sh);  // kept for when the level comes back

    global.tavelo_renderlevel = renderlevel_full;
    draw(e->ds_scene, r);
    EXPECT_NEAR(cell(e->ds_scene, ent_shader_time, r), 0.4, 1e-6);
}

TEST_F(ShaderUniforms, SamplersBindSpritesAndSurfacesHeldInVariables) {
    const int red = plat::sprite_add_solid(2, 2, plat::c_red, 1, "spr_red");
    const int by_sprite = add_scene("a");
    const int by_surface = add_scene("b");
    shade(e->ds_scene, by_sprite);
    shade(e->ds_scene, by_surface);
    as_engine([&] {
        tavelo_set_shader_float("a", tavelo_type_scene, "u_mode", 4);
        tavelo_set_shader_float("b", tavelo_type_scene, "u_mode", 4);
        tavelo_set_shader_sampler("a", tavelo_type_scene, "u_Other", red);
        tavelo_set_shader_sampler("b", tavelo_type_scene, "u_Other", "surf_glow");
    });
    auto make_glow = [&] {
        const int s = plat::surface_create(2, 2);
        plat::surface_set_target(s);
        plat::draw_clear(plat::c_green);
        plat::surface_reset_target();
        e->set_variable("surf_glow", s);
        return s;
    };
    using Rgb = std::array<int, 3>;
    const Rgb is_red{255, 0, 0}, is_green{0, 255, 0};
    e->action_image_index = 1e9 + 0.5;  // any frame counter picks the one frame
    EXPECT_EQ(draw(e->ds_scene, by_sprite), is_red);
    // No such variable yet: nothing is bound and the stage keeps what it had.
    EXPECT_EQ(draw(e->ds_scene, by_surface), is_red);
    int glow = make_glow();
    EXPECT_EQ(draw(e->ds_scene, by_surface), is_green);
    // Once the surface is lost it binds nothing, until the variable holds one again.
    draw(e->ds_scene, by_sprite);
    plat::surface_free(glow);
    EXPECT_EQ(draw(e->ds_scene, by_surface), is_red);
    glow = make_glow();
    EXPECT_EQ(draw(e->ds_scene, by_surface), is_green);
}

}  // namespace
