/*
 * Places text, rows, rules and boxes at ImGui's cursor, measuring first wherever a position
 * depends on size. Rows add up their items' widths before drawing, so the last item can end at a
 * given edge. Boxes work the other way round: the content is drawn first and its extent gives the
 * frame, which draw channels then put behind it. Scoped objects restore fonts, colours, wrapping
 * and clipping when they go out of scope.
 */
#include "ui/text_layout.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "ui/colors.h"
#include "ui/scoped.h"
#include "ui/theme.h"

namespace tavorin {

void gap(float points) {
    ImGui::SetCursorPosY(ImGui::GetCursorPosY() + points);
}

// The offset is floored to whole points: an item 13 high in a row of 30 starts 8 below row_top,
// not 8.5.
void place_in_row(float x, float row_top, float row_height, float height) {
    ImGui::SetCursorScreenPos(ImVec2(x, row_top + std::floor((row_height - height) * 0.5f)));
}

ImVec2 text_size(std::string_view text, const TextStyle& style) {
    ImFont* f = font(style);
    // FLT_MAX and a wrap width of 0 turn wrapping off, so only newlines in the text start new
    // lines.
    return f->CalcTextSizeA(drawn_font_size(*f), FLT_MAX, 0.0f, text.data(), text.data() + text.size());
}

void text(std::string_view text, const TextStyle& style) {
    const ScopedFont sized(font(style));
    const ScopedColors colored(ImGuiCol_Text, palette::vec(style.color));
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
}

void centered_wrapped_text(std::string_view text, const TextStyle& style, float width) {
    ImFont* f = font(style);
    const float font_size = drawn_font_size(*f);
    const float scale = font_scale(*f);
    const float left = ImGui::GetCursorPosX();
    const char* line = text.data();
    const char* const end = text.data() + text.size();
    const ScopedFont sized(f);
    const ScopedColors colored(ImGuiCol_Text, palette::vec(style.color));
    while (line < end) {
        // A little slack, so a line measured to fit exactly is not broken by rounding.
        const char* line_end = f->CalcWordWrapPositionA(scale, line, end, width + 1.0f);
        if (line_end == line) ++line_end;  // a glyph wider than the line still advances
        const char* newline = static_cast<const char*>(std::memchr(line, '\n', line_end - line));
        // The wrap position can lie beyond a newline; cutting there lets each line be measured and
        // centred by itself.
        if (newline) line_end = newline;
        const float line_width = f->CalcTextSizeA(font_size, FLT_MAX, 0.0f, line, line_end).x;
        // With width 300, a line of 200 starts 50 past left; one wider than width starts at left
        // itself.
        ImGui::SetCursorPosX(left + std::max(0.0f, (width - line_width) * 0.5f));
        ImGui::TextUnformatted(line, line_end);
        line = line_end;
        while (line < end && (*line == ' ' || *line == '\n')) ++line;  // the break itself
    }
}

void wrapped_text(std::string_view text, const TextStyle& style) {
    const ScopedFont sized(font(style));
    const ScopedColors colored(ImGuiCol_Text, palette::vec(style.color));
    const ScopedTextWrapPos wrap_at_edge(0.0f);
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
}

float row_width(std::span<const RowItem> items) {
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    float width = 0.0f;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Must match the step in right_aligned_row. With spacing 8, widths 50 and 30 and a second
        // gap of 4, the row takes 92; for right = 200 it starts at 108 and its second item at 170.
        if (i > 0) width += spacing + items[i].gap;
        width += items[i].size.x;
    }
    return width;
}

void right_aligned_row(std::span<const RowItem> items, float right, float row_top, float row_height) {
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    float x = right - row_width(items);
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) x += spacing + items[i].gap;
        place_in_row(x, row_top, row_height, items[i].size.y);
        items[i].draw(items[i].size);
        x += items[i].size.x;
    }
}

void separator() {
    const ImVec2 pos = ImGui::GetCursorScreenPos();
    const float width = ImGui::GetContentRegionAvail().x;
    ImGui::Dummy(ImVec2(width, 6.0f));
    ImGui::GetWindowDrawList()->AddLine(ImVec2(pos.x, pos.y + 3.0f), ImVec2(pos.x + width, pos.y + 3.0f),
                                        ImGui::GetColorU32(ImGuiCol_Separator), 1.0f);
}

namespace {

// Draws the content inside its margins; returns the bottom-right corner of the content.
ImVec2 box_content(const BoxStyle& style, ImVec2 start, const std::function<void()>& content) {
    // ImVec4 holds the margins as left, right, top, bottom, so the top one is z, not y.
    ImGui::SetCursorScreenPos(ImVec2(start.x + style.margin.x, start.y + style.margin.z));
    std::optional<ScopedItemWidth> inner_width;
    std::optional<ScopedClipRect> clip;
    if (style.width > 0) {
        inner_width.emplace(style.width - style.margin.x - style.margin.y);
        // Clips to the outer width; the bottom stays open because the height is not known yet.
        clip.emplace(start, ImVec2(start.x + style.width, FLT_MAX));
    }
    ImGui::BeginGroup();
    content();
    ImGui::EndGroup();
    // The group just ended counts as the last item, so its rectangle spans everything content
    // drew.
    return ImGui::GetItemRectMax();
}

}  // namespace

ScreenRect box(const BoxStyle& style, const std::function<void()>& content) {
    // The content is drawn first, on the upper channel; the box behind it once its size is known.
    ImDrawList* draw_list = ImGui::GetWindowDrawList();
    // A splitter of its own lets content draw another box, which splits the same draw list again.
    ImDrawListSplitter splitter;
    splitter.Split(draw_list, 2);
    splitter.SetCurrentChannel(draw_list, 1);
    const ImVec2 start = ImGui::GetCursorScreenPos();
    ImGui::BeginGroup();
    const ImVec2 content_max = box_content(style, start, content);
    ScreenRect rect{start, ImVec2(content_max.x + style.margin.y, content_max.y + style.margin.w)};
    if (style.width > 0) rect.max.x = start.x + style.width;
    ImGui::SetCursorScreenPos(start);
    // Covers the whole rectangle, margins included, so the outer group and the cursor after it
    // account for the full box.
    ImGui::Dummy(rect.size());
    ImGui::EndGroup();
    splitter.SetCurrentChannel(draw_list, 0);
    if (style.fill) draw_list->AddRectFilled(rect.min, rect.max, faded(style.fill), style.rounding);
    if (style.border) draw_list->AddRect(rect.min, rect.max, faded(style.border), style.rounding, 0, 1.0f);
    splitter.Merge(draw_list);
    return rect;
}

}  // namespace tavorin
