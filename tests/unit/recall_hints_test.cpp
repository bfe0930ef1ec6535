// The recall side of practice: the hints file read strictly, prompts compared as a learner compares them, and
// the built-in hints telling apart every card whose English admits another card's Spanish.
#include "core/recall_hints.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ui/assets.h"
#include "core/text.h"

namespace tavorin {
namespace {

TEST(LoadRecallHints, ReadsEachHintByItsSpanish) {
    const auto hints = load_recall_hints(
        R"({"hints": {"Hola": "the everyday greeting", "¡Buenas!": "short"}, "groups": [["Hola", "¡Buenas!"]]})");
    ASSERT_TRUE(hints);
    EXPECT_EQ(recall_hint(*hints, "Hola"), "the everyday greeting");
    EXPECT_EQ(recall_hint(*hints, "¡Buenas!"), "short");
    // The lookup does not fold case or strip punctuation, unlike prompt_key, and a card without a
    // hint gives an empty text and not an error.
    EXPECT_EQ(recall_hint(*hints, "hola"), "") << "the key is the card's text as written";
    EXPECT_EQ(recall_hint(*hints, "Adiós"), "");
    const auto none = load_recall_hints(R"({"groups": [], "hints": {}})");
    ASSERT_TRUE(none);
    // Both members may be empty, but neither may be left out, as the breaches further down show.
    EXPECT_TRUE(none->by_spanish.empty());
    EXPECT_TRUE(none->groups.empty());
}

TEST(SameMeaning, TheOtherCardsOfEveryGroupOfTheCardOnce) {
    const auto hints = load_recall_hints(R"({"hints": {}, "groups": [
        ["Perdón", "Perdona", "Con permiso"], ["Lo siento", "Perdona", "Perdón"], ["¿Cómo?", "Perdón"],
        ["Hola", "Muy buenas"]]})");
    ASSERT_TRUE(hints);
    using Cards = std::vector<std::string_view>;
    // The order is that of the groups, then of the cards within each. "Perdona" comes from the
    // first group and is not repeated from the second; "Lo siento" and "¿Cómo?" follow from the
    // second and third. The card asked about is left out.
    EXPECT_EQ(same_meaning(*hints, "Perdón"), (Cards{"Perdona", "Con permiso", "Lo siento", "¿Cómo?"}));
    EXPECT_EQ(same_meaning(*hints, "Muy buenas"), (Cards{"Hola"}));
    EXPECT_EQ(same_meaning(*hints, "perdón"), Cards{}) << "a card's text as written";
    EXPECT_EQ(same_meaning(*hints, "Adiós"), Cards{});
}

TEST(LoadRecallHints, AnyBreachGivesNothing) {
    // A single breach rejects the whole file, so the caller never gets part of the hints. Repeated
    // keys are among the breaches because a lenient reader would silently keep just one of them.
    // The last case is an ordinary string, since it needs the escape \xC3: a first byte of a
    // two-byte character, followed by a quote in place of its second byte.
    const struct {
        const char* what;
        std::string_view text;
    } cases[] = {
        {"not JSON", "hints"},
        {"empty text", ""},
        {"top level not an object", R"([{"Hola": "x"}])"},
        {"no hints", R"({"groups": []})"},
        {"no groups", R"({"hints": {}})"},
        {"hints twice", R"({"hints": {}, "hints": {}, "groups": []})"},
        {"groups twice", R"({"hints": {}, "groups": [], "groups": []})"},
        {"another member beside them", R"({"hints": {}, "groups": [], "version": 1})"},
        {"hints not an object", R"({"hints": [["Hola", "x"]], "groups": []})"},
        {"a key twice", R"({"hints": {"Hola": "a", "Hola": "b"}, "groups": []})"},
        {"an empty key", R"({"hints": {"": "x"}, "groups": []})"},
        {"a number for a hint", R"({"hints": {"Hola": 1}, "groups": []})"},
        {"null for a hint", R"({"hints": {"Hola": null}, "groups": []})"},
        {"an empty hint", R"({"hints": {"Hola": ""}, "groups": []})"},
        {"a hint with leading space", R"({"hints": {"Hola": " x"}, "groups": []})"},
        {"a hint with trailing space", R"({"hints": {"Hola": "x "}, "groups": []})"},
        {"a hint of two lines", R"({"hints": {"Hola": "x\ny"}, "groups": []})"},
        {"a hint with a tab", R"({"hints": {"Hola": "x\ty"}, "groups": []})"},
        {"groups not an array", R"({"hints": {}, "groups": {"Hola": ["¡Buenas!"]}})"},
        {"a group not an array", R"({"hints": {}, "groups": ["Hola"]})"},
        {"an empty group", R"({"hints": {}, "groups": [[]]})"},
        {"a group of one card", R"({"hints": {}, "groups": [["Hola"]]})"},
        {"a card twice in a group", R"({"hints": {}, "groups": [["Hola", "Hola"]]})"},
        {"an empty card", R"({"hints": {}, "groups": [["Hola", ""]]})"},
        {"a number for a card", R"({"hints": {}, "groups": [["Hola", 1]]})"},
        {"a group in a group", R"({"hints": {}, "groups": [["Hola", ["¡Buenas!"]]]})"},
        {"trailing text", R"({"hints": {}, "groups": []} x)"},
        {"malformed UTF-8", "{\"hints\": {\"Hola\": \"\xC3\"}, \"groups\": []}"},
    };
    for (const auto& c : cases) EXPECT_FALSE(load_recall_hints(c.text)) << c.what;
}

TEST(PromptKey, IgnoresCaseAndPunctuation) {
    // Punctuation is treated in two ways. An apostrophe, straight or curly, vanishes inside its
    // word, so "What's" becomes "whats", while a slash parts two words even without spaces around
    // it. Runs of spaces shrink to one and the ends are trimmed. Capitals are lowered beyond
    // ASCII, and accents stay: "ÉXITO" becomes "éxito".
    const struct {
        std::string_view english;
        std::string_view key;
    } cases[] = {
        {"Hello", "hello"},
        {"Hi there!", "hi there"},
        {"What's up?", "whats up"},
        {"What\u2019s up?", "whats up"},
        {"  Sorry /  Excuse me ", "sorry excuse me"},
        {"Sorry/Excuse me", "sorry excuse me"},
        {"Well...", "well"},
        {"How are you? [formal]", "how are you formal"},
        {"Welcome! (m)", "welcome m"},
        {"ÉXITO, señor", "éxito señor"},
        {"¡¿?!", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(prompt_key(c.english), c.key) << c.english;
}

TEST(SpellingHint, FirstLetterAsWrittenAndTheWordCount) {
    // Opening marks are skipped to reach the first letter, which keeps its case and accent. Dots
    // do not count as words, so "Tengo... años" has 2, and a text without a letter gives no hint
    // at all.
    const struct {
        std::string_view spanish;
        std::string_view hint;
    } cases[] = {
        {"Buenas", "B\u2026 \u00B7 1 word"},
        {"buenas tardes", "b\u2026 \u00B7 2 words"},
        {"¿Qué tal?", "Q\u2026 \u00B7 2 words"},
        {"¡Hola, buenas!", "H\u2026 \u00B7 2 words"},
        {"Ñandú", "Ñ\u2026 \u00B7 1 word"},
        {"Tengo... años", "T\u2026 \u00B7 2 words"},
        {"  El   piso ", "E\u2026 \u00B7 2 words"},
        {"...", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(spelling_hint(c.spanish), c.hint) << c.spanish;
}

TEST(OwnCardHint, SpellsTheAnswerOnlyWhereAnotherCardHasTheSamePrompt) {
    const auto card = [](std::string spanish, std::string english) {
        Expression e;
        e.spanish = std::move(spanish);
        e.english = std::move(english);
        return e;
    };
    const std::vector<Expression> cards{card("Hola", "Hello"), card("Adiós", "Goodbye"), card("¡Buenas!", "hello!"),
                                        card("Chao", "Bye")};
    // The counts are taken over the whole list by prompt_key, so "Hello" and "hello!" both fall
    // under "hello" and make 2. "Goodbye" and "Bye" are different keys with 1 each and need no
    // spelling.
    const PromptKeyCounts counts = prompt_key_counts(cards);
    EXPECT_EQ(own_card_hint(counts, cards[2]), "B\u2026 \u00B7 1 word");
    EXPECT_EQ(own_card_hint(counts, cards[0]), "H\u2026 \u00B7 1 word") << "the other card shares the prompt too";
    EXPECT_EQ(own_card_hint(counts, cards[3]), "");
    // This card was not in the list the counts were made from, so its key is absent; that has to
    // read as no collision.
    EXPECT_EQ(own_card_hint(counts, card("Nuevo", "New")), "") << "a prompt no card has";
}

const std::vector<Expression>& collection() {
    // Loaded at the first call and kept until the program ends, so views of its strings and
    // pointers to its cards stay valid from test to test.
    static const std::vector<Expression> loaded = load_expressions(assets::expressions_json());
    return loaded;
}

const RecallHints& built_in_hints() {
    // A file that does not load becomes empty hints here, so that the helpers can still run; the
    // test that loads it directly reports the failure itself.
    static const RecallHints loaded = load_recall_hints(assets::recall_hints_json()).value_or(RecallHints{});
    return loaded;
}

// What the prompt side shows, as a learner tells two prompts apart.
std::string recall_prompt(const Expression& card) {
    // The separator keeps the two parts apart: without it, words moved from the end of a prompt to
    // the start of its hint would look like the same prompt.
    return prompt_key(card.english) + " | " + prompt_key(recall_hint(built_in_hints(), card.spanish));
}

TEST(BuiltInRecallHints, LoadAndBelongToCards) {
    ASSERT_TRUE(load_recall_hints(assets::recall_hints_json()));
    ASSERT_EQ(collection().size(), 587u);
    std::set<std::string_view> spanish;
    for (const Expression& card : collection()) spanish.insert(card.spanish);
    EXPECT_EQ(built_in_hints().by_spanish.size(), 55u);
    // Checks from the hint to the card: a key with a slip in its spelling would match no card, and
    // its hint would never be shown. The length is counted in code points, so an accented letter
    // counts as one and not as its bytes.
    for (const auto& [card, hint] : built_in_hints().by_spanish) {
        EXPECT_TRUE(spanish.contains(card)) << "no card: " << card;
        EXPECT_LE(code_point_count(hint), 60u) << card;
    }
}

TEST(BuiltInRecallHints, NoTwoRecallPromptsAreTheSame) {
    // "Thank YOU!" and "Thank you" differ in case alone: the hint tells them apart.
    std::map<std::string, std::string> seen_prompt;
    for (const Expression& card : collection()) {
        // emplace leaves an existing entry alone and returns it with false, so the message can
        // name both cards that share the prompt.
        const auto prompt = seen_prompt.emplace(recall_prompt(card), card.spanish);
        EXPECT_TRUE(prompt.second) << card.spanish << " and " << prompt.first->second;
    }
}

const Expression* find_card(std::string_view spanish) {
    // The text must match exactly. The pointer leads into the collection kept above, and null
    // means that no card has this text.
    const auto card = std::find_if(collection().begin(), collection().end(),
                                   [&](const Expression& e) { return e.spanish == spanish; });
    return card == collection().end() ? nullptr : &*card;
}

// The groups of tools/recall_groups.py that no prompt settles, as the file holds them: each card carries a hint,
// and no two cards of a group show the same prompt and hint.
TEST(BuiltInRecallHints, EveryGroupThatSharesAMeaningIsToldApart) {
    ASSERT_EQ(built_in_hints().groups.size(), 18u);
    for (const auto& group : built_in_hints().groups) {
        // Started afresh for each group: here a prompt has to be unique only among the cards that
        // share a meaning.
        std::set<std::string> prompts;
        for (const std::string& spanish : group) {
            const Expression* card = find_card(spanish);
            // An assertion that ends the test, because the card is dereferenced two lines on.
            ASSERT_NE(card, nullptr) << spanish;
            EXPECT_NE(recall_hint(built_in_hints(), spanish), "") << spanish;
            EXPECT_TRUE(prompts.insert(recall_prompt(*card)).second) << spanish;
        }
    }
}

// Cards whose prompt is no other card's but an example's teaching ("Thank YOU!"): a hint and no group. With the
// groups they account for every hint.
TEST(BuiltInRecallHints, EveryHintBelongsToAGroupOrToACardAnExampleCollidesWith) {
    const std::set<std::string> alone{"¡Gracias a ti!", "¡Adelante!", "Perdón por la tardanza",
                                      "¡Jesús!",        "Vale",       "El suelo",
                                      "Más tarde",      "Temprano",   "Los hijos"};
    std::set<std::string> accounted = alone;
    // A set takes a card that stands in several groups once. With 55 hints in the file and the 9
    // cards above, the groups must hold 46 different cards between them.
    for (const auto& group : built_in_hints().groups) accounted.insert(group.begin(), group.end());
    std::set<std::string> hinted;
    for (const auto& entry : built_in_hints().by_spanish) hinted.insert(entry.first);
    // Equality checks both directions: a card of a group without a hint fails, and so does a hint
    // whose card is neither in a group nor in the list above.
    EXPECT_EQ(hinted, accounted);
    // Keeps the list honest: a card that joins a group has to leave it, or it would be accounted
    // for twice without the sets differing.
    for (const std::string& spanish : alone) {
        EXPECT_TRUE(same_meaning(built_in_hints(), spanish).empty()) << spanish;
    }
}

}  // namespace
}  // namespace tavorin
