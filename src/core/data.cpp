#include "core/data.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <exception>
#include <unordered_set>

#include "core/text.h"

namespace tavorin {

std::string_view level_text(Level level) {
    switch (level) {
        case Level::A1: return "A1";
        case Level::A2: return "A2";
        case Level::B1: return "B1";
        case Level::B2: return "B2";
    }
    return "A1";
}

std::optional<Level> parse_level(std::string_view text) {
    for (Level level : all_levels) {
        if (text == level_text(level)) return level;
    }
    return std::nullopt;
}

namespace {

using Json = nlohmann::json;

// The six entry keys, in the order of the format.
enum Field : std::size_t { Spanish, Transcription, English, LevelField, Category, Examples, FieldCount };
constexpr std::array<std::string_view, FieldCount> field_names{
    "spanish", "transcription", "english", "level", "category", "examples"};

// Reads the collection event by event. The DOM parser keeps the last of two equal keys,
// so the strictness rules (repeats, required keys, value types) are checked here.
// Every handler returns false on a breach, which stops the parse.
class CollectionReader final : public nlohmann::json_sax<Json> {
public:
    std::vector<Expression> take_result() { return std::move(result_); }

    bool null() override { return other_value(); }
    bool boolean(bool) override { return other_value(); }
    bool number_integer(number_integer_t) override { return other_value(); }
    bool number_unsigned(number_unsigned_t) override { return other_value(); }
    bool number_float(number_float_t, const string_t&) override { return other_value(); }
    bool binary(binary_t&) override { return other_value(); }

    bool string(string_t& value) override {
        switch (state_) {
            case State::EntryText:
                texts_[field_] = std::move(value);
                state_ = State::Entry;
                return true;
            case State::Example:
                example_.push_back(std::move(value));
                return true;
            default:
                return other_value();
        }
    }

    bool start_object(std::size_t) override {
        switch (state_) {
            case State::Start:
                state_ = State::Top;
                return true;
            case State::Expressions:
                seen_fields_ = 0;
                other_keys_.clear();
                examples_.clear();
                state_ = State::Entry;
                return true;
            case State::Skip:
                ++skip_depth_;
                return true;
            default:
                return false;
        }
    }

    bool end_object() override {
        switch (state_) {
            case State::Top:
                state_ = State::Done;
                return has_expressions_;
            case State::Entry:
                if (seen_fields_ != (1u << FieldCount) - 1) return false;
                add_entry();
                state_ = State::Expressions;
                return true;
            case State::Skip:
                return leave_nested_skipped();
            default:
                return false;
        }
    }

    bool start_array(std::size_t) override {
        switch (state_) {
            case State::ExpressionsValue:
                state_ = State::Expressions;
                return true;
            case State::ExamplesValue:
                state_ = State::ExampleList;
                return true;
            case State::ExampleList:
                example_.clear();
                state_ = State::Example;
                return true;
            case State::Skip:
                ++skip_depth_;
                return true;
            default:
                return false;
        }
    }

    bool end_array() override {
        switch (state_) {
            case State::Expressions:
                state_ = State::Top;
                return true;
            case State::ExampleList:
                state_ = State::Entry;
                return true;
            case State::Example:
                // Only a pair is an example; other lengths are valid but left out.
                if (example_.size() == 2) {
                    examples_.emplace_back(std::move(example_[0]), std::move(example_[1]));
                }
                state_ = State::ExampleList;
                return true;
            case State::Skip:
                return leave_nested_skipped();
            default:
                return false;
        }
    }

    bool key(string_t& name) override {
        if (state_ == State::Top) {
            if (name == "expressions") {
                if (has_expressions_) return false;
                has_expressions_ = true;
                state_ = State::ExpressionsValue;
                return true;
            }
            return skip_other_key(std::move(name), State::Top);
        }
        if (state_ == State::Entry) {
            const auto found = std::find(field_names.begin(), field_names.end(), name);
            if (found == field_names.end()) return skip_other_key(std::move(name), State::Entry);
            field_ = static_cast<std::size_t>(found - field_names.begin());
            const unsigned bit = 1u << field_;
            if ((seen_fields_ & bit) != 0) return false;
            seen_fields_ |= bit;
            state_ = field_ == Examples ? State::ExamplesValue : State::EntryText;
            return true;
        }
        return state_ == State::Skip;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

private:
    enum class State {
        Start,             // before the top-level value
        Top,               // inside the top-level object
        ExpressionsValue,  // after the "expressions" key
        Expressions,       // inside the entry array
        Entry,             // inside an entry object
        EntryText,         // after one of the five text keys
        ExamplesValue,     // after the "examples" key
        ExampleList,       // inside the examples array
        Example,           // inside one example
        Skip,              // inside the value of a key that is not ours
        Done,
    };

    // A scalar is only welcome as (part of) a skipped value.
    bool other_value() {
        if (state_ != State::Skip) return false;
        if (skip_depth_ == 0) state_ = skip_return_;
        return true;
    }

    bool leave_nested_skipped() {
        if (skip_depth_ == 0) return false;
        if (--skip_depth_ == 0) state_ = skip_return_;
        return true;
    }

    // Unknown keys are skipped with whatever value they hold, but still may not repeat.
    bool skip_other_key(std::string name, State return_to) {
        auto& seen = return_to == State::Top ? top_other_keys_ : other_keys_;
        if (!seen.insert(std::move(name)).second) return false;
        skip_return_ = return_to;
        skip_depth_ = 0;
        state_ = State::Skip;
        return true;
    }

    void add_entry() {
        const std::optional<Level> level = parse_level(texts_[LevelField]);
        if (!level) return;  // an unknown level drops the entry alone
        result_.push_back(Expression{
            .spanish = std::move(texts_[Spanish]),
            .transcription = std::move(texts_[Transcription]),
            .english = std::move(texts_[English]),
            .level = *level,
            .category = std::move(texts_[Category]),
            .examples = std::move(examples_),
        });
    }

    State state_ = State::Start;
    State skip_return_ = State::Top;
    std::size_t skip_depth_ = 0;
    bool has_expressions_ = false;
    std::unordered_set<std::string> top_other_keys_;

    unsigned seen_fields_ = 0;
    std::size_t field_ = 0;
    std::unordered_set<std::string> other_keys_;
    std::array<std::string, FieldCount> texts_;
    std::vector<std::pair<std::string, std::string>> examples_;
    std::vector<std::string> example_;

    std::vector<Expression> result_;
};

}  // namespace

std::vector<Expression> load_expressions(std::string_view text) {
    // The JSON reader would stop at a NUL byte and never see what follows it.
    if (text.find('\0') != std::string_view::npos) return {};
    CollectionReader reader;
    try {
        // Strict mode rejects anything but white space after the top-level value.
        const bool parsed = Json::sax_parse(text.data(), text.data() + text.size(), &reader,
                                            nlohmann::json::input_format_t::json, true, false);
        if (!parsed) return {};
    } catch (const std::exception&) {
        // Parse errors come back as false above; only allocation failure lands here.
        return {};
    }
    return reader.take_result();
}

std::vector<SearchKey> build_search_keys(const std::vector<Expression>& expressions) {
    std::vector<SearchKey> keys;
    keys.reserve(expressions.size());
    for (const Expression& expression : expressions) {
        keys.push_back({lower_case(expression.spanish), lower_case(expression.english)});
    }
    return keys;
}

std::vector<std::size_t> filter_expressions(const FilterInput& input) {
    unsigned level_mask = 0;
    for (Level level : input.active_levels) level_mask |= 1u << static_cast<unsigned>(level);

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
        positions.push_back(i);
    }
    return positions;
}

bool contains_level(const std::vector<Level>& levels, Level level) {
    return std::find(levels.begin(), levels.end(), level) != levels.end();
}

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
    std::erase(active_levels, level);
    return true;
}

std::size_t next_index(std::size_t current, std::size_t size) {
    if (size == 0) return 0;
    return current >= size - 1 ? 0 : current + 1;
}

std::size_t previous_index(std::size_t current, std::size_t size) {
    if (size == 0) return 0;
    return (current == 0 || current >= size) ? size - 1 : current - 1;
}

void shuffle_positions(std::vector<std::size_t>& positions, std::mt19937_64& rng) {
    for (std::size_t i = positions.size(); i-- > 1;) {
        // uniform_int_distribution draws without modulo bias.
        std::uniform_int_distribution<std::size_t> draw(0, i);
        std::swap(positions[i], positions[draw(rng)]);
    }
}

std::mt19937_64& thread_rng() {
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
