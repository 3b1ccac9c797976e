// Text layout: speaker prefix, wrapping and line widths, the look-ahead word, markup fonts,
// the tag value formats, style memory, the automatic label text and the alignment offset.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/text/markup.h"
#include "engine/text/style.h"
#include "tests/text/text_fixture.h"

namespace text_test {
namespace {

using Layout = TextFixture;

TEST_F(Layout, SpeakerPrefixOnlyTheFirstCounts) {
    struct Case {
        const char* text;
        const char* source;
    } cases[] = {{"Amarel||Hello", "Hello"}, {"A||B||C", "B||C"}, {"Name||", " "}, {"", " "}};
    for (const Case& c : cases) {
        const int r = add_row(e->ds_text);
        lay(e->ds_text, r, c.text);
        EXPECT_EQ(str(e->ds_text, r, text_source), c.source) << c.text;
        EXPECT_EQ(str(e->ds_text, r, text_string), c.source) << c.text;
    }
    // A rebuild from the kept source does not strip the second "||" again.
    const int r = add_row(e->ds_text);
    lay(e->ds_text, r, "A||B||C");
    const std::string source = str(e->ds_text, r, text_source);
    plat::with_instance(e, [&] {
        sys_text_init(e->ds_text, r, source, "k", 1000, -1, -1, -1, -1, -1, -1, -1, false);
    });
    EXPECT_EQ(str(e->ds_text, r, text_string), "B||C");
    EXPECT_EQ(num(e->ds_text, r, text_char_count), 4);
}

TEST_F(Layout, WrapsAfterTheSpaceAndSizesTheSurface) {
    const int r = add_row(e->ds_text);
    const int s = lay(e->ds_text, r, "aaa bbbb", 5 * adv);
    EXPECT_EQ(str(e->ds_text, r, text_string), "aaa \\nbbbb");
    EXPECT_EQ(num(e->ds_text, r, text_char_count), 10);
    EXPECT_DOUBLE_EQ(line_width(e->ds_text, r, 0), 4 * adv);  // the space included
    EXPECT_DOUBLE_EQ(line_width(e->ds_text, r, 1), 4 * adv);
    EXPECT_EQ(num(e->ds_text, r, text_surf), s);
    EXPECT_EQ(plat::surface_get_width(s), static_cast<int>(5 * adv));
    EXPECT_DOUBLE_EQ(num(e->ds_text, r, text_char_height), wh * 1.5);
    EXPECT_EQ(plat::surface_get_height(s), static_cast<int>(std::ceil(wh * 3)));
    // The new surface is transparent before anything is typed.
    EXPECT_EQ(alpha_at(s, 1, 1), 0);
    EXPECT_EQ(alpha_at(s, static_cast<int>(adv * 2), static_cast<int>(wh * 2)), 0);

    // A single word wider than the wrap width stays whole and widens the surface.
    const int r2 = add_row(e->ds_text);
    const int s2 = lay(e->ds_text, r2, "abcdefgh", 5 * adv);
    EXPECT_EQ(str(e->ds_text, r2, text_string), "abcdefgh");
    EXPECT_EQ(plat::surface_get_width(s2), static_cast<int>(9 * adv));
    EXPECT_EQ(plat::surface_get_height(s2), static_cast<int>(std::ceil(wh * 1.5)));
}

TEST_F(Layout, MarkupInTheWalkAndTheLookAheadWord) {
    struct Case {
        const char* text;
        double wrap;        // in glyphs
        const char* laid;   // the laid-out string
        double width0;      // line 0, in glyphs
    } cases[] = {
        // A tag adds no width to the word after a space ("[b]bb" would not fit).
        {"aa [b]bb", 5, "aa [b]bb", 5},
        // A tag holding a space: the space before the word it begins in is no wrap point.
        {"x [link=ev_other, ev_user0]y[/link]", 2, "x [link=ev_other, ev_user0]y[/link]", 3},
        // The escape draws "[", and the "]" after it is ordinary; the caret is not measured.
        {"^[x] y", 100, "^[x] y", 5},
        // A "[" with no "]" is dropped; a tag of unknown name draws nothing.
        {"a[b", 100, "a[b", 2},
        {"[foo]", 100, "[foo]", 0},
        // A line break in the source ends the line.
        {"ab\\ncde", 100, "ab\\ncde", 2},
    };
    for (const Case& c : cases) {
        const int r = add_row(e->ds_text);
        lay(e->ds_text, r, c.text, c.wrap * adv);
        EXPECT_EQ(str(e->ds_text, r, text_string), c.laid) << c.text;
        EXPECT_DOUBLE_EQ(line_width(e->ds_text, r, 0), c.width0 * adv) << c.text;
    }
}

TEST_F(Layout, MarkupFontsMoveTheTextDownAndRaiseTheLineHeight) {
    const int mid = font_named("t_mono_mid", 32);
    const int big = font_named("t_mono_big", 64);
    const double h_mid = sys_text_w_height(mid), h_big = sys_text_w_height(big);
    ASSERT_GT(h_big, wh * 1.5);

    const int r = add_row(e->ds_text);
    lay(e->ds_text, r, "a[font=t_mono_big]b[/font]c");
    EXPECT_DOUBLE_EQ(num(e->ds_text, r, text_char_y), 0.8 * (h_big - wh));
    EXPECT_DOUBLE_EQ(num(e->ds_text, r, markup_yoffset), 0.8 * (h_big - wh));
    EXPECT_DOUBLE_EQ(num(e->ds_text, r, text_char_height), h_big);
    EXPECT_EQ(num(e->ds_text, r, text_font), mono);  // the base font stays

    // Two rises on the first line add up.
    const int r2 = add_row(e->ds_text);
    lay(e->ds_text, r2, "[font=t_mono_mid]a[font=t_mono_big]b");
    EXPECT_DOUBLE_EQ(num(e->ds_text, r2, markup_yoffset), 0.8 * (h_big - wh));
    EXPECT_GT(h_big, h_mid);

    // A font the value does not resolve to changes nothing; labels ignore font tags.
    const int r3 = add_row(e->ds_text);
    lay(e->ds_text, r3, "a[font=no_such_font]b");
    EXPECT_EQ(num(e->ds_text, r3, text_char_y), 0);
    const int l = add_row(e->ds_label);
    lay(e->ds_label, l, "a[font=t_mono_big]b");
    EXPECT_EQ(num(e->ds_label, l, text_char_y), 0);
    EXPECT_DOUBLE_EQ(num(e->ds_label, l, text_char_height), wh * 1.5);
    EXPECT_DOUBLE_EQ(line_width(e->ds_label, l, 0), 2 * adv);
}

TEST_F(Layout, FontTagResolvesEngineVariablesAndGlobals) {
    const int big = font_named("t_mono_big", 64);
    markup_font_globals()["fnt_quote"] = big;
    plat::with_instance(e, [&] {
        EXPECT_EQ(markup_resolve_font("t_mono_big"), big);
        EXPECT_EQ(markup_resolve_font("global.fnt_quote"), big);
        EXPECT_EQ(markup_resolve_font("global.fnt_missing"), -1);
        EXPECT_EQ(markup_resolve_font("fnt_console"), -1);  // a variable holding no font
        EXPECT_EQ(markup_resolve_font("nothing"), -1);
    });
    markup_font_globals().clear();
}

TEST(MarkupValues, ColoursMapToTheCorners) {
    const int red = make_color_hex_to_rgb(plat::Value("#F00"));
    const int blue = make_color_hex_to_rgb(plat::Value("#00F"));
    const int green = make_color_hex_to_rgb(plat::Value("#0F0"));
    const int white = make_color_hex_to_rgb(plat::Value("#FFF"));
    struct Case {
        const char* value;
        std::array<int, 4> corners;  // top-left, top-right, bottom-right, bottom-left
    } cases[] = {
        {"#F00", {red, red, red, red}},
        {"#F00, #00F", {red, red, blue, blue}},
        {"#F00,#00F,#0F0", {red, blue, green, green}},
        {" #F00 ,#00F,#0F0,#FFF", {red, blue, green, white}},
    };
    for (const Case& c : cases) EXPECT_EQ(markup_colours(c.value), c.corners) << c.value;
    EXPECT_EQ(red, 255);
    EXPECT_EQ(markup_colour(" #00F"), blue);
}

TEST(MarkupValues, EventsByKindAndNumber) {
    struct Case {
        const char* value;
        int kind, number;
        bool valid;
    } cases[] = {
        {"ev_user3", 7, 13, true},         {"ev_other, ev_user0", 7, 10, true},
        {"ev_alarm,2", 2, 2, true},        {"ev_draw,ev_gui", 8, 64, true},
        {"foo,5", 7, 5, true},             {"ev_create,0", 0, 0, true},
        {"ev_step, ev_step_end", 3, 2, true}, {"ev_other,ev_user15", 7, 25, true},
        {"ev_other,nonsense", 7, 0, false},
        // Numbers no event can have are refused like any malformed value.
        {"ev_alarm,2147483647", 2, 2147483647, true}, {"ev_alarm,-2147483648", 2, -2147483648, true},
        {"ev_alarm,2147483648", 2, 0, false}, {"ev_other,-99999999999", 7, 0, false},
        {"ev_other,1e300", 7, 0, false},     {"ev_other,inf", 7, 0, false},
        {"ev_other,nan", 7, 0, false},
    };
    for (const Case& c : cases) {
        const MarkupEvent ev = markup_event(c.value);
        EXPECT_EQ(ev.valid, c.valid) << c.value;
        if (!c.valid) continue;
        EXPECT_EQ(ev.kind, c.kind) << c.value;
        EXPECT_EQ(ev.number, c.number) << c.value;
    }
}

TEST_F(Layout, StyleMemoryKeepsRemembersAndStores) {
    const int r = add_row(e->ds_text, "Amarel");
    plat::grid_set(e->ds_text, ent_col3, r, 77);
    // Nothing remembered yet: -2 falls back to the row's value, which is then stored.
    plat::Handle m = sys_text_style_init(e->ds_text, r, "Amarel", style_remembered, 10, -1,
                                         style_remembered, 40, value_none, 5);
    EXPECT_EQ(plat::map_get(m, "fnt").num(), mono);
    EXPECT_EQ(plat::map_get(m, "col1").num(), 10);
    EXPECT_EQ(plat::map_get(m, "col2").num(), colour_white);
    EXPECT_EQ(plat::map_get(m, "col3").num(), 77);
    EXPECT_EQ(plat::map_get(m, "shadow").num(), value_none);
    EXPECT_EQ(plat::map_get(m, "outline").num(), 5);
    plat::map_destroy(m);
    EXPECT_EQ(plat::map_get(global.ds_style, "ds_text_Amarel_c3").num(), 77);
    EXPECT_EQ(plat::map_get(global.ds_style, "ds_text_Amarel_outline").num(), 5);

    // A later text of the speaker takes the remembered values, whatever its row holds.
    const int r2 = add_row(e->ds_text, "Amarel");
    m = sys_text_style_init(e->ds_text, r2, "Amarel", -2, -2, -2, -2, -2, -2, -2);
    EXPECT_EQ(plat::map_get(m, "col1").num(), 10);
    EXPECT_EQ(plat::map_get(m, "col3").num(), 77);
    EXPECT_EQ(plat::map_get(m, "outline").num(), 5);
    plat::map_destroy(m);

    // Labels remember under their own prefix; the layout writes the resolved style.
    const int l = add_row(e->ds_label);
    plat::with_instance(e, [&] {
        sys_text_init(e->ds_label, l, "Harbour", "Harbour", 1000, -1, 99, -1, -1, -1, -2, -1);
    });
    EXPECT_EQ(plat::map_get(global.ds_style, "ds_label_Harbour_font").num(), mono);
    EXPECT_EQ(num(e->ds_label, l, ent_col1), 99);
    EXPECT_EQ(num(e->ds_label, l, text_shadow), value_none);
    EXPECT_FALSE(plat::map_has(global.ds_style, "ds_text_Harbour_c1"));
}

TEST_F(Layout, AutomaticLabelTextJoinsSpeakerNames) {
    plat::with_instance(e, [&] { EXPECT_EQ(sys_text_get_label(), ""); });
    for (const char* n : {"A", "", " ", "B", "A"}) add_row(e->ds_text, n);
    plat::with_instance(e, [&] { EXPECT_EQ(sys_text_get_label(), "A / B / A"); });
    EXPECT_EQ(sys_text_get_label(), "");  // no engine object running
}

TEST_F(Layout, AlignmentOffsetOfTheLineBeingTyped) {
    struct Case {
        int align;
        int index;     // characters processed
        double glyphs; // expected offset in glyphs
    } cases[] = {{0, 0, 0}, {1, 0, 1.5}, {2, 0, 3}, {1, 4, 1.5}, {1, 5, 0.5}, {2, 7, 1}, {3, 0, 0}};
    for (const Case& c : cases) {
        global.tavelo_halign_text = c.align;
        const int r = add_row(e->ds_text);
        lay(e->ds_text, r, "aaa bbbbbb", 7 * adv);  // lines of 4 and 6 glyphs, surface 7
        ASSERT_EQ(str(e->ds_text, r, text_string), "aaa \\nbbbbbb");
        EXPECT_EQ(num(e->ds_text, r, text_halign), c.align);
        plat::grid_set(e->ds_text, text_char_index, r, c.index);
        EXPECT_DOUBLE_EQ(sys_text_get_xoffset(e->ds_text, r), c.glyphs * adv)
            << c.align << " " << c.index;
    }
    // A row without a line-width list gets an empty one and offset 0.
    global.tavelo_halign_text = 1;
    const int r = add_row(e->ds_text);
    plat::grid_set(e->ds_text, text_halign, r, 1);
    EXPECT_EQ(sys_text_get_xoffset(e->ds_text, r), 0);
    EXPECT_TRUE(plat::list_exists(static_cast<int>(num(e->ds_text, r, text_line_widths))));
}

TEST_F(Layout, RowStateAfterLayout) {
    const int r = add_row(e->ds_text, "A");
    plat::grid_set(e->ds_text, text_char_index, r, 5);
    plat::grid_set(e->ds_text, text_redraw_count, r, 3);
    plat::grid_set(e->ds_text, markup_speed, r, 2);
    lay(e->ds_text, r, "A||a[color=#F00]b");
    for (int col : {text_char_x, text_frame, text_char_index, text_done, text_redraw_count,
                    markup_pause_timer, markup_pause})
        EXPECT_EQ(num(e->ds_text, r, col), 0) << col;
    for (int col : {markup_font, markup_col1, markup_col4, markup_speed})
        EXPECT_EQ(num(e->ds_text, r, col), -1) << col;
    EXPECT_EQ(num(e->ds_text, r, markup_shadow), value_none);
    EXPECT_EQ(num(e->ds_text, r, text_char_count), 14);
    EXPECT_EQ(num(e->ds_text, r, text_linebreak), 1000);
    EXPECT_EQ(num(e->ds_text, r, text_links), -1);  // not touched
}

}  // namespace
}  // namespace text_test
