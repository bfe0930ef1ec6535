#pragma once
// An ImGui context for frames without a window: the program's settings and fonts, the atlas built.
#include "ui/frame.h"
#include "imgui.h"
#include "ui/fonts.h"

namespace tavorin::testing {

// `display` in points; fonts baked for `scale` pixels a point, as on a screen of that display scale.
inline ImGuiContext* create_headless_context(ImVec2 display, float scale = 1.0f) {
    ImGuiContext* context = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    configure_imgui(io);
    io.DisplaySize = display;
    io.DeltaTime = 1.0f / 60.0f;
    load_fonts(*io.Fonts, scale);
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    return context;
}

}  // namespace tavorin::testing
