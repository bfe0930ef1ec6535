#pragma once
// What practice says in words: the counts line and the message of a finished day.
#include <cstdint>
#include <optional>
#include <string>

#include "core/labels.h"
#include "core/practice.h"

namespace tavorin {

// What the counts line says in place of the counts: a progress file that was damaged (until the first answer
// replaces it), or answers that could not be saved (until a save succeeds; they are kept in memory meanwhile).
enum class PracticeNotice : std::uint8_t { none, damaged, not_saved };

// "Due today: 12 · New: 20 · Learned: 140 of 587", or the notice.
std::string practice_counts_text(const Labels& labels, const PracticeCounts& counts,
                                 PracticeNotice notice = PracticeNotice::none);

// When an answer brings the card back, as its button says it: "today" for 0, then "2 d" up to 13 days, "3 w"
// up to 8 weeks, "4 mo" below a year, "1 y" (rounded to the nearest unit).
std::string interval_text(const Labels& labels, int days);

// What today's finished list says: the next day that brings cards, seen from the study day and the calendar day
// (before 04:00 the next study day begins later the same date); and when unseen cards wait beyond the day's
// limit, how many new cards today brought.
struct DayDone {
    std::optional<NextDue> next;
    StudyDay today;
    StudyDay calendar_today;
    std::size_t new_cards_done = 0;  // 0: no unseen card waits
};
// "All done for today. Next: tomorrow, 15 cards." (or "later today", "in 3 days"); "Today's 20 new cards are
// done. ..." while unseen cards wait; only the first sentence when no day brings cards.
std::string all_done_text(const Labels& labels, const DayDone& done);

}  // namespace tavorin
