#pragma once
// The figures of the Progress view for one direction, from the answer history and the cards' schedule: only
// numbers, the view words and draws them. One pass over the history, then work by the day: O(answers + days).
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/history.h"
#include "core/practice.h"

namespace tavorin {

// One card of the collection in the chosen direction, as the scheduler holds it.
struct CardState {
    std::optional<StudyDay> due;  // none: never answered, a new card
    double stability = 0;         // days
    bool learned = false;         // its last answer was "Know it"
};

// The cards in `direction` as the record holds them, in the order of `cards`.
std::vector<CardState> card_states(const std::vector<Expression>& cards, const Progress& progress,
                                   PracticeDirection direction);

// The calendar: whole weeks, the first starting on a Monday, the last holding today.
inline constexpr int calendar_weeks = 26;
// The cards due on each of the next days, today first.
inline constexpr int forecast_days = 30;
// Retention is measured over the last days, today included, against the share the scheduler aims at.
inline constexpr int retention_days = 30;
inline constexpr double aimed_retention = 0.90;
// The stability bands are the scheduler's (stability_band_edges in core/practice.h).

struct SummaryRequest {
    const std::vector<HistoryEntry>& history;  // every answer, in the order given
    PracticeDirection direction;
    StudyDay today;
    const std::vector<CardState>& cards;  // the collection's cards in `direction`
    // New cards today's list may still bring (the day's limit and the extra asked for, less those answered).
    std::size_t new_allowance = 0;
};

// Answers to cards that were due (interval_days > 0): a new card's first answer is learning, not recall.
struct Retention {
    std::size_t answers = 0;
    std::size_t known = 0;  // of them, "Know it"
    bool operator==(const Retention&) const = default;
};
// The share of "Know it"; nothing when there was no such answer.
std::optional<double> retention_share(const Retention& retention);

// The answers typed over the last `retention_days`: how many, how many exact, how many right but for the accents.
struct TypedAnswers {
    std::size_t answers = 0;
    std::size_t exact = 0;
    std::size_t accents = 0;
    bool operator==(const TypedAnswers&) const = default;
};

struct ProgressSummary {
    std::size_t answers_today = 0;
    // Days in a row with an answer, ending today; ending yesterday while today has none yet, since the day
    // is not over.
    std::size_t streak_days = 0;
    // Answers of each day from `calendar_start` (a Monday, 25 weeks before this week's) through today: 176 to
    // 182 days, the view fills the rest of this week.
    StudyDay calendar_start{};
    std::vector<std::uint32_t> calendar;
    // Cards whose last answer was "Know it" at the end of each day, from the history's first day (or
    // `calendar_start`, when the history is older) through today; empty without history.
    StudyDay learned_start{};
    std::vector<std::uint32_t> learned;
    // [0]: cards due today or earlier; [i]: cards due on today + i. New cards are not in it.
    std::array<std::uint32_t, forecast_days> due{};
    std::size_t new_cards = 0;  // never answered
    std::size_t new_today = 0;  // of them, what today's list brings: at most the allowance
    Retention retention;        // over the last `retention_days`
    TypedAnswers typed;         // over the same days
    // Answered cards by stability band; new cards have none.
    std::array<std::uint32_t, stability_band_count> bands{};
    std::size_t learned_now = 0;  // of `cards`

    bool operator==(const ProgressSummary&) const = default;
};

// Answers of the other direction are left out. An answer dated after today (a clock set back) is no day's
// answer, in no count, but still learns or un-learns its card: on today's point of the line, so the line ends
// with the cards learned now.
ProgressSummary progress_summary(const SummaryRequest& request);

}  // namespace tavorin
