#include "platform/window.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <chrono>
#include <utility>
#include <cmath>
#include <thread>

#include "backends/imgui_impl_glfw.h"
#include "backends/imgui_impl_opengl3.h"
#include "imgui.h"

namespace tavorin {
namespace {

std::string last_glfw_error;

void remember_error(int, const char* description) {
    last_glfw_error = description ? description : "unknown window system error";
}

std::optional<AppKey> app_key(int key) {
    switch (key) {
        case GLFW_KEY_ESCAPE: return AppKey::Escape;
        case GLFW_KEY_LEFT: return AppKey::Left;
        case GLFW_KEY_RIGHT: return AppKey::Right;
        case GLFW_KEY_S: return AppKey::S;
        default: return std::nullopt;
    }
}

double monitor_period(GLFWmonitor* monitor) {
    const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
    const int rate = mode && mode->refreshRate > 0 ? mode->refreshRate : 60;
    return 1.0 / rate;
}

}  // namespace

std::optional<GlfwShell*> GlfwShell::open(const WindowOptions& options, std::string& error) {
    glfwSetErrorCallback(remember_error);
    if (!glfwInit()) {
        error = last_glfw_error;
        return std::nullopt;
    }
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
    GLFWwindow* window = glfwCreateWindow(options.width, options.height, options.title, nullptr, nullptr);
    if (!window) {
        error = last_glfw_error;
        glfwTerminate();
        return std::nullopt;
    }
    auto* shell = new GlfwShell(window);
    float scale_y = 1.0f;
    glfwGetWindowContentScale(window, &shell->scale_, &scale_y);
    if (shell->scale_ <= 0.0f) shell->scale_ = 1.0f;
    glfwSetWindowSizeLimits(window, static_cast<int>(std::lround(options.min_width * shell->scale_)),
                            static_cast<int>(std::lround(options.min_height * shell->scale_)), GLFW_DONT_CARE,
                            GLFW_DONT_CARE);
    GLFWimage icon{options.icon_width, options.icon_height, const_cast<unsigned char*>(options.icon_rgba.data())};
    glfwSetWindowIcon(window, 1, &icon);
    glfwMakeContextCurrent(window);
    glfwSwapInterval(1);
    shell->frame_period_ = monitor_period(glfwGetPrimaryMonitor());

    glfwSetWindowUserPointer(window, shell);
    ImGui::CreateContext();
    ImGui_ImplGlfw_InitForOpenGL(window, true);
    // Keys and characters go through our callbacks: the program's own keys are read from every press,
    // and ImGui gets the events in order, a frame at a time.
    glfwSetKeyCallback(window, on_key);
    glfwSetCharCallback(window, on_char);
    ImGui_ImplOpenGL3_Init("#version 130");
    return shell;
}

GlfwShell::GlfwShell(GLFWwindow* window) : window_(window) {}

GlfwShell::~GlfwShell() {
    textures_.reset();
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplGlfw_Shutdown();
    ImGui::DestroyContext();
    glfwDestroyWindow(window_);
    glfwTerminate();
}

void GlfwShell::on_key(GLFWwindow* window, int key, int scancode, int action, int mods) {
    auto* shell = static_cast<GlfwShell*>(glfwGetWindowUserPointer(window));
    if (action != GLFW_RELEASE) {
        if (const auto pressed = app_key(key)) shell->pressed_[static_cast<std::size_t>(*pressed)] = true;
    }
    shell->input_queue_.push_back({true, key, scancode, action, mods, 0});
}

void GlfwShell::on_char(GLFWwindow* window, unsigned codepoint) {
    auto* shell = static_cast<GlfwShell*>(glfwGetWindowUserPointer(window));
    shell->input_queue_.push_back({false, 0, 0, 0, 0, codepoint});
}

void GlfwShell::feed_imgui_input() {
    std::vector<int> went_down;
    std::size_t fed = 0;
    for (; fed < input_queue_.size(); ++fed) {
        const InputEvent& event = input_queue_[fed];
        if (!event.is_key) {
            ImGui_ImplGlfw_CharCallback(window_, event.codepoint);
            continue;
        }
        if (event.action == GLFW_RELEASE &&
            std::find(went_down.begin(), went_down.end(), event.key) != went_down.end()) {
            break;  // the rest waits for the next frame
        }
        if (event.action == GLFW_PRESS) went_down.push_back(event.key);
        ImGui_ImplGlfw_KeyCallback(window_, event.key, event.scancode, event.action, event.mods);
    }
    input_queue_.erase(input_queue_.begin(), input_queue_.begin() + static_cast<std::ptrdiff_t>(fed));
}

bool GlfwShell::key_pressed(AppKey key) const {
    return pressed_[static_cast<std::size_t>(key)];
}

void GlfwShell::set_fullscreen(bool on) {
    if (on == (glfwGetWindowMonitor(window_) != nullptr)) return;
    if (on) {
        glfwGetWindowPos(window_, &windowed_[0], &windowed_[1]);
        glfwGetWindowSize(window_, &windowed_[2], &windowed_[3]);
        GLFWmonitor* monitor = glfwGetPrimaryMonitor();
        const GLFWvidmode* mode = glfwGetVideoMode(monitor);
        glfwSetWindowMonitor(window_, monitor, 0, 0, mode->width, mode->height, mode->refreshRate);
    } else {
        glfwSetWindowMonitor(window_, nullptr, windowed_[0], windowed_[1], windowed_[2], windowed_[3], 0);
    }
}

ImTextureID GlfwShell::image_texture(const EmbeddedImage& image, ImVec2 size) {
    return textures_->texture(image, size, scale_);
}

bool GlfwShell::should_close() const {
    return glfwWindowShouldClose(window_);
}

void GlfwShell::begin_frame() {
    // Never faster than the display, even where the swap does not wait for it.
    const double now = glfwGetTime();
    if (now < next_frame_time_) {
        std::this_thread::sleep_for(std::chrono::duration<double>(next_frame_time_ - now));
    }
    if (next_frame_requested_) {
        glfwPollEvents();
    } else {
        glfwWaitEvents();
    }
    next_frame_requested_ = false;
    feed_imgui_input();
    clock_ = glfwGetTime();
    next_frame_time_ = std::max(next_frame_time_ + frame_period_, clock_);

    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplGlfw_NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    // Modifiers as the fed key events have them, not as the keyboard is now (Ctrl+A tapped quickly).
    io.KeyCtrl = io.KeysDown[GLFW_KEY_LEFT_CONTROL] || io.KeysDown[GLFW_KEY_RIGHT_CONTROL];
    io.KeyShift = io.KeysDown[GLFW_KEY_LEFT_SHIFT] || io.KeysDown[GLFW_KEY_RIGHT_SHIFT];
    io.KeyAlt = io.KeysDown[GLFW_KEY_LEFT_ALT] || io.KeysDown[GLFW_KEY_RIGHT_ALT];
    io.KeySuper = io.KeysDown[GLFW_KEY_LEFT_SUPER] || io.KeysDown[GLFW_KEY_RIGHT_SUPER];
    // ImGui works in logical points; the framebuffer carries the display scale.
    io.DisplaySize = ImVec2(io.DisplaySize.x / scale_, io.DisplaySize.y / scale_);
    io.DisplayFramebufferScale = ImVec2(io.DisplayFramebufferScale.x * scale_, io.DisplayFramebufferScale.y * scale_);
    if (io.MousePos.x > -FLT_MAX) io.MousePos = ImVec2(io.MousePos.x / scale_, io.MousePos.y / scale_);
    ImGui::NewFrame();
}

void GlfwShell::end_frame() {
    ImGui::Render();
    int width = 0;
    int height = 0;
    glfwGetFramebufferSize(window_, &width, &height);
    glViewport(0, 0, width, height);
    glClearColor(0x0D / 255.0f, 0x0D / 255.0f, 0x12 / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    glfwSwapBuffers(window_);
    pressed_ = {};
}

}  // namespace tavorin
