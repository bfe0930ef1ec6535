#pragma once
// Which of the system's voices reads Spanish: a choice over the voices' languages, as Windows numbers them.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace tavorin {

// Windows language ids (LCIDs) of the Spanish the program prefers, best first; any other Spanish comes after.
inline constexpr std::uint16_t spanish_spain = 0x0C0A;
inline constexpr std::uint16_t spanish_spain_traditional = 0x040A;
inline constexpr std::uint16_t spanish_mexico = 0x080A;
inline constexpr std::uint16_t spanish_united_states = 0x540A;

// The position of the voice to read Spanish with, given each voice's language: Spain, then Mexico, then the
// United States, then any other Spanish; the first in the list among equals. None when no voice is Spanish.
std::optional<std::size_t> choose_spanish_voice(std::span<const std::uint16_t> voice_languages);

// A SAPI voice's Language attribute: language ids in hexadecimal, separated by ';' ("C0A", "409;9"); the
// voice's own language is the first.
std::optional<std::uint16_t> sapi_voice_language(std::string_view attribute);

}  // namespace tavorin
