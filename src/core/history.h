#pragma once
// The history of practice: every answer given, kept in the order given.
#include <cstdint>
#include <string>

#include "core/practice.h"

namespace tavorin {

// One answer: when (UTC seconds since 1970, and the study day it counted for), the card, the direction, the
// answer, and the interval in days the card had before it (0 for a new card).
struct HistoryEntry {
    std::int64_t utc_seconds = 0;
    StudyDay day{};
    std::string spanish;
    PracticeDirection direction = PracticeDirection::spanish_to_english;
    Answer answer = Answer::not_yet;
    std::uint32_t interval_days = 0;

    bool operator==(const HistoryEntry&) const = default;
};

}  // namespace tavorin
