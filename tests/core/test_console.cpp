// The debug console: parsing and dispatch, history, line editing, key repeat, opening and
// closing, and the bar's fade, cached image and scroll.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/config.h"
#include "engine/core/console.h"
#include "engine/core/debug_overlay.h"
#include "engine/core/engine_object.h"
#include "engine/core/events.h"
#include "platform/audio.h"
#include "platform/containers.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/input.h"
#include "platform/runtime.h"
#include "platform/script.h"
#include "tests/support/harness.h"

namespace {

struct ConsoleStory : EngineObject {
    static inline std::string typed;  // the character the next step reports as typed
    static inline int backspace_seen = 0;  // frames in which a binding saw Backspace
    void on_create() override { tavelo_object_init(); }
    void on_input() override {
        if (plat::key_held(plat::key::backspace) || plat::key_pressed(plat::key::backspace) ||
            plat::key_released(plat::key::backspace) || plat::last_key() == plat::key::backspace)
            ++backspace_seen;
        if (!typed.empty()) plat::set_last_char(typed);
        typed.clear();
    }
    void on_step() override {
        tavelo_event_set_target();
        tavelo_event_reset_target();
    }
    void on_draw() override { tavelo_object_draw(0, 0, 1, 0); }
};

// What the recording command was called with.
std::vector<std::vector<std::string>> calls;
plat::Value record(plat::ScriptArgs args) {
    std::vector<std::string> got;
    for (const plat::Value& a : args) got.push_back(a.is_text() ? a.text() : "<not a text>");
    calls.push_back(got);
    return {};
}

class Console : public testing::Test {
protected:
    void SetUp() override {
        calls.clear();
        ConsoleStory::typed.clear();
        ConsoleStory::backspace_seen = 0;
        if (plat::font_find(global.console_font_small) < 0)
            plat::font_add(plat::font_system_path("sans"), 12, global.console_font_small);
        h.room<ConsoleStory>();
        plat::add_startup_hook(boot_config);
        plat::add_startup_hook(boot_console);
        ASSERT_TRUE(h.start());
        e = h.first<ConsoleStory>();
        ASSERT_NE(e, nullptr);
        global.debug_visible = 1;
    }
    void TearDown() override {
        sys_console_step = nullptr;
        sys_debug_console_bar = nullptr;
        global = Config{};
    }
    // One frame with a key press (a key name of the input scripts).
    void key(const std::string& name) {
        h.input_next("key_press " + name);
        h.run(1);
    }
    // Types each character in a frame of its own.
    void type(const std::string& text) {
        for (char c : text) {
            ConsoleStory::typed = std::string(1, c);
            key("A");
        }
    }
    void open() {
        key("GRAVE");
        ASSERT_EQ(global.cmd_visible, 1);
    }
    std::string enter(const std::string& line) {
        global.cmd_input = line;
        return sys_cmd_execute();
    }
    std::vector<std::string> history() {
        std::vector<std::string> out;
        for (int i = 0; i < plat::list_size(global.ds_cmd_history); ++i)
            out.push_back(plat::list_get(global.ds_cmd_history, i).text());
        return out;
    }

    plat::test::Harness h;
    ConsoleStory* e = nullptr;
};

TEST_F(Console, LinesSplitIntoTheWordAndItsTextArguments) {
    sys_cmd_add("w", record);
    struct Case {
        std::string line;
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {"w(30)", {"30"}},
        {"w(intro, self)", {"intro", "self"}},
        {"w(a^,b, c)", {"a,b", "c"}},
        {"w()", {}},
        {"w", {}},
        {"w('x')", {"x"}},
        {"w(\"x y\")", {"x y"}},
        {"w(a,)", {"a", ""}},
        {"w(a)(b)", {"a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        calls.clear();
        EXPECT_EQ(enter(c.line), "Command executed successfully");
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0], c.args);
    }
    // More than 32 arguments: the handler runs without any.
    std::string many = "w(";
    for (int i = 0; i < 33; ++i) many.append(i ? "," : "").append(std::to_string(i));
    calls.clear();
    enter(many + ")");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(calls[0].empty());
}

TEST_F(Console, UnknownWordsAndUnrunnableHandlersAreAnsweredAndStillKept) {
    sys_cmd_add("w", record);
    sys_cmd_add("broken", plat::Value(987654));
    sys_cmd_add("says", plat::Value(plat::script_add([](plat::ScriptArgs) -> plat::Value {
                    return "said";
                })));
    EXPECT_EQ(enter("W(a)"), "Error: Unrecognized command");
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(enter("broken()"), "Internal command error: Unrecognized function or script");
    EXPECT_EQ(enter("says"), "said");
    EXPECT_EQ(global.cmd_input_result, "said");
    EXPECT_EQ(history(), (std::vector<std::string>{"says", "broken()", "W(a)"}));
    EXPECT_EQ(enter(""), "Error: Unrecognized command");
    EXPECT_EQ(history().size(), 3u);  // an empty line is not kept
    EXPECT_EQ(global.cmd_input, "");
    EXPECT_EQ(global.cmd_input_index, 1);
}

TEST_F(Console, TheHistoryKeeps32LinesNewestFirst) {
    for (int i = 1; i <= 33; ++i) enter("line" + std::to_string(i));
    const auto lines = history();
    ASSERT_EQ(lines.size(), 32u);
    EXPECT_EQ(lines.front(), "line33");
    EXPECT_EQ(lines.back(), "line2");
}

TEST_F(Console, UpAndDownWalkTheHistoryAndTypingLeavesIt) {
    open();
    for (const char* l : {"one", "two", "three"}) enter(l);
    key("UP");
    EXPECT_EQ(global.cmd_input, "three");
    EXPECT_EQ(global.cmd_input_index, 6);
    key("UP");
    key("UP");
    EXPECT_EQ(global.cmd_input, "one");
    key("UP");
    EXPECT_EQ(global.cmd_input, "one");  // the oldest stays
    EXPECT_EQ(global.cmd_current, 3);
    key("DOWN");
    EXPECT_EQ(global.cmd_input, "two");
    key("DOWN");
    key("DOWN");
    EXPECT_EQ(global.cmd_current, 0);
    EXPECT_EQ(global.cmd_input, "");  // back at the line being typed: emptied

    key("UP");
    key("UP");
    type("x");
    EXPECT_EQ(global.cmd_input, "twox");
    EXPECT_EQ(global.cmd_current, 0);
    key("UP");
    EXPECT_EQ(global.cmd_input, "three");  // the newest again
}

TEST_F(Console, EditingAtTheCursor) {
    open();
    type("abc");
    EXPECT_EQ(global.cmd_input, "abc");
    EXPECT_EQ(global.cmd_input_index, 4);
    key("LEFT");
    key("BACKSPACE");
    EXPECT_EQ(global.cmd_input, "ac");
    EXPECT_EQ(global.cmd_input_index, 2);
    key("HOME");
    key("BACKSPACE");  // at the start: nothing
    key("LEFT");       // the cursor stays within the line
    EXPECT_EQ(global.cmd_input, "ac");
    EXPECT_EQ(global.cmd_input_index, 1);
    key("DELETE");
    EXPECT_EQ(global.cmd_input, "c");
    key("END");
    key("DELETE");  // at the end: nothing
    key("RIGHT");
    EXPECT_EQ(global.cmd_input, "c");
    EXPECT_EQ(global.cmd_input_index, 2);
    type("#");
    EXPECT_EQ(global.cmd_input, "c");  // "#" cannot be typed
    key("HOME");
    type("b");
    EXPECT_EQ(global.cmd_input, "bc");
}

TEST_F(Console, EnterRunsTheLineAndTheReplyShowsUntilTheNextKey) {
    sys_cmd_add("w", record);
    open();
    type("w(1)");
    key("ENTER");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], std::vector<std::string>{"1"});
    EXPECT_EQ(global.cmd_input_result, "Command executed successfully");
    EXPECT_EQ(global.cmd_input, "");
    key("LEFT");
    EXPECT_EQ(global.cmd_input_result, "");
}

TEST_F(Console, AHeldKeyRepeatsAfterADelayAndStopsWhenLetGo) {
    open();
    global.cmd_input = std::string(40, 'x');
    global.cmd_input_index = 41;
    h.input_next("key_down LEFT");
    std::vector<int> moved;
    int before = global.cmd_input_index;
    for (int frame = 0; frame < 29; ++frame) {
        if (frame > 0) h.input_next("key_repeat LEFT");  // the keyboard still reports it down
        h.run(1);
        if (global.cmd_input_index != before) moved.push_back(frame);
        before = global.cmd_input_index;
    }
    // At 60 frames a second: on the press, 0.33 s later, then every third frame.
    EXPECT_EQ(moved, (std::vector<int>{0, 19, 22, 25, 28}));
    h.input_next("key_up LEFT");
    h.run(10);
    EXPECT_EQ(global.cmd_input_index, before);
}

// The story's bindings never see a key the console takes: not the press, not the repeats of
// the held key, not its release. Once the console is closed they see keys again.
TEST_F(Console, WhileOpenNoKeyReachesTheStory) {
    open();
    global.cmd_input = std::string(10, 'x');
    global.cmd_input_index = 11;
    h.input_next("key_down BACKSPACE");
    for (int frame = 0; frame < 40; ++frame) {
        if (frame > 0) h.input_next("key_repeat BACKSPACE");
        h.run(1);
    }
    h.input_next("key_up BACKSPACE");
    h.run(3);
    EXPECT_LT(global.cmd_input.size(), 9u);  // the press and the repeats deleted characters
    EXPECT_EQ(ConsoleStory::backspace_seen, 0);

    key("ESCAPE");
    ASSERT_EQ(global.cmd_visible, 0);
    h.run(1);
    key("BACKSPACE");
    EXPECT_GT(ConsoleStory::backspace_seen, 0);
}

TEST_F(Console, OpeningAndClosing) {
    // Closed, keys do not reach the line.
    type("a");
    EXPECT_EQ(global.cmd_input, "");
    // Not while the backlog is shown.
    global.log_visible = 1;
    key("GRAVE");
    EXPECT_EQ(global.cmd_visible, 0);
    global.log_visible = 0;
    // Not outside debug mode.
    global.debug_visible = 0;
    key("GRAVE");
    EXPECT_EQ(global.cmd_visible, 0);
    global.debug_visible = 1;

    open();
    EXPECT_EQ(global.cmd_input, "");  // the console key is not typed
    EXPECT_TRUE(plat::map_has(global.ds_cmd, "tavelo_goto"));  // built-ins registered
    show_debug_tavelo();
    show_debug_tavelo(0);
    EXPECT_EQ(global.debug_visible, 1);  // debug mode stays while the console is open
    type("ab");
    key("ESCAPE");
    EXPECT_EQ(global.cmd_visible, 0);
    EXPECT_EQ(global.cmd_input, "");
    open();
    key("GRAVE");
    EXPECT_EQ(global.cmd_visible, 0);
    show_debug_tavelo();
    EXPECT_EQ(global.debug_visible, 0);
    show_debug_tavelo(1);
    EXPECT_EQ(global.debug_visible, 1);

    // An opening sound plays once.
    std::vector<float> samples(8000, 0.0f);
    const int snd = plat::sound_add_samples(samples.data(), 8000, 1, 8000, "snd_console");
    sys_toggle_cmd(snd);
    EXPECT_TRUE(plat::audio_is_playing(snd));
}

// The bar's surface pixels, as 0xAABBGGRR.
bool green(std::uint32_t p) { return ((p >> 8) & 0xFF) > 0x80 && (p & 0xFF) < 0x40; }

// Whether text reaches the last two font sizes of the bar's width (below its top edge line).
bool right_edge_has_text() {
    const int s = global.cmd_surf;
    const int w = plat::surface_get_width(s), hh = plat::surface_get_height(s);
    const int size = plat::font_get_size(plat::font_find(global.console_font_small));
    const auto px = plat::surface_read_pixels(s, w - 2 * size, 1, 2 * size, hh - 1);
    for (size_t i = 0; i + 3 < px.size(); i += 4)
        if (px[i + 1] > 0x80 && px[i] < 0x40) return true;
    return false;
}

TEST_F(Console, TheBarFadesInAndOutAndSlides) {
    open();  // the open frame draws once
    EXPECT_NEAR(global.cmd_alpha, 0.1, 1e-9);
    h.run(2);
    EXPECT_NEAR(global.cmd_alpha, 0.3, 1e-9);
    const double height = plat::surface_get_height(global.cmd_surf);
    EXPECT_NEAR(global.cmd_y, height * 0.7, 1e-6);
    h.run(10);
    EXPECT_EQ(global.cmd_alpha, 1);
    EXPECT_EQ(global.cmd_y, 0);
    key("ESCAPE");
    h.run(20);
    EXPECT_EQ(global.cmd_alpha, 0);
    EXPECT_EQ(global.cmd_y, height);
}

TEST_F(Console, TheBarIsRenderedOnlyWhenSomethingChanged) {
    open();
    h.run(1);
    const int s = global.cmd_surf;
    ASSERT_TRUE(plat::surface_exists(s));
    EXPECT_EQ(global.cmd_refresh, 0);
    EXPECT_TRUE(green(plat::surface_getpixel(s, 10, 0)));  // the top edge line
    EXPECT_EQ(plat::surface_getpixel(s, 10, plat::surface_get_height(s) - 1) & 0xFFFFFF, 0u);

    // A change made without a key is not drawn until a key is handled.
    global.cmd_input = std::string(300, 'm');
    h.run(1);
    EXPECT_FALSE(right_edge_has_text());  // still the short prompt text
    key("HOME");
    EXPECT_TRUE(right_edge_has_text());

    // A lost surface is made again.
    plat::surfaces_mark_lost();
    h.run(1);
    ASSERT_TRUE(plat::surface_exists(global.cmd_surf));
    EXPECT_TRUE(green(plat::surface_getpixel(global.cmd_surf, 10, 0)));
    EXPECT_TRUE(right_edge_has_text());
}

TEST_F(Console, ALongLineScrollsToKeepTheCursorInView) {
    open();
    global.cmd_input = std::string(300, 'm');
    key("END");
    EXPECT_FALSE(right_edge_has_text());  // the text stops short of the edge
    key("HOME");
    EXPECT_TRUE(right_edge_has_text());  // the start is in view; the rest runs past the edge
}

}  // namespace
