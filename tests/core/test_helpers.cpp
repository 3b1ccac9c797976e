// Rotation with the per-instance cache, origins, pointer regions, the cursor switch, colour
// texts and the table utilities.
#include "engine/core/geometry.h"
#include "platform/draw.h"
#include "platform/window.h"
#include "tests/core/story_fixture.h"

namespace {

// Rotation calls that omit the angle reuse the one last given on the same instance, so the order
// of the calls matters: the x call passes the angle and the y call after it relies on what was
// cached.
TEST_F(StoryTest, RotationUsesTheCacheOfTheCallingInstance) {
    Story* a = start();
    auto* b = plat::instance_create<Story>(0, 0);
    plat::with_instance(a, [] {
        EXPECT_EQ(point_rot_x(5, 7, 0), 5);  // angle 0 caches exactly 0 and 1
        EXPECT_EQ(point_rot_y(5, 7), 7);
    });
    plat::with_instance(b, [] { point_rot_prefetch(90); });
    plat::with_instance(a, [] {
        EXPECT_EQ(point_rot_y(1, 0), 0);  // b's cache does not reach a
        // Passing 90 here replaces the angle 0 that a had cached, and the next line depends on it.
        // The cosine of 90 degrees is not exactly 0 in floating point, hence the tolerance.
        EXPECT_NEAR(point_rot_x(1, 0, 90), 0, 1e-12);
        EXPECT_DOUBLE_EQ(point_rot_y(1, 0), -1);  // turned up the screen
        EXPECT_DOUBLE_EQ(dist_rot_y(10, 90), -10);
        EXPECT_NEAR(dist_rot_x(10), 0, 1e-12);
        // The offset (0, 2) turned by 90 becomes (2, 0), so x is 3 + 2 = 5. Below, the offset (2,
        // 0) becomes (0, -2), so y is 4 - 2 = 2.
        EXPECT_DOUBLE_EQ(vec_rot_x(3, 4, 0, 2, 90), 5);
        EXPECT_DOUBLE_EQ(vec_rot_y(3, 4, 2, 0), 2);
    });
}

// Instances that are neither engine nor backlog objects each keep a cache of their own too.
TEST_F(StoryTest, EveryOtherInstanceHasItsOwnRotationCache) {
    struct Plain : plat::Instance {};
    plat::test::object<Plain>();
    start();
    auto* a = plat::instance_create<Plain>(0, 0);
    auto* b = plat::instance_create<Plain>(0, 0);
    plat::with_instance(a, [] { point_rot_prefetch(90); });
    // b prefetches last, so with one shared cache a would find angle 0 and get 0 instead of -1.
    plat::with_instance(b, [] { point_rot_prefetch(0); });
    plat::with_instance(a, [] { EXPECT_DOUBLE_EQ(point_rot_y(1, 0), -1); });
    plat::with_instance(b, [] { EXPECT_EQ(point_rot_y(1, 0), 0); });
}

TEST_F(StoryTest, OriginCodesCentreAndFarEdge) {
    Story* s = start();
    const int r = sys_grid_append(s->ds_scene);
    plat::grid_set(s->ds_scene, ent_width, r, 101);
    plat::grid_set(s->ds_scene, ent_height, r, 40);
    // For the size 101 by 40, code -1 gives the centre with its fraction kept (50.5 and 20) and -2
    // the full size. 0 and 7 are taken as the origin itself.
    for (auto [code, x, y] : {std::tuple{-1.0, 50.5, 20.0}, std::tuple{-2.0, 101.0, 40.0},
                              std::tuple{0.0, 0.0, 0.0}, std::tuple{7.0, 7.0, 7.0}}) {
        sys_orig_init(s->ds_scene, r, code, code);
        EXPECT_EQ(plat::grid_get(s->ds_scene, ent_xorig, r), plat::Value(x)) << code;
        EXPECT_EQ(plat::grid_get(s->ds_scene, ent_yorig, r), plat::Value(y)) << code;
    }
}

TEST_F(StoryTest, PointerRegionsExcludeTheirEdges) {
    Story::script = [] {
        if (tavelo_event()) story::wait(100);
    };
    start();
    h->input(0, "pointer_move 100 50");
    h->run(1);
    // The regions are built around the position read back, so they hold however the move to 100,
    // 50 maps to room coordinates.
    const double px = plat::pointer_x(), py = plat::pointer_y();
    EXPECT_EQ(mouse_region(px - 1, py - 1, 2, 2), 1);
    EXPECT_EQ(mouse_region(px, py - 1, 2, 2), 0);      // on the left edge
    // The region ends at px - 2 + 2 = px, exactly under the pointer, and an edge does not count as
    // inside.
    EXPECT_EQ(mouse_region(px - 2, py - 1, 2, 2), 0);  // on the right edge
    EXPECT_EQ(mouse_region(px - 1, py, 2, 2), 0);      // on the top edge
    EXPECT_EQ(mouse_region(px, py - 1, 0, 2), 0);      // no width
    const double gx = plat::pointer_overlay_x(0), gy = plat::pointer_overlay_y(0);
    EXPECT_EQ(mouse_region_gui(gx - 1, gy - 1, 2, 2), 1);
    // With width 1 the right edge falls on gx, so the overlay variant leaves its edges out too.
    EXPECT_EQ(mouse_region_gui(gx - 1, gy - 1, 1, 2), 0);
}

TEST_F(StoryTest, HoverCursorSwitchesOnlyOnAChange) {
    Story* s = start();
    plat::with_instance(s, [s] {
        // -3 acts as a marker set behind the hover code: if it survives a call, that call did not
        // touch the cursor.
        plat::cursor_set(-3);
        sys_mouse_hover(1);
        EXPECT_EQ(plat::cursor_get(), cursor_hand);
        plat::cursor_set(-3);
        sys_mouse_hover(1);  // already shown: nothing changes
        EXPECT_EQ(plat::cursor_get(), -3);
        sys_mouse_hover(0);
        EXPECT_EQ(plat::cursor_get(), cursor_arrow);
        plat::cursor_set(-3);
        sys_mouse_hover(0);  // not shown: nothing changes
        EXPECT_EQ(plat::cursor_get(), -3);

        // The state goes from 0 to 1 here, which would normally show the hand; with hovering
        // disabled the cursor keeps the marker.
        s->mouse_hover_enable = 0;
        sys_mouse_hover(1);
        EXPECT_EQ(plat::cursor_get(), -3);
        EXPECT_EQ(s->mouse_hover_check, 1);  // the state still follows
    });
}

TEST(HexColours, TextToColour) {
    struct Case {
        const char* text;
        int r, g, b;
    };
    // Three or four digits use the first three, each doubled: F80 gives FF, 88, 00. Five are
    // filled up with F, so ABCDE ends in EF. A character that is no hex digit reads as F, as the G
    // in 12G does.
    const Case cases[] = {{"#FF8000", 255, 128, 0}, {"ff8000", 255, 128, 0},
                          {"#ff8000", 255, 128, 0}, {"#F80", 255, 136, 0},
                          {"F80", 255, 136, 0},     {"#FFF", 255, 255, 255},
                          {"", 255, 255, 255},      {"#000", 0, 0, 0},
                          {"#FF80", 255, 255, 136}, {"#ABCDE", 171, 205, 239},
                          {"#12G", 17, 34, 255},    {"12#456", 47, 69, 111}};
    // Red sits in the lowest byte: 255, 128, 0 packs to 255 + 128 * 256 = 33023.
    for (const Case& c : cases)
        EXPECT_EQ(make_color_hex_to_rgb(c.text), c.r + c.g * 256 + c.b * 65536) << c.text;
    // A number is not parsed as digits; it gives white.
    EXPECT_EQ(make_color_hex_to_rgb(12), colour_white);
}

TEST(HexColours, ColourToText) {
    EXPECT_EQ(make_color_rgb_to_hex(255), "#FF0000");
    EXPECT_EQ(make_color_rgb_to_hex(16711680), "#0000FF");
    // Lower-case digits survive the round trip but come back in upper case.
    EXPECT_EQ(make_color_rgb_to_hex(make_color_hex_to_rgb("#a1b2c3")), "#A1B2C3");
    EXPECT_EQ(make_color_rgb_to_hex("red"), "#FFFFFF");
    EXPECT_EQ(make_color_rgb_to_hex(1e20), "#FFFFFF");  // held to the largest whole number
}

TEST(ValueUtilities, ParityAndArrays) {
    // A fraction such as 2.5 counts as odd, and -3 is odd despite its negative remainder in C++.
    for (auto [v, even, odd] : {std::tuple{4.0, 1, 0}, std::tuple{-3.0, 0, 1},
                                std::tuple{2.5, 0, 1}, std::tuple{0.0, 1, 0}}) {
        EXPECT_EQ(is_even(v), plat::Value(even)) << v;
        EXPECT_EQ(is_odd(v), plat::Value(odd)) << v;
    }
    // Text is not converted, even when it spells a number: the answer is undefined, neither 0 nor
    // 1.
    EXPECT_TRUE(is_even("2").is_undefined());
    EXPECT_TRUE(is_odd(plat::Value()).is_undefined());

    const auto a = array_create_2d(3, 2, -1);
    ASSERT_EQ(a.size(), 3u);
    for (const auto& col : a) EXPECT_EQ(col, (std::vector<plat::Value>{-1, -1}));
    // A width of 0 still yields a cell that can be read, holding 0.
    const auto empty = array_create_2d(0, 5);
    EXPECT_EQ(empty[0][0], plat::Value(0));
}

TEST(TableUtilities, DeleteLastAndDepthOrder) {
    plat::containers_reset();
    const plat::Handle one = plat::grid_create(7, 1);
    // Deleting the only row destroys the table and returns a new one with the same width and no
    // rows, so a caller must keep the returned handle.
    const plat::Handle replaced = sys_grid_delete(one, 0);
    EXPECT_NE(replaced, one);
    EXPECT_FALSE(plat::grid_exists(one));
    EXPECT_EQ(plat::grid_width(replaced), 7);
    EXPECT_EQ(plat::grid_height(replaced), 0);
    EXPECT_TRUE(sys_grid_last(replaced).is_undefined());
    EXPECT_TRUE(sys_grid_last(one).is_undefined());

    const plat::Handle three = plat::grid_create(width_scene, 3);
    for (int r = 0; r < 3; ++r) plat::grid_set(three, ent_id, r, r);
    EXPECT_EQ(sys_grid_delete(three, 1), three);
    EXPECT_EQ(plat::grid_height(three), 2);
    // Row 2 moved up into the gap, so row 1 now holds id 2. The handle stays the same because rows
    // remain.
    EXPECT_EQ(plat::grid_get(three, ent_id, 1), plat::Value(2));
    // The result is the index of the last row, not its id, which is 2.
    EXPECT_EQ(sys_grid_last(three), plat::Value(1));

    // Depth order: larger depths first; equal depths keep their order.
    const plat::Handle t = plat::grid_create(width_scene, 0);
    for (auto [id, z] : {std::pair{"a", 5}, std::pair{"b", 10}, std::pair{"c", 1},
                         std::pair{"d", 5}}) {
        const int r = sys_grid_append(t);
        plat::grid_set(t, ent_id, r, id);
        plat::grid_set(t, ent_z, r, z);
        // Sorting after each append gives b, a, c before d arrives; d then moves ahead of c but
        // stays behind a, which has the same depth of 5.
        sys_grid_sort_depth(t);
    }
    std::vector<std::string> order;
    for (int r = 0; r < plat::grid_height(t); ++r) order.push_back(plat::grid_get(t, ent_id, r).text());
    EXPECT_EQ(order, (std::vector<std::string>{"b", "a", "d", "c"}));
    plat::containers_reset();
}

}  // namespace
