#pragma once
// The interactive widgets in the program's look: buttons, checkboxes, fields, bars and the interval slider.
#include <optional>
#include <string>
#include <string_view>

#include "imgui.h"

namespace tavorin {

// A widget under the pointer, and not pressed, shows the accent border (of the last item, or of the rectangle).
void accent_border_if_hovered();
void accent_border_if_hovered(ImVec2 min, ImVec2 max);

// A region that answers a click (pressed and released on it without dragging) and shows the pointing hand, but
// holds no drag of its own: a swipe that starts on it still moves the card. True when clicked.
bool region_clicked(ImVec2 min, ImVec2 max);

// A button with a text; true when clicked. The id stays the same whatever the text says.
bool text_button(std::string_view label, const char* id, ImVec2 size);

// Width of a checkbox with its label, as `checkbox` draws it.
float checkbox_width(std::string_view label);
float checkbox_height();
// The id stays the same whatever the label says.
bool checkbox(std::string_view label, const char* id, bool* value);
// At the right end of the row just drawn, a chevron that folds (pointing right) or opens (pointing down) what
// follows; whether it was clicked.
bool fold_chevron(const char* id, bool folded);

// A single-line text field in the fields' text style; true when the user changed the text.
bool search_field(const char* id, std::string* text, std::string_view hint, ImVec2 size);

inline constexpr float progress_bar_height = 20.0f;
// The position bar: accent fill and the rounded percentage inside (`position_fraction`).
void progress_bar(float fraction, ImVec2 size, ImU32 fill);

// A slider over the interval's range and steps; the value it was moved to, in the frame it moved.
std::optional<float> interval_slider(const char* id, float interval, float width);

}  // namespace tavorin
