/*
 * Keeps the learner's answers and the study day, and derives from them today's cards, the counts
 * and the progress summary. After load has read the stored data, record appends an answer to the
 * history, updates the card's progress and saves it; a failed save leaves a notice that retry_save
 * can clear. The counts and the summary are cached under keys that include progress_version_, so a
 * change to progress_ must raise it or old figures stay. The day moves on in follow_the_clock,
 * which also drops the extra cards taken in for the day before.
 */
#include "app/practice.h"

#include <utility>

namespace tavorin {

// Members are initialized in the order of their declaration: store_ copies dir before history_
// moves from it.
Practice::Practice(DataDir dir, FileWriter writer, Clock clock)
    : store_(dir, std::move(writer)), history_(std::move(dir)), clock_(std::move(clock)) {}

void Practice::load() {
    follow_the_clock();
    // The clock is followed on every call, but the files are read once: a second read could
    // replace answers still waiting to be saved.
    if (loaded_) return;
    ProgressStore::Loaded loaded = store_.load();
    history_.load();
    progress_ = std::move(loaded.progress);
    notice_ = loaded.damaged ? PracticeNotice::damaged : PracticeNotice::none;
    loaded_ = true;
    ++progress_version_;
}

bool Practice::follow_the_clock() {
    const StudyDay now = study_day_now(clock_());
    if (now == today_) return false;
    today_ = now;
    through_ = {};
    more_new_ = {};
    return true;
}

TodayRequest Practice::request(const Deck& deck, PracticeDirection direction) const {
    return {deck.expressions(), deck.filtered(), progress_, direction, today_, through(direction), more_new(direction)};
}

std::vector<std::size_t> Practice::todays_cards(const std::vector<Expression>& expressions,
                                                const std::vector<std::size_t>& matching,
                                                PracticeDirection direction) const {
    return tavorin::todays_cards(
        {expressions, matching, progress_, direction, today_, through(direction), more_new(direction)});
}

const PracticeCounts& Practice::counts(const Deck& deck, PracticeDirection direction) {
    const CountsKey key{deck.list_version(), progress_version_, direction, today_, through(direction),
                        more_new(direction)};
    if (counts_key_ != key) {
        counts_ = practice_counts(request(deck, direction));
        counts_key_ = key;
    }
    return counts_;
}

const ProgressSummary& Practice::summary(const Deck& deck, PracticeDirection direction) {
    const std::vector<Expression>& cards = deck.expressions();
    const SummaryKey key{history().size(), progress_version_, cards.size(), direction, today_, more_new(direction)};
    if (summary_key_ != key) {
        const std::vector<CardState> states = card_states(cards, progress_, direction);
        summary_ = progress_summary({history(), direction, today_, states, new_cards_left(request(deck, direction))});
        summary_key_ = key;
    }
    return summary_;
}

std::optional<NextDue> Practice::next_day(const Deck& deck, PracticeDirection direction) const {
    TodayRequest ahead = request(deck, direction);
    // If day 12 was already taken in on day 10, the search starts from 12, not 10.
    ahead.today = through(direction).value_or(today_);
    return next_due(ahead);
}

void Practice::record(const Expression& card, PracticeDirection direction, Answer answer,
                      std::optional<AnswerVerdict> typed) {
    const CardProgress* before = progress_.find(card.spanish, direction);
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(clock_().time_since_epoch());
    // The history entry holds the interval from before this answer, 0 for a card without progress,
    // so it is made before progress_ changes.
    history_.append(
        {seconds.count(), today_, card.spanish, direction, answer, before ? interval_of(*before) : 0, typed});
    progress_.record(card.spanish, direction,
                     answer_card(before ? std::optional(*before) : std::nullopt, answer, today_));
    save_progress();
}

// A failed save keeps the old file whole; the answers stay here (and in the history's queue) for the next try.
void Practice::save_progress() {
    const bool saved = store_.save(progress_);
    // Both the progress and the history must be saved for the notice to go. The version rises even
    // after a failed save, since the progress in memory has changed.
    notice_ = saved && !history_.unsaved() ? PracticeNotice::none : PracticeNotice::not_saved;
    ++progress_version_;
}

void Practice::carry_answers(const std::string& from, const std::string& to) {
    // A card can be edited before practice was ever on; without loading, its stored answers would
    // not be found and would stay under the old text.
    load();
    if (!progress_.carry(from, to)) return;
    save_progress();
}

bool Practice::retry_save() {
    if (!unsaved()) return true;
    // The history is retried only after the progress is saved; if either fails, the notice stays
    // and both are due again.
    if (!store_.save(progress_) || !history_.retry()) return false;
    notice_ = PracticeNotice::none;
    return true;
}

void Practice::add_new_cards(PracticeDirection direction) {
    more_new_[static_cast<std::size_t>(direction)] += more_new_cards;
}

bool Practice::take_in_next_day(const Deck& deck, PracticeDirection direction) {
    const std::optional<NextDue> next = next_day(deck, direction);
    if (!next) return false;
    through_[static_cast<std::size_t>(direction)] = next->day;
    return true;
}

}  // namespace tavorin
