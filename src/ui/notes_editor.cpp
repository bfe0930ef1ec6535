#include <algorithm>

#include "core/text.h"
#include "imgui.h"
#include "imgui_stdlib.h"
#include "ui/theme.h"
#include "ui/toolkit.h"
#include "ui/views.h"

namespace tavorin {
namespace {

constexpr std::size_t note_limit = 2000;
constexpr int min_lines = 5;
const ImVec2 field_margin{10.0f, 8.0f};

// While the field has the focus it keeps its own copy of the text. When the text it should show
// changes under it (another card, a note cut or emptied), that copy is replaced, so it can never
// write one note into another.
struct FieldSync {
    bool replace = false;
    const std::string* text = nullptr;
};

int replace_field_text(ImGuiInputTextCallbackData* data) {
    const auto* sync = static_cast<const FieldSync*>(data->UserData);
    if (sync->replace && data->EventFlag == ImGuiInputTextFlags_CallbackAlways) {
        data->DeleteChars(0, data->BufTextLen);
        data->InsertChars(0, sync->text->data(), sync->text->data() + sync->text->size());
        data->CursorPos = data->SelectionStart = data->SelectionEnd = data->BufTextLen;
    }
    return 0;
}

float field_height(const std::string& text) {
    const int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    return static_cast<float>(std::max(lines, min_lines)) * ImGui::GetFontSize() + 2.0f * field_margin.y;
}

void draw_hint(std::string_view hint, ImVec2 field_min) {
    ImGui::GetWindowDrawList()->AddText(ImVec2(field_min.x + field_margin.x, field_min.y + field_margin.y),
                                        faded_hex(palette::hint_text), hint.data(), hint.data() + hint.size());
}

void counter(std::size_t count, float width) {
    const std::string value = std::to_string(count) + "/" + std::to_string(note_limit);
    ImGui::SetCursorPosX(ImGui::GetCursorPosX() + width - text_size(value, text_style::note_counter).x);
    text(value, count > note_limit ? text_style::note_counter.in(palette::alert_text) : text_style::note_counter);
}

}  // namespace

void notes_editor(ViewContext& view, const std::string& key) {
    TavorinApp& app = view.app;
    // The box's inner width, which it sets as the item width; the space available runs on into its right margin.
    const float width = ImGui::CalcItemWidth();
    centered_wrapped_text(view.labels.notes_label, text_style::heading, width);
    gap(6.0f);

    const auto stored = app.notes.find(key);
    std::string working = stored == app.notes.end() ? std::string() : stored->second;

    const ImGuiID id = ImGui::GetID("##note");
    ImGuiStorage* storage = ImGui::GetStateStorage();
    const ImGuiID key_slot = ImGui::GetID("##note_key");
    const ImGuiID resync_slot = ImGui::GetID("##note_resync");
    const int key_hash = static_cast<int>(text_hash(key));
    FieldSync sync{widget_active(id) &&
                       (storage->GetInt(key_slot) != key_hash || storage->GetBool(resync_slot)),
                   &working};
    // A card that begins its fade-in fully transparent is skipped by ImGui: the field, and its replacement of
    // the text, come in the next frame, which must still see the change; the field keeps the keyboard meanwhile.
    if (window_skips_items()) {
        keep_widget_alive(id);
    } else {
        storage->SetInt(key_slot, key_hash);
        storage->SetBool(resync_slot, false);
    }

    bool changed = false;
    {
        const ScopedFont notes_font(font(text_style::field));
        const ScopedStyleVar margin(ImGuiStyleVar_FramePadding, field_margin);
        const ScopedColors sunken(ImGuiCol_FrameBg, palette::vec(palette::sunken_fill));
        const ImVec2 field_min = ImGui::GetCursorScreenPos();
        changed = ImGui::InputTextMultiline("##note", &working, ImVec2(width, field_height(working)),
                                            ImGuiInputTextFlags_CallbackAlways, replace_field_text, &sync);
        accent_border_if_hovered();
        if (sync.replace) forget_text_field_undo(id);
        if (working.empty()) draw_hint(view.labels.notes_placeholder, field_min);
    }

    const std::size_t count = code_point_count(working);
    if (count > note_limit) working = std::string(first_code_points(working, note_limit));
    if (changed) {
        app.set_note(key, working, view.shell.frame_clock());
        // The field still holds the uncut text; a cut or an emptied note is shown from the next frame on.
        const bool field_differs = count > note_limit || (!app.notes.contains(key) && !working.empty());
        storage->SetBool(resync_slot, field_differs);
    }
    gap(4.0f);
    counter(count, width);
}

}  // namespace tavorin
