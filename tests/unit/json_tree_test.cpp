/*
 * Tests the JSON reader and the helpers that pick values out of its tree. read_json gives a tree
 * or nothing, and the tests walk from its root through children(), with children_of flattening one
 * level into comparable records. The accepted documents show that order, repeated keys and the
 * spelling of numbers survive; the rejected ones set how strict the reader is. named_members,
 * record_fields and repeats_a_key are then run on small documents, with the names "a" and "b"
 * where names are needed.
 */
#include "core/json_tree.h"

#include <array>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace tavorin {
namespace {

using namespace std::string_literals;

// The kind, key and text of each member or element, in document order.
struct Seen {
    JsonKind kind;
    std::string key;
    std::string text;
    // Lets whole vectors of records be compared in one EXPECT_EQ.
    bool operator==(const Seen&) const = default;
};
// Goes one level down only. Elements of an array have an empty key, and a nested array or object
// shows an empty text, so its content needs a call of its own.
std::vector<Seen> children_of(JsonValue value) {
    std::vector<Seen> seen;
    for (const JsonValue child : value.children()) seen.push_back({child.kind(), child.key(), child.text()});
    return seen;
}

TEST(ReadJson, KeepsEveryMemberInOrderAndEveryNumberAsWritten) {
    auto tree = read_json(
        R"( {"a": 1, "a": [true, null, "x"], "b": -0, "c": 1.50, "d": 1E+2, "e": 18446744073709551616,)"
        R"( "f": -9223372036854775808, "": "\u00f1"} )");
    ASSERT_TRUE(tree.has_value());
    const JsonValue root = tree->root();
    ASSERT_TRUE(root.is(JsonKind::object));
    EXPECT_EQ(root.size(), 8u);
    const std::vector<Seen> expected{
        {JsonKind::number, "a", "1"},
        {JsonKind::array, "a", ""},
        {JsonKind::number, "b", "-0"},
        {JsonKind::number, "c", "1.50"},
        {JsonKind::number, "d", "1E+2"},
        {JsonKind::number, "e", "18446744073709551616"},
        {JsonKind::number, "f", "-9223372036854775808"},
        {JsonKind::string, "", "\xC3\xB1"},
    };
    EXPECT_EQ(children_of(root), expected);

    // Steps to the second member, the repeated "a" that holds the array.
    const JsonValue array = *++root.children().begin();
    EXPECT_EQ(array.size(), 3u);
    const JsonValue first = *array.children().begin();
    EXPECT_TRUE(first.is(JsonKind::boolean) && first.boolean());
    EXPECT_EQ(children_of(array).back(), (Seen{JsonKind::string, "", "x"}));
}

// A double ends near 1.8e308 and cannot tell 3.5e-400 from zero, so these numbers survive only as
// text. The plain 2 and 4 between them show that their neighbours keep their place and value.
TEST(ReadJson, NumbersBeyondTheDoubleRangeAreKeptAsText) {
    // Strings that look like numbers, escaped quotes among them, are not numbers.
    auto tree = read_json(R"([1e400, 2, "\"1e400", -1E+999, {"k": [12e3456]}, 3.5e-400, 4])");
    ASSERT_TRUE(tree.has_value());
    const std::vector<Seen> expected{
        {JsonKind::number, "", "1e400"},   {JsonKind::number, "", "2"},
        {JsonKind::string, "", "\"1e400"}, {JsonKind::number, "", "-1E+999"},
        {JsonKind::object, "", ""},        {JsonKind::number, "", "3.5e-400"},
        {JsonKind::number, "", "4"},
    };
    EXPECT_EQ(children_of(tree->root()), expected);
    // Index 4 counts from zero: 1e400, 2, the string and -1E+999 come before the object.
    const JsonValue object = *std::next(tree->root().children().begin(), 4);
    EXPECT_EQ(children_of(*object.children().begin()), (std::vector<Seen>{{JsonKind::number, "", "12e3456"}}));
}

// The reader is stricter than the JSON grammar alone: an escaped lone surrogate fits the grammar
// but has no valid UTF-8 form, and is refused. C0 AF is a two-byte spelling of "/", and ED A0 80
// encodes U+D800; neither is valid UTF-8.
TEST(ReadJson, RejectsWhatNoFileMayHold) {
    const struct {
        const char* name;
        // A std::string, built with the s suffix where a NUL occurs, keeps its full length. As a
        // plain C string, "{}\0" would end after the braces and be a valid document.
        std::string text;
    } cases[] = {
        {"empty text", ""},
        {"only white space", " \r\n\t"},
        {"byte-order mark", "\xEF\xBB\xBF{}"},
        {"NUL byte after the value", "{}\0"s},
        {"NUL byte inside a string", "[\"a\0b\"]"s},
        {"trailing text", "{} x"},
        {"a second value", "[] []"},
        {"form feed around the value", "\f[]"},
        {"comment", "/* c */ []"},
        {"invalid UTF-8 in a string", "[\"\xC3\x28\"]"},
        {"overlong UTF-8 in a string", "[\"\xC0\xAF\"]"},
        {"encoded surrogate in a string", "[\"\xED\xA0\x80\"]"},
        {"byte above 0x7F outside strings", "[1]\xFF"},
        {"lone escaped surrogate", R"(["\ud800"])"},
        {"raw control character in a string", "[\"a\tb\"]"},
        {"leading zero", "[01]"},
        {"trailing comma", "[1,]"},
        {"single quotes", "['a']"},
        {"truncated", R"({"a": [1)"},
        // Numbers beyond the double range are read, but never make a broken document whole.
        {"huge number after a leading zero", "[01e400]"},
        {"huge number without a comma", "[1e400 1]"},
        {"huge number with a trailing comma", R"({"a": 1e400,})"},
        {"huge number as a key", "{1e400: 1}"},
        {"huge number followed by text", "[1e400]x"},
        {"huge number with a fraction after it", "[1e400.5]"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(read_json(c.text).has_value()) << c.name;
    }
}

// One call per level would be too much here: a stack of 8 MiB leaves about 42 bytes for each of
// 200,000 levels. Freeing the tree at the end of the test must do without such recursion too.
TEST(ReadJson, AVeryDeepDocumentIsReadAndFreed) {
    constexpr std::size_t depth = 200'000;
    auto tree = read_json(std::string(depth, '[') + std::string(depth, ']'));
    ASSERT_TRUE(tree.has_value());
    EXPECT_EQ(tree->root().size(), 1u);
}

// The order of the names sets the order of the results, whatever the order in the document.
constexpr std::array<std::string_view, 2> names{"a", "b"};

// The texts of the values found for "a" and "b", or nothing.
std::optional<std::vector<std::string>> texts_found(const std::optional<std::array<JsonValue, 2>>& found) {
    if (!found) return std::nullopt;
    return std::vector<std::string>{(*found)[0].text(), (*found)[1].text()};
}

// A missing name or a name that occurs twice gives nothing, while the repeated "x" is ignored
// because nobody asked for it. Values that are not objects give nothing either.
TEST(NamedMembers, TakesEachNameOnceAndLooksAtNothingElse) {
    const auto members = [](std::string_view text) {
        // The text must be valid JSON, as the result is dereferenced unchecked. The tree is a
        // temporary that lives to the end of this statement, by which time texts_found has copied
        // the texts out.
        return texts_found(named_members(read_json(text)->root(), names));
    };
    EXPECT_EQ(members(R"({"x": 0, "b": "2", "x": [], "a": "1"})"), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(members(R"({"a": "1"})"), std::nullopt);
    EXPECT_EQ(members(R"({"a": "1", "b": "2", "a": "3"})"), std::nullopt);
    EXPECT_EQ(members(R"(["1", "2"])"), std::nullopt);
    EXPECT_EQ(members(R"("a")"), std::nullopt);
}

// An object is matched by name and an array by position, so [1, 2] means a = 1 and b = 2. An array
// that is too short or too long is refused, not padded or cut.
TEST(RecordFields, ReadsTheObjectOrTheArrayOfExactlyOneValuePerName) {
    const auto fields = [](std::string_view text) {
        return texts_found(record_fields(read_json(text)->root(), names));
    };
    EXPECT_EQ(fields(R"({"b": 2, "a": 1})"), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(fields("[1, 2]"), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(fields("[1]"), std::nullopt);
    EXPECT_EQ(fields("[1, 2, 3]"), std::nullopt);
    EXPECT_EQ(fields("null"), std::nullopt);
}

TEST(RepeatsAKey, LooksAtTheObjectsOwnMembersOnly) {
    const auto repeats = [](std::string_view text) { return repeats_a_key(read_json(text)->root()); };
    EXPECT_FALSE(repeats("{}"));
    EXPECT_FALSE(repeats(R"({"a": {"x": 1, "x": 2}, "b": [{"y": 1, "y": 1}]})"));
    EXPECT_TRUE(repeats(R"({"a": 1, "b": 2, "a": 1})"));
    EXPECT_TRUE(repeats(R"({"\u0061": 1, "a": 2})"));
}

}  // namespace
}  // namespace tavorin
