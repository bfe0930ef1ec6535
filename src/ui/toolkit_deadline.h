#pragma once
// What Dear ImGui will change by itself, asked of its own state at the end of a frame.
#include "app/deadline.h"

namespace tavorin {

// The text cursor's next blink while a field has the keyboard; the next display period while a widget is held
// (a slider or scroll bar dragged, a button pressed) or a key is down (the toolkit repeats held keys itself,
// frame by frame); none otherwise.
Deadline toolkit_deadline(double now);

}  // namespace tavorin
