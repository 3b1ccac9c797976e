// Fonts: measurement by glyph advances, line breaking and wrapping, and what text leaves on
// the pixels.
#include <string>

#include "platform/utf8.h"
#include "tests/platform/gl_fixture.h"

using namespace plat;
using tavelo_test::GlFixture;

namespace {

// Columns and rows of the application surface where anything brighter than black was drawn.
struct Ink {
    // The start values make the first hit win every min and max: 1 << 20 lies far beyond any
    // surface these tests use, and -1 lies before column 0. All four edges are set together, so
    // any() needs to look at x1 alone.
    int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
    bool any() const { return x1 >= 0; }
};
Ink ink_of(int s) {
    Ink k;
    int w = surface_get_width(s), h = surface_get_height(s);
    // Pixels come as four bytes each, row after row, so with w = 100 pixel (3, 2) starts at byte
    // (2 * 100 + 3) * 4 = 812. Its first byte, red, has to pass 40, which leaves out the faintest
    // edge pixels.
    auto p = surface_read_pixels(s, 0, 0, w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (p[(static_cast<std::size_t>(y) * w + x) * 4] > 40) {
                k.x0 = std::min(k.x0, x);
                k.y0 = std::min(k.y0, y);
                k.x1 = std::max(k.x1, x);
                k.y1 = std::max(k.y1, y);
            }
    return k;
}

}  // namespace

class Font : public GlFixture {
protected:
    // The GL fixture comes up before the font and goes down after it. If the font can't be loaded,
    // the test body is skipped but TearDown still runs, then with font at -1.
    void SetUp() override {
        GlFixture::SetUp();
        font = font_add(font_system_path("sans"), 16, "body");
        ASSERT_GE(font, 1);
        draw_set_font(font);
    }
    void TearDown() override {
        font_delete(font);
        draw_set_font(-1);
        GlFixture::TearDown();
    }
    int font = -1;
};

TEST_F(Font, FontsByNumberAndName) {
    EXPECT_TRUE(font_exists(font));
    EXPECT_EQ(font_find("body"), font);
    EXPECT_EQ(font_get_name(font), "body");
    EXPECT_EQ(font_get_size(font), 16);
    EXPECT_EQ(font_find("none"), -1);
    EXPECT_EQ(font_add("/nonexistent/none.ttf", 12, "x"), -1);
    int big = font_add(font_system_path("sans"), 32, "big");
    EXPECT_GT(big, font);
    draw_set_font(big);
    // Measuring uses the current font, so each font is set before its height is taken. The bound
    // is 3/2 and not 2 because line heights are rounded.
    int h32 = string_height("W");
    draw_set_font(font);
    EXPECT_GT(h32, string_height("W") * 3 / 2);
    font_delete(big);
    EXPECT_FALSE(font_exists(big));
    EXPECT_EQ(font_get_size(big), 0);
}

TEST_F(Font, WidthIsTheSumOfGlyphAdvances) {
    // The last text holds two-byte and three-byte UTF-8 sequences, each of which must count as one
    // character. "AVA Wave" has pairs that kerning would pull together, and an exact sum rules
    // that out.
    for (std::string text : {"Hello, world", "AVA Wave", "#1 ok", "caf\xC3\xA9 \xE2\x80\x94 na\xC3\xAFve"}) {
        int sum = 0;
        for (char32_t c : utf8_decode(text)) sum += string_char_advance(c);
        EXPECT_EQ(string_width(text), sum) << text;
    }
    EXPECT_EQ(string_width(""), 0);
    // "#" is a character like any other; only "\n" breaks a line.
    int line = string_height("W");
    EXPECT_GT(line, 10);
    EXPECT_EQ(string_height("a#b"), line);
    EXPECT_EQ(string_height("a\nb"), 2 * line);
    // The widest line gives the width. With a separation of 30, three lines start at 0, 30 and 60
    // and the last keeps its own height, so a line height of 19 would give 79.
    EXPECT_EQ(string_width("ab\nabcd"), string_width("abcd"));
    EXPECT_EQ(string_height_ext("a\nb\nc", 30, -1), 2 * 30 + line);
}

TEST_F(Font, CharactersMeasureAsTheirUtf8Text) {
    // The last case holds a lone surrogate and a number past Unicode's end. No U"" literal can
    // spell them, so it is built from single characters; both ways of measuring must treat them
    // alike.
    const std::u32string cases[] = {U"", U"Hello, world", U"ab\nabcd\nabc", U"a\rb\r\n",
                                    U"caf\u00E9 \u2014 \U0001F600",
                                    std::u32string{U'a', char32_t(0xD800), U'b', char32_t(0x110000)}};
    for (const std::u32string& text : cases)
        EXPECT_EQ(string_width_u32(text), string_width(utf8_encode(text)))
            << utf8_encode(text);
}

TEST_F(Font, WrappedTextBreaksAtTheLastSpaceThatFits) {
    const int w = string_width("aaa aaa");
    struct Case {
        std::string text;
        double width;
        std::vector<std::string> lines;
    };
    // At width w the first line fits exactly, and one pixel less pushes the second word down. A
    // break uses up one space only, so of the two spaces in "aaa  aaa" one stays at the end of its
    // line. A width of -1 turns wrapping off.
    const Case cases[] = {
        {"aaa aaa aaa", double(w), {"aaa aaa", "aaa"}},
        {"aaa aaa aaa", double(w - 1), {"aaa", "aaa", "aaa"}},
        {"aaa  aaa", double(string_width("aaa ")), {"aaa ", "aaa"}},
        {"aaa bbb\nccc", 1000, {"aaa bbb", "ccc"}},
        {"aaa bbb ccc", -1, {"aaa bbb ccc"}},
        {"", double(w), {""}},
        {" aaaaaa", double(string_width("aaaaaa")), {"aaaaaa"}},  // no blank line first
    };
    for (const Case& c : cases) EXPECT_EQ(string_wrap_lines(c.text, c.width), c.lines) << c.text << " / " << c.width;
    // A word wider than the width on its own is broken between characters.
    auto long_word = string_wrap_lines("abcdefghij", string_width("abcd"));
    // How many letters fit after the first line depends on their own widths, so only a minimum
    // number of lines is checked.
    ASSERT_GE(long_word.size(), 3u);
    EXPECT_EQ(long_word[0], "abcd");
    EXPECT_EQ(string_height_ext("aaa aaa aaa", -1, w), 2 * string_height("W"));
    EXPECT_EQ(string_width_ext("aaa aaa aaa", -1, w), w);
}

TEST_F(Font, DrawnTextSitsWhereItsMeasuresSay) {
    const std::string text = "Wow";
    const int tw = string_width(text), th = string_height(text);
    draw_text(4, 4, text);
    Ink k = ink_of(application_surface());
    ASSERT_TRUE(k.any());
    // The slack of two pixels on the left and three on the right is for the blank margins that
    // glyphs carry inside their advances.
    EXPECT_GE(k.x0, 4);
    EXPECT_LE(k.x0, 6);
    EXPECT_LE(k.x1, 4 + tw);
    EXPECT_GE(k.x1, 4 + tw - 3);
    EXPECT_GE(k.y0, 4);
    EXPECT_LE(k.y1, 4 + th);

    // Right and bottom alignment: the text ends at the point.
    draw_clear(c_black);
    draw_set_halign(fa_right);
    draw_set_valign(fa_bottom);
    draw_text(60, 60, text);
    k = ink_of(application_surface());
    EXPECT_LE(k.x1, 60);
    EXPECT_GE(k.x1, 57);
    EXPECT_LE(k.y1, 60);

    // Wrapped: the second line starts one separation lower.
    draw_clear(c_black);
    draw_set_halign(fa_left);
    draw_set_valign(fa_top);
    draw_text_ext(0, 0, "ii ii", 30, string_width("ii"));
    k = ink_of(application_surface());
    EXPECT_GE(k.y1, 30);
    EXPECT_LE(k.x1, string_width("ii"));
}

TEST_F(Font, CornerColoursAndTransform) {
    // A block of two lines: red at the top left, blue at the bottom right.
    draw_text_colour(2, 2, "MMMM\nMMMM", c_red, c_red, c_blue, c_blue, 1);
    Ink k = ink_of(application_surface());
    ASSERT_TRUE(k.any());
    // Both strips cover four rows of ink: the top one ends at row y0 + 3, and the bottom one
    // starts at y1 - 3.
    auto top = surface_read_pixels(application_surface(), 0, 0, app_w, k.y0 + 4);
    auto bottom = surface_read_pixels(application_surface(), 0, k.y1 - 3, app_w, 4);
    auto sum = [](const std::vector<std::uint8_t>& p, int c) {
        long s = 0;
        for (std::size_t i = 0; i < p.size(); i += 4) s += p[i + c];
        return s;
    };
    EXPECT_GT(sum(top, 0), 2 * sum(top, 2));
    EXPECT_GT(sum(bottom, 2), 2 * sum(bottom, 0));

    // Turned a quarter counter-clockwise, the text runs upward from its point.
    draw_clear(c_black);
    draw_text_transformed(20, 60, "MMMM", 1, 1, 90);
    k = ink_of(application_surface());
    ASSERT_TRUE(k.any());
    // Turning swaps the measures: the text's width now runs up from y = 60 and its height runs
    // right from x = 20.
    EXPECT_LE(k.y1, 60);
    EXPECT_GE(k.y1 - k.y0 + 1, string_width("MMMM") - 3);
    EXPECT_LE(k.x1 - k.x0 + 1, string_height("M"));
    EXPECT_GE(k.x0, 20);
}
