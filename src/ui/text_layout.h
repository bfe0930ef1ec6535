#pragma once
// Texts, spacing and boxes: how the views place what they draw.
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "imgui.h"
#include "ui/toolkit.h"
#include "ui/fonts.h"
#include "ui/theme.h"

namespace tavorin {

// Extra vertical space on top of the normal item spacing.
void gap(float points);
// Places the next item so that an item of `height` is centred vertically in the row.
void place_in_row(float x, float row_top, float row_height, float height);

ImVec2 text_size(std::string_view text, const TextStyle& style);
void text(std::string_view text, const TextStyle& style);
// Breaks the text into lines that fit `width`, each line centred in the space available.
void centered_wrapped_text(std::string_view text, const TextStyle& style, float width);
// Text that wraps at the right edge of the space available.
void wrapped_text(std::string_view text, const TextStyle& style);

// One item of a row: its size, the extra gap before it (on top of the item spacing; none before the first)
// and what draws it at the cursor in that size.
struct RowItem {
    ImVec2 size;
    float gap = 0.0f;
    std::function<void(ImVec2 size)> draw;
};
// The width the items take side by side.
float row_width(std::span<const RowItem> items);
// Draws the items from left to right so that the last one ends at `right`, each centred in the row's height.
void right_aligned_row(std::span<const RowItem> items, float right, float row_top, float row_height);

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
ScreenRect box(const BoxStyle& style, const std::function<void()>& content);

}  // namespace tavorin
