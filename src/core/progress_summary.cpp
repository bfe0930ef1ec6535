/*
 * Builds the figures for one direction from two sources that are never mixed: the answer history
 * gives the day-by-day figures, the card states give the new, due, learned-now and stability
 * counts. The history goes once through a Tally, which files answers and changes in the number of
 * learned cards by days ago. Entries must arrive in history order, because each change depends on
 * the card's previous answer, and the whole history must be in before the tally is read.
 */
#include "core/progress_summary.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

namespace tavorin {
namespace {

// Days further back fold together: a longer streak is not told apart, and a damaged date cannot make the
// tally large.
constexpr std::int64_t kept_days = 36'525;

// The tally's vectors reach back only as far as the oldest day filed, so a day beyond their end
// reads as zero, which is what it holds.
template <typename T>
T at_or_zero(const std::vector<T>& values, std::size_t at) {
    return at < values.size() ? values[at] : T{};
}

// The history of one direction by days ago (0: today), in one pass.
class Tally {
public:
    explicit Tally(StudyDay today) : today_(today) {}

    void add(const HistoryEntry& entry) {
        const bool known = entry.answer == Answer::know_it;
        // A card met for the first time starts as not known, so a first miss changes nothing.
        bool& was_known = learned_[entry.spanish];  // the history outlives the tally
        // One of +1, 0 or -1: know, know, miss on one card gives +1, 0, -1. The changes up to a
        // day therefore sum to the cards learned at its end.
        const int change = int{known} - int{was_known};
        was_known = known;
        const std::int64_t ago = (today_ - entry.day).count();
        if (ago >= kept_days) {
            // Only the learned total still needs this answer. It is in no day's count, but the
            // span becomes the full limit, so the learned line covers the whole calendar.
            older_change_ += change;
            span_ = static_cast<std::size_t>(kept_days);
            return;
        }
        // A future day is filed under today, as a negative number turned into an index would be
        // huge.
        const auto at = static_cast<std::size_t>(std::max<std::int64_t>(ago, 0));
        grow(at + 1);
        learned_change_[at] += change;
        if (ago < 0) return;  // dated after today: no day's answer
        ++answers_[at];
        // Days 0 to 29 ago count, which is 30 days with today.
        if (ago < retention_days && entry.interval_days > 0) {
            ++retention_.answers;
            retention_.known += known ? 1 : 0;
        }
        if (ago < retention_days && entry.typed) count_typed(*entry.typed);
    }

    std::uint32_t answers(std::size_t ago) const { return at_or_zero(answers_, ago); }
    std::size_t span() const { return span_; }  // days back to the oldest answer, today counted
    const Retention& retention() const { return retention_; }
    const TypedAnswers& typed() const { return typed_; }

    // Cards learned at the end of each of the last `count` days, oldest first.
    std::vector<std::uint32_t> learned_line(std::size_t count) const {
        // Starts from today's total and walks back, taking off each day's change after that day is
        // written. With 4 from older days and changes of 1 today, 2 yesterday and 3 the day
        // before, the total is 10 and the line reads 7, 9, 10.
        std::int64_t learned = older_change_;
        for (const std::int32_t change : learned_change_) learned += change;
        std::vector<std::uint32_t> line(count);
        for (std::size_t ago = 0; ago < count; ++ago) {
            // Below zero only where a clock set back put an un-learning before its learning.
            line[count - 1 - ago] = static_cast<std::uint32_t>(std::max<std::int64_t>(learned, 0));
            learned -= at_or_zero(learned_change_, ago);
        }
        return line;
    }

private:
    void count_typed(AnswerVerdict verdict) {
        ++typed_.answers;
        typed_.exact += verdict == AnswerVerdict::exact ? 1 : 0;
        typed_.accents += verdict == AnswerVerdict::right_but_for_accents ? 1 : 0;
    }
    // Both vectors always have the same length, so one index serves both. They never shrink, and
    // new days start at zero.
    void grow(std::size_t size) {
        if (size <= answers_.size()) return;
        answers_.resize(size);
        learned_change_.resize(size);
        span_ = std::max(span_, size);
    }

    StudyDay today_;
    std::unordered_map<std::string_view, bool> learned_;
    std::vector<std::uint32_t> answers_;
    std::vector<std::int32_t> learned_change_;
    std::int64_t older_change_ = 0;
    std::size_t span_ = 0;
    Retention retention_;
    TypedAnswers typed_;
};

StudyDay calendar_start_for(StudyDay today) {
    // Monday gives 0 and Sunday 6. On a Wednesday the start is 2 days and 25 weeks back, 177 days,
    // so the calendar holds 178 with today.
    const unsigned since_monday = std::chrono::weekday(today).iso_encoding() - 1;
    return today - std::chrono::days(since_monday) - std::chrono::weeks(calendar_weeks - 1);
}

std::size_t streak(const Tally& tally) {
    // Starting at yesterday keeps a streak alive while today is still empty; if yesterday is empty
    // too, the loop ends at once with 0.
    std::size_t ago = tally.answers(0) > 0 ? 0 : 1;
    std::size_t days = 0;
    for (; ago < tally.span() && tally.answers(ago) > 0; ++ago) ++days;
    return days;
}

void add_days(ProgressSummary& summary, const Tally& tally, StudyDay today) {
    summary.answers_today = tally.answers(0);
    summary.streak_days = streak(tally);
    summary.calendar_start = calendar_start_for(today);
    const auto window = static_cast<std::size_t>((today - summary.calendar_start).count() + 1);
    summary.calendar.resize(window);
    for (std::size_t ago = 0; ago < window; ++ago) summary.calendar[window - 1 - ago] = tally.answers(ago);
    // The line never starts before the calendar or before the history: a span of 3 starts it two
    // days ago. Without history it is empty and its start is the day after today.
    const std::size_t line_days = std::min(window, tally.span());
    summary.learned_start = today - std::chrono::days(static_cast<std::int64_t>(line_days) - 1);
    summary.learned = tally.learned_line(line_days);
    summary.retention = tally.retention();
    summary.typed = tally.typed();
}

void add_cards(ProgressSummary& summary, const SummaryRequest& request) {
    for (const CardState& card : request.cards) {
        summary.learned_now += card.learned ? 1 : 0;
        if (!card.due) {
            ++summary.new_cards;
            continue;
        }
        ++summary.bands[stability_band(card.stability)];
        const std::int64_t in_days = (*card.due - request.today).count();
        // Overdue cards go to slot 0 with today's. Cards due 30 days ahead or later are left out
        // here but still count in their stability band.
        if (in_days < forecast_days) ++summary.due[static_cast<std::size_t>(std::max<std::int64_t>(in_days, 0))];
    }
    summary.new_today = std::min(summary.new_cards, request.new_allowance);
}

}  // namespace

std::optional<double> retention_share(const Retention& retention) {
    if (retention.answers == 0) return std::nullopt;
    return static_cast<double>(retention.known) / static_cast<double>(retention.answers);
}

ProgressSummary progress_summary(const SummaryRequest& request) {
    Tally tally(request.today);
    for (const HistoryEntry& entry : request.history) {
        // The tally knows cards by their Spanish text alone, so the other direction must be
        // dropped here or the two would overwrite each other's last answer.
        if (entry.direction == request.direction) tally.add(entry);
    }
    ProgressSummary summary;
    add_days(summary, tally, request.today);
    add_cards(summary, request);
    return summary;
}

std::vector<CardState> card_states(const std::vector<Expression>& cards, const Progress& progress,
                                   PracticeDirection direction) {
    std::vector<CardState> states;
    states.reserve(cards.size());
    for (const Expression& card : cards) {
        const CardProgress* known = progress.find(card.spanish, direction);
        // A card without a record gets a state with no due day, which add_cards takes as new. Each
        // card yields one state, so the order matches.
        states.push_back(known ? CardState{known->due, known->memory.stability, known->last_answer == Answer::know_it}
                               : CardState{});
    }
    return states;
}

}  // namespace tavorin
