/*
 * Checks that UTF-8 text is measured, indexed, cut, decoded and encoded by code point and not by
 * byte, and that malformed bytes or values with no encoding come out as U+FFFD.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/utf8.h"

using namespace plat;

TEST(Utf8, CharactersOfMixedWidths) {
    const std::string s = "aé日😀z";  // 1, 2, 3 and 4 bytes
    EXPECT_EQ(utf8_length(s), 5);
    EXPECT_EQ(utf8_char_at(s, 0), "a");
    EXPECT_EQ(utf8_char_at(s, 2), "日");
    EXPECT_EQ(utf8_char_at(s, 3), "😀");
    EXPECT_EQ(utf8_char_at(s, 5), "");
    EXPECT_EQ(utf8_char_at(s, -1), "");
    EXPECT_EQ(utf8_substr(s, 1, 3), "é日😀");
    EXPECT_EQ(utf8_substr(s, 3), "😀z");
    EXPECT_EQ(utf8_substr(s, 4, 10), "z");
    EXPECT_EQ(utf8_substr(s, 9, 1), "");
    EXPECT_EQ(utf8_decode(s), (std::u32string{U'a', U'é', U'日', U'😀', U'z'}));
    EXPECT_EQ(utf8_encode(utf8_decode(s)), s);
    // The three code points before index 3 take 1 + 2 + 3 bytes, so the fourth starts at byte 6.
    EXPECT_EQ(utf8_offset(s, 3), 6u);
}

TEST(Utf8, IllFormedSequencesReadAsReplacement) {
    struct Case {
        const char* name;
        std::string bytes;
        std::u32string decoded;
    };
    // A cut but so far valid prefix gives one U+FFFD (E6 97), while bytes that form no valid
    // prefix give one each (E0 80 AF gives three, as 80 may not follow E0). Literals are split
    // after an escape because a following "a" or "b" would be read as another hex digit.
    const Case cases[] = {
        {"stray continuation", "a\x80" "b", U"a\uFFFDb"},
        {"cut at the end", "a\xE6\x97", U"a\uFFFD"},
        {"cut before ASCII", "\xE6\x97" "b", U"\uFFFDb"},
        {"overlong slash", "\xC0\xAF", U"\uFFFD\uFFFD"},
        {"overlong three-byte", "\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD"},
        {"surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"invalid lead", "\xFF" "a", U"\uFFFDa"},
        {"embedded NUL", std::string("a\0b", 3), std::u32string(U"a\0b", 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(utf8_decode(c.bytes), c.decoded);
        EXPECT_EQ(utf8_length(c.bytes), static_cast<int>(c.decoded.size()));
        // What comes back out is always well-formed.
        EXPECT_EQ(utf8_substr(c.bytes, 0), utf8_encode(c.decoded));
    }
    // The stray byte holds index 1 by itself; "b" is at index 2.
    EXPECT_EQ(utf8_char_at("a\x80" "b", 1), "\xEF\xBF\xBD");
}

TEST(Utf8, EncodeRefusesNonCharacters) {
    EXPECT_EQ(utf8_encode(char32_t(0xD800)), "\xEF\xBF\xBD");
    EXPECT_EQ(utf8_encode(char32_t(0x110000)), "\xEF\xBF\xBD");
    EXPECT_EQ(utf8_encode(char32_t(0x10FFFF)), "\xF4\x8F\xBF\xBF");
    EXPECT_EQ(utf8_encode(char32_t(0x7FF)), "\xDF\xBF");
}
