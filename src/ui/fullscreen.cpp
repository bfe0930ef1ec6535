#include <algorithm>
#include <cstdio>

#include "ui/theme.h"
#include "ui/views.h"

namespace tavorin {
namespace {

constexpr float header_height = 56.0f;
constexpr float bar_height = 20.0f;
constexpr float slider_width = 120.0f;

// Advances the row's x past the last item and a gap of `points`.
float after_item(float points) {
    return ImGui::GetItemRectMax().x + ImGui::GetStyle().ItemSpacing.x + points;
}

float text_in_row(std::string_view value, float size, unsigned color, float x, float top) {
    place_in_row(x, top, header_height, text_size(value, size).y);
    text(value, size, color);
    return ImGui::GetItemRectMax().x;
}

float header_controls(ViewContext& view, float top) {
    TavorinApp& app = view.app;
    const Labels& labels = view.labels;
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    const ImVec2 start = ImGui::GetCursorScreenPos();

    place_in_row(start.x, top, header_height, header_height);
    image(view.shell, icon_image(), ImVec2(56.0f, 56.0f));
    float x = text_in_row(labels.app_title, 20.0f, palette::text, after_item(16.0f), top) + spacing + 24.0f;

    const float exit_width = std::max(110.0f, 16.0f + spacing + text_size(labels.exit_fullscreen, 14.0f).x + 28.0f);
    place_in_row(x, top, header_height, 36.0f);
    if (icon_button(view.shell, "##exit", arrow_left_image(), 16.0f, labels.exit_fullscreen, 14.0f,
                    ImVec2(exit_width, 36.0f))) {
        app.fullscreen = false;
        view.shell.set_fullscreen(false);
    }
    x = text_in_row(labels.interval, 13.0f, palette::muted_text, after_item(12.0f), top) + spacing + 4.0f;

    place_in_row(x, top, header_height, ImGui::GetFontSize() + 6.0f);
    interval_slider("##fullscreen_interval", &app.auto_scroll_interval, slider_width);
    char value[16];
    std::snprintf(value, sizeof value, "%.1f", static_cast<double>(app.auto_scroll_interval));
    x = text_in_row(value, 13.0f, palette::hint_text, after_item(4.0f), top) + spacing + 12.0f;

    const std::string_view play_label = app.auto_scroll ? labels.stop : labels.play;
    const ScopedFont button_font(font(14.0f));
    place_in_row(x, top, header_height, 36.0f);
    const float play_width = std::max(90.0f, ImGui::CalcTextSize(play_label.data(), play_label.data() + play_label.size()).x + 28.0f);
    if (text_button(play_label, "play", ImVec2(play_width, 36.0f))) {
        app.auto_scroll = !app.auto_scroll;
        if (app.auto_scroll) app.last_advance_time = view.shell.frame_clock();
    }
    return ImGui::GetItemRectMax().x;
}

// From the right edge leftwards: counter, search field, hint, Transcription, Translation.
// The counter's text comes from the list as the search field left it.
void header_right_group(ViewContext& view, float right, float top) {
    TavorinApp& app = view.app;
    const Labels& labels = view.labels;
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    const std::string counter_before = position_text(app.current_index, app.filtered.size());
    const float width = checkbox_width(labels.translation_label) + spacing + 12.0f +
                        checkbox_width(labels.transcription_label) + spacing + 16.0f +
                        text_size(labels.keyboard_hint, 12.0f).x + spacing + 16.0f + 240.0f + spacing + 16.0f +
                        text_size(counter_before, 14.0f).x;
    float x = right - width;
    place_in_row(x, top, header_height, checkbox_height());
    checkbox(labels.translation_label, "fullscreen_translation", &app.show_translation);
    place_in_row(after_item(12.0f), top, header_height, checkbox_height());
    checkbox(labels.transcription_label, "fullscreen_transcription", &app.show_transcription);
    x = text_in_row(labels.keyboard_hint, 12.0f, palette::hint_text, after_item(16.0f), top) + spacing + 16.0f;
    place_in_row(x, top, header_height, 36.0f);
    if (search_field("##fullscreen_search", &app.search_text, labels.search, ImVec2(240.0f, 36.0f))) {
        app.apply_filter();
    }
    if (app.filtered.empty()) return;
    const std::string counter = position_text(app.current_index, app.filtered.size());
    text_in_row(counter, 14.0f, palette::muted_text, after_item(16.0f), top);
}

void header(ViewContext& view) {
    const ImVec2 start = ImGui::GetCursorScreenPos();
    const float width = ImGui::GetContentRegionAvail().x;
    const float controls_end = header_controls(view, start.y);
    {
        const ScopedClipRect right_of_controls(ImVec2(controls_end, start.y),
                                               ImVec2(start.x + width, start.y + header_height));
        header_right_group(view, start.x + width, start.y);
    }
    ImGui::SetCursorScreenPos(start);
    ImGui::Dummy(ImVec2(width, header_height));
}

void empty_message(ViewContext& view) {
    gap(40.0f);
    centered_wrapped_text(view.labels.no_expressions, 18.0f, palette::muted_text, ImGui::GetContentRegionAvail().x);
}

}  // namespace

void show_fullscreen(ViewContext& view) {
    TavorinApp& app = view.app;
    if (app.filtered.empty()) {
        empty_message(view);
        return;
    }
    header(view);
    // The header's search field may have changed the list, or emptied it.
    if (app.filtered.empty()) {
        empty_message(view);
        return;
    }
    const Expression expression = app.current_expression();
    const LevelColor color = level_color(expression.level);
    gap(20.0f);
    progress_bar(progress_fraction(app.current_index, app.filtered.size()),
                 ImVec2(ImGui::GetContentRegionAvail().x, bar_height), level_color_u32(color));
    gap(24.0f);
    show_centered_card(view, 900.0f, 70.0f, expression, color);
    gap(16.0f);
    navigation_buttons(view, 520.0f, 14.0f, 48.0f);
}

}  // namespace tavorin
