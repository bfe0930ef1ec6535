#pragma once
// Layout and drawing helpers shared by the views.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "app/shell.h"
#include "core/data.h"
#include "imgui.h"
#include "imgui_internal.h"
#include "ui/fonts.h"

namespace tavorin {

// A level's display colour as three floats; converted to 8 bits by truncation.
using LevelColor = std::array<float, 3>;
LevelColor level_color(Level level);
ImU32 level_color_u32(const LevelColor& color, int alpha = 255);
// The colour at opacity 36/255, premultiplied as the badge and active level rows show it.
ImU32 level_tint_u32(const LevelColor& color);

// A palette colour at the current style opacity, so fades reach everything drawn by hand.
ImU32 faded_hex(unsigned hex);
ImU32 faded(ImU32 color);

// Extra vertical space on top of the normal item spacing.
void gap(float points);
// Extra horizontal space before the next item of a row.
void same_line_gap(float points);

ImVec2 text_size(std::string_view text, float size, FontStyle style = FontStyle::Regular);
void text(std::string_view text, float size, unsigned color, FontStyle style = FontStyle::Regular);
// Breaks the text into lines that fit `width`, each line centred in the space available.
void centered_wrapped_text(std::string_view text, float size, unsigned color, float width,
                           FontStyle style = FontStyle::Regular);
// Text that wraps at the right edge of the space available.
void wrapped_text(std::string_view text, float size, unsigned color);

// Places the next item so that an item of `height` is centred vertically in the row.
void place_in_row(float x, float row_top, float row_height, float height);

// Width of a checkbox with its label, as `checkbox` draws it.
// Widgets under the pointer show the accent border (of the last item, or of the given rectangle).
void accent_border_if_hovered();
void accent_border_if_hovered(ImVec2 min, ImVec2 max);
// A button with a text; true when clicked.
bool text_button(std::string_view label, const char* id, ImVec2 size);

float checkbox_width(std::string_view label);
float checkbox_height();
bool checkbox(std::string_view label, const char* id, bool* value);

// A single-line text field in the notes text style; true when the user changed the text.
bool search_field(const char* id, std::string* text, std::string_view hint, ImVec2 size);

// The position bar: accent fill and the rounded percentage inside.
void progress_bar(float fraction, ImVec2 size, ImU32 fill);
std::string percent_text(float fraction);
// (current_index + 1) / size, or 0 for an empty list.
float progress_fraction(std::size_t index, std::size_t size);
// "3/587"
std::string position_text(std::size_t index, std::size_t size);

// A filled box around what is drawn between begin_box and end_box.
struct BoxStyle {
    ImU32 fill = 0;
    ImU32 border = 0;  // 0: no border
    float rounding = 0;
    ImVec4 margin;     // left, right, top, bottom
    float width = 0;   // outer width; 0: as wide as the content
};
void begin_box(const BoxStyle& style);
// Returns the box's rectangle.
ImRect end_box();

// Fits an image's canvas into `max_size`, keeping the aspect ratio.
ImVec2 fit_image(const EmbeddedImage& image, ImVec2 max_size);
void image(Shell& shell, const EmbeddedImage& image, ImVec2 size);

// The embedded images.
EmbeddedImage icon_image();
EmbeddedImage logo_image();
EmbeddedImage arrow_left_image();
EmbeddedImage arrow_right_image();
EmbeddedImage shuffle_image();

// A button with an icon followed by an optional text, content centred; true when clicked.
bool icon_button(Shell& shell, const char* id, const EmbeddedImage& icon, float icon_max, std::string_view label,
                 float text_size_points, ImVec2 size);

// Round half to even, as the percentages are shown.
long round_half_even(double value);

}  // namespace tavorin

namespace tavorin {
// A horizontal rule 6 points tall, the line in its middle.
void separator();
}  // namespace tavorin

namespace tavorin {
// 5 + round((v - 5) / 5) × 5 within 5..60, halves away from zero.
float normalized_interval(float value);
// A slider over 5..60 seconds in steps of 5, normalising the value whenever it is drawn.
void interval_slider(const char* id, float* interval, float width);
}  // namespace tavorin
