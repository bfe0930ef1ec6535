#include <algorithm>

#include "core/text.h"
#include "ui/theme.h"
#include "ui/views.h"

namespace tavorin {
namespace {

constexpr float wide_threshold = 640.0f;
constexpr float search_height = 38.0f;
constexpr float bar_height = 20.0f;

// Right of the title, seen from the left: Translation, Transcription, hint, counter.
void title_row_controls(ViewContext& view, float right, float row_top, float row_height) {
    TavorinApp& app = view.app;
    const Labels& labels = view.labels;
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    const bool with_counter = !app.filtered.empty();
    const std::string counter = position_text(app.current_index, app.filtered.size());
    const float translation_width = checkbox_width(labels.translation_label);
    const float transcription_width = checkbox_width(labels.transcription_label);
    const float hint_width = text_size(labels.keyboard_hint, 12.0f).x;
    const float counter_width = with_counter ? text_size(counter, 14.0f).x + spacing + 16.0f : 0.0f;
    float x = right - (translation_width + spacing + 12.0f + transcription_width + spacing + 16.0f + hint_width +
                       counter_width);

    place_in_row(x, row_top, row_height, checkbox_height());
    checkbox(labels.translation_label, "title_translation", &app.show_translation);
    x += translation_width + spacing + 12.0f;
    place_in_row(x, row_top, row_height, checkbox_height());
    checkbox(labels.transcription_label, "title_transcription", &app.show_transcription);
    x += transcription_width + spacing + 16.0f;
    place_in_row(x, row_top, row_height, text_size(labels.keyboard_hint, 12.0f).y);
    text(labels.keyboard_hint, 12.0f, palette::hint_text);
    if (with_counter) {
        x += hint_width + spacing + 16.0f;
        place_in_row(x, row_top, row_height, text_size(counter, 14.0f).y);
        text(counter, 14.0f, palette::muted_text);
    }
}

void title_row(ViewContext& view) {
    const ImVec2 start = ImGui::GetCursorScreenPos();
    const float width = ImGui::GetContentRegionAvail().x;
    const ImVec2 title = text_size(view.labels.app_title, 22.0f);
    const float row_height = std::max(title.y, ImGui::GetFrameHeight());
    place_in_row(start.x, start.y, row_height, title.y);
    text(view.labels.app_title, 22.0f, palette::text);
    const float remaining = width - title.x - ImGui::GetStyle().ItemSpacing.x;
    if (remaining >= wide_threshold) title_row_controls(view, start.x + width, start.y, row_height);
    ImGui::SetCursorScreenPos(start);
    ImGui::Dummy(ImVec2(width, row_height));
}

void search(ViewContext& view, float width) {
    TavorinApp& app = view.app;
    if (search_field("##search", &app.search_text, view.labels.search, ImVec2(width, search_height))) {
        app.apply_filter();
    }
}

void position_bar_and_search(ViewContext& view, ImU32 accent) {
    const TavorinApp& app = view.app;
    const float width = ImGui::GetContentRegionAvail().x;
    const float fraction = progress_fraction(app.current_index, app.filtered.size());
    if (width < wide_threshold) {
        progress_bar(fraction, ImVec2(width, bar_height), accent);
        gap(8.0f);
        search(view, width);
        return;
    }
    const float search_width = std::min(0.45f * width, 260.0f);
    const float bar_width = width - search_width - 12.0f;
    const ImVec2 start = ImGui::GetCursorScreenPos();
    place_in_row(start.x, start.y, search_height, bar_height);
    progress_bar(fraction, ImVec2(bar_width, bar_height), accent);
    ImGui::SetCursorScreenPos(ImVec2(start.x + bar_width + 12.0f, start.y));
    search(view, search_width);
}

void card_and_buttons(ViewContext& view, const LevelColor& color) {
    gap(20.0f);
    const Expression expression = view.app.current_expression();
    show_centered_card(view, 720.0f, 96.0f, expression, color);
    gap(30.0f);
    navigation_buttons(view, 500.0f, 12.0f, 44.0f);
}

void empty_message(ViewContext& view) {
    gap(24.0f);
    const bool searching = !trim_white_space(view.app.search_text).empty();
    centered_wrapped_text(searching ? view.labels.no_matches : view.labels.no_expressions, 16.0f, palette::muted_text,
                          ImGui::GetContentRegionAvail().x);
}

}  // namespace

LevelColor frame_accent(const TavorinApp& app) {
    if (app.filtered.empty()) return palette::neutral_accent;
    return level_color(app.current_expression().level);
}

void show_main_area(ViewContext& view) {
    const LevelColor color = frame_accent(view.app);
    title_row(view);
    gap(16.0f);
    position_bar_and_search(view, level_color_u32(color));
    if (view.app.filtered.empty()) {
        empty_message(view);
    } else {
        card_and_buttons(view, color);
    }
}

}  // namespace tavorin
