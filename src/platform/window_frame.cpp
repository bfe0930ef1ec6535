// The loop's frames: the sleep until there is something to do, the start of an ImGui frame from what the events
// left, and the frame presented only when it shows something new.
#include <GLFW/glfw3.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/draw_hash.h"
#include "platform/window.h"

namespace tavorin {

// At rest the loop sleeps here, every thread blocked: in the window system's wait, with a timeout only when the
// frame update named a deadline.
void GlfwShell::wait_for_work() {
    for (;;) {
        // A call before the first frame waits for it: the window shows itself, focused, with that frame.
        if (shown_ && front_wanted_.exchange(false)) come_to_front();
        if (owed_frames_ > 0 || glfwWindowShouldClose(window_)) return;
        if (!deadline_) {
            glfwWaitEvents();
            continue;
        }
        const double left = *deadline_ - glfwGetTime();
        if (left <= 0.0) return;
        glfwWaitEventsTimeout(left);
    }
}

// Without a window manager (X11 without one) the focus is given directly; with one, it may decline and show the
// request for attention instead.
void GlfwShell::come_to_front() {
    if (glfwGetWindowAttrib(window_, GLFW_ICONIFIED)) glfwRestoreWindow(window_);
    glfwShowWindow(window_);
    glfwFocusWindow(window_);
    glfwRequestWindowAttention(window_);
    owed_frames_ = std::max(owed_frames_, frames_after_event);
    repaint_needed_ = true;
}

void GlfwShell::begin_frame() {
    wait_for_work();
    // Never faster than the display, even where the swap does not wait for it.
    const double now = glfwGetTime();
    if (now < next_frame_time_) {
        std::this_thread::sleep_for(std::chrono::duration<double>(next_frame_time_ - now));
    }
    glfwPollEvents();
    deadline_.reset();
    clock_ = glfwGetTime();
    next_frame_time_ = std::max(next_frame_time_ + frame_period_, clock_);
    if (scale_changed_) apply_scale();

    renderer_->new_frame();
    start_imgui_frame();
}

// What ImGui_ImplGlfw_NewFrame does, from what the events left rather than from questions to the window
// system (the backend asks for the sizes, the focus and the pointer every frame, each a round trip on X11, and
// works in window units). ImGui works in logical points; the framebuffer carries the display scale.
void GlfwShell::start_imgui_frame() {
    ImGuiIO& io = ImGui::GetIO();
    const float width = static_cast<float>(window_width_);
    const float height = static_cast<float>(window_height_);
    io.DisplaySize = ImVec2(width / scale_, height / scale_);
    if (width > 0.0f && height > 0.0f) {
        io.DisplayFramebufferScale = ImVec2(static_cast<float>(framebuffer_width_) / width * scale_,
                                            static_cast<float>(framebuffer_height_) / height * scale_);
    }
    io.DeltaTime = last_frame_clock_ > 0.0 ? static_cast<float>(clock_ - last_frame_clock_) : 1.0f / 60.0f;
    last_frame_clock_ = clock_;
    ImGui::NewFrame();
}

void GlfwShell::end_frame() {
    ImGui::Render();
    pointer_.show_cursor(ImGui::GetMouseCursor());
    keyboard_.end_frame();
    if (owed_frames_ > 0) --owed_frames_;
    // Nothing is seen while minimised; restoring asks for a repaint. (Told by the window system rather than
    // asked every frame: asking is a round trip to the X server.)
    if (iconified_) return;
    const std::uint64_t fingerprint = draw_data_hash(*ImGui::GetDrawData());
    if (fingerprint == presented_ && !repaint_needed_) return;
    present();
    presented_ = fingerprint;
    repaint_needed_ = false;
    owed_frames_ = std::max(owed_frames_, 1);  // to see that the picture has settled
}

void GlfwShell::present() {
    renderer_->draw(*ImGui::GetDrawData(), framebuffer_width_, framebuffer_height_);
    if (!shown_) glfwShowWindow(window_);
    shown_ = true;
    glfwSwapBuffers(window_);
}

}  // namespace tavorin
