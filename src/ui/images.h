#pragma once
// The embedded images and the widgets that draw them.
#include <string_view>

#include "app/shell.h"
#include "imgui.h"
#include "ui/theme.h"

namespace tavorin {

// Fits an image's canvas into `max_size`, keeping the aspect ratio.
ImVec2 fit_image(const EmbeddedImage& image, ImVec2 max_size);
void image(Shell& shell, const EmbeddedImage& image, ImVec2 size);

// The embedded images.
EmbeddedImage icon_image();
EmbeddedImage logo_image();
EmbeddedImage arrow_left_image();
EmbeddedImage arrow_right_image();
EmbeddedImage shuffle_image();
EmbeddedImage speaker_image();
EmbeddedImage microphone_image();
EmbeddedImage replay_image();

// A button with an icon followed by an optional text, content centred; true when clicked.
bool icon_button(Shell& shell, const char* id, const EmbeddedImage& icon, float icon_max, std::string_view label,
                 const TextStyle& label_style, ImVec2 size);

// How a mark button looks: at rest in the captions' colour, lit under the pointer; dimmed, faint and never lit;
// active, in the accent colour (a recording in progress).
enum class MarkLook { normal, dimmed, active };

// An icon with no frame around it, a mark in the captions' colour that turns to the text colour under the
// pointer, or as `look` says. True when clicked.
bool icon_mark_button(Shell& shell, const char* id, const EmbeddedImage& icon, ImVec2 size, float icon_max,
                      MarkLook look);

}  // namespace tavorin
