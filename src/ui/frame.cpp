/*
 * Runs one frame: it sets the style, applies the rules that come before drawing, draws either the
 * fullscreen view or the side panel with the main area, and applies the rules that come after.
 * Last, it tells the shell when the next frame is due.
 */
#include "ui/frame.h"

#include <algorithm>
#include <functional>

#include "app/deadlines.h"
#include "app/frame_rules.h"
#include "ui/theme.h"
#include "ui/toolkit.h"
#include "ui/toolkit_deadline.h"
#include "ui/views.h"

namespace tavorin {
namespace {

constexpr float side_panel_width = 240.0f;

// Any mouse button counts here, not just the left. It is read before this frame's widgets are
// submitted.
FrameInput toolkit_input() {
    const ImGuiIO& io = ImGui::GetIO();
    return {text_field_has_focus(), widget_held(), std::ranges::any_of(io.MouseDown, std::identity{}),
            std::ranges::any_of(io.MouseReleased, std::identity{}), io.MouseDelta.x};
}

constexpr ImGuiWindowFlags panel_flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                         ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus |
                                         ImGuiWindowFlags_NoScrollWithMouse;

// Begin reads the padding and fill, so they are popped before draw runs and do not leak into the
// content. ImGui requires End whatever Begin returned.
template <typename Draw>
void panel(const char* name, ImVec2 pos, ImVec2 size, float margin, unsigned fill, Draw draw) {
    ImGui::SetNextWindowPos(pos);
    ImGui::SetNextWindowSize(size);
    {
        const ScopedStyleVar padding(ImGuiStyleVar_WindowPadding, ImVec2(margin, margin));
        const ScopedColors filled(ImGuiCol_WindowBg, palette::vec(fill));
        ImGui::Begin(name, nullptr, panel_flags);
    }
    draw();
    ImGui::End();
}

void draw_views(ViewContext& view) {
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    if (view.app.session_state.fullscreen) {
        panel("##fullscreen", ImVec2(0, 0), display, 20.0f, palette::background, [&] { show_fullscreen(view); });
        return;
    }
    // 240 from a display width of 300 upwards; below that four fifths, so a width of 200 gives 160
    // and leaves 40 for the main area.
    const float side_width = std::min(0.8f * display.x, side_panel_width);
    panel("##side_panel", ImVec2(0, 0), ImVec2(side_width, display.y), 16.0f, palette::sunken_fill, [&] {
        // The separator lies in the panel's margin, outside the clipping of its content.
        ImDrawList* draw_list = ImGui::GetWindowDrawList();
        {
            const ScopedDrawListClip whole_panel(draw_list, ImVec2(0, 0), ImVec2(side_width, display.y), false);
            draw_list->AddRectFilled(ImVec2(side_width - 1.0f, 0), ImVec2(side_width, display.y),
                                     palette::rgb(palette::border));
        }
        show_side_panel(view);
    });
    panel("##main_area", ImVec2(side_width, 0), ImVec2(display.x - side_width, display.y), 24.0f, palette::background,
          [&] { show_main_area(view); });
}

}  // namespace

void configure_imgui(ImGuiIO& io) {
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
}

void frame_update(TavorinApp& app, Shell& shell, Audio& audio) {
    setup_visuals(ImGui::GetStyle());
    const Labels& labels = labels_for(app.settings.ui_language);
    // On false the frame ends here: no view is drawn and no next frame is requested.
    if (!update_before_views(app, shell, toolkit_input(), audio)) return;
    ViewContext view{app, labels, shell, audio};
    draw_views(view);
    update_after_views(app, shell);
    // Read once, after the views and rules have changed what they will, so the deadlines are
    // compared on one clock. With none pending, the shell is asked for nothing.
    const double now = shell.frame_clock();
    const Deadline next = earliest({record_deadline(app, now), audio.read_aloud.next_frame_time(now),
                                    audio.say_it_back.next_frame_time(now), toolkit_deadline(now)});
    if (next) shell.next_frame_by(*next);
}

}  // namespace tavorin
