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

void Pointer::entered(bool inside) {
    // While a button is held the window keeps receiving the pointer's moves, so a drag goes on outside.
    if (!inside) position_ = ImVec2(-FLT_MAX, -FLT_MAX);
}

void Pointer::button(int button, bool down) {
    if (button < 0 || button >= ImGuiMouseButton_COUNT) return;
    const auto index = static_cast<std::size_t>(button);
    down_[index] = down;
    if (down) just_pressed_[index] = true;
}

void Pointer::feed(ImGuiIO& io, float scale) {
    for (std::size_t i = 0; i < down_.size(); ++i) {
        io.MouseDown[i] = down_[i] || just_pressed_[i];
        just_pressed_[i] = false;
    }
    io.MousePos = over_window() ? ImVec2(position_.x / scale, position_.y / scale) : position_;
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
