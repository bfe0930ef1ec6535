/*
 * Runs one frame: input first, then the card's clock and the automatic step, then drawing, saving
 * and the request for the next frame. Each stage works on the app record as the earlier ones left
 * it. Text focus keeps both keys and swipes from moving the cards, and a held widget keeps swipes
 * from doing so.
 */
#include "app/frame.h"

#include <algorithm>

#include "app/deadlines.h"
#include "imgui_internal.h"
#include "ui/theme.h"
#include "ui/toolkit_deadline.h"
#include "ui/views.h"

namespace tavorin {
namespace {

constexpr float swipe_threshold = 80.0f;
constexpr float side_panel_width = 240.0f;

void handle_keys(TavorinApp& app, const Shell& shell) {
    if (text_field_has_focus()) return;
    if (shell.key_pressed(AppKey::Left)) app.select_previous();
    if (shell.key_pressed(AppKey::Right)) app.select_next();
    if (shell.key_pressed(AppKey::S)) app.shuffle_filtered();
}

bool any_mouse(const bool (&buttons)[ImGuiMouseButton_COUNT]) {
    return std::any_of(std::begin(buttons), std::end(buttons), [](bool b) { return b; });
}

// A widget held by the pointer (a slider being dragged, a button pressed): the drag is its own.
bool widget_held() {
    const ImGuiContext& g = *GImGui;
    // A press on a window's empty area makes its MoveId the active id; that is no widget, so a
    // swipe may start there.
    return g.ActiveId != 0 && !(g.ActiveIdWindow && g.ActiveId == g.ActiveIdWindow->MoveId);
}

// Movement adds up while a button is down and is judged in the frame of its release: -30, -30 and
// -25 make -85, past -80, so the next card comes. Exactly 80 either way moves nothing.
void handle_swipe(TavorinApp& app) {
    const ImGuiIO& io = ImGui::GetIO();
    if (text_field_has_focus() || widget_held()) {
        app.swipe_distance = 0.0f;
    } else if (any_mouse(io.MouseDown)) {
        app.swipe_distance += io.MouseDelta.x;
    } else if (!any_mouse(io.MouseReleased)) {
        app.swipe_distance = 0.0f;
    } else {
        const float distance = std::exchange(app.swipe_distance, 0.0f);
        if (app.filtered.empty()) return;
        if (distance < -swipe_threshold) {
            app.select_next();
        } else if (distance > swipe_threshold) {
            app.select_previous();
        }
    }
}

void flush_notes_when_still(TavorinApp& app, double now) {
    // This is the comparison first_clock_reaching solves, so a frame woken at that time does
    // flush.
    if (app.notes_store.unflushed() && now - app.note_edit_time >= note_flush_delay) app.notes_store.flush();
}

// The empty check also guards the remainder below. The clock restarts at now, so a late frame
// makes one step without catching up: with interval 5 and the last step at 10, a frame at 23 puts
// the next step at 28.
void auto_advance(TavorinApp& app, double now) {
    if (!app.auto_scroll || app.filtered.empty()) return;
    if (now - app.last_advance_time >= static_cast<double>(app.auto_scroll_interval)) {
        app.current_index = (app.current_index + 1) % app.filtered.size();
        app.last_advance_time = now;
    }
}

constexpr ImGuiWindowFlags panel_flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                         ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus |
                                         ImGuiWindowFlags_NoScrollWithMouse;

template <typename Draw>
void panel(const char* name, ImVec2 pos, ImVec2 size, float margin, unsigned fill, Draw draw) {
    ImGui::SetNextWindowPos(pos);
    ImGui::SetNextWindowSize(size);
    {
        // Begin reads the padding and the fill; ending their scope right after it keeps them from
        // windows opened inside draw.
        const ScopedStyleVar padding(ImGuiStyleVar_WindowPadding, ImVec2(margin, margin));
        const ScopedColors filled(ImGuiCol_WindowBg, palette::vec(fill));
        ImGui::Begin(name, nullptr, panel_flags);
    }
    draw();
    ImGui::End();
}

void draw_views(ViewContext& view) {
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    if (view.app.fullscreen) {
        panel("##fullscreen", ImVec2(0, 0), display, 20.0f, palette::background, [&] { show_fullscreen(view); });
        return;
    }
    // A narrow display still leaves room for the main area: 250 wide gives a panel of 200, and
    // from 300 up it stays at 240.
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
    // Escape belongs to the frame update: in a text field it would otherwise undo the typing.
    io.KeyMap[ImGuiKey_Escape] = -1;
}

bool text_field_has_focus() {
    const ImGuiContext& g = *GImGui;
    // InputTextState keeps the last field's id after the focus leaves, so it counts only while it
    // is also the active id. The test against 0 covers the time before a field was used.
    return g.ActiveId != 0 && g.ActiveId == g.InputTextState.ID;
}

void frame_update(TavorinApp& app, Shell& shell) {
    setup_visuals(ImGui::GetStyle());
    const Labels& labels = labels_for(app.ui_language);

    if (app.fullscreen && shell.key_pressed(AppKey::Escape)) {
        app.fullscreen = false;
        shell.set_fullscreen(false);
        return;
    }
    handle_keys(app, shell);
    handle_swipe(app);

    const double now = shell.frame_clock();
    // Checked after the input and before the automatic step: a card chosen by key fades in from
    // this frame, while one brought by auto_advance is noticed in the next, which record_deadline
    // asks for at once.
    if (app.current_index != app.shown_index) {
        app.card_shown_time = now;
        app.shown_index = app.current_index;
    }
    auto_advance(app, now);

    ViewContext view{app, labels, shell};
    draw_views(view);

    app.write_settings_if_changed();
    flush_notes_when_still(app, now);
    if (const Deadline next = earliest({record_deadline(app, now), toolkit_deadline(now)})) shell.next_frame_by(*next);
}

}  // namespace tavorin
