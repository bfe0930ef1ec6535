/*
 * Checks the wording of the practice texts: how values are put into placeholders, the line of card
 * counts, and the message at the end of the day, the last two in English and Spanish.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "core/practice_text.h"

namespace tavorin {
namespace {

TEST(FillIn, EachPlaceholderTakesTheNextValue) {
    EXPECT_EQ(fill_in("{} of {}", {"1", "2"}), "1 of 2");
    EXPECT_EQ(fill_in("{} and {}", {"only"}), "only and {}") << "more placeholders than values";
    EXPECT_EQ(fill_in("none", {"x"}), "none");
    // Filling goes on after the inserted value. A search from the start again would put "b" into
    // the inserted braces and give "b{}".
    EXPECT_EQ(fill_in("{}{}", {"{}", "b"}), "{}b") << "a value is not searched again";
}

TEST(PracticeText, TheCountsLineInBothLanguages) {
    const PracticeCounts counts{.due = 12, .fresh = 20, .learned = 140, .total = 587};
    EXPECT_EQ(practice_counts_text(labels_for(UILanguage::English), counts),
              "Due today: 12 \u00B7 New: 20 \u00B7 Learned: 140 of 587");
    EXPECT_EQ(practice_counts_text(labels_for(UILanguage::Spanish), counts),
              "Para hoy: 12 \u00B7 Nuevas: 20 \u00B7 Aprendidas: 140 de 587");
}

TEST(PracticeText, TheDaysEndSaysWhenCardsComeNext) {
    // The last day of a year, so tomorrow is 1 January 2027: the distance has to be counted in
    // days, not read from the calendar fields.
    const StudyDay today = std::chrono::sys_days(std::chrono::year(2026) / 12 / 31);
    const struct {
        UILanguage language;
        std::optional<NextDue> next;
        const char* text;
    } cases[] = {
        {UILanguage::English, NextDue{today + std::chrono::days(1), 15}, "All done for today. Next: tomorrow, 15 cards."},
        {UILanguage::English, NextDue{today + std::chrono::days(3), 1}, "All done for today. Next: in 3 days, 1 card."},
        {UILanguage::English, std::nullopt, "All done for today."},
        {UILanguage::Spanish, NextDue{today + std::chrono::days(1), 15},
         "Todo hecho por hoy. Próximas: mañana, 15 tarjetas."},
        {UILanguage::Spanish, NextDue{today + std::chrono::days(3), 1},
         "Todo hecho por hoy. Próximas: dentro de 3 días, 1 tarjeta."},
    };
    // The distance and the card count each choose their own wording: 1 day gives "tomorrow" and 3
    // give "in 3 days", while 15 takes the plural noun and 1 the singular.
    for (const auto& c : cases) {
        EXPECT_EQ(all_done_text(labels_for(c.language), c.next, today), c.text);
    }
}

}  // namespace
}  // namespace tavorin
