#include "core/json_tree.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <utility>

#include <nlohmann/json.hpp>

namespace tavorin {

namespace {

using Json = nlohmann::json;

// The id of the library's error for a number it cannot hold in a double.
constexpr int number_overflow = 406;

// Numbers the library cannot hold, by their position among the document's numbers, with their text.
using HeldNumbers = std::vector<std::pair<std::size_t, std::string>>;

// Turns the library's events into nodes. Every value is taken, so the files' rules see the whole document.
class TreeBuilder {
public:
    explicit TreeBuilder(const HeldNumbers& held) : held_(held) {}

    std::vector<JsonNode> nodes;
    bool overflowed = false;

    bool null() {
        add(JsonKind::null);
        return true;
    }
    bool boolean(bool value) {
        nodes[add(JsonKind::boolean)].boolean = value;
        return true;
    }
    // The library hands integers over as values. JSON writes an integer in one way only, so the value gives
    // its text back; the one negative integer that is zero is "-0".
    bool number_integer(Json::number_integer_t value) {
        return number(value == 0 ? std::string("-0") : std::to_string(value));
    }
    bool number_unsigned(Json::number_unsigned_t value) { return number(std::to_string(value)); }
    bool number_float(Json::number_float_t, const std::string& text) { return number(text); }
    bool string(std::string& value) {
        nodes[add(JsonKind::string)].text = std::move(value);
        return true;
    }
    bool binary(Json::binary_t&) { return false; }  // not part of JSON text

    bool start_object(std::size_t) { return open(JsonKind::object); }
    bool start_array(std::size_t) { return open(JsonKind::array); }
    bool key(std::string& name) {
        key_ = std::move(name);
        return true;
    }
    bool end_object() { return close(); }
    bool end_array() { return close(); }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) {
        overflowed = error.id == number_overflow;
        return false;
    }

private:
    // Appends a node for the next value; its `end` is final for all but an open container.
    std::size_t add(JsonKind kind) {
        const std::size_t index = nodes.size();
        if (!open_.empty()) ++nodes[open_.back()].count;
        JsonNode& node = nodes.emplace_back();
        node.kind = kind;
        node.key = std::move(key_);
        node.end = index + 1;
        return index;
    }
    bool number(std::string text) {
        if (next_held_ < held_.size() && held_[next_held_].first == numbers_) text = held_[next_held_++].second;
        ++numbers_;
        nodes[add(JsonKind::number)].text = std::move(text);
        return true;
    }
    bool open(JsonKind kind) {
        open_.push_back(add(kind));
        return true;
    }
    bool close() {
        nodes[open_.back()].end = nodes.size();
        open_.pop_back();
        return true;
    }

    const HeldNumbers& held_;
    std::size_t next_held_ = 0;
    std::size_t numbers_ = 0;
    std::vector<std::size_t> open_;
    std::string key_;
};

// Length of the JSON number at the start of the text, or 0 when the text does not start with one.
std::size_t number_length(std::string_view text) {
    std::size_t at = 0;
    const auto digits = [&] {
        const std::size_t start = at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
        return at > start;
    };
    if (at < text.size() && text[at] == '-') ++at;
    if (at < text.size() && text[at] == '0') {
        ++at;
    } else if (!digits()) {
        return 0;
    }
    if (at < text.size() && text[at] == '.') {
        ++at;
        if (!digits()) return 0;
    }
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
        if (!digits()) return 0;
    }
    return at;
}

// The text with every number beyond the range of a double replaced by a zero padded with spaces to the same
// length, and those numbers' own texts. Outside strings every '-' or digit of valid JSON starts a number, so
// the positions among the numbers are the ones the library reports them in.
std::pair<std::string, HeldNumbers> hold_huge_numbers(std::string_view text) {
    std::string masked(text);
    HeldNumbers held;
    std::size_t numbers = 0;
    bool in_string = false;
    for (std::size_t at = 0; at < text.size();) {
        const char c = text[at];
        if (in_string) {
            if (c == '"') in_string = false;
            at += c == '\\' ? 2 : 1;  // an escaped character never ends the string
            continue;
        }
        if (c == '"') {
            in_string = true;
            ++at;
            continue;
        }
        const std::size_t length = c == '-' || (c >= '0' && c <= '9') ? number_length(text.substr(at)) : 0;
        if (length == 0) {
            ++at;  // not a number; where the library stops here the document fails anyway
            continue;
        }
        std::string number(text.substr(at, length));
        if (!std::isfinite(std::strtod(number.c_str(), nullptr))) {
            masked.replace(at, length, "0" + std::string(length - 1, ' '));
            held.emplace_back(numbers, std::move(number));
        }
        ++numbers;
        at += length;
    }
    return {std::move(masked), std::move(held)};
}

struct Parse {
    std::optional<JsonTree> tree;
    bool overflowed = false;
};

Parse parse(std::string_view text, const HeldNumbers& held) {
    TreeBuilder builder(held);
    // The program's files hold at most about one value per 16 bytes: one allocation, no regrowth.
    builder.nodes.reserve(text.size() / 16);
    try {
        // Strict: nothing but white space may follow the value.
        if (Json::sax_parse(text.data(), text.data() + text.size(), &builder, Json::input_format_t::json,
                            /*strict=*/true, /*ignore_comments=*/false)) {
            return {JsonTree(std::move(builder.nodes)), false};
        }
    } catch (const std::exception&) {
        // Parse errors come back as false above; only allocation failure lands here.
    }
    return {std::nullopt, builder.overflowed};
}

}  // namespace

std::optional<JsonTree> read_json(std::string_view text) {
    // The library would skip a byte-order mark and take a NUL byte for the end of the text; neither belongs to
    // the value. It checks the UTF-8 of every string and allows no other byte above 0x7F.
    if (text.starts_with("\xEF\xBB\xBF") || text.find('\0') != std::string_view::npos) return std::nullopt;
    Parse first = parse(text, {});
    if (!first.overflowed) return std::move(first.tree);
    // Rare: only a document holding a number beyond the double range is read twice.
    const auto [masked, held] = hold_huge_numbers(text);
    return parse(masked, held).tree;
}

bool find_members(JsonValue object, std::span<const std::string_view> names, std::span<JsonValue> found) {
    if (!object.is(JsonKind::object)) return false;
    unsigned seen = 0;
    for (const JsonValue member : object.children()) {
        const auto name = std::find(names.begin(), names.end(), member.key());
        if (name == names.end()) continue;
        const unsigned bit = 1u << (name - names.begin());
        if ((seen & bit) != 0) return false;
        seen |= bit;
        found[static_cast<std::size_t>(name - names.begin())] = member;
    }
    return seen == (1u << names.size()) - 1;
}

bool repeats_a_key(JsonValue object) {
    const JsonValue::Children members = object.children();
    if (object.size() <= 8) {  // pairwise while the object is small, as a collection entry is
        for (auto a = members.begin(); a != members.end(); ++a) {
            for (auto b = std::next(a); b != members.end(); ++b) {
                if ((*a).key() == (*b).key()) return true;
            }
        }
        return false;
    }
    std::vector<std::string_view> keys;
    keys.reserve(object.size());
    for (const JsonValue member : members) keys.push_back(member.key());
    std::sort(keys.begin(), keys.end());
    return std::adjacent_find(keys.begin(), keys.end()) != keys.end();
}

}  // namespace tavorin
