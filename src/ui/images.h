#pragma once
// The embedded images and the widgets that draw them.
#include <string_view>

#include "app/shell.h"
#include "imgui.h"

namespace tavorin {

// Fits an image's canvas into `max_size`, keeping the aspect ratio.
ImVec2 fit_image(const SvgImage& image, ImVec2 max_size);
void image(Shell& shell, const SvgImage& image, ImVec2 size);

// The embedded images.
SvgImage icon_image();
SvgImage logo_image();
SvgImage arrow_left_image();
SvgImage arrow_right_image();
SvgImage shuffle_image();

// A button with an icon followed by an optional text, content centred; true when clicked.
bool icon_button(Shell& shell, const char* id, const SvgImage& icon, float icon_max, std::string_view label,
                 float text_size_points, ImVec2 size);

}  // namespace tavorin
