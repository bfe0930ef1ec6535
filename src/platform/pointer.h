#pragma once
// The mouse as ImGui sees it, handed over as events when the window system tells of them rather than asked for
// every frame: on X11 each question (where is the pointer, which cursor is shown) is a round trip to the
// server, which at 60 frames a second is most of what an idle window costs.
#include <array>
#include <optional>

#include "imgui.h"

struct GLFWwindow;
struct GLFWcursor;

namespace tavorin {

class Pointer {
public:
    // The cursors it makes live until glfwTerminate, which frees them.
    explicit Pointer(GLFWwindow* window) : window_(window) {}

    // Window coordinates, in the window system's units; ImGui hears them in points (divided by `scale`).
    void moved(double x, double y, float scale);
    void entered(bool inside);
    // ImGui gives a press and release within one frame to two frames itself, so quick clicks count.
    void button(int button, bool down);
    bool over_window() const { return over_window_; }

    // The cursor shape ImGui asks for; the window system hears of it only when it changes.
    void show_cursor(ImGuiMouseCursor cursor);

private:
    GLFWcursor* cursor_for(ImGuiMouseCursor cursor);

    GLFWwindow* window_;
    bool over_window_ = false;
    std::array<GLFWcursor*, ImGuiMouseCursor_COUNT> cursors_{};
    std::optional<ImGuiMouseCursor> shown_cursor_;
};

}  // namespace tavorin
