#pragma once
// Collections for the benchmarks: the shipped one, and larger ones grown from it.
#include <cstddef>
#include <string>
#include <string_view>

#include "core/notes.h"

namespace tavorin::bench {

// The collection compiled into the program (587 entries).
std::string_view shipped_collection();

// `count` entries in the collection format: the shipped entries repeated with a numbered suffix on the Spanish
// text (so notes keys stay unique) and levels cycling A1 .. B2 (so the category selector is drawn).
// Built once per size; 587 gives the shipped text itself.
const std::string& collection_of(std::size_t count);

// A cards.json of `count` cards of the learner's: distinct Spanish texts (none the collection's), five
// categories, 0-3 examples and levels cycling A1 .. B2, the texts taken from the shipped entries.
std::string own_cards_of(std::size_t count);

// `count` notes of a few hundred characters each, keyed like the collection's entries.
Notes notes_of(std::size_t count);

}  // namespace tavorin::bench
