#include "app/deadlines.h"

#include <algorithm>

namespace tavorin {
namespace {

// A changed card is noticed in the next frame, which starts its fade; the fade runs frame by frame.
Deadline card_fade(const TavorinApp& app, double now) {
    const bool fading = now - app.session_state.card_shown_time < card_fade_seconds;
    if (app.shown_card_changed() || fading) return now;
    return std::nullopt;
}

// The next automatic step, and before it the turn of a practised card in the automatic presentation.
Deadline next_automatic_step(const TavorinApp& app) {
    const SessionState& view = app.session_state;
    if (!app.settings.auto_scroll || app.deck.empty() || view.advance_held) return std::nullopt;
    const Deadline step =
        view.step_waits_for_sound
            ? std::nullopt
            : Deadline(first_clock_reaching(view.last_advance_time, static_cast<double>(app.settings.auto_scroll_interval)));
    if (!app.shows_prompt_only() || view.turn_waits_for_sound) return step;
    return earliest({step, first_clock_reaching(turn_clock_start(app), turn_delay(app.settings))});
}

Deadline notes_flush(const TavorinApp& app) {
    if (!app.notes_store.unflushed()) return std::nullopt;
    return first_clock_reaching(app.session_state.note_edit_time, note_flush_delay);
}

Deadline save_retry(bool unsaved, const std::optional<double>& tried) {
    if (!unsaved || !tried) return std::nullopt;
    return first_clock_reaching(*tried, save_retry_delay);
}

Deadline note_limit_shown(const TavorinApp& app, double now) {
    if (!app.note_limit_shown(now)) return std::nullopt;
    return first_clock_reaching(*app.session_state.note_refused_time, note_limit_shown_seconds);
}

}  // namespace

Deadline record_deadline(const TavorinApp& app, double now) {
    const SessionState& view = app.session_state;
    return earliest({card_fade(app, now), next_automatic_step(app), notes_flush(app),
                     save_retry(app.notes_store.unsaved(), view.notes_tried_time),
                     save_retry(app.practice.unsaved(), view.progress_tried_time), note_limit_shown(app, now)});
}

}  // namespace tavorin
