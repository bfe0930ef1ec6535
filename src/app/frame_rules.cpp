#include "app/frame_rules.h"

#include <algorithm>
#include <utility>

#include "app/deadlines.h"

namespace tavorin {
namespace {

constexpr float swipe_threshold = 80.0f;

// A card newly in view, or the presentation beginning on one: read aloud when its Spanish is shown, and in
// shadowing the learner's turn to say it.
void card_shown(const TavorinApp& app, Audio& audio, double now) {
    if (app.deck.empty()) return audio.say_it_back.stop();
    const Expression& card = app.deck.current_expression();
    const bool spanish_shown = app.spanish_shown();
    if (spanish_shown) audio.read_aloud.card_shown(card, now);
    audio.say_it_back.card_shown(card.spanish, spanish_shown);
}

// The switches of read-aloud and Say it back and the automatic presentation as they stand at the start of the
// frame. A presentation that begins reads the card it begins on.
void follow_audio(const TavorinApp& app, Audio& audio, double now) {
    const Settings& settings = app.settings;
    const bool automatic_presentation = app.session_state.fullscreen && settings.auto_scroll;
    const bool say_it_back = app.says_it_back();
    const bool begins = automatic_presentation && !audio.read_aloud.automatic_presentation();
    audio.read_aloud.update({now, settings.read_aloud, settings.slow_speech, automatic_presentation, automatic_presentation && say_it_back});
    audio.say_it_back.update({now, say_it_back, automatic_presentation && say_it_back});
    if (begins) card_shown(app, audio, now);
}

// The keys pressed, each running its action (in the order of the table); a focused text field keeps the keys
// that would type in it. Escape comes before everything else.
void handle_keys(const ActionContext& context, const FrameInput& input, const Shell& shell) {
    if (context.app.cards_covered()) return;
    for (const LearnerAction& action : learner_actions) {
        if (action.key == AppKey::Escape || (action.blocked_by_text_field && input.text_field_has_focus)) continue;
        if (shell.key_pressed(action.key)) action.run(context);
    }
}

void handle_swipe(TavorinApp& app, const FrameInput& input) {
    float& distance = app.session_state.swipe_distance;
    if (input.text_field_has_focus || input.widget_held || app.cards_covered()) {
        distance = 0.0f;
    } else if (input.pointer_down) {
        distance += input.pointer_moved_x;
    } else if (!input.pointer_released) {
        distance = 0.0f;
    } else {
        const float released = std::exchange(distance, 0.0f);
        if (app.deck.empty()) return;
        if (released < -swipe_threshold) {
            app.deck.select_next();
        } else if (released > swipe_threshold) {
            app.deck.select_previous();
        }
    }
}

// A new card fades in, and is read aloud when read-aloud is on and its Spanish is shown; in practice it shows
// its prompt side first. A question of the card before (delete it?) goes with it.
void note_card_change(TavorinApp& app, Audio& audio, double now) {
    SessionState& view = app.session_state;
    if (!app.shown_card_changed()) return;
    view.card_shown_time = now;
    app.note_shown_card();
    view.card_turned = false;
    view.asks_to_delete = false;
    view.typed_answer.clear();
    view.answer_check.reset();
    app.offer_typing_keyboard();
    card_shown(app, audio, now);
}

// With the automatic advance on, a practised card turns by itself halfway through the interval, in the window as
// in the presentation; in shadowing recall, once the learner has answered.
void turn_halfway(TavorinApp& app, Audio& audio, double now) {
    if (!app.shows_prompt_only() || app.deck.empty()) return;
    if (now - turn_clock_start(app) < turn_delay(app.settings)) return;
    app.session_state.turn_waits_for_sound = audio.say_it_back.holds_turn();
    if (!app.session_state.turn_waits_for_sound) turn_card(app, audio, now);
}

// Held while a text field has the keyboard; once it lets go, one step comes however long the hold was. In the
// automatic presentation the step also waits for the card's speech and the learner's recording.
void auto_advance(TavorinApp& app, Audio& audio, bool typing, double now) {
    SessionState& view = app.session_state;
    view.advance_held = typing;
    view.step_waits_for_sound = false;
    view.turn_waits_for_sound = false;
    if (!app.settings.auto_scroll || app.deck.empty() || typing) return;
    turn_halfway(app, audio, now);
    if (now - view.last_advance_time < static_cast<double>(app.settings.auto_scroll_interval)) return;
    view.step_waits_for_sound = audio.read_aloud.holds_step(now) || audio.say_it_back.holds_step();
    if (view.step_waits_for_sound) return;
    app.deck.select_next();
    view.last_advance_time = now;
}

void flush_notes_when_still(TavorinApp& app, double now) {
    if (app.notes_store.unflushed() && now - app.session_state.note_edit_time >= note_flush_delay) app.notes_store.flush();
}

}  // namespace

bool update_before_views(TavorinApp& app, Shell& shell, const FrameInput& input, Audio& audio) {
    const double now = shell.frame_clock();
    follow_audio(app, audio, now);
    const ActionContext context{app, shell, audio, now};
    if (shell.key_pressed(AppKey::Escape)) {
        const bool leaves_presentation = app.session_state.fullscreen;
        perform(AppKey::Escape, context);
        if (leaves_presentation) return false;
    }
    if (app.practising() && app.deck.empty()) app.follow_the_study_day();
    handle_keys(context, input, shell);
    handle_swipe(app, input);
    note_card_change(app, audio, now);
    auto_advance(app, audio, input.text_field_has_focus || app.cards_covered(), now);
    return true;
}

void turn_card(TavorinApp& app, Audio& audio, double now) {
    if (!app.shows_prompt_only() || app.deck.empty()) return;
    const bool spanish_was_shown = app.spanish_shown();
    app.session_state.card_turned = true;
    app.check_typed_answer();
    if (!spanish_was_shown) audio.read_aloud.card_shown(app.deck.current_expression(), now);
    audio.say_it_back.card_turned();
}

KeysInUse keys_in_use(const TavorinApp& app, const Audio& audio) {
    return {.read_aloud = app.settings.read_aloud,
            .say_it_back = app.says_it_back() && !audio.say_it_back.microphone_missing(),
            .practice = app.practising()};
}

void update_after_views(TavorinApp& app, const Shell& shell) {
    app.write_settings_if_changed();
    flush_notes_when_still(app, shell.frame_clock());
    app.retry_saves(shell.frame_clock());
}

}  // namespace tavorin
