/*
 * Checks short practice texts in English and Spanish: filling a label's placeholders, the line of
 * counts, a review interval and the message at the end of a day. The tests hand plain values to
 * free functions, most of which also take the labels of one language from labels_for, and compare
 * the whole returned string. A changed word, separator or plural form therefore shows up here, and
 * no state passes from one test to the next.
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
    // The search goes on behind the inserted value: the first placeholder becomes the text "{}",
    // and "b" then fills the second. Starting again from the front would give "b{}".
    EXPECT_EQ(fill_in("{}{}", {"{}", "b"}), "{}b") << "a value is not searched again";
}

TEST(PracticeText, TheCountsLineInBothLanguages) {
    const PracticeCounts counts{.due = 12, .fresh = 20, .learned = 140, .total = 587};
    EXPECT_EQ(practice_counts_text(labels_for(UILanguage::English), counts),
              "Due today: 12 \u00B7 New: 20 \u00B7 Learned: 140 of 587");
    EXPECT_EQ(practice_counts_text(labels_for(UILanguage::Spanish), counts),
              "Para hoy: 12 \u00B7 Nuevas: 20 \u00B7 Aprendidas: 140 de 587");
}

TEST(PracticeText, AnIntervalInTheLargestUnitThatFits) {
    // The days are picked at the edges between units and of the rounding. Weeks go to the nearest
    // whole number: 24 / 7 is about 3.4 and gives 3 w, 25 / 7 is about 3.6 and gives 4 w. 56 days
    // leave the weeks, and 364 stay in months, one day short of a year.
    const struct {
        int days;
        const char* english;
        const char* spanish;
    } cases[] = {
        {0, "today", "hoy"},    {1, "1 d", "1 d"},     {2, "2 d", "2 d"},       {13, "13 d", "13 d"},
        {14, "2 w", "2 sem"},   {24, "3 w", "3 sem"},  {25, "4 w", "4 sem"},    {55, "8 w", "8 sem"},
        {56, "2 mo", "2 m"},    {120, "4 mo", "4 m"},  {364, "12 mo", "12 m"},  {365, "1 y", "1 a"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(interval_text(labels_for(UILanguage::English), c.days), c.english) << c.days;
        EXPECT_EQ(interval_text(labels_for(UILanguage::Spanish), c.days), c.spanish) << c.days;
    }
}

// The day's end says when cards come next: "later today" in the small hours, when the next study day begins at
// 04:00 of this very date; and that the day's new cards are done while unseen cards wait.
TEST(PracticeText, TheDaysEndSaysWhenCardsComeNext) {
    using std::chrono::days;
    const StudyDay today = std::chrono::sys_days(std::chrono::year(2026) / 12 / 31);
    const StudyDay small_hours = today + days(1);  // 03:30 of the next date
    // The wording counts from the third value of DayDone, the calendar date, and not from the
    // second, the study day. Cards due on today + 1 are "tomorrow" at the date today, but "later
    // today" once the date itself is today + 1.
    const struct {
        UILanguage language;
        DayDone done;
        const char* text;
    } cases[] = {
        {UILanguage::English, {NextDue{today + days(1), 15}, today, today}, "All done for today. Next: tomorrow, 15 cards."},
        {UILanguage::English, {NextDue{today + days(1), 15}, today, small_hours},
         "All done for today. Next: later today, 15 cards."},
        {UILanguage::English, {NextDue{today + days(2), 1}, today, small_hours}, "All done for today. Next: tomorrow, 1 card."},
        {UILanguage::English, {NextDue{today + days(3), 1}, today, today}, "All done for today. Next: in 3 days, 1 card."},
        {UILanguage::English, {std::nullopt, today, today}, "All done for today."},
        {UILanguage::English, {NextDue{today + days(1), 4}, today, today, 30},
         "Today's 30 new cards are done. Next: tomorrow, 4 cards."},
        {UILanguage::Spanish, {NextDue{today + days(1), 15}, today, today},
         "Todo hecho por hoy. Próximas: mañana, 15 tarjetas."},
        {UILanguage::Spanish, {NextDue{today + days(1), 15}, today, small_hours},
         "Todo hecho por hoy. Próximas: hoy más tarde, 15 tarjetas."},
        {UILanguage::Spanish, {NextDue{today + days(3), 1}, today, today},
         "Todo hecho por hoy. Próximas: dentro de 3 días, 1 tarjeta."},
        {UILanguage::Spanish, {std::nullopt, today, today, 20}, "Hechas las 20 tarjetas nuevas de hoy."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(all_done_text(labels_for(c.language), c.done), c.text);
    }
}

}  // namespace
}  // namespace tavorin
