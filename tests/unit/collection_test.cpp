// The shape of the built-in collection: what learners study must load whole and stay consistent.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "ui/assets.h"
#include "core/data.h"
#include "core/labels.h"
#include "core/text.h"

namespace tavorin {
namespace {

// Parsed at the first call and shared by the tests that follow. It is const, so no test can change
// what the next one sees, and references into it stay valid through the run.
const std::vector<Expression>& collection() {
    static const std::vector<Expression> loaded = load_expressions(assets::expressions_json());
    return loaded;
}

// Counts runs of bytes between spaces, so double, leading or trailing spaces add nothing and an
// empty text gives 0. Going byte by byte is fine for accents, as no byte of a multi-byte UTF-8
// character equals a space. A tab or line break does not end a word.
std::size_t word_count(const std::string& text) {
    std::size_t words = 0;
    bool in_word = false;
    for (const char c : text) {
        if (c == ' ') {
            in_word = false;
        } else if (!in_word) {
            in_word = true;
            ++words;
        }
    }
    return words;
}

// The cast turns the signed result of std::count_if into the unsigned type of the expected
// figures, so that the two compare without a sign mismatch.
template <typename Predicate>
std::size_t count_if(Predicate predicate) {
    return static_cast<std::size_t>(std::count_if(collection().begin(), collection().end(), predicate));
}

TEST(BuiltInCollection, FileHasTheShippedLayout) {
    const std::string_view text = assets::expressions_json();
    // The size is in bytes and may drift by about a tenth, from 212833 to 260129, so small edits
    // to the texts pass while a cut or doubled file fails.
    EXPECT_NEAR(static_cast<double>(text.size()), 236481.0, 23648.0);
    EXPECT_NE(text.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(text.back(), '}') << "no trailing newline";
    // These 20 bytes also pin the two-space indent and the plain \n: a file saved with \r\n line
    // ends fails here.
    EXPECT_EQ(text.substr(0, 20), "{\n  \"expressions\": [");
}

TEST(BuiltInCollection, EveryEntryLoadsAsAnA1CardWithTwoExamples) {
    // Stops the test on a wrong count; otherwise an empty collection would pass the loop below
    // without checking anything.
    ASSERT_EQ(collection().size(), 587u);
    std::set<std::string> spanish;
    for (const Expression& e : collection()) {
        EXPECT_EQ(e.level, Level::A1) << e.spanish;
        EXPECT_EQ(e.examples.size(), 2u) << e.spanish;
        // The insert reports false when the text is already in the set. The match is exact, so two
        // entries that differ in case or accents count as different.
        EXPECT_TRUE(spanish.insert(e.spanish).second) << "repeated: " << e.spanish;
        // Limits are in code points, not bytes: "Buenos días" counts 11 though its í takes two
        // bytes.
        EXPECT_LE(code_point_count(e.spanish), 28u) << e.spanish;
        EXPECT_LE(code_point_count(e.english), 41u) << e.spanish;
        // Catches a text that is empty or only spaces, which the length limits let through.
        EXPECT_GE(word_count(e.spanish), 1u) << e.spanish;
        EXPECT_LE(word_count(e.spanish), 5u) << e.spanish;
        for (const auto& [es, en] : e.examples) {
            EXPECT_LE(code_point_count(es), 52u) << es;
            EXPECT_LE(code_point_count(en), 55u) << en;
        }
        // Lower-casing must change nothing, so a capital letter anywhere in the transcription
        // fails.
        EXPECT_EQ(e.transcription, lower_case(e.transcription)) << e.spanish;
        EXPECT_EQ(e.transcription.find("  "), std::string::npos) << e.spanish;
    }
}

TEST(BuiltInCollection, TextFiguresMatchTheShippedSet) {
    // The counts are taken while the table is built, each over the whole collection. In the
    // predicates, rfind with position 0 tests only the start of the text, "..." means three full
    // stops, and " / " needs its spaces.
    const struct {
        const char* what;
        std::size_t expected;
        std::size_t actual;
    } figures[] = {
        {"two-word Spanish texts", 404, count_if([](const Expression& e) { return word_count(e.spanish) == 2; })},
        {"opening with ¿", 58, count_if([](const Expression& e) { return e.spanish.rfind("¿", 0) == 0; })},
        {"opening with ¡", 52, count_if([](const Expression& e) { return e.spanish.rfind("¡", 0) == 0; })},
        {"containing ...", 11, count_if([](const Expression& e) { return e.spanish.find("...") != std::string::npos; })},
        {"English alternatives", 35, count_if([](const Expression& e) { return e.english.find(" / ") != std::string::npos; })},
        {"English notes in parentheses", 25, count_if([](const Expression& e) { return e.english.find('(') != std::string::npos; })},
        {"transcriptions without stress mark", 12,
         count_if([](const Expression& e) { return e.transcription.find('\'') == std::string::npos; })},
    };
    for (const auto& figure : figures) EXPECT_EQ(figure.actual, figure.expected) << figure.what;
}

// The 37 counts add up to 587, the size of the whole collection. When an entry is added or moves
// to another category, its row here must change too, and a new entry also changes the totals in
// the other tests.
TEST(BuiltInCollection, CategoriesAndCountsInByteOrder) {
    const std::vector<CategoryCount> expected{
        {"Afirmación", 3},  {"Animales", 9},     {"Bebidas", 20},      {"Cantidades", 1},   {"Casa", 39},
        {"Ciudad", 41},     {"Clima", 15},       {"Colores", 9},       {"Comida", 62},      {"Compras", 4},
        {"Comunicación", 65}, {"Cortesía", 59},  {"Cuerpo", 7},        {"Deporte", 17},     {"Descripciones", 9},
        {"Despedidas", 3},  {"Días", 7},         {"Emociones", 4},     {"Expresiones", 3},  {"Familia", 26},
        {"Naturaleza", 8},  {"Necesidades", 3},  {"Números", 16},      {"Orientación", 1},  {"Planes", 3},
        {"Presentación", 20}, {"Reacciones", 14}, {"Respuestas", 19},  {"Restaurante", 2},  {"Ropa", 8},
        {"Rutina", 5},      {"Salud", 3},        {"Saludos", 18},      {"Tecnología", 3},   {"Tiempo", 34},
        {"Trabajo", 13},    {"Transporte", 14},
    };
    const std::vector<Level> all(all_levels.begin(), all_levels.end());
    // Compares names, counts and order at once. Byte order puts "Días" after "Despedidas", because
    // the first byte of í is above any plain letter.
    EXPECT_EQ(category_counts(collection(), all), expected);
    for (const CategoryCount& category : expected) {
        // A name that comes back unchanged is taken as having no translation, so an English name
        // spelt just like the Spanish one would fail as well.
        EXPECT_NE(category_display_name(category.name), category.name) << "missing English name: " << category.name;
    }
}

TEST(BuiltInCollection, FiltersAsLearnersSeeIt) {
    // The keys are built from the same collection that is passed with them to the filter below.
    const std::vector<SearchKey> keys = build_search_keys(collection());
    const std::vector<Level> all(all_levels.begin(), all_levels.end());
    const std::vector<Level> upper{Level::A2};
    const struct {
        // A reference, so the level lists above must outlive the table.
        const std::vector<Level>& levels;
        std::optional<std::string> category;
        std::size_t expected;
    } cases[] = {
        {all, std::nullopt, 587},
        {all, "Comunicación", 65},
        {all, "Orientación", 1},
        {upper, std::nullopt, 0},
    };
    for (const auto& c : cases) {
        // The empty search text narrows nothing, and no category means all of them: that is how
        // the first row reaches 587. The A2 row gives 0 because the entries are all A1.
        EXPECT_EQ(filter_expressions({collection(), keys, c.levels, c.category, ""}).size(), c.expected)
            << c.category.value_or("all");
    }
}

TEST(BuiltInCollection, SampleEntriesStandAsWritten) {
    const std::map<std::string, std::pair<std::string, std::string>> samples{
        {"Buenos días", {"'bwenos 'dias", "Good morning"}}, {"Por favor", {"por fa'bor", "Please"}},
        {"Gracias", {"'grathjas", "Thank you"}},           {"Mucho gusto", {"'mutsho 'gusto", "Nice to meet you"}},
        {"Me llamo...", {"me 'yamo", "My name is..."}},     {"La madrugada", {"la mathru'gatha", "The small hours"}},
    };
    for (const auto& [spanish, expected] : samples) {
        const auto found = std::find_if(collection().begin(), collection().end(),
                                        [&](const Expression& e) { return e.spanish == spanish; });
        // Ends the test when the entry is absent, before the next line reads through the iterator.
        ASSERT_NE(found, collection().end()) << spanish;
        EXPECT_EQ(std::make_pair(found->transcription, found->english), expected) << spanish;
    }
    // Needs no check of its own: "Por favor" is among the samples, so the loop above has already
    // ended the test if it is absent.
    const auto please = std::find_if(collection().begin(), collection().end(),
                                     [](const Expression& e) { return e.spanish == "Por favor"; });
    const std::vector<std::pair<std::string, std::string>> please_examples{
        {"Un café, por favor.", "A coffee, please."}, {"¿Me puede ayudar, por favor?", "Can you help me, please?"}};
    // The order of the two examples counts too, not just their texts.
    EXPECT_EQ(please->examples, please_examples);
}

}  // namespace
}  // namespace tavorin
