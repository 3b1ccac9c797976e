#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/scaling.h"

namespace {

struct ScaleCase {
    double mode;
    double w, h;    // source size
    double dw, dh;  // display size
    double iw, ih;  // initial display size
    double x, y;    // expected factors
};

const ScaleCase scale_cases[] = {
    // a 960x720 sprite on a 1920x1080 display
    {scale_none, 960, 720, 1920, 1080, 1920, 1080, 1, 1},
    {scale_fill, 960, 720, 1920, 1080, 1920, 1080, 2, 2},
    {scale_fit_width, 960, 720, 1920, 1080, 1920, 1080, 2, 2},
    {scale_fit_height, 960, 720, 1920, 1080, 1920, 1080, 1.5, 1.5},
    {scale_stretch, 960, 720, 1920, 1080, 1920, 1080, 2, 1.5},
    {scale_stretch_width, 960, 720, 1920, 1080, 1920, 1080, 2, 1},
    {scale_stretch_height, 960, 720, 1920, 1080, 1920, 1080, 1, 1.5},
    // relative modes after the window grew taller at the same display width; the sprite size
    // does not matter
    {scale_relative, 960, 720, 1280, 960, 1280, 720, 4.0 / 3, 4.0 / 3},
    {scale_relative_width, 10, 10, 1280, 960, 1280, 720, 1, 1},
    {scale_relative_height, 3000, 5, 1280, 960, 1280, 720, 4.0 / 3, 4.0 / 3},
    // modes out of range: below 1 is none, above 8 is relative height
    {-4, 960, 720, 1920, 1080, 1920, 1080, 1, 1},
    {0.5, 960, 720, 1920, 1080, 1920, 1080, 1, 1},
    {12, 960, 720, 1280, 960, 1280, 720, 4.0 / 3, 4.0 / 3},
    {8.5, 960, 720, 1280, 960, 1280, 720, 4.0 / 3, 4.0 / 3},
    // an attachment fitted to its character: display and initial size are the body sprite's
    {scale_relative, 40, 40, 300, 500, 300, 500, 1, 1},
    // a text with no surface yet fits as 1x1
    {scale_stretch, 1, 1, 1920, 1080, 1920, 1080, 1920, 1080},
    // a missing sprite (size 0) and a zero initial display size never divide by zero
    {scale_fill, 0, 0, 1920, 1080, 1920, 1080, 1, 1},
    {scale_stretch_height, 64, 0, 1920, 1080, 1920, 1080, 1, 1},
    {scale_relative, 960, 720, 1920, 1080, 0, 0, 1, 1},
    {scale_relative_height, 960, 720, 1920, 1080, 1920, 0, 1, 1},
};

TEST(Scaling, ModeTable) {
    for (const ScaleCase& c : scale_cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " source " << c.w << "x" << c.h);
        ScaleFactors f = scale_factors(c.mode, c.w, c.h, c.dw, c.dh, c.iw, c.ih);
        EXPECT_NEAR(f.x, c.x, 1e-9);
        EXPECT_NEAR(f.y, c.y, 1e-9);
        EXPECT_TRUE(std::isfinite(f.x) && std::isfinite(f.y));
    }
}

}  // namespace

#include "engine/core/engine_object.h"
#include "platform/draw.h"
#include "tests/support/harness.h"

namespace {

struct ScaleStory : EngineObject {
    void on_create() override { tavelo_object_init(); }
};

TEST(Scaling, RowSourceIsTheSpriteOrTheTextSurface) {
    plat::test::Harness h;
    h.room<ScaleStory>();
    ASSERT_TRUE(h.start());
    ScaleStory* e = h.first<ScaleStory>();
    ASSERT_NE(e, nullptr);
    const int spr = plat::sprite_add_solid(960, 720, colour_white, 1);
    auto row_of = [](plat::Handle t, plat::Value sprite) {
        const int r = plat::grid_height(t);
        plat::grid_resize(t, plat::grid_width(t), r + 1);
        plat::grid_set(t, ent_sprite, r, sprite);
        plat::grid_set(t, text_surf, r, -1);
        return r;
    };
    const int scene = row_of(e->ds_scene, spr);
    const int prompt = row_of(e->ds_prompt, value_none);  // a prompt without an auto sprite
    const int text = row_of(e->ds_text, spr);              // texts measure their surface only
    auto factors = [&](plat::Handle t, int r, int mode) {
        plat::with_instance(e, [&] { sys_scale_init(t, r, 1920, 1080, 1920, 1080, mode); });
        return ScaleFactors{plat::grid_get(t, ent_offset_xscale, r).num(),
                            plat::grid_get(t, ent_offset_yscale, r).num()};
    };
    ScaleFactors f = factors(e->ds_scene, scene, scale_fill);
    EXPECT_EQ(f.x, 2);
    EXPECT_EQ(f.y, 2);
    f = factors(e->ds_prompt, prompt, scale_fill);
    EXPECT_EQ(f.x, 1);
    EXPECT_EQ(f.y, 1);
    f = factors(e->ds_text, text, scale_stretch);
    EXPECT_EQ(f.x, 1920);
    EXPECT_EQ(f.y, 1080);
    const int surf = plat::surface_create(480, 360);
    plat::grid_set(e->ds_text, text_surf, text, surf);
    f = factors(e->ds_text, text, scale_fill);
    EXPECT_EQ(f.x, 4);
    plat::surface_free(surf);
}

}  // namespace
