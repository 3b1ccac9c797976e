// The character renderer: composites read back from each character's composite surface, the
// stage read back from a display-sized surface into which the engine object's draw runs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/scaling.h"
#include "engine/core/table_row.h"
#include "engine/core/utilities.h"
#include "engine/motion/deform.h"
#include "engine/stage/compositor.h"
#include "engine/stage/renderers.h"
#include "engine/entity/entity_ops.h"
#include "engine/entity/speech.h"
#include "engine/tavelo.h"
#include "platform/draw.h"
#include "platform/shader.h"
#include "tests/core/story_fixture.h"

namespace {

using plat::Value;

constexpr int red = 0x0000FF, green = 0x00FF00, blue = 0xFF0000;

struct Px {
    int r, g, b, a;
};
Px px(std::uint32_t p) {
    return {int(p & 0xFF), int((p >> 8) & 0xFF), int((p >> 16) & 0xFF), int(p >> 24)};
}

class Compositor : public StoryTest {
protected:
    // 60 frames per second, so that one frame is one sixtieth of a second for the darkening.
    void SetUp() override {
        StoryTest::SetUp();
        h.reset();
        plat::RunOptions o = options();
        o.dt = 1.0 / 60;
        h = std::make_unique<plat::test::Harness>(o);
        plat::test::object<Story>("obj_story");
        plat::test::object<OtherStory>("obj_other");
    }
    void TearDown() override {
        global.tavelo_renderlevel = renderlevel_full;
        StoryTest::TearDown();
    }
    // Runs the story's calls in event 0 for one step.
    void setup(std::function<void()> ev) {
        Story::script = [ev] {
            if (tavelo_event()) {
                ev();
                story::wait(1000);
            }
        };
        e = start();
        ASSERT_NE(e, nullptr);
        run_to(1);
        surf = plat::surface_create(int(global.display_width), int(global.display_height));
    }
    // The whole draw of the engine object into the screen surface.
    void draw(double highlight = 1, int level = renderlevel_full) {
        global.tavelo_renderlevel = level;
        plat::surface_set_target(surf);
        plat::draw_clear_alpha(0, 1);
        plat::with_instance(e, [highlight] { tavelo_object_draw(0, 0, 1, highlight); });
        plat::surface_reset_target();
    }
    TableRow row(const std::string& name) {
        return {e->ds_character, plat::grid_find_row(e->ds_character, ent_id, Value(name))};
    }
    Px comp(const std::string& name, int x, int y) {
        return px(plat::surface_getpixel(row(name).get(char_surf).as_int(), x, y));
    }
    Px screen(int x, int y) { return px(plat::surface_getpixel(surf, x, y)); }
    static int solid(int w, int h, int colour) { return plat::sprite_add_solid(w, h, colour, 1); }
    // A strip of frames, each one colour.
    static int strip(int w, int h, std::vector<int> colours) {
        const int n = int(colours.size());
        std::vector<std::uint8_t> p(size_t(w * n * h * 4));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w * n; ++x) {
                const int c = colours[size_t(x / w)];
                std::uint8_t* q = &p[size_t((y * w * n + x) * 4)];
                q[0] = c & 0xFF, q[1] = (c >> 8) & 0xFF, q[2] = (c >> 16) & 0xFF, q[3] = 255;
            }
        return plat::sprite_add_from_pixels(p.data(), w * n, h, n, 0, 0);
    }
    // An attachment row at rest in the character's table.
    void attach(const std::string& name, const std::string& id, int spr, double x, double y,
                double z) {
        const plat::Handle t = row(name).get(char_attachments).as_int();
        const TableRow a{t, sys_grid_append(t)};
        a.set(ent_id, id);
        a.set(ent_sprite, spr);
        a.set(ent_width, plat::sprite_get_width(spr));
        a.set(ent_height, plat::sprite_get_height(spr));
        a.set(ent_x, x);
        a.set(ent_y, y);
        a.set(ent_z, z);
        for (int c : {ent_xscale, ent_yscale, ent_alpha, ent_fade_alpha, ent_offset_xscale,
                      ent_offset_yscale, ent_trans_xscale, ent_trans_yscale, ent_trans_alpha})
            a.set(c, 1);
        for (int c : {ent_col1, ent_col2, ent_col3, ent_col4}) a.set(c, colour_white);
        for (int c : {ent_fade_sprite, ent_shader, ent_anim_script, ent_def_script,
                      ent_def_points, ent_def_surf, ent_def_fade_surf})
            a.set(c, -1);
        sys_grid_sort_depth(t);
    }
    void create(const std::string& name, int body, int idle, int talk, double fx, double fy,
                double flip = 0) {
        tavelo_char_create(name, body, idle, talk, 100, 50, 1, fx, fy, flip, value_none, 0);
    }

    Story* e = nullptr;
    int surf = -1;
};

TEST_F(Compositor, AttachmentsAtPositiveDepthLieBehindTheBodyTheRestInFront) {
    const int body = solid(40, 20, red);
    const int face = solid(8, 8, green);
    setup([&] {
        create("a", body, face, value_none, 10, 5);
        create("b", body, value_none, value_none, 0, 0);
        create("c", body, value_none, value_none, 0, 0);
    });
    attach("a", "back", solid(40, 20, blue), 0, 0, 5);
    attach("a", "mid", solid(8, 8, colour_white), 14, 5, 0);  // half over the face
    attach("a", "front", solid(4, 4, 0), 20, 5, -5);         // over the mid one
    attach("b", "p3", solid(40, 20, blue), 0, 0, 3);
    attach("b", "p1", solid(40, 20, green), 0, 0, 1);
    draw();
    EXPECT_EQ(comp("a", 2, 2).r, 255);        // body over the z 5 attachment
    EXPECT_EQ(comp("a", 11, 6).g, 255);       // face over the body
    EXPECT_EQ(comp("a", 16, 10).b, 255);      // the z 0 attachment over the face
    EXPECT_EQ(comp("a", 21, 6).r, 0);         // the z -5 one over the z 0 one
    EXPECT_EQ(comp("a", 21, 6).a, 255);
    EXPECT_EQ(comp("b", 5, 5).r, 255);        // both positive: behind the body
    EXPECT_EQ(comp("b", 5, 5).b, 0);
    EXPECT_EQ(comp("c", 5, 5).r, 255);        // no attachments: body only
    // The attachment's drawn geometry is in body-image pixels.
    EXPECT_EQ(row("a").num(ent_drawn_x), 100);
    const TableRow mid{row("a").get(char_attachments).as_int(), 1};
    EXPECT_EQ(mid.num(ent_drawn_x), 14);
    EXPECT_EQ(mid.num(ent_drawn_y), 5);
}

TEST_F(Compositor, NonSpeakersDimToNinetyPercentIn22FramesAndTheSpeakerLightsUp) {
    const int body = solid(8, 8, colour_white);
    setup([&] {
        create("a", body, value_none, value_none, 0, 0);
        create("s", body, value_none, value_none, 0, 0);
    });
    plat::with_instance(e, [] { sys_anim_speech("s", 1, 1); });
    row("s").set(char_dim, 0.5);
    std::vector<double> dims;
    for (int i = 0; i < 22; ++i) {
        draw();
        dims.push_back(row("a").num(char_dim));
    }
    EXPECT_LT(dims[20], 0.9);
    EXPECT_GE(dims[21], 0.9);
    EXPECT_NEAR(row("s").num(char_dim), 0.5 * std::pow(0.9, 22), 1e-9);
    // The value eased in a frame shows from the next: the composite of the last frame was
    // darkened by dims[20], keeping its alpha.
    const Px p = comp("a", 3, 3);
    EXPECT_NEAR(p.r, 255 * (1 - char_highlight_alpha * dims[20]), 2);
    EXPECT_EQ(p.a, 255);
    // Highlight off and the legacy level: no darkening, and the value is kept.
    draw(0);
    EXPECT_EQ(row("a").num(char_dim), dims[21]);
    EXPECT_EQ(comp("a", 3, 3).r, 255);
    draw(1, renderlevel_legacy);
    EXPECT_EQ(row("a").num(char_dim), dims[21]);
    EXPECT_EQ(comp("a", 3, 3).r, 255);
}

TEST_F(Compositor, AnOvershotDimIsClampedWhenDrawn) {
    const int body = solid(8, 8, colour_white);
    setup([&] { create("a", body, value_none, value_none, 0, 0); });
    row("a").set(char_dim, 3);  // a long frame carried it past its target
    draw();
    const Px p = comp("a", 3, 3);
    EXPECT_NEAR(p.r, 255 * (1 - char_highlight_alpha), 2);
    EXPECT_EQ(p.a, 255);
}

TEST_F(Compositor, TheIdleFacePlaysOnceHoldsItsLastFrameAndRestarts) {
    const int body = solid(16, 16, 0);
    const int idle = strip(4, 4, {red, green, blue});
    const int one = solid(4, 4, green);
    setup([&] {
        create("a", body, idle, value_none, 2, 2);
        create("b", body, one, value_none, 2, 2);
    });
    plat::with_instance(e, [] { sys_anim_speech("a", 1); });  // talking, but no talking face
    e->room_image_rate = 0.5;
    e->action_delta = 0.25;
    row("a").set(char_face_pause, 0.5);
    row("b").set(char_face_pause, 0.25);
    struct Seen {
        double frame, timer;
        int colour;
    };
    std::vector<Seen> a, b;
    for (int i = 0; i < 8; ++i) {
        draw(0);
        const Px p = comp("a", 3, 3);
        a.push_back({row("a").num(char_face_frame), row("a").num(char_face_timer),
                     p.r ? red : p.g ? green : blue});
        b.push_back({row("b").num(char_face_frame), row("b").num(char_face_timer),
                     comp("b", 3, 3).g});
    }
    // Frames 0 0 1 1 2, the hold of 0.5 s on frame 2, then frame 0 again.
    const std::vector<int> colours = {red, red, green, green, blue, blue, blue, red};
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].colour, colours[i]) << i;
    EXPECT_EQ(a[4].frame, 2);
    EXPECT_EQ(a[5].timer, 0.5);
    EXPECT_EQ(a[6].frame, 0);
    EXPECT_EQ(a[6].timer, 0);
    // A one-frame face: frame 0 always, its hold counting and restarting.
    for (size_t i = 0; i < b.size(); ++i) {
        EXPECT_EQ(b[i].frame, 0);
        EXPECT_EQ(b[i].colour, 255);
        EXPECT_EQ(b[i].timer, i % 2 == 0 ? 0.25 : 0) << i;
    }
}

TEST_F(Compositor, TheTalkingFaceFollowsTheEngineFrameCounter) {
    const int body = solid(16, 16, 0);
    const int idle = solid(4, 4, colour_white);
    const int talk = strip(4, 4, {red, green, blue});
    setup([&] { create("a", body, idle, talk, 2, 2); });
    draw();
    EXPECT_EQ(comp("a", 3, 3).g, 255);  // idle while not talking
    plat::with_instance(e, [] { sys_anim_speech("a", 1); });
    for (auto [index, want] : std::vector<std::pair<double, int>>{{0, red}, {1.5, green},
                                                                   {5, blue}}) {
        e->action_image_index = index;
        draw();
        const Px p = comp("a", 3, 3);
        EXPECT_EQ(p.r ? red : p.g ? green : blue, want) << index;
    }
}

TEST_F(Compositor, AMirroredCharacterIsComposedUnmirroredAndDrawnMirrored) {
    const int body = strip(20, 10, {red});
    const int half = solid(10, 10, blue);
    setup([&] { create("a", body, value_none, value_none, 0, 0, 1); });
    attach("a", "left", half, 0, 0, -1);
    draw();
    EXPECT_EQ(comp("a", 2, 5).b, 255);  // the attachment on the composite's left
    EXPECT_EQ(comp("a", 15, 5).r, 255);
    EXPECT_EQ(row("a").num(ent_drawn_xscale), -1);
    // Origin (0, 0) mirrored about x 100: the image spans 80..100, its left half on the right.
    EXPECT_EQ(screen(97, 55).b, 255);
    EXPECT_EQ(screen(83, 55).r, 255);
    EXPECT_EQ(screen(105, 55).r, 0);
    double w = 0;
    plat::with_instance(e, [&] { w = tavelo_get_width("a", tavelo_type_char); });
    EXPECT_LT(w, 0);
}

TEST_F(Compositor, LostCompositeAndAttachmentTableAreRemade) {
    const int body = solid(12, 6, red);
    setup([&] { create("a", body, value_none, value_none, 0, 0); });
    plat::surface_free(row("a").get(char_surf).as_int());
    plat::grid_destroy(row("a").get(char_attachments).as_int());
    draw();
    const int s = row("a").get(char_surf).as_int();
    ASSERT_TRUE(plat::surface_exists(s));
    EXPECT_EQ(plat::surface_get_width(s), 12);
    EXPECT_TRUE(plat::grid_exists(row("a").get(char_attachments).as_int()));
    EXPECT_EQ(screen(105, 52).r, 255);
    EXPECT_TRUE(plat::surface_exists(e->surf_highlight));
}

TEST_F(Compositor, DeformedCharactersAndAttachmentsAreMeshedAtLevelOneAndFrozenAtLevelTwo) {
    const int body = solid(32, 32, red);
    setup([&] {
        create("a", body, value_none, value_none, 0, 0);
        tavelo_char_deform_start("a", Value(plat::script_ref(def_wave)), 1, 1, 0);
    });
    attach("a", "pin", solid(8, 8, blue), 4, 4, -1);
    const TableRow pin{row("a").get(char_attachments).as_int(), 0};
    pin.set(ent_def_script, -1);
    plat::with_instance(e, [&] {
        sys_deform_init(pin.table, 0, Value(plat::script_ref(def_wave)), 1, 1, 0, 0);
    });
    draw(1, renderlevel_reduced);
    EXPECT_TRUE(plat::surface_exists(int(row("a").num(ent_def_surf))));
    EXPECT_TRUE(plat::surface_exists(int(pin.num(ent_def_surf))));
    EXPECT_EQ(screen(116, 66).r, 255);
    const double advanced = row("a").num(ent_def_timer), pin_advanced = pin.num(ent_def_timer);
    EXPECT_GT(advanced, 0);
    EXPECT_GT(pin_advanced, 0);
    draw(1, renderlevel_legacy);
    EXPECT_EQ(row("a").num(ent_def_timer), advanced);
    EXPECT_EQ(pin.num(ent_def_timer), pin_advanced);
    EXPECT_EQ(screen(116, 66).r, 255);  // drawn flat
}

TEST_F(Compositor, AReplaceCrossFadesTheNewCompositeUnderTheOldOne) {
    const int old_body = solid(20, 20, red);
    const int new_body = solid(30, 30, blue);
    Story::script = [&] {
        if (tavelo_event()) {
            create("a", old_body, value_none, value_none, 0, 0);
            story::wait(1000);
            if (story::step >= 2) tavelo_char_replace("a", new_body, -1, -1, -1, -1, 0, 0.1, 0);
        }
    };
    e = start();
    ASSERT_NE(e, nullptr);
    surf = plat::surface_create(int(global.display_width), int(global.display_height));
    run_to(1);
    draw(0);  // the composite holds the old body
    run_to(4);  // the replace's set-up and three frames of its 0.1 s: halfway
    ASSERT_NEAR(row("a").num(ent_fade_alpha), 0.5, 1e-6);
    const int fade = row("a").get(ent_fade_surf).as_int();
    ASSERT_TRUE(plat::surface_exists(fade));
    EXPECT_EQ(plat::surface_get_width(fade), 20);
    draw(0);
    // Blue at 0.5 on black, then the old red at 0.5 over it.
    const Px p = screen(105, 55);
    EXPECT_NEAR(p.r, 128, 3);
    EXPECT_NEAR(p.b, 64, 3);
    const Px q = screen(125, 75);  // beyond the old image: the new one only
    EXPECT_NEAR(q.r, 0, 3);
    EXPECT_NEAR(q.b, 128, 3);
}

// Mirrored characters standing on their feet (origin at the bottom right of a 20x40 body, y 100),
// each replaced at once by a 30x20 body: the simple form takes the new sprite's own origin, the
// ext form its origin codes against the new size. No replace moves a character, and each new
// body is drawn, mirrored, about her origin. Offsets are from the character's x.
TEST_F(Compositor, AReplacedBodyIsDrawnAboutTheCharactersOriginWhereSheStands) {
    struct Case {
        const char* name;
        bool ext;
        int own_x, own_y;    // the new sprite's own origin
        int blue_x, blue_y;  // a point of the new body
        int clear_x, clear_y;  // a point of the old body that the new one leaves
    };
    const Case cases[] = {
        {"simple_feet", false, 15, 20, -12, 90, 10, 70},  // spans -15..15 x 80..100
        {"simple_top_left", false, 0, 0, -15, 110, 10, 90},  // -30..0 x 100..120: below her feet
        {"ext_codes", true, 0, 0, 25, 90, 10, 70},  // 0..30 x 80..100
    };
    const int old_body = solid(20, 40, red);
    std::vector<int> bodies;
    for (const Case& c : cases) {
        bodies.push_back(solid(30, 20, blue));
        plat::sprite_set_offset(bodies.back(), c.own_x, c.own_y);
    }
    auto x_of = [](size_t i) { return 100 + 200 * int(i); };
    Story::script = [&] {
        if (!tavelo_event()) return;
        for (size_t i = 0; i < std::size(cases); ++i)
            tavelo_char_create_ext(cases[i].name, old_body, value_none, value_none, origin_end,
                                   origin_end, x_of(i), 100, 1, -1, -1, value_none, 1, 3,
                                   value_none, 0, 0);
        story::wait(1000);
        if (story::step < 2) return;
        for (size_t i = 0; i < std::size(cases); ++i) {
            const Case& c = cases[i];
            if (c.ext)
                tavelo_char_replace_ext(c.name, -1, bodies[i], -1, -1, origin_end, origin_end, -1,
                                        -1, value_none, 0, 3, 0, 0);
            else
                tavelo_char_replace(c.name, bodies[i], -1, -1, -1, -1, 0, 0, 0);
        }
    };
    e = start();
    ASSERT_NE(e, nullptr);
    surf = plat::surface_create(int(global.display_width), int(global.display_height));
    run_to(1);
    draw(0);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(screen(x_of(i) + 10, 70).r, 255);  // the old body spans 0..20 x 60..100
        EXPECT_EQ(screen(x_of(i) - 5, 70).r, 0);
    }
    run_to(3);
    draw(0);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(row(c.name).get(ent_sprite).as_int(), bodies[i]);
        EXPECT_EQ(row(c.name).num(ent_x), x_of(i));
        EXPECT_EQ(row(c.name).num(ent_y), 100);
        EXPECT_LT(row(c.name).num(ent_offset_xscale), 0);
        const Px in = screen(x_of(i) + c.blue_x, c.blue_y);
        EXPECT_EQ(in.b, 255);
        EXPECT_EQ(in.r, 0);
        const Px out = screen(x_of(i) + c.clear_x, c.clear_y);
        EXPECT_EQ(out.b, 0);
        EXPECT_EQ(out.r, 0);
    }
}

// Paints the shader amount into red.
const std::string amount_vs = R"(#version 300 es
in vec2 in_Position;
in vec2 in_TexCoord;
in vec4 in_Colour;
uniform mat4 u_Matrix;
void main() { gl_Position = u_Matrix * vec4(in_Position, 0.0, 1.0); })";
const std::string amount_fs = R"(#version 300 es
precision highp float;
uniform float in_Amount;
out vec4 out_Colour;
void main() { out_Colour = vec4(in_Amount, 0.0, 0.0, 1.0); })";

TEST_F(Compositor, AnAttachmentsShaderShadesItAloneAndOnlyAtFullLevel) {
    static int runs = 0;
    const int body = solid(20, 20, blue);
    setup([&] { create("a", body, value_none, value_none, 0, 0); });
    const int sh = plat::shader_add(amount_vs, amount_fs, "sh_attach_" + std::to_string(++runs));
    ASSERT_TRUE(plat::shader_is_compiled(sh));
    attach("a", "back", solid(20, 20, green), 0, 0, 1);  // behind, wholly covered by the body
    attach("a", "pin", solid(4, 4, green), 2, 2, -1);
    attach("a", "tail", solid(4, 4, green), 10, 10, -2);  // drawn after the shaded one
    const TableRow pin{row("a").get(char_attachments).as_int(), 1};
    ASSERT_EQ(pin.get(ent_id), Value("pin"));
    plat::with_instance(e, [&] { sys_shader_init(pin.table, pin.row, sh); });
    pin.set(ent_shader_amount, 1);
    draw(0);
    EXPECT_EQ(comp("a", 3, 3).r, 255);
    EXPECT_EQ(comp("a", 3, 3).g, 0);
    EXPECT_EQ(comp("a", 15, 15).b, 255);  // the body is unshaded
    EXPECT_EQ(comp("a", 11, 11).g, 255);  // so is the next attachment
    draw(0, renderlevel_reduced);
    EXPECT_EQ(comp("a", 3, 3).g, 255);  // no shaders below full level
}

}  // namespace
