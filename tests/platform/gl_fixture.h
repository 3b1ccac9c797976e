#pragma once
// An offscreen SDL window with an OpenGL ES 3 context, opened once per test program through the
// drawing back end itself, so drawing tests need no runtime. Each test starts with a cleared
// application surface and the default render state.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/draw.h"
#include "platform/font.h"
#include "platform/internal/backend.h"
#include "platform/shader.h"

namespace tavelo_test {

class GlFixture : public ::testing::Test {
public:
    static constexpr int app_w = 64, app_h = 64;

    // Opens the back end on the fixture's window, again after a test of the runtime closed it.
    static void SetUpTestSuite() {
        if (!window_) {
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
            plat::internal::gfx_prepare_window();
            window_ = SDL_CreateWindow("test", 0, 0, app_w, app_h,
                                       SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
            if (!window_) return;
        }
        if (!plat::internal::gfx_is_open()) plat::internal::gfx_open(window_, app_w, app_h);
    }

protected:
    void SetUp() override {
        SetUpTestSuite();
        ASSERT_TRUE(plat::internal::gfx_is_open()) << "no offscreen GL context";
        plat::draw_gl_error();  // what earlier code left is not this test's
        reset_state();
        while (plat::surface_get_target() != plat::application_surface()) plat::surface_reset_target();
        plat::draw_clear_alpha(plat::c_black, 1.0);
    }
    void TearDown() override {
        reset_state();
        plat::draw_flush();
        EXPECT_EQ(plat::draw_gl_error(), 0) << "GL error during the test";
    }

    static void reset_state() {
        plat::draw_set_colour(plat::c_white);
        plat::draw_set_alpha(1);
        plat::gpu_set_blendmode(plat::bm_normal);
        plat::gpu_set_texrepeat(false);
        plat::gpu_set_texfilter(false);
        plat::shader_reset();
        plat::draw_set_halign(plat::fa_left);
        plat::draw_set_valign(plat::fa_top);
    }

    // A pixel of a surface (the application surface by default) as {r, g, b, a}.
    static std::array<int, 4> px(int x, int y, int s = -1) {
        if (s < 0) s = plat::application_surface();
        auto v = plat::surface_read_pixels(s, x, y, 1, 1);
        if (v.size() != 4) return {-1, -1, -1, -1};
        return {v[0], v[1], v[2], v[3]};
    }

    // A sprite of w x h pixels, every pixel one colour given as {r, g, b, a}.
    static int solid(int w, int h, std::array<int, 4> c, int frames = 1) {
        std::vector<std::uint8_t> p(static_cast<std::size_t>(w) * h * 4);
        for (std::size_t i = 0; i < p.size(); i += 4)
            for (int k = 0; k < 4; ++k) p[i + k] = static_cast<std::uint8_t>(c[k]);
        return plat::sprite_add_from_pixels(p.data(), w, h, frames, 0, 0);
    }

private:
    static inline SDL_Window* window_ = nullptr;
};

}  // namespace tavelo_test
