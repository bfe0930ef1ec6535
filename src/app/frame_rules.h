#pragma once
// The frame update's rules over the record: what keys, the swipe and the clock do before the views are drawn,
// and what is saved after them.
#include "app/app.h"
#include "app/audio.h"
#include "app/shell.h"

namespace tavorin {

// What the pointer and the widgets did this frame, as the views' toolkit tells it.
struct FrameInput {
    bool text_field_has_focus = false;  // keys and the swipe are then left to the field
    bool widget_held = false;           // a widget held by the pointer owns the drag
    bool pointer_down = false;          // any button
    bool pointer_released = false;      // any button, this frame
    float pointer_moved_x = 0.0f;       // points, positive to the right
};

// Read-aloud and Say it back following the switches, Escape, the arrows, S, R, V and Shift+V, the swipe, the start
// of a new card's fade-in (and its reading) and the automatic advance, which waits for the card's speech and the
// learner's recording in the automatic presentation. False when the frame ends here (Escape left the fullscreen
// view): nothing is drawn or saved in it.
bool update_before_views(TavorinApp& app, Shell& shell, const FrameInput& input, Audio& audio);

// While practising, the card turned to its answer side (Space, a click on the card, "Show answer", and halfway
// through the interval in the automatic presentation); with read-aloud on, recall hears the Spanish now.
void turn_card(TavorinApp& app, Audio& audio, double now);

// The keys of the features in use, for the keyboard hint: V only while there is a microphone to record with.
KeysInUse keys_in_use(const TavorinApp& app, const Audio& audio);

// Writes settings.json on a change, flushes the notes once the typing has paused, and tries again what could not be
// saved when its time has come.
void update_after_views(TavorinApp& app, const Shell& shell);

}  // namespace tavorin
