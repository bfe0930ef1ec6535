// The form of a card of the learner's, in place of the card.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "core/notes.h"
#include "ui/theme.h"
#include "ui/view_parts.h"
#include "ui/views.h"
#include "imgui_stdlib.h"

namespace tavorin {
namespace {

constexpr float label_width = 130.0f;
constexpr float row_gap = 10.0f;
// Shared by the text fields, the level buttons and the square category list button, so that the
// pieces of a row line up.
constexpr float field_height = 36.0f;
constexpr float button_height = 36.0f;
const TextStyle problem_style = text_style::caption.in(palette::alert_text);

// Where the form's rows go: labels at `left`, fields from `field_x` to `right`.
struct FormColumns {
    float left;
    float field_x;
    float right;
    float field_width() const { return right - field_x; }
};

// Reckoned from the cursor, so it has to be called while the cursor is at the form's left edge.
// With the cursor at 100 and an item width of 600, fields run from 230 to 700 and are 470 wide.
FormColumns form_columns() {
    const float left = ImGui::GetCursorScreenPos().x;
    return {left, left + label_width, left + ImGui::CalcItemWidth()};
}

// The label is a pointer to a member of Labels, so a constant table can name it while the text
// itself is looked up in the view's labels on each frame.
struct FieldRow {
    CardField field;
    const char* id;
    std::string_view Labels::*label;
};

// One line of text; Enter saves the form, as its button does.
void one_line_field(ViewContext& view, CardField field, const char* id, std::string_view hint, float width) {
    CardForm& form = view.app.card_form;
    // ImGui edits this copy; the form hears of it through set_field only when the text differs.
    std::string text = form.field(field);
    const ScopedFont field_font(font(text_style::field));
    // Pads the text to the common height: a font size of 20 gets 8 above and below, 36 in all. The
    // font must be pushed first, since GetFontSize reads the current one.
    const ScopedStyleVar padding(ImGuiStyleVar_FramePadding,
                                 ImVec2(10.0f, std::floor((field_height - ImGui::GetFontSize()) * 0.5f)));
    const ScopedColors sunken(ImGuiCol_FrameBg, palette::vec(palette::sunken_fill));
    ImGui::SetNextItemWidth(width);
    // Only the Spanish field takes the opening focus. The request is repeated on each frame until
    // the field is active, because SetKeyboardFocusHere does not take effect at once.
    const bool focus = field == CardField::spanish && form.wants_focus();
    if (focus) {
        // The click that opened the form gave the side panel the focus; without the window's, the field's is lost.
        ImGui::SetWindowFocus();
        ImGui::SetKeyboardFocusHere();
    }
    // ImGui wants a zero-terminated string, which a string_view does not promise.
    const std::string hint_text(hint);
    // With this flag the result is true on Enter and not on every edit, which is why changes are
    // found by comparing the text.
    const bool entered =
        ImGui::InputTextWithHint(id, hint_text.c_str(), &text, ImGuiInputTextFlags_EnterReturnsTrue);
    accent_border_if_hovered();
    if (focus && ImGui::IsItemActive()) form.focus_taken();
    if (text != form.field(field)) form.set_field(field, std::move(text));
    // Comes after set_field, so that text typed on the same frame as Enter is part of what is
    // saved.
    if (entered) view.app.save_card_form();
}

// The row's label, centred on a field's height; the cursor left at the row's field.
void row_label(const FormColumns& columns, std::string_view label) {
    const float top = ImGui::GetCursorScreenPos().y;
    place_in_row(columns.left, top, field_height, text_size(label, text_style::caption).y);
    text(label, text_style::caption);
    ImGui::SetCursorScreenPos(ImVec2(columns.field_x, top));
}

void labelled_field(ViewContext& view, const FormColumns& columns, const FieldRow& row) {
    row_label(columns, view.labels.*row.label);
    one_line_field(view, row.field, row.id, {}, columns.field_width());
}

ImVec4 level_button_text(Level level, bool chosen) {
    return chosen ? ImGui::ColorConvertU32ToFloat4(level_color_u32(level_color(level))) : palette::vec(palette::muted_text);
}

// The buttons are placed by hand, 64 pixels apart: 56 for the button and 8 between. `chosen` is
// read before the click is handled, so a newly picked level is coloured from the next frame.
void level_choice(ViewContext& view, const FormColumns& columns) {
    row_label(columns, view.labels.level_field);
    CardForm& form = view.app.card_form;
    const float top = ImGui::GetCursorScreenPos().y;
    float x = columns.field_x;
    for (const Level level : all_levels) {
        const bool chosen = form.level() == level;
        const ImVec4 fill = chosen ? ImGui::ColorConvertU32ToFloat4(level_tint_u32(level_color(level)))
                                   : palette::vec(palette::widget_fill);
        const ScopedColors colors{{ImGuiCol_Button, fill}, {ImGuiCol_Text, level_button_text(level, chosen)}};
        const std::string id = "form_level_" + std::string(level_text(level));
        ImGui::SetCursorScreenPos(ImVec2(x, top));
        if (text_button(level_text(level), id.c_str(), ImVec2(56.0f, field_height))) form.set_level(level);
        x += 56.0f + 8.0f;
    }
}

// The category typed, or one of the collection's chosen from the list beside it.
void category_field(ViewContext& view, const FormColumns& columns) {
    row_label(columns, view.labels.category_label);
    const float top = ImGui::GetCursorScreenPos().y;
    // Leaves 44 pixels at the right, 36 for the square list button and 8 between: a field width of
    // 470 gives a text field of 426.
    one_line_field(view, CardField::category, "##form_category", {}, columns.field_width() - field_height - 8.0f);
    ImGui::SetCursorScreenPos(ImVec2(columns.right - field_height, top));
    const ScopedStyleVar padding(ImGuiStyleVar_FramePadding, ImVec2(10.0f, (field_height - ImGui::GetFontSize()) * 0.5f));
    ImGui::SetNextItemWidth(field_height);
    // EndCombo may be called only when BeginCombo returned true, so a closed list leaves here.
    if (!ImGui::BeginCombo("##form_category_list", nullptr, ImGuiComboFlags_NoPreview | ImGuiComboFlags_PopupAlignLeft)) {
        return;
    }
    for (const std::string& name : view.app.deck.category_names()) {
        const std::string shown = view.app.settings.ui_language == UILanguage::English
                                      ? std::string(category_display_name(name))
                                      : name;
        // ImGui hides what follows "##" but counts it in the id, so two categories shown alike
        // remain separate entries. The form is given the collection's own name, not the one
        // displayed.
        if (ImGui::Selectable((shown + "##" + name).c_str())) view.app.card_form.set_field(CardField::category, name);
    }
    ImGui::EndCombo();
}

void example_rows(ViewContext& view, const FormColumns& columns) {
    row_label(columns, view.labels.examples_label);
    // Rounded down, with the second field placed from the right edge, so an odd pixel goes into
    // the space between: 470 gives two fields of 231 and 8 between, 471 gives 9.
    const float half = std::floor((columns.field_width() - 8.0f) * 0.5f);
    for (std::size_t i = 0; i < card_form_examples; ++i) {
        // Relies on the order of CardField: the Spanish and English of each example must follow
        // one another, pair after pair. For i = 1 these are the values 2 and 3 after
        // example_spanish_1.
        const auto spanish = static_cast<CardField>(static_cast<std::size_t>(CardField::example_spanish_1) + 2 * i);
        const auto english = static_cast<CardField>(static_cast<std::size_t>(spanish) + 1);
        const float top = ImGui::GetCursorScreenPos().y;
        const std::string spanish_id = "##form_example_spanish_" + std::to_string(i + 1);
        const std::string english_id = "##form_example_english_" + std::to_string(i + 1);
        ImGui::SetCursorScreenPos(ImVec2(columns.field_x, top));
        one_line_field(view, spanish, spanish_id.c_str(), view.labels.example_spanish_hint, half);
        ImGui::SetCursorScreenPos(ImVec2(columns.right - half, top));
        one_line_field(view, english, english_id.c_str(), view.labels.example_english_hint, half);
        gap(6.0f);
    }
}

// The switch has no default, so a compiler that checks enum switches can point out a kind added
// without a text. `example` and `save_problem` are read only for the kind they belong to.
std::string problem_text(const Labels& labels, const CardFormProblem& problem) {
    using Kind = CardFormProblem::Kind;
    switch (problem.kind) {
        case Kind::spanish_empty: return std::string(labels.spanish_empty);
        case Kind::english_empty: return std::string(labels.english_empty);
        case Kind::example_half: return fill_in(labels.example_half, {std::to_string(problem.example)});
        case Kind::already_exists: return std::string(labels.card_exists);
        case Kind::not_saved: return not_saved_text(labels, problem.save_problem);
    }
    return {};
}

// Why the form did not save, with the way to the card that exists already.
void problem_line(ViewContext& view) {
    const std::optional<CardFormProblem>& problem = view.app.card_form.problem();
    if (!problem) return;
    gap(8.0f);
    text(problem_text(view.labels, *problem), problem_style);
    // The other problems are put right in the form itself, so only a card that exists already gets
    // a button beside its message.
    if (problem->kind != CardFormProblem::Kind::already_exists) return;
    ImGui::SameLine();
    const ScopedFont small(font(text_style::small_button));
    if (text_button(view.labels.show_existing_card, "form_show_existing",
                    ImVec2(text_size(view.labels.show_existing_card, text_style::small_button).x + 24.0f, 26.0f))) {
        view.app.show_existing_card();
    }
}

constexpr RowButtonShape form_button{text_style::button, 100.0f, 28.0f, button_height, 12.0f};

// The form's buttons at the right of their row, left to right as given.
std::optional<std::size_t> button_row(std::span<const RowButton> buttons) {
    // The right edge is measured from the cursor, so the cursor must be at the form's left for the
    // buttons to end level with the fields. The result is the index in `buttons`, or empty without
    // a click.
    const ImVec2 start = ImGui::GetCursorScreenPos();
    return right_aligned_buttons(buttons, form_button, start.x + ImGui::CalcItemWidth(), start.y).clicked;
}

void form_buttons(ViewContext& view) {
    TavorinApp& app = view.app;
    const Labels& labels = view.labels;
    gap(16.0f);
    // While the form asks whether to discard, the question takes the place of Cancel and Save, so
    // the mouse has no save button to press until it is answered.
    if (app.card_form.asks_to_discard()) {
        const float top = ImGui::GetCursorScreenPos().y;
        place_in_row(ImGui::GetCursorScreenPos().x, top, button_height, text_size(labels.discard_question, text_style::button).y);
        text(labels.discard_question, text_style::button);
        // Drawing the question moved the cursor down a line; this brings it back so the buttons
        // share its row.
        ImGui::SetCursorScreenPos(ImVec2(ImGui::GetCursorScreenPos().x, top));
        const RowButton buttons[] = {{labels.discard, "form_discard"}, {labels.keep_editing, "form_keep_editing"}};
        const auto clicked = button_row(buttons);
        if (clicked == 0) app.discard_card_form();
        // cancel_card_form answers both Keep editing here and Cancel below, so a change to it must
        // suit both states.
        if (clicked == 1) app.cancel_card_form();
        return;
    }
    const RowButton buttons[] = {{labels.cancel, "form_cancel"}, {labels.save_card, "form_save"}};
    const auto clicked = button_row(buttons);
    if (clicked == 0) app.cancel_card_form();
    if (clicked == 1) app.save_card_form();
}

// The columns are measured once, before anything moves the cursor, and passed to each row so that
// they all share the same edges.
void form_content(ViewContext& view) {
    CardForm& form = view.app.card_form;
    const Labels& labels = view.labels;
    const FormColumns columns = form_columns();
    text(form.editing() ? labels.edit_card_heading : labels.new_card_heading, text_style::title);
    gap(18.0f);
    constexpr std::array<FieldRow, 3> texts{{
        {CardField::spanish, "##form_spanish", &Labels::spanish_field},
        {CardField::english, "##form_english", &Labels::english_field},
        {CardField::transcription, "##form_transcription", &Labels::transcription_label},
    }};
    for (const FieldRow& row : texts) {
        labelled_field(view, columns, row);
        gap(row_gap);
    }
    if (form.transcription_needs_check()) {
        // Takes back 4 of the 10 pixels of row_gap, to hold the note closer to the transcription.
        // It belongs to that field, so transcription must stay the last row of the table above.
        ImGui::SetCursorScreenPos(ImVec2(columns.field_x, ImGui::GetCursorScreenPos().y - 4.0f));
        text(labels.transcription_check, text_style::caption);
        gap(row_gap);
    }
    level_choice(view, columns);
    gap(row_gap);
    category_field(view, columns);
    gap(row_gap);
    example_rows(view, columns);
    problem_line(view);
    form_buttons(view);
}

}  // namespace

// Centres the form and caps it at 720 wide: with 1000 available it moves 140 to the right. Nothing
// is kept here between frames; what has been typed, the problem and the discard question all live
// in app.card_form.
void show_card_form(ViewContext& view) {
    gap(20.0f);
    const float width = std::min(ImGui::GetContentRegionAvail().x, 720.0f);
    ImGui::SetCursorPosX(ImGui::GetCursorPosX() + std::floor((ImGui::GetContentRegionAvail().x - width) * 0.5f));
    box({palette::rgb(palette::widget_fill), 0, 16.0f, ImVec4(24, 24, 22, 22), width}, [&] { form_content(view); });
}

}  // namespace tavorin
