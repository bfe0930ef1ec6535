/*
 * Tells headless tests where a widget lies and what the latest frame drew. A window path and label
 * give an ImGui id, and a sweep of the pointer finds the points where that id is hovered. Colours
 * are read from ImGui's draw data, which is there only once a frame has been rendered and is
 * replaced by the next, so read them before sweeping.
 */
#include "support/harness.h"

#include <cstdlib>
#include <fstream>

#include "platform/draw_hash.h"

namespace tavorin::testing {

void Harness::log_frame_hash() {
    // Read once, on the first call; later changes to the variable have no effect.
    static const char* const file = std::getenv("TAVORIN_FRAME_HASHES");
    if (file == nullptr) return;
    std::ofstream(file, std::ios::app) << std::hex << draw_data_hash(*ImGui::GetDrawData()) << '\n';
}

ImGuiID Harness::id_of(const std::string& window_path, const char* label) {
    const ImGuiWindow* window = find_window_by_path(window_path);
    // 0 is also ImGui's value for no widget.
    return window ? label_id(*window, label) : 0;
}

ImGuiID Harness::hovered_at(ImVec2 pos) {
    mouse_move(pos);
    frame();
    return hovered_widget();
}

// Returns the mean of the hits: x at 4 and 8 gives 6. Each point costs a frame, and a widget
// smaller than the step can be missed. The pointer stays at the last point.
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

const ImGuiWindow* Harness::drawn_window(const std::string& path) {
    const ImGuiWindow* window = find_window_by_path(path);
    return window && window->Active ? window : nullptr;
}

std::optional<ImRect> Harness::drawn_bounds(unsigned rgb, ImRect within) {
    std::optional<ImRect> bounds;
    const ImDrawData* data = ImGui::GetDrawData();
    for (int list = 0; list < data->CmdListsCount; ++list) {
        const ImDrawList& draw_list = *data->CmdLists[list];
        for (const ImDrawCmd& command : draw_list.CmdBuffer) {
            // What one command draws shows only inside its clip rectangle.
            std::optional<ImRect> drawn;
            for (unsigned i = 0; i < command.ElemCount; ++i) {
                const ImDrawVert& vertex =
                    draw_list.VtxBuffer[command.VtxOffset + draw_list.IdxBuffer[command.IdxOffset + i]];
                const bool opaque = (vertex.col >> 24) == 0xFF;
                if (rgb_of(vertex.col) != rgb || !opaque || !within.Contains(vertex.pos)) continue;
                // Starting from a vertex keeps the origin out of the bounds.
                if (!drawn) drawn = ImRect(vertex.pos, vertex.pos);
                drawn->Add(vertex.pos);
            }
            if (!drawn) continue;
            // Clipping 10 to 15 against 20 to 30 leaves 20 to 20, which has no width and is
            // skipped.
            drawn->ClipWithFull(ImRect(command.ClipRect));
            if (drawn->GetWidth() <= 0.0f || drawn->GetHeight() <= 0.0f) continue;
            if (!bounds) bounds = *drawn;
            bounds->Add(*drawn);
        }
    }
    return bounds;
}

// Looks at vertices without their clip rectangles, so colour that is clipped away counts too. Both
// alpha limits are inclusive.
bool Harness::drew_color(unsigned rgb, int min_alpha, int max_alpha, std::optional<ImRect> within) {
    const ImDrawData* data = ImGui::GetDrawData();
    for (int list = 0; list < data->CmdListsCount; ++list) {
        for (const ImDrawVert& vertex : data->CmdLists[list]->VtxBuffer) {
            const int alpha = static_cast<int>(vertex.col >> 24);
            if (within && !within->Contains(vertex.pos)) continue;
            if (rgb_of(vertex.col) == rgb && alpha >= min_alpha && alpha <= max_alpha) return true;
        }
    }
    return false;
}

}  // namespace tavorin::testing
