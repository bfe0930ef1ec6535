#include "app/deck.h"

#include <algorithm>

namespace tavorin {

Deck::Deck(std::vector<Expression> expressions, std::vector<Level>& active_levels, std::mt19937_64& rng)
    : expressions_(std::move(expressions)),
      search_keys_(build_search_keys(expressions_)),
      active_levels_(active_levels),
      rng_(rng) {
    for (const Expression& expression : expressions_) ++level_counts_[static_cast<std::size_t>(expression.level)];
    apply_filter();
}

void Deck::apply_filter() {
    category_counts_ = tavorin::category_counts(expressions_, active_levels_);
    filtered_ = filter_expressions({expressions_, search_keys_, active_levels_, selected_category_, search_text_});
    current_index_ = 0;
    if (session_) narrow_again();
}

void Deck::toggle_level(Level level) {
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
    const std::size_t last = filtered_.empty() ? 0 : filtered_.size() - 1;
    current_index_ = static_cast<std::size_t>(std::min<std::uint64_t>(index, last));
}

void Deck::narrow(Narrowing todays_cards) {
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
    session_.emplace(todays_cards_(filtered_));
    ++list_version_;
}

}  // namespace tavorin
