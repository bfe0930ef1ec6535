#include <algorithm>

#include "ui/theme.h"
#include "ui/views.h"

namespace tavorin {

void navigation_buttons(ViewContext& view, float row_width, float gap_width, float height) {
    constexpr float text_min_button_width = 120.0f;
    const float available = ImGui::GetContentRegionAvail().x;
    const float width = std::min(available, row_width);
    ImGui::SetCursorPosX(ImGui::GetCursorPosX() + std::max((available - width) * 0.5f, 0.0f));
    const float button_width = (width - 2.0f * gap_width) / 3.0f;
    const bool with_text = button_width >= text_min_button_width;
    const ImVec2 size(button_width, height);
    auto label = [&](std::string_view text) { return with_text ? text : std::string_view(); };
    TavorinApp& app = view.app;

    if (icon_button(view.shell, "##previous", arrow_left_image(), 18.0f, label(view.labels.previous), text_style::navigation_button, size)) {
        app.deck.select_previous();
    }
    ImGui::SameLine(0.0f, gap_width);
    if (icon_button(view.shell, "##shuffle", shuffle_image(), 18.0f, label(view.labels.shuffle), text_style::navigation_button, size)) {
        app.deck.shuffle_filtered();
    }
    ImGui::SameLine(0.0f, gap_width);
    if (icon_button(view.shell, "##next", arrow_right_image(), 18.0f, label(view.labels.next), text_style::navigation_button, size)) {
        app.deck.select_next();
    }
}

}  // namespace tavorin
