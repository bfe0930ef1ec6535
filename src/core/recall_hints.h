#pragma once
// What the prompt side of English -> Spanish practice shows under the English, so that a prompt that admits
// another card's Spanish says which card it means: the built-in hints (assets/recall_hints.json) and, for the
// learner's own cards, the first letter and the number of words of the answer.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/data.h"

namespace tavorin {

// The hints by the Spanish text of their card, and the groups of cards that share a meaning.
struct RecallHints {
    std::map<std::string, std::string, std::less<>> by_spanish;
    std::vector<std::vector<std::string>> groups;
};

// Parses the hints file strictly: an object holding only "hints" and "groups". "hints" is an object of distinct
// non-empty keys whose values are one-line strings, not empty and without white space at either end; "groups"
// an array of arrays, each of at least two distinct non-empty strings. Any breach gives nothing.
std::optional<RecallHints> load_recall_hints(std::string_view text);

// The hint of the card with this Spanish text; empty when it has none.
std::string_view recall_hint(const RecallHints& hints, std::string_view spanish);

// The other cards of every group this card is in, each once, in file order; views into `hints`.
std::vector<std::string_view> same_meaning(const RecallHints& hints, std::string_view spanish);

// An English prompt as the learner tells prompts apart: case and punctuation ignored ("What's up?" and
// "whats up" give the same key).
std::string prompt_key(std::string_view english);

// "B… · 1 word", "¿Qué tal?" gives "Q… · 2 words": the first letter as written, after any opening ¿ ¡ or other
// punctuation, and the number of words; empty for a text without a word.
std::string spelling_hint(std::string_view spanish);

// How many cards of a collection have each prompt key; counted when the collection changes, not per prompt.
using PromptKeyCounts = std::map<std::string, std::size_t, std::less<>>;
PromptKeyCounts prompt_key_counts(const std::vector<Expression>& cards);

// The hint of an own card of the counted collection: its spelling hint when another card's English has the same
// prompt key, else empty.
std::string own_card_hint(const PromptKeyCounts& counts, const Expression& card);

}  // namespace tavorin
