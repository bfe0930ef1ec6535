/*
 * Builds the pieces that header rows and empty lists are made of, and passes the user's clicks and
 * edits on to the app. A row piece is a RowItem: a size measured up front, a gap, and a callback
 * that draws it later at its place. Callbacks that hold references read the app's state when
 * drawn, so what they refer to must still exist then. The messages, their buttons and the search
 * field are drawn directly at the cursor.
 */
#include "ui/view_parts.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "app/frame_rules.h"
#include "core/position_text.h"
#include "core/practice_text.h"
#include "ui/controls.h"
#include "ui/fonts.h"
#include "ui/scoped.h"
#include "ui/theme.h"

namespace tavorin {

// The callbacks write to the local `clicked`, so it is read only after the row is drawn, and the
// items must not outlive this call. With no click it stays empty.
ClickedInRow right_aligned_buttons(std::span<const RowButton> buttons, const RowButtonShape& shape, float right,
                                   float top) {
    const ScopedFont button_font(font(shape.style));
    std::optional<std::size_t> clicked;
    std::vector<RowItem> items;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        // With min_width 100 and padding 24, a 90-point label gives 114 and a 50-point label gives
        // 100.
        const float width = std::max(shape.min_width, text_size(buttons[i].label, shape.style).x + shape.padding);
        // The row's gaps come on top of the normal item spacing, so that is taken off: a gap of 10
        // with a spacing of 8 asks for 2 more.
        const float gap_before = i == 0 ? 0.0f : shape.gap - ImGui::GetStyle().ItemSpacing.x;
        items.push_back({ImVec2(width, shape.height), gap_before, [&clicked, &buttons, i](ImVec2 size) {
                             if (text_button(buttons[i].label, buttons[i].id, size)) clicked = i;
                         }});
    }
    right_aligned_row(items, right, top, shape.height);
    return {clicked, right - row_width(items)};
}

void switch_checkbox(ViewContext& view, const SwitchChoice& choice, const char* id) {
    // The checkbox edits a copy; the setting itself changes only through set_switch, and only when
    // the checkbox reports a change.
    if (bool on = view.app.settings.*choice.field; checkbox(view.labels.*choice.label, id, &on)) {
        view.app.set_switch(choice.field, on);
    }
}

std::vector<RowItem> switch_items(ViewContext& view, const char* translation_id, const char* transcription_id) {
    // The drawing callback keeps `view` and `choice` by reference and `id` as a bare pointer, so
    // all three must outlive the returned items.
    const auto item = [&view](const SwitchChoice& choice, const char* id, float gap_before) {
        const ImVec2 size(checkbox_width(view.labels.*choice.label), checkbox_height());
        return RowItem{size, gap_before, [&view, &choice, id](ImVec2) { switch_checkbox(view, choice, id); }};
    };
    return {item(switch_choice(&Settings::show_translation), translation_id, 0.0f),
            item(switch_choice(&Settings::show_transcription), transcription_id, 12.0f)};
}

RowItem text_item(std::string value, const TextStyle& style, float gap_before) {
    // Measured before the text is moved into the callback, which then owns it, so the caller's
    // string may go away before drawing.
    const ImVec2 size = text_size(value, style);
    return {size, gap_before, [value = std::move(value), style](ImVec2) { text(value, style); }};
}

RowItem position_counter_item(const ViewContext& view) {
    const Deck& deck = view.app.deck;
    const ImVec2 now = text_size(position_text(deck.current_index(), deck.size()), text_style::position);
    // The last position has the most digits: "587/587" sets the width while "12/587" is shown. An
    // empty deck is handled apart, since size() - 1 would wrap round.
    const ImVec2 widest =
        deck.empty() ? now : text_size(position_text(deck.size() - 1, deck.size()), text_style::position);
    return {ImVec2(std::max(now.x, widest.x), now.y), 16.0f, [&view](ImVec2 size) {
                const Deck& shown = view.app.deck;
                // The deck may have become empty since the item was measured; the slot then stays
                // blank.
                if (shown.empty()) return;
                const std::string counter = position_text(shown.current_index(), shown.size());
                // Pushes the text to the right end of its slot: 45 points of text in a slot of 60
                // start 15 further in.
                ImGui::SetCursorPosX(ImGui::GetCursorPosX() + size.x - text_size(counter, text_style::position).x);
                text(counter, text_style::position);
            }};
}

// The hint text is fixed when the item is made, unlike the counter, which is read on drawing.
RowItem keyboard_hint_item(const ViewContext& view) {
    return text_item(keyboard_hint_text(view.labels, keys_in_use(view.app, view.audio)), text_style::keyboard_hint,
                     16.0f);
}

void empty_list_message(std::string_view message, const TextStyle& style, float top_gap) {
    gap(top_gap);
    centered_wrapped_text(message, style, ImGui::GetContentRegionAvail().x);
}

// A button of the finished day's message, centred.
bool day_done_button(std::string_view label, const char* id) {
    gap(16.0f);
    const ScopedFont button_font(font(text_style::button));
    // A 100-point label keeps the minimum of 160, and a 150-point one widens the button to 182.
    const float width = std::max(160.0f, text_size(label, text_style::button).x + 32.0f);
    ImGui::SetCursorPosX(ImGui::GetCursorPosX() + std::floor((ImGui::GetContentRegionAvail().x - width) * 0.5f));
    return text_button(label, id, ImVec2(width, 36.0f));
}

void all_done_message(ViewContext& view, const TextStyle& style, float top_gap) {
    TavorinApp& app = view.app;
    // Taken once, so a click on the first button does not alter whether the second is drawn in
    // this frame.
    const DayDone done = app.day_done();
    empty_list_message(all_done_text(view.labels, done), style, top_gap);
    // The condition comes first, so the button is drawn only when it holds. Both buttons can show
    // together, one under the other.
    if (done.new_cards_done > 0 && day_done_button(view.labels.more_new_cards, "more_new_cards")) {
        app.more_new_cards();
    }
    if (done.next && day_done_button(view.labels.practise_ahead, "practise_ahead")) app.practise_ahead();
}

void search_deck(ViewContext& view, const char* id, ImVec2 size) {
    // The field edits a copy, and the deck gets it back only when the field reports a change, so
    // frames without typing do not set the search again.
    std::string text = view.app.deck.search_text();
    if (search_field(id, &text, view.labels.search, size)) view.app.deck.set_search_text(text);
}

}  // namespace tavorin
