#pragma once
// Small UTF-8 text helpers shared by filtering, notes and export.
#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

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

// The text split into grapheme clusters, the letters as a reader sees them: "n" with U+0303 is one, a flag or an
// emoji sequence is one. A malformed part (as replace_invalid_utf8 finds it) is one of its own.
std::vector<std::string_view> grapheme_clusters(std::string_view text);

// Full Unicode case folding, then canonical composition: "É", "é" and "e" with U+0301 all give "é", "ß" gives
// "ss". Malformed text comes back as it is.
std::string fold_case(std::string_view text);

// The text without its combining marks, composed again: "ñ" gives "n", "Ü" "U", "é" "e". Malformed text comes
// back as it is.
std::string strip_accents(std::string_view text);

// Each run of White_Space as one space, none at either end.
std::string collapse_white_space(std::string_view text);

// Whether the first code point is White_Space, or Unicode punctuation (P*); false for an empty or malformed start.
bool starts_with_white_space(std::string_view text);
bool starts_with_punctuation(std::string_view text);

}  // namespace tavorin
