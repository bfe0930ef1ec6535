// A typed Spanish answer against the card's: the columns the learner sees, the verdict and the suggested answer.
#include "core/answer_check.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace tavorin {
namespace {

// One character a column: = right, ~ accent only, x wrong, - missing, + extra, p punctuation.
std::string marks(const AnswerCheck& check) {
    std::string out;
    // The mark's enum value picks the character, so this string must keep the order of the
    // enumerators: value 1 gives ~, value 5 gives p. Reordering either one alone makes the
    // expected marks below misread the columns.
    for (const AlignedLetter& letter : check.letters) out.push_back("=~x-+p"[static_cast<int>(letter.mark)]);
    return out;
}

// Joins one side of the columns. A column with nothing on that side shows as _, so a gap stays
// visible and the two sides can be compared column by column.
std::string side(const AnswerCheck& check, bool right) {
    std::string out;
    for (const AlignedLetter& letter : check.letters) {
        const std::string& text = right ? letter.right : letter.typed;
        out += text.empty() ? "_" : text;
    }
    return out;
}

const std::vector<std::string_view> greetings{"Hola", "¡Buenas!", "¡Hola, buenas!", "Muy buenas"};

// Leaves out the card being asked, so that its own text is not offered as another card. "Hola"
// gets the three other greetings; "Buenos días", which is not in the group, gets all four.
std::vector<std::string_view> fellows_of(std::string_view card) {
    std::vector<std::string_view> others;
    for (const std::string_view g : greetings) {
        if (g != card) others.push_back(g);
    }
    return others;
}

TEST(CheckTypedAnswer, MarksEachLetterAndSaysTheVerdict) {
    using V = AnswerVerdict;
    const struct {
        std::string_view what;
        std::string_view typed;
        std::string_view right;
        // Where two alignments differ by as many letters, the row fixes which one is shown: "Hloa"
        // for "Hola" must give =xx=, though =+=-= would count two letters as well.
        std::string_view marks;
        AnswerVerdict verdict;
        // Counts the x, - and + columns, spaces included, and leaves out ~ and p. An empty answer
        // to "¿Qué tal?" gives 7: six letters and the space.
        std::size_t differing;
        // The other card's text as its card has it, not as typed: "HOLA BUENAS" gives "¡Hola,
        // buenas!". It stays empty when the answer fits the asked card, even if it fits another
        // too, as "Hola." does for "¡Hola!" with "Hola" in the group.
        std::string_view other_card;
    } cases[] = {
        {"exact", "Hola", "Hola", "====", V::exact, 0, ""},
        {"case ignored", "hOLA", "Hola", "====", V::exact, 0, ""},
        {"runs of space and the ends", "  Buenos \t días ", "Buenos días", "===========", V::exact, 0, ""},
        {"a typed combining tilde is one letter", "nin\u0303o", "niño", "====", V::exact, 0, ""},
        {"accents only", "Buenos dias", "Buenos días", "========~==", V::right_but_for_accents, 0, ""},
        {"tilde", "nino", "niño", "==~=", V::right_but_for_accents, 0, ""},
        {"diaeresis, case aside", "VERGUENZA", "vergüenza", "====~====", V::right_but_for_accents, 0, ""},
        {"accent the other way", "Perdón", "Perdon", "====~=", V::right_but_for_accents, 0, ""},
        {"opening and final marks left out", "Que tal", "¿Qué tal?", "p==~====p", V::right_but_for_accents, 0, ""},
        {"another final mark", "Hola.", "¡Hola!", "p====p", V::exact, 0, ""},
        {"an extra mark", "Hola!", "Hola", "====p", V::exact, 0, ""},
        {"a comma left out", "Hola buenas", "¡Hola, buenas!", "p====p=======p", V::exact, 0, ""},
        {"a missing word", "Buenos", "Buenos días", "======-----", V::differs, 5, ""},
        {"a missing space", "Buenosdias", "Buenos días", "======-=~==", V::differs, 1, ""},
        {"a swapped letter", "Hloa", "Hola", "=xx=", V::differs, 2, ""},
        {"a wrong letter and an accent", "Buenes dias", "Buenos días", "====x===~==", V::differs, 1, ""},
        {"an extra word", "Muchas muchas gracias", "Muchas gracias", "=======+++++++=======", V::differs, 7, ""},
        {"an empty answer", "", "¿Qué tal?", "p-------p", V::differs, 7, ""},
        {"only space", " \t ", "Hola", "----", V::differs, 4, ""},
        {"an emoji is one letter", "Hola \U0001F44B", "Hola", "====++", V::differs, 2, ""},
        {"a flag is one letter", "\U0001F1EA\U0001F1F8 Hola", "Hola", "++====", V::differs, 2, ""},
        {"another card of the group", "hola", "¡Buenas!", "pxxx-=-p", V::other_card, 5, "Hola"},
        {"another card, case, accents and marks aside", "HOLA BUENAS", "Muy buenas", "xxx+=======", V::other_card, 4,
         "¡Hola, buenas!"},
        {"near another card is not it", "Holla", "¡Buenas!", "pxxxx=-p", V::differs, 5, ""},
    };
    for (const auto& c : cases) {
        const std::vector<std::string_view> others = fellows_of(c.right);
        const AnswerCheck check = check_typed_answer(c.typed, c.right, others);
        EXPECT_EQ(marks(check), c.marks) << c.what;
        EXPECT_EQ(check.verdict, c.verdict) << c.what;
        EXPECT_EQ(check.letters_differing, c.differing) << c.what;
        EXPECT_EQ(check.other_card, c.other_card) << c.what;
        // Wrong accents alone still suggest that the learner knows the card. An answer that fits
        // another card does not, since it is no answer to this one.
        const bool knows = c.verdict == V::exact || c.verdict == V::right_but_for_accents;
        EXPECT_EQ(check.suggested, knows ? Answer::know_it : Answer::not_yet) << c.what;
    }
}

TEST(CheckTypedAnswer, ColumnsHoldTheLettersAsWrittenAndCountMarksApart) {
    const AnswerCheck check = check_typed_answer("¡QUE  TAL \U0001F1EA\U0001F1F8", "¿Qué tal?", {});
    // The first eight columns pair ¡QUE TAL with ¿Qué tal, the ninth is the ? with nothing typed,
    // and the last two are the extra space and flag.
    EXPECT_EQ(marks(check), "p==~====p++");
    EXPECT_EQ(side(check, true), "¿Qué tal?__");
    EXPECT_EQ(side(check, false), "¡QUE TAL_ \U0001F1EA\U0001F1F8") << "one space for a run; the flag one column";
    EXPECT_EQ(check.letters[0].typed, "¡") << "one mark for another";
    EXPECT_EQ(check.accents_differing, 1u);
    // The ¡ typed for ¿ counts once and the absent ? once. If a swapped mark were split into a
    // missing and an extra one, this would be 3.
    EXPECT_EQ(check.punctuation_differing, 2u);
    // The space before the flag and the flag itself. The flag is two code points, so counting code
    // points would give 3.
    EXPECT_EQ(check.letters_differing, 2u);
}

TEST(CheckTypedAnswer, LongAnswersAreCutNotBroken) {
    const std::string long_answer(1000, 'a');
    const AnswerCheck same = check_typed_answer(long_answer, long_answer, {});
    EXPECT_EQ(same.verdict, AnswerVerdict::exact) << "a common start takes no table";
    // A full match still yields a column for each letter, however long the answer is.
    EXPECT_EQ(same.letters.size(), 1000u);

    // Nothing matches here, so the common start is empty: four letters stand against Hola and 996
    // are left over, 4 + 996 = 1000.
    const AnswerCheck other = check_typed_answer(std::string(1000, 'x'), "Hola", {});
    EXPECT_EQ(other.letters_differing, 1000u);
    // The wrong letters could stand anywhere among the extras at the same count; the test pins
    // them to the front.
    EXPECT_EQ(marks(other), "xxxx" + std::string(996, '+'));
}

}  // namespace
}  // namespace tavorin
