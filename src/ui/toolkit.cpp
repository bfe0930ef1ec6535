/*
 * Reads and adjusts Dear ImGui's internal state on behalf of the views, handing back plain values
 * and public types. Most functions work on the global context or the current window, so they need
 * a live context, and those about the last item or current window answer for the place in the
 * frame where they are called. The text field helpers share the context's active id and its single
 * input text state. The font helpers change the font or atlas they are given.
 */
#include "ui/toolkit.h"

#include "imgui_internal.h"

namespace tavorin {

ScreenRect item_rect() {
    return {ImGui::GetItemRectMin(), ImGui::GetItemRectMax()};
}

ScreenRect window_inner_rect() {
    // The read variant does not mark the window as written to, so asking alone does not make
    // ImGui's implicit window appear.
    const ImGuiWindow* window = ImGui::GetCurrentWindowRead();
    return {window->InnerRect.Min, window->InnerRect.Max};
}

bool window_skips_items() {
    return ImGui::GetCurrentWindowRead()->SkipItems;
}

bool pointer_dragged() {
    return ImGui::IsMouseDragPastThreshold(ImGuiMouseButton_Left);
}

bool text_field_has_focus() {
    const ImGuiContext& g = *GImGui;
    // The input state keeps its id after the field loses the keyboard, so it must match the active
    // id. The zero test covers the start, when both ids are 0.
    return g.ActiveId != 0 && g.ActiveId == g.InputTextState.ID;
}

bool text_field_within_has_focus(const char* child_label) {
    if (!text_field_has_focus()) return false;
    // The label is hashed on the current id stack, so call this where BeginChild is called.
    const ImGuiID child = ImGui::GetID(child_label);
    // Climbs from the active field's window through its parents, so a field nested several
    // children deep still counts.
    for (const ImGuiWindow* window = GImGui->ActiveIdWindow; window; window = window->ParentWindow) {
        if (window->ChildId == child) return true;
    }
    return false;
}

bool widget_held() {
    const ImGuiContext& g = *GImGui;
    // Dragging a window makes its MoveId the active id, which is ruled out here.
    return g.ActiveId != 0 && !(g.ActiveIdWindow && g.ActiveId == g.ActiveIdWindow->MoveId);
}

bool widget_active(ImGuiID id) {
    return id != 0 && GImGui->ActiveId == id;
}

void keep_widget_alive(ImGuiID id) {
    ImGui::KeepAliveID(id);
}

void activate_text_field(ImGuiID id) {
    ImGui::ActivateItemByID(id);
    // Set after the call, because ActivateItemByID resets these flags.
    GImGui->NavNextActivateFlags = ImGuiActivateFlags_PreferInput;
}

void forget_text_field_undo(ImGuiID id) {
    if (ImGuiInputTextState* state = ImGui::GetInputTextState(id)) {
        // Undo records fill the buffer from the bottom and redo records from the top, so 0 and the
        // full counts mean both are empty.
        state->Stb.undostate.undo_point = 0;
        state->Stb.undostate.undo_char_point = 0;
        state->Stb.undostate.redo_point = IMSTB_TEXTEDIT_UNDOSTATECOUNT;
        state->Stb.undostate.redo_char_point = IMSTB_TEXTEDIT_UNDOCHARCOUNT;
    }
}

ImGuiID text_hash(std::string_view text) {
    // ImHashStr takes length 0 to mean a terminated string, and an empty view may have a null
    // pointer, so it gets a literal.
    return text.empty() ? ImHashStr("") : ImHashStr(text.data(), text.size());
}

float drawn_font_size(const ImFont& font) {
    return font.FontSize * font.Scale;
}

float font_scale(const ImFont& font) {
    return font.Scale;
}

void set_font_scale(ImFont& font, float scale) {
    font.Scale = scale;
}

ImFont* add_borrowed_font(ImFontAtlas& atlas, std::string_view data, float pixel_size, const ImFontConfig& config,
                          const ImWchar* ranges) {
    // Marked as the atlas's own, the bytes are not copied for each size; marked back as not its own once added,
    // they are never freed.
    ImFontConfig borrowed = config;
    borrowed.FontDataOwnedByAtlas = true;
    ImFont* added = atlas.AddFontFromMemoryTTF(const_cast<char*>(data.data()), static_cast<int>(data.size()),
                                               pixel_size, &borrowed, ranges);
    // The atlas stored its own copy of the config, so the flag is cleared on that newest entry;
    // changing `borrowed` would not reach it.
    atlas.ConfigData.back().FontDataOwnedByAtlas = false;
    return added;
}

void set_fallback_character(ImFont& font, ImWchar character) {
    font.FallbackChar = character;
}

void draw_check_mark(ImDrawList& draw_list, ImVec2 min, ImU32 color, float side) {
    ImGui::RenderCheckMark(&draw_list, min, color, side);
}

ImTextureID texture_id(std::uintptr_t handle) {
    return reinterpret_cast<ImTextureID>(handle);
}

}  // namespace tavorin
