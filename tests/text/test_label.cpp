// The label renderers on label rows laid out with the text layout.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/columns.h"
#include "engine/core/config.h"
#include "engine/text/renderers.h"
#include "platform/draw.h"
#include "tests/text/text_fixture.h"

namespace {

using namespace text_test;

// Renders label rows into an offscreen surface and checks both the grid cells the renderer
// rewrites and the pixels it leaves. label_row fills a complete row and lays out its text, draw
// runs one frame of the label layer with the engine object as the running instance, and surf reads
// the row's current text surface. The tests change the names, the event or the surface between
// draws, so the order matters: a draw can replace the handle that surf returned before.
class LabelRender : public TextFixture {
protected:
    void SetUp() override {
        TextFixture::SetUp();
        target = plat::surface_create(640, 360);
    }
    int label_row(const std::string& text, bool automatic) {
        const int r = add_row(e->ds_label);
        // Relies on the four corner colour columns being consecutive.
        for (int c = ent_anim_col1; c <= ent_anim_col1 + 3; ++c)
            plat::grid_set(e->ds_label, c, r, colour_white);
        for (int c : {ent_xscale, ent_yscale, ent_alpha, ent_trans_xscale, ent_trans_yscale,
                      ent_trans_alpha, ent_offset_xscale, ent_offset_yscale, ent_fade_alpha,
                      ent_anim_xscale, ent_anim_yscale, ent_anim_alpha})
            plat::grid_set(e->ds_label, c, r, 1);
        // -1 means no surface, script or shader, so the label takes the plain drawing path.
        for (int c : {ent_fade_surf, ent_anim_script, ent_def_script, ent_shader, ent_def_surf,
                      ent_def_fade_surf})
            plat::grid_set(e->ds_label, c, r, -1);
        plat::grid_set(e->ds_label, ent_id, r, "l");
        plat::grid_set(e->ds_label, text_linebreak, r, 1000);
        const int s = lay(e->ds_label, r, text, 1000, text);
        plat::grid_set(e->ds_label, ent_width, r, plat::surface_get_width(s));
        plat::grid_set(e->ds_label, ent_height, r, plat::surface_get_height(s));
        plat::grid_set(e->ds_label, label_auto, r, automatic ? 1 : 0);
        // Stamped with the current event, because a later event number makes the renderer lay an
        // automatic label out again.
        plat::grid_set(e->ds_label, label_auto_event, r, e->event_current);
        return r;
    }
    void draw() {
        plat::surface_set_target(target);
        plat::draw_clear_alpha(0, 1);
        plat::with_instance(e, [] { sys_layer_draw_label(); });
        plat::surface_reset_target();
    }
    int surf(int r) { return int(num(e->ds_label, r, text_surf)); }
    int target = -1;
};

TEST_F(LabelRender, AnAutomaticLabelFollowsTheSpeakerNamesAndTheEvent) {
    e->text_label_auto = "";
    const int r = label_row("", true);
    draw();
    // Read after the first draw, which may still rebuild the row; only the second draw must leave
    // the handle alone.
    const int blank = surf(r);
    draw();
    EXPECT_EQ(surf(r), blank);  // a blank names text is not laid out again every frame
    e->text_label_auto = "Amarel / Mimi";
    draw();
    EXPECT_EQ(str(e->ds_label, r, text_source), "Amarel / Mimi");
    EXPECT_EQ(num(e->ds_label, r, label_auto), 1);
    EXPECT_EQ(num(e->ds_label, r, ent_width), plat::surface_get_width(surf(r)));
    // The joined names are 6 + 3 + 4 = 13 glyphs; the tolerance covers the extra advance and the
    // whole-pixel size of a laid-out surface.
    EXPECT_NEAR(num(e->ds_label, r, ent_width), 13 * adv, adv);
    const int shown = surf(r);
    draw();
    EXPECT_EQ(surf(r), shown);
    e->event_current += 1;  // same names, next event: laid out again
    draw();
    EXPECT_NE(surf(r), shown);
    EXPECT_EQ(num(e->ds_label, r, label_auto_event), e->event_current);
}

TEST_F(LabelRender, ALostSurfaceIsRebuiltAndSizesTheLabel) {
    const int r = label_row("Bob", false);
    plat::grid_set(e->ds_label, ent_width, r, 1);  // stale size
    // The row keeps the dead handle, so the renderer has to notice that the surface behind it is
    // gone.
    plat::surface_free(surf(r));
    draw();
    ASSERT_TRUE(plat::surface_exists(surf(r)));
    EXPECT_EQ(num(e->ds_label, r, ent_width), plat::surface_get_width(surf(r)));
    EXPECT_EQ(num(e->ds_label, r, ent_height), plat::surface_get_height(surf(r)));
    EXPECT_EQ(str(e->ds_label, r, text_source), "Bob");
    int ink = 0;
    // Scans the area of three glyphs on one line. White on cleared black makes the low colour byte
    // enough to tell ink from background.
    for (int x = 0; x < 3 * int(adv); ++x)
        for (int y = 0; y < int(wh); ++y)
            ink += (plat::surface_getpixel(target, x, y) & 0xFF) > 100;
    EXPECT_GT(ink, 0);  // typed whole in the same frame
}

TEST_F(LabelRender, ALabelRebuiltWhileTheEngineIsPausedShowsAtOnce) {
    // A lost surface, and an automatic label laid out anew for changed names, both under the
    // engine pause (the backlog shown): each is typed whole in that frame.
    const int lost = label_row("Bob", false);
    e->text_label_auto = "Amarel";
    const int names = label_row("Amarel", true);
    // Moved down to y 100 so that the ink of each label can be counted separately.
    plat::grid_set(e->ds_label, ent_y, names, 100);
    global.tavelo_pause = 1;
    plat::surface_free(surf(lost));
    e->text_label_auto = "Amarel / Mimi";
    draw();
    for (int r : {lost, names}) {
        ASSERT_TRUE(plat::surface_exists(surf(r)));
        EXPECT_EQ(num(e->ds_label, r, text_char_index), num(e->ds_label, r, text_char_count));
    }
    EXPECT_EQ(str(e->ds_label, names, text_source), "Amarel / Mimi");
    auto ink = [&](int y0) {
        int n = 0;
        for (int x = 0; x < 3 * int(adv); ++x)
            for (int y = y0; y < y0 + int(wh); ++y)
                n += (plat::surface_getpixel(target, x, y) & 0xFF) > 100;
        return n;
    };
    EXPECT_GT(ink(0), 0);
    EXPECT_GT(ink(100), 0);
}

}  // namespace
