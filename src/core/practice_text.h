#pragma once
// What practice says in words: the counts line and the message of a finished day.
#include <optional>
#include <string>

#include "core/labels.h"
#include "core/practice.h"

namespace tavorin {

// "Due today: 12 · New: 20 · Learned: 140 of 587".
std::string practice_counts_text(const Labels& labels, const PracticeCounts& counts);

// "All done for today. Next: tomorrow, 15 cards." (or "in 3 days"); only the first sentence when no day brings
// cards.
std::string all_done_text(const Labels& labels, const std::optional<NextDue>& next, StudyDay today);

}  // namespace tavorin
