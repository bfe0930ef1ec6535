// Typing the answer in recall practice: the field and its accent buttons on the prompt side, and on the answer side
// the typed answer under the card's, letter by letter.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "app/frame_rules.h"
#include "core/labels.h"
#include "ui/theme.h"
#include "ui/views.h"
#include "imgui_stdlib.h"

namespace tavorin {
namespace {

// The letters an English keyboard lacks, each put in at the text cursor.
constexpr std::array<std::string_view, 9> accent_letters{"á", "é", "í", "ó", "ú", "ü", "ñ", "¿", "¡"};
constexpr float field_height = 40.0f;
constexpr float field_width = 460.0f;

// Kept between frames in the toolkit's storage: the cursor of the field, and a letter a button asked to put in.
struct FieldSlots {
    ImGuiID cursor;
    ImGuiID pending;
};

struct InsertState {
    ImGuiStorage* storage;
    FieldSlots slots;
};

// A button takes the keyboard from the field when clicked: the field takes it back the next frame, and puts the
// letter at the cursor it had.
int keep_cursor_and_insert(ImGuiInputTextCallbackData* data) {
    const auto* state = static_cast<const InsertState*>(data->UserData);
    const int pending = state->storage->GetInt(state->slots.pending, -1);
    if (pending >= 0 && pending < static_cast<int>(accent_letters.size())) {
        const int at = std::clamp(state->storage->GetInt(state->slots.cursor, data->BufTextLen), 0, data->BufTextLen);
        const std::string_view letter = accent_letters[static_cast<std::size_t>(pending)];
        data->InsertChars(at, letter.data(), letter.data() + letter.size());
        data->CursorPos = data->SelectionStart = data->SelectionEnd = at + static_cast<int>(letter.size());
        state->storage->SetInt(state->slots.pending, -1);
    }
    state->storage->SetInt(state->slots.cursor, data->CursorPos);
    return 0;
}

void centre_next(float width, float available) {
    ImGui::SetCursorPosX(ImGui::GetCursorPosX() + std::floor(std::max(available - width, 0.0f) * 0.5f));
}

void accent_buttons(const InsertState& state, float available) {
    constexpr ImVec2 size(34.0f, 30.0f);
    const float row = static_cast<float>(accent_letters.size()) * (size.x + 6.0f) - 6.0f;
    centre_next(row, available);
    const ScopedFont letters(font(text_style::button));
    for (std::size_t i = 0; i < accent_letters.size(); ++i) {
        if (i > 0) ImGui::SameLine(0.0f, 6.0f);
        const std::string id = "typed_letter_" + std::to_string(i);
        if (text_button(accent_letters[i], id.c_str(), size)) state.storage->SetInt(state.slots.pending, static_cast<int>(i));
    }
}

const TextStyle& mark_style(LetterMark mark) {
    static const std::array<TextStyle, 6> styles{
        text_style::translation.in(palette::box_fill[4]),  // right
        text_style::translation.in(palette::box_fill[2]),  // accent_only
        text_style::translation.in(palette::box_fill[0]),  // wrong
        text_style::translation.in(palette::box_fill[0]),  // missing
        text_style::translation.in(palette::box_fill[1]),  // extra
        text_style::translation.in(palette::hint_text),    // punctuation
    };
    return styles[static_cast<std::size_t>(mark)];
}

// A missing letter shows as a low line under the card's letter.
std::string typed_cell(const AlignedLetter& letter) {
    if (!letter.typed.empty()) return letter.typed;
    return letter.mark == LetterMark::missing ? "_" : "";
}

float cell_width(const AlignedLetter& letter) {
    return std::max(text_size(letter.right, text_style::translation).x, text_size(typed_cell(letter), text_style::translation).x);
}

// The card's letters over the typed ones, each column as wide as its wider letter.
void aligned_rows(const AnswerCheck& check, float available) {
    float width = 0.0f;
    for (const AlignedLetter& letter : check.letters) width += cell_width(letter);
    const float scale = width > available ? available / width : 1.0f;
    const ImVec2 start = ImGui::GetCursorScreenPos();
    float x = start.x + std::floor(std::max(available - width * scale, 0.0f) * 0.5f);
    const float line = text_size("Ag", text_style::translation).y;
    for (const AlignedLetter& letter : check.letters) {
        const float cell = cell_width(letter) * scale;
        ImGui::SetCursorScreenPos(ImVec2(x, start.y));
        text(letter.right, text_style::translation.in(palette::soft_text));
        ImGui::SetCursorScreenPos(ImVec2(x, start.y + line));
        text(typed_cell(letter), mark_style(letter.mark));
        x += cell;
    }
    ImGui::SetCursorScreenPos(start);
    ImGui::Dummy(ImVec2(available, 2.0f * line));
}

std::string verdict_text(const Labels& labels, const AnswerCheck& check, std::string_view card) {
    switch (check.verdict) {
        case AnswerVerdict::exact: return std::string(labels.typed_exact);
        case AnswerVerdict::right_but_for_accents: return std::string(labels.typed_accents);
        case AnswerVerdict::other_card: return fill_in(labels.typed_other_card, {check.other_card, card});
        case AnswerVerdict::differs: break;
    }
    if (check.letters_differing == 1) return std::string(labels.typed_letter_differs);
    return fill_in(labels.typed_letters_differ, {std::to_string(check.letters_differing)});
}

}  // namespace

void typed_answer_field(ViewContext& view, float available) {
    TavorinApp& app = view.app;
    const ImGuiID id = ImGui::GetID("##typed_answer");
    InsertState state{ImGui::GetStateStorage(), {ImGui::GetID("##typed_cursor"), ImGui::GetID("##typed_pending")}};
    const bool wants_keyboard = app.session_state.typed_answer_wants_keyboard ||
                                state.storage->GetInt(state.slots.pending, -1) >= 0;
    const float width = std::min(field_width, available);
    centre_next(width, available);
    bool entered = false;
    {
        const ScopedFont field_font(font(text_style::field));
        const ScopedStyleVar padding(ImGuiStyleVar_FramePadding,
                                     ImVec2(12.0f, std::floor((field_height - ImGui::GetFontSize()) * 0.5f)));
        const ScopedColors sunken(ImGuiCol_FrameBg, palette::vec(palette::sunken_fill));
        ImGui::SetNextItemWidth(width);
        if (wants_keyboard) activate_text_field(id);
        const std::string hint(view.labels.type_the_spanish);
        entered = ImGui::InputTextWithHint("##typed_answer", hint.c_str(), &app.session_state.typed_answer,
                                           ImGuiInputTextFlags_EnterReturnsTrue | ImGuiInputTextFlags_CallbackAlways,
                                           keep_cursor_and_insert, &state);
        accent_border_if_hovered();
    }
    if (widget_active(id)) app.session_state.typed_answer_wants_keyboard = false;
    gap(8.0f);
    accent_buttons(state, available);
    // An empty answer turns the card too, as "Show answer" does.
    if (entered) turn_card(app, view.audio, view.shell.frame_clock());
}

void typed_answer_comparison(ViewContext& view, float available) {
    const std::optional<AnswerCheck>& check = view.app.session_state.answer_check;
    if (!check) return;
    gap(14.0f);
    aligned_rows(*check, available);
    gap(6.0f);
    centered_wrapped_text(verdict_text(view.labels, *check, view.app.deck.current_expression().spanish),
                          text_style::caption, available);
}

}  // namespace tavorin
