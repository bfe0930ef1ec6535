#pragma once
// The deck: the collection, the cards the learner steps through and the position among them.
#include <cstddef>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "core/data.h"

namespace tavorin {

// `filtered` and `current_index` change only through the operations below, and every operation that changes
// what passes the filter refilters at once, so the list is never stale and the position always valid.
class Deck {
public:
    // `active_levels` are the persisted choice the deck filters by; it keeps the reference and is their one
    // writer (`toggle_level`).
    Deck(std::vector<Expression> expressions, std::vector<Level>& active_levels, std::mt19937_64& rng);
    Deck(const Deck&) = delete;
    Deck& operator=(const Deck&) = delete;

    const std::vector<Expression>& expressions() const { return expressions_; }
    // Positions in `expressions()` of the cards the learner steps through.
    const std::vector<std::size_t>& filtered() const { return filtered_; }
    std::size_t size() const { return filtered_.size(); }
    bool empty() const { return filtered_.empty(); }
    // Below `size()` while the list is not empty, 0 when it is.
    std::size_t current_index() const { return current_index_; }
    // The card at `current_index`; only valid while the list is not empty.
    const Expression& current_expression() const { return expressions_[filtered_[current_index_]]; }

    const std::vector<Level>& active_levels() const { return active_levels_; }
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

private:
    std::vector<Expression> expressions_;
    std::vector<SearchKey> search_keys_;
    std::vector<Level>& active_levels_;
    std::optional<std::string> selected_category_;
    std::string search_text_;
    std::vector<std::size_t> filtered_;
    std::size_t current_index_ = 0;
    std::mt19937_64& rng_;
};

}  // namespace tavorin
