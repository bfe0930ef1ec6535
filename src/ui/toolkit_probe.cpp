/*
 * Looks up ImGui windows and ids in the global context. A path is resolved one label at a time,
 * each level searched under the full name of the window found before it.
 */
#include "ui/toolkit_probe.h"

namespace tavorin {
namespace {

// Child windows are named "<parent's name>/<label>_<id>"; the path names each level by its label.
ImGuiWindow* find_child(const std::string& parent_name, const std::string& label) {
    const std::string path = parent_name.empty() ? label : parent_name + "/" + label;
    for (ImGuiWindow* window : GImGui->Windows) {
        const std::string name = window->Name;
        if (name == path) return window;
        // For label "card" under "main", "main/card_1A2B" matches, while
        // "main/card_1A2B/list_3C4D" is refused because a later slash marks a deeper window.
        if (name.rfind(path + "_", 0) == 0 && name.find('/', path.size()) == std::string::npos) return window;
    }
    return nullptr;
}

}  // namespace

ImGuiWindow* find_window_by_path(const std::string& path) {
    ImGuiWindow* window = nullptr;
    std::string name;
    for (std::size_t start = 0; start <= path.size();) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        window = find_child(name, path.substr(start, end - start));
        if (!window) return nullptr;
        // The real name carries the id suffix, which the names of its children start with, so the
        // next level builds on it rather than on the label.
        name = window->Name;
        start = end + 1;
    }
    return window;
}

ImGuiID label_id(const ImGuiWindow& window, const char* label) {
    // Seeded with the window's own id, so it matches labels used at the window's root, not under a
    // PushID.
    return ImHashStr(label, 0, window.ID);
}

ImGuiID hovered_widget() {
    return GImGui->HoveredId;
}

ImGuiID active_widget() {
    return GImGui->ActiveId;
}

}  // namespace tavorin
