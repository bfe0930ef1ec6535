/*
 * Pins down the Unicode text helpers with tables of input and expected output: lower casing,
 * trimming and collapsing white space, UTF-8 checking and repair, counting and cutting by code
 * point, splitting into grapheme clusters, folding case and stripping accents. Each test walks its
 * table and labels a failure with a field of the row, so one bad row does not hide the others.
 * Malformed bytes appear in several tables, since helpers other than the repairing one are
 * expected to carry them through unchanged.
 */
#include "core/text.h"

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace tavorin {
namespace {

// Row shared by the tests that map one string to another; tests with other result types declare
// their own. The views point at string literals, which outlive the tables.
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
    // A sigma becomes final when a letter comes before it and none follows, looking past
    // case-ignorable characters on both sides. So the sigma in ΑΣ'Α stays σ, because the search
    // passes the apostrophe and finds Α, while Α'Σ gives ς. A digit is neither a letter nor
    // ignorable, so ΑΣ1 ends the word at the sigma.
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
    // A cut-off lead byte at the end is not white space: the space after \xC3 goes, the byte
    // itself stays.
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
    // The limits are tested from both sides: F4 8F BF BF is U+10FFFF, the last code point, and F4
    // 90 80 80 would be one past it. C0 AF and E0 80 AF both spell the slash in more bytes than it
    // needs. The row with a nul gives its length, as a view made from a plain literal would stop
    // at the nul.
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
    // E2 80 is a good start of a three-byte sequence, so the pair yields one mark and the slash
    // after it survives. ED may not be followed by A0, so ED, A0 and 80 are each replaced
    // separately.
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
    // One, two, three and four bytes: ten bytes count as four code points.
    EXPECT_EQ(code_point_count("añ€\U0001F600"), 4u);
    // A combining mark counts on its own here, unlike in grapheme_clusters.
    EXPECT_EQ(code_point_count("i\u0307"), 2u);

    // The count is in code points, so 2 keeps the three bytes of "añ". A count beyond the end
    // returns the whole text.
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

TEST(GraphemeClusters, OneForEachLetterAsItIsSeen) {
    using Clusters = std::vector<std::string_view>;
    // Four regional indicators in a row pair up from the left into two flags instead of forming
    // one cluster. A malformed byte stands alone, and even a combining mark right after it does
    // not join it.
    const struct {
        std::string_view name;
        std::string_view text;
        Clusters clusters;
    } cases[] = {
        {"ascii", "Hola", {"H", "o", "l", "a"}},
        {"composed", "niño", {"n", "i", "ñ", "o"}},
        {"a combining tilde joins its letter", "nin\u0303o", {"n", "i", "n\u0303", "o"}},
        {"beyond the BMP", "a\U0001F600b", {"a", "\U0001F600", "b"}},
        {"two flags of two code points each", "\U0001F1EA\U0001F1F8\U0001F1EA\U0001F1F8",
         {"\U0001F1EA\U0001F1F8", "\U0001F1EA\U0001F1F8"}},
        {"an emoji sequence joined by ZWJ", "\U0001F469\u200D\U0001F467!", {"\U0001F469\u200D\U0001F467", "!"}},
        {"carriage return and line feed", "a\r\nb", {"a", "\r\n", "b"}},
        {"malformed bytes alone", "a\xC3\u0301\xFF", {"a", "\xC3", "\u0301", "\xFF"}},
        {"empty", "", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(grapheme_clusters(c.text), c.clusters) << c.name;
}

TEST(FoldCaseAndStripAccents, CompareLettersAsALearnerTypesThem) {
    // Composed and decomposed é fold to the same text, so either spelling compares equal. Both
    // functions start from the raw text: stripping keeps the case, É giving E, and leaves ß alone,
    // while folding keeps accents and turns ß into ss.
    const struct {
        std::string_view text;
        std::string_view folded;
        std::string_view stripped;
    } cases[] = {
        {"É", "é", "E"},
        {"e\u0301", "é", "e"},
        {"Ñ", "ñ", "N"},
        {"ü", "ü", "u"},
        {"ß", "ss", "ß"},
        {"¿Qué?", "¿qué?", "¿Que?"},
        {"\U0001F600", "\U0001F600", "\U0001F600"},
        {"a\xFF", "a\xFF", "a\xFF"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fold_case(c.text), c.folded) << c.text;
        EXPECT_EQ(strip_accents(c.text), c.stripped) << c.text;
    }
}

TEST(CollapseWhiteSpace, OneSpaceForEachRunNoneAtTheEnds) {
    // A run may mix kinds of white space and still becomes one ASCII space, unlike
    // trim_white_space, which leaves inner runs as they are.
    const Case cases[] = {
        {"runs", "Buenos \t  días", "Buenos días"},
        {"ends", " \n Hola\u00A0 ", "Hola"},
        {"no-break and ideographic space", "a\u00A0\u3000b", "a b"},
        {"only space", " \t ", ""},
        {"none", "Hola", "Hola"},
    };
    for (const Case& c : cases) EXPECT_EQ(collapse_white_space(c.input), c.expected) << c.name;
    EXPECT_TRUE(starts_with_white_space("\u00A0a"));
    EXPECT_FALSE(starts_with_white_space("a "));
    // The first character has to be decoded, not just its first byte: ¿ takes two bytes and the
    // ellipsis three. The dollar sign is a symbol in Unicode, not punctuation, and empty text
    // starts with nothing.
    EXPECT_TRUE(starts_with_punctuation("¿Qué?"));
    EXPECT_TRUE(starts_with_punctuation("\u2026"));
    EXPECT_FALSE(starts_with_punctuation("$"));
    EXPECT_FALSE(starts_with_punctuation(""));
}

}  // namespace
}  // namespace tavorin
