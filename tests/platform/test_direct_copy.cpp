// Direct copies and unblended opaque draws: every draw of a table of cases leaves the same pixels
// with them on as with them off, and the cases that qualify are done as copies.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/image.h"
#include "tests/platform/gl_fixture.h"

using namespace plat;
using tavelo_test::GlFixture;

namespace {

// A patterned picture (every pixel differs from its neighbours), opaque or with translucent
// pixels along a diagonal.
int pattern_sprite(int w, int h, bool opaque) {
    std::vector<std::uint8_t> p(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* q = &p[static_cast<std::size_t>((y * w + x) * 4)];
            // The casts keep the low 8 bits, so colours wrap around: at x = 7, y = 0 red is 259,
            // stored as 3.
            q[0] = static_cast<std::uint8_t>(x * 37 + y * 11);
            q[1] = static_cast<std::uint8_t>(x * 5 + y * 53);
            q[2] = static_cast<std::uint8_t>(200 - x * 3 - y * 7);
            // Only pixels with x equal to y get alpha 90, and only when a translucent picture is
            // asked for, which is enough to make the picture as a whole not opaque.
            q[3] = opaque || x != y ? 255 : 90;
        }
    return sprite_add_from_pixels(p.data(), w, h, 1, 0, 0);
}

// A surface holding the sprite's picture, drawn into it whole.
int surface_of(int spr) {
    // The surface has exactly the sprite's size, so an opaque sprite covers every pixel of the
    // transparent clear and leaves the surface opaque.
    const int s = surface_create(sprite_get_width(spr), sprite_get_height(spr));
    surface_set_target(s);
    draw_clear_alpha(c_black, 0);
    draw_sprite(spr, 0, 0, 0);
    surface_reset_target();
    return s;
}

// One way of drawing plus whether it should qualify as a direct copy. The draw function may leave
// blend, filter or repeat settings changed, since the code calling it resets them.
struct Case {
    std::string name;
    std::function<void(int opaque, int translucent)> draw;  // the surfaces to draw from
    bool copied;  // done as a direct copy while copies are on
};

class DirectCopy : public GlFixture {
protected:
    // The switch is shared by all tests, so it is turned back on here in case a test ended with
    // copies off.
    void TearDown() override {
        draw_set_direct_copies(true);
        GlFixture::TearDown();
    }

    // The target's pixels after the case's draw over a patterned background.
    std::vector<std::uint8_t> run(const Case& c, bool copies, long long& copied) {
        // Set before anything is built, so the setup draws also run in the mode under test. All
        // pictures and surfaces are made anew on each run, and nothing known about their opacity
        // carries over from the other mode.
        draw_set_direct_copies(copies);
        const int bg = pattern_sprite(48, 40, false);
        const int spr = pattern_sprite(24, 20, true), thin = pattern_sprite(24, 20, false);
        const int opaque = surface_of(spr), translucent = surface_of(thin);
        const int target = surface_create(48, 40);
        surface_set_target(target);
        draw_clear_alpha(c_black, 0);
        draw_sprite(bg, 0, 0, 0);
        // Reset after the background is drawn, so that only copies made by the case itself are
        // counted.
        draw_stats_reset();
        c.draw(opaque, translucent);
        // Undoes the settings a case leaves behind, such as texture repeat or an additive blend,
        // which would otherwise change the setup draws of the next run.
        reset_state();
        surface_reset_target();
        copied = draw_stats().copies;
        auto px = surface_read_pixels(target, 0, 0, 48, 40);
        for (int s : {opaque, translucent, target}) surface_free(s);
        for (int s : {bg, spr, thin}) sprite_delete(s);
        return px;
    }
};

TEST_F(DirectCopy, DrawsLeaveTheSamePixelsCopiedOrRasterized) {
    const std::vector<Case> cases = {
        {"whole, inside", [](int o, int) { draw_surface(o, 10, 7); }, true},
        {"cut at every edge",
         [](int o, int) {
             // The picture is 24 by 20 on a 48 by 40 target. This draw loses its left and top
             // edges and leaves 19 by 17 pixels; the next loses its right and bottom edges and
             // leaves 8 by 10.
             draw_surface(o, -5, -3);
             draw_surface(o, 40, 30);
         },
         true},
        {"part", [](int o, int) { draw_surface_part(o, 3, 4, 10, 9, 20, 20); }, true},
        {"part reaching past the picture",
         [](int o, int) { draw_surface_part(o, 15, 12, 20, 20, 2, 2); }, true},
        {"with texture repeat, inside the picture",
         [](int o, int) {
             // Repeat alone does not rule out a copy: the part ends at 14 in both directions,
             // inside the picture, so nothing wraps.
             gpu_set_texrepeat(true);
             draw_surface_part(o, 2, 2, 12, 12, 5, 5);
         },
         true},
        {"over the whole target, then drawn on",
         [](int o, int) {
             draw_surface_stretched(o, 0, 0, 48, 40);  // scaled: rasterized
             draw_surface(o, 30, 25);
         },
         true},
        {"with texture repeat past the picture",
         [](int o, int) {
             // The part runs to x = 40 and y = 35 in a 24 by 20 picture. With repeat on, the
             // excess is filled with wrapped pixels, which one rectangle copy cannot produce.
             gpu_set_texrepeat(true);
             draw_surface_part(o, 10, 10, 30, 25, 1, 1);
         },
         false},
        {"translucent pixels", [](int, int t) { draw_surface(t, 10, 7); }, false},
        {"tinted", [](int o, int) { draw_surface_ext(o, 10, 7, 1, 1, 0, c_red, 1); }, false},
        {"at alpha 0.7", [](int o, int) { draw_surface_ext(o, 10, 7, 1, 1, 0, c_white, 0.7); },
         false},
        {"scaled", [](int o, int) { draw_surface_ext(o, 3, 2, 1.5, 1.25, 0, c_white, 1); }, false},
        {"rotated", [](int o, int) { draw_surface_ext(o, 20, 30, 1, 1, 30, c_white, 1); }, false},
        {"mirrored", [](int o, int) { draw_surface_ext(o, 30, 2, -1, 1, 0, c_white, 1); }, false},
        {"between pixels", [](int o, int) { draw_surface(o, 10.5, 7.25); }, false},
        {"filtered", [](int o, int) {
             // Even at a whole-pixel position, turning on filtering is enough to send the draw
             // through the rasterizer.
             gpu_set_texfilter(true);
             draw_surface(o, 10, 7);
         },
         false},
        {"added", [](int o, int) {
             gpu_set_blendmode(bm_add);
             draw_surface(o, 10, 7);
         },
         false},
        {"replacing blend over translucent pixels",
         [](int, int t) {
             // Factors one and zero write the source as it is, alpha included, and drop what was
             // there. That is what a copy does, so translucent pixels qualify here too.
             gpu_set_blendmode_ext(bm_one, bm_zero);
             draw_surface(t, 10, 7);
         },
         true},
    };
    for (const Case& c : cases) {
        long long copied_on = 0, copied_off = 0;
        const auto drawn = run(c, false, copied_off);
        const auto copied = run(c, true, copied_on);
        EXPECT_EQ(copied, drawn) << c.name;
        // A count of 0 with copies off shows that the first run really was rasterized and can
        // serve as the reference for the second.
        EXPECT_EQ(copied_off, 0) << c.name;
        EXPECT_EQ(copied_on > 0, c.copied) << c.name;
    }
}

// A surface is opaque only while what was done to it keeps every pixel opaque: a surface that
// was opaque and then received translucent pixels is drawn blended again.
TEST_F(DirectCopy, ASurfaceThatLostItsOpacityIsBlended) {
    // Here a case changes the surface that is later drawn from, and the flag tells whether that
    // surface still counts as opaque afterwards. The first case does nothing and is the baseline.
    const std::vector<Case> cases = {
        {"cleared at alpha 1", [](int, int) {}, true},
        {"a translucent picture put in place",
         [](int, int t) {
             // The replacing blend writes the diagonal's alpha of 90 straight into the surface, so
             // it no longer holds only opaque pixels.
             gpu_set_blendmode_ext(bm_one, bm_zero);
             draw_surface(t, 3, 3);
         },
         false},
        {"darkened (keeps alpha)",
         [](int, int t) {
             // With these factors the new alpha is source times destination plus destination times
             // (1 - source). On an opaque surface that is always 1: for alpha 90, 90/255 +
             // 165/255.
             gpu_set_blendmode_ext(bm_dest_colour, bm_inv_src_alpha);
             draw_surface(t, 3, 3);
         },
         true},
        {"cleared at alpha 0.5", [](int, int) { draw_clear_alpha(c_blue, 0.5); }, false},
        {"translucent pixels copied in",
         [](int, int t) { surface_copy(surface_get_target(), 2, 2, t); }, false},
        {"resized", [](int, int) { surface_resize(surface_get_target(), 30, 30); }, false},
    };
    for (const Case& c : cases) {
        auto frame = [&](bool copies, long long& copied) {
            draw_set_direct_copies(copies);
            const int thin = pattern_sprite(24, 20, false);
            const int translucent = surface_of(thin);
            const int s = surface_create(30, 30), target = surface_create(48, 40);
            surface_set_target(s);
            // Clearing at alpha 1 makes the surface opaque before the case gets to change it.
            draw_clear_alpha(c_green, 1);
            // The cases in this table do not use the opaque surface, so -1 stands in for it.
            c.draw(-1, translucent);
            reset_state();
            surface_reset_target();
            surface_set_target(target);
            draw_clear_alpha(c_red, 1);
            // Reset just before the one draw that matters, so work done while preparing the
            // surface cannot be taken for a copy of it.
            draw_stats_reset();
            draw_surface(s, 5, 4);
            surface_reset_target();
            copied = draw_stats().copies;
            auto px = surface_read_pixels(target, 0, 0, 48, 40);
            for (int k : {translucent, s, target}) surface_free(k);
            sprite_delete(thin);
            return px;
        };
        long long on = 0, off = 0;
        const auto drawn = frame(false, off);
        EXPECT_EQ(frame(true, on), drawn) << c.name;
        EXPECT_EQ(on > 0, c.copied) << c.name;
    }
}

// Opaque sprites and surfaces tinted, scaled or rotated are drawn unblended: the same pixels.
TEST_F(DirectCopy, OpaqueDrawsUnblendedLeaveTheSamePixels) {
    // Only the pixels are compared here. None of these draws is expected to be a copy, so there is
    // no count to check.
    auto frame = [](bool copies) {
        draw_set_direct_copies(copies);
        const int spr = pattern_sprite(24, 20, true);
        const int target = surface_create(48, 40);
        surface_set_target(target);
        draw_clear_alpha(c_black, 0);
        draw_sprite_ext(spr, 0, 4, 3, 1.3, 0.8, 0, c_orange, 1);
        draw_sprite_ext(spr, 0, 30, 10, 1, 1, 25, c_white, 1);
        draw_sprite_general(spr, 0, 2, 2, 18, 15, 20, 22, 1, 1, 0, c_red, c_green, c_blue,
                            c_white, 1);
        gpu_set_texrepeat(true);
        draw_sprite_tiled_ext(spr, 0, 3, 3, 0.5, 0.5, c_aqua, 1);
        gpu_set_texrepeat(false);
        // Follows several draws that may run unblended. At alpha 0.6 it has to mix with what is
        // below, so blending left switched off would change the pixels.
        draw_sprite_ext(spr, 0, 10, 10, 1, 1, 0, c_white, 0.6);  // blended
        surface_reset_target();
        auto px = surface_read_pixels(target, 0, 0, 48, 40);
        surface_free(target);
        sprite_delete(spr);
        return px;
    };
    const auto drawn = frame(false);
    EXPECT_EQ(frame(true), drawn);
}

// A picture read from a file knows whether it is opaque too: an opaque one drawn over a whole
// surface makes it opaque (then copied), one with a translucent pixel does not.
TEST_F(DirectCopy, PicturesFromFilesKnowWhetherTheyAreOpaque) {
    // 254 is the closest alpha to opaque that is not opaque, and it is given to one pixel only, so
    // a check that rounds or samples would miss it.
    for (const int alpha : {255, 254}) {
        std::vector<std::uint8_t> rgba(16 * 12 * 4);
        for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<std::uint8_t>(i * 7);
        // The pattern above also fills the alpha bytes, so they are set to 255 afterwards; the
        // first pixel's alpha is then replaced with the value under test.
        for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
        rgba[3] = static_cast<std::uint8_t>(alpha);
        // The process id keeps test programs running at the same time from writing to the same
        // file.
        const std::string path = "/tmp/direct_copy_" + std::to_string(getpid()) + ".png";
        ASSERT_TRUE(image_write_png(path, 16, 12, rgba));
        const int spr = sprite_add(path, 1, 0, 0);
        ASSERT_GT(spr, 0);
        auto frame = [&](bool copies, long long& copied) {
            draw_set_direct_copies(copies);
            // The surface gets its opacity from the sprite drawn into it, so this follows the
            // whole chain: the file's pixels, the sprite, the surface, and the choice to copy.
            const int s = surface_of(spr), target = surface_create(30, 30);
            surface_set_target(target);
            draw_clear_alpha(c_blue, 1);
            draw_stats_reset();
            draw_surface(s, 7, 9);
            surface_reset_target();
            copied = draw_stats().copies;
            auto px = surface_read_pixels(target, 0, 0, 30, 30);
            surface_free(s);
            surface_free(target);
            return px;
        };
        long long on = 0, off = 0;
        const auto drawn = frame(false, off);
        EXPECT_EQ(frame(true, on), drawn) << alpha;
        EXPECT_EQ(on > 0, alpha == 255) << alpha;
        sprite_delete(spr);
        unlink(path.c_str());
    }
}

}  // namespace
