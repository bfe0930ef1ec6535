/*
 * Holds a card's draft from opening to saving. Both ways of opening build a draft and hand it to
 * one shared step, which keeps a second copy to compare against, so a freshly opened form counts
 * as untouched. Typing goes through set_field, which keeps the transcription in step with the
 * Spanish. At saving, the checks here follow the header's checks of the Spanish.
 */
#include "app/card_form.h"

#include "core/text.h"
#include "core/transcription.h"

namespace tavorin {
namespace {

// Each example is a Spanish field followed by its English one, so example i sits at this index
// plus 2 * i and the one after: for i = 1, 4 + 2 = 6 and 7. CardField must keep the pairs
// adjacent.
constexpr std::size_t first_example_field = static_cast<std::size_t>(CardField::example_spanish_1);

std::string trimmed(const std::string& text) { return std::string(trim_white_space(text)); }

}  // namespace

void CardForm::open_new(Level level, std::string category) {
    CardDraft draft;
    draft.level = level;
    draft.fields[index(CardField::category)] = std::move(category);
    open_with(std::move(draft), std::nullopt);
}

void CardForm::open_to_edit(const Expression& card) {
    CardDraft draft;
    draft.level = card.level;
    draft.fields[index(CardField::spanish)] = card.spanish;
    draft.fields[index(CardField::english)] = card.english;
    draft.fields[index(CardField::transcription)] = card.transcription;
    draft.fields[index(CardField::category)] = card.category;
    for (std::size_t i = 0; i < card.examples.size() && i < card_form_examples; ++i) {
        draft.fields[first_example_field + 2 * i] = card.examples[i].first;
        draft.fields[first_example_field + 2 * i + 1] = card.examples[i].second;
    }
    // A transcription that differs from the one the Spanish gives was written by hand.
    const bool by_hand = transcribe(card.spanish).text != card.transcription;
    open_with(std::move(draft), card.spanish);
    // Set after open_with, which clears the flag; otherwise the next change to the Spanish would
    // overwrite a transcription written by hand.
    transcription_by_hand_ = by_hand;
}

void CardForm::open_with(CardDraft draft, std::optional<std::string> editing) {
    open_ = true;
    draft_ = std::move(draft);
    opened_ = draft_;
    editing_ = std::move(editing);
    transcription_by_hand_ = false;
    needs_check_ = transcribe(field(CardField::spanish)).needs_check;
    problem_.reset();
    asks_to_discard_ = false;
    wants_focus_ = true;
}

void CardForm::close() {
    open_ = false;
    asks_to_discard_ = false;
    problem_.reset();
}

void CardForm::set_field(CardField which, std::string text) {
    // White space alone counts as emptied: the flag drops, and the blank text stored next is
    // replaced below by the transcription of the Spanish.
    if (which == CardField::transcription) transcription_by_hand_ = !trim_white_space(text).empty();
    draft_.fields[index(which)] = std::move(text);
    if (which != CardField::spanish && which != CardField::transcription) return;
    const Transcription written = transcribe(field(CardField::spanish));
    needs_check_ = !transcription_by_hand_ && written.needs_check;
    if (!transcription_by_hand_) draft_.fields[index(CardField::transcription)] = written.text;
}

std::optional<CardFormProblem> CardForm::problem_besides_the_spanish() const {
    using Kind = CardFormProblem::Kind;
    if (trim_white_space(field(CardField::english)).empty()) return CardFormProblem{Kind::english_empty};
    for (std::size_t i = 0; i < card_form_examples; ++i) {
        const bool spanish = !trim_white_space(draft_.fields[first_example_field + 2 * i]).empty();
        const bool english = !trim_white_space(draft_.fields[first_example_field + 2 * i + 1]).empty();
        // Two filled or two blank sides pass. The number counts from 1: a lone side at i = 1
        // reports example 2.
        if (spanish != english) return CardFormProblem{Kind::example_half, i + 1};
    }
    return std::nullopt;
}

Expression CardForm::draft_card() const {
    Expression card{.spanish = trimmed(field(CardField::spanish)),
                    .transcription = trimmed(field(CardField::transcription)),
                    .english = trimmed(field(CardField::english)),
                    .level = draft_.level,
                    .category = trimmed(field(CardField::category)),
                    .examples = {}};
    if (card.category.empty()) card.category = own_cards_category;
    for (std::size_t i = 0; i < card_form_examples; ++i) {
        std::string spanish = trimmed(draft_.fields[first_example_field + 2 * i]);
        std::string english = trimmed(draft_.fields[first_example_field + 2 * i + 1]);
        // Looking at the Spanish alone is enough, since card() refuses half-filled pairs before it
        // returns this card.
        if (!spanish.empty()) card.examples.emplace_back(std::move(spanish), std::move(english));
    }
    return card;
}

}  // namespace tavorin
