#include "platform/utf8.h"

namespace plat {

char32_t utf8_next(std::string_view s, std::size_t& pos) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char b0 = byte(pos++);
    if (b0 < 0x80) return b0;
    int more;
    char32_t cp;
    // The allowed range of the second byte narrows for the leads that could otherwise start
    // an overlong form, a surrogate or a value past U+10FFFF.
    unsigned char lo = 0x80, hi = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        more = 1;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        more = 2;
        cp = b0 & 0x0F;
        if (b0 == 0xE0) lo = 0xA0;
        if (b0 == 0xED) hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        more = 3;
        cp = b0 & 0x07;
        if (b0 == 0xF0) lo = 0x90;
        if (b0 == 0xF4) hi = 0x8F;
    } else {
        return utf8_replacement;  // continuation byte or a lead that is never valid
    }
    for (int k = 0; k < more; ++k) {
        // A cut sequence is one replacement; the byte that broke it starts the next read.
        if (pos >= s.size()) return utf8_replacement;
        unsigned char b = byte(pos);
        if (b < lo || b > hi) return utf8_replacement;
        lo = 0x80;
        hi = 0xBF;
        cp = (cp << 6) | (b & 0x3F);
        ++pos;
    }
    return cp;
}

int utf8_length(std::string_view s) {
    int n = 0;
    for (std::size_t pos = 0; pos < s.size(); ++n) utf8_next(s, pos);
    return n;
}

std::size_t utf8_offset(std::string_view s, int i) {
    std::size_t pos = 0;
    for (int n = 0; n < i && pos < s.size(); ++n) utf8_next(s, pos);
    return pos;
}

namespace {

// Appends the UTF-8 bytes of one character (a surrogate or a value past the last character as
// the replacement character).
void append_utf8(std::string& out, char32_t c) {
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = utf8_replacement;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::string utf8_encode(char32_t c) {
    std::string out;
    append_utf8(out, c);
    return out;
}

std::string utf8_encode(std::u32string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char32_t c : s) append_utf8(out, c);
    return out;
}

std::u32string utf8_decode(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (std::size_t pos = 0; pos < s.size();) out += utf8_next(s, pos);
    return out;
}

std::string utf8_substr(std::string_view s, int start, int count) {
    if (start < 0) start = 0;
    std::size_t pos = utf8_offset(s, start);
    std::string out;
    for (int n = 0; (count < 0 || n < count) && pos < s.size(); ++n) {
        std::size_t from = pos;
        char32_t c = utf8_next(s, pos);
        // Well-formed characters are copied as they stand; ill-formed ones become U+FFFD.
        if (c == utf8_replacement && s.substr(from, pos - from) != "\xEF\xBF\xBD")
            out += utf8_encode(utf8_replacement);
        else
            out.append(s.substr(from, pos - from));
    }
    return out;
}

std::string utf8_char_at(std::string_view s, int i) {
    if (i < 0) return {};
    return utf8_substr(s, i, 1);
}

}  // namespace plat
