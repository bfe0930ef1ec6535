#include "core/recall_hints.h"

#include <algorithm>
#include <array>

#include "core/json_tree.h"
#include "core/text.h"

namespace tavorin {
namespace {

constexpr std::array<std::string_view, 1> file_keys{"hints"};

bool has_control_character(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
}

// A hint is shown as one line under the prompt: something to read, nothing to trim.
bool is_hint_text(std::string_view text) {
    return !text.empty() && !has_control_character(text) && trim_white_space(text).size() == text.size();
}

}  // namespace

std::optional<RecallHints> load_recall_hints(std::string_view text) {
    std::optional<JsonTree> document = read_json(text);
    if (!document) return std::nullopt;
    const JsonValue top = document->root();
    if (!top.is(JsonKind::object) || top.size() != file_keys.size()) return std::nullopt;
    const auto fields = named_members(top, file_keys);
    if (!fields) return std::nullopt;
    const JsonValue members = (*fields)[0];
    if (!members.is(JsonKind::object) || repeats_a_key(members)) return std::nullopt;
    RecallHints hints;
    for (const JsonValue member : members.children()) {
        if (member.key().empty() || !member.is(JsonKind::string) || !is_hint_text(member.text())) {
            return std::nullopt;
        }
        hints.by_spanish.emplace(member.key(), std::move(member.text()));
    }
    return hints;
}

std::string_view recall_hint(const RecallHints& hints, std::string_view spanish) {
    const auto found = hints.by_spanish.find(spanish);
    return found == hints.by_spanish.end() ? std::string_view{} : std::string_view{found->second};
}

std::string prompt_key(std::string_view english) { return lower_case(words_only(english)); }

std::string spelling_hint(std::string_view spanish) {
    const std::string words = words_only(spanish);
    if (words.empty()) return {};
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
    if (found == counts.end() || found->second < 2) return {};
    return spelling_hint(card.spanish);
}

}  // namespace tavorin
