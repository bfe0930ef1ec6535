#pragma once
// The deck: the collection, the cards the learner steps through and the position among them.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/data.h"
#include "core/practice.h"
#include "core/recall_hints.h"

namespace tavorin {

// `filtered` and `current_index` change only through the operations below, and every operation that changes
// what passes the filter refilters at once, so the list is never stale and the position always valid.
//
// While practising, the list the learner steps through is today's list: the cards that pass the filter narrowed
// to those due and new today. The ordinary list and its position stay as they were, and come back when practice
// ends.
class Deck {
public:
    // Today's cards out of the cards that pass the filter, in their order.
    using Narrowing = std::function<std::vector<std::size_t>(const std::vector<std::size_t>& filtered)>;

    // `active_levels` are the persisted choice the deck filters by; it keeps the reference and is their one
    // writer (`toggle_level`).
    Deck(std::vector<Expression> expressions, std::vector<Level>& active_levels, std::mt19937_64& rng)
        : Deck(std::move(expressions), {}, active_levels, rng) {}
    // The collection, then the learner's own cards.
    Deck(std::vector<Expression> built_in, const std::vector<Expression>& own_cards, std::vector<Level>& active_levels,
         std::mt19937_64& rng);
    Deck(const Deck&) = delete;
    Deck& operator=(const Deck&) = delete;

    const std::vector<Expression>& expressions() const { return expressions_; }
    // The learner's own cards follow the collection's, in the order made; the card shown stays shown while it
    // passes the filter. Each change is made in place: a save among 20 000 cards must not copy them all.
    void add_own_card(const Expression& card);
    void replace_own_card(std::string_view spanish, const Expression& card);
    void remove_own_card(std::string_view spanish);
    bool is_own_card(std::size_t position) const { return position >= built_in_count_; }
    std::size_t own_card_count() const { return expressions_.size() - built_in_count_; }
    // The position in `expressions()` of the card with this Spanish text.
    std::optional<std::size_t> position_of(std::string_view spanish) const;
    // Shows the card at a position of `expressions()` when the list holds it; whether it does.
    bool show_card(std::size_t position);
    // Positions in `expressions()` of the cards the learner steps through: the filtered list, or while
    // practising today's list.
    const std::vector<std::size_t>& shown_cards() const { return session_ ? session_->cards() : filtered_; }
    std::size_t size() const { return shown_cards().size(); }
    bool empty() const { return shown_cards().empty(); }
    // Below `size()` while the list is not empty, 0 when it is.
    std::size_t current_index() const { return session_ ? session_->current_index() : current_index_; }
    // The card at `current_index`; only valid while the list is not empty.
    const Expression& current_expression() const { return expressions_[shown_cards()[current_index()]]; }

    // The cards that pass the filter and the position among them, practising or not: what settings.json keeps.
    const std::vector<std::size_t>& filtered() const { return filtered_; }
    std::size_t ordinary_index() const { return current_index_; }
    // Counts the changes of today's list that may put another card at the same position (an answer, a new
    // list): with the position, it tells a new card.
    std::uint64_t list_version() const { return list_version_; }

    const std::vector<Level>& active_levels() const { return active_levels_; }
    // What the side panel counts, kept current as the collection or the levels change, never counted per frame:
    // the cards of each level of the whole collection, whether it holds any of B1 or B2, and the categories of
    // the active levels with their cards.
    std::size_t level_count(Level level) const { return level_counts_[static_cast<std::size_t>(level)]; }
    bool has_upper_levels() const { return level_count(Level::B1) + level_count(Level::B2) > 0; }
    // The category selector: while there are cards beyond A1 or any of the learner's.
    bool shows_categories() const { return has_upper_levels() || own_card_count() > 0; }
    const std::vector<CategoryCount>& category_counts() const { return category_counts_; }
    // How many cards have each English prompt (case and punctuation aside), which tells a recall prompt of the
    // learner's apart; counted when first asked for after the collection changed.
    const PromptKeyCounts& prompt_key_counts() const;
    // Every category of the collection and the learner's cards, ordered by unsigned bytes.
    const std::vector<std::string>& category_names() const { return category_names_; }
    const std::optional<std::string>& selected_category() const { return selected_category_; }
    const std::string& search_text() const { return search_text_; }

    void apply_filter();
    void toggle_level(Level level);
    void set_search_text(std::string_view text);
    void select_category(std::optional<std::string> category);

    void select_next();
    void select_previous();
    void shuffle_filtered();
    // The saved position of a previous run, clamped to the last card.
    void restore_position(std::uint64_t index);

    // Begins practice, or takes today's list anew (another direction, cards taken in ahead): its first card.
    void narrow(Narrowing todays_cards);
    // Today's list taken again from the same cards (a new day, cards taken in ahead): its first card.
    void narrow_again();
    void end_narrowing();
    bool narrowed() const { return session_.has_value(); }
    // The current card of today's list answered: on to the next.
    void answer_current(Answer answer);

private:
    std::optional<std::string> shown_spanish() const;
    void collection_changed(const std::optional<std::string>& shown);
    std::optional<std::size_t> own_position_of(std::string_view spanish) const;
    // The level counts and the category names, of the whole collection; the prompt keys are counted again later.
    void count_levels();

    std::vector<Expression> expressions_;
    std::size_t built_in_count_;
    std::vector<SearchKey> search_keys_;  // none until the first search, then one per card
    std::vector<Level>& active_levels_;
    std::optional<std::string> selected_category_;
    std::string search_text_;
    std::vector<std::size_t> filtered_;
    std::array<std::size_t, all_levels.size()> level_counts_{};
    std::vector<CategoryCount> category_counts_;
    std::vector<std::string> category_names_;
    mutable std::optional<PromptKeyCounts> prompt_key_counts_;
    std::size_t current_index_ = 0;
    std::mt19937_64& rng_;
    Narrowing todays_cards_;
    std::optional<PracticeSession> session_;
    std::uint64_t list_version_ = 0;
};

}  // namespace tavorin
