#pragma once
// The mouse as ImGui sees it, kept from the window system's events rather than asked for every frame:
// on X11 each question (where is the pointer, which cursor is shown) is a round trip to the server,
// which at 60 frames a second is most of what an idle window costs.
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

    // Window coordinates, in the window system's units.
    void moved(double x, double y) { position_ = ImVec2(static_cast<float>(x), static_cast<float>(y)); }
    void entered(bool inside);
    void button(int button, bool down);
    bool over_window() const { return position_.x > -FLT_MAX; }

    // Position (in points: window units divided by `scale`) and buttons for the frame about to start. A
    // button pressed and released between two frames is held down for one, so quick clicks count.
    void feed(ImGuiIO& io, float scale);
    // The cursor shape ImGui asks for; the window system hears of it only when it changes.
    void show_cursor(ImGuiMouseCursor cursor);

private:
    GLFWcursor* cursor_for(ImGuiMouseCursor cursor);

    GLFWwindow* window_;
    ImVec2 position_{-FLT_MAX, -FLT_MAX};
    std::array<bool, ImGuiMouseButton_COUNT> down_{};
    std::array<bool, ImGuiMouseButton_COUNT> just_pressed_{};
    std::array<GLFWcursor*, ImGuiMouseCursor_COUNT> cursors_{};
    std::optional<ImGuiMouseCursor> shown_cursor_;
};

}  // namespace tavorin
