/*
 * Provides the hints that tell apart cards whose prompts could mean several things. Curated hints
 * and groups of cards come from a JSON text that is taken whole or refused whole, and are then
 * looked up by a card's Spanish text. For the learner's own cards a hint is made instead from the
 * spelling, but only when the collection holds the same prompt more than once; the prompt counts
 * must be built first for that.
 */
#include "core/recall_hints.h"

#include <algorithm>
#include <array>

#include "core/json_tree.h"
#include "core/text.h"

namespace tavorin {
namespace {

// The order matters: load_recall_hints reads the hints at index 0 and the groups at index 1.
constexpr std::array<std::string_view, 2> file_keys{"hints", "groups"};

bool has_control_character(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        // Where char is signed, the bytes of accented letters are negative and would pass for
        // control characters without this cast.
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
}

// A hint is shown as one line under the prompt: something to read, nothing to trim.
bool is_hint_text(std::string_view text) {
    return !text.empty() && !has_control_character(text) && trim_white_space(text).size() == text.size();
}

bool read_hints(JsonValue members, RecallHints& hints) {
    // Repeated keys are refused up front, since emplace below would quietly keep the first of two
    // hints.
    if (!members.is(JsonKind::object) || repeats_a_key(members)) return false;
    for (const JsonValue member : members.children()) {
        if (member.key().empty() || !member.is(JsonKind::string) || !is_hint_text(member.text())) return false;
        hints.by_spanish.emplace(member.key(), std::move(member.text()));
    }
    return true;
}

// A group names cards, so each member is a card's text once; a group of one would tell nothing apart.
std::optional<std::vector<std::string>> read_group(JsonValue value) {
    // The size is checked before the members, so an empty array fails here as well.
    if (!value.is(JsonKind::array) || value.size() < 2) return std::nullopt;
    std::vector<std::string> group;
    for (const JsonValue member : value.children()) {
        if (!member.is(JsonKind::string) || member.text().empty()) return std::nullopt;
        if (std::find(group.begin(), group.end(), member.text()) != group.end()) return std::nullopt;
        group.push_back(std::move(member.text()));
    }
    return group;
}

bool read_groups(JsonValue value, RecallHints& hints) {
    if (!value.is(JsonKind::array)) return false;
    for (const JsonValue element : value.children()) {
        std::optional<std::vector<std::string>> group = read_group(element);
        if (!group) return false;
        hints.groups.push_back(std::move(*group));
    }
    return true;
}

}  // namespace

std::optional<RecallHints> load_recall_hints(std::string_view text) {
    std::optional<JsonTree> document = read_json(text);
    if (!document) return std::nullopt;
    const JsonValue top = document->root();
    // Asking for exactly two members makes an additional key fail the load.
    if (!top.is(JsonKind::object) || top.size() != file_keys.size()) return std::nullopt;
    const auto fields = named_members(top, file_keys);
    if (!fields) return std::nullopt;
    RecallHints hints;
    // Both readers fill the local object as they go, so a failure halfway drops what was read and
    // the caller never sees part of it.
    if (!read_hints((*fields)[0], hints) || !read_groups((*fields)[1], hints)) return std::nullopt;
    return hints;
}

// An empty view means no hint; a loaded hint is never empty, so the two cannot be confused.
std::string_view recall_hint(const RecallHints& hints, std::string_view spanish) {
    const auto found = hints.by_spanish.find(spanish);
    return found == hints.by_spanish.end() ? std::string_view{} : std::string_view{found->second};
}

// Collects the other members of each group that holds the card, once each and in file order: with
// groups {a, b} and {c, a, b}, asking for a gives b, c. The views point into the hints, which must
// outlive them.
std::vector<std::string_view> same_meaning(const RecallHints& hints, std::string_view spanish) {
    std::vector<std::string_view> others;
    for (const std::vector<std::string>& group : hints.groups) {
        if (std::find(group.begin(), group.end(), spanish) == group.end()) continue;
        for (const std::string& card : group) {
            if (card != spanish && std::find(others.begin(), others.end(), card) == others.end()) {
                others.push_back(card);
            }
        }
    }
    return others;
}

// Counting and lookup both go through this key, so prompts that differ only in letter case share
// one count.
std::string prompt_key(std::string_view english) { return lower_case(words_only(english)); }

std::string spelling_hint(std::string_view spanish) {
    const std::string words = words_only(spanish);
    if (words.empty()) return {};
    // Words are counted by the spaces between them, so "por favor" has one space and gives "p… · 2
    // words". Empty text has returned before, or it would count as one word.
    const auto count = static_cast<std::size_t>(std::count(words.begin(), words.end(), ' ')) + 1;
    std::string hint(first_code_points(words, 1));
    hint += "\u2026 \u00B7 " + std::to_string(count) + (count == 1 ? " word" : " words");
    return hint;
}

PromptKeyCounts prompt_key_counts(const std::vector<Expression>& cards) {
    PromptKeyCounts counts;
    for (const Expression& card : cards) ++counts[prompt_key(card.english)];
    return counts;
}

std::string own_card_hint(const PromptKeyCounts& counts, const Expression& card) {
    const auto found = counts.find(prompt_key(card.english));
    // A prompt counted once belongs to this card alone and needs no hint; one absent from the
    // counts gets none either.
    if (found == counts.end() || found->second < 2) return {};
    return spelling_hint(card.spanish);
}

}  // namespace tavorin
