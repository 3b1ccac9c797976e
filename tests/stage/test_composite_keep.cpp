// Composites kept while unchanged: a story of three characters played twice, composites kept and
// composed every frame, draws the same pixels in every frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/config.h"
#include "engine/core/constants.h"
#include "engine/entity/speech.h"
#include "engine/motion/keyframes/animations.h"
#include "engine/motion/transition.h"
#include "engine/stage/attachment.h"
#include "engine/stage/character.h"
#include "engine/stage/compositor.h"
#include "engine/tavelo.h"
#include "platform/draw.h"
#include "platform/script.h"
#include "tests/core/story_fixture.h"

namespace {

using plat::Value;

constexpr int red = 0x0000FF, green = 0x00FF00, blue = 0xFF0000;

// A strip of frames, each one colour, with a dark mark so that frames differ in shape too, and
// a top row at `edge_alpha`.
int strip(int w, int h, const std::vector<int>& colours, int edge_alpha = 128) {
    const int n = int(colours.size());
    std::vector<std::uint8_t> p(size_t(w * n * h * 4));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w * n; ++x) {
            const int f = x / w, c = (x % w == f % w && y < h / 2) ? 0x202020 : colours[size_t(f)];
            std::uint8_t* q = &p[size_t((y * w * n + x) * 4)];
            q[0] = c & 0xFF, q[1] = (c >> 8) & 0xFF, q[2] = (c >> 16) & 0xFF;
            q[3] = static_cast<std::uint8_t>(y == 0 ? edge_alpha : 255);
        }
    return plat::sprite_add_from_pixels(p.data(), w * n, h, n, 0, 0);
}

struct Frames {
    std::vector<std::uint64_t> hashes;  // of the drawn stage region, one a frame
    long long quads = 0;                // sent while drawing
    long long copies = 0;               // draws done as direct copies of pixels
};

std::uint64_t hash_of(const std::vector<std::uint8_t>& px) {
    std::uint64_t h = 1469598103934665603ull;
    for (std::uint8_t b : px) h = (h ^ b) * 1099511628211ull;
    return h;
}

class CompositeKeep : public StoryTest {
protected:
    void TearDown() override {
        sys_char_composite_keep(true);
        plat::draw_set_direct_copies(true);
        StoryTest::TearDown();
    }

    // Plays the story from a fresh start for `frames` frames at 60 frames per second, drawing
    // every frame with the render level and highlight of the frame.
    int body_edge = 128;  // the alpha of the bodies' top row

    Frames play(bool keep, int frames) {
        h.reset();
        global = Config{};
        plat::RunOptions o = options();
        o.dt = 1.0 / 60;
        o.window_width = 420, o.window_height = 120;  // a small frame: the stage region alone
        h = std::make_unique<plat::test::Harness>(o);
        plat::test::object<Story>("obj_story");
        sys_char_composite_keep(keep);
        const int body = strip(40, 60, {red}, body_edge);
        const int body2 = strip(40, 60, {green, blue}, body_edge);  // turns with the frames
        const int idle = strip(10, 10, {red, green, blue});
        const int talk = strip(10, 10, {blue, colour_white});
        const int hat = strip(30, 12, {blue});
        const int pin = strip(8, 8, {colour_white});
        const int still = strip(10, 10, {green});
        const Value fade(plat::script_ref(trans_fade));
        Story::script = [=] {
            if (tavelo_event()) {
                for (auto [name, b, face, x] :
                     {std::tuple{"a", body, idle, 20.0}, {"b", body2, idle, 120.0},
                      {"c", body, still, 220.0}})
                    tavelo_char_create_ext(name, b, face, talk, 0, 0, x, 20, 0, 15, 10,
                                           value_none, 0, 0.4, fade, 0.2, 0);
                tavelo_attach_create("a", "hat", hat, 5, -4, 5, fade, 0.2);
                tavelo_attach_create("a", "pin", pin, 16, 30, -1, value_none, 0);
                story::wait(0.6);
            }
            if (tavelo_event()) {
                sys_anim_speech("a", 1, 1);
                tavelo_attach_modify_pos("a", "pin", 24, 40, -1, 1.5, 30, 0.3);
                story::wait(0.6);
            }
            if (tavelo_event()) {
                sys_anim_speech("a", 0, 0);
                sys_anim_speech("b", 1, 1);
                tavelo_attach_modify_style("a", "hat", red, green, blue, colour_white, 0.5, 0.3);
                tavelo_attach_create("c", "bow", pin, 4, 44, -2, fade, 0.3);
                story::wait(0.6);
            }
            if (tavelo_event()) {
                sys_anim_speech("b", 0, 0);
                tavelo_attach_destroy("a", "hat", fade, 0.2);
                tavelo_attach_anim_start("a", "pin", Value(plat::script_ref(anim_bob)), 0.5, 1, 0);
                story::wait(0.6);
            }
            if (tavelo_event()) {
                // Nothing of c changes but its composite, cleared by the resize of the replace.
                tavelo_char_replace("c", body, still, talk, -1, -1, 0, 0.3);
                story::wait(100);
            }
        };
        plat::add_startup_hook(boot_config);
        h->room<Story>("rm_test", 420, 120);
        h->start();
        Story* e = h->first<Story>();
        const int screen = plat::surface_create(420, 120);
        Frames out;
        for (int f = 0; f < frames; ++f) {
            h->run(1);
            if (f == 50) {  // b's composite is lost
                const int b = plat::grid_find_row(e->ds_character, ent_id, Value("b"));
                plat::surface_free(plat::grid_get(e->ds_character, char_surf, b).as_int());
            }
            const int level = f >= 120 && f < 140 ? renderlevel_reduced
                              : f >= 140 && f < 160 ? renderlevel_legacy
                                                    : renderlevel_full;
            const double highlight = f >= 95 && f < 105 ? 0 : 1;
            global.tavelo_renderlevel = level;
            plat::draw_stats_reset();
            plat::surface_set_target(screen);
            plat::draw_clear_alpha(0x303030, 1);
            plat::with_instance(e, [highlight] { tavelo_object_draw(0, 0, 1, highlight); });
            plat::surface_reset_target();
            out.quads += plat::draw_stats().quads;
            out.copies += plat::draw_stats().copies;
            out.hashes.push_back(hash_of(plat::surface_read_pixels(screen, 0, 0, 420, 120)));
        }
        global.tavelo_renderlevel = renderlevel_full;
        return out;
    }
};

TEST_F(CompositeKeep, KeptCompositesDrawTheSamePixelsAsComposingEveryFrame) {
    constexpr int frames = 200;
    const Frames fresh = play(false, frames);
    const Frames kept = play(true, frames);
    ASSERT_EQ(kept.hashes.size(), fresh.hashes.size());
    for (int f = 0; f < frames; ++f) ASSERT_EQ(kept.hashes[f], fresh.hashes[f]) << "frame " << f;
    // The stretch changes enough to show: most frames differ from the one before.
    int changed = 0;
    for (int f = 1; f < frames; ++f) changed += fresh.hashes[f] != fresh.hashes[f - 1];
    EXPECT_GT(changed, frames / 3);
    // And the kept composites were kept: far fewer quads went out.
    EXPECT_LT(kept.quads, fresh.quads * 9 / 10);
}

// Opaque bodies make opaque composites, put on the stage as copies of their pixels while
// untinted at whole pixels: the same pixels as drawing them, in every frame.
TEST_F(CompositeKeep, OpaqueCompositesCopiedDrawTheSamePixelsAsDrawn) {
    constexpr int frames = 200;
    body_edge = 255;
    plat::draw_set_direct_copies(false);
    const Frames drawn = play(true, frames);
    plat::draw_set_direct_copies(true);
    const Frames copied = play(true, frames);
    ASSERT_EQ(copied.hashes.size(), drawn.hashes.size());
    for (int f = 0; f < frames; ++f) ASSERT_EQ(copied.hashes[f], drawn.hashes[f]) << "frame " << f;
    EXPECT_EQ(drawn.copies, 0);
    EXPECT_GT(copied.copies, frames);
}

}  // namespace
