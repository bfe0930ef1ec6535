/*
 * Turns practice figures into the learner's words: an interval, the counts line and the message of
 * a finished day. No function keeps state: each chooses a pattern from the labels by the value it
 * gets and has fill_in put the numbers in as text.
 */
#include "core/practice_text.h"

namespace tavorin {
namespace {

std::string cards_text(const Labels& labels, std::size_t cards) {
    return cards == 1 ? std::string(labels.one_card) : fill_in(labels.cards, {std::to_string(cards)});
}

// A count of a unit, rounded to the nearest.
std::string in_units(std::string_view pattern, int days, int unit) {
    // Adding half a unit before the whole-number division rounds instead of cutting off: in weeks,
    // 17 days give 20 / 7 = 2 and 18 days give 21 / 7 = 3.
    return fill_in(pattern, {std::to_string((days + unit / 2) / unit)});
}

}  // namespace

std::string interval_text(const Labels& labels, int days) {
    if (days <= 0) return std::string(labels.interval_today);
    if (days < 14) return std::to_string(days) + " d";  // the same in both languages
    if (days < 56) return in_units(labels.interval_weeks, days, 7);
    // At the change of unit, 55 days still read as 8 weeks, 56 as 71 / 30 = 2 months, and 364 as
    // 12 months.
    if (days < 365) return in_units(labels.interval_months, days, 30);
    return in_units(labels.interval_years, days, 365);
}

std::string practice_counts_text(const Labels& labels, const PracticeCounts& counts, PracticeNotice notice) {
    if (notice == PracticeNotice::damaged) return std::string(labels.progress_damaged);
    if (notice == PracticeNotice::not_saved) return std::string(labels.progress_not_saved);
    return fill_in(labels.practice_counts, {std::to_string(counts.due), std::to_string(counts.fresh),
                                            std::to_string(counts.learned), std::to_string(counts.total)});
}

std::string all_done_text(const Labels& labels, const DayDone& done) {
    std::string text = done.new_cards_done > 0 ? fill_in(labels.new_cards_done, {std::to_string(done.new_cards_done)})
                                               : std::string(labels.all_done);
    if (!done.next) return text;
    // Counted in the learner's dates: in the small hours the next study day begins later on this date.
    const long days = (done.next->day - std::max(done.today, done.calendar_today)).count();
    const std::string cards = cards_text(labels, done.next->cards);
    text += ' ';
    // At 02:00 on the 5th the study day is still the 4th; cards due on the 5th then give 5 - 5 =
    // 0, "later today", not "tomorrow".
    if (days <= 0) {
        text += fill_in(labels.next_later_today, {cards});
    } else if (days == 1) {
        text += fill_in(labels.next_tomorrow, {cards});
    } else {
        text += fill_in(labels.next_in_days, {std::to_string(days), cards});
    }
    return text;
}

}  // namespace tavorin
