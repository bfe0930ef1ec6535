/*
 * Builds the input texts of the benchmarks without randomness, so a given count gives the same
 * data in each run. Collections and learner's cards both come from parsing the shipped text and
 * walking round its entries by index modulo their number, which needs at least one entry. Grown
 * collections are cached for the rest of the run, while cards and notes are built anew at each
 * call.
 */
#include "synthetic.h"

#include <array>
#include <map>
#include <nlohmann/json.hpp>

#include "ui/assets.h"
#include "core/data.h"
#include "core/own_cards.h"

namespace tavorin::bench {

std::string_view shipped_collection() { return assets::expressions_json(); }

const std::string& collection_of(std::size_t count) {
    // Adding to a std::map moves no existing element, so references returned earlier stay valid as
    // other sizes are built.
    static std::map<std::size_t, std::string> built;
    auto found = built.find(count);
    if (found != built.end()) return found->second;

    const std::vector<Expression> shipped = load_expressions(shipped_collection());
    if (count == shipped.size()) return built.emplace(count, std::string(shipped_collection())).first->second;

    nlohmann::json entries = nlohmann::json::array();
    for (std::size_t i = 0; i < count; ++i) {
        const Expression& base = shipped[i % shipped.size()];
        nlohmann::json examples = nlohmann::json::array();
        // Two strings in braces become a JSON array; the name and value pairs below become an
        // object.
        for (const auto& [spanish, english] : base.examples) examples.push_back({spanish, english});
        // With 587 shipped entries, index 586 is in round 0 and keeps its text; index 587 repeats
        // the first entry with " 1" added.
        const std::size_t round = i / shipped.size();
        entries.push_back({
            {"spanish", round == 0 ? base.spanish : base.spanish + " " + std::to_string(round)},
            {"transcription", base.transcription},
            {"english", base.english},
            {"level", level_text(all_levels[i % all_levels.size()])},
            {"category", base.category},
            {"examples", std::move(examples)},
        });
    }
    return built.emplace(count, nlohmann::json{{"expressions", std::move(entries)}}.dump(2)).first->second;
}

std::string own_cards_of(std::size_t count) {
    constexpr std::array<std::string_view, 5> categories{"Mis tarjetas", "Viajes", "Trabajo", "Comida", "Familia"};
    const std::vector<Expression> shipped = load_expressions(shipped_collection());
    OwnCardsFile file;
    file.cards.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const Expression& base = shipped[i % shipped.size()];
        Expression card = base;
        card.spanish = base.spanish + " (" + std::to_string(i + 1) + ")";
        card.level = all_levels[i % all_levels.size()];
        card.category = categories[i % categories.size()];
        // 0, 1, 2, 3 examples in turn, repeating the base's when it has fewer.
        card.examples.clear();
        // A base with two examples at i = 3 gives its first, second and first again; the emptiness
        // test also prevents a modulo by zero.
        for (std::size_t e = 0; e < i % (own_card_examples + 1) && !base.examples.empty(); ++e) {
            card.examples.push_back(base.examples[e % base.examples.size()]);
        }
        file.cards.push_back(std::move(card));
    }
    return own_cards_text(file);
}

Notes notes_of(std::size_t count) {
    Notes notes;
    for (std::size_t i = 0; i < count; ++i) {
        // The literal is split before "C" because C is a hex digit and would be read into the \xBF
        // escape.
        notes["Expresi\xC3\xB3n " + std::to_string(i)] = "Nota " + std::to_string(i) +
                                                         ":\n\"\xC2\xBF"
                                                         "C\xC3\xB3mo est\xC3\xA1s?\" " +
                                                         std::string(200, 'a');
    }
    return notes;
}

}  // namespace tavorin::bench
