#pragma once
// Small UTF-8 text helpers shared by filtering, notes and export.
#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace tavorin {

// True when the bytes are well-formed UTF-8.
bool is_valid_utf8(std::string_view text);

// The text with each malformed part (the longest start of a sequence that breaks off, or a stray byte)
// replaced by U+FFFD, for showing bytes that should be UTF-8 but may not be.
std::string replace_invalid_utf8(std::string_view text);

// Removes Unicode White_Space characters from both ends.
std::string_view trim_white_space(std::string_view text);

// Full Unicode lower-case mapping (special cases such as U+0130 and final sigma included).
std::string lower_case(std::string_view text);

// Byte order with bytes as unsigned values, a prefix before its longer texts: the order of code points.
constexpr bool byte_less(std::string_view a, std::string_view b) {
    return std::lexicographical_compare(
        a.begin(), a.end(), b.begin(), b.end(),
        [](char x, char y) { return static_cast<unsigned char>(x) < static_cast<unsigned char>(y); });
}

// Number of code points.
std::size_t code_point_count(std::string_view text);

// The words of a text, one space between them: white space and punctuation (Unicode P*) separate words, and an
// apostrophe (' or U+2019) is dropped, so "What's" gives "Whats". Malformed bytes are kept as letters.
std::string words_only(std::string_view text);

// The first `count` code points of the text (the whole text when it is shorter).
std::string_view first_code_points(std::string_view text, std::size_t count);

}  // namespace tavorin
