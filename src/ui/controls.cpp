/*
 * Draws the program's widgets as stock ImGui items with their own colours, padding and hand-drawn
 * marks. Most functions push scoped style values, submit one item, then read that item's rectangle
 * and state to draw on top of it. That reading works on ImGui's last item, so nothing else may be
 * submitted in between. No state is kept here between frames: values come in as arguments, and
 * changes leave through the result or the caller's pointer.
 */
#include "ui/controls.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/position_text.h"
#include "core/settings.h"
#include "imgui.h"
#include "imgui_stdlib.h"
#include "ui/colors.h"
#include "ui/fonts.h"
#include "ui/scoped.h"
#include "ui/theme.h"
#include "ui/toolkit.h"

namespace tavorin {
namespace {

// Pressed or dragged: the pointer went down on the item and is still down.
bool item_pressed() {
    // The mouse test matters for text fields, which stay active while they have the focus. Without
    // it, a focused search field would count as pressed and never show its hover border.
    return ImGui::IsItemActive() && ImGui::IsMouseDown(ImGuiMouseButton_Left);
}

// "label###id": the id alone names the widget, so it keeps its state when the label changes.
std::string with_stable_id(std::string_view label, const char* id) {
    return std::string(label) + "###" + id;
}

// Used both by checkbox_height and by the checkbox itself. ImGui makes the box as high as the font
// plus twice the vertical padding, so the two must agree or the mark and border miss the box.
const ImVec2 checkbox_padding{3.0f, 3.0f};

// The mark as the toolkit places it in a box of side `side`.
void check_mark(ImVec2 box_min, float side, unsigned color) {
    // A sixth of the side on each edge, at least one pixel: a side of 20 gives a pad of 3 and a
    // mark of 14.
    const float pad = std::max(1.0f, std::floor(side / 6.0f));
    draw_check_mark(*ImGui::GetWindowDrawList(), ImVec2(box_min.x + pad, box_min.y + pad), faded_hex(color),
                    side - 2.0f * pad);
}

}  // namespace

// The hover test is for the last item, not for the rectangle. A checkbox passes only its box, so
// pointing at its label lights the box's border too.
void accent_border_if_hovered(ImVec2 min, ImVec2 max) {
    if (ImGui::IsItemHovered() && !item_pressed()) {
        ImGui::GetWindowDrawList()->AddRect(min, max, faded_hex(palette::accent), ImGui::GetStyle().FrameRounding, 0,
                                            1.0f);
    }
}

bool region_clicked(ImVec2 min, ImVec2 max) {
    // No ImGui item is submitted, so nothing becomes active and a drag stays free for others. A
    // release outside the rectangle ends here.
    if (!ImGui::IsWindowHovered() || !ImGui::IsMouseHoveringRect(min, max)) return false;
    ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    // ImGui keeps the position of the last press until the next one, so in the frame of the
    // release it still tells where the click began. A press elsewhere that is released here does
    // not count.
    const ImVec2 pressed_at = ImGui::GetIO().MouseClickedPos[ImGuiMouseButton_Left];
    return ImGui::IsMouseReleased(ImGuiMouseButton_Left) && ScreenRect{min, max}.contains(pressed_at) &&
           !pointer_dragged();
}

void accent_border_if_hovered() {
    accent_border_if_hovered(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
}

bool text_button(std::string_view label, const char* id, ImVec2 size) {
    const bool clicked = ImGui::Button(with_stable_id(label, id).c_str(), size);
    accent_border_if_hovered();
    return clicked;
}

// Depends on the font in force, so measure with the same font that the checkbox will be drawn in.
float checkbox_height() {
    return ImGui::GetFontSize() + checkbox_padding.y * 2.0f;
}

float checkbox_width(std::string_view label) {
    // The end pointer is passed because a string_view need not be null-terminated.
    return checkbox_height() + ImGui::GetStyle().ItemInnerSpacing.x +
           ImGui::CalcTextSize(label.data(), label.data() + label.size()).x;
}

bool checkbox(std::string_view label, const char* id, bool* value) {
    const ScopedStyleVar padding(ImGuiStyleVar_FramePadding, checkbox_padding);
    bool changed = false;
    {
        // The toolkit has one mark colour for every state; the mark is drawn below in the colour of this one.
        const ScopedColors no_mark(ImGuiCol_CheckMark, ImVec4(0, 0, 0, 0));
        changed = ImGui::Checkbox(with_stable_id(label, id).c_str(), value);
    }
    // The item's rectangle spans box and label; the box is the square at its left end.
    const ImVec2 box_min = ImGui::GetItemRectMin();
    const float side = checkbox_height();
    const bool lit = ImGui::IsItemHovered() || item_pressed();
    // Read after ImGui has toggled the value, so the mark appears or goes in the frame of the
    // click.
    if (*value) check_mark(box_min, side, lit ? palette::text : palette::muted_text);
    accent_border_if_hovered(box_min, ImVec2(box_min.x + side, box_min.y + side));
    return changed;
}

bool fold_chevron(const char* id, bool folded) {
    const float side = checkbox_height();
    // Taken before the invisible button below becomes the last item; the row must therefore be the
    // last item on entry.
    const float row_top = ImGui::GetItemRectMin().y;
    const float right = ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x;
    ImGui::SameLine();
    ImGui::SetCursorScreenPos(ImVec2(right - side, row_top));
    const bool clicked = ImGui::InvisibleButton(id, ImVec2(side, side));
    const bool lit = ImGui::IsItemHovered() || item_pressed();
    if (ImGui::IsItemHovered()) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    const ImVec2 c(right - side * 0.5f, row_top + side * 0.5f);
    const float r = std::floor(side * 0.2f);
    const ImU32 color = faded_hex(lit ? palette::text : palette::muted_text);
    ImDrawList* draw_list = ImGui::GetWindowDrawList();
    // Drawn as it will be: a click shows its result at once.
    if (folded != clicked) {
        // Reached when folded and not clicked, or when open and clicked in this frame. The caller
        // still has to flip its own flag from the result.
        draw_list->AddTriangleFilled(ImVec2(c.x - r * 0.6f, c.y - r), ImVec2(c.x + r * 0.8f, c.y),
                                     ImVec2(c.x - r * 0.6f, c.y + r), color);
    } else {
        draw_list->AddTriangleFilled(ImVec2(c.x - r, c.y - r * 0.6f), ImVec2(c.x + r, c.y - r * 0.6f),
                                     ImVec2(c.x, c.y + r * 0.8f), color);
    }
    return clicked;
}

bool search_field(const char* id, std::string* text, std::string_view hint, ImVec2 size) {
    const ScopedFont field_font(font(text_style::field));
    // The field's font is pushed first because the padding is computed from its size. A height of
    // 36 with a 14-point font gives 11 above and below; a height smaller than the font gives 0,
    // not a negative padding.
    const ScopedStyleVar padding(ImGuiStyleVar_FramePadding,
                                 ImVec2(12.0f, std::max(0.0f, (size.y - ImGui::GetFontSize()) * 0.5f)));
    const ImVec4 sunken = palette::vec(palette::sunken_fill);
    const ScopedColors colors{{ImGuiCol_FrameBg, sunken}, {ImGuiCol_FrameBgHovered, sunken},
                              {ImGuiCol_FrameBgActive, sunken}};
    ImGui::SetNextItemWidth(size.x);
    // ImGui needs a null-terminated hint, which a string_view does not promise.
    const std::string hint_text(hint);
    const bool changed = ImGui::InputTextWithHint(id, hint_text.c_str(), text);
    accent_border_if_hovered();
    return changed;
}

void progress_bar(float fraction, ImVec2 size, ImU32 fill) {
    const std::string overlay = percent_text(fraction);
    // ImGui paints the filled part of a progress bar in the PlotHistogram colour.
    const ScopedColors colors{{ImGuiCol_FrameBg, palette::vec(palette::sunken_fill)},
                              {ImGuiCol_PlotHistogram, ImGui::ColorConvertU32ToFloat4(fill)},
                              {ImGuiCol_Text, palette::vec(text_style::bar_percent.color)}};
    const ScopedStyleVar no_border(ImGuiStyleVar_FrameBorderSize, 0.0f);
    const ScopedFont small(font(text_style::bar_percent));
    ImGui::ProgressBar(std::clamp(fraction, 0.0f, 1.0f), size, overlay.c_str());
}

namespace {

// The cast truncates, so the step should divide the range evenly. A range of 1 to 5 with a step of
// 0.5 would give 8 steps, which is nine slider positions, 0 to 8.
constexpr int interval_steps = static_cast<int>((interval_choice.max - interval_choice.min) / interval_choice.step);

// Draws the slider over a transparent frame; the step it shows, and whether it was moved.
std::pair<int, bool> interval_slider_widget(const char* id, float interval, float width) {
    // An interval between two steps is shown at the nearest one; the caller's value stays as it is
    // until the slider moves.
    int step = static_cast<int>(std::lround((interval - interval_choice.min) / interval_choice.step));
    const ScopedStyleVar padding(ImGuiStyleVar_FramePadding, ImVec2(4.0f, 3.0f));
    const ImVec4 clear(0, 0, 0, 0);
    const ScopedColors see_through{{ImGuiCol_FrameBg, clear}, {ImGuiCol_FrameBgHovered, clear},
                                   {ImGuiCol_FrameBgActive, clear}};
    ImGui::SetNextItemWidth(width);
    const bool moved = ImGui::SliderInt(id, &step, 0, interval_steps, "", ImGuiSliderFlags_AlwaysClamp);
    accent_border_if_hovered();
    return {step, moved};
}

}  // namespace

// The track belongs under the handle, but its filled length is known only after the slider has
// handled input. So the slider is drawn first into channel 1 and the track second into channel 0,
// and Merge puts channel 0 underneath. Merge has to run on every path, before the return for an
// unmoved slider.
std::optional<float> interval_slider(const char* id, float interval, float width) {
    ImDrawList* draw_list = ImGui::GetWindowDrawList();
    ImDrawListSplitter splitter;
    splitter.Split(draw_list, 2);
    splitter.SetCurrentChannel(draw_list, 1);
    const auto [step, moved] = interval_slider_widget(id, interval, width);

    // Under the handle: the track, filled with the selection colour from its start to the handle.
    splitter.SetCurrentChannel(draw_list, 0);
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    // The transparent colours ended with interval_slider_widget, so these lookups give the style's
    // ordinary frame colours.
    const ImGuiCol track = ImGui::IsItemActive() ? ImGuiCol_FrameBgActive
                           : ImGui::IsItemHovered() ? ImGuiCol_FrameBgHovered
                                                    : ImGuiCol_FrameBg;
    const float rounding = ImGui::GetStyle().FrameRounding;
    draw_list->AddRectFilled(min, max, ImGui::GetColorU32(track), rounding);
    const float handle = min.x + (max.x - min.x) * static_cast<float>(step) / static_cast<float>(interval_steps);
    // The fill is at least two corner radii wide, so it keeps its round ends at step 0, where the
    // handle position equals the left edge.
    draw_list->AddRectFilled(min, ImVec2(std::max(handle, min.x + 2.0f * rounding), max.y), faded_hex(palette::accent),
                             rounding);
    splitter.Merge(draw_list);
    if (!moved) return std::nullopt;
    return interval_choice.min + interval_choice.step * static_cast<float>(step);
}

}  // namespace tavorin
