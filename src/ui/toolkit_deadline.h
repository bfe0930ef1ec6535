#pragma once
// What Dear ImGui will change by itself, asked of its own state at the end of a frame.
#include <algorithm>
#include <iterator>

#include "app/deadlines.h"

namespace tavorin {

// Whether any of ImGui's per-button or per-key states is set (MouseDown, MouseReleased, KeysDown).
template <typename States>
bool any_set(const States& states) {
    return std::any_of(std::begin(states), std::end(states), [](bool set) { return set; });
}

// The text cursor's next blink while a field has the keyboard; the next display period while a widget is held
// (a slider or scroll bar dragged, a button pressed) or a key is down (the toolkit repeats held keys itself,
// frame by frame); none otherwise.
Deadline toolkit_deadline(double now);

}  // namespace tavorin
