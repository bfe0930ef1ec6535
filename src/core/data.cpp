/*
 * Turns the collection text into expression records and answers the list questions asked about
 * them: which pass the filters, how many fall in each category, which comes next and in what
 * shuffled order. Loading is all or nothing, with an unknown level as the one tolerated departure.
 * The list functions work on positions or plain values and leave the records untouched. Search
 * keys are built once from the same records and must stay parallel to them, since filtering pairs
 * the two by index. The one lasting state is a random generator for each thread.
 */
#include "core/data.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <exception>
#include <map>

#include "core/json_tree.h"
#include "core/text.h"

namespace tavorin {

std::string_view level_text(Level level) {
    switch (level) {
        case Level::A1: return "A1";
        case Level::A2: return "A2";
        case Level::B1: return "B1";
        case Level::B2: return "B2";
    }
    // Reached only by a value outside the four enumerators, which a cast can produce.
    return "A1";
}

std::optional<Level> parse_level(std::string_view text) {
    for (Level level : all_levels) {
        if (text == level_text(level)) return level;
    }
    return std::nullopt;
}

namespace {

using Examples = std::vector<std::pair<std::string, std::string>>;

constexpr std::array<std::string_view, 1> collection_keys{"expressions"};

// The entries: the document is an object holding "expressions" once, as an array, and no other key twice.
std::optional<JsonValue> entries_of(JsonValue top) {
    if (!top.is(JsonKind::object) || repeats_a_key(top)) return std::nullopt;
    const auto fields = named_members(top, collection_keys);
    if (!fields || !(*fields)[0].is(JsonKind::array)) return std::nullopt;
    return (*fields)[0];
}

// An array of arrays of strings; only the pairs among them are examples.
std::optional<Examples> examples_of(JsonValue value) {
    if (!value.is(JsonKind::array)) return std::nullopt;
    Examples examples;
    examples.reserve(value.size());
    for (const JsonValue example : value.children()) {
        if (!example.is(JsonKind::array)) return std::nullopt;
        for (const JsonValue sentence : example.children()) {
            if (!sentence.is(JsonKind::string)) return std::nullopt;
        }
        if (example.size() == 2) {
            auto sentence = example.children().begin();
            const JsonValue spanish = *sentence;
            const JsonValue english = *++sentence;
            examples.emplace_back(std::move(spanish.text()), std::move(english.text()));
        }
    }
    return examples;
}

// False when the entry breaks the format; an entry of an unknown level is valid but left out.
// No key may come twice in an entry, whatever the key.
bool add_entry(JsonValue entry, std::vector<Expression>& out) {
    // All checks on the shape run before the level is looked at, so an entry with an unknown level
    // still fails the load when, say, its examples are malformed.
    if (!entry.is(JsonKind::object) || repeats_a_key(entry)) return false;
    const auto fields = named_members(entry, expression_keys);
    if (!fields) return false;
    // The names bind by position and so must follow the order of expression_keys.
    const auto& [spanish, transcription, english, level_name, category, example_list] = *fields;
    for (const JsonValue text : {spanish, transcription, english, level_name, category}) {
        if (!text.is(JsonKind::string)) return false;
    }
    std::optional<Examples> examples = examples_of(example_list);
    if (!examples) return false;
    const std::optional<Level> level = parse_level(level_name.text());
    // True without a push: the load goes on and the entry is simply absent from the result.
    if (!level) return true;
    out.push_back(Expression{
        .spanish = std::move(spanish.text()),
        .transcription = std::move(transcription.text()),
        .english = std::move(english.text()),
        .level = *level,
        .category = std::move(category.text()),
        .examples = std::move(*examples),
    });
    return true;
}

}  // namespace

std::vector<Expression> load_expressions(std::string_view text) {
    std::optional<JsonTree> document = read_json(text);
    if (!document) return {};
    const std::optional<JsonValue> entries = entries_of(document->root());
    if (!entries) return {};
    std::vector<Expression> expressions;
    expressions.reserve(entries->size());
    for (const JsonValue entry : entries->children()) {
        // One malformed entry discards those already collected, so a caller never sees part of a
        // collection.
        if (!add_entry(entry, expressions)) return {};
    }
    return expressions;
}

SearchKey search_key(const Expression& expression) {
    return {lower_case(expression.spanish), lower_case(expression.english)};
}

std::vector<SearchKey> build_search_keys(const std::vector<Expression>& expressions) {
    std::vector<SearchKey> keys;
    keys.reserve(expressions.size());
    for (const Expression& expression : expressions) keys.push_back(search_key(expression));
    return keys;
}

std::vector<std::size_t> filter_expressions(const FilterInput& input) {
    // One bit for each active level. With A1 and B1 active the mask is 1 | 4 = 5; a B1 entry tests
    // 4 and passes, an A2 entry tests 2 and is dropped. With no active level the mask is 0 and
    // nothing passes.
    unsigned level_mask = 0;
    for (Level level : input.active_levels) level_mask |= 1u << static_cast<unsigned>(level);

    // The query gets the same lower_case as the keys, or the byte-wise find below would miss
    // matches. A query of white space alone trims to nothing and turns the search filter off.
    const std::string query = lower_case(trim_white_space(input.search_text));
    const bool searching = !query.empty();

    std::vector<std::size_t> positions;
    const std::vector<Expression>& expressions = input.expressions;
    for (std::size_t i = 0; i < expressions.size(); ++i) {
        const Expression& expression = expressions[i];
        if ((level_mask & (1u << static_cast<unsigned>(expression.level))) == 0) continue;
        if (input.selected_category && expression.category != *input.selected_category) continue;
        if (searching) {
            // A caller that passed too few keys gets no match, not a read past the end.
            if (i >= input.search_keys.size()) continue;
            const SearchKey& key = input.search_keys[i];
            if (key.spanish.find(query) == std::string::npos &&
                key.english.find(query) == std::string::npos) {
                continue;
            }
        }
        // The results are indices into the given vector, so they lose their meaning once it is
        // reordered or reloaded.
        positions.push_back(i);
    }
    return positions;
}

bool contains_level(const std::vector<Level>& levels, Level level) {
    return std::find(levels.begin(), levels.end(), level) != levels.end();
}

std::vector<CategoryCount> category_counts(const std::vector<Expression>& expressions,
                                           const std::vector<Level>& active_levels) {
    const auto by_bytes = [](const std::string& a, const std::string& b) { return byte_less(a, b); };
    // The map both groups and sorts: a new category starts at 0 through operator[], and iteration
    // follows byte_less. Categories with no entry at an active level do not appear at all.
    std::map<std::string, std::size_t, decltype(by_bytes)> counts(by_bytes);
    for (const Expression& expression : expressions) {
        if (contains_level(active_levels, expression.level)) ++counts[expression.category];
    }
    std::vector<CategoryCount> result;
    result.reserve(counts.size());
    for (auto& [name, count] : counts) result.push_back({name, count});
    return result;
}

// With [A1, B1], toggling A2 gives [A1, A2, B1], and toggling B1 gives [A1].
bool toggle_level(std::vector<Level>& active_levels, Level level) {
    if (!contains_level(active_levels, level)) {
        active_levels.push_back(level);
        std::stable_sort(active_levels.begin(), active_levels.end());
        return true;
    }
    // Refuse whenever removing would leave nothing, also for a list like [A1, A1] from settings.
    const bool only_this_level = std::all_of(active_levels.begin(), active_levels.end(),
                                             [level](Level other) { return other == level; });
    if (only_this_level) return false;
    // Erases by value, so repeated entries go together: [A1, A1, B1] without A1 is [B1].
    std::erase(active_levels, level);
    return true;
}

std::size_t next_index(std::size_t current, std::size_t size) {
    // Must come before size - 1, which would wrap to a huge number for an empty list.
    if (size == 0) return 0;
    // An index past the end also returns to the start, so a position left over from a longer list
    // is harmless: with size 5, both 4 and 7 give 0.
    return current >= size - 1 ? 0 : current + 1;
}

std::size_t previous_index(std::size_t current, std::size_t size) {
    if (size == 0) return 0;
    // A position past the end lands on the last element: with size 5, both 0 and 9 give 4.
    return (current == 0 || current >= size) ? size - 1 : current - 1;
}

void shuffle_positions(std::vector<std::size_t>& positions, std::mt19937_64& rng) {
    // Counts down from the last index to 1; index 0 would only swap with itself. Lists of size 0
    // or 1 never enter the loop.
    for (std::size_t i = positions.size(); i-- > 1;) {
        // uniform_int_distribution draws without modulo bias.
        std::uniform_int_distribution<std::size_t> draw(0, i);
        // The draw includes i itself, so an element may stay where it is; without that, some
        // orders could never come up.
        std::swap(positions[i], positions[draw(rng)]);
    }
}

std::mt19937_64& thread_rng() {
    // The lambda runs once in each thread, on its first call. Threads share no generator and need
    // no lock, provided the returned reference stays in its own thread.
    thread_local std::mt19937_64 rng = [] {
        std::array<std::uint32_t, 8> seed{};
        try {
            std::random_device device;
            for (auto& word : seed) word = device();
        } catch (const std::exception&) {
            // No entropy source: a clock-based seed still gives a different order per run.
            seed[0] = static_cast<std::uint32_t>(
                std::chrono::steady_clock::now().time_since_epoch().count());
        }
        std::seed_seq sequence(seed.begin(), seed.end());
        return std::mt19937_64(sequence);
    }();
    return rng;
}

}  // namespace tavorin
