// The window system's events, kept for the next frame; each one wakes the loop.
#include <GLFW/glfw3.h>

#include <algorithm>

#include "backends/imgui_impl_glfw.h"
#include "platform/window.h"

namespace tavorin {

GlfwShell* GlfwShell::of(GLFWwindow* window) {
    // listen_to_events stores the pointer before it registers the callbacks, so each of them finds
    // its shell here.
    return static_cast<GlfwShell*>(glfwGetWindowUserPointer(window));
}

GlfwShell* GlfwShell::woken(GLFWwindow* window) {
    GlfwShell* shell = of(window);
    // The larger of the two, not a sum: ten events in one poll still owe two frames, and end_frame
    // pays off one at a time.
    shell->owed_frames_ = std::max(shell->owed_frames_, frames_after_event);
    return shell;
}

void GlfwShell::on_key(GLFWwindow* window, int key, int scancode, int action, int mods) {
    woken(window)->keyboard_.key(key, scancode, action, mods);
}

void GlfwShell::on_char(GLFWwindow* window, unsigned codepoint) {
    woken(window)->keyboard_.character(codepoint);
}

void GlfwShell::on_scroll(GLFWwindow* window, double x, double y) {
    // The ImGui backend was started without installing its own callbacks, so scroll and focus
    // reach it only by being passed on.
    woken(window);
    ImGui_ImplGlfw_ScrollCallback(window, x, y);
}

void GlfwShell::on_focus(GLFWwindow* window, int focused) {
    woken(window);
    ImGui_ImplGlfw_WindowFocusCallback(window, focused);
}

void GlfwShell::on_content_scale(GLFWwindow* window, float x, float) {
    GlfwShell* shell = woken(window);
    // Sizes are divided by the scale, so zero must never be stored.
    if (x <= 0.0f || x == shell->scale_) return;
    shell->scale_ = x;
    // The fonts are baked later, by begin_frame after its poll: several changes in one poll cost
    // one baking, for the last scale.
    shell->scale_changed_ = true;
}

void GlfwShell::on_repaint_needed(GLFWwindow* window) {
    woken(window)->repaint_needed_ = true;
}

void GlfwShell::on_resize(GLFWwindow* window, int width, int height) {
    GlfwShell* shell = woken(window);
    shell->framebuffer_width_ = width;
    shell->framebuffer_height_ = height;
    // An unchanged fingerprint would otherwise let end_frame skip presenting at the new size.
    on_repaint_needed(window);
}

void GlfwShell::on_window_size(GLFWwindow* window, int width, int height) {
    GlfwShell* shell = woken(window);
    // In window units; start_imgui_frame turns them into points, so 1200 at scale 1.5 becomes 800.
    shell->window_width_ = width;
    shell->window_height_ = height;
}

void GlfwShell::on_iconify(GLFWwindow* window, int iconified) {
    woken(window)->iconified_ = iconified == GLFW_TRUE;
    // end_frame returns before clearing this flag while minimised, so the request lasts until the
    // window is restored.
    on_repaint_needed(window);
}

void GlfwShell::on_cursor_pos(GLFWwindow* window, double x, double y) {
    GlfwShell* shell = woken(window);
    shell->pointer_.moved(x, y, shell->scale_);
}

void GlfwShell::on_window_pos(GLFWwindow* window, int, int) {
    GlfwShell* shell = woken(window);
    if (shell->pointer_.over_window()) shell->ask_cursor_position();
}

void GlfwShell::on_cursor_enter(GLFWwindow* window, int entered) {
    woken(window)->pointer_.entered(entered == GLFW_TRUE);
}

void GlfwShell::on_mouse_button(GLFWwindow* window, int button, int action, int) {
    GlfwShell* shell = woken(window);
    // The position is updated before the button, so that the press is recorded where the pointer
    // is now.
    if (action == GLFW_PRESS) shell->ask_cursor_position();
    shell->pointer_.button(button, action == GLFW_PRESS);
}

// Asked only where motion events may not tell: a window that moves under a still pointer (going fullscreen)
// gets none, and a click must land where the window system says the pointer is.
void GlfwShell::ask_cursor_position() {
    double x = 0.0;
    double y = 0.0;
    glfwGetCursorPos(window_, &x, &y);
    pointer_.moved(x, y, scale_);
}

}  // namespace tavorin
