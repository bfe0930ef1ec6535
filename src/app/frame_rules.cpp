#include "app/frame_rules.h"

#include <algorithm>
#include <utility>

#include "app/deadlines.h"

namespace tavorin {
namespace {

constexpr float swipe_threshold = 80.0f;

// The read-aloud switches and the hands-free presentation as they stand at the start of the frame. A
// presentation that begins reads the card it begins on.
void follow_read_aloud(const TavorinApp& app, ReadAloud& read_aloud, double now) {
    const bool hands_free = app.view_state.fullscreen && app.settings.auto_scroll;
    const bool begins = hands_free && !read_aloud.hands_free();
    read_aloud.update({now, app.settings.read_aloud, app.settings.slow_speech, hands_free});
    if (begins && !app.deck.empty() && app.spanish_shown()) read_aloud.card_shown(app.deck.current_expression(), now);
}

// Space turns the card, Up knows it and Down does not yet; keys of practice only while practising.
void handle_practice_keys(TavorinApp& app, const Shell& shell, ReadAloud& read_aloud, double now) {
    if (!app.practising()) return;
    if (shell.key_pressed(AppKey::Space)) turn_card(app, read_aloud, now);
    if (shell.key_pressed(AppKey::Up)) {
        app.answer(Answer::know_it);
    } else if (shell.key_pressed(AppKey::Down)) {
        app.answer(Answer::not_yet);
    }
}

void handle_keys(TavorinApp& app, const Shell& shell, const FrameInput& input, ReadAloud& read_aloud, double now) {
    if (input.text_field_has_focus) return;
    Deck& deck = app.deck;
    if (shell.key_pressed(AppKey::Left)) deck.select_previous();
    if (shell.key_pressed(AppKey::Right)) deck.select_next();
    if (shell.key_pressed(AppKey::S)) deck.shuffle_filtered();
    if (shell.key_pressed(AppKey::R) && !deck.empty() && app.spanish_shown()) {
        read_aloud.repeat_card(deck.current_expression(), now);
    }
    handle_practice_keys(app, shell, read_aloud, now);
}

void handle_swipe(TavorinApp& app, const FrameInput& input) {
    float& distance = app.view_state.swipe_distance;
    if (input.text_field_has_focus || input.widget_held) {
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
// its prompt side first.
void note_card_change(TavorinApp& app, ReadAloud& read_aloud, double now) {
    ViewState& view = app.view_state;
    if (app.deck.current_index() == view.shown_index && app.deck.list_version() == view.shown_list_version) return;
    view.card_shown_time = now;
    view.shown_index = app.deck.current_index();
    view.shown_list_version = app.deck.list_version();
    view.card_turned = false;
    if (!app.deck.empty() && app.spanish_shown()) read_aloud.card_shown(app.deck.current_expression(), now);
}

// In the hands-free presentation a practised card turns by itself halfway through the interval.
void turn_halfway(TavorinApp& app, ReadAloud& read_aloud, double now) {
    if (!app.shows_prompt_only() || app.deck.empty()) return;
    if (now - turn_clock_start(app) >= turn_delay(app.settings)) turn_card(app, read_aloud, now);
}

// Held while a text field has the keyboard; once it lets go, one step comes however long the hold was.
void auto_advance(TavorinApp& app, ReadAloud& read_aloud, bool typing, double now) {
    app.view_state.advance_held = typing;
    if (!app.settings.auto_scroll || app.deck.empty() || typing) return;
    if (app.view_state.fullscreen) turn_halfway(app, read_aloud, now);
    const bool interval_passed =
        now - app.view_state.last_advance_time >= static_cast<double>(app.settings.auto_scroll_interval);
    if (interval_passed && !read_aloud.holds_step(now)) {
        app.deck.select_next();
        app.view_state.last_advance_time = now;
    }
}

void flush_notes_when_still(TavorinApp& app, double now) {
    if (app.notes_store.unflushed() && now - app.view_state.note_edit_time >= note_flush_delay) app.notes_store.flush();
}

}  // namespace

bool update_before_views(TavorinApp& app, Shell& shell, const FrameInput& input, ReadAloud& read_aloud) {
    const double now = shell.frame_clock();
    follow_read_aloud(app, read_aloud, now);
    if (shell.key_pressed(AppKey::Escape)) {
        read_aloud.stop();
        if (app.view_state.fullscreen) {
            app.set_fullscreen(shell, false);
            return false;
        }
    }
    if (app.practising() && app.deck.empty()) app.follow_the_study_day();
    handle_keys(app, shell, input, read_aloud, now);
    handle_swipe(app, input);
    note_card_change(app, read_aloud, now);
    auto_advance(app, read_aloud, input.text_field_has_focus, now);
    return true;
}

void turn_card(TavorinApp& app, ReadAloud& read_aloud, double now) {
    if (!app.shows_prompt_only() || app.deck.empty()) return;
    const bool spanish_was_shown = app.spanish_shown();
    app.view_state.card_turned = true;
    if (!spanish_was_shown) read_aloud.card_shown(app.deck.current_expression(), now);
}

void update_after_views(TavorinApp& app, const Shell& shell) {
    app.write_settings_if_changed();
    flush_notes_when_still(app, shell.frame_clock());
}

}  // namespace tavorin
