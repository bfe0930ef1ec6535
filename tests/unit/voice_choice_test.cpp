/*
 * Table-driven checks of two steps in picking a Spanish speech voice: reading a language id from a
 * voice's attribute text, and ranking a list of such ids. Both report "nothing usable" as nullopt.
 */
#include "core/voice_choice.h"

#include <vector>

#include <gtest/gtest.h>

namespace tavorin {
namespace {

constexpr std::uint16_t english_us = 0x0409;
constexpr std::uint16_t english_uk = 0x0809;
// The low ten bits of a Windows language id hold the primary language: 0x2C0A & 0x3FF is 0x0A,
// Spanish, while Catalan's 0x0403 gives 0x03.
constexpr std::uint16_t spanish_argentina = 0x2C0A;
constexpr std::uint16_t spanish_neutral = 0x000A;
constexpr std::uint16_t catalan = 0x0403;

TEST(ChooseSpanishVoice, PrefersSpainThenMexicoThenTheUnitedStatesThenAnySpanish) {
    struct Case {
        const char* name;
        std::vector<std::uint16_t> languages;
        // Index into languages, not an id. Ranking rows put the winner at 1, so taking the first
        // Spanish entry would fail them.
        std::optional<std::size_t> chosen;
    };
    const Case cases[] = {
        {"no voices", {}, std::nullopt},
        {"English Windows without Spanish speech", {english_us, english_uk}, std::nullopt},
        {"Catalan is not Spanish", {catalan}, std::nullopt},
        {"the one Spanish voice among English ones", {english_us, spanish_mexico, english_uk}, 1},
        {"Spain over Mexico", {spanish_mexico, spanish_spain}, 1},
        {"Spain with the traditional sort counts as Spain", {spanish_mexico, spanish_spain_traditional}, 1},
        {"Mexico over the United States", {spanish_united_states, spanish_mexico}, 1},
        {"the United States over Argentina", {spanish_argentina, spanish_united_states}, 1},
        {"any Spanish over none", {english_us, spanish_argentina}, 1},
        {"the neutral Spanish id", {english_us, spanish_neutral}, 1},
        {"the first among equals", {english_us, spanish_spain, spanish_spain}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(choose_spanish_voice(c.languages), c.chosen);
    }
}

TEST(SapiVoiceLanguage, TakesTheFirstHexadecimalId) {
    struct Case {
        const char* attribute;
        std::optional<std::uint16_t> language;
    };
    // Only the text before the first semicolon counts, so "80A;C0A" yields Mexico although Spain
    // ranks higher. "10000" needs 17 bits, and a trailing space rejects the id.
    const Case cases[] = {
        {"C0A", spanish_spain}, {"c0a", spanish_spain}, {"80A;C0A", spanish_mexico}, {"409;9", english_us},
        {"0C0A", spanish_spain}, {"", std::nullopt},   {";C0A", std::nullopt},       {"es-ES", std::nullopt},
        {"10000", std::nullopt}, {"C0A ", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(sapi_voice_language(c.attribute), c.language) << c.attribute;
}

}  // namespace
}  // namespace tavorin
