#pragma once
// Expression records, the collection format, and the filtered list operations.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavorin {

enum class Level : std::uint8_t { A1, A2, B1, B2 };

inline constexpr std::array<Level, 4> all_levels{Level::A1, Level::A2, Level::B1, Level::B2};

// "A1" .. "B2": the same text in the collection, in settings.json and on screen.
std::string_view level_text(Level level);
// Exact, case-sensitive; anything but the four texts gives nothing.
std::optional<Level> parse_level(std::string_view text);

struct Expression {
    std::string spanish;
    std::string transcription;
    std::string english;
    Level level = Level::A1;
    std::string category;
    std::vector<std::pair<std::string, std::string>> examples;

    bool operator==(const Expression&) const = default;
};

// The fields of an entry of the collection, in the order the files write them.
inline constexpr std::array<std::string_view, 6> expression_keys{"spanish", "transcription", "english",
                                                                 "level",   "category",      "examples"};

// Parses the collection text strictly; any breach of the format gives an empty list.
std::vector<Expression> load_expressions(std::string_view text);

// Lower-cased search keys of one expression, computed once so a keystroke only scans.
struct SearchKey {
    std::string spanish;
    std::string english;
};
SearchKey search_key(const Expression& expression);
std::vector<SearchKey> build_search_keys(const std::vector<Expression>& expressions);

struct FilterInput {
    const std::vector<Expression>& expressions;
    const std::vector<SearchKey>& search_keys;  // parallel to expressions
    const std::vector<Level>& active_levels;
    const std::optional<std::string>& selected_category;
    std::string_view search_text;  // as typed; trimmed and lower-cased here
};
// Positions in `expressions` that pass the level, category and search filters, in collection order.
std::vector<std::size_t> filter_expressions(const FilterInput& input);

// Adds (then sorts by ordinal) or removes every occurrence of the level; refuses to empty the list.
// Returns whether the list changed, i.e. whether a refilter is due.
bool toggle_level(std::vector<Level>& active_levels, Level level);

bool contains_level(const std::vector<Level>& levels, Level level);

struct CategoryCount {
    std::string name;
    std::size_t count = 0;
    bool operator==(const CategoryCount&) const = default;
};
// Categories of the entries whose level is active, ordered by unsigned bytes.
std::vector<CategoryCount> category_counts(const std::vector<Expression>& expressions,
                                           const std::vector<Level>& active_levels);

// Wrapping steps; both give 0 for an empty list.
std::size_t next_index(std::size_t current, std::size_t size);
std::size_t previous_index(std::size_t current, std::size_t size);

// Uniform Fisher-Yates shuffle with unbiased draws.
void shuffle_positions(std::vector<std::size_t>& positions, std::mt19937_64& rng);

// The per-thread generator, seeded from the operating system on first use.
std::mt19937_64& thread_rng();

}  // namespace tavorin
