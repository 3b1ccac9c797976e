// The layout and rendering of one backlog line: word wrap, line widths, block sizes, font
// markup, alignment, and the plain text of render level 2.
#include <cmath>

#include "engine/core/utilities.h"
#include "tests/interaction/backlog_fixture.h"

namespace backlog_test {
namespace {

class BacklogLayoutTest : public BacklogTest {
protected:
    // A line grid holding one line with the source; laid out at the wrap width (in characters
    // of the monospace font) as the backlog object.
    plat::Handle line(const std::string& source, double wrap_chars, int halign = 0) {
        const plat::Handle g = plat::grid_create(width_log_lines, 1);
        grids.push_back(g);
        plat::grid_set(g, line_source, 0, source);
        plat::grid_set(g, line_font, 0, mono);
        plat::grid_set(g, line_surf, 0, -1);
        plat::grid_set(g, line_widths, 0, -1);
        plat::grid_set(g, line_halign, 0, halign);
        plat::grid_set(g, line_shadow, 0, value_none);
        plat::grid_set(g, line_outline, 0, value_none);
        for (int c = line_col1; c <= line_col4; ++c) plat::grid_set(g, c, 0, colour_white);
        plat::with_instance(l, [&] { sys_log_init(g, 0, wrap_chars * adv, log_style_own); });
        return g;
    }
    void TearDown() override {
        for (plat::Handle g : grids) {
            const int s = plat::grid_get(g, line_surf, 0).as_int();
            if (s > 0) plat::surface_free(s);
            plat::list_destroy(plat::grid_get(g, line_widths, 0).as_int());
            plat::grid_destroy(g);
        }
        BacklogTest::TearDown();
    }
    static std::string display(plat::Handle g) { return plat::grid_get(g, line_string, 0).text(); }
    std::vector<double> widths(plat::Handle g) const {
        const plat::Handle list = plat::grid_get(g, line_widths, 0).as_int();
        std::vector<double> out;
        for (int i = 0; i < plat::list_size(list); ++i)
            out.push_back(plat::list_get(list, i).num() / adv);
        return out;
    }
    double line_h() const {
        plat::draw_set_font(mono);
        return plat::string_height("W") * global.text_lineheight;
    }
    std::vector<plat::Handle> grids;
};

TEST_F(BacklogLayoutTest, WordWrapBreaksAfterASpaceWhenTheNextWordWouldEndPastTheWidth) {
    struct Case {
        const char* source;
        double wrap;  // characters
        const char* display;
        std::vector<double> widths;
    };
    const Case cases[] = {
        {"aaa bbb ccc", 8, "aaa bbb \\nccc", {8, 3}},
        {"aaa bbb", 7, "aaa bbb", {7}},  // ending exactly at the width stays
        {"aaaa bbbb cccc dddd", 5, "aaaa \\nbbbb \\ncccc \\ndddd", {5, 5, 5, 4}},
        {"ab\\ncd ef", 4, "ab\\ncd \\nef", {2, 3, 2}},
        // Tags in the next word do not count toward its width.
        {"aa [color=#FF0000]bbbbb[/color] c", 8, "aa [color=#FF0000]bbbbb[/color] \\nc", {9, 1}},
        // The word ends at a line break; "^[" measures as one "[".
        {"aa bb\\ncccccccc", 5, "aa bb\\ncccccccc", {5, 8}},
        {"aa ^[b] c", 6, "aa ^[b] \\nc", {7, 1}},
        {"aa [b c", 4, "aa \\n[b c", {3, 3}},  // a "[" that opens no tag is not shown
    };
    for (const Case& c : cases) {
        const plat::Handle g = line(c.source, c.wrap);
        EXPECT_EQ(display(g), c.display) << c.source;
        EXPECT_EQ(widths(g), c.widths) << c.source;
        EXPECT_DOUBLE_EQ(plat::grid_get(g, line_block_height, 0).num(),
                         line_h() * double(c.widths.size()))
            << c.source;
    }
}

TEST_F(BacklogLayoutTest, ALongWordStaysOnItsLineAndWidensTheSurface) {
    const plat::Handle g = line("short loooooooooooooong", 8);
    EXPECT_EQ(display(g), "short \\nloooooooooooooong");
    const int surf = plat::grid_get(g, line_surf, 0).as_int();
    ASSERT_GT(surf, 0);
    EXPECT_EQ(plat::surface_get_width(surf), 18 * adv);  // 17 characters and one spare
    EXPECT_EQ(plat::surface_get_height(surf), static_cast<int>(std::ceil(2 * line_h())));

    // A laid-out line is not laid out again while its surface lives.
    plat::with_instance(l, [&] { EXPECT_EQ(sys_log_init(g, 0, 100 * adv, log_style_own), -1); });
    EXPECT_EQ(display(g), "short \\nloooooooooooooong");
}

TEST_F(BacklogLayoutTest, AnEmptySourceIsOneSpaceAndANamelessLineOpensWithAnEmptyLine) {
    const plat::Handle empty = line("", 10);
    EXPECT_DOUBLE_EQ(plat::grid_get(empty, line_block_height, 0).num(), line_h());
    EXPECT_EQ(widths(empty), std::vector<double>{1});

    tavelo_log_add(0, "hello", "");
    const plat::Handle lines = plat::grid_get(global.ds_log, entry_lines, 0).as_int();
    EXPECT_EQ(plat::grid_get(lines, line_source, 0).text(), "\\nhello");
    plat::with_instance(l, [&] { sys_log_init(lines, 0, 100 * adv, log_style_own); });
    EXPECT_DOUBLE_EQ(plat::grid_get(lines, line_block_height, 0).num(), 2 * line_h());
}

TEST_F(BacklogLayoutTest, ALargerFontOnTheFirstLineSharesItsBaseline) {
    const int big = font_named("t_log_mono_big", 32);
    plat::draw_set_font(big);
    const double big_w = plat::string_height("W");
    plat::draw_set_font(mono);
    const double base_w = plat::string_height("W");
    const plat::Handle g = line("ab [font=t_log_mono_big]CD[/font] ef", 100);
    EXPECT_NEAR(plat::grid_get(g, line_yoffset, 0).num(), 0.8 * (big_w - base_w), 1e-9);
    // With a font given, font tags do nothing.
    const plat::Handle fixed = plat::grid_create(width_log_lines, 1);
    grids.push_back(fixed);
    plat::grid_set(fixed, line_source, 0, "ab [font=t_log_mono_big]CD[/font]");
    plat::grid_set(fixed, line_widths, 0, -1);
    plat::with_instance(l, [&] { sys_log_init(fixed, 0, 100 * adv, mono); });
    EXPECT_EQ(plat::grid_get(fixed, line_yoffset, 0).num(), 0);
    EXPECT_EQ(widths(fixed), std::vector<double>{5});
}

TEST_F(BacklogLayoutTest, AlignedLinesAreOffsetWithinTheBlock) {
    // "aaaa" over "bb": the surface is the widest line and one character wide.
    for (const int halign : {0, 1, 2}) {
        const plat::Handle g = line("aaaa\\nbb", 100, halign);
        const double spare_first = 1 * adv, spare_second = 3 * adv;
        const double k = halign == 0 ? 0 : halign == 1 ? 0.5 : 1;
        EXPECT_DOUBLE_EQ(sys_log_get_xoffset(g, 0, 0), k * spare_first) << halign;
        EXPECT_DOUBLE_EQ(sys_log_get_xoffset(g, 0, 6), k * spare_second) << halign;
    }
}

TEST_F(BacklogLayoutTest, RenderLevelTwoTurnsALineIntoPlainText) {
    global.tavelo_renderlevel = renderlevel_legacy;
    const plat::Handle g = line("[color=#FF0000]#1[/color] ^[x] y\\nz[b]", 100);
    EXPECT_EQ(plat::grid_get(g, line_surf, 0), plat::Value(-1));
    plat::with_instance(l, [&] { sys_log_perform(g, 0, log_style_own, log_style_own); });
    // A "#" stays a character; line breaks are newlines.
    EXPECT_EQ(display(g), "#1 [x] y\nz");
}

}  // namespace
}  // namespace backlog_test
