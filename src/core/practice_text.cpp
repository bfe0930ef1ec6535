/*
 * Builds the practice messages by filling label patterns with figures computed beforehand, so
 * wording and language come from the Labels passed in.
 */
#include "core/practice_text.h"

namespace tavorin {
namespace {

std::string cards_text(const Labels& labels, std::size_t cards) {
    // Exactly 1 takes the singular label; 0 uses the pattern like the larger numbers.
    return cards == 1 ? std::string(labels.one_card) : fill_in(labels.cards, {std::to_string(cards)});
}

}  // namespace

std::string practice_counts_text(const Labels& labels, const PracticeCounts& counts, PracticeNotice notice) {
    if (notice == PracticeNotice::damaged) return std::string(labels.progress_damaged);
    if (notice == PracticeNotice::not_saved) return std::string(labels.progress_not_saved);
    return fill_in(labels.practice_counts, {std::to_string(counts.due), std::to_string(counts.fresh),
                                            std::to_string(counts.learned), std::to_string(counts.total)});
}

std::string all_done_text(const Labels& labels, const std::optional<NextDue>& next, StudyDay today) {
    std::string text(labels.all_done);
    if (!next) return text;
    const long days = (next->day - today).count();
    const std::string cards = cards_text(labels, next->cards);
    text += ' ';
    // next_due gives only later days, so 1 is its nearest. For a day further off the day count is
    // passed before the cards, the order the pattern needs.
    text += days <= 1 ? fill_in(labels.next_tomorrow, {cards})
                      : fill_in(labels.next_in_days, {std::to_string(days), cards});
    return text;
}

}  // namespace tavorin
