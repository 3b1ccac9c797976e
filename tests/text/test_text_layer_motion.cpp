// Animations, deformations and shaders on every kind of the text layer, read back from the drawn
// frame at render levels 0 and 1.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/engine_object.h"
#include "engine/motion/keyframe.h"
#include "engine/text/dialogue.h"
#include "engine/text/label.h"
#include "engine/text/prompt.h"
#include "engine/text/text_layer_motion.h"
#include "engine/text/textbox.h"
#include "platform/script.h"
#include "platform/shader.h"
#include "tests/text/dialogue_fixture.h"

namespace {

using namespace dialogue_test;
using plat::Value;

constexpr int blue = 0xFF0000;

// Two equal keyframes: the entity stands 40 pixels to the right for as long as it loops.
plat::Value anim_right(plat::ScriptArgs) {
    // The script writes its values into the engine object, and each keyframe() that returns true
    // opens the block for one keyframe.
    EngineObject* e = sys_engine();
    if (keyframe()) e->anim_x = 40;
    // With 40 at both ends every point between them is 40 too, so the checks need not know how far
    // the animation has run.
    if (keyframe()) e->anim_x = 40;
    return {};
}

// The same by the mesh: every point 40 pixels to the right.
plat::Value def_right(plat::ScriptArgs) {
    EngineObject* e = sys_engine();
    // Each keyframe fills the whole mesh, since points left at their own values would stretch the
    // image instead of shifting it.
    for (int k = 0; k < 2; ++k)
        if (keyframe())
            for (auto& column : e->def_xpoint)
                for (double& x : column) x = 40;
    return {};
}

// The version directive has to be the first line of a GLSL ES 3.00 source, so the raw string
// starts with it and not with a line break.
const std::string amount_vs = R"(#version 300 es
in vec2 in_Position;
in vec2 in_TexCoord;
in vec4 in_Colour;
uniform mat4 u_Matrix;
void main() { gl_Position = u_Matrix * vec4(in_Position, 0.0, 1.0); })";
// The texture is ignored and the amount becomes the red channel: amount 1 paints the whole quad
// pure red and amount 0 paints it black, so the frame itself shows the amount.
const std::string amount_fs = R"(#version 300 es
precision highp float;
uniform float in_Amount;
out vec4 out_Colour;
void main() { out_Colour = vec4(in_Amount, 0.0, 0.0, 1.0); })";

// One kind of the text layer: how a story makes a blue entity "k" at (20, 20) and its six
// motion actions.
struct Kind {
    const char* name;
    // Labels and texts ignore the sprite and write "MMMM" in the same blue, so one pixel count
    // serves all four kinds.
    std::function<void(int sprite)> create;
    // Default arguments do not pass through a function pointer, so calls made by way of this table
    // must give every argument.
    void (*anim_start)(const Value&, const Value&, double, double, double, double);
    void (*deform_start)(const Value&, const Value&, double, double, double, double);
    void (*shader_start)(const Value&, const Value&, double, double);
};

// Looked up by name on every call, so the font is added only when it is not there yet.
int mono_font() {
    const int f = plat::font_find("t_mono");
    return f > 0 ? f : plat::font_add(plat::font_system_path("mono"), 16, "t_mono");
}

// The lambdas put off mono_font() and the creates until a test runs; this table itself is built
// before main, when no engine is up.
const Kind kinds[] = {
    {"textbox", [](int spr) { tavelo_textbox_create("k", spr, 20, 20, 0, value_none, 0); },
     tavelo_textbox_anim_start, tavelo_textbox_deform_start, tavelo_textbox_shader_start},
    {"prompt",
     [](int spr) {
         tavelo_prompt_create_ext("k", id_all, spr, value_none, value_none, 0, 0, 20, 20, 0,
                                  value_none, value_none, 0, 0);
     },
     tavelo_prompt_anim_start, tavelo_prompt_deform_start, tavelo_prompt_shader_start},
    {"label",
     [](int) {
         tavelo_label_create("k", "MMMM", 20, 20, 0, 600, mono_font(), blue, value_none, 0);
     },
     tavelo_label_anim_start, tavelo_label_deform_start, tavelo_label_shader_start},
    {"text",
     [](int) {
         tavelo_text_create("k", "", "MMMM", 20, 20, 0, 600, mono_font(), blue, value_none, 0);
     },
     tavelo_text_anim_start, tavelo_text_deform_start, tavelo_text_shader_start},
};

class TextLayerMotion : public DialogueTest {
protected:
    // Speed 0 types the text kind at once, so its glyphs are there to be counted after two steps.
    void SetUp() override {
        DialogueTest::SetUp();
        speed = 0;
    }
    // Pixels of the frame in the rectangle that are mostly blue, or mostly red.
    int count(int x0, int y0, int w, int hgt, bool red) const {
        // Pixels that are neither clearly blue nor clearly red count for nothing: a glyph edge at
        // half strength, with blue at 128, is left out of both counts.
        int n = 0;
        for (int x = x0; x < x0 + w; ++x)
            for (int y = y0; y < y0 + hgt; ++y) {
                const Rgb c = at(x, y);
                n += red ? (c.r > 200 && c.b < 60) : (c.b > 200 && c.r < 60);
            }
        return n;
    }
    // Plays a create followed by `motion` in one event at the render level, then one more step.
    void show(const Kind& k, int level, const std::function<void()>& motion) {
        // The level goes through a static member, so the event's lambda can read it without
        // capturing the fixture. It is set before the create, so create and motion run at the same
        // level.
        global_level = level;
        const int spr = plat::sprite_add_solid(32, 32, blue, 1);
        play({[&k, spr, motion] {
            global.tavelo_renderlevel = global_level;
            // The motion needs the row that the create adds, so this order matters.
            k.create(spr);
            motion();
        }},
             2);
    }
    // Runs the fixture's own cycle by hand, so one test can start many combinations from a new
    // engine. The test object itself lives on, which is why event_after has to be emptied here.
    void fresh() {
        TearDown();
        SetUp();
        event_after.clear();
    }
    static inline int global_level = 0;
};

TEST_F(TextLayerMotion, AnAnimationAndADeformationMoveEveryKindAtLevelsZeroAndOne) {
    // The first combination uses the engine that the test framework has just set up; the later
    // ones, of 16 in all, build their own.
    bool first = true;
    for (const Kind& k : kinds)
        for (int level : {renderlevel_full, renderlevel_reduced})
            for (bool deform : {false, true}) {
                SCOPED_TRACE(std::string(k.name) + (deform ? " deform" : " anim") + " level " +
                             std::to_string(level));
                if (!first) fresh();
                first = false;
                show(k, level, [&k, deform] {
                    const Value script =
                        Value(plat::script_ref(deform ? def_right : anim_right));
                    (deform ? k.deform_start : k.anim_start)("k", script, 1, 1, 0, 0);
                });
                // A 32 pixel entity moved by 40 covers x 60 to 91. Columns 20 to 57 must therefore
                // be empty, which also shows that no copy stays at the old place.
                EXPECT_EQ(count(20, 20, 38, 30, false), 0);
                // The bound is low because glyphs fill far less of the rectangle than a solid
                // sprite does.
                EXPECT_GT(count(62, 20, 36, 30, false), 20);
            }
}

TEST_F(TextLayerMotion, AShaderDrawsEveryKindAtLevelZeroAndIsRefusedAtLevelOne) {
    // Counts on over all combinations, so each shader gets a name of its own.
    static int runs = 0;
    bool first = true;
    for (const Kind& k : kinds)
        for (int level : {renderlevel_full, renderlevel_reduced}) {
            SCOPED_TRACE(std::string(k.name) + " level " + std::to_string(level));
            if (!first) fresh();
            first = false;
            // Static, so the lambda can use it without a capture and the checks after the run can
            // still read it.
            static int sh = -1;
            show(k, level, [&k] {
                if (sh < 0 || !plat::shader_is_compiled(sh))
                    sh = plat::shader_add(amount_vs, amount_fs,
                                          "sh_text_layer_" + std::to_string(++runs));
                // With a duration of 0 the amount is 1 from the start.
                k.shader_start("k", sh, 0, 0);
            });
            // Each combination creates a single entity, so the first grid that has a row is the
            // one to read, and the text grid is what remains.
            const plat::Handle t = plat::grid_exists(e->ds_textbox) &&
                                           plat::grid_height(e->ds_textbox) > 0
                                       ? e->ds_textbox
                                   : plat::grid_height(e->ds_prompt) > 0 ? e->ds_prompt
                                   : plat::grid_height(e->ds_label) > 0  ? e->ds_label
                                                                         : e->ds_text;
            if (level == renderlevel_full) {
                EXPECT_EQ(row(t, "k").num(ent_shader_amount), 1);
                // The shader colours the whole quad, not just the glyphs, so labels and texts also
                // pass 100 of the 512 pixels.
                EXPECT_GT(count(20, 20, 32, 16, true), 100);
                EXPECT_EQ(count(20, 20, 32, 16, false), 0);
            } else {
                // A refused start leaves no shader in the row, and the entity is drawn in its
                // plain blue.
                EXPECT_EQ(row(t, "k").num(ent_shader), -1);
                EXPECT_EQ(count(20, 20, 32, 16, true), 0);
                EXPECT_GT(count(20, 20, 32, 16, false), 20);
            }
            // The next combination tears the engine down, so this handle must not be taken for a
            // usable shader there.
            sh = -1;
        }
}

}  // namespace

namespace {

TEST_F(TextLayerMotion, AnUnusableShaderStartLeavesTheShaderInPlaceAlone) {
    static int runs = 0;
    int sh = -1;
    const int spr = plat::sprite_add_solid(32, 32, blue, 1);
    play({[&] {
              if (sh < 0)
                  sh = plat::shader_add(amount_vs, amount_fs,
                                        "sh_kept_" + std::to_string(++runs));
              tavelo_textbox_create("k", spr, 20, 20, 0, value_none, 0);
              tavelo_textbox_shader_start("k", sh, 0);
          },
          [] {
              // A shader of -1 is refused before it touches the row, and its 2 s do not hold the
              // event.
              tavelo_textbox_shader_start("k", -1, 2);
              story::wait(0.5);
          }},
         4);
    // Only the 0.5 s wait counts, two steps of a quarter second; a 2 s shader start would have
    // kept the event well past step 3.
    EXPECT_EQ(left_at(1), 3);
    const TableRow r = row(e->ds_textbox, "k");
    EXPECT_EQ(r.num(ent_shader), sh);
    // Still the full amount of the first start, so the refused one began no new fade.
    EXPECT_EQ(r.num(ent_shader_amount), 1);
    EXPECT_GT(count(20, 20, 32, 16, true), 100);
}

}  // namespace
