#pragma once
// UTF-8 text helpers. Characters are Unicode code points; indexes count characters from 0.
// Malformed input never fails: every ill-formed sequence (a stray continuation byte, a cut
// sequence, an overlong form, a surrogate, a value past U+10FFFF) reads as one U+FFFD, and the
// texts these functions return are always well-formed UTF-8.
#include <cstddef>
#include <string>
#include <string_view>

namespace plat {

constexpr char32_t utf8_replacement = 0xFFFD;

// Number of characters.
int utf8_length(std::string_view s);
// Character i as a UTF-8 text; "" when i is out of range.
std::string utf8_char_at(std::string_view s, int i);
// Up to `count` characters from character `start` (a negative start counts from 0, a negative
// count takes the rest).
std::string utf8_substr(std::string_view s, int start, int count = -1);
std::u32string utf8_decode(std::string_view s);
// Code points that are not characters (surrogates, past U+10FFFF) are written as U+FFFD.
std::string utf8_encode(std::u32string_view s);
std::string utf8_encode(char32_t c);

// Reads one character at byte `pos` and moves `pos` past it; U+FFFD for an ill-formed
// sequence. `pos` must be below s.size().
char32_t utf8_next(std::string_view s, std::size_t& pos);
// Byte offset of character i (s.size() when i is at or past the end; 0 when i < 0).
std::size_t utf8_offset(std::string_view s, int i);

}  // namespace plat
