#include "core/text.h"

#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace tavorin {
namespace {

// The views point into string literals, which live as long as the program, so a row owns nothing.
// Tests whose expected value is not a plain text, or that need other fields, declare their own row
// type.
struct Case {
    std::string_view name;
    std::string_view input;
    std::string_view expected;
};

TEST(LowerCase, FullUnicodeMapping) {
    const Case cases[] = {
        {"ascii", "HoLa MUNDO 123!", "hola mundo 123!"},
        {"enye", "ÑANDÚ", "ñandú"},
        {"acute", "CAFÉ", "café"},
        {"mixed ascii and accents", "Árbol ÉXITO", "árbol éxito"},
        // Full mapping: two code points, i and combining dot above.
        {"dotted capital i", "İSTANBUL", "i\u0307stanbul"},
        {"capital sharp s", "STRAẞE", "straße"},
        {"angstrom sign", "\u212B", "\u00E5"},
        {"kelvin sign", "\u212A", "k"},
        {"greek with ypogegrammeni", "\u1F88", "\u1F80"},
        {"already lower", "señor", "señor"},
        {"empty", "", ""},
        {"malformed bytes pass through", "A\xFF" "B\xC3", "a\xFF" "b\xC3"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lower_case(c.input), c.expected) << c.name;
    }
}

TEST(LowerCase, CapitalSigmaIsFinalOnlyAtTheEndOfAWord) {
    // A sigma becomes final when a cased letter stands before it and none after it, looking past
    // case-ignorable characters on both sides. In "ΑΣ'Α" the look ahead skips the apostrophe and
    // finds a letter, so the result is σ. In "ΑΣ1" the digit is neither cased nor ignorable, so
    // the look ahead ends there and the result is ς.
    const Case cases[] = {
        {"end of text", "ΟΔΟΣ", "οδος"},
        {"end of word", "ΟΔΟΣ ΚΑΙ", "οδος και"},
        {"inside a word", "ΣΟΦΟΣ", "σοφος"},
        {"alone", "Σ", "σ"},
        {"no letter before", " Σ", " σ"},
        {"followed by a full stop", "ΟΔΟΣ.", "οδος."},
        // An apostrophe is case-ignorable: it neither ends nor starts a word here.
        {"letter after an apostrophe", "ΑΣ'Α", "ασ'α"},
        {"letter before an apostrophe", "Α'Σ", "α'ς"},
        {"combining mark after", "ΑΣ\u0301", "ας\u0301"},
        {"after latin letter", "AΣ", "aς"},
        {"before a digit", "ΑΣ1", "ας1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lower_case(c.input), c.expected) << c.name;
    }
}

TEST(TrimWhiteSpace, RemovesUnicodeWhiteSpaceAtBothEndsOnly) {
    // In the row with a malformed end, the last space goes and trimming stops at the cut-off \xC3,
    // which stays because it is no white space.
    const Case cases[] = {
        {"ascii spaces and tabs", " \t hola \n", "hola"},
        {"no-break space", "\u00A0hola\u00A0", "hola"},
        {"ideographic space", "\u3000hola\u3000", "hola"},
        {"next line and narrow no-break space", "\u0085hola\u202F", "hola"},
        {"em space and line separator", "\u2003hola\u2028", "hola"},
        {"inner spaces kept", "  buenos  días ", "buenos  días"},
        {"only spaces", " \u00A0\u3000 ", ""},
        {"empty", "", ""},
        // Not White_Space although invisible.
        {"zero width space kept", "\u200Bhola\u200B", "\u200Bhola\u200B"},
        {"byte order mark kept", "\uFEFFhola", "\uFEFFhola"},
        {"malformed end kept", " hola\xC3 ", "hola\xC3"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(trim_white_space(c.input), c.expected) << c.name;
    }
}

TEST(IsValidUtf8, AcceptsWellFormedAndRejectsMalformed) {
    // The row with the embedded nul gives its length, as a view made from the bare literal would
    // end after the "a". The rows around the upper limit are neighbours: F4 8F BF BF is U+10FFFF,
    // and F4 90 80 80 would be U+110000.
    const struct {
        std::string_view name;
        std::string_view text;
        bool valid;
    } cases[] = {
        {"empty", "", true},
        {"ascii", "hola", true},
        {"two to four bytes", "ñ€\U0001F600", true},
        {"highest code point", "\xF4\x8F\xBF\xBF", true},
        {"embedded nul", std::string_view("a\0b", 3), true},
        {"stray continuation", "\x80", false},
        {"truncated", "\xE2\x82", false},
        {"overlong slash", "\xC0\xAF", false},
        {"overlong three bytes", "\xE0\x80\xAF", false},
        {"surrogate", "\xED\xA0\x80", false},
        {"above the last code point", "\xF4\x90\x80\x80", false},
        {"invalid byte", "ab\xFF", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(is_valid_utf8(c.text), c.valid) << c.name;
    }
}

// One U+FFFD for each longest start of a sequence that breaks off, and for each stray byte.
TEST(ReplaceInvalidUtf8, ReplacesEachMalformedPartOnce) {
    // EF BF BD is U+FFFD in UTF-8. E2 80 is a proper start of a sequence, so the "/" that breaks
    // it off costs one replacement and is itself kept. After ED a second byte above 9F is not
    // allowed, so ED, A0 and 80 each count as a part of their own and give three.
    const struct {
        std::string_view name;
        std::string_view text;
        std::string_view shown;
    } cases[] = {
        {"well-formed", "caf\xC3\xA9 \U0001F600", "caf\xC3\xA9 \U0001F600"},
        {"stray byte, then a cut lead", "bad\xFF\xC3", "bad\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"three-byte sequence cut after two", "half\xE2\x80/x", "half\xEF\xBF\xBD/x"},
        {"surrogate: three parts", "\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"overlong: two parts", "\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"four-byte start broken by ASCII", "\xF0\x9F\x98" "a", "\xEF\xBF\xBD" "a"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(replace_invalid_utf8(c.text), c.shown) << c.name;
    }
}

TEST(CodePoints, CountsAndCutsWholeCodePoints) {
    EXPECT_EQ(code_point_count(""), 0u);
    EXPECT_EQ(code_point_count("hola"), 4u);
    // One, two, three and four bytes: 10 bytes, but 4 code points.
    EXPECT_EQ(code_point_count("añ€\U0001F600"), 4u);
    // A combining mark counts by itself, even though a reader sees one character.
    EXPECT_EQ(code_point_count("i\u0307"), 2u);

    // A cut falls on the end of a code point: 2 keeps three bytes, 3 keeps six, 4 keeps ten. A
    // count beyond the end gives the whole text.
    const struct {
        std::string_view text;
        std::size_t count;
        std::string_view expected;
    } cuts[] = {
        {"añ€\U0001F600b", 0, ""},
        {"añ€\U0001F600b", 2, "añ"},
        {"añ€\U0001F600b", 3, "añ€"},
        {"añ€\U0001F600b", 4, "añ€\U0001F600"},
        {"añ€\U0001F600b", 5, "añ€\U0001F600b"},
        {"añ€\U0001F600b", 50, "añ€\U0001F600b"},
        {"", 3, ""},
    };
    for (const auto& c : cuts) {
        EXPECT_EQ(first_code_points(c.text, c.count), c.expected) << c.count;
    }
}

}  // namespace
}  // namespace tavorin
