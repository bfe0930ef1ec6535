#include "platform/pointer.h"

#include <GLFW/glfw3.h>

namespace tavorin {
namespace {

// GLFW 3.3's standard shapes; the others fall back to the arrow.
int standard_shape(ImGuiMouseCursor cursor) {
    switch (cursor) {
        case ImGuiMouseCursor_TextInput: return GLFW_IBEAM_CURSOR;
        case ImGuiMouseCursor_ResizeNS: return GLFW_VRESIZE_CURSOR;
        case ImGuiMouseCursor_ResizeEW: return GLFW_HRESIZE_CURSOR;
        case ImGuiMouseCursor_Hand: return GLFW_HAND_CURSOR;
        default: return GLFW_ARROW_CURSOR;
    }
}

}  // namespace

void Pointer::moved(double x, double y, float scale) {
    over_window_ = true;
    ImGui::GetIO().AddMousePosEvent(static_cast<float>(x) / scale, static_cast<float>(y) / scale);
}

void Pointer::entered(bool inside) {
    // While a button is held the window keeps receiving the pointer's moves, so a drag goes on outside.
    if (inside) return;
    over_window_ = false;
    ImGui::GetIO().AddMousePosEvent(-FLT_MAX, -FLT_MAX);
}

void Pointer::button(int button, bool down) {
    if (button < 0 || button >= ImGuiMouseButton_COUNT) return;
    ImGui::GetIO().AddMouseButtonEvent(button, down);
}

void Pointer::show_cursor(ImGuiMouseCursor cursor) {
    if (cursor == shown_cursor_) return;
    shown_cursor_ = cursor;
    if (cursor == ImGuiMouseCursor_None) {
        glfwSetInputMode(window_, GLFW_CURSOR, GLFW_CURSOR_HIDDEN);
        return;
    }
    glfwSetCursor(window_, cursor_for(cursor));
    glfwSetInputMode(window_, GLFW_CURSOR, GLFW_CURSOR_NORMAL);
}

// Null is the window's default arrow.
GLFWcursor* Pointer::cursor_for(ImGuiMouseCursor cursor) {
    const int shape = standard_shape(cursor);
    if (shape == GLFW_ARROW_CURSOR) return nullptr;
    GLFWcursor*& made = cursors_[static_cast<std::size_t>(cursor)];
    if (!made) made = glfwCreateStandardCursor(shape);
    return made;
}

}  // namespace tavorin
