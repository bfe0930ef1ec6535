#pragma once
// The one seam onto Dear ImGui's internals and what differs between its versions: what the views need that
// the public API does not offer, in public types. Only src/ui/toolkit* include imgui_internal.h.
#include <cstdint>
#include <string_view>

#include "imgui.h"

namespace tavorin {

// A rectangle on the screen, in points.
struct ScreenRect {
    ImVec2 min;
    ImVec2 max;

    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    ImVec2 size() const { return ImVec2(width(), height()); }
    ImVec2 center() const { return ImVec2((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f); }
    bool contains(ImVec2 point) const {
        return point.x >= min.x && point.y >= min.y && point.x < max.x && point.y < max.y;
    }
};

// The last item's rectangle.
ScreenRect item_rect();
// The current window's inner rectangle (inside its decorations, before its padding).
ScreenRect window_inner_rect();
// Whether the current window draws nothing this frame (collapsed, or fully transparent in a fade-in).
bool window_skips_items();

// Whether the left button, held or just released, moved past the toolkit's drag threshold.
bool pointer_dragged();
// Whether a text field has the keyboard.
bool text_field_has_focus();
// Whether a text field inside the child window that BeginChild(child_label) opens here has the keyboard.
bool text_field_within_has_focus(const char* child_label);
// Whether a widget is held by the pointer (a slider dragged, a button pressed), not the window itself.
bool widget_held();
// Whether the widget of this id is the active one (has the keyboard or the pointer).
bool widget_active(ImGuiID id);
// Keeps the widget of this id active through a frame in which it is not drawn.
void keep_widget_alive(ImGuiID id);
// Gives the text field of this id the keyboard in the next frame, as a click into it would, whichever window has
// the focus (the toolkit's own request goes through its navigation, which a child window can miss).
void activate_text_field(ImGuiID id);
// Forgets the undo history of the text field of this id, so that no undo reaches text it held before.
void forget_text_field_undo(ImGuiID id);
// A stable hash of a text, as the toolkit hashes labels (independent of the id stack).
ImGuiID text_hash(std::string_view text);

// The size in points at which a font draws, and the scale from its baked pixels to those points.
float drawn_font_size(const ImFont& font);
float font_scale(const ImFont& font);
void set_font_scale(ImFont& font, float scale);
// Adds a face from bytes that outlive the atlas: the atlas neither copies nor frees them.
ImFont* add_borrowed_font(ImFontAtlas& atlas, std::string_view data, float pixel_size, const ImFontConfig& config,
                          const ImWchar* ranges);
// The character drawn for those a font lacks.
void set_fallback_character(ImFont& font, ImWchar character);
// The check mark as the toolkit draws it inside a box at `min` of side `side`.
void draw_check_mark(ImDrawList& draw_list, ImVec2 min, ImU32 color, float side);

// A texture handle of the renderer as the toolkit takes it.
ImTextureID texture_id(std::uintptr_t handle);

}  // namespace tavorin
