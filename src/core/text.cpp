#include "core/text.h"

#include <utf8proc.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>

namespace tavorin {
namespace {

constexpr char32_t capital_sigma = 0x03A3;
constexpr char32_t small_sigma = 0x03C3;
constexpr char32_t final_small_sigma = 0x03C2;

// A code point read from the front of a text. For a malformed sequence, `length` is that of its longest
// start that could still begin a well-formed one (at least one byte): the part one U+FFFD stands for.
struct Decoded {
    char32_t code_point = 0;
    std::size_t length = 1;
    bool valid = false;
};

bool is_continuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// The code point at the front of a non-empty text, by the table of well-formed byte sequences: no overlong
// forms, no surrogates, nothing above U+10FFFF.
Decoded decode_first(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return {lead, 1, true};
    std::size_t length = 0;
    char32_t code_point = 0;
    unsigned char low = 0x80, high = 0xBF;  // range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code_point = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code_point = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code_point = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return {};
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (i >= text.size()) return {0, i, false};
        const unsigned char next = byte(i);
        const bool ok = i == 1 ? next >= low && next <= high : next >= 0x80 && next <= 0xBF;
        if (!ok) return {0, i, false};
        code_point = (code_point << 6) | (next & 0x3F);
    }
    return {code_point, length, true};
}

// The code point at the back; it is valid only when it ends exactly at the end of the text.
Decoded decode_last(std::string_view text) {
    std::size_t start = text.size() - 1;
    while (start > 0 && text.size() - start < 4 && is_continuation(text[start])) --start;
    const Decoded decoded = decode_first(text.substr(start));
    if (!decoded.valid || start + decoded.length != text.size()) return {};
    return decoded;
}

void append_utf8(std::string& out, char32_t code_point) {
    utf8proc_uint8_t buffer[4];
    const utf8proc_ssize_t length =
        utf8proc_encode_char(static_cast<utf8proc_int32_t>(code_point), buffer);
    out.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(length));
}

// Unicode's White_Space property; a stable set, and utf8proc has no flag for it.
bool is_white_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

bool has_case_mapping(char32_t c) {
    const auto code_point = static_cast<utf8proc_int32_t>(c);
    return utf8proc_tolower(code_point) != code_point || utf8proc_toupper(code_point) != code_point ||
           utf8proc_totitle(code_point) != code_point;
}

// utf8proc carries no Cased flag: the cased categories, every character with a case
// mapping (which takes in Ⓐ and Ⅰ), and the few Other_Lowercase / Other_Uppercase
// characters that have no mapping and are not case-ignorable anyway.
bool is_cased(char32_t c) {
    if (c < 0x80) return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (c == 0xAA || c == 0xBA || (c >= 0x1F130 && c <= 0x1F149) ||
        (c >= 0x1F150 && c <= 0x1F169) || (c >= 0x1F170 && c <= 0x1F189)) {
        return true;
    }
    switch (utf8proc_category(static_cast<utf8proc_int32_t>(c))) {
        case UTF8PROC_CATEGORY_LU:
        case UTF8PROC_CATEGORY_LL:
        case UTF8PROC_CATEGORY_LT:
            return true;
        default:
            return has_case_mapping(c);
    }
}

// Case_Ignorable: marks, format characters, modifiers, and the Word_Break MidLetter,
// MidNumLet and Single_Quote characters (apostrophes, full stops, colons).
bool is_case_ignorable(char32_t c) {
    static constexpr std::array<char32_t, 17> word_inner{
        0x0027, 0x002E, 0x003A, 0x00B7, 0x0387, 0x055F, 0x05F4, 0x2018, 0x2019,
        0x2024, 0x2027, 0xFE13, 0xFE52, 0xFE55, 0xFF07, 0xFF0E, 0xFF1A};
    if (std::binary_search(word_inner.begin(), word_inner.end(), c)) return true;
    switch (utf8proc_category(static_cast<utf8proc_int32_t>(c))) {
        case UTF8PROC_CATEGORY_MN:
        case UTF8PROC_CATEGORY_ME:
        case UTF8PROC_CATEGORY_CF:
        case UTF8PROC_CATEGORY_LM:
        case UTF8PROC_CATEGORY_SK:
            return true;
        default:
            return false;
    }
}

// Final_Sigma: a cased letter before the sigma and none after it, with case-ignorable
// characters allowed in between on either side. A character that is both (U+0345) is
// skipped as ignorable, as ICU does.
bool cased_letter_before(std::string_view text) {
    while (!text.empty()) {
        const Decoded decoded = decode_last(text);
        if (!decoded.valid) return false;
        if (!is_case_ignorable(decoded.code_point)) return is_cased(decoded.code_point);
        text.remove_suffix(decoded.length);
    }
    return false;
}

bool cased_letter_after(std::string_view text) {
    while (!text.empty()) {
        const Decoded decoded = decode_first(text);
        if (!decoded.valid) return false;
        if (!is_case_ignorable(decoded.code_point)) return is_cased(decoded.code_point);
        text.remove_prefix(decoded.length);
    }
    return false;
}

// Canonical decomposition of one code point; empty when it has none (or an unexpected length).
std::size_t canonical_decomposition(char32_t c, std::array<utf8proc_int32_t, 8>& out) {
    int boundclass = 0;
    const utf8proc_ssize_t length =
        utf8proc_decompose_char(static_cast<utf8proc_int32_t>(c), out.data(),
                                static_cast<utf8proc_ssize_t>(out.size()), UTF8PROC_DECOMPOSE,
                                &boundclass);
    if (length <= 0 || length > static_cast<utf8proc_ssize_t>(out.size())) return 0;
    return static_cast<std::size_t>(length);
}

// utf8proc holds only the simple (one code point) lower-case mappings. The full mapping
// differs from it without context only where the simple mapping drops part of the
// character's canonical decomposition (U+0130 loses its dot above); there the
// decomposition is lower-cased instead. Across all of Unicode only U+0130 takes that path.
void append_lower_case(std::string& out, char32_t c) {
    const auto lower = static_cast<char32_t>(utf8proc_tolower(static_cast<utf8proc_int32_t>(c)));
    if (lower != c) {
        std::array<utf8proc_int32_t, 8> parts{};
        const std::size_t part_count = canonical_decomposition(c, parts);
        if (part_count > 1) {
            std::array<utf8proc_int32_t, 8> lower_parts{};
            std::size_t lower_part_count = canonical_decomposition(lower, lower_parts);
            if (lower_part_count == 0) {
                lower_parts[0] = static_cast<utf8proc_int32_t>(lower);
                lower_part_count = 1;
            }
            bool same = lower_part_count == part_count;
            for (std::size_t i = 0; same && i < part_count; ++i) {
                same = utf8proc_tolower(parts[i]) == lower_parts[i];
            }
            if (!same) {
                for (std::size_t i = 0; i < part_count; ++i) {
                    append_utf8(out, static_cast<char32_t>(utf8proc_tolower(parts[i])));
                }
                return;
            }
        }
    }
    append_utf8(out, lower);
}

bool is_punctuation(char32_t c) {
    switch (utf8proc_category(static_cast<utf8proc_int32_t>(c))) {
        case UTF8PROC_CATEGORY_PC:
        case UTF8PROC_CATEGORY_PD:
        case UTF8PROC_CATEGORY_PS:
        case UTF8PROC_CATEGORY_PE:
        case UTF8PROC_CATEGORY_PI:
        case UTF8PROC_CATEGORY_PF:
        case UTF8PROC_CATEGORY_PO: return true;
        default: return false;
    }
}

bool is_apostrophe(char32_t c) { return c == U'\'' || c == 0x2019; }

// utf8proc's whole-text mapping; the text as it is when utf8proc refuses it (malformed bytes).
std::string map_text(std::string_view text, int options) {
    utf8proc_uint8_t* mapped = nullptr;
    const utf8proc_ssize_t length =
        utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(text.data()), static_cast<utf8proc_ssize_t>(text.size()),
                     &mapped, static_cast<utf8proc_option_t>(options));
    const std::unique_ptr<utf8proc_uint8_t, decltype(&std::free)> owned(mapped, &std::free);
    if (length < 0) return std::string(text);
    return std::string(reinterpret_cast<const char*>(mapped), static_cast<std::size_t>(length));
}

bool first_code_point_is(std::string_view text, bool (*test)(char32_t)) {
    if (text.empty()) return false;
    const Decoded decoded = decode_first(text);
    return decoded.valid && test(decoded.code_point);
}

char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool is_valid_utf8(std::string_view text) {
    while (!text.empty()) {
        if (static_cast<unsigned char>(text.front()) < 0x80) {
            text.remove_prefix(1);
            continue;
        }
        const Decoded decoded = decode_first(text);
        if (!decoded.valid) return false;
        text.remove_prefix(decoded.length);
    }
    return true;
}

std::string replace_invalid_utf8(std::string_view text) {
    if (is_valid_utf8(text)) return std::string(text);
    std::string out;
    while (!text.empty()) {
        const Decoded decoded = decode_first(text);
        if (decoded.valid) {
            out += text.substr(0, decoded.length);
        } else {
            out += "\xEF\xBF\xBD";
        }
        text.remove_prefix(decoded.length);
    }
    return out;
}

std::string_view trim_white_space(std::string_view text) {
    while (!text.empty()) {
        const Decoded decoded = decode_first(text);
        if (!decoded.valid || !is_white_space(decoded.code_point)) break;
        text.remove_prefix(decoded.length);
    }
    while (!text.empty()) {
        const Decoded decoded = decode_last(text);
        if (!decoded.valid || !is_white_space(decoded.code_point)) break;
        text.remove_suffix(decoded.length);
    }
    return text;
}

std::string lower_case(std::string_view text) {
    std::string out;
    if (std::all_of(text.begin(), text.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        out.resize(text.size());
        std::transform(text.begin(), text.end(), out.begin(), ascii_lower);
        return out;
    }
    out.reserve(text.size() + text.size() / 4);
    std::size_t position = 0;
    while (position < text.size()) {
        const char byte = text[position];
        if (static_cast<unsigned char>(byte) < 0x80) {
            out.push_back(ascii_lower(byte));
            ++position;
            continue;
        }
        const Decoded decoded = decode_first(text.substr(position));
        if (!decoded.valid) {
            // Malformed bytes are not text to map; they pass through untouched.
            out.push_back(byte);
            ++position;
            continue;
        }
        const std::size_t end = position + decoded.length;
        if (decoded.code_point == capital_sigma) {
            const bool final = cased_letter_before(text.substr(0, position)) &&
                               !cased_letter_after(text.substr(end));
            append_utf8(out, final ? final_small_sigma : small_sigma);
        } else {
            append_lower_case(out, decoded.code_point);
        }
        position = end;
    }
    return out;
}

// Counting lead bytes is exact for well-formed UTF-8 and never splits a code point.
std::size_t code_point_count(std::string_view text) {
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return !is_continuation(c); }));
}

std::string_view first_code_points(std::string_view text, std::size_t count) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (is_continuation(text[i])) continue;
        if (seen == count) return text.substr(0, i);
        ++seen;
    }
    return text;
}

std::string words_only(std::string_view text) {
    std::string out;
    bool between_words = false;
    while (!text.empty()) {
        const Decoded decoded = decode_first(text);
        const std::string_view bytes = text.substr(0, decoded.length);
        text.remove_prefix(decoded.length);
        if (decoded.valid && is_apostrophe(decoded.code_point)) continue;
        if (decoded.valid && (is_white_space(decoded.code_point) || is_punctuation(decoded.code_point))) {
            between_words = !out.empty();
            continue;
        }
        if (between_words) out.push_back(' ');
        between_words = false;
        out.append(bytes);
    }
    return out;
}

std::vector<std::string_view> grapheme_clusters(std::string_view text) {
    std::vector<std::string_view> clusters;
    utf8proc_int32_t state = 0;
    char32_t previous = 0;
    bool after_code_point = false;  // false at the start and after a malformed part: a break either way
    std::size_t position = 0;
    while (position < text.size()) {
        const Decoded decoded = decode_first(text.substr(position));
        const bool joins = decoded.valid && after_code_point &&
                           !utf8proc_grapheme_break_stateful(static_cast<utf8proc_int32_t>(previous),
                                                             static_cast<utf8proc_int32_t>(decoded.code_point), &state);
        if (joins) {
            const std::string_view& last = clusters.back();
            clusters.back() = std::string_view(last.data(), last.size() + decoded.length);
        } else {
            clusters.push_back(text.substr(position, decoded.length));
            state = 0;
        }
        previous = decoded.code_point;
        after_code_point = decoded.valid;
        position += decoded.length;
    }
    return clusters;
}

std::string fold_case(std::string_view text) {
    return map_text(text, UTF8PROC_STABLE | UTF8PROC_COMPOSE | UTF8PROC_CASEFOLD);
}

std::string strip_accents(std::string_view text) {
    return map_text(text, UTF8PROC_STABLE | UTF8PROC_COMPOSE | UTF8PROC_STRIPMARK);
}

std::string collapse_white_space(std::string_view text) {
    std::string out;
    bool in_space = false;
    text = trim_white_space(text);
    while (!text.empty()) {
        const Decoded decoded = decode_first(text);
        const bool space = decoded.valid && is_white_space(decoded.code_point);
        if (!space) out.append(text.substr(0, decoded.length));
        else if (!in_space) out.push_back(' ');
        in_space = space;
        text.remove_prefix(decoded.length);
    }
    return out;
}

bool starts_with_white_space(std::string_view text) { return first_code_point_is(text, is_white_space); }

bool starts_with_punctuation(std::string_view text) { return first_code_point_is(text, is_punctuation); }

}  // namespace tavorin
