/*
 * Ranks language ids by their kind of Spanish and keeps the position of the best one; a separate
 * parser turns the first hexadecimal field of a voice's attribute into such an id.
 */
#include "core/voice_choice.h"

#include <charconv>
#include <system_error>

namespace tavorin {
namespace {

constexpr std::uint16_t primary_language_mask = 0x03FF;
constexpr std::uint16_t primary_spanish = 0x000A;

// Lower is better; none for a language that is not Spanish.
std::optional<int> spanish_rank(std::uint16_t language) {
    // The low ten bits hold the primary language: 0x540A masks to 0x000A and goes on, 0x0409 masks
    // to 0x0009 and is turned away.
    if ((language & primary_language_mask) != primary_spanish) return std::nullopt;
    switch (language) {
        case spanish_spain:
        case spanish_spain_traditional: return 0;
        case spanish_mexico: return 1;
        case spanish_united_states: return 2;
        default: return 3;
    }
}

}  // namespace

std::optional<std::size_t> choose_spanish_voice(std::span<const std::uint16_t> voice_languages) {
    std::optional<std::size_t> best;
    int best_rank = 0;
    for (std::size_t i = 0; i < voice_languages.size(); ++i) {
        const std::optional<int> rank = spanish_rank(voice_languages[i]);
        // Strictly less, so among equal ranks the earlier voice stays: for 0x0409, 0x080A, 0x0C0A,
        // best goes from none to 1 to 2.
        if (rank && (!best || *rank < best_rank)) {
            best = i;
            best_rank = *rank;
        }
    }
    return best;
}

std::optional<std::uint16_t> sapi_voice_language(std::string_view attribute) {
    const std::string_view first = attribute.substr(0, attribute.find(';'));
    std::uint16_t language = 0;
    const auto [end, error] = std::from_chars(first.data(), first.data() + first.size(), language, 16);
    // The whole field must be one number that fits 16 bits: "409;9" gives 0x0409, while "0x409"
    // stops at the x and gives none.
    if (first.empty() || error != std::errc{} || end != first.data() + first.size()) return std::nullopt;
    return language;
}

}  // namespace tavorin
