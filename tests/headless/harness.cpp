/*
 * Finds widgets and colours in a running ImGui context: a window path and label become an id, the
 * id is searched for by moving the pointer and running frames, and colours are read from the
 * vertices of the last rendered frame. It works on ImGui's global context, so a harness must be
 * alive.
 */
#include "harness.h"

namespace tavorin::testing {
namespace {

// Child windows are named "<parent>/<label>_<id>".
ImGuiWindow* find_window(const std::string& path) {
    ImGuiContext& g = *GImGui;
    for (ImGuiWindow* window : g.Windows) {
        const std::string name = window->Name;
        if (name == path) return window;
        // Accepts the id suffix of a child window but not the windows inside it: "a/b" matches
        // "a/b_12", not "a/b_12/c_34".
        if (name.rfind(path + "_", 0) == 0 && name.find('/', path.size()) == std::string::npos) return window;
    }
    return nullptr;
}

}  // namespace

ImGuiID Harness::id_of(const std::string& window_path, const char* label) {
    ImGuiWindow* window = find_window(window_path);
    if (!window) return 0;
    // Seeded with the window's own id, as for a label at the window's top level; a label under
    // PushID hashes differently.
    return ImHashStr(label, 0, window->ID);
}

ImGuiID Harness::hovered_at(ImVec2 pos) {
    mouse_move(pos);
    frame();
    return GImGui->HoveredId;
}

std::optional<ImVec2> Harness::locate(ImGuiID id, ImRect area, float step) {
    ImVec2 sum;
    int hits = 0;
    for (float y = area.Min.y; y <= area.Max.y; y += step) {
        for (float x = area.Min.x; x <= area.Max.x; x += step) {
            if (hovered_at(ImVec2(x, y)) == id) {
                sum = ImVec2(sum.x + x, sum.y + y);
                ++hits;
            }
        }
    }
    if (hits == 0) return std::nullopt;
    return ImVec2(sum.x / hits, sum.y / hits);
}

bool Harness::drew_color(unsigned rgb, int min_alpha, int max_alpha, std::optional<ImRect> within) {
    const ImDrawData* data = ImGui::GetDrawData();
    for (int list = 0; list < data->CmdListsCount; ++list) {
        for (const ImDrawVert& vertex : data->CmdLists[list]->VtxBuffer) {
            // Red is the lowest byte: a packed 0xFF4CB233 reads as 0x33B24C with alpha 255.
            const unsigned r = vertex.col & 0xFF, g = (vertex.col >> 8) & 0xFF, b = (vertex.col >> 16) & 0xFF;
            const int alpha = static_cast<int>(vertex.col >> 24);
            if (within && !within->Contains(vertex.pos)) continue;
            if (((r << 16) | (g << 8) | b) == rgb && alpha >= min_alpha && alpha <= max_alpha) return true;
        }
    }
    return false;
}

}  // namespace tavorin::testing
