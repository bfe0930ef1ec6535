/*
 * Draws the fullscreen view from top to bottom: a header of controls, the position bar, the card
 * and the buttons, or just a message when the deck is empty. The header's controls act on the app
 * while they are being drawn, so the deck is checked again after it and the current expression is
 * read only then. The header takes one row or two, depending on the width left beside its
 * controls.
 */
#include <algorithm>
#include <cstdio>

#include "core/position_text.h"
#include "ui/theme.h"
#include "ui/view_parts.h"
#include "ui/views.h"

namespace tavorin {
namespace {

constexpr float header_height = 56.0f;
constexpr float slider_width = 120.0f;
constexpr float search_width = 240.0f;
constexpr float narrowest_search_width = 160.0f;
constexpr float search_height = 36.0f;
// Between the Play button and the right-hand group, when both share the row.
constexpr float group_gap = 16.0f;
constexpr float second_row_gap = 8.0f;

// Advances the row's x past the last item and a gap of `points`.
float after_item(float points) {
    // Measures from ImGui's last item, so it must be called before anything else is submitted.
    return ImGui::GetItemRectMax().x + ImGui::GetStyle().ItemSpacing.x + points;
}

float text_in_row(std::string_view value, const TextStyle& style, float x, float top) {
    place_in_row(x, top, header_height, text_size(value, style).y);
    text(value, style);
    return ImGui::GetItemRectMax().x;
}

// Icon, title, Exit, interval and Play, from the left; returns where they end.
float header_controls(ViewContext& view, float top) {
    TavorinApp& app = view.app;
    const Labels& labels = view.labels;
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    const ImVec2 start = ImGui::GetCursorScreenPos();

    place_in_row(start.x, top, header_height, header_height);
    image(view.shell, icon_image(), ImVec2(56.0f, 56.0f));
    float x = text_in_row(labels.app_title, text_style::fullscreen_title, after_item(16.0f), top) + spacing + 24.0f;

    // Icon, spacing, text and 28 for the margins, but at least 110. With a spacing of 8, a text of
    // 80 gives 132, while one of 40 gives 92 and so 110.
    const float exit_width =
        std::max(110.0f, 16.0f + spacing + text_size(labels.exit_fullscreen, text_style::button).x + 28.0f);
    place_in_row(x, top, header_height, 36.0f);
    if (icon_button(view.shell, "##exit", arrow_left_image(), 16.0f, labels.exit_fullscreen, text_style::button,
                    ImVec2(exit_width, 36.0f))) {
        // The rest of this frame is still drawn as fullscreen, since draw_views picks the view
        // once, at its start.
        app.set_fullscreen(view.shell, false);
    }
    x = text_in_row(labels.interval, text_style::caption, after_item(12.0f), top) + spacing + 4.0f;

    // The 6 is twice the slider's vertical frame padding of 3 in interval_slider_widget; if one
    // changes, so must the other, or the slider sits off centre.
    place_in_row(x, top, header_height, ImGui::GetFontSize() + 6.0f);
    if (const auto seconds = interval_slider("##fullscreen_interval", app.settings.auto_scroll_interval, slider_width)) {
        app.set_interval(*seconds);
    }
    // Formatted after the slider, so a move shows its new value in the same frame.
    char value[16];
    std::snprintf(value, sizeof value, "%.1f", static_cast<double>(app.settings.auto_scroll_interval));
    x = text_in_row(value, text_style::value, after_item(4.0f), top) + spacing + 12.0f;

    const std::string_view play_label = app.settings.auto_scroll ? labels.stop : labels.play;
    // text_button draws in the current font, so the button font is pushed to match the width
    // measured below.
    const ScopedFont button_font(font(text_style::button));
    place_in_row(x, top, header_height, 36.0f);
    const float play_width = std::max(90.0f, text_size(play_label, text_style::button).x + 28.0f);
    if (text_button(play_label, "play", ImVec2(play_width, 36.0f))) {
        app.set_auto_scroll(!app.settings.auto_scroll, view.shell.frame_clock());
    }
    return ImGui::GetItemRectMax().x;
}

// Seen from the left: Translation, Transcription, hint, search field, counter. Where the row is short, the hint
// goes first, then the search field narrows to its narrowest.
std::vector<RowItem> right_group(ViewContext& view, float available) {
    const RowItem hint = keyboard_hint_item(view);
    const RowItem counter = position_counter_item(view);
    const auto row = [&](bool with_hint, float search_field_width) {
        std::vector<RowItem> items = switch_items(view, "fullscreen_translation", "fullscreen_transcription");
        if (with_hint) items.push_back(hint);
        items.push_back({ImVec2(search_field_width, search_height), 16.0f,
                         [&view](ImVec2 size) { search_deck(view, "##fullscreen_search", size); }});
        items.push_back(counter);
        return items;
    };
    std::vector<RowItem> items = row(true, search_width);
    if (row_width(items) <= available) return items;
    items = row(false, search_width);
    // A row 50 too wide narrows the search field from 240 to 190. One 100 too wide would need 140
    // but stops at 160, so the result can still exceed the available width; header checks for
    // that.
    const float excess = row_width(items) - available;
    if (excess > 0) items = row(false, std::max(narrowest_search_width, search_width - excess));
    return items;
}

void header(ViewContext& view) {
    const ImVec2 start = ImGui::GetCursorScreenPos();
    const float width = ImGui::GetContentRegionAvail().x;
    const float right = start.x + width;
    // Drawn first, because the space for the right-hand group is known only once the controls'
    // right edge is.
    const float controls_end = header_controls(view, start.y);
    const float beside = right - controls_end - ImGui::GetStyle().ItemSpacing.x - group_gap;
    std::vector<RowItem> items = right_group(view, beside);
    float height = header_height;
    if (row_width(items) <= beside) {
        right_aligned_row(items, right, start.y, header_height);
    } else {
        // Chosen afresh for the full width, so the hint or a wide search field can return on the
        // second row. The header is then 56 + 8 + 36 = 100 high.
        items = right_group(view, width);
        right_aligned_row(items, right, start.y + header_height + second_row_gap, search_height);
        height += second_row_gap + search_height;
    }
    // The items were placed at screen positions of their own. Going back to the start and
    // submitting one Dummy of the whole size makes the layout continue below the header, whichever
    // row was drawn last.
    ImGui::SetCursorScreenPos(start);
    ImGui::Dummy(ImVec2(width, height));
}

void empty_list(ViewContext& view) {
    // A search that matches nothing says no more than an empty list here.
    if (view.app.empty_list() == TavorinApp::EmptyList::day_done) {
        all_done_message(view, text_style::fullscreen_empty_list, 40.0f);
    } else {
        empty_list_message(view.labels.no_expressions, text_style::fullscreen_empty_list, 40.0f);
    }
}

}  // namespace

void show_fullscreen(ViewContext& view) {
    const Deck& deck = view.app.deck;
    if (deck.empty()) {
        empty_list(view);
        return;
    }
    header(view);
    // The header's search field may have changed the list, or emptied it.
    if (deck.empty()) {
        empty_list(view);
        return;
    }
    // A copy, so it stays valid even if a call below changes the deck.
    const Expression expression = deck.current_expression();
    const LevelColor color = level_color(expression.level);
    gap(20.0f);
    progress_bar(position_fraction(deck.current_index(), deck.size()),
                 ImVec2(ImGui::GetContentRegionAvail().x, progress_bar_height), level_color_u32(color));
    // In the gap under the bar, so the card keeps its place.
    const float below_bar = ImGui::GetCursorPosY();
    if (view.app.advance_paused_for_typing()) {
        gap(2.0f);
        text(view.labels.paused_while_typing, text_style::message);
    }
    ImGui::SetCursorPosY(below_bar + 24.0f);
    constexpr float button_height = 48.0f;
    // Read once, so the card's size and the choice of buttons below agree within the frame.
    const bool practising = view.app.practising();
    // The extra while practising is what the practice row takes further down: its buttons, plus a
    // gap of 16 and answer_interval_height. Change them together, or the navigation buttons shift
    // from their place.
    show_centered_card(view, 900.0f, practising ? 70.0f + 16.0f + button_height + answer_interval_height : 70.0f,
                       expression, color);
    gap(16.0f);
    if (practising) {
        practice_buttons(view, 520.0f, 14.0f, button_height);
        gap(16.0f + answer_interval_height);
    }
    navigation_buttons(view, 520.0f, 14.0f, button_height);
}

}  // namespace tavorin
