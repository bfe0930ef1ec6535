#pragma once
// When the next frame must run although no event arrives: the times at which something on the screen or in
// the files changes by itself. Between events the window sleeps until the earliest of them.
#include <algorithm>

#include "app/app.h"
#include "app/deadline.h"

namespace tavorin {

// How long a card takes to fade in after a change of card.
constexpr double card_fade_seconds = 0.18;
// Typing replaces comments.json at every keystroke; it reaches the disk once the note has been still this long.
constexpr double note_flush_delay = 1.0;
// Notes and answers that could not be saved are tried again this long after their last try.
constexpr double save_retry_delay = 5.0;
// How long the notes counter stays red after the field refused text past the limit.
constexpr double note_limit_shown_seconds = 1.5;

// In the automatic presentation a practised card turns by itself this long after it was shown.
inline double turn_delay(const Settings& settings) { return static_cast<double>(settings.auto_scroll_interval) / 2.0; }
// From the later of the last automatic step and the card's appearance (an answer brings a card between steps).
inline double turn_clock_start(const TavorinApp& app) {
    return std::max(app.session_state.last_advance_time, app.session_state.card_shown_time);
}

// What the record will do by itself, seen at the end of a frame at `now`: the card's fade-in (a frame at every
// display period until it ends), the next automatic step, the flush of the notes once the typing has paused, the
// next try of what could not be saved, and the end of the notes counter's red.
// A further source of change over time is one more term here.
Deadline record_deadline(const TavorinApp& app, double now);

}  // namespace tavorin
