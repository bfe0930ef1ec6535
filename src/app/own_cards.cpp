// The record's operations on the learner's own cards.
#include "app/app.h"

#include "core/text.h"

namespace tavorin {

// Once a card has been saved through the form, the next new one starts with that card's level and
// category, which save_card_form sets.
void TavorinApp::open_card_form() {
    session_state.asks_to_delete = false;
    session_state.progress_shown = false;
    card_form.open_new(next_card_level_, next_card_category_);
}

std::string TavorinApp::recall_hint() const {
    if (deck.empty()) return {};
    const Expression& card = deck.current_expression();
    // An own card's hint is worked out from the deck's prompt key counts; other cards have theirs
    // looked up by Spanish text.
    if (shown_card_is_own()) return own_card_hint(deck.prompt_key_counts(), card);
    return std::string(tavorin::recall_hint(recall_hints, card.spanish));
}

bool TavorinApp::shown_card_is_own() const {
    // current_index counts within the shown list, whose entry is the position in the whole deck.
    // The empty deck is ruled out first, as it has no entry to read.
    return !deck.empty() && deck.is_own_card(deck.shown_cards()[deck.current_index()]);
}

void TavorinApp::edit_shown_card() {
    if (!shown_card_is_own()) return;
    session_state.asks_to_delete = false;
    card_form.open_to_edit(deck.current_expression());
}

// A note that a deleted card of the new text left stays, after the edited card's own.
void TavorinApp::carry_note_and_answers(const std::string& from, const std::string& to) {
    // extract takes the note out of the map, so nothing stays under the old text; when there was
    // no note, the map is neither changed nor saved. "A" moved onto an existing "B" gives "A", an
    // empty line, then "B".
    if (auto note = notes.extract(from); !note.empty()) {
        std::string& kept = notes[to];
        kept = kept.empty() ? std::move(note.mapped()) : note.mapped() + "\n\n" + kept;
        notes_store.save(notes);
    }
    // Answers move even when the card had no note.
    practice.carry_answers(from, to);
}

void TavorinApp::save_card_form() {
    std::optional<Expression> card =
        card_form.card([this](const std::string& spanish) { return deck.position_of(spanish).has_value(); });
    if (!card) return;
    const std::optional<std::string> old_spanish = card_form.editing();
    const CardsChange change = old_spanish ? own_cards.replace(*old_spanish, *card) : own_cards.add(*card);
    // Saving comes before the other changes: if it fails, the deck, notes and answers still hold
    // the old card, and the form is told the reason instead of being closed.
    if (change != CardsChange::saved) {
        return card_form.save_failed(save_problem_of(change).value_or(SaveProblem::folder_not_writable));
    }
    session_state.cards_problem.reset();
    if (old_spanish && *old_spanish != card->spanish) carry_note_and_answers(*old_spanish, card->spanish);
    next_card_level_ = card->level;
    next_card_category_ = card->category;
    if (old_spanish) {
        deck.replace_own_card(*old_spanish, *card);
    } else {
        deck.add_own_card(*card);
    }
    card_form.close();
    if (const auto position = deck.position_of(card->spanish)) deck.show_card(*position);
}

void TavorinApp::cancel_card_form() {
    // With something typed, the first cancel asks and the next withdraws the question, keeping the
    // form. discard_card_form is the answer that drops the text.
    if (card_form.asks_to_discard()) return card_form.ask_to_discard(false);
    if (card_form.typed()) return card_form.ask_to_discard(true);
    card_form.close();
}

void TavorinApp::discard_card_form() { card_form.close(); }

// In fullscreen the form is hidden but stays open, so it is there again afterwards.
bool TavorinApp::card_form_shown() const { return card_form.is_open() && !session_state.fullscreen; }

void TavorinApp::show_existing_card() {
    // The position is found while the form still holds the typed text.
    const std::optional<std::size_t> position = deck.position_of(std::string(trim_white_space(card_form.field(CardField::spanish))));
    card_form.close();
    if (!position || deck.show_card(*position)) return;
    // Out of the list: the search and the category let it in, then its level, and practice ends.
    deck.set_search_text("");
    deck.select_category(std::nullopt);
    const Level level = deck.expressions()[*position].level;
    // Toggling a level that is already active would switch it off.
    if (!contains_level(deck.active_levels(), level)) deck.toggle_level(level);
    // Practice may still keep the card out of the list, so it is ended only when the card can't be
    // shown with it on.
    if (!deck.show_card(*position) && practising()) {
        set_practice(false);
        deck.show_card(*position);
    }
}

void TavorinApp::ask_to_delete_shown_card(bool asks) { session_state.asks_to_delete = asks && shown_card_is_own(); }

// The card after it takes its place; a delete that could not be saved leaves the card and says why.
void TavorinApp::delete_shown_card() {
    session_state.asks_to_delete = false;
    if (!shown_card_is_own()) return;
    const std::size_t index = deck.current_index();
    // A copy, because a reference into the deck might not outlast the card's removal.
    const std::string spanish = deck.current_expression().spanish;
    const CardsChange change = own_cards.remove(spanish);
    session_state.cards_problem = save_problem_of(change);
    if (change != CardsChange::saved) return;
    deck.remove_own_card(spanish);
    if (!practising()) deck.restore_position(index);
}

std::string TavorinApp::own_cards_notice(const Labels& labels) const {
    if (session_state.cards_problem) return not_saved_text(labels, *session_state.cards_problem);
    switch (own_cards.notice()) {
        case CardsNotice::none: return {};
        case CardsNotice::damaged: return std::string(labels.cards_damaged);
        case CardsNotice::damaged_not_copied: return std::string(labels.cards_damaged_not_copied);
    }
    return {};
}

}  // namespace tavorin
