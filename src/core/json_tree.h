#pragma once
// The one strict JSON reader of the program's files. The text becomes a small tree that keeps every object
// member in document order, repeats included, and every number exactly as written; each file's own rules
// then walk the tree.
#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace tavorin {

enum class JsonKind : std::uint8_t { null, boolean, number, string, array, object };

struct JsonNode {
    JsonKind kind = JsonKind::null;
    bool boolean = false;
    std::string key;          // the member's key when the parent is an object
    std::string text;         // a string's content, or a number as written
    std::size_t count = 0;    // elements of an array, members of an object
    std::size_t end = 0;      // one past the last node of this value's subtree
};

// One value of a tree: a cheap handle, valid while its tree lives (also after the tree is moved).
class JsonValue {
public:
    class Children;

    JsonValue() = default;
    JsonValue(JsonNode* nodes, std::size_t index) : nodes_(nodes), index_(index) {}

    JsonKind kind() const { return node().kind; }
    bool is(JsonKind kind) const { return node().kind == kind; }
    bool boolean() const { return node().boolean; }
    // A string's content or a number's text; the walker may move it out.
    std::string& text() const { return node().text; }
    const std::string& key() const { return node().key; }
    std::size_t size() const { return node().count; }
    // The elements of an array or the members of an object, in document order.
    Children children() const;

private:
    JsonNode& node() const { return nodes_[index_]; }

    JsonNode* nodes_ = nullptr;
    std::size_t index_ = 0;
};

class JsonValue::Children {
public:
    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = JsonValue;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = JsonValue;

        iterator(JsonNode* nodes, std::size_t index) : nodes_(nodes), index_(index) {}
        JsonValue operator*() const { return {nodes_, index_}; }
        iterator& operator++() {
            index_ = nodes_[index_].end;
            return *this;
        }
        iterator operator++(int) {
            iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const iterator& other) const { return index_ == other.index_; }

    private:
        JsonNode* nodes_;
        std::size_t index_;
    };

    Children(JsonNode* nodes, std::size_t parent) : nodes_(nodes), parent_(parent) {}
    iterator begin() const { return {nodes_, parent_ + 1}; }
    iterator end() const { return {nodes_, nodes_[parent_].end}; }

private:
    JsonNode* nodes_;
    std::size_t parent_;
};

inline JsonValue::Children JsonValue::children() const { return {nodes_, index_}; }

// The nodes of one document in document order; a value's descendants follow it, so nothing is nested in memory
// and even a very deep document is freed without recursion.
class JsonTree {
public:
    explicit JsonTree(std::vector<JsonNode> nodes) : nodes_(std::move(nodes)) {}
    JsonValue root() { return {nodes_.data(), 0}; }

private:
    std::vector<JsonNode> nodes_;
};

// One JSON value with only space, tab, line feed or carriage return around it, in well-formed UTF-8 with no
// byte-order mark and no NUL byte; nothing otherwise. A number beyond the range of a double is kept as text
// like any other, so a value that is skipped is skipped whatever it holds.
std::optional<JsonTree> read_json(std::string_view text);

// Fills `found` with the members named in `names` when the value is an object holding each of them exactly
// once; other members are not looked at. At most 31 names.
bool find_members(JsonValue object, std::span<const std::string_view> names, std::span<JsonValue> found);

template <std::size_t N>
std::optional<std::array<JsonValue, N>> named_members(JsonValue object, const std::array<std::string_view, N>& names) {
    std::array<JsonValue, N> found;
    if (!find_members(object, names, found)) return std::nullopt;
    return found;
}

// A record's fields, written either as an object (each name once, other members skipped) or as an array of
// exactly one value per name, in the order of the names.
template <std::size_t N>
std::optional<std::array<JsonValue, N>> record_fields(JsonValue record, const std::array<std::string_view, N>& names) {
    if (!record.is(JsonKind::array)) return named_members(record, names);
    if (record.size() != N) return std::nullopt;
    std::array<JsonValue, N> found;
    std::size_t i = 0;
    for (const JsonValue item : record.children()) found[i++] = item;
    return found;
}

// A number written as a whole number of digits only (no sign, fraction or exponent) that fits T; nothing otherwise.
template <typename T>
std::optional<T> whole_number(JsonValue value) {
    if (!value.is(JsonKind::number)) return std::nullopt;
    const std::string& text = value.text();
    T number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return number;
}

// Whether two members of this object share a key (members of nested objects are not looked at).
bool repeats_a_key(JsonValue object);

}  // namespace tavorin
