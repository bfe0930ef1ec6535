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

// "All done for today. Next: tomorrow, 15 cards." (or "in 3 days"); only the first sentence when no day brings
// cards.
std::string all_done_text(const Labels& labels, const std::optional<NextDue>& next, StudyDay today);

}  // namespace tavorin
