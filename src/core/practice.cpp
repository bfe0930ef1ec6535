/*
 * Schedules flash cards from a record of past answers, kept per Spanish text and direction.
 * todays_cards picks positions from the filtered list by that record, and PracticeSession walks
 * and reorders them. answer_card turns an old record and an answer into a new one with the FSRS
 * functions, and Progress::record stores it. The session's own answer changes only the list, so
 * scheduling and storing are separate calls. The dates come in as arguments; nothing here reads a
 * clock.
 */
#include "core/practice.h"

#include <algorithm>
#include <limits>

namespace tavorin {

namespace {

using std::chrono::days;

// The wait after "Know it" that brought a card into each box of older files.
constexpr std::array<int, box_count> box_waits{1, 2, 4, 7, 14};

// In the order of the enum's values: slot and parse_practice_direction turn one into the other by
// position, and the same number indexes Entry::directions.
constexpr std::array<std::string_view, 2> direction_texts{"spanish_to_english", "english_to_spanish"};

std::size_t slot(PracticeDirection direction) { return static_cast<std::size_t>(direction); }

// Stops at the largest 32-bit value, since one more would wrap the count to 0.
void count_up(std::uint32_t& count) {
    if (count < std::numeric_limits<std::uint32_t>::max()) ++count;
}

fsrs::Grade grade_of(Answer answer) { return answer == Answer::know_it ? fsrs::Grade::good : fsrs::Grade::again; }

// Days since the last answer; a clock set back counts as the same day.
int elapsed_days(StudyDay last_review, StudyDay today) {
    return std::max(0, static_cast<int>((today - last_review).count()));
}

// Null means the card is new in this direction. The position is not checked, so it must lie within
// `expressions`.
const CardProgress* find_card(const TodayRequest& request, std::size_t position) {
    return request.progress.find(request.expressions[position].spanish, request.direction);
}

}  // namespace

// Goes through the whole record, not the filtered cards, so changing the filter does not bring a
// fresh allowance. A card with no known first day is not counted.
std::size_t new_cards_left(const TodayRequest& request) {
    std::size_t introduced = 0;
    for (const auto& [spanish, entry] : request.progress.entries) {
        const auto& card = entry.directions[slot(request.direction)];
        if (card && card->introduced == request.today) ++introduced;
    }
    const std::size_t limit = new_cards_per_day + request.more_new;
    // The min keeps the unsigned subtraction from wrapping: with 10 more asked for the limit is
    // 30, and 35 already introduced leave 0.
    return limit - std::min(introduced, limit);
}

std::string_view practice_direction_text(PracticeDirection direction) { return direction_texts[slot(direction)]; }

std::optional<PracticeDirection> parse_practice_direction(std::string_view text) {
    const auto found = std::find(direction_texts.begin(), direction_texts.end(), text);
    if (found == direction_texts.end()) return std::nullopt;
    return static_cast<PracticeDirection>(found - direction_texts.begin());
}

CardProgress answer_card(const std::optional<CardProgress>& before, Answer answer, StudyDay today) {
    CardProgress after = before.value_or(CardProgress{});
    // Set on the first answer only; a record that came without this day stays without it and uses
    // up none of today's new cards.
    if (!before) after.introduced = today;
    count_up(after.answers);
    if (answer == Answer::not_yet) count_up(after.misses);
    const fsrs::Grade grade = grade_of(answer);
    // The elapsed time is taken from `before`, so it is the gap between the two answers; a second
    // answer on the same day passes 0.
    after.memory = before ? fsrs::next_state(before->memory, grade, elapsed_days(before->last_review, today))
                          : fsrs::first_state(grade);
    after.last_review = today;
    after.last_answer = answer;
    after.due = answer == Answer::not_yet ? today : today + days{fsrs::interval_days(after.memory.stability)};
    return after;
}

int interval_after(const std::optional<CardProgress>& before, Answer answer, StudyDay today) {
    return static_cast<int>((answer_card(before, answer, today).due - today).count());
}

CardProgress card_from_box(int box, StudyDay due, std::uint32_t misses) {
    // The wait doubles as the stability below: box 3 due on the 10th gives a stability of 4 and a
    // last answer on the 6th.
    const int wait = box_waits[static_cast<std::size_t>(std::clamp(box, 1, box_count) - 1)];
    // Only "Not yet" leaves a card in the first box with a miss: a new card's first miss and a later one alike.
    const Answer last = box <= 1 && misses > 0 ? Answer::not_yet : Answer::know_it;
    // Not before the first day a file can name, so that the record reads back.
    const StudyDay earliest = std::chrono::year{0} / 1 / 1;
    const StudyDay answered = last == Answer::not_yet ? due : std::max(due - days{wait}, earliest);
    const fsrs::MemoryState memory{static_cast<double>(wait), fsrs::initial_difficulty(fsrs::Grade::good)};
    return {memory, answered, last, due, 0, misses, std::nullopt};
}

int box_of(const CardProgress& progress) {
    if (progress.last_answer == Answer::not_yet) return 1;
    // Finds the first wait above the stability; its index is the box number. A stability of 5
    // stops at 7, index 3, so box 3; one below 1 gives index 0, raised to box 1.
    const auto reached = std::upper_bound(box_waits.begin(), box_waits.end(), progress.memory.stability,
                                          [](double stability, int wait) { return stability < wait; });
    return std::max(1, static_cast<int>(reached - box_waits.begin()));
}

std::uint32_t interval_of(const CardProgress& progress) {
    const auto days = (progress.due - progress.last_review).count();
    return days > 0 ? static_cast<std::uint32_t>(days) : 0;
}

// A stability equal to an edge belongs to the band above it: 7.0 gives band 2, 6.9 gives band 1.
std::size_t stability_band(double stability) {
    return static_cast<std::size_t>(
        std::upper_bound(stability_band_edges.begin(), stability_band_edges.end(), stability) -
        stability_band_edges.begin());
}

// The pointer leads into the map, so it must not be used after carry has moved the card to another
// text.
const CardProgress* Progress::find(const std::string& spanish, PracticeDirection direction) const {
    const auto entry = entries.find(spanish);
    if (entry == entries.end()) return nullptr;
    const std::optional<CardProgress>& card = entry->second.directions[slot(direction)];
    return card ? &*card : nullptr;
}

bool Progress::carry(const std::string& from, const std::string& to) {
    auto node = entries.extract(from);
    // The entry is already out of the map here, so an unchanged text has to put it back or its
    // record would be lost.
    if (node.empty() || from == to) {
        if (!node.empty()) entries.insert(std::move(node));
        return false;
    }
    entries.insert_or_assign(to, std::move(node.mapped()));
    return true;
}

void Progress::record(const std::string& spanish, PracticeDirection direction, const CardProgress& progress) {
    entries[spanish].directions[slot(direction)] = progress;
}

std::vector<std::size_t> todays_cards(const TodayRequest& request) {
    // A `through` before today is raised to today, so cards due now are not left out.
    const StudyDay through = std::max(request.through.value_or(request.today), request.today);
    std::size_t new_left = new_cards_left(request);
    std::vector<std::size_t> cards;
    for (const std::size_t position : request.filtered) {
        const CardProgress* card = find_card(request, position);
        // A known card is judged by its due day alone; only new cards draw on the allowance, first
        // come in filtered order.
        if (card ? card->due > through : new_left == 0) continue;
        if (!card) --new_left;
        cards.push_back(position);
    }
    return cards;
}

PracticeCounts practice_counts(const TodayRequest& request) {
    PracticeCounts counts;
    counts.total = request.filtered.size();
    std::size_t new_cards = 0;
    for (const std::size_t position : request.filtered) {
        const CardProgress* card = find_card(request, position);
        if (!card) {
            ++new_cards;
            continue;
        }
        if (is_due(*card, request.today)) ++counts.due;
        if (card->last_answer == Answer::know_it) ++counts.learned;
        ++counts.stability_bands[stability_band(card->memory.stability)];
    }
    // The allowance may exceed the new cards the filter shows: 20 left but 3 shown gives 3.
    counts.fresh = std::min(new_cards, new_cards_left(request));
    counts.unseen = new_cards;
    return counts;
}

std::optional<NextDue> next_due(const TodayRequest& request) {
    std::optional<StudyDay> first;
    for (const std::size_t position : request.filtered) {
        const CardProgress* card = find_card(request, position);
        if (card && card->due > request.today && (!first || card->due < *first)) first = card->due;
    }
    if (!first) return std::nullopt;
    NextDue next{*first, 0};
    // A second pass, as the day is known only after the first. Cards already due count too: 2 due
    // today and 3 on the next day give 5.
    for (const std::size_t position : request.filtered) {
        const CardProgress* card = find_card(request, position);
        if (card && card->due <= next.day) ++next.cards;
    }
    return next;
}

void PracticeSession::select_next() { current_ = next_index(current_, cards_.size()); }

void PracticeSession::select_previous() { current_ = previous_index(current_, cards_.size()); }

void PracticeSession::shuffle(std::mt19937_64& rng) {
    shuffle_positions(cards_, rng);
    current_ = 0;
}

void PracticeSession::answer(Answer answer) {
    if (cards_.empty()) return;
    const std::size_t card = cards_[current_];
    cards_.erase(cards_.begin() + static_cast<std::ptrdiff_t>(current_));
    // The card after the last one is the first.
    if (current_ == cards_.size()) current_ = 0;
    if (answer == Answer::know_it) return;
    // Counted from the new current card: answering the first of seven puts it at index 5, with one
    // card behind it. Near the end it goes last, and a lone card comes straight back.
    const std::size_t back_at = std::min(current_ + repeat_after, cards_.size());
    cards_.insert(cards_.begin() + static_cast<std::ptrdiff_t>(back_at), card);
}

}  // namespace tavorin
