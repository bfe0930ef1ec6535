#pragma once
// Practice as the record keeps it: the progress read the first time practice is on, today's study day, the
// day through which cards were taken in ahead in each direction, and the counts the side panel shows.
#include <array>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/deck.h"
#include "core/history.h"
#include "core/practice.h"
#include "core/practice_text.h"
#include "core/progress_summary.h"

namespace tavorin {

class Practice {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;
    Practice(DataDir dir, FileWriter writer, Clock clock);

    // Reads progress.json and the history, once; nothing of practice is read or written before.
    void load();
    // The study day as the clock says now; a new day forgets the cards taken in ahead. True on a new day.
    bool follow_the_clock();

    StudyDay today() const { return today_; }
    const Progress& progress() const { return progress_; }
    // Every answer given, oldest first (history.jsonl).
    const std::vector<HistoryEntry>& history() const { return history_.entries(); }

    // Today's cards out of the ones that pass the filter.
    std::vector<std::size_t> todays_cards(const std::vector<Expression>& expressions,
                                          const std::vector<std::size_t>& matching, PracticeDirection direction) const;
    // The counts line and the strip; computed again only when the list, the progress or the day changed.
    const PracticeCounts& counts(const Deck& deck, PracticeDirection direction);
    // The Progress view's figures over every card of the deck; computed again only when the history, the
    // progress, the cards, the direction or the day changed, never per frame.
    const ProgressSummary& summary(const Deck& deck, PracticeDirection direction);
    // The next day that brings cards after today's list (or the day taken in ahead) is done.
    std::optional<NextDue> next_day(const Deck& deck, PracticeDirection direction) const;

    // Records the answer given today for the card, saves progress.json and adds it to the history.
    // `typed`: how a typed answer compared, when the answer was typed.
    void record(const Expression& card, PracticeDirection direction, Answer answer,
                std::optional<AnswerVerdict> typed = std::nullopt);
    // A card's Spanish text edited: its answers go to the new text, and are saved when there were any.
    void carry_answers(const std::string& from, const std::string& to);
    // Whether answers wait because their save failed; they are kept here meanwhile.
    bool unsaved() const { return notice_ == PracticeNotice::not_saved; }
    // Saves the waiting answers once more; true when none wait any more, and the notice is gone then.
    bool retry_save();
    // Takes in the cards of the next day that brings any.
    bool take_in_next_day(const Deck& deck, PracticeDirection direction);
    // Brings `more_new_cards` more new cards into today's list, beyond the day's limit; how many were asked for.
    void add_new_cards(PracticeDirection direction);
    std::size_t more_new(PracticeDirection direction) const { return more_new_[static_cast<std::size_t>(direction)]; }

    PracticeNotice notice() const { return notice_; }

private:
    void save_progress();
    TodayRequest request(const Deck& deck, PracticeDirection direction) const;
    std::optional<StudyDay> through(PracticeDirection direction) const {
        return through_[static_cast<std::size_t>(direction)];
    }

    ProgressStore store_;
    HistoryStore history_;
    Clock clock_;
    StudyDay today_{};
    // Each direction is taken in ahead on its own: a day taken in for one never brings the other's cards.
    std::array<std::optional<StudyDay>, 2> through_{};
    // New cards asked for beyond the day's limit, in each direction; a new day forgets them.
    std::array<std::size_t, 2> more_new_{};
    Progress progress_;
    bool loaded_ = false;
    PracticeNotice notice_ = PracticeNotice::none;

    // What the cached counts were computed from.
    struct CountsKey {
        std::uint64_t list_version = 0;
        std::uint64_t progress_version = 0;
        PracticeDirection direction{};
        StudyDay today{};
        std::optional<StudyDay> through;
        std::size_t more_new = 0;
        bool operator==(const CountsKey&) const = default;
    };
    std::optional<CountsKey> counts_key_;
    PracticeCounts counts_;
    // What the cached summary was computed from: the history only grows, so its length tells a new answer.
    struct SummaryKey {
        std::size_t answers = 0;
        std::uint64_t progress_version = 0;
        std::size_t cards = 0;
        PracticeDirection direction{};
        StudyDay today{};
        std::size_t more_new = 0;
        bool operator==(const SummaryKey&) const = default;
    };
    std::optional<SummaryKey> summary_key_;
    ProgressSummary summary_;
    std::uint64_t progress_version_ = 0;
};

}  // namespace tavorin
