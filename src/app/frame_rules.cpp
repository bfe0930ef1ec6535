#include "app/frame_rules.h"

#include <utility>

#include "app/deadlines.h"

namespace tavorin {
namespace {

constexpr float swipe_threshold = 80.0f;

void handle_keys(Deck& deck, const Shell& shell, const FrameInput& input) {
    if (input.text_field_has_focus) return;
    if (shell.key_pressed(AppKey::Left)) deck.select_previous();
    if (shell.key_pressed(AppKey::Right)) deck.select_next();
    if (shell.key_pressed(AppKey::S)) deck.shuffle_filtered();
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

void note_card_change(TavorinApp& app, double now) {
    if (app.deck.current_index() == app.view_state.shown_index) return;
    app.view_state.card_shown_time = now;
    app.view_state.shown_index = app.deck.current_index();
}

void auto_advance(TavorinApp& app, double now) {
    if (!app.settings.auto_scroll || app.deck.empty()) return;
    if (now - app.view_state.last_advance_time >= static_cast<double>(app.settings.auto_scroll_interval)) {
        app.deck.select_next();
        app.view_state.last_advance_time = now;
    }
}

void flush_notes_when_still(TavorinApp& app, double now) {
    if (app.notes_store.unflushed() && now - app.view_state.note_edit_time >= note_flush_delay) app.notes_store.flush();
}

}  // namespace

bool update_before_views(TavorinApp& app, Shell& shell, const FrameInput& input) {
    if (app.view_state.fullscreen && shell.key_pressed(AppKey::Escape)) {
        app.view_state.fullscreen = false;
        shell.set_fullscreen(false);
        return false;
    }
    handle_keys(app.deck, shell, input);
    handle_swipe(app, input);
    const double now = shell.frame_clock();
    note_card_change(app, now);
    auto_advance(app, now);
    return true;
}

void update_after_views(TavorinApp& app, const Shell& shell) {
    app.write_settings_if_changed();
    flush_notes_when_still(app, shell.frame_clock());
}

}  // namespace tavorin
