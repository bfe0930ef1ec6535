/*
 * Lays out the main area from top to bottom at the ImGui cursor, so the order of the calls is the
 * order on screen. The title row comes first; under it goes the progress view, the card form, or
 * the position bar and search followed by the card with its buttons or a message. What is shown is
 * read anew from the app in each frame, and nothing is stored here.
 */
#include <algorithm>

#include "core/position_text.h"
#include "core/text.h"
#include "ui/theme.h"
#include "ui/view_parts.h"
#include "ui/views.h"

namespace tavorin {
namespace {

// Measured against two different widths: the title row compares what the title leaves over, the
// position bar the whole width. At 800 with a title of 200 the bar and search share a row, but the
// title's controls are left out.
constexpr float wide_threshold = 640.0f;
constexpr float search_height = 38.0f;

// Right of the title, seen from the left: Translation, Transcription, hint, counter.
void title_row_controls(ViewContext& view, float right, float row_top, float row_height) {
    TavorinApp& app = view.app;
    std::vector<RowItem> items = switch_items(view, "title_translation", "title_transcription");
    items.push_back(keyboard_hint_item(view));
    if (!app.deck.empty()) items.push_back(position_counter_item(view));
    right_aligned_row(items, right, row_top, row_height);
}

void title_row(ViewContext& view) {
    const ImVec2 start = ImGui::GetCursorScreenPos();
    const float width = ImGui::GetContentRegionAvail().x;
    const ImVec2 title = text_size(view.labels.app_title, text_style::title);
    const float row_height = std::max(title.y, ImGui::GetFrameHeight());
    place_in_row(start.x, start.y, row_height, title.y);
    text(view.labels.app_title, text_style::title);
    const float remaining = width - title.x - ImGui::GetStyle().ItemSpacing.x;
    if (remaining >= wide_threshold) title_row_controls(view, start.x + width, start.y, row_height);
    // The title and controls have moved the cursor. Going back and claiming the whole row as one
    // item makes what follows start below it, with or without the controls.
    ImGui::SetCursorScreenPos(start);
    ImGui::Dummy(ImVec2(width, row_height));
}

// One id for both layouts, so the field keeps its ImGui identity when the width crosses the
// threshold.
void search(ViewContext& view, float width) {
    search_deck(view, "##search", ImVec2(width, search_height));
}

void position_bar_and_search(ViewContext& view, ImU32 accent) {
    const TavorinApp& app = view.app;
    const float width = ImGui::GetContentRegionAvail().x;
    const float fraction = position_fraction(app.deck.current_index(), app.deck.size());
    if (width < wide_threshold) {
        progress_bar(fraction, ImVec2(width, progress_bar_height), accent);
        gap(8.0f);
        search(view, width);
        return;
    }
    // At 640, the least width that gets here, 0.45 gives 288, so the search takes the cap of 260
    // and the bar the remaining 368.
    const float search_width = std::min(0.45f * width, 260.0f);
    const float bar_width = width - search_width - 12.0f;
    const ImVec2 start = ImGui::GetCursorScreenPos();
    place_in_row(start.x, start.y, search_height, progress_bar_height);
    progress_bar(fraction, ImVec2(bar_width, progress_bar_height), accent);
    ImGui::SetCursorScreenPos(ImVec2(start.x + bar_width + 12.0f, start.y));
    search(view, search_width);
}

constexpr float button_height = 44.0f;
constexpr float practice_row_gap = 16.0f;

void card_and_buttons(ViewContext& view, const LevelColor& color) {
    gap(20.0f);
    const Expression expression = view.app.deck.current_expression();
    const bool practising = view.app.practising();
    // Adds up the same heights that the practising branch below uses; change them together,
    // because the card is laid out before the buttons.
    const float practice_row = practising ? practice_row_gap + button_height + answer_interval_height : 0.0f;
    show_centered_card(view, 720.0f, 96.0f + practice_row, expression, color);
    if (practising) {
        gap(practice_row_gap);
        practice_buttons(view, 500.0f, 12.0f, button_height);
        gap(answer_interval_height);
    }
    gap(30.0f);
    navigation_buttons(view, 500.0f, 12.0f, button_height);
}

// The accent of the frame: the current card's level colour, grey for an empty list.
LevelColor frame_accent(const TavorinApp& app) {
    if (app.deck.empty()) return palette::neutral_accent;
    return level_color(app.deck.current_expression().level);
}

}  // namespace

// The first view that applies wins, the progress view before the card form. The search is drawn
// before the deck is tested, so it stays reachable with an empty list.
void show_main_area(ViewContext& view) {
    const LevelColor color = frame_accent(view.app);
    title_row(view);
    gap(16.0f);
    if (view.app.progress_shown()) return show_progress_view(view);
    if (view.app.card_form_shown()) return show_card_form(view);
    position_bar_and_search(view, level_color_u32(color));
    if (!view.app.deck.empty()) return card_and_buttons(view, color);
    switch (view.app.empty_list()) {
        case TavorinApp::EmptyList::day_done: return all_done_message(view, text_style::empty_list, 24.0f);
        case TavorinApp::EmptyList::no_matches:
            return empty_list_message(view.labels.no_matches, text_style::empty_list, 24.0f);
        case TavorinApp::EmptyList::no_cards:
            return empty_list_message(view.labels.no_expressions, text_style::empty_list, 24.0f);
    }
}

}  // namespace tavorin
