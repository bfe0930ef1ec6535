#pragma once
// What the fuzz targets of files in the collection's format share: its field names and levels, spelled out here
// rather than taken from the code under test, and the generator of its entries.
#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/data.h"
#include "generate.h"
#include "json_model.h"

namespace fuzz {

// The six fields of an entry in their order; the first five hold text.
inline constexpr std::string_view entry_fields[6] = {"spanish",  "transcription", "english",
                                                     "level",    "category",      "examples"};
inline constexpr std::size_t text_fields = 5;
inline constexpr std::size_t level_field = 3;

inline std::optional<tavorin::Level> level_of(const std::string& text) {
    constexpr std::string_view names[] = {"A1", "A2", "B1", "B2"};
    for (std::size_t i = 0; i < 4; ++i) {
        if (text == names[i]) return static_cast<tavorin::Level>(i);
    }
    return std::nullopt;
}

using Examples = std::vector<std::pair<std::string, std::string>>;
using OtherMembers = std::vector<std::pair<std::string, const Value*>>;

// An entry's six fields, and its other members in the order given.
struct EntryMembers {
    std::array<const Value*, 6> fields{};
    OtherMembers others;
};

// Nothing when the entry is no object, a key comes twice in it, a field is missing or a text field is no string.
inline std::optional<EntryMembers> entry_members(const Value& entry) {
    if (entry.kind != Value::Kind::object) return std::nullopt;
    EntryMembers members;
    for (std::size_t i = 0; i < entry.keys.size(); ++i) {
        const std::string& key = entry.keys[i];
        if (std::count(entry.keys.begin(), entry.keys.end(), key) > 1) return std::nullopt;
        const auto* field = std::find(std::begin(entry_fields), std::end(entry_fields), key);
        if (field == std::end(entry_fields)) {
            members.others.emplace_back(key, &entry.items[i]);
        } else {
            members.fields[static_cast<std::size_t>(field - std::begin(entry_fields))] = &entry.items[i];
        }
    }
    for (std::size_t field = 0; field < members.fields.size(); ++field) {
        if (!members.fields[field]) return std::nullopt;
        if (field < text_fields && members.fields[field]->kind != Value::Kind::string) return std::nullopt;
    }
    return members;
}

inline tavorin::Expression expression_of(const EntryMembers& members, tavorin::Level level, Examples examples) {
    return tavorin::Expression{
        .spanish = members.fields[0]->text,
        .transcription = members.fields[1]->text,
        .english = members.fields[2]->text,
        .level = level,
        .category = members.fields[4]->text,
        .examples = std::move(examples),
    };
}

// An entry whose fields are mostly of the right kind: up to four examples, mostly of two sentences, and a Spanish
// text now and then one of a few, so that entries share it.
inline std::string generated_entry(Builder& b, FuzzedDataProvider& in) {
    static constexpr std::string_view levels[] = {"\"A1\"", "\"A2\"", "\"B1\"", "\"B2\""};
    static constexpr std::string_view other_levels[] = {"\"C1\"", "\"a1\"", "\"A1 \"", "\"\"", "null", "1"};
    static constexpr std::string_view shared_spanish[] = {"\"Hola\"", "\"Adi\\u00f3s\"", "\"Adi\xC3\xB3s\""};
    std::vector<std::string> examples;
    for (int e = in.ConsumeIntegralInRange<int>(0, 4); e > 0; --e) {
        std::vector<std::string> sentences;
        for (int k = b.chance(70) ? 2 : in.ConsumeIntegralInRange<int>(0, 3); k > 0; --k) {
            sentences.push_back(b.chance(3) ? b.any_value() : b.any_string());
        }
        examples.push_back(b.array(sentences));
    }
    std::vector<std::string> members;
    for (std::size_t field = 0; field < text_fields; ++field) {
        std::string value = b.chance(3) ? b.any_value() : b.any_string();
        if (field == 0 && b.chance(40)) value = b.pick(shared_spanish);
        if (field == level_field) value = b.choose(levels, other_levels);
        members.push_back(member(b, entry_fields[field], value));
    }
    members.push_back(member(b, entry_fields[5], b.chance(3) ? b.any_value() : b.array(examples)));
    return b.object(members);
}

}  // namespace fuzz
