// The record's operations on the Progress view.
#include "app/app.h"

namespace tavorin {

void TavorinApp::set_progress_shown(bool shown) {
    if (shown) {
        practice.load();
        if (!session_state.progress_direction) session_state.progress_direction = settings.practice_direction;
    }
    session_state.progress_shown = shown;
}

PracticeDirection TavorinApp::progress_direction() const {
    return session_state.progress_direction.value_or(settings.practice_direction);
}

void TavorinApp::set_progress_direction(PracticeDirection direction) { session_state.progress_direction = direction; }

const ProgressSummary& TavorinApp::progress_summary() {
    // The program sleeps at rest, so a view left open past 04:00 takes the new day at its next frame.
    if (practice.follow_the_clock() && practising()) deck.narrow_again();
    return practice.summary(deck, progress_direction());
}

}  // namespace tavorin
