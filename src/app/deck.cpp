#include "app/deck.h"

#include <algorithm>
#include <iterator>
#include <unordered_map>

namespace tavorin {

Deck::Deck(std::vector<Expression> built_in, const std::vector<Expression>& own_cards,
           std::vector<Level>& active_levels, std::mt19937_64& rng)
    : expressions_(std::move(built_in)),
      built_in_count_(expressions_.size()),
      active_levels_(active_levels),
      rng_(rng) {
    expressions_.insert(expressions_.end(), own_cards.begin(), own_cards.end());
    search_keys_ = build_search_keys(expressions_);
    count_levels();
    apply_filter();
}

void Deck::count_levels() {
    level_counts_.fill(0);
    for (const Expression& expression : expressions_) ++level_counts_[static_cast<std::size_t>(expression.level)];
    prompt_key_counts_.reset();
    category_names_.clear();
    for (const CategoryCount& category : tavorin::category_counts(expressions_, {all_levels.begin(), all_levels.end()})) {
        category_names_.push_back(category.name);
    }
}

void Deck::set_own_cards(const std::vector<Expression>& own_cards) {
    const std::optional<std::string> shown = empty() ? std::nullopt : std::optional(current_expression().spanish);
    // The search keys of the cards that stay are kept: lower-casing 20 000 cards again would cost the save more than
    // the rest of it.
    std::unordered_map<std::string_view, std::size_t> old_positions;
    for (std::size_t i = built_in_count_; i < expressions_.size(); ++i) old_positions.emplace(expressions_[i].spanish, i);
    std::vector<SearchKey> own_keys;
    own_keys.reserve(own_cards.size());
    for (const Expression& card : own_cards) {
        const auto old = old_positions.find(card.spanish);
        const bool same = old != old_positions.end() && expressions_[old->second].english == card.english;
        own_keys.push_back(same ? std::move(search_keys_[old->second]) : search_key(card));
    }
    search_keys_.resize(built_in_count_);
    search_keys_.insert(search_keys_.end(), std::make_move_iterator(own_keys.begin()),
                        std::make_move_iterator(own_keys.end()));
    expressions_.resize(built_in_count_);
    expressions_.insert(expressions_.end(), own_cards.begin(), own_cards.end());
    count_levels();
    apply_filter();
    if (const auto position = shown ? position_of(*shown) : std::nullopt) show_card(*position);
}

const PromptKeyCounts& Deck::prompt_key_counts() const {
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
