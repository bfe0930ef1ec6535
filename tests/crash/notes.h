#pragma once
// The notes both crash-test programs agree on: generation g of the notes is a pure function of g.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "core/notes.h"

namespace tavorin::crash {

inline constexpr const char* generation_key = "generation";

// A few hundred notes (tens of kilobytes, so a kill often lands inside a write), with line breaks, quotes and
// accents, whose count and text change with the generation.
inline Notes notes_of(std::uint64_t generation) {
    Notes notes;
    notes[generation_key] = std::to_string(generation);
    const std::size_t count = 300 + generation % 7;
    for (std::size_t i = 0; i < count; ++i) {
        std::string note = "Generaci\xC3\xB3n " + std::to_string(generation) + ", nota " + std::to_string(i) +
                           ":\n\"\xC2\xBF"
                           "C\xC3\xB3mo est\xC3\xA1s?\" ";
        note.append(80 + (generation + i) % 50, static_cast<char>('a' + (generation + i) % 26));
        notes["Expresi\xC3\xB3n " + std::to_string(i)] = std::move(note);
    }
    return notes;
}

// The generation a notes map claims to be, when it has the key.
inline std::optional<std::uint64_t> generation_of(const Notes& notes) {
    const auto found = notes.find(generation_key);
    if (found == notes.end()) return std::nullopt;
    try {
        return std::stoull(found->second);
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace tavorin::crash
