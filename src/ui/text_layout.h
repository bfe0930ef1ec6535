#pragma once
// Texts, spacing and boxes: how the views place what they draw.
#include <functional>
#include <string>
#include <string_view>

#include "imgui.h"
#include "imgui_internal.h"
#include "ui/fonts.h"

namespace tavorin {

// Extra vertical space on top of the normal item spacing.
void gap(float points);
// Places the next item so that an item of `height` is centred vertically in the row.
void place_in_row(float x, float row_top, float row_height, float height);

ImVec2 text_size(std::string_view text, float size, FontStyle style = FontStyle::Regular);
void text(std::string_view text, float size, unsigned color, FontStyle style = FontStyle::Regular);
// Breaks the text into lines that fit `width`, each line centred in the space available.
void centered_wrapped_text(std::string_view text, float size, unsigned color, float width,
                           FontStyle style = FontStyle::Regular);
// Text that wraps at the right edge of the space available.
void wrapped_text(std::string_view text, float size, unsigned color);
// "3/587"
std::string position_text(std::size_t index, std::size_t size);

// A horizontal rule 6 points tall, the line in its middle.
void separator();

// A filled box around what `content` draws.
struct BoxStyle {
    ImU32 fill = 0;
    ImU32 border = 0;  // 0: no border
    float rounding = 0;
    ImVec4 margin;     // left, right, top, bottom
    float width = 0;   // outer width; 0: as wide as the content. Inside, the item width is the inner width.
};
// Returns the box's rectangle.
ImRect box(const BoxStyle& style, const std::function<void()>& content);

}  // namespace tavorin
