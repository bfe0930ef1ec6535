// The transcription written from the Spanish: the built-in collection's own respellings, and the rules
// of docs/collection.md on words the collection does not hold.
#include "core/transcription.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "core/data.h"
#include "ui/assets.h"

namespace tavorin {
namespace {

// Uses the collection as its own test data: each card's Spanish is transcribed and must give the
// card's stored transcription exactly. A change to a rule that suits a new word but alters an
// existing card fails here, with the Spanish text in the message.
TEST(Transcription, ReproducesTheBuiltInCollection) {
    const std::vector<Expression> cards = load_expressions(assets::expressions_json());
    // Stops the test if cards were lost in loading, since the loop would pass over an empty list
    // without checking anything. The number has to change along with the collection.
    ASSERT_EQ(cards.size(), 587u);
    for (const Expression& card : cards) {
        const Transcription written = transcribe(card.spanish);
        EXPECT_EQ(written.text, card.transcription) << card.spanish;
        // Text matching the stored form is not enough; the transcription must also come without a
        // request for a check.
        EXPECT_FALSE(written.needs_check) << card.spanish;
    }
}

// One row of the table below. The views point at string literals, which live as long as the
// program, so rows own nothing.
struct Case {
    // Printed when a row fails, and not given to transcribe.
    std::string_view rule;
    std::string_view spanish;
    std::string_view expected;
    // Defaults to false, so a row states it only where the result is expected to ask for a check.
    bool needs_check = false;
};

// Stress is written as an apostrophe before the stressed syllable, and a case often depends on the
// whole phrase. The word sol stays unmarked in "el sol", where it is the one stressed word and has
// one syllable, but becomes 'sol in "el sol sale". In the same way "no" is bare before a verb and
// marked at the end of a clause, so "no lo sé, todavía no" gives both forms.
TEST(Transcription, FollowsTheRulesOnWordsTheCollectionLacks) {
    // Rows with true at the end hold digits or letters such as k, w and ç: a text is still
    // produced, but flagged. Numbers become words first, so 31 gives 'treinta i 'uno, while 007 is
    // read digit by digit as 'thero 'thero 'sjete because of its leading zeros. Input with nothing
    // to say, such as bare punctuation, an empty string or the malformed byte, gives an empty text
    // and no flag.
    const Case cases[] = {
        {"written accent", "el rápido", "el 'rrapitho"},
        {"written accent on the last", "la canción", "la kan'thjon"},
        {"default: vowel, n or s, next to last", "comen ventanas", "'komen ben'tanas"},
        {"default: other letters, last", "feliz reloj", "fe'lith rre'lox"},
        {"final y counts as a consonant", "el virrey", "el bi'rrei"},
        {"-mente: one mark, the accent dropped", "rápidamente", "rrapitha'mente"},
        {"-mente after a consonant", "fácilmente", "fathil'mente"},
        {"mente alone is a noun", "la mente", "la 'mente"},
        {"iu and ui glide on the first", "ciudad cuidado", "thju'thath kwi'thatho"},
        {"accented i or u: hiatus", "baúl país reír", "ba'ul pa'is rre'ir"},
        {"two strong vowels: hiatus", "poeta", "po'eta"},
        {"falling glides written as letters", "aula peine", "'aula 'peine"},
        {"triphthong", "Uruguay", "uru'gwai"},
        {"y glides out after u", "es un buey muy grande", "'es un 'bwei 'mui 'grande"},
        {"consonant y and ll", "ayer yo calle", "a'yer 'yo 'kaye"},
        {"vowel y", "hoy y mañana", "'oi i ma'ñana"},
        {"hie- at the start", "hierba", "'yerba"},
        {"c, z, qu", "cinco zapatos quince", "'thinko tha'patos 'kinthe"},
        {"cc", "acción", "ak'thjon"},
        {"g, j", "gente jirafa gato", "'xente xi'rafa 'gato"},
        {"gu before e, i", "guerra guitarra", "'gerra gi'tarra"},
        {"gü and gua", "pingüino agua", "pin'gwino 'agwa"},
        {"silent h, hue-", "ahora hueso", "a'ora 'weso"},
        {"h keeps r a tap", "enhorabuena", "enora'bwena"},
        {"trill after n, l, s", "honra alrededor Israel", "'onrra alrrethe'thor isrra'el"},
        {"tap and rr", "caro carro rosa", "'karo 'karro 'rrosa"},
        {"d after a vowel, d after a consonant", "padre andar verdad", "'pathre an'dar ber'dath"},
        {"dr begins a syllable", "la catedral", "la kate'thral"},
        {"x between vowels and before consonants", "examen extranjero", "ek'samen ekstran'xero"},
        {"ch, v, ñ", "chico vino niño", "'tshiko 'bino 'niño"},
        {"clitics", "se lo doy", "se lo 'doi"},
        {"clitics after the verb stay in the word", "dámelo", "'damelo"},
        {"que, possessives, tan", "lo que quieras mis amigos tan bonito",
         "lo ke 'kjeras mis a'migos tan bo'nito"},
        {"accented small words are stressed", "para mí el té", "para 'mi el 'te"},
        {"conjunctions and relatives", "pero la casa donde vivo", "pero la 'kasa donde 'bibo"},
        {"u for o", "siete u ocho", "'sjete u 'otsho"},
        {"words that are also a noun or a verb", "el sobre, como pan", "el 'sobre 'komo 'pan"},
        {"no before a verb, at a clause end", "no lo sé, todavía no", "no lo 'se totha'bia 'no"},
        {"una at a clause end", "es la una", "'es la 'una"},
        {"one one-syllable word", "¡Qué!", "ke"},
        {"one one-syllable word after its article", "el sol", "el sol"},
        {"a longer phrase marks it", "el sol sale", "el 'sol 'sale"},
        {"punctuation and spacing", "  ¿Qué  tal?¡Bien!  ", "'ke 'tal 'bjen"},
        {"capitals", "ÁRBOL GRANDE", "'arbol 'grande"},
        {"decomposed accent", "a\u0301rbol grande", "'arbol 'grande"},
        {"nothing to say", "¿...?", ""},
        {"empty", "", ""},
        {"malformed bytes", "\xFF", ""},
        {"digits as words", "Tengo 2 hijos", "'tengo 'dos 'ixos", true},
        {"tens and units", "31", "'treinta i 'uno", true},
        {"uno shortened before mil", "21000", "bein'tjun 'mil", true},
        {"cien and thousands", "100 2024", "'thjen 'dos 'mil beinti'kwatro", true},
        {"leading zero: digit by digit", "007", "'thero 'thero 'sjete", true},
        {"k and w", "un kiwi", "un 'kiwi", true},
        {"w alone", "web", "web", true},
        {"letters with other marks", "ça va", "'ka 'ba", true},
    };
    // Both checks are EXPECT, so a failing row does not hide the ones after it, and a wrong text
    // and a wrong flag are reported separately.
    for (const Case& c : cases) {
        const Transcription written = transcribe(c.spanish);
        EXPECT_EQ(written.text, c.expected) << c.rule;
        EXPECT_EQ(written.needs_check, c.needs_check) << c.rule;
    }
}

}  // namespace
}  // namespace tavorin
