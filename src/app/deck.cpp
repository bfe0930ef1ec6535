/*
 * Keeps every card in one vector and works on positions in it: the filter yields a list of
 * positions, and practice narrows that list further into a session with a position of its own.
 * Changes to the cards recount, refilter and then look for the card that was shown; changes to the
 * filter only refilter. Stepping, shuffling and showing a card act on the session while there is
 * one, otherwise on the ordinary list.
 */
#include "app/deck.h"

#include <algorithm>

#include "core/text.h"

namespace tavorin {

Deck::Deck(std::vector<Expression> built_in, const std::vector<Expression>& own_cards,
           std::vector<Level>& active_levels, std::mt19937_64& rng)
    : expressions_(std::move(built_in)),
      built_in_count_(expressions_.size()),
      active_levels_(active_levels),
      rng_(rng) {
    // The built-in count was taken in the initializer list, before this append, so positions from
    // that count on are the learner's own cards. The member order in the class matters for this.
    expressions_.insert(expressions_.end(), own_cards.begin(), own_cards.end());
    count_levels();
    apply_filter();
}

void Deck::count_levels() {
    // The counts are rebuilt from zero, and dropping the prompt keys makes the next request count
    // them afresh.
    level_counts_.fill(0);
    for (const Expression& expression : expressions_) ++level_counts_[static_cast<std::size_t>(expression.level)];
    prompt_key_counts_.reset();
    category_names_.clear();
    for (const CategoryCount& category : tavorin::category_counts(expressions_, {all_levels.begin(), all_levels.end()})) {
        category_names_.push_back(category.name);
    }
}

void Deck::add_own_card(const Expression& card) {
    // Copied before the vector changes: the list's positions are matched to the old contents, and
    // push_back may move the cards in memory.
    const std::optional<std::string> shown = shown_spanish();
    expressions_.push_back(card);
    // Once made, the search keys stay parallel to the cards, one at the same position; while there
    // are none, the first search builds them all.
    if (!search_keys_.empty()) search_keys_.push_back(search_key(card));
    collection_changed(shown);
}

void Deck::replace_own_card(std::string_view spanish, const Expression& card) {
    const std::optional<std::size_t> position = own_position_of(spanish);
    if (!position) return;
    const std::optional<std::string> shown = shown_spanish();
    expressions_[*position] = card;
    if (!search_keys_.empty()) search_keys_[*position] = search_key(card);
    collection_changed(shown);
}

void Deck::remove_own_card(std::string_view spanish) {
    const std::optional<std::size_t> position = own_position_of(spanish);
    if (!position) return;
    // Must be read before the erase: removing position 7 moves card 8 down to 7, while the list
    // still holds the old numbers.
    const std::optional<std::string> shown = shown_spanish();
    expressions_.erase(expressions_.begin() + static_cast<std::ptrdiff_t>(*position));
    if (!search_keys_.empty()) search_keys_.erase(search_keys_.begin() + static_cast<std::ptrdiff_t>(*position));
    collection_changed(shown);
}

std::optional<std::string> Deck::shown_spanish() const {
    return empty() ? std::nullopt : std::optional(current_expression().spanish);
}

// The counts and the list follow; the card shown before the change stays shown while it passes the filter (the
// list's positions are stale until the filter runs again).
void Deck::collection_changed(const std::optional<std::string>& shown) {
    count_levels();
    apply_filter();
    // The position is looked up anew because a removal shifts later cards. If the card is gone or
    // filtered out, the start position set by the refilter stands.
    if (const auto position = shown ? position_of(*shown) : std::nullopt) show_card(*position);
}

std::optional<std::size_t> Deck::own_position_of(std::string_view spanish) const {
    const std::optional<std::size_t> position = position_of(spanish);
    // A text that belongs to a built-in card gives none, so replacing and removing leave the
    // collection's cards alone.
    if (!position || !is_own_card(*position)) return std::nullopt;
    return position;
}

const PromptKeyCounts& Deck::prompt_key_counts() const {
    // The reference handed out lasts until the next change of the collection, which resets this
    // cache.
    if (!prompt_key_counts_) prompt_key_counts_ = tavorin::prompt_key_counts(expressions_);
    return *prompt_key_counts_;
}

std::optional<std::size_t> Deck::position_of(std::string_view spanish) const {
    const auto found = std::ranges::find(expressions_, spanish, &Expression::spanish);
    if (found == expressions_.end()) return std::nullopt;
    return static_cast<std::size_t>(found - expressions_.begin());
}

bool Deck::show_card(std::size_t position) {
    const std::vector<std::size_t>& cards = shown_cards();
    const auto found = std::ranges::find(cards, position);
    if (found == cards.end()) return false;
    const auto index = static_cast<std::size_t>(found - cards.begin());
    if (session_) {
        session_->select(index);
    } else {
        current_index_ = index;
    }
    return true;
}

void Deck::apply_filter() {
    category_counts_ = tavorin::category_counts(expressions_, active_levels_);
    // The search keys are made at the first search: with 20 000 cards of the learner's, making them at start
    // would delay the first frame.
    if (search_keys_.empty() && !trim_white_space(search_text_).empty()) search_keys_ = build_search_keys(expressions_);
    filtered_ = filter_expressions({expressions_, search_keys_, active_levels_, selected_category_, search_text_});
    current_index_ = 0;
    // The session was made from the previous filtered list, so it is made again from the new one.
    if (session_) narrow_again();
}

void Deck::toggle_level(Level level) {
    // The qualified name reaches the free function, which this member would otherwise hide.
    if (tavorin::toggle_level(active_levels_, level)) apply_filter();
}

void Deck::set_search_text(std::string_view text) {
    search_text_ = text;
    apply_filter();
}

void Deck::select_category(std::optional<std::string> category) {
    selected_category_ = std::move(category);
    apply_filter();
}

void Deck::select_next() {
    if (session_) return session_->select_next();
    current_index_ = next_index(current_index_, filtered_.size());
}

void Deck::select_previous() {
    if (session_) return session_->select_previous();
    current_index_ = previous_index(current_index_, filtered_.size());
}

// While practising only today's list is shuffled: the ordinary list keeps its order and position.
void Deck::shuffle_filtered() {
    if (session_) return session_->shuffle(rng_);
    shuffle_positions(filtered_, rng_);
    current_index_ = 0;
}

void Deck::restore_position(std::uint64_t index) {
    // With 12 cards a saved 40 becomes 11; an empty list gives 0. The comparison is made in 64
    // bits, before the cast could cut a large value.
    const std::size_t last = filtered_.empty() ? 0 : filtered_.size() - 1;
    current_index_ = static_cast<std::size_t>(std::min<std::uint64_t>(index, last));
}

void Deck::narrow(Narrowing todays_cards) {
    // The function is kept, not just its result, because each later refilter during practice calls
    // it again.
    todays_cards_ = std::move(todays_cards);
    narrow_again();
}

void Deck::end_narrowing() {
    if (!session_) return;
    session_.reset();
    todays_cards_ = nullptr;
    ++list_version_;
}

void Deck::answer_current(Answer answer) {
    if (!session_ || session_->empty()) return;
    session_->answer(answer);
    ++list_version_;
}

void Deck::narrow_again() {
    // Needs the function stored by narrow; end_narrowing clears it.
    session_.emplace(todays_cards_(filtered_));
    ++list_version_;
}

}  // namespace tavorin
