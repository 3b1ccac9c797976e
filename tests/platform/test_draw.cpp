// Drawing read back from the pixels it leaves: placement, the alpha rule, surfaces, texture
// repeat, triangle lists, blends and batching.
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/image.h"
#include "platform/runtime.h"
#include "platform/window.h"
#include "tests/platform/gl_fixture.h"

using namespace plat;
using tavelo_test::GlFixture;

namespace {

using Px = std::array<int, 4>;

bool near(const Px& a, const Px& b, int tol = 2) {
    for (int k = 0; k < 4; ++k)
        if (std::abs(a[k] - b[k]) > tol) return false;
    return true;
}

std::string str(const Px& p) {
    return "(" + std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]) +
           "," + std::to_string(p[3]) + ")";
}

// Index of the strongest of r, g, b, or -1 when none stands out.
int dominant(const Px& p) {
    for (int k = 0; k < 3; ++k) {
        bool ok = p[k] > 180;
        for (int j = 0; j < 3; ++j)
            if (j != k && p[j] > 90) ok = false;
        if (ok) return k;
    }
    return -1;
}

}  // namespace

class Draw : public GlFixture {};

TEST_F(Draw, GeneralPartDrawRotatesAboutItsCornerWithCornerColours) {
    int spr = solid(4, 2, {255, 255, 255, 255});
    // A 90 degree turn counter-clockwise on screen about (20, 20), doubled: the source's right
    // edge points up, its bottom edge to the right. It covers x 20..23, y 12..19.
    draw_sprite_general(spr, 0, 0, 0, 4, 2, 20, 20, 2, 2, 90, c_red, c_green, c_blue, c_white, 1);
    EXPECT_EQ(dominant(px(20, 19)), 0) << str(px(20, 19));  // top-left corner: red
    EXPECT_EQ(dominant(px(20, 12)), 1) << str(px(20, 12));  // top-right corner: green
    EXPECT_EQ(dominant(px(23, 12)), 2) << str(px(23, 12));  // bottom-right corner: blue
    Px w = px(23, 19);                                       // bottom-left corner: white
    EXPECT_GT(w[0], 180);
    EXPECT_GT(w[1], 180);
    for (auto [x, y] : {std::pair{19, 15}, {24, 15}, {22, 11}, {22, 20}})
        EXPECT_TRUE(near(px(x, y), {0, 0, 0, 255})) << x << "," << y << " " << str(px(x, y));
    sprite_delete(spr);
}

TEST_F(Draw, SourceRectanglePastTheFrameIsCutWithoutRepeat) {
    int spr = solid(4, 4, {0, 255, 0, 255});
    // Asks for 8x8 from (-2, -2): only the frame's 4x4 lands, at 12..15.
    draw_sprite_general(spr, 0, -2, -2, 8, 8, 10, 10, 1, 1, 0, c_white, c_white, c_white, c_white, 5);
    EXPECT_TRUE(near(px(12, 12), {0, 255, 0, 255}));
    EXPECT_TRUE(near(px(15, 15), {0, 255, 0, 255}));
    EXPECT_TRUE(near(px(11, 12), {0, 0, 0, 255}));
    EXPECT_TRUE(near(px(16, 15), {0, 0, 0, 255}));
    sprite_delete(spr);
}

TEST_F(Draw, SpriteOriginScaleMirrorAndWhiteForMinusOne) {
    int spr = solid(4, 4, {255, 0, 0, 255});
    sprite_set_offset(spr, 2, 2);
    // Mirrored in x about the origin: still covers 8..11 around x = 10.
    draw_sprite_ext(spr, 0, 10, 10, -1, 1, 0, c_white, 1);
    EXPECT_TRUE(near(px(8, 8), {255, 0, 0, 255}));
    EXPECT_TRUE(near(px(11, 11), {255, 0, 0, 255}));
    EXPECT_TRUE(near(px(12, 10), {0, 0, 0, 255}));
    // Only the low 24 bits of a colour count: -1 blends as white.
    int white = solid(2, 2, {255, 255, 255, 255});
    draw_sprite_ext(white, 0, 30, 30, 1, 1, 0, -1, 1);
    EXPECT_TRUE(near(px(30, 30), {255, 255, 255, 255}));
    sprite_delete(spr);
    sprite_delete(white);
}

TEST_F(Draw, SurfaceHoldingACopyDrawsLikeTheImage) {
    // Translucent pixels are where a wrong alpha rule shows.
    const std::uint8_t img[] = {255, 0, 0, 128, 0, 255, 0, 64, 40, 80, 200, 255, 0, 0, 0, 0};
    int spr = sprite_add_from_pixels(img, 4, 1, 1, 0, 0);
    for (double alpha : {1.0, 0.5}) {
        draw_clear(make_colour_rgb(100, 120, 140));
        draw_sprite_ext(spr, 0, 0, 0, 1, 1, 0, c_white, alpha);
        std::vector<Px> direct;
        for (int x = 0; x < 4; ++x) direct.push_back(px(x, 0));

        int s = surface_create(4, 1);
        ASSERT_TRUE(surface_set_target(s));
        draw_sprite(spr, 0, 0, 0);
        surface_reset_target();
        draw_clear(make_colour_rgb(100, 120, 140));
        draw_surface_ext(s, 0, 0, 1, 1, 0, c_white, alpha);
        for (int x = 0; x < 4; ++x)
            EXPECT_TRUE(near(px(x, 0), direct[x])) << "alpha " << alpha << " x " << x << ": "
                                                    << str(px(x, 0)) << " vs " << str(direct[x]);
        surface_free(s);
    }
    sprite_delete(spr);
}

TEST_F(Draw, SurfacesAreLostFreedAndNeverReused) {
    int a = surface_create(8, 8), b = surface_create(4, 4);
    ASSERT_TRUE(surface_exists(a));
    ASSERT_TRUE(surface_exists(b));
    EXPECT_EQ(surface_get_width(a), 8);
    Texture ta = surface_get_texture(a);
    surfaces_mark_lost();
    EXPECT_FALSE(surface_exists(a));
    EXPECT_FALSE(surface_exists(b));
    EXPECT_FALSE(texture_exists(ta));
    EXPECT_TRUE(surface_exists(application_surface()));
    EXPECT_FALSE(surface_set_target(a));
    draw_surface(a, 0, 0);  // harmless
    EXPECT_EQ(surface_get_width(a), 0);
    int c = surface_create(2, 2);
    EXPECT_GT(c, b);
    surface_free(c);
    EXPECT_FALSE(surface_exists(c));
    // Losing surfaces while one is the target returns drawing to the application surface.
    int d = surface_create(2, 2);
    surface_set_target(d);
    surfaces_mark_lost();
    EXPECT_EQ(surface_get_target(), application_surface());
    EXPECT_EQ(surface_create(0, 5), -1);
}

TEST_F(Draw, NewAndResizedSurfacesAreTransparent) {
    int s = surface_create(4, 4);
    EXPECT_TRUE(near(px(1, 1, s), {0, 0, 0, 0}));
    surface_set_target(s);
    draw_clear_alpha(c_red, 0.5);
    surface_reset_target();
    EXPECT_TRUE(near(px(1, 1, s), {128, 0, 0, 128}));  // stored premultiplied
    ASSERT_TRUE(surface_resize(s, 6, 3));
    EXPECT_EQ(surface_get_width(s), 6);
    EXPECT_EQ(surface_get_height(s), 3);
    EXPECT_TRUE(near(px(5, 2, s), {0, 0, 0, 0}));
    surface_free(s);
}

// A surface's GL storage waits for its first use as a target or source; what it shows is the
// same as a surface stored at once.
TEST_F(Draw, SurfaceStorageWaitsForTheFirstUse) {
    auto stored = [] { return draw_stats().surfaces_stored; };
    // Made, resized, asked about, copied unseen into an unseen surface and freed: nothing stored.
    const long long none = stored();
    int a = surface_create(6, 4), b = surface_create(6, 4);
    EXPECT_TRUE(surface_resize(a, 8, 5));
    EXPECT_TRUE(surface_exists(a));
    EXPECT_EQ(surface_get_width(a), 8);
    EXPECT_EQ(surface_get_height(a), 5);
    EXPECT_TRUE(texture_exists(surface_get_texture(a)));
    EXPECT_EQ(texture_get_width(surface_get_texture(a)), 8);
    surface_copy(b, 0, 0, a);
    surface_free(a);
    surface_free(b);
    EXPECT_EQ(stored(), none);

    const int red = surface_create(4, 4);
    surface_set_target(red);
    draw_clear(c_red);
    surface_reset_target();
    struct Use {
        const char* name;
        std::function<void(int)> use;
        Px shows;  // pixel (1, 1) of the surface after the use
    };
    const std::vector<Use> uses = {
        {"target", [](int s) { surface_set_target(s); surface_reset_target(); }, {0, 0, 0, 0}},
        {"drawn", [](int s) { draw_surface(s, 0, 0); }, {0, 0, 0, 0}},
        {"copied into", [red](int s) { surface_copy(s, 0, 0, red); }, {255, 0, 0, 255}},
        {"read back", [](int s) { surface_read_pixels(s, 0, 0, 1, 1); }, {0, 0, 0, 0}},
    };
    for (const Use& u : uses) {
        const int s = surface_create(4, 4);
        const long long before = stored();
        u.use(s);
        u.use(s);
        EXPECT_EQ(stored(), before + 1) << u.name;
        EXPECT_TRUE(near(px(1, 1, s), u.shows)) << u.name << ": " << str(px(1, 1, s));
        surface_free(s);
    }
    EXPECT_TRUE(near(px(1, 1), {0, 0, 0, 255}));  // the unseen surface drew nothing

    // An unseen source copied into a drawn surface clears the rectangle, as a transparent
    // surface would, without being stored itself.
    const int unseen = surface_create(2, 2);
    const long long before = stored();
    surface_copy(red, 1, 1, unseen);
    EXPECT_EQ(stored(), before);
    EXPECT_TRUE(near(px(1, 1, red), {0, 0, 0, 0}));
    EXPECT_TRUE(near(px(2, 2, red), {0, 0, 0, 0}));
    EXPECT_TRUE(near(px(0, 0, red), {255, 0, 0, 255}));
    EXPECT_TRUE(near(px(3, 3, red), {255, 0, 0, 255}));
    surface_free(unseen);
    surface_free(red);
}

TEST_F(Draw, TargetStackNestsAndCopiesTheFrameDrawnSoFar) {
    int a = surface_create(4, 4), b = surface_create(4, 4);
    surface_set_target(a);
    surface_set_target(b);
    EXPECT_EQ(surface_get_target(), b);
    draw_clear(c_blue);
    surface_reset_target();
    EXPECT_EQ(surface_get_target(), a);
    draw_clear(c_green);
    surface_reset_target();
    EXPECT_EQ(surface_get_target(), application_surface());
    surface_reset_target();  // popping past the bottom does nothing
    EXPECT_EQ(surface_get_target(), application_surface());
    EXPECT_TRUE(near(px(0, 0, a), {0, 255, 0, 255}));
    EXPECT_TRUE(near(px(0, 0, b), {0, 0, 255, 255}));

    // Mid-draw: what the application surface holds so far is copied, the draw goes on.
    draw_set_colour(c_red);
    draw_rectangle(0, 0, 1, 1, false);
    surface_copy(a, 1, 1, application_surface());
    draw_rectangle(2, 2, 3, 3, false);
    EXPECT_TRUE(near(px(0, 0, a), {0, 255, 0, 255}));  // outside the copy
    EXPECT_TRUE(near(px(1, 1, a), {255, 0, 0, 255}));
    EXPECT_TRUE(near(px(3, 3, a), {0, 0, 0, 255}));     // drawn after the copy
    // A copy within one surface that overlaps itself.
    surface_copy_part(a, 0, 0, a, 1, 1, 3, 3);
    EXPECT_TRUE(near(px(0, 0, a), {255, 0, 0, 255}));
    surface_free(a);
    surface_free(b);
}

// A 3x2 picture of six different colours, as a surface and as frame 1 of a sprite strip.
struct RepeatCase {
    const char* what;
    bool surface;
};

class DrawRepeat : public GlFixture, public ::testing::WithParamInterface<RepeatCase> {};

TEST_P(DrawRepeat, TextureRepeatTilesThePictureExactly) {
    const Px pattern[2][3] = {{{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}},
                              {{255, 255, 0, 255}, {0, 255, 255, 255}, {255, 0, 255, 255}}};
    std::vector<std::uint8_t> strip(6 * 2 * 4, 255);  // frame 0 white, frame 1 the pattern
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            for (int k = 0; k < 4; ++k) strip[(y * 6 + 3 + x) * 4 + k] = static_cast<std::uint8_t>(pattern[y][x][k]);
    int spr = sprite_add_from_pixels(strip.data(), 6, 2, 2, 0, 0);
    int s = -1;
    if (GetParam().surface) {
        s = surface_create(3, 2);
        surface_set_target(s);
        draw_sprite(spr, 1, 0, 0);
        surface_reset_target();
    }
    auto draw = [&](double left, double top, double w, double h, double x, double y) {
        if (s >= 0)
            draw_surface_general(s, left, top, w, h, x, y, 1, 1, 0, c_white, c_white, c_white, c_white, 1);
        else
            draw_sprite_general(spr, 1, left, top, w, h, x, y, 1, 1, 0, c_white, c_white, c_white, c_white, 1);
    };
    gpu_set_texrepeat(true);
    draw(1, 0, 9, 4, 10, 10);  // starts one pixel into the picture
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 9; ++i)
            ASSERT_TRUE(near(px(10 + i, 10 + j), pattern[j % 2][(i + 1) % 3]))
                << GetParam().what << " at " << i << "," << j << ": " << str(px(10 + i, 10 + j));
    EXPECT_TRUE(near(px(19, 10), {0, 0, 0, 255}));
    gpu_set_texrepeat(false);
    draw(0, 0, 9, 4, 30, 30);  // without repeat only the picture itself
    EXPECT_TRUE(near(px(32, 31), pattern[1][2]));
    EXPECT_TRUE(near(px(33, 30), {0, 0, 0, 255}));
    EXPECT_TRUE(near(px(30, 32), {0, 0, 0, 255}));
    if (s >= 0) surface_free(s);
    sprite_delete(spr);
}

INSTANTIATE_TEST_SUITE_P(Pictures, DrawRepeat,
                         ::testing::Values(RepeatCase{"surface", true}, RepeatCase{"strip frame", false}),
                         [](const auto& info) { return info.param.surface ? "Surface" : "StripFrame"; });

TEST_F(Draw, TiledDrawCoversTheTargetFromTheOriginsAnchor) {
    const Px pattern[2][3] = {{{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}},
                              {{255, 255, 0, 255}, {0, 255, 255, 255}, {255, 0, 255, 255}}};
    // The 3x2 pattern as a one-frame sprite and as frame 1 of a strip (white frame 0).
    std::vector<std::uint8_t> one(3 * 2 * 4), strip(6 * 2 * 4, 255);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            for (int k = 0; k < 4; ++k) {
                one[(y * 3 + x) * 4 + k] = static_cast<std::uint8_t>(pattern[y][x][k]);
                strip[(y * 6 + 3 + x) * 4 + k] = static_cast<std::uint8_t>(pattern[y][x][k]);
            }
    const int single = sprite_add_from_pixels(one.data(), 3, 2, 1, 1, 0);
    const int frames = sprite_add_from_pixels(strip.data(), 6, 2, 2, 1, 0);
    struct Case {
        const char* what;
        int spr, frame;
        double xscale;
    };
    const Case cases[] = {{"one frame", single, 0, 1},
                          {"strip frame", frames, 1, 1},
                          {"one frame mirrored", single, 0, -1},
                          {"strip frame mirrored", frames, 1, -1}};
    const int target = surface_create(8, 5);
    for (const Case& c : cases) {
        surface_set_target(target);
        draw_clear_alpha(c_black, 0);
        draw_sprite_tiled_ext(c.spr, c.frame, 5, 1, c.xscale, 1, c_white, 1);
        surface_reset_target();
        // The origin (1, 0) of one tile lands on (5, 1); mirrored tiles run right to left.
        const int ax = c.xscale > 0 ? 4 : 6;
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 8; ++x) {
                int i = ((x - ax) % 3 + 3) % 3, j = ((y - 1) % 2 + 2) % 2;
                if (c.xscale < 0) i = 2 - i;
                ASSERT_TRUE(near(px(x, y, target), pattern[j][i]))
                    << c.what << " at " << x << "," << y << ": " << str(px(x, y, target));
            }
    }
    // Over a region only, anchored at its top-left corner whatever the origin.
    surface_set_target(target);
    draw_clear_alpha(c_black, 0);
    draw_sprite_tiled_area(single, 0, 2, 1, 6, 3);
    surface_reset_target();
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool inside = x >= 2 && x < 6 && y >= 1 && y < 3;
            const Px want = inside ? pattern[y - 1][(x - 2) % 3] : Px{0, 0, 0, 0};
            ASSERT_TRUE(near(px(x, y, target), want)) << "area at " << x << "," << y << ": " << str(px(x, y, target));
        }
    surface_free(target);
    // A one-pixel tile over a large target still covers all of it.
    const int dot = solid(1, 1, {0, 255, 0, 255});
    const int big = surface_create(600, 600);
    surface_set_target(big);
    draw_sprite_tiled(dot, 0, 0, 0);
    surface_reset_target();
    for (auto [x, y] : {std::pair{0, 0}, {599, 0}, {300, 300}, {0, 599}, {599, 599}})
        EXPECT_TRUE(near(px(x, y, big), {0, 255, 0, 255})) << x << "," << y << " " << str(px(x, y, big));
    surface_free(big);
    sprite_delete(dot);
    sprite_delete(single);
    sprite_delete(frames);
}

TEST_F(Draw, TriangleListMapsItsTextureOverTheFrameOrSurface) {
    // Frame 1 of a strip holds four quadrant colours; frame 0 is white and must not show.
    std::vector<std::uint8_t> strip(4 * 2 * 4, 255);
    const Px quad[2][2] = {{{255, 0, 0, 255}, {0, 255, 0, 255}}, {{0, 0, 255, 255}, {255, 255, 0, 255}}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            for (int k = 0; k < 4; ++k) strip[(y * 4 + 2 + x) * 4 + k] = static_cast<std::uint8_t>(quad[y][x][k]);
    int spr = sprite_add_from_pixels(strip.data(), 4, 2, 2, 0, 0);
    int s = surface_create(2, 2);
    surface_set_target(s);
    draw_sprite(spr, 1, 0, 0);
    surface_reset_target();
    for (Texture tex : {sprite_get_texture(spr, 1), surface_get_texture(s)}) {
        draw_clear(c_black);
        draw_primitive_begin_texture(tex);
        draw_vertex_texture(8, 8, 0, 0);
        draw_vertex_texture(24, 8, 1, 0);
        draw_vertex_texture(8, 24, 0, 1);
        draw_vertex_texture(8, 24, 0, 1);
        draw_vertex_texture(24, 8, 1, 0);
        draw_vertex_texture(24, 24, 1, 1);
        draw_primitive_end();
        EXPECT_TRUE(near(px(9, 9), quad[0][0])) << str(px(9, 9));
        EXPECT_TRUE(near(px(22, 9), quad[0][1])) << str(px(22, 9));
        EXPECT_TRUE(near(px(9, 22), quad[1][0])) << str(px(9, 22));
        EXPECT_TRUE(near(px(22, 22), quad[1][1])) << str(px(22, 22));
        EXPECT_TRUE(near(px(24, 16), {0, 0, 0, 255}));
    }
    // One alpha for the whole list.
    draw_clear(c_black);
    draw_set_alpha(0.5);
    draw_primitive_begin_texture(sprite_get_texture(spr, 1));
    draw_vertex_texture(0, 0, 0, 0);
    draw_vertex_texture(8, 0, 1, 0);
    draw_vertex_texture(0, 8, 0, 1);
    draw_primitive_end();
    EXPECT_TRUE(near(px(1, 1), {128, 0, 0, 255}));
    surface_free(s);
    sprite_delete(spr);
}

TEST_F(Draw, FilteredFrameEdgesStayInsideTheirFrame) {
    std::vector<std::uint8_t> strip;
    for (int y = 0; y < 2; ++y)
        for (Px c : {Px{255, 0, 0, 255}, Px{255, 0, 0, 255}, Px{0, 255, 0, 255}, Px{0, 255, 0, 255},
                     Px{0, 0, 255, 255}, Px{0, 0, 255, 255}})
            for (int k = 0; k < 4; ++k) strip.push_back(static_cast<std::uint8_t>(c[k]));
    int spr = sprite_add_from_pixels(strip.data(), 6, 2, 3, 0, 0);
    gpu_set_texfilter(true);
    draw_sprite_stretched(spr, 1, 0, 0, 16, 16);
    gpu_set_texfilter(false);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) ASSERT_TRUE(near(px(x, y), {0, 255, 0, 255}, 3)) << x << "," << y << str(px(x, y));
    sprite_delete(spr);
}

TEST_F(Draw, BlendModes) {
    // The compositor's pair: destination colour with inverse source alpha darkens.
    draw_clear(make_colour_rgb(200, 200, 200));
    gpu_set_blendmode_ext(bm_dest_colour, bm_inv_src_alpha);
    draw_set_colour(make_colour_rgb(128, 128, 128));
    draw_rectangle(0, 0, 3, 3, false);
    draw_set_alpha(0.5);
    draw_rectangle(4, 0, 7, 3, false);
    EXPECT_EQ(gpu_get_blendmode(), -1);
    EXPECT_TRUE(near(px(1, 1), {100, 100, 100, 255})) << str(px(1, 1));
    EXPECT_TRUE(near(px(5, 1), {150, 150, 150, 255})) << str(px(5, 1));
    // On a transparent surface it leaves the transparent pixels transparent.
    int s = surface_create(2, 2);
    surface_set_target(s);
    draw_rectangle(0, 0, 1, 1, false);
    surface_reset_target();
    EXPECT_TRUE(near(px(0, 0, s), {0, 0, 0, 0})) << str(px(0, 0, s));
    surface_free(s);
    // The character darkening: an overlay cleared to black at 0.66, stretched over a
    // half-transparent composite at drawing alpha 1, keeps its alpha and leaves 34 % of its colour.
    gpu_set_blendmode(bm_normal);
    int comp = surface_create(2, 2), overlay = surface_create(32, 32);
    surface_set_target(overlay);
    draw_clear_alpha(c_black, 0.66);
    surface_reset_target();
    surface_set_target(comp);
    draw_clear_alpha(make_colour_rgb(200, 100, 0), 0.5);  // premultiplied: 100, 50, 0, 128
    gpu_set_blendmode_ext(bm_dest_colour, bm_inv_src_alpha);
    draw_set_alpha(1);
    draw_surface_stretched(overlay, 0, 0, 2, 2);
    surface_reset_target();
    EXPECT_TRUE(near(px(1, 1, comp), {34, 17, 0, 128})) << str(px(1, 1, comp));
    surface_free(comp);
    surface_free(overlay);

    gpu_set_blendmode(bm_add);
    draw_set_alpha(1);
    draw_clear(make_colour_rgb(100, 0, 50));
    draw_set_colour(make_colour_rgb(100, 100, 250));
    draw_rectangle(0, 0, 1, 1, false);
    EXPECT_TRUE(near(px(0, 0), {200, 100, 255, 255})) << str(px(0, 0));
    gpu_set_blendmode(bm_normal);
    draw_set_alpha(0.25);
    draw_set_colour(c_white);
    draw_rectangle(0, 0, 1, 1, false);
    EXPECT_TRUE(near(px(0, 0), {214, 139, 255, 255})) << str(px(0, 0));
}

TEST_F(Draw, RectanglesLinesAndArrows) {
    draw_set_colour(c_white);
    draw_rectangle(10, 10, 14, 13, true);
    for (auto [x, y] : {std::pair{10, 10}, {14, 10}, {14, 13}, {10, 13}, {12, 10}, {10, 12}})
        EXPECT_TRUE(near(px(x, y), {255, 255, 255, 255})) << x << "," << y;
    EXPECT_TRUE(near(px(12, 12), {0, 0, 0, 255}));  // hollow
    EXPECT_TRUE(near(px(15, 13), {0, 0, 0, 255}));
    draw_rectangle(23, 23, 20, 20, false);  // corners in either order
    EXPECT_TRUE(near(px(21, 21), {255, 255, 255, 255}));
    EXPECT_TRUE(near(px(23, 23), {255, 255, 255, 255}));
    draw_line_width(30, 40, 50, 40, 3);  // pixel row 40 and one either side
    EXPECT_TRUE(near(px(40, 39), {255, 255, 255, 255}));
    EXPECT_TRUE(near(px(40, 41), {255, 255, 255, 255}));
    EXPECT_TRUE(near(px(40, 43), {0, 0, 0, 255}));
    draw_arrow(5, 55, 40, 55, 12);
    EXPECT_TRUE(near(px(20, 55), {255, 255, 255, 255}));
    EXPECT_TRUE(near(px(33, 53), {255, 255, 255, 255}));  // the head is wider than the shaft
    draw_circle(50, 20, 6, false);
    EXPECT_TRUE(near(px(50, 20), {255, 255, 255, 255}));
    EXPECT_TRUE(near(px(50, 28), {0, 0, 0, 255}));
}

TEST_F(Draw, SharedTextureDrawsGoOutInOneCall) {
    int a = solid(2, 2, {255, 0, 0, 255}), b = solid(2, 2, {0, 255, 0, 255});
    draw_flush();
    draw_stats_reset();
    for (int i = 0; i < 300; ++i) draw_sprite(a, 0, i % 60, i / 60);
    draw_flush();
    EXPECT_EQ(draw_stats().batches, 1);
    EXPECT_EQ(draw_stats().quads, 300);
    draw_stats_reset();
    for (int i = 0; i < 100; ++i) draw_sprite(i % 2 ? a : b, 0, i % 60, 10);
    draw_flush();
    EXPECT_EQ(draw_stats().batches, 100);  // alternating textures: each change flushes
    draw_stats_reset();
    draw_set_batching(false);
    for (int i = 0; i < 20; ++i) draw_sprite(a, 0, i, 20);
    draw_set_batching(true);
    EXPECT_EQ(draw_stats().batches, 20);
    sprite_delete(a);
    sprite_delete(b);
}

TEST_F(Draw, SpritesByNumberAndName) {
    std::vector<std::uint8_t> strip(12 * 3 * 4, 200);
    int spr = sprite_add_from_pixels(strip.data(), 12, 3, 4, 1, 2, "spr_strip");
    EXPECT_GE(spr, 1);
    EXPECT_TRUE(sprite_exists(spr));
    EXPECT_EQ(sprite_find("spr_strip"), spr);
    EXPECT_EQ(sprite_find("nothing"), -1);
    EXPECT_EQ(sprite_get_name(spr), "spr_strip");
    EXPECT_EQ(sprite_get_number(spr), 4);
    EXPECT_EQ(sprite_get_width(spr), 3);
    EXPECT_EQ(sprite_get_height(spr), 3);
    EXPECT_EQ(sprite_get_xoffset(spr), 1);
    EXPECT_EQ(sprite_get_yoffset(spr), 2);
    EXPECT_EQ(sprite_get_texture(spr, 5), sprite_get_texture(spr, 1));  // frames wrap
    EXPECT_EQ(sprite_get_texture(spr, -1), sprite_get_texture(spr, 3));
    EXPECT_FALSE(sprite_exists(0));
    sprite_delete(spr);
    EXPECT_FALSE(sprite_exists(spr));
    EXPECT_EQ(sprite_find("spr_strip"), -1);
    EXPECT_EQ(sprite_add("/nonexistent/none.png", 1, 0, 0), -1);
}

TEST_F(Draw, SpriteFilesAndScreenshotsRoundTrip) {
    const std::string path = ::testing::TempDir() + "draw_strip_" + std::to_string(::getpid()) + ".png";
    std::vector<std::uint8_t> strip = {255, 0, 0, 255, 0, 0, 255, 128};  // two frames of 1x1
    ASSERT_TRUE(image_write_png(path, 2, 1, strip));
    int spr = sprite_add(path, 2, 0, 0, "from_file");
    ASSERT_GE(spr, 1);
    EXPECT_EQ(sprite_get_width(spr), 1);
    draw_sprite_stretched(spr, 0, 0, 0, 4, 4);
    draw_sprite_stretched(spr, 1, 4, 0, 4, 4);

    const std::string shot = ::testing::TempDir() + "draw_frame_" + std::to_string(::getpid()) + ".png";
    ASSERT_TRUE(internal::gfx_save_frame_png(shot));
    int w = 0, h = 0;
    std::vector<std::uint8_t> back;
    ASSERT_TRUE(image_read(shot, w, h, back));
    EXPECT_EQ(w, app_w);
    EXPECT_EQ(h, app_h);
    EXPECT_EQ((Px{back[0], back[1], back[2], back[3]}), (Px{255, 0, 0, 255}));
    std::size_t i = 5 * 4;  // frame 1 at half alpha over black
    EXPECT_TRUE(near({back[i], back[i + 1], back[i + 2], back[i + 3]}, {0, 0, 128, 255}));

    // A surface is written with straight alpha.
    int s = surface_create(1, 1);
    surface_set_target(s);
    draw_sprite(spr, 1, 0, 0);
    surface_reset_target();
    ASSERT_TRUE(surface_save_png(s, shot));
    ASSERT_TRUE(image_read(shot, w, h, back));
    EXPECT_TRUE(near({back[0], back[1], back[2], back[3]}, {0, 0, 255, 128}));
    EXPECT_FALSE(surface_save_png(-5, shot));
    surface_free(s);
    sprite_delete(spr);
    std::remove(path.c_str());
    std::remove(shot.c_str());
}

// A sprite file's header is read when it is added and its pixels when it is first drawn, so a
// start reads only the pictures it shows; the pixels are those of the same strip added from
// memory, also across a closed and reopened context.
TEST_F(Draw, SpriteFilesAreDecodedWhenFirstDrawn) {
    const std::string path = ::testing::TempDir() + "draw_lazy_" + std::to_string(::getpid()) + ".png";
    // Three 2x2 frames: red, green at half alpha, blue with a transparent corner.
    std::vector<std::uint8_t> strip(6 * 2 * 4);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 6; ++x) {
            std::uint8_t* q = &strip[static_cast<std::size_t>((y * 6 + x) * 4)];
            const int f = x / 2;
            q[f] = 255;
            q[3] = f == 1 ? 128 : (f == 2 && x == 5 && y == 1) ? 0 : 255;
        }
    ASSERT_TRUE(image_write_png(path, 6, 2, strip));
    const int file = sprite_add(path, 3, 1, 1, "lazy");
    const int memory = sprite_add_from_pixels(strip.data(), 6, 2, 3, 1, 1);
    const int ahead = sprite_add(path, 3, 1, 1);  // decoded ahead, on a thread of its own
    sprite_prefetch(ahead);
    sprite_prefetch(ahead);  // once is enough
    sprite_prefetch(memory);  // nothing to read
    sprite_prefetch(-3);
    ASSERT_GE(file, 1);
    EXPECT_EQ(sprite_get_width(file), 2);
    EXPECT_EQ(sprite_get_height(file), 2);
    EXPECT_EQ(sprite_get_number(file), 3);
    EXPECT_EQ(sprite_get_xoffset(file), 1);

    SDL_Window* win = SDL_GL_GetCurrentWindow();
    ASSERT_NE(win, nullptr);
    internal::gfx_close();  // not drawn yet: the file is still to be read
    ASSERT_TRUE(internal::gfx_open(win, app_w, app_h));
    draw_clear(c_black);
    for (int f = 0; f < 3; ++f) {
        draw_sprite_ext(file, f, 1 + 8 * f, 1, 2, 2, 0, c_white, 1);
        draw_sprite_ext(memory, f, 1 + 8 * f, 9, 2, 2, 0, c_white, 1);
        draw_sprite_ext(ahead, f, 1 + 8 * f, 17, 2, 2, 0, c_white, 1);
    }
    for (int x = 0; x < 24; ++x)
        for (int y = 0; y < 4; ++y) {
            EXPECT_EQ(px(x, y), px(x, y + 8)) << x << "," << y;
            EXPECT_EQ(px(x, y + 16), px(x, y + 8)) << x << "," << y;
        }
    EXPECT_TRUE(near(px(9, 1), {0, 128, 0, 255})) << str(px(9, 1));

    // A single frame is premultiplied where the decoder left it: the same pixels, at every
    // alpha, as the picture added from memory.
    const std::string one_path = ::testing::TempDir() + "draw_one_" + std::to_string(::getpid()) + ".png";
    std::vector<std::uint8_t> one;
    for (int a : {0, 1, 64, 127, 128, 200, 254, 255})
        one.insert(one.end(), {std::uint8_t(255), std::uint8_t(a), std::uint8_t(33), std::uint8_t(a)});
    ASSERT_TRUE(image_write_png(one_path, 4, 2, one));
    const int one_file = sprite_add(one_path, 1, 0, 0);
    const int one_memory = sprite_add_from_pixels(one.data(), 4, 2, 1, 0, 0);
    const int one_ahead = sprite_add(one_path, 1, 0, 0);
    sprite_prefetch(one_ahead);
    const int dropped = sprite_add(one_path, 1, 0, 0);
    sprite_prefetch(dropped);
    sprite_delete(dropped);  // while (or after) its picture is decoded
    draw_clear(c_black);
    draw_sprite(one_file, 0, 0, 16);
    draw_sprite(one_memory, 0, 8, 16);
    draw_sprite(one_ahead, 0, 16, 16);
    for (int x = 0; x < 4; ++x)
        for (int y = 16; y < 18; ++y) {
            EXPECT_EQ(px(x, y), px(x + 8, y)) << x << "," << y;
            EXPECT_EQ(px(x + 16, y), px(x + 8, y)) << x << "," << y;
        }
    EXPECT_EQ(px(3, 17), (Px{255, 255, 33, 255}));
    EXPECT_EQ(px(0, 16), (Px{0, 0, 0, 255}));
    for (int spr : {one_file, one_memory, one_ahead}) sprite_delete(spr);
    std::remove(one_path.c_str());

    // A file that is no longer the picture its header gave draws nothing.
    const int changed = sprite_add(path, 1, 0, 0);
    ASSERT_TRUE(image_write_png(path, 1, 1, {255, 255, 255, 255}));
    draw_clear(c_black);
    draw_sprite(changed, 0, 0, 0);
    EXPECT_EQ(px(0, 0), (Px{0, 0, 0, 255}));
    EXPECT_EQ(sprite_add("/nonexistent/none.png", 1, 0, 0), -1);
    for (int spr : {file, memory, ahead, changed}) sprite_delete(spr);
    std::remove(path.c_str());
}

TEST_F(Draw, ColourHelpers) {
    EXPECT_EQ(make_colour_rgb(1, 2, 3), 0x030201);
    EXPECT_EQ(make_colour_rgb(300, -4, 255), 0xFF00FF);
    EXPECT_EQ(colour_get_red(0x123456), 0x56);
    EXPECT_EQ(colour_get_green(0x123456), 0x34);
    EXPECT_EQ(colour_get_blue(-1), 0xFF);
    EXPECT_EQ(merge_colour(c_black, c_white, 0.5), make_colour_rgb(128, 128, 128));
    EXPECT_EQ(merge_colour(make_colour_rgb(200, 0, 100), make_colour_rgb(0, 200, 100), 0.25),
              make_colour_rgb(150, 50, 100));
    EXPECT_EQ(merge_colour(c_red, c_blue, 2), c_blue);  // amount clamped
}

TEST_F(Draw, ParticleBurstLivesAFewFramesThenDies) {
    particles_clear();
    particle_burst(32, 32, pt_spark, c_yellow);
    EXPECT_GT(particle_count(), 10);
    for (int kind : {pt_star, pt_smoke, pt_firework, 99}) particle_burst(32, 32, kind, c_white);
    internal::gfx_frame_begin(c_black);
    internal::gfx_overlay_begin();  // the particles move and are drawn at the end of the draw
    bool lit = false;
    for (int y = 20; y < 44 && !lit; ++y)
        for (int x = 20; x < 44 && !lit; ++x) lit = px(x, y)[0] > 50;
    EXPECT_TRUE(lit);
    internal::gfx_frame_end();
    for (int f = 0; f < 120; ++f) {
        internal::gfx_frame_begin(c_black);
        internal::gfx_overlay_begin();
        internal::gfx_frame_end();
    }
    EXPECT_EQ(particle_count(), 0);
}

TEST_F(Draw, SpritesOutliveTheContextSurfacesDoNot) {
    int spr = solid(2, 2, {0, 0, 255, 255});
    int s = surface_create(2, 2);
    SDL_Window* win = SDL_GL_GetCurrentWindow();
    ASSERT_NE(win, nullptr);
    internal::gfx_close();
    EXPECT_TRUE(sprite_exists(spr));
    EXPECT_FALSE(surface_exists(s));
    draw_sprite(spr, 0, 0, 0);  // harmless while closed
    int early = solid(2, 2, {0, 255, 0, 255});  // added with no context
    ASSERT_TRUE(internal::gfx_open(win, app_w, app_h));
    draw_clear(c_black);
    draw_sprite(spr, 0, 0, 0);
    draw_sprite(early, 0, 4, 0);
    EXPECT_TRUE(near(px(1, 1), {0, 0, 255, 255})) << str(px(1, 1));
    EXPECT_TRUE(near(px(5, 1), {0, 255, 0, 255})) << str(px(5, 1));
    EXPECT_GT(application_surface(), s);
    sprite_delete(spr);
    sprite_delete(early);
}

namespace {
// Draws a 2x2 room-pixel square at (40, 40) and a pixel at overlay (60, 0).
struct Painter : Instance {
    void on_draw() override {
        draw_set_colour(c_red);
        draw_rectangle(40, 40, 41, 41, false);
    }
    void on_draw_overlay() override {
        draw_set_colour(c_green);
        draw_point(60, 0);
    }
};
}  // namespace

TEST(DrawFrame, RoomThroughViewZeroThenOverlayThenTheWindow) {
    // View 0 shows 32x32 room pixels from (32, 32) on a 64x64 port: everything doubles.
    RoomDef r;
    r.name = "draw_frame_room";
    r.width = 128;
    r.height = 128;
    r.background = make_colour_rgb(0, 0, 40);
    r.views[0].visible = true;
    r.views[0].x = 32;
    r.views[0].y = 32;
    r.views[0].width = 32;
    r.views[0].height = 32;
    r.views[0].port_width = 64;
    r.views[0].port_height = 64;
    r.instances.push_back({object_register<Painter>("draw_frame_painter"), 0, 0});
    room_add(r);
    RunOptions o;
    o.headless = true;
    o.window_width = 64;
    o.window_height = 64;
    ASSERT_TRUE(runtime_start(o));
    ASSERT_TRUE(runtime_frame());
    const int app = application_surface();
    EXPECT_EQ(surface_get_width(app), 64);
    auto at = [&](int x, int y) {
        auto v = surface_read_pixels(app, x, y, 1, 1);
        return Px{v[0], v[1], v[2], v[3]};
    };
    EXPECT_TRUE(near(at(16, 16), {255, 0, 0, 255})) << str(at(16, 16));
    EXPECT_TRUE(near(at(19, 19), {255, 0, 0, 255})) << str(at(19, 19));
    EXPECT_TRUE(near(at(20, 20), {0, 0, 40, 255})) << str(at(20, 20));
    EXPECT_TRUE(near(at(15, 16), {0, 0, 40, 255})) << str(at(15, 16));
    EXPECT_TRUE(near(at(60, 0), {0, 255, 0, 255})) << str(at(60, 0));  // overlay: window-sized
    runtime_shutdown();
}
