#include <algorithm>
#include <optional>

#include "core/notes.h"
#include "core/text.h"
#include "imgui.h"
#include "imgui_stdlib.h"
#include "ui/scoped.h"
#include "ui/theme.h"
#include "ui/toolkit.h"
#include "ui/views.h"

namespace tavorin {
namespace {

constexpr int min_lines = 5;
const ImVec2 field_margin{10.0f, 8.0f};
// Between the line of notes not saved yet and the counter, when both share the row under the field.
constexpr float status_gap = 12.0f;

// While the field has the focus it keeps its own copy of the text. When the text it should show changes under it
// (another card, an emptied note, an edit the record refused), that copy is replaced, so it can never write one
// note into another. Characters typed or pasted go in only while the note has room for them (`note_room`), counted
// from what the field kept around them as the last frame left it: so the field never holds more than the limit
// allows, and what was already written is never cut.
struct FieldSync {
    bool replace = false;
    const std::string* text = nullptr;
    std::size_t kept = 0;      // the field's characters less its selection, which the first one let in replaces
    std::size_t let_in = 0;    // characters let in this frame
    bool refused = false;      // a character did not fit
    std::optional<std::size_t> kept_after;  // as this frame leaves the field, while it has the keyboard
};

std::size_t kept_around_insertion(std::string_view text, int selection_start, int selection_end) {
    const auto [from, to] = std::minmax(selection_start, selection_end);
    return code_point_count(text) -
           code_point_count(text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from)));
}

int field_callback(ImGuiInputTextCallbackData* data) {
    auto* sync = static_cast<FieldSync*>(data->UserData);
    if (data->EventFlag == ImGuiInputTextFlags_CallbackCharFilter) {
        if (sync->let_in < note_room(sync->kept)) {
            ++sync->let_in;
            return 0;
        }
        sync->refused = true;
        return 1;
    }
    if (sync->replace) {
        data->DeleteChars(0, data->BufTextLen);
        data->InsertChars(0, sync->text->data(), sync->text->data() + sync->text->size());
        data->CursorPos = data->SelectionStart = data->SelectionEnd = data->BufTextLen;
    }
    sync->kept_after = kept_around_insertion(std::string_view(data->Buf, static_cast<std::size_t>(data->BufTextLen)),
                                             data->SelectionStart, data->SelectionEnd);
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

// The counter at the right under the field, red when told; left of it the line of notes not saved yet, or on the
// lines below when the row has no room for it.
void counter_row(std::size_t count, bool alert, const std::optional<std::string>& not_saved, float width) {
    const std::string value = std::to_string(count) + "/" + std::to_string(note_limit);
    const TextStyle alert_style = text_style::note_counter.in(palette::alert_text);
    const float left = ImGui::GetCursorPosX();
    const float value_width = text_size(value, text_style::note_counter).x;
    const bool beside = not_saved && text_size(*not_saved, alert_style).x + status_gap + value_width <= width;
    if (beside) {
        // The line first, then the counter back on its row: each text is an item, so the row ends where they do.
        const float row_top = ImGui::GetCursorPosY();
        text(*not_saved, alert_style);
        ImGui::SetCursorPosY(row_top);
    }
    ImGui::SetCursorPosX(left + width - value_width);
    text(value, alert ? alert_style : text_style::note_counter);
    if (!not_saved || beside) return;
    ImGui::SetCursorPosX(left);
    const ScopedTextWrapPos wrap(left + width);
    text(*not_saved, alert_style);
}

}  // namespace

void notes_editor(ViewContext& view, const std::string& key) {
    TavorinApp& app = view.app;
    const double now = view.shell.frame_clock();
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
    const ImGuiID kept_slot = ImGui::GetID("##note_kept");
    const int key_hash = static_cast<int>(text_hash(key));
    const int kept = storage->GetInt(kept_slot, -1);
    FieldSync sync{.replace = widget_active(id) &&
                              (storage->GetInt(key_slot) != key_hash || storage->GetBool(resync_slot)),
                   .text = &working,
                   .kept = kept >= 0 ? static_cast<std::size_t>(kept) : code_point_count(working),
                   .let_in = 0,
                   .refused = false,
                   .kept_after = std::nullopt};
    // A card that begins its fade-in fully transparent is skipped by ImGui: the field, and its replacement of
    // the text, come in the next frame, which must still see the change; the field keeps the keyboard meanwhile.
    const bool skipped = window_skips_items();
    if (skipped) {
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
                                            ImGuiInputTextFlags_CallbackAlways | ImGuiInputTextFlags_CallbackCharFilter,
                                            field_callback, &sync);
        accent_border_if_hovered();
        if (sync.replace) forget_text_field_undo(id);
        if (working.empty()) draw_hint(view.labels.notes_placeholder, field_min);
    }
    if (!skipped) storage->SetInt(kept_slot, sync.kept_after ? static_cast<int>(*sync.kept_after) : -1);

    if (sync.refused) app.note_text_refused(now);
    if (changed) {
        const bool taken = app.set_note(key, working, now);
        if (!taken) working = stored == app.notes.end() ? std::string() : stored->second;
        // The field still holds the refused text, or the white space of an emptied note, until the next frame.
        storage->SetBool(resync_slot, !taken || (!app.notes.contains(key) && !working.empty()));
    }
    gap(4.0f);
    const std::size_t count = code_point_count(working);
    const std::optional<SaveProblem> problem = app.notes_store.problem();
    counter_row(count, count > note_limit || app.note_limit_shown(now),
                problem ? std::optional(not_saved_text(view.labels, *problem)) : std::nullopt, width);
}

}  // namespace tavorin
