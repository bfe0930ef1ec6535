#pragma once
// What the normal view and the fullscreen view both draw: the items of their header rows, the search over the
// deck, and the message of an empty list.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/settings.h"
#include "ui/text_layout.h"
#include "ui/views.h"

namespace tavorin {

// Translation and Transcription, as the two views' headers show them.
// Text buttons of one shape at the right end of a row (`right_aligned_row`), left to right as given, `gap` apart;
// each as wide as its text and `padding`, at least `min_width`. Which one was clicked, and where the row begins.
struct RowButton {
    std::string_view label;
    const char* id;
};
struct RowButtonShape {
    const TextStyle& style;
    float min_width;
    float padding;
    float height;
    float gap;
};
struct ClickedInRow {
    std::optional<std::size_t> clicked;
    float left;
};
ClickedInRow right_aligned_buttons(std::span<const RowButton> buttons, const RowButtonShape& shape, float right,
                                   float top);

// A persisted switch's checkbox; a change goes to the record.
void switch_checkbox(ViewContext& view, const SwitchChoice& choice, const char* id);
std::vector<RowItem> switch_items(ViewContext& view, const char* translation_id, const char* transcription_id);
RowItem text_item(std::string value, const TextStyle& style, float gap_before);
// The position counter ("12/587"), as wide as the list's widest position so that what stands left of it keeps its
// place, right-aligned in that width; it reads the deck when drawn (a search beside it may change the list).
RowItem position_counter_item(const ViewContext& view);
// The keyboard hint of the two views' headers, with the keys of the features that are on.
RowItem keyboard_hint_item(const ViewContext& view);

// The search field over the deck: each edit refilters it.
void search_deck(ViewContext& view, const char* id, ImVec2 size);

// The centred message of an empty list, `top_gap` below the header.
void empty_list_message(std::string_view message, const TextStyle& style, float top_gap);
// While practising, when today's list is done: the message and "Practise ahead", `top_gap` below the header.
void all_done_message(ViewContext& view, const TextStyle& style, float top_gap);

}  // namespace tavorin
