#include "harness.h"

namespace tavorin::testing {
namespace {

// Child windows are named "<parent>/<label>_<id>".
ImGuiWindow* find_window(const std::string& path) {
    ImGuiContext& g = *GImGui;
    for (ImGuiWindow* window : g.Windows) {
        const std::string name = window->Name;
        if (name == path) return window;
        if (name.rfind(path + "_", 0) == 0 && name.find('/', path.size()) == std::string::npos) return window;
    }
    return nullptr;
}

}  // namespace

ImGuiID Harness::id_of(const std::string& window_path, const char* label) {
    ImGuiWindow* window = find_window(window_path);
    if (!window) return 0;
    return ImHashStr(label, 0, window->ID);
}

ImGuiID Harness::hovered_at(ImVec2 pos) {
    mouse_move(pos);
    frame();
    frame();
    return GImGui->HoveredId;
}

}  // namespace tavorin::testing
