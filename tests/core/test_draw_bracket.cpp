// The draw bracket and the layer dispatch: the order of the slots per render level (the camera
// slot first), the text-layer fade, the hover cursor and the overlay.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/debug_overlay.h"
#include "engine/core/draw_bracket.h"
#include "engine/core/engine_object.h"
#include "engine/core/events.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/window.h"
#include "tests/support/harness.h"

namespace {

// Drives the draw bracket through a story that has no events: it opens and closes the event target
// in a step and draws itself at view 0,0 with multiplier 0.5 and highlight 1. The tests replace
// renderer slots, change globals or fields of the story, run one or more frames, then read back
// what the draw called or changed. Slots and globals are shared between tests, so the fixture puts
// them back after each one.
struct DrawStory : EngineObject {
    void on_create() override { tavelo_object_init(); }
    void on_step() override {
        tavelo_event_set_target();
        tavelo_event_reset_target();
    }
    void on_draw() override { tavelo_object_draw(0, 0, 0.5, 1); }
};

class DrawBracket : public testing::Test {
protected:
    void SetUp() override {
        h.room<DrawStory>();
        sys_config_register_boot();
        ASSERT_TRUE(h.start());
        e = h.first<DrawStory>();
        ASSERT_NE(e, nullptr);
    }
    void TearDown() override {
        // The recording lambdas hold references to vectors local to a test, so a slot left in
        // place would write to a dead vector in the next test's draw.
        sys_layer_renderers_reset();
        global.tavelo_renderlevel = renderlevel_full;
        global.text_visible = 1;
        global.text_alpha = 1;
        global.debug_visible = 0;
        global.debug_stats = 0;
        global.cursor_default = cursor_arrow;
        global.cursor_pointer = cursor_hand;
    }
    // Runs only the start of the bracket, as the story, so a test can advance the fade by one step
    // per call without running a whole frame.
    void bracket(double vx = 0, double vy = 0) {
        plat::with_instance(e, [&] { sys_layer_set_target(vx, vy, 0.5); });
    }

    plat::test::Harness h;
    DrawStory* e = nullptr;
};

TEST_F(DrawBracket, DispatchOrderPerRenderLevel) {
    std::vector<std::string> calls;
    LayerRenderers& r = sys_layer_renderers();
    // The name is copied into the returned lambda because it must outlive this call; the list is
    // taken by reference so that the slots append to one sequence.
    auto rec = [&](std::string name) { return [&calls, name] { calls.push_back(name); }; };
    // For slots that take a number: the argument goes into the text, which tells the two scene
    // passes apart as scene(0) and scene(1).
    auto rec1 = [&](std::string name) {
        return [&calls, name](double a) {
            calls.push_back(name + "(" + plat::number_to_text(a) + ")");
        };
    };
    r.camera = [&calls](double x, double y) {
        calls.push_back("camera(" + plat::number_to_text(x) + "," + plat::number_to_text(y) + ")");
    };
    r.scene = rec1("scene");
    r.scene_legacy = rec1("scene_legacy");
    r.chr = rec1("char");
    r.chr_legacy = rec("char_legacy");
    r.emote = rec("emote");
    r.emote_legacy = rec("emote_legacy");
    r.perspective = rec("perspective");
    r.effect = rec("effect");
    r.textbox = rec("textbox");
    r.textbox_legacy = rec("textbox_legacy");
    r.text = rec1("text");
    r.text_legacy = rec("text_legacy");
    r.label = rec("label");
    r.label_legacy = rec("label_legacy");
    r.prompt = rec("prompt");
    r.prompt_legacy = rec("prompt_legacy");
    r.button = rec("button");
    r.button_legacy = rec("button_legacy");
    r.option = rec("option");
    r.option_legacy = rec("option_legacy");

    // The scene slot runs twice, with 0 before the characters and with 1 after the emotes, so the
    // second pass lands on top of them. The reduced level must give this same list.
    const std::vector<std::string> full = {"camera(0,0)", "scene(0)", "char(1)", "emote",
                                           "scene(1)", "perspective", "effect", "textbox",
                                           "text(1)", "label", "prompt", "button", "option"};
    // Camera, perspective and effect have no legacy slot and run at this level too. The legacy
    // character and text slots take no highlight, hence no number after their names.
    const std::vector<std::string> legacy = {
        "camera(0,0)",     "scene_legacy(0)", "char_legacy", "emote_legacy", "scene_legacy(1)",
        "perspective",     "effect",        "textbox_legacy", "text_legacy",
        "label_legacy",    "prompt_legacy", "button_legacy", "option_legacy"};
    for (int level : {renderlevel_full, renderlevel_reduced, renderlevel_legacy}) {
        SCOPED_TRACE(level);
        global.tavelo_renderlevel = level;
        // The three levels share one list, so without this the second pass would be compared with
        // the calls of both.
        calls.clear();
        h.run(1);  // the story draws with highlight 1
        EXPECT_EQ(calls, level == renderlevel_legacy ? legacy : full);
    }
}

TEST_F(DrawBracket, SlotsStartEmptyAndResetRestoresTheRegisteredOnes) {
    // Nothing above the core registered here: every slot is a no-op and a draw still runs.
    h.run(1);
    std::vector<std::string> calls;
    // A registration takes effect at once and is also what a reset goes back to, whereas writing
    // to a slot directly lasts only until the next reset.
    sys_layer_renderers_register([&calls](LayerRenderers& r) {
        r.prompt = [&calls] { calls.push_back("registered"); };
    });
    sys_layer_renderers().prompt = [&calls] { calls.push_back("swapped"); };
    h.run(1);
    sys_layer_renderers_reset();
    h.run(1);
    // A registration survives the reset in TearDown, so an empty prompt replaces the one that
    // refers to the local list. The run after it adds nothing, which shows that the newer
    // registration won.
    sys_layer_renderers_register([](LayerRenderers& r) { r.prompt = [] {}; });
    h.run(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"swapped", "registered"}));
}

TEST_F(DrawBracket, TextLayerFadesOutInTenFramesAtSixty) {
    global.text_visible = 0;
    std::vector<double> alphas;
    for (int f = 0; f < 11; ++f) {
        h.run(1);
        alphas.push_back(global.text_alpha);
    }
    EXPECT_NEAR(alphas[0], 0.9, 1e-9);
    EXPECT_NEAR(alphas[8], 0.1, 1e-9);
    // Compared exactly, unlike the values before it: taking 0.1 from 1 ten times in doubles can
    // leave a tiny remainder, and the fade has to end on a true 0.
    EXPECT_EQ(alphas[9], 0);
    EXPECT_EQ(alphas[10], 0);
    global.text_visible = 1;
    // Fading in uses the same step of 0.1 a frame: three frames from 0 give 0.3.
    h.run(3);
    EXPECT_NEAR(global.text_alpha, 0.3, 1e-9);
    // At 30 frames per second (room factor 2) the same fade takes five frames.
    global.text_visible = 0;
    global.text_alpha = 1;
    // The step scales with the room factor: 0.1 * 2 = 0.2 a call, so five calls take 1 down to 0.
    e->room_factor = 2;
    for (int f = 0; f < 5; ++f) bracket();
    EXPECT_NEAR(global.text_alpha, 0, 1e-9);
}

TEST_F(DrawBracket, ClearedObjectStopsEarlyButItsCursorFollowsHover) {
    h.run(1);
    plat::with_instance(e, [] { tavelo_object_clear(); });
    // A marker value: if the bracket went on to the camera part, it would be overwritten.
    e->per_x = 12345;
    e->mouse_hover = 1;
    e->mouse_hover_check = 1;  // the hover cursor was shown
    global.text_visible = 0;
    global.text_alpha = 1;
    // Starts from the hand so that the change back to the arrow can be seen.
    plat::cursor_set(cursor_hand);
    // Input is queued for the current frame number, so the next run picks it up.
    h.input(h.frame(), "pointer_move 300 200");
    h.run(1);
    // The multiplier is stored before the early stop, so even a cleared object has it.
    EXPECT_EQ(e->room_multiplier, 0.5);
    EXPECT_EQ(e->mouse_hover, 0);         // cleared at the bracket start
    EXPECT_EQ(e->per_x, 12345);           // no camera values
    EXPECT_EQ(global.text_alpha, 1);      // no fade
    EXPECT_EQ(e->mouse_hover_check, 0);   // the pointer moved: back to the default cursor
    EXPECT_EQ(plat::cursor_get(), cursor_arrow);
}

TEST_F(DrawBracket, PointerAtRestNeverChangesTheCursor) {
    h.input(h.frame(), "pointer_move 300 200");
    // The first frame takes the move; by the end of the second the pointer is at rest, which is
    // the state under test.
    h.run(2);
    plat::cursor_set(cursor_arrow);
    e->mouse_hover_check = 0;
    // A renderer reports a hover, but the pointer has not moved since the last draw end.
    sys_layer_renderers().button = [this] { e->mouse_hover = 1; };
    h.run(1);
    EXPECT_EQ(e->mouse_hover_check, 0);
    EXPECT_EQ(plat::cursor_get(), cursor_arrow);
    // Same hover as before, but now the pointer moves by 10 pixels, and that alone lets the cursor
    // change.
    h.input(h.frame(), "pointer_move 310 200");
    h.run(1);
    EXPECT_EQ(e->mouse_hover_check, 1);
    EXPECT_EQ(plat::cursor_get(), cursor_hand);
}

// Numbers are written with at most two decimals and no trailing zeros: 3 stays "3", 12.5 stays
// "12.5" and -7.256 is rounded to "-7.26".
TEST_F(DrawBracket, DebugTextsWriteNumbersByOneRule) {
    h.run(1);
    e->per_rot = 12.5;
    e->per_x = 3;
    e->per_y = -7.256;
    e->per_zoom_bg = 2;
    e->per_xoffset = 0.1;
    e->per_yoffset = 40;
    std::string rot, pos, zoom, offset, left, right;
    global.debug_stats = 1;
    e->event_pause = 1.5;
    plat::with_instance(e, [&] {
        rot = sys_debug_caption_rot();
        pos = sys_debug_caption_pos();
        zoom = sys_debug_caption_zoom();
        offset = sys_debug_caption_offset();
        left = sys_debug_stats_left();
        right = sys_debug_stats_right();
    });
    EXPECT_EQ(rot, "(12.5deg)");
    EXPECT_EQ(pos, "(3x, -7.26y)");
    EXPECT_EQ(zoom, "(2zm)");
    EXPECT_EQ(offset, "(0.1px, 40py)");
    // The panels hold more lines than are checked here, so the tests search for fragments; a
    // failure prints the whole panel.
    EXPECT_NE(left.find("\n\n\nEvent Pause: 1.5\n\nAction Pause: 0\n"), std::string::npos) << left;
    EXPECT_NE(left.find("Resolution: " + plat::number_to_text(global.display_width) + "x"),
              std::string::npos);
    EXPECT_NE(left.find("Event Object: " + e->object_name()), std::string::npos);
    EXPECT_NE(right.find("Scenes: 0\n\nChars [Atts]: 0 [0]"), std::string::npos) << right;
    EXPECT_NE(right.find("Buttons [Log]: 0 [0]"), std::string::npos);
    global.debug_stats = 0;
    // With the statistics switched off the text is empty, not a panel of zeros.
    plat::with_instance(e, [&] { left = sys_debug_stats_left(); });
    EXPECT_EQ(left, "");
}

TEST_F(DrawBracket, OverlayGizmoIsDrawnOnlyInDebugMode) {
    const int w = static_cast<int>(global.display_width);
    const int hh = static_cast<int>(global.display_height);
    const int surf = plat::surface_create(w, hh);
    // Draws into a surface of its own, cleared to 0 first, so that a pixel nothing has touched
    // reads exactly 0.
    auto draw_once = [&] {
        plat::surface_set_target(surf);
        plat::draw_clear_alpha(0, 0);
        plat::with_instance(e, [] { tavelo_object_draw(0, 0, 0.5, 1); });
        plat::surface_reset_target();
    };
    // The yellow line from the centre toward the focal offset, 200 px to the right (the camera
    // value of the frame: no camera slot is registered here to compute it).
    e->per_xoffset = 200;
    // Halfway along the line: it runs 200 px right from the centre, so 100 px right on the middle
    // row lies well inside it.
    const int px = w / 2 + 100, py = hh / 2;
    draw_once();
    EXPECT_EQ(plat::surface_getpixel(surf, px, py), 0u);
    global.debug_visible = 1;
    draw_once();
    std::uint32_t p = 0;
    // The line may land a row above or below the computed middle, so the largest of three
    // neighbouring pixels is taken.
    for (int dy = -1; dy <= 1; ++dy) p = std::max(p, plat::surface_getpixel(surf, px, py + dy));
    EXPECT_GT(p & 0xFF, 0x80u);          // red
    EXPECT_GT((p >> 8) & 0xFF, 0x80u);   // green
    EXPECT_LT((p >> 16) & 0xFF, 0x40u);  // little blue: yellow
    plat::surface_free(surf);
}

TEST_F(DrawBracket, ConsoleBarSitsAtTheBottomOfTheDisplayInDebugMode) {
    // Static because the hook's lambda captures nothing and still has to reach it; it is emptied
    // first since it outlives a single run of the test.
    static std::vector<double> bar;
    bar.clear();
    sys_debug_console_bar = [](double x, double y, double w, double hh) { bar = {x, y, w, hh}; };
    h.run(1);
    EXPECT_TRUE(bar.empty());
    global.debug_visible = 1;
    h.run(1);
    // TearDown does not touch this hook, so it is removed here, ahead of the ASSERT below that
    // could leave the test early.
    sys_debug_console_bar = nullptr;
    const double fs = plat::font_exists(e->fnt_console) ? plat::font_get_size(e->fnt_console) : 0;
    ASSERT_EQ(bar.size(), 4u);
    EXPECT_EQ(bar[0], 0);
    // The bar is three font sizes high and ends at the bottom edge: with size 12 on a display 720
    // high it starts at 684 and is 36 high. Without a console font both terms are 0.
    EXPECT_EQ(bar[1], global.display_height - 3 * fs);
    EXPECT_EQ(bar[2], global.display_width);
    EXPECT_EQ(bar[3], 3 * fs);
}

}  // namespace
