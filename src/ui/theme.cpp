/*
 * Gives an ImGui style the program's colours, border widths, rounding and margins. The values are
 * assigned outright and none builds on an old one, so repeated calls give the same result and undo
 * changes made to these fields in between.
 */
#include "ui/theme.h"

namespace tavorin {

void setup_visuals(ImGuiStyle& style) {
    using namespace palette;
    // Has to come first: it fills the colour slots with ImGui's dark set, and the assignments
    // below replace the ones they name; called later it would overwrite them.
    ImGui::StyleColorsDark(&style);
    ImVec4* colors = style.Colors;
    colors[ImGuiCol_Text] = vec(text);
    colors[ImGuiCol_TextDisabled] = vec(hint_text);
    colors[ImGuiCol_WindowBg] = vec(background);
    // Alpha 0 lets the parent window's background show through child windows.
    colors[ImGuiCol_ChildBg] = vec(background, 0.0f);
    colors[ImGuiCol_PopupBg] = vec(open_fill);
    colors[ImGuiCol_Border] = vec(border);
    colors[ImGuiCol_BorderShadow] = vec(0, 0.0f);
    colors[ImGuiCol_FrameBg] = vec(widget_fill);
    colors[ImGuiCol_FrameBgHovered] = vec(hovered_fill);
    colors[ImGuiCol_FrameBgActive] = vec(pressed_fill);
    colors[ImGuiCol_Button] = vec(widget_fill);
    colors[ImGuiCol_ButtonHovered] = vec(hovered_fill);
    colors[ImGuiCol_ButtonActive] = vec(pressed_fill);
    // ImGui fills a selected Selectable with this colour, so it marks the chosen row in the side
    // panel's lists.
    colors[ImGuiCol_Header] = vec(accent);
    colors[ImGuiCol_HeaderHovered] = vec(hovered_fill);
    colors[ImGuiCol_HeaderActive] = vec(pressed_fill);
    colors[ImGuiCol_CheckMark] = vec(muted_text);  // at rest; `checkbox` brightens it under the pointer
    colors[ImGuiCol_SliderGrab] = vec(muted_text);
    colors[ImGuiCol_SliderGrabActive] = vec(text);
    colors[ImGuiCol_Separator] = vec(border);
    // The same colour in all three states, so separators do not react to the pointer.
    colors[ImGuiCol_SeparatorHovered] = vec(border);
    colors[ImGuiCol_SeparatorActive] = vec(border);
    colors[ImGuiCol_ScrollbarBg] = vec(sunken_fill);
    colors[ImGuiCol_ScrollbarGrab] = vec(pressed_fill);
    colors[ImGuiCol_ScrollbarGrabHovered] = vec(muted_text);
    colors[ImGuiCol_ScrollbarGrabActive] = vec(text);
    colors[ImGuiCol_PlotHistogram] = vec(accent);
    colors[ImGuiCol_TextSelectedBg] = vec(accent);
    colors[ImGuiCol_NavHighlight] = vec(accent);

    style.FrameBorderSize = 1.0f;
    style.ChildBorderSize = 0.0f;
    style.WindowBorderSize = 0.0f;
    style.PopupBorderSize = 1.0f;
    style.FrameRounding = 8.0f;
    style.GrabRounding = 8.0f;
    style.PopupRounding = 8.0f;
    style.ScrollbarRounding = 8.0f;
    style.ChildRounding = 8.0f;
    style.WindowRounding = 0.0f;
    style.FramePadding = ImVec2(14.0f, 7.0f);  // the button inner margin
    // Only x is set; the vertical part keeps the value the style came with.
    style.ItemInnerSpacing.x = 8.0f;           // gap between a checkbox's box and its text
    style.WindowPadding = ImVec2(0.0f, 0.0f);  // panels set their own margins
}

}  // namespace tavorin
