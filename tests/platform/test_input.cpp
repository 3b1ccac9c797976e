// Scripted input as the step sees it, pointer coordinates, touch devices, window state.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "platform/draw.h"
#include "platform/input.h"
#include "platform/runtime.h"
#include "platform/window.h"
#include "tests/support/harness.h"

namespace {

using namespace plat;

// What one step saw of the keyboard, written as a short text per frame.
struct KeyWatcher : Instance {
    // The list is static so the test can read it without the instance, and since it outlives a run
    // it has to be cleared before one. "PHa|é" means that space went down on this frame and is
    // held, some key was pressed, and the last character typed is é.
    static inline std::vector<std::string> seen;
    void on_step() override {
        std::string s;
        if (key_pressed(key::space)) s += "P";
        if (key_held(key::space)) s += "H";
        if (key_released(key::space)) s += "R";
        if (key_pressed(key::any)) s += "a";
        // key::none counts as held exactly when no key is down, so "-" and "H" never appear
        // together here.
        if (key_held(key::none)) s += "-";
        s += "|" + last_char();
        seen.push_back(s);
    }
};

TEST(InputScript, KeysAndTextOnTheirFrames) {
    KeyWatcher::seen.clear();
    test::Harness h;
    h.room<KeyWatcher>();
    // The lines needn't be added in frame order, and key names work in either case. Space is down
    // from frame 2 and up on 5, which gives "PHa|" on 2, "H|é" on 3 and 4, and "R-|é" on 5. The é
    // stays from frame 3 on because the last character is kept until another replaces it.
    h.input(2, "key_down SPACE")
        .input(5, "key_up space")
        .input(3, "text é")
        .input(7, "key_press SPACE  # down on 7, up on 8");
    ASSERT_TRUE(h.run(9));
    EXPECT_EQ(KeyWatcher::seen, (std::vector<std::string>{
                                    "-|", "-|", "PHa|", "H|é", "H|é", "R-|é", "-|é", "PHa|é",
                                    "R-|é"}));
    // The last key is kept after its release, until it is set to something else.
    EXPECT_EQ(last_key(), key::space);
    set_last_char("");
    set_last_key(key::none);
    EXPECT_EQ(last_char(), "");
    EXPECT_EQ(last_key(), key::none);
}

TEST(InputScript, ClearForgetsHeldAndPressedForTheRestOfTheFrame) {
    struct Clearer : Instance {
        // A local class can't have static data members, so the results are read from the instance
        // itself after the run. next_frame starts as true and repeated as false, so steps that
        // never ran would fail the test.
        bool before = false, after = false, next_frame = true, repeated = false;
        void on_step() override {
            if (frame_number() == 0) {
                before = key_pressed('A') && pointer_held(pointer_left);
                input_clear();
                after = key_pressed('A') || key_held('A') || pointer_held(pointer_left);
            } else if (frame_number() == 1) {
                next_frame = key_held('A');
            } else {
                // The repeat brings the key back as held without counting as a new press.
                repeated = key_held('A') && !key_pressed('A');
            }
        }
    };
    test::Harness h;
    h.room<Clearer>();
    h.input(0, "key_down A").input(0, "pointer_down left").input(2, "key_repeat A");
    ASSERT_TRUE(h.run(3));
    Clearer* c = h.first<Clearer>();
    EXPECT_TRUE(c->before);
    EXPECT_FALSE(c->after);
    EXPECT_FALSE(c->next_frame) << "a cleared key reads as up...";
    EXPECT_TRUE(c->repeated) << "...until the key repeat reports it down again";
}

TEST(InputScript, BadLinesAreRefusedAndReported) {
    test::Harness h;
    // Each line breaks one rule: an unknown name, a missing or extra argument, a device number out
    // of range, or a coordinate that isn't a finite number. Number parsing often accepts "nan" and
    // "inf", so they have to be turned away separately.
    for (const char* line : {"key_down NOPE", "key_down", "pointer_down thumb", "touch_down 7 1 1",
                             "touch_down 1 x 1", "wheel sideways", "fly away", "pointer_move 1",
                             "text", "quit now", "click nan 5",
                             "pointer_move 1 inf", "touch_move 0 -inf 2"}) {
        SCOPED_TRACE(line);
        EXPECT_FALSE(input_script_add(0, line));
    }
    // Its release would be scheduled one frame past the largest frame number.
    EXPECT_FALSE(input_script_add(std::numeric_limits<long long>::max(), "key_press A"));
    EXPECT_TRUE(input_script_add(0, "   # only a comment"));
    EXPECT_TRUE(input_script_add(0, "key_down F12"));
    // A key can be given by its number as well as by its name.
    EXPECT_TRUE(input_script_add(0, "key_down 27"));
}

struct Enter : Instance {
    static inline std::vector<long long> held_on;
    void on_step() override {
        if (key_held(key::enter)) held_on.push_back(frame_number());
    }
};

TEST(InputScript, FileWithCommentsAndABadLineKeepsTheGoodOnes) {
    std::string path = ::testing::TempDir() + "tavelo_input_script_" + std::to_string(::getpid()) + ".txt";
    {
        // The inner block closes the stream, so the whole script is on disk before it is loaded.
        std::ofstream f(path);
        f << "# a test script\n"
             "\n"
             "1 key_down ENTER\n"
             "two key_up ENTER\n"
             "3 key_up ENTER   # let go\n"
             "4 quit\n";
    }
    Enter::held_on.clear();
    test::Harness h;
    h.room<Enter>();
    // One bad line makes the load return false, but the lines around it are still scheduled. The
    // run below depends on that.
    EXPECT_FALSE(input_script_load(path));
    EXPECT_FALSE(input_script_load(path + ".missing"));
    EXPECT_FALSE(h.run(10)) << "the scripted quit ends the game";
    // The frame with the quit is still finished: it comes on frame 4, and the counter moves on to
    // 5 before the run stops short of its ten frames. Enter is down on 1 and up on 3, so it is
    // held on 1 and 2.
    EXPECT_EQ(frame_number(), 5);
    EXPECT_EQ(Enter::held_on, (std::vector<long long>{1, 2}));
    std::remove(path.c_str());
}

// Pointer at window (640, 360) of a 1280x720 window.
struct PointerCase {
    const char* name;
    bool views;
    View v0;
    double room_x, room_y;
};

TEST(InputPointer, RoomCoordinatesGoThroughView0) {
    // The pointer is halfway across the window, so it is halfway across the port and the region
    // shown in it. For the scaled view that gives 100 + 960 / 2 = 580 and 50 + 540 / 2 = 320; for
    // the moved one, 300 + 1920 / 2 = 1260.
    const PointerCase cases[] = {
        // The whole 1920x1080 room in the window: the window's middle is the room's middle.
        {"no views", false, {}, 960, 540},
        // View 0 shows the 960x540 region at (100, 50) over a 1920x1080 port.
        {"scaled view", true, {true, 100, 50, 960, 540, 0, 0, 1920, 1080}, 580, 320},
        // A view that shows the room at its own size, moved right by 300.
        {"moved view", true, {true, 300, 0, 1920, 1080, 0, 0, 1920, 1080}, 1260, 540},
    };
    for (const PointerCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::Harness h;
        RoomDef r;
        r.width = 1920;
        r.height = 1080;
        r.views_enabled = c.views;
        r.views[0] = c.v0;
        h.add_room(r);
        h.input(0, "pointer_move 640 360");
        ASSERT_TRUE(h.run(1));
        EXPECT_GT(view(0).width, 0) << "view 0 always tells the region it shows";
        EXPECT_DOUBLE_EQ(pointer_x(), c.room_x);
        EXPECT_DOUBLE_EQ(pointer_y(), c.room_y);
        // Goes the opposite way, from room to window, and allows a tiny difference for the
        // rounding on the way back.
        auto [wx, wy] = h.window_point(c.room_x, c.room_y);
        EXPECT_NEAR(wx, 640, 1e-9) << "the harness maps room points back to the window";
        EXPECT_NEAR(wy, 360, 1e-9);
        EXPECT_DOUBLE_EQ(pointer_overlay_x(), 640) << "the overlay follows the window size";
        // Once the overlay has a size of its own, the pointer is scaled to it: 640 * 1920 / 1280 =
        // 960 and 360 * 1080 / 720 = 540. The next case expects 640 again, so a new Harness must
        // start with an overlay that follows the window.
        overlay_set_size(1920, 1080);
        EXPECT_DOUBLE_EQ(pointer_overlay_x(), 960);
        EXPECT_DOUBLE_EQ(pointer_overlay_y(), 540);
    }
}

struct Probe : Instance {
    static inline std::vector<std::string> seen;
    void on_step() override {
        std::string s;
        if (pointer_pressed(pointer_left)) s += "P";
        if (pointer_held(pointer_left)) s += "H";
        if (pointer_released(pointer_left)) s += "R";
        if (pointer_held(pointer_right)) s += "r";
        if (wheel_up()) s += "^";
        if (wheel_down()) s += "v";
        // Device 2 is a touch point with its own position. It holds the left button while it is
        // down, and the text records its x.
        if (pointer_held(pointer_left, 2)) s += "2@" + std::to_string(int(pointer_overlay_x(2)));
        seen.push_back(s);
    }
};

TEST(InputPointer, ButtonsWheelAndTouchDevices) {
    Probe::seen.clear();
    test::Harness h;
    h.room<Probe>();
    // A click is down on its own frame and up on the next, which gives "PH" and then the R in
    // "R^". A wheel turn lasts one frame, while the right button stays held on 2 and 3. On frame 4
    // it is let go as the touch moves to 300, leaving "2@300".
    h.input(0, "click 10 10")
        .input(1, "wheel up")
        .input(2, "pointer_down right")
        .input(2, "wheel down")
        .input(3, "touch_down 2 100 5")
        .input(4, "touch_move 2 300 5")
        .input(4, "pointer_up right")
        .input(5, "touch_up 2");
    ASSERT_TRUE(h.run(6));
    EXPECT_EQ(Probe::seen, (std::vector<std::string>{"PH", "R^", "rv", "r2@100", "2@300", ""}));
    EXPECT_FALSE(pointer_held(pointer_left, 9)) << "an unknown device holds nothing";
}

TEST(InputGamepad, VibrationAndLightAreKeptClamped) {
    test::Harness h;
    ASSERT_TRUE(h.start());
    gamepad_set_vibration(0, 1.5, -0.2);
    // Only the low 24 bits of the colour are kept, so 0x1FF8040 becomes 0xFF8040. Vibration is
    // limited to 0 through 1 on each side.
    gamepad_set_light(0, 0x1FF8040);
    EXPECT_EQ(gamepad_vibration_left(0), 1.0);
    EXPECT_EQ(gamepad_vibration_right(0), 0.0);
    EXPECT_EQ(gamepad_light(0), 0xFF8040);
    gamepad_set_vibration(7, 1, 1);  // no such slot: ignored
    EXPECT_EQ(gamepad_vibration_left(7), 0.0);
}

TEST(InputGamepad, VibrationAndLightGoOnlyToAPadThatHasThem) {
    test::Harness h;
    ASSERT_TRUE(h.start());
    struct Case {
        bool vibration, light;
    } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "vibration " << c.vibration << ", light " << c.light);
        // GTEST_SKIP returns from the whole test, so the remaining cases are left out too.
        if (!gamepad_attach_virtual(c.vibration, c.light)) GTEST_SKIP() << "no virtual pads here";
        ASSERT_TRUE(gamepad_connected(0));
        EXPECT_EQ(gamepad_has_vibration(0), c.vibration);
        EXPECT_EQ(gamepad_has_light(0), c.light);
        // The counter keeps running, so only its growth counts. The second check includes the
        // vibration request: a pad with both features has been sent 2 by then, and one with
        // neither 0.
        const long long before = gamepad_requests_sent();
        gamepad_set_vibration(0, 0.5, 0.25);
        EXPECT_EQ(gamepad_requests_sent() - before, c.vibration ? 1 : 0);
        gamepad_set_light(0, 0xFF8040);
        EXPECT_EQ(gamepad_requests_sent() - before, (c.vibration ? 1 : 0) + (c.light ? 1 : 0));
        // Kept in memory all the same.
        EXPECT_EQ(gamepad_vibration_left(0), 0.5);
        EXPECT_EQ(gamepad_light(0), 0xFF8040);
        // Slot 0 has to be free again before the next case attaches a pad with other features.
        gamepad_detach_virtual();
        EXPECT_FALSE(gamepad_connected(0));
    }
}

TEST(Window, StateBeforeAndAfterOpening) {
    test::Harness h;
    // These calls come before there is a window, so their values have to be kept and applied when
    // start() opens it.
    window_set_position(40, 30);
    window_set_fullscreen(true);
    window_set_size(1000, 500);
    ASSERT_TRUE(h.start());
    EXPECT_EQ(window_width(), 1000) << "a size set before opening wins over the options";
    EXPECT_EQ(window_height(), 500);
    EXPECT_EQ(display_width(), 1000) << "headless, the display is the window";
    EXPECT_TRUE(window_fullscreen());
    EXPECT_EQ(window_x(), 40);
    EXPECT_EQ(window_y(), 30);
    window_set_position(-15, 7);  // a shaking window moves past the screen's edge
    EXPECT_EQ(window_x(), -15);
    EXPECT_EQ(window_y(), 7);
    window_set_size(800, 600);
    window_set_size(0, 600);  // ignored
    EXPECT_EQ(window_width(), 800);
    EXPECT_EQ(window_height(), 600);
    // No overlay size was set here, so the overlay takes the window's new width.
    EXPECT_EQ(overlay_width(), 800);

    cursor_set(cursor::hand);
    EXPECT_EQ(cursor_get(), cursor::hand);
    // 0 stands for no sprite, as the number of a sprite that was added is above 0.
    EXPECT_EQ(cursor_sprite(), 0);
    // The hand is set at this point, so the check shows that a bad number goes to the default
    // cursor and doesn't just leave the old one in place.
    cursor_set(-5);  // no such system cursor
    EXPECT_EQ(cursor_get(), cursor::system_default);
    cursor_set(500);  // no such sprite: never an invisible cursor
    EXPECT_EQ(cursor_get(), cursor::system_default);

    set_os_type(Os::android);
    EXPECT_EQ(os_type(), Os::android);
    // The type set above would otherwise stay for whatever runs next. The last check expects the
    // tests to run on Linux.
    reset_os_type();
    EXPECT_EQ(os_type(), Os::linux);
}

TEST(Window, DebugOverlayDrawsOverTheFrameAndLeavesTheDrawStateAlone) {
    test::Harness h;
    RoomDef r;
    r.width = 1280;
    r.height = 720;
    r.background = c_white;
    h.add_room(r);
    ASSERT_TRUE(h.run(1));
    int app = application_surface();
    EXPECT_EQ(surface_getpixel(app, 2, 2), 0xFFFFFFFFu);
    // Set between the two frames, so the overlay is drawn while this colour and alpha are current
    // and has to put both back.
    draw_set_colour(c_red);
    draw_set_alpha(0.5);
    debug_overlay_set(true);
    ASSERT_TRUE(h.run(1));
    // Red is the lowest byte of a pixel and alpha the highest. The white background had 0xFF
    // there, and the overlay must bring it below half.
    std::uint32_t px = surface_getpixel(app, 2, 2);
    EXPECT_LT(px & 0xFF, 0x80u) << std::hex << px;  // darkened behind the text
    EXPECT_EQ(draw_get_colour(), c_red);
    EXPECT_DOUBLE_EQ(draw_get_alpha(), 0.5);
}

TEST(Window, SpriteCursorIsDrawnAtThePointer) {
    test::Harness h;
    RoomDef r;
    r.width = 1280;
    r.height = 720;
    r.background = c_black;
    h.add_room(r);
    ASSERT_TRUE(h.start());
    int spr = sprite_add_solid(6, 6, c_red, 1, "spr_cursor");
    ASSERT_GT(spr, 0);
    cursor_set(spr);
    EXPECT_EQ(cursor_sprite(), spr);
    h.input_next("pointer_move 100 200");
    ASSERT_TRUE(h.run(1));
    int app = application_surface();
    // The 6x6 sprite has its top left corner at the pointer and covers 100 to 105 across and 200
    // to 205 down. (103, 203) is inside it and (95, 195) is not.
    EXPECT_EQ(surface_getpixel(app, 103, 203), 0xFF0000FFu);
    EXPECT_EQ(surface_getpixel(app, 95, 195), 0xFF000000u);
    // A system cursor isn't drawn into the surface, so the same pixel is black again on the next
    // frame.
    cursor_set(cursor::arrow);
    ASSERT_TRUE(h.run(1));
    EXPECT_EQ(surface_getpixel(app, 103, 203), 0xFF000000u);
}

}  // namespace

namespace {

struct Button : Instance {};

TEST(InputPointer, PointerOverTheInstanceSpriteFollowsScaleAndRotation) {
    struct Case {
        const char* name;
        double xscale, angle, px, py;
        bool over;
    };
    // The 40x20 sprite hangs from its top left corner at (100, 100), so it reaches to x = 140 and
    // y = 120. At double width it reaches to x = 180, which takes in 150. Turned 90 degrees
    // counter-clockwise about that corner, it covers x from 100 to 120 and y from 60 to 100, so
    // (105, 90) is inside and (105, 110) is below it.
    const Case cases[] = {
        {"inside", 1, 0, 110, 105, true},
        {"right of it", 1, 0, 150, 105, false},
        {"inside when twice as wide", 2, 0, 150, 105, true},
        {"left of the origin", 1, 0, 95, 105, false},
        {"turned a quarter up", 1, 90, 105, 90, true},
        {"below when turned up", 1, 90, 105, 110, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::Harness h;
        RoomDef r;
        // The room is as large as the window and has no views, so one pair of numbers serves as
        // the pointer position, the room point and the pixel read back.
        r.width = 1280;
        r.height = 720;
        r.background = c_black;
        r.instances.push_back({test::object<Button>(), 100, 100});
        h.add_room(r);
        ASSERT_TRUE(h.start());
        int spr = sprite_add_solid(40, 20, c_white, 1, "spr_button_test");
        Button* b = h.first<Button>();
        // The instance is already in the room when it gets its sprite, scale and angle, so they
        // have to be set before the run that tests and draws it.
        b->sprite = spr;
        b->image_xscale = c.xscale;
        b->image_angle = c.angle;
        h.input_next("pointer_move " + std::to_string(c.px) + " " + std::to_string(c.py));
        ASSERT_TRUE(h.run(1));
        EXPECT_EQ(b->pointer_over(), c.over);
        // Without a draw event of its own, the instance draws its sprite.
        EXPECT_EQ(h.pixel(static_cast<int>(c.px), static_cast<int>(c.py)) == 0xFFFFFFFFu, c.over);
    }
}

}  // namespace
