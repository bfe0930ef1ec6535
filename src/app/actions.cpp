/*
 * Ties keys to operations on the app, the deck and the audio through one table. `perform` finds a
 * row by the key's number and calls its function with the context, so a key and a button take the
 * same path. Operations that need a card, practice or visible Spanish test for it themselves and
 * otherwise do nothing.
 */
#include "app/actions.h"

#include "app/app.h"
#include "app/audio.h"
#include "app/frame_rules.h"

namespace tavorin {
namespace {

// R and Shift+V act on the Spanish shown; V records on a recall prompt too, the learner's answer.
const Expression* card_in_view(const TavorinApp& app) {
    return app.deck.empty() ? nullptr : &app.deck.current_expression();
}

// Both sounds stop on every press, then at most one view is left, the outermost first.
// progress_shown() is false in fullscreen, so with both on the first press leaves fullscreen and
// the second closes the Progress view.
void escape(const ActionContext& c) {
    c.audio.say_it_back.stop();
    c.audio.read_aloud.stop();
    if (c.app.session_state.fullscreen) return c.app.set_fullscreen(c.shell, false);
    if (c.app.progress_shown()) return c.app.set_progress_shown(false);
    if (c.app.card_form_shown()) return c.app.cancel_card_form();
    c.app.ask_to_delete_shown_card(false);
}
void previous(const ActionContext& c) { c.app.deck.select_previous(); }
void next(const ActionContext& c) { c.app.deck.select_next(); }
void shuffle(const ActionContext& c) { c.app.deck.shuffle_filtered(); }
// On an unturned recall prompt the Spanish is the answer, so reading it aloud there would give it
// away.
void read_again(const ActionContext& c) {
    if (const Expression* card = card_in_view(c.app); card && c.app.spanish_shown()) {
        c.audio.read_aloud.repeat_card(*card, c.now);
    }
}
void turn(const ActionContext& c) {
    if (c.app.practising()) turn_card(c.app, c.audio, c.now);
}
void know_it(const ActionContext& c) {
    if (c.app.practising()) c.app.answer(Answer::know_it);
}
void not_yet(const ActionContext& c) {
    if (c.app.practising()) c.app.answer(Answer::not_yet);
}
// Without a turned card and a checked typed answer there is no suggestion, and Enter changes
// nothing.
void take_suggestion(const ActionContext& c) {
    if (const std::optional<Answer> suggested = c.app.suggested_answer()) c.app.answer(*suggested);
}
void record(const ActionContext& c) {
    if (const Expression* card = card_in_view(c.app)) c.audio.say_it_back.toggle_recording(card->spanish);
}
void replay(const ActionContext& c) {
    if (const Expression* card = card_in_view(c.app); card && c.app.spanish_shown()) {
        c.audio.say_it_back.replay(card->spanish);
    }
}

}  // namespace

// A row's place, not its `key`, decides what runs. A row left out would still compile, and the
// last one would have a null `run`.
const std::array<LearnerAction, app_key_count> learner_actions{{
    {AppKey::Escape, "silence, and leave the presentation, the Progress view, the card form or a question", escape, false,
     KeyFeature::none},
    {AppKey::Left, "previous card", previous, true, KeyFeature::none},
    {AppKey::Right, "next card", next, true, KeyFeature::none},
    {AppKey::S, "shuffle", shuffle, true, KeyFeature::none},
    {AppKey::R, "read the card aloud again", read_again, true, KeyFeature::read_aloud},
    {AppKey::Space, "turn the practised card", turn, true, KeyFeature::practice},
    {AppKey::Up, "know it", know_it, true, KeyFeature::practice},
    {AppKey::Down, "not yet", not_yet, true, KeyFeature::practice},
    {AppKey::V, "record, or stop recording", record, true, KeyFeature::say_it_back},
    {AppKey::ShiftV, "hear the recording and the model again", replay, true, KeyFeature::say_it_back},
    {AppKey::Enter, "the answer a typed answer suggests", take_suggestion, true, KeyFeature::none},
}};

}  // namespace tavorin
