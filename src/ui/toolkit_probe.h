#pragma once
// What tests and the layout tool read of the toolkit's own state: its windows by path, the item under the
// pointer, the ids of labels, and its rectangle and window types (ImRect, ImGuiWindow). Part of the toolkit
// seam; the program itself never looks.
#include <string>

#include "imgui.h"
#include "imgui_internal.h"

namespace tavorin {

// A window of the current frame; the path names windows by their labels ("##main_area/##card"), child windows
// too. Null when there is none.
ImGuiWindow* find_window_by_path(const std::string& path);
// The id of a widget label inside a window.
ImGuiID label_id(const ImGuiWindow& window, const char* label);
// The widget under the pointer in the last frame.
ImGuiID hovered_widget();
// The widget that has the keyboard (a text field being typed in).
ImGuiID active_widget();

}  // namespace tavorin
