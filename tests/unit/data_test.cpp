/*
 * Fixes the rules for reading the collection from JSON and for working with the loaded list:
 * filtering, counting categories, toggling levels, stepping and shuffling. The loading tests start
 * from one valid entry, change a field as JSON text, and assemble a document, so that a failure
 * can be traced to that change. A structural breach empties the whole result, while an unknown
 * level costs one entry and an example of the wrong length costs that example. Filtering returns
 * positions in the list and needs search keys built from the same list.
 */
#include "core/data.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <numeric>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "ui/assets.h"

namespace tavorin {
namespace {

// ---- Level text ----

TEST(LevelText, RoundTripsAndParsesOnlyTheFourExactTexts) {
    // Each level has to come back from its own text, which ties the two conversions together.
    for (Level level : all_levels) EXPECT_EQ(parse_level(level_text(level)), level);
    EXPECT_EQ(level_text(Level::A1), "A1");
    EXPECT_EQ(level_text(Level::B2), "B2");
    // Nothing is trimmed and case matters, so " A1" and "b2" are refused like any unknown text.
    for (std::string_view bad : {"a1", "A1 ", " A1", "C1", "A", "", "A12", "b2"}) {
        EXPECT_EQ(parse_level(bad), std::nullopt) << bad;
    }
}

// ---- Collection format ----

// Fields of one entry as JSON text, in order; tests change, drop or add one.
using Fields = std::vector<std::pair<std::string, std::string>>;

// The values are JSON source, with their quotes, and not plain strings. That lets a test put in
// any type, or malformed text, without further helpers.
Fields hola() {
    return {{"spanish", R"("Hola")"},
            {"transcription", R"("'ola")"},
            {"english", R"("Hello")"},
            {"level", R"("A1")"},
            {"category", R"("Saludos")"},
            {"examples", R"([["Hola, ¿cómo estás?", "Hello, how are you?"],)"
                         R"( ["Hola, soy Ana.", "Hi, I am Ana."]])"}};
}

// Starts from the valid entry and replaces the value where the key stands, or appends the key if
// it is new. The value is pasted in unchecked, so a test can smuggle in a second key: "Hola",
// "spanish": "Hola" produces a repeated one.
Fields with(std::string key, std::string value) {
    Fields fields = hola();
    auto found =
        std::find_if(fields.begin(), fields.end(), [&](const auto& f) { return f.first == key; });
    if (found != fields.end()) found->second = std::move(value);
    else fields.emplace_back(std::move(key), std::move(value));
    return fields;
}

// Starts from the valid entry and removes one key; the other fields keep their order.
Fields without(const std::string& key) {
    Fields fields = hola();
    std::erase_if(fields, [&](const auto& f) { return f.first == key; });
    return fields;
}

// Joins the fields as they are, without escaping or checking. No fields give "{}".
std::string object(const Fields& fields) {
    std::string text = "{";
    for (const auto& [key, value] : fields) {
        // The text holds just the opening brace before the first field, so a separator is written
        // from the second field on.
        if (text.size() > 1) text += ", ";
        text += '"' + key + "\": " + value;
    }
    return text + "}";
}

// A valid entry first, so a document failure visibly takes it along.
std::string collection(const Fields& second) {
    // The tests change the second entry and so expect two results on success, with the changed
    // entry at index 1.
    return R"({"expressions": [)" + object(hola()) + ", " + object(second) + "]}";
}

// The loaded form of the entry built by hola(). Both have to be changed together, since many tests
// compare one with the other.
const Expression hola_expression{
    .spanish = "Hola",
    .transcription = "'ola",
    .english = "Hello",
    .level = Level::A1,
    .category = "Saludos",
    .examples = {{"Hola, ¿cómo estás?", "Hello, how are you?"}, {"Hola, soy Ana.", "Hi, I am Ana."}},
};

TEST(LoadExpressions, ReadsEntriesFieldByFieldInOrder) {
    const std::string text =
        collection(with("level", R"("B2")")) + "  \n";  // trailing white space is allowed
    const auto loaded = load_expressions(text);
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[0], hola_expression);
    // The two entries differ in their level alone, so the expected value is a copy with that one
    // field changed.
    Expression b2 = hola_expression;
    b2.level = Level::B2;
    EXPECT_EQ(loaded[1], b2);
}

TEST(LoadExpressions, HonoursEscapesAndKeepsBytesAsWritten) {
    const auto loaded = load_expressions(collection(Fields{
        {"spanish", R"("  Se\u00f1or \"X\"\n")"},
        {"transcription", R"("")"},
        {"english", R"("Sir \ud83d\ude00")"},
        {"level", R"("A2")"},
        {"category", R"("Cortes\u00EDa")"},
        {"examples", "[]"},
    }));
    // Stops before the index below could reach past the end of a refused or shortened list.
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[1].spanish, "  Señor \"X\"\n");
    EXPECT_EQ(loaded[1].transcription, "");
    EXPECT_EQ(loaded[1].english, "Sir \U0001F600");
    EXPECT_EQ(loaded[1].level, Level::A2);
    EXPECT_EQ(loaded[1].category, "Cortesía");
    EXPECT_TRUE(loaded[1].examples.empty());
}

TEST(LoadExpressions, SkipsUnknownKeysWhateverTheirValue) {
    // The last value repeats "spanish" inside a nested object. Repeated keys are a breach at the
    // top level and in an entry, but not within a value that is skipped. The 1e400 values would
    // overflow a double, so skipping must not depend on converting them.
    const std::string extra_values[] = {"null", "1.5e3", "true", R"("text")", "[]", "1e400", "-1E+400",
                                        R"([1e400, {"x": -1e400}])",
                                        R"([1, [2, {"a": null}], "x"])",
                                        R"({"spanish": 1, "spanish": [], "deep": {"x": [{}]}})"};
    for (const std::string& value : extra_values) {
        // The value stands before the entries, inside one and after them, so a skip that consumed
        // too much or too little would spoil what follows.
        const std::string text = R"({"comment": )" + value + R"(, "expressions": [)" +
                                 object(with("note", value)) + R"(], "version": )" + value + "}";
        const auto loaded = load_expressions(text);
        ASSERT_EQ(loaded.size(), 1u) << value;
        EXPECT_EQ(loaded[0], hola_expression) << value;
    }
}

TEST(LoadExpressions, AnyBreachEmptiesTheWholeCollection) {
    // Where a case goes through collection(), the intact first entry would survive if only the
    // faulty one were dropped; an empty result therefore shows that the whole document was
    // refused. The repeated keys come from values such as 1, "note": 2, which add a second key to
    // the entry text. A wrong JSON type for the level belongs here, unlike a string that names no
    // level.
    const struct {
        std::string_view name;
        std::string text;
    } cases[] = {
        {"empty text", ""},
        {"not json", "expressions"},
        {"unterminated", R"({"expressions": [)" + object(hola())},
        {"top level is an array", "[" + object(hola()) + "]"},
        {"top level is a string", R"("expressions")"},
        {"no expressions key", R"({"entries": [)" + object(hola()) + "]}"},
        {"expressions twice", R"({"expressions": [], "expressions": [)" + object(hola()) + "]}"},
        {"expressions null", R"({"expressions": null})"},
        {"expressions an object", R"({"expressions": {"a": )" + object(hola()) + "}}"},
        {"entry not an object", R"({"expressions": [)" + object(hola()) + R"(, "Hola"])"},
        {"key repeated in entry", collection(with("spanish", R"("Hola", "spanish": "Hola")"))},
        {"unknown key repeated in entry", collection(with("note", R"(1, "note": 2)"))},
        {"unknown key repeated at top", R"({"v": 1, "v": 1, "expressions": [)" + object(hola()) + "]}"},
        {"spanish null", collection(with("spanish", "null"))},
        {"english a number", collection(with("english", "5"))},
        {"category an array", collection(with("category", R"(["Saludos"])"))},
        {"level a number", collection(with("level", "1"))},
        {"level a number beyond the double range", collection(with("level", "1e400"))},
        {"transcription an object", collection(with("transcription", "{}"))},
        {"examples null", collection(with("examples", "null"))},
        {"examples a string", collection(with("examples", R"("Hola")"))},
        {"examples of strings", collection(with("examples", R"(["Hola", "Hello"])"))},
        {"example holding a number", collection(with("examples", R"([["Hola", 1]])"))},
        {"example holding null", collection(with("examples", R"([["Hola", null]])"))},
        {"example holding an array", collection(with("examples", R"([["Hola", ["Hello"]]])"))},
        {"stray character after the end", collection(hola()) + "x"},
        {"second document after the end", collection(hola()) + "{}"},
        {"comment", "// collection\n" + collection(hola())},
        {"byte-order mark", "\xEF\xBB\xBF" + collection(hola())},
        {"trailing comma", R"({"expressions": [)" + object(hola()) + ",]}"},
        {"invalid utf-8 in a string", collection(with("english", "\"Hell\xFF\""))},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(load_expressions(c.text).empty()) << c.name;
    }
    // Removes the six keys one after another, so each of them is required. Even the transcription
    // and the examples, which may be empty, must be present.
    for (const auto& [key, value] : hola()) {
        EXPECT_TRUE(load_expressions(collection(without(key))).empty()) << "missing " << key;
    }
}

TEST(LoadExpressions, EntryWithUnknownLevelIsDroppedAlone) {
    for (std::string_view level : {"a1", "A1 ", "C1", "", "B 1"}) {
        // The faulty entry stands between a B1 and an A1 entry, so the result also shows that
        // reading goes on after it and keeps the order.
        const std::string text = R"({"expressions": [)" + object(with("level", R"("B1")")) + ", " +
                                 object(with("level", '"' + std::string(level) + '"')) + ", " +
                                 object(hola()) + "]}";
        const auto loaded = load_expressions(text);
        ASSERT_EQ(loaded.size(), 2u) << level;
        EXPECT_EQ(loaded[0].level, Level::B1);
        EXPECT_EQ(loaded[1], hola_expression);
    }
}

TEST(LoadExpressions, KeepsOnlyTwoStringExamplesInOrder) {
    // The lengths are 0, 2, 1, 2, 3 and 2, so three examples remain. An example of the wrong
    // length is dropped quietly, while one holding something other than strings is a breach of the
    // whole document.
    const auto loaded = load_expressions(collection(with(
        "examples", R"([[], ["uno", "one"], ["solo"], ["dos", "two"], ["a", "b", "c"], ["tres", "three"]])")));
    ASSERT_EQ(loaded.size(), 2u);
    const std::vector<std::pair<std::string, std::string>> expected{
        {"uno", "one"}, {"dos", "two"}, {"tres", "three"}};
    EXPECT_EQ(loaded[1].examples, expected);

    // Losing its last example does not cost the entry itself.
    const auto none_left = load_expressions(collection(with("examples", R"([["solo"]])")));
    ASSERT_EQ(none_left.size(), 2u);
    EXPECT_TRUE(none_left[1].examples.empty());
}

TEST(LoadExpressions, ANulByteAfterTheValueEmptiesTheCollection) {
    using namespace std::string_literals;
    const std::string valid = R"({"expressions": [{"spanish": "Hola", "transcription": "'ola", "english": "Hello",
        "level": "A1", "category": "Saludos", "examples": []}]})";
    // Shows that the text is accepted as it stands, so the refusal below can only come from what
    // is added.
    ASSERT_EQ(load_expressions(valid).size(), 1u);
    // The s suffix keeps the NUL and the text behind it. A plain literal would end at the NUL,
    // nothing would be appended, and the test would check a valid document.
    EXPECT_TRUE(load_expressions(valid + "\0 trailing"s).empty());
}

TEST(LoadExpressions, EmptyArrayGivesEmptyCollection) {
    // Callers get the same empty vector for a valid empty list and for a refused document, so the
    // result does not tell the two apart.
    EXPECT_TRUE(load_expressions(R"({"expressions": []})").empty());
}

TEST(LoadExpressions, ReadsTheEmbeddedCollection) {
    const auto loaded = load_expressions(assets::expressions_json());
    // Calling front() on an empty vector is undefined, so the test must end here if the embedded
    // text was refused.
    ASSERT_FALSE(loaded.empty());
    const Expression& first = loaded.front();
    EXPECT_EQ(first.spanish, "Hola");
    EXPECT_EQ(first.transcription, "'ola");
    EXPECT_EQ(first.english, "Hello");
    EXPECT_EQ(first.level, Level::A1);
    EXPECT_EQ(first.category, "Saludos");
    ASSERT_FALSE(first.examples.empty());
    EXPECT_EQ(first.examples.front(),
              std::make_pair(std::string("Hola, ¿cómo estás?"), std::string("Hello, how are you?")));
}

// ---- Filtering ----

Expression entry(std::string spanish, std::string transcription, std::string english, Level level,
                 std::string category, std::vector<std::pair<std::string, std::string>> examples = {}) {
    // The values are given by position and must follow the order in which Expression declares its
    // members: the three texts, level, category, examples.
    return {std::move(spanish), std::move(transcription), std::move(english), level,
            std::move(category), std::move(examples)};
}

// Five entries spread over four levels and two categories; the tables below refer to them by
// position, so inserting or reordering one changes the expected results.
class FilterTest : public ::testing::Test {
protected:
    const std::vector<Expression> expressions{
        entry("Hola", "'ola", "Hello", Level::A1, "Saludos", {{"Hola, amigo", "Hi, friend"}}),
        entry("Café", "ka'fe", "Coffee", Level::A1, "Comida"),
        entry("Adiós", "a'ðjos", "Goodbye", Level::A2, "Saludos", {{"Adiós, zapato", "Bye, shoe"}}),
        entry("Cafetería", "kafete'ria", "Coffee shop", Level::B1, "Comida"),
        entry("Buenos días", "'bwenos 'ðias", "Good morning", Level::B2, "Saludos"),
    };
    // Members are initialised in the order of their declaration, so this one must stay below the
    // list it is built from.
    const std::vector<SearchKey> keys = build_search_keys(expressions);

    // The result holds positions in the list above, not entries.
    std::vector<std::size_t> filter(std::vector<Level> levels, std::optional<std::string> category,
                                     std::string_view search) const {
        return filter_expressions({expressions, keys, levels, category, search});
    }
};

// Every level in ordinal order, also used by later tests as the setting that filters nothing by
// level.
const std::vector<Level> all{Level::A1, Level::A2, Level::B1, Level::B2};

TEST_F(FilterTest, LevelCategoryAndSearchTogether) {
    using Positions = std::vector<std::size_t>;
    // Case is folded but accents are not: "cafe" finds "Cafetería" at 3 and misses "Café" at 1,
    // while "CAFÉ" does the opposite. "coffee" appears in no Spanish text and matches through the
    // English of 1 and 3. Surrounding white space is trimmed, including U+00A0 and U+3000, so a
    // query made of nothing else counts as empty. Results follow the list and not the requested
    // levels, so B2 and A2 give 2 and then 4.
    const struct {
        std::string_view name;
        std::vector<Level> levels;
        std::optional<std::string> category;
        std::string_view search;
        Positions expected;
    } cases[] = {
        {"nothing filtered", all, {}, "", {0, 1, 2, 3, 4}},
        {"upper case with spaces around", all, {}, "  HOLA \t", {0}},
        {"substring", all, {}, "ola", {0}},
        {"accented query finds accented text", all, {}, "CAFÉ", {1}},
        {"no accent folding", all, {}, "cafe", {3}},
        {"english when spanish misses", all, {}, "coffee", {1, 3}},
        {"inner space is part of the query", all, {}, "buenos d", {4}},
        {"inner space must match", all, {}, "buenosd", {}},
        {"accented upper case query", all, {}, "ADIÓS", {2}},
        {"transcription not searched", all, {}, "ka'fe", {}},
        {"examples not searched", all, {}, "zapato", {}},
        {"category not searched", all, {}, "Comida", {}},
        {"only spaces is no search", all, {}, " \u00A0\u3000 ", {0, 1, 2, 3, 4}},
        {"levels only", {Level::B2, Level::A2}, {}, "", {2, 4}},
        {"repeated levels filter the same", {Level::A1, Level::A1}, {}, "", {0, 1}},
        {"level and search", {Level::A1}, {}, "coffee", {1}},
        {"category", all, "Comida", "", {1, 3}},
        {"category and matching search", all, "Saludos", "hola", {0}},
        {"search matches only in another category", all, "Comida", "hola", {}},
        {"category bytes are exact", all, "saludos", "", {}},
        {"category without entries among the levels", {Level::A2}, "Comida", "", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(filter(c.levels, c.category, c.search), c.expected) << c.name;
    }
}

TEST(SearchKeys, AreFullyLowerCased) {
    const std::vector<Expression> greek{entry("ΟΔΟΣ", "", "İSTANBUL", Level::A1, "")};
    const auto greek_keys = build_search_keys(greek);
    ASSERT_EQ(greek_keys.size(), 1u);
    EXPECT_EQ(greek_keys[0].spanish, "οδος");
    EXPECT_EQ(greek_keys[0].english, "i\u0307stanbul");
    // The same full mapping on both sides: a query typed in capitals finds the key.
    const std::optional<std::string> none;
    // The queries reach the key through different fields: the first matches the Spanish text and
    // the second the start of the English one.
    for (std::string_view query : {"ΟΔΟΣ", "İST"}) {
        EXPECT_EQ(filter_expressions({greek, greek_keys, all, none, query}),
                  std::vector<std::size_t>{0})
            << query;
    }
}

TEST(EmptyList, EveryOperationCopes) {
    const std::vector<Expression> none;
    const auto keys = build_search_keys(none);
    EXPECT_TRUE(keys.empty());
    const std::optional<std::string> category = "Saludos";
    EXPECT_TRUE(filter_expressions({none, keys, all, category, "hola"}).empty());
    // A size of 0 needs its own answer, since a remainder by zero is undefined; both directions
    // stay at 0.
    EXPECT_EQ(next_index(0, 0), 0u);
    EXPECT_EQ(previous_index(0, 0), 0u);
    std::vector<std::size_t> positions;
    std::mt19937_64 rng(1);
    shuffle_positions(positions, rng);
    EXPECT_TRUE(positions.empty());
}

// ---- Levels ----

TEST(ToggleLevel, AddsSortedRemovesAllAndNeverEmpties) {
    using Levels = std::vector<Level>;
    using enum Level;
    // A list with one distinct level, even a repeated one such as {B2, B2}, refuses to lose it,
    // because removing every copy would leave nothing. Adding sorts the list, but removing does
    // not: {B2, A2, A1} without A2 stays {B2, A1}.
    const struct {
        std::string_view name;
        Levels before;
        Level level;
        Levels after;
        bool changed;
    } cases[] = {
        {"only level refused", {A1}, A1, {A1}, false},
        {"only level repeated refused", {B2, B2}, B2, {B2, B2}, false},
        {"added in ordinal order", {A1, B2}, B1, {A1, B1, B2}, true},
        {"addition sorts an unsorted list", {B2, A1}, A2, {A1, A2, B2}, true},
        {"added to an empty list", {}, B1, {B1}, true},
        {"removed", {A1, A2, B1, B2}, B2, {A1, A2, B1}, true},
        {"repeats all removed", {A1, B1, A1}, A1, {B1}, true},
        {"removal keeps the rest in order", {B2, A2, A1}, A2, {B2, A1}, true},
    };
    for (const auto& c : cases) {
        // The level is toggled in place, so each case works on a copy and a refusal can be checked
        // against the untouched original.
        Levels levels = c.before;
        EXPECT_EQ(toggle_level(levels, c.level), c.changed) << c.name;
        EXPECT_EQ(levels, c.after) << c.name;
    }
}

TEST(ContainsLevel, FindsAnyOccurrence) {
    // The match is the last element of an unsorted list, so the search may not rely on order or
    // stop early.
    EXPECT_TRUE(contains_level({Level::B2, Level::A1}, Level::A1));
    EXPECT_FALSE(contains_level({Level::B2, Level::A1}, Level::A2));
    EXPECT_FALSE(contains_level({}, Level::A1));
}

// ---- Categories ----

Expression of(std::string category, Level level = Level::A1) {
    // Counting depends on the category and the level, so the Spanish text is just a filler.
    Expression expression;
    expression.spanish = "x";
    expression.category = std::move(category);
    expression.level = level;
    return expression;
}

TEST(CategoryCounts, OrderedByUnsignedBytes) {
    // An ASCII letter sorts before the lead byte of an accented one; a prefix comes first;
    // lower case comes after upper case, and an accented capital after everything.
    const std::vector<Expression> expressions{
        of("Éxito"), of("Días"),  of("Discurso"), of("Descripción"), of("Descripciones"),
        of("Des"),   of("zona"),  of("Acciones"), of("Días"),
    };
    // "Descripciones" and "Descripción" agree up to the i, after which o is 0x6F and the accented
    // letter starts with 0xC3, so the plain one comes first. The two "Días" entries merge into one
    // row.
    const std::vector<CategoryCount> expected{
        {"Acciones", 1}, {"Des", 1}, {"Descripciones", 1}, {"Descripción", 1},
        {"Discurso", 1}, {"Días", 2}, {"zona", 1},         {"Éxito", 1},
    };
    EXPECT_EQ(category_counts(expressions, all), expected);
}

TEST(CategoryCounts, CountOnlyActiveLevelsPerExactName) {
    const std::vector<Expression> expressions{
        of("Saludos", Level::A1), of("Comida", Level::B2),  of("Saludos", Level::B1),
        of("saludos", Level::A1), of("Saludos", Level::A1), of("Viajes", Level::B2),
    };
    using Counts = std::vector<CategoryCount>;
    // With A1 active "Saludos" counts 2, because its third entry is B1, and "saludos" stays a
    // separate name. Listing B2 twice does not double the counts. A category with no entry at the
    // active levels is left out, not listed with 0.
    const struct {
        std::vector<Level> levels;
        Counts expected;
    } cases[] = {
        {all, {{"Comida", 1}, {"Saludos", 3}, {"Viajes", 1}, {"saludos", 1}}},
        {{Level::A1}, {{"Saludos", 2}, {"saludos", 1}}},
        {{Level::B2, Level::B2}, {{"Comida", 1}, {"Viajes", 1}}},
        {{Level::A2}, {}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(category_counts(expressions, c.levels), c.expected) << c.levels.size();
    }
    EXPECT_TRUE(category_counts({}, {Level::A1}).empty());
}

// ---- Stepping ----

TEST(Stepping, WrapsAroundBothWays) {
    // Each row holds the current index, the size, the next index and the previous one. With size
    // 3, stepping back from 0 gives 2; the type is unsigned, so simply subtracting 1 there would
    // yield a huge number.
    const struct {
        std::size_t current, size, next, previous;
    } cases[] = {
        {0, 0, 0, 0}, {0, 1, 0, 0}, {0, 3, 1, 2}, {1, 3, 2, 0}, {2, 3, 0, 1}, {586, 587, 0, 585},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(next_index(c.current, c.size), c.next) << c.current << " of " << c.size;
        EXPECT_EQ(previous_index(c.current, c.size), c.previous) << c.current << " of " << c.size;
    }
}

// ---- Shuffle ----

TEST(Shuffle, KeepsEveryPosition) {
    std::mt19937_64 rng(7);
    for (std::size_t size : {0u, 1u, 2u, 10u, 587u}) {
        std::vector<std::size_t> positions(size);
        // The values start at 100 and so differ from their indices. A shuffle that wrote indices
        // in place of the given values would be caught.
        std::iota(positions.begin(), positions.end(), 100);
        std::vector<std::size_t> shuffled = positions;
        shuffle_positions(shuffled, rng);
        // The original runs upwards, so sorting the shuffled copy must restore it exactly; a lost
        // or doubled value would show.
        std::sort(shuffled.begin(), shuffled.end());
        EXPECT_EQ(shuffled, positions) << size;
    }
}

TEST(Shuffle, AllOrdersOfFourAreEquallyLikely) {
    // 24 orders, 1000 expected each; chance stays within about 100. Drawing j from the
    // whole list leaves some orders near 750; drawing it from 0..i-1 reaches only 6 orders.
    std::mt19937_64 rng(20240601);
    std::map<std::vector<std::size_t>, int> seen;
    // Every round starts again from the ordered list. Shuffling the previous result once more
    // would mix the rounds and could hide a biased shuffle.
    for (int round = 0; round < 24000; ++round) {
        std::vector<std::size_t> positions{0, 1, 2, 3};
        shuffle_positions(positions, rng);
        ++seen[positions];
    }
    // No order may be missing; the loop below sees only orders that occurred at least once.
    EXPECT_EQ(seen.size(), 24u);
    for (const auto& [order, count] : seen) {
        // The standard deviation of one count is about 31, so a distance of 200 from the expected
        // 1000 is more than six of them. The fixed seed also makes the outcome repeatable.
        EXPECT_GT(count, 800);
        EXPECT_LT(count, 1200);
    }
}

TEST(ThreadRng, OneGeneratorPerThreadSeededDifferently) {
    std::mt19937_64& main_rng = thread_rng();
    // Later calls in the same thread return the same generator, so its sequence continues and does
    // not start over.
    EXPECT_EQ(&thread_rng(), &main_rng);
    // The address is kept as an integer because the other thread's generator may no longer exist
    // once that thread has ended; it is compared but never followed.
    std::uintptr_t other_address = 0;
    std::uint64_t other_first = 0;
    // The lambda writes to local variables by reference. Joining at once ensures that the writes
    // are finished before they are read and that the variables outlive the thread.
    std::thread([&] {
        other_address = reinterpret_cast<std::uintptr_t>(&thread_rng());
        other_first = thread_rng()();
    }).join();
    EXPECT_NE(other_address, reinterpret_cast<std::uintptr_t>(&main_rng));
    // Seeded from the operating system, not from a constant: the streams differ.
    EXPECT_NE(main_rng(), other_first);
}

}  // namespace
}  // namespace tavorin
