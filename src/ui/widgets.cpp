/*
 * Wraps Dear ImGui calls into the app's own widgets, each drawn at the cursor in immediate mode.
 * Helpers pop the fonts, colours and style values they push before returning, except begin_box,
 * which leaves groups and a split draw list open until end_box. Shapes painted by hand take their
 * colours through faded or faded_hex, because a draw list doesn't apply the style opacity itself.
 * Measuring and drawing functions share their font and padding rules, so a change to one side must
 * be made to the other.
 */
#include "ui/widgets.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "app/assets.h"
#include "imgui_stdlib.h"
#include "ui/theme.h"

namespace tavorin {

LevelColor level_color(Level level) {
    switch (level) {
        case Level::A1: return {0.2f, 0.7f, 0.3f};
        case Level::A2: return {0.2f, 0.5f, 0.8f};
        case Level::B1: return {0.8f, 0.5f, 0.1f};
        case Level::B2: return {0.8f, 0.2f, 0.2f};
    }
    // Reached by a value with no case above: a neutral grey.
    return {0.35f, 0.35f, 0.40f};
}

namespace {
// 0.5 becomes 127, not 128, and values outside 0..1 end at 0 or 255.
int channel_u8(float value) {
    return static_cast<int>(std::clamp(value * 255.0f, 0.0f, 255.0f));  // truncates
}
}  // namespace

// Alpha is packed unclamped, so callers keep it within 0..255.
ImU32 level_color_u32(const LevelColor& color, int alpha) {
    return IM_COL32(channel_u8(color[0]), channel_u8(color[1]), channel_u8(color[2]), alpha);
}

// The style opacity is not in the result. As a box fill it is added by end_box, and adding it here
// too would fade it twice.
ImU32 level_tint_u32(const LevelColor& color) {
    // Straight alpha over the background blends to the same pixels as the premultiplied form.
    return level_color_u32(color, 36);
}

ImU32 faded_hex(unsigned hex) {
    return ImGui::GetColorU32(palette::vec(hex));
}

// Scales the alpha already in the colour: 36 at style opacity 0.5 gives 18.
ImU32 faded(ImU32 color) {
    return ImGui::GetColorU32(ImGui::ColorConvertU32ToFloat4(color));
}

void gap(float points) {
    ImGui::SetCursorPosY(ImGui::GetCursorPosY() + points);
}

void same_line_gap(float points) {
    // An explicit spacing replaces the style's own, so that is added back. A negative sum would
    // make SameLine fall back to the default spacing.
    ImGui::SameLine(0.0f, ImGui::GetStyle().ItemSpacing.x + points);
}

ImVec2 text_size(std::string_view text, float size, FontStyle style) {
    ImFont* f = font(size, style);
    // No wrap width is given, so only line breaks in the text add lines. The window and global
    // font scales are left out, so the result matches drawn text while both are 1.
    return f->CalcTextSizeA(f->FontSize * f->Scale, FLT_MAX, 0.0f, text.data(), text.data() + text.size());
}

void text(std::string_view text, float size, unsigned color, FontStyle style) {
    ImGui::PushFont(font(size, style));
    ImGui::PushStyleColor(ImGuiCol_Text, palette::vec(color));
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    ImGui::PopStyleColor();
    ImGui::PopFont();
}

// Each pass finds where a line ends, measures it, moves the cursor to centre it and draws it as
// its own item. Lines are therefore separated by the normal item spacing, and empty text draws
// nothing.
void centered_wrapped_text(std::string_view text, float size, unsigned color, float width, FontStyle style) {
    ImFont* f = font(size, style);
    const float font_size = f->FontSize * f->Scale;
    // The wrap function takes a scale and the measuring one a size; both derive from font_size so
    // that breaks and widths agree.
    const float scale = font_size / f->FontSize;
    // Saved once, because the cursor returns to the window's own left edge after each line drawn.
    const float left = ImGui::GetCursorPosX();
    const char* line = text.data();
    const char* const end = text.data() + text.size();
    ImGui::PushFont(f);
    ImGui::PushStyleColor(ImGuiCol_Text, palette::vec(color));
    while (line < end) {
        // A little slack, so a line measured to fit exactly is not broken by rounding.
        const char* line_end = f->CalcWordWrapPositionA(scale, line, end, width + 1.0f);
        if (line_end == line) ++line_end;  // a glyph wider than the line still advances
        // The wrap search can run past a line break, so the line is cut at the first one;
        // otherwise two lines would be centred as one.
        const char* newline = static_cast<const char*>(memchr(line, '\n', line_end - line));
        if (newline) line_end = newline;
        const float line_width = f->CalcTextSizeA(font_size, FLT_MAX, 0.0f, line, line_end).x;
        // A line wider than `width` starts at the left edge instead of to its left.
        ImGui::SetCursorPosX(left + std::max(0.0f, (width - line_width) * 0.5f));
        ImGui::TextUnformatted(line, line_end);
        // Spaces and line breaks after the line are then skipped together, so two breaks in a row
        // leave no empty line.
        line = line_end;
        while (line < end && (*line == ' ' || *line == '\n')) ++line;  // the break itself
    }
    ImGui::PopStyleColor();
    ImGui::PopFont();
}

void wrapped_text(std::string_view text, float size, unsigned color) {
    ImGui::PushFont(font(size));
    ImGui::PushStyleColor(ImGuiCol_Text, palette::vec(color));
    ImGui::PushTextWrapPos(0.0f);
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    ImGui::PopTextWrapPos();
    ImGui::PopStyleColor();
    ImGui::PopFont();
}

void place_in_row(float x, float row_top, float row_height, float height) {
    // In screen coordinates, on a whole offset: height 19 in a row of 36 starts 8 down. An item
    // taller than the row starts above it.
    ImGui::SetCursorScreenPos(ImVec2(x, row_top + std::floor((row_height - height) * 0.5f)));
}

namespace {
// Used both for measuring and for drawing; `checkbox` pushes it as the frame padding so that the
// two agree.
const ImVec2 checkbox_padding{3.0f, 3.0f};
}

float checkbox_height() {
    return ImGui::GetFontSize() + checkbox_padding.y * 2.0f;
}

float checkbox_width(std::string_view label) {
    // ImGui draws a square box as wide as it is high, then the inner spacing, then the label.
    return checkbox_height() + ImGui::GetStyle().ItemInnerSpacing.x + ImGui::CalcTextSize(label.data(), label.data() + label.size()).x;
}

bool checkbox(std::string_view label, const char* id, bool* value) {
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, checkbox_padding);
    // ImGui shows what stands before "##" but hashes the whole string, so a changed label also
    // makes a new widget id.
    const std::string text_and_id = std::string(label) + "##" + id;
    const bool changed = ImGui::Checkbox(text_and_id.c_str(), value);
    // The item's rectangle covers the label too; the border goes round the square box alone.
    const ImVec2 box_min = ImGui::GetItemRectMin();
    accent_border_if_hovered(box_min, ImVec2(box_min.x + checkbox_height(), box_min.y + checkbox_height()));
    ImGui::PopStyleVar();
    return changed;
}

void accent_border_if_hovered(ImVec2 min, ImVec2 max) {
    // Asks about the last item even when the caller gives the rectangle, so call this before
    // submitting another item. Drawing the border submits none, so item queries afterwards still
    // refer to the same widget.
    if (ImGui::IsItemHovered()) {
        ImGui::GetWindowDrawList()->AddRect(min, max, faded_hex(palette::accent), ImGui::GetStyle().FrameRounding, 0,
                                            1.0f);
    }
}

void accent_border_if_hovered() {
    accent_border_if_hovered(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
}

bool text_button(std::string_view label, const char* id, ImVec2 size) {
    const std::string text_and_id = std::string(label) + "##" + id;
    const bool clicked = ImGui::Button(text_and_id.c_str(), size);
    accent_border_if_hovered();
    return clicked;
}

bool search_field(const char* id, std::string* text, std::string_view hint, ImVec2 size) {
    // Pushed first, since the padding below is worked out from its size. For a height of 36 and a
    // font of 16, the padding is 10 above and below; a height under the font size gives none.
    ImGui::PushFont(font(notes_text_size));
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding,
                        ImVec2(12.0f, std::max(0.0f, (size.y - ImGui::GetFontSize()) * 0.5f)));
    // One colour for all three states, leaving the border as the sign of hovering.
    ImGui::PushStyleColor(ImGuiCol_FrameBg, palette::vec(palette::faint));
    ImGui::PushStyleColor(ImGuiCol_FrameBgHovered, palette::vec(palette::faint));
    ImGui::PushStyleColor(ImGuiCol_FrameBgActive, palette::vec(palette::faint));
    ImGui::SetNextItemWidth(size.x);
    const std::string hint_text(hint);
    const bool changed = ImGui::InputTextWithHint(id, hint_text.c_str(), text);
    accent_border_if_hovered();
    ImGui::PopStyleColor(3);
    ImGui::PopStyleVar();
    ImGui::PopFont();
    return changed;
}

long round_half_even(double value) {
    return std::lrint(value);  // the default rounding mode rounds halves to even
}

std::string percent_text(float fraction) {
    // Exact halves go to the even neighbour: 0.125 gives "12%" and 0.375 gives "38%".
    return std::to_string(round_half_even(100.0 * static_cast<double>(fraction))) + "%";
}

float progress_fraction(std::size_t index, std::size_t size) {
    if (size == 0) return 0.0f;
    // Index 2 of 587 gives about 0.005, shown as "1%". An index past the end counts as full.
    return std::min(1.0f, static_cast<float>(index + 1) / static_cast<float>(size));
}

std::string position_text(std::size_t index, std::size_t size) {
    return std::to_string(index + 1) + "/" + std::to_string(size);
}

// Pass `fill` without the style opacity, which ImGui applies to it when drawing.
void progress_bar(float fraction, ImVec2 size, ImU32 fill) {
    // Made from the unclamped fraction, so 1.2 would read "120%" over a full bar. Without an
    // overlay, ImGui would print a percentage of its own.
    const std::string overlay = percent_text(fraction);
    ImGui::PushStyleColor(ImGuiCol_FrameBg, palette::vec(palette::faint));
    ImGui::PushStyleColor(ImGuiCol_PlotHistogram, ImGui::ColorConvertU32ToFloat4(fill));
    ImGui::PushStyleColor(ImGuiCol_Text, palette::vec(palette::hint));
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 0.0f);
    ImGui::PushFont(font(11.0f));
    ImGui::ProgressBar(std::clamp(fraction, 0.0f, 1.0f), size, overlay.c_str());
    ImGui::PopFont();
    ImGui::PopStyleVar();
    ImGui::PopStyleColor(3);
}

namespace {
// What end_box needs from begin_box. Open boxes form a stack, so nested ones must close innermost
// first.
struct OpenBox {
    BoxStyle style;
    ImVec2 start;
    ImDrawListSplitter splitter;
};
// Splitters own draw buffers and must never be copied, so each open box stays where it was made.
std::vector<std::unique_ptr<OpenBox>> open_boxes;
}  // namespace

void begin_box(const BoxStyle& style) {
    OpenBox& box = *open_boxes.emplace_back(std::make_unique<OpenBox>());
    box.style = style;
    box.start = ImGui::GetCursorScreenPos();
    // The box's size is known only after its content, yet its fill must lie beneath. Content is
    // recorded in channel 1, and end_box paints the background in channel 0. Both calls must be
    // made in the same window, since each takes the current window's draw list.
    box.splitter.Split(ImGui::GetWindowDrawList(), 2);
    box.splitter.SetCurrentChannel(ImGui::GetWindowDrawList(), 1);
    // The outer group makes the whole box, margins included, one item for the surrounding layout;
    // the inner group measures the content alone.
    ImGui::BeginGroup();
    ImGui::SetCursorScreenPos(ImVec2(box.start.x + style.margin.x, box.start.y + style.margin.z));
    if (style.width > 0) {
        // Width 400 with side margins of 12 leaves items 376.
        ImGui::PushItemWidth(style.width - style.margin.x - style.margin.y);
        // Open downwards, because the height isn't known yet.
        ImGui::PushClipRect(box.start, ImVec2(box.start.x + style.width, FLT_MAX), true);
    }
    ImGui::BeginGroup();
}

// Undoes begin_box in reverse order and needs a box to be open: taking the back of an empty vector
// is undefined.
ImRect end_box() {
    const std::unique_ptr<OpenBox> open = std::move(open_boxes.back());
    open_boxes.pop_back();
    OpenBox& box = *open;
    const BoxStyle& style = box.style;
    ImGui::EndGroup();
    if (style.width > 0) {
        ImGui::PopClipRect();
        ImGui::PopItemWidth();
    }
    // The last item is now the inner group, so this is the content's far corner. It must be read
    // before the Dummy below replaces it.
    const ImVec2 content_max = ImGui::GetItemRectMax();
    ImRect rect(box.start, ImVec2(content_max.x + style.margin.y, content_max.y + style.margin.w));
    // A fixed width wins over the content: without one, content 200 wide with side margins of 12
    // makes a box of 224.
    if (style.width > 0) rect.Max.x = box.start.x + style.width;
    ImGui::SetCursorScreenPos(box.start);
    // Stretches the outer group over the right and bottom margins, which no content reaches.
    ImGui::Dummy(rect.GetSize());
    ImGui::EndGroup();
    ImDrawList* draw_list = ImGui::GetWindowDrawList();
    box.splitter.SetCurrentChannel(draw_list, 0);
    // Fill before border, so the border stays visible on top.
    if (style.fill) draw_list->AddRectFilled(rect.Min, rect.Max, faded(style.fill), style.rounding);
    if (style.border) draw_list->AddRect(rect.Min, rect.Max, faded(style.border), style.rounding, 0, 1.0f);
    // Puts the content back after the background in drawing order.
    box.splitter.Merge(draw_list);
    return rect;
}

ImVec2 fit_image(const EmbeddedImage& image, ImVec2 max_size) {
    // The tighter side decides: a 572 by 627 canvas in 64 by 64 scales by about 0.102 to 58 by 64.
    // Small images are enlarged as well.
    const float scale = std::min(max_size.x / image.width, max_size.y / image.height);
    return ImVec2(std::round(image.width * scale), std::round(image.height * scale));
}

void image(Shell& shell, const EmbeddedImage& picture, ImVec2 size) {
    ImGui::Image(shell.image_texture(picture, size), size, ImVec2(0, 0), ImVec2(1, 1), ImVec4(1, 1, 1, ImGui::GetStyle().Alpha));
}

// The closing pair of numbers is the canvas fit_image scales from, so it sets the aspect ratio.
EmbeddedImage icon_image() { return {"bytes://../../assets/icon.svg", assets::icon_112_png(), 512, 512}; }
EmbeddedImage logo_image() { return {"bytes://../../assets/logo.svg", assets::logo_128_png(), 572, 627}; }
EmbeddedImage arrow_left_image() { return {"bytes://../../assets/arrow_left.svg", assets::arrow_left_36_png(), 24, 24}; }
EmbeddedImage arrow_right_image() { return {"bytes://../../assets/arrow_right.svg", assets::arrow_right_36_png(), 24, 24}; }
EmbeddedImage shuffle_image() { return {"bytes://../../assets/shuffle.svg", assets::shuffle_36_png(), 24, 24}; }

bool icon_button(Shell& shell, const char* id, const EmbeddedImage& icon, float icon_max, std::string_view label,
                 float text_size_points, ImVec2 size) {
    // ImGui takes `id` as the button's label, so it should begin with "##" to leave the face
    // empty. Icon and label are then painted over it and take no input themselves.
    const bool clicked = ImGui::Button(id, size);
    accent_border_if_hovered();
    const ImRect rect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
    const ImVec2 inner(rect.GetWidth() - 2.0f * ImGui::GetStyle().FramePadding.x,
                       rect.GetHeight() - 2.0f * ImGui::GetStyle().FramePadding.y);
    // Limited by both `icon_max` and the room inside the frame padding.
    const ImVec2 icon_size = fit_image(icon, ImVec2(std::min(icon_max, inner.x), std::min(icon_max, inner.y)));
    const ImVec2 label_size = label.empty() ? ImVec2() : text_size(label, text_size_points);
    const float spacing = label.empty() ? 0.0f : ImGui::GetStyle().ItemInnerSpacing.x;
    const float content_width = icon_size.x + spacing + label_size.x;
    // In a button 120 wide, an icon of 18, spacing of 4 and label of 50 start 24 from the left.
    // Wider content spills over both sides equally.
    float x = rect.Min.x + std::floor((rect.GetWidth() - content_width) * 0.5f);
    const ImU32 tint = faded(IM_COL32_WHITE);
    ImDrawList* draw_list = ImGui::GetWindowDrawList();
    const float icon_top = rect.Min.y + std::floor((rect.GetHeight() - icon_size.y) * 0.5f);
    draw_list->AddImage(shell.image_texture(icon, icon_size), ImVec2(x, icon_top),
                        ImVec2(x + icon_size.x, icon_top + icon_size.y), ImVec2(0, 0), ImVec2(1, 1), tint);
    if (!label.empty()) {
        x += icon_size.x + spacing;
        ImFont* f = font(text_size_points);
        // The same size text_size measured with, or the label would sit off centre.
        draw_list->AddText(f, f->FontSize * f->Scale,
                           ImVec2(x, rect.Min.y + std::floor((rect.GetHeight() - label_size.y) * 0.5f)),
                           faded_hex(palette::text), label.data(), label.data() + label.size());
    }
    return clicked;
}

}  // namespace tavorin

namespace tavorin {

void separator() {
    // Read before the Dummy, which moves the cursor on.
    const ImVec2 pos = ImGui::GetCursorScreenPos();
    const float width = ImGui::GetContentRegionAvail().x;
    ImGui::Dummy(ImVec2(width, 6.0f));
    ImGui::GetWindowDrawList()->AddLine(ImVec2(pos.x, pos.y + 3.0f), ImVec2(pos.x + width, pos.y + 3.0f),
                                        ImGui::GetColorU32(ImGuiCol_Separator), 1.0f);
}

}  // namespace tavorin

namespace tavorin {

float normalized_interval(float value) {
    const double clamped = std::clamp(static_cast<double>(value), 5.0, 60.0);
    // 7.4 gives 5, 7.5 gives 10, and 100 is clamped to 60.
    return static_cast<float>(5.0 + std::round((clamped - 5.0) / 5.0) * 5.0);
}

void interval_slider(const char* id, float* interval, float width) {
    *interval = normalized_interval(*interval);
    // The slider works in whole steps 0..11, where step s stands for 5 + 5s seconds; 30 is step 5.
    int step = static_cast<int>(std::lround((*interval - 5.0f) / 5.0f));
    ImDrawList* draw_list = ImGui::GetWindowDrawList();
    // The track depends on the slider's state after input but belongs under its handle, hence the
    // two channels.
    ImDrawListSplitter splitter;
    splitter.Split(draw_list, 2);
    splitter.SetCurrentChannel(draw_list, 1);
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(4.0f, 3.0f));
    // ImGui's own frame is made transparent so that only the track drawn below shows.
    for (const ImGuiCol col : {ImGuiCol_FrameBg, ImGuiCol_FrameBgHovered, ImGuiCol_FrameBgActive}) {
        ImGui::PushStyleColor(col, ImVec4(0, 0, 0, 0));
    }
    ImGui::SetNextItemWidth(width);
    // The empty format hides the step number, and AlwaysClamp keeps a typed-in value within range
    // too.
    if (ImGui::SliderInt(id, &step, 0, 11, "", ImGuiSliderFlags_AlwaysClamp)) {
        *interval = normalized_interval(5.0f + 5.0f * static_cast<float>(step));
    }
    accent_border_if_hovered();
    ImGui::PopStyleColor(3);
    ImGui::PopStyleVar();

    // Under the handle: the track, filled with the selection colour from its start to the handle.
    splitter.SetCurrentChannel(draw_list, 0);
    // Still the slider's rectangle, as nothing has been submitted since.
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    const ImGuiCol track = ImGui::IsItemActive() ? ImGuiCol_FrameBgActive
                           : ImGui::IsItemHovered() ? ImGuiCol_FrameBgHovered
                                                    : ImGuiCol_FrameBg;
    const float rounding = ImGui::GetStyle().FrameRounding;
    draw_list->AddRectFilled(min, max, ImGui::GetColorU32(track), rounding);
    // Uses the step after this frame's input: step 5 on a track 220 wide lies 100 from its left
    // edge.
    const float handle = min.x + (max.x - min.x) * static_cast<float>(step) / 11.0f;
    // At least two corner radii wide, so the fill keeps its rounded shape at step 0.
    draw_list->AddRectFilled(min, ImVec2(std::max(handle, min.x + 2.0f * rounding), max.y), faded_hex(palette::accent),
                             rounding);
    // Needed before the local splitter goes away, to bring both channels back into the window's
    // list.
    splitter.Merge(draw_list);
}

}  // namespace tavorin
