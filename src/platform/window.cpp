#include "platform/window.h"

#include <GLFW/glfw3.h>

#include <cmath>
#include <future>
#include <utility>

#include "backends/imgui_impl_glfw.h"
#include "platform/window_system.h"

namespace tavorin {
namespace {

std::string last_glfw_error;

void remember_error(int, const char* description) {
    last_glfw_error = description ? description : "unknown window system error";
}

float primary_monitor_scale() {
    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    float x = 1.0f;
    float y = 1.0f;
    if (monitor) glfwGetMonitorContentScale(monitor, &x, &y);
    return x > 0.0f ? x : 1.0f;
}

double monitor_period(GLFWmonitor* monitor) {
    const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
    const int rate = mode && mode->refreshRate > 0 ? mode->refreshRate : 60;
    return 1.0 / rate;
}

// Baking the fonts takes about as long as opening the window and its GL context: it is done meanwhile, on a
// thread of its own.
std::future<std::unique_ptr<ImFontAtlas>> bake_meanwhile(const GlfwShell::FontBaker& bake_fonts, float scale) {
    return std::async(std::launch::async, [bake_fonts, scale] {
        auto atlas = std::make_unique<ImFontAtlas>();
        bake_fonts(*atlas, scale);
        return atlas;
    });
}

// A GL 3.0 window, shown with its first drawn frame, never blank.
GLFWwindow* create_hidden_window(const WindowOptions& options) {
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    // ImGui draws flat, with blending and scissors only: a depth and stencil buffer would be four bytes a
    // pixel that nothing uses (a software renderer keeps it in the program's own memory).
    glfwWindowHint(GLFW_DEPTH_BITS, 0);
    glfwWindowHint(GLFW_STENCIL_BITS, 0);
    // The window's class and app id, by which desktops find its desktop entry and icon.
    glfwWindowHintString(GLFW_X11_CLASS_NAME, options.title);
    glfwWindowHintString(GLFW_X11_INSTANCE_NAME, options.title);
#if defined(GLFW_WAYLAND_APP_ID)
    glfwWindowHintString(GLFW_WAYLAND_APP_ID, options.app_id);
#endif
    return glfwCreateWindow(options.width, options.height, options.title, nullptr, nullptr);
}

}  // namespace

std::unique_ptr<GlfwShell> GlfwShell::open(const WindowOptions& options, FontBaker bake_fonts, std::string& error) {
    if (auto missing = choose_window_system()) {
        error = std::move(*missing);
        return nullptr;
    }
    glfwSetErrorCallback(remember_error);
    if (!glfwInit()) {
        error = last_glfw_error;
        return nullptr;
    }
    // For the scale of the monitor the window will most likely open on.
    const float likely_scale = primary_monitor_scale();
    auto baked_fonts = bake_meanwhile(bake_fonts, likely_scale);
    GLFWwindow* window = create_hidden_window(options);
    if (!window) {
        error = last_glfw_error;
        glfwTerminate();
        return nullptr;
    }
    std::unique_ptr<GlfwShell> shell(new GlfwShell(window, options, std::move(bake_fonts)));
    shell->take_window(options);
    shell->fonts_ = baked_fonts.get();
    shell->fonts_scale_ = likely_scale;
    ImGui::CreateContext(shell->fonts_.get());
    // The shell's callbacks hand the backend what it needs (listen_to_events).
    ImGui_ImplGlfw_InitForOpenGL(window, false);
    shell->listen_to_events();
    if (!shell->renderer_->start(window)) {
        error = "OpenGL 3 rendering could not be started";
        return nullptr;
    }
    shell->apply_scale();
    return shell;
}

GlfwShell::GlfwShell(GLFWwindow* window, const WindowOptions& options, FontBaker bake_fonts)
    : window_(window), min_width_(options.min_width), min_height_(options.min_height), pointer_(window),
      keyboard_(window), bake_fonts_(std::move(bake_fonts)) {}

GlfwShell::~GlfwShell() {
    front_calls_.reset();  // no call may wake a loop that has ended
    renderer_.reset();
    if (ImGui::GetCurrentContext()) {
        ImGui_ImplGlfw_Shutdown();
        ImGui::DestroyContext();
    }
    glfwDestroyWindow(window_);
    glfwTerminate();
}

// The window as it opened: its sizes and scale, its icon; its GL context made current, swapping with the display.
void GlfwShell::take_window(const WindowOptions& options) {
    float scale_y = 1.0f;
    glfwGetWindowContentScale(window_, &scale_, &scale_y);
    if (scale_ <= 0.0f) scale_ = 1.0f;
    glfwGetWindowSize(window_, &window_width_, &window_height_);
    glfwGetFramebufferSize(window_, &framebuffer_width_, &framebuffer_height_);
    GLFWimage icon{options.icon_width, options.icon_height, const_cast<unsigned char*>(options.icon_rgba.data())};
    glfwSetWindowIcon(window_, 1, &icon);
    glfwMakeContextCurrent(window_);
    glfwSwapInterval(1);
    frame_period_ = monitor_period(glfwGetPrimaryMonitor());
}

// Keys and characters go through the shell's callbacks: the program's own keys are read from every press, and
// ImGui gets the events in order, a frame at a time. Sizes and the mouse are kept from events too, where ImGui's
// backend would ask the window system for them every frame. Every event wakes the loop.
void GlfwShell::listen_to_events() {
    glfwSetWindowUserPointer(window_, this);
    glfwSetKeyCallback(window_, on_key);
    glfwSetCharCallback(window_, on_char);
    glfwSetWindowSizeCallback(window_, on_window_size);
    glfwSetCursorPosCallback(window_, on_cursor_pos);
    glfwSetWindowPosCallback(window_, on_window_pos);
    glfwSetCursorEnterCallback(window_, on_cursor_enter);
    glfwSetMouseButtonCallback(window_, on_mouse_button);
    glfwSetWindowContentScaleCallback(window_, on_content_scale);
    glfwSetWindowRefreshCallback(window_, on_repaint_needed);
    glfwSetFramebufferSizeCallback(window_, on_resize);
    glfwSetWindowIconifyCallback(window_, on_iconify);
    glfwSetScrollCallback(window_, on_scroll);
    glfwSetWindowFocusCallback(window_, on_focus);
}

// Minimum size in points and fonts baked for the window's display scale.
void GlfwShell::apply_scale() {
    scale_changed_ = false;
    repaint_needed_ = true;
    glfwSetWindowSizeLimits(window_, static_cast<int>(std::lround(min_width_ * scale_)),
                            static_cast<int>(std::lround(min_height_ * scale_)), GLFW_DONT_CARE, GLFW_DONT_CARE);
    if (fonts_scale_ != scale_) {
        bake_fonts_(*fonts_, scale_);
        fonts_scale_ = scale_;
    }
    renderer_->upload_fonts(*ImGui::GetIO().Fonts);
}

void GlfwShell::set_fullscreen(bool on) {
    if (on == (glfwGetWindowMonitor(window_) != nullptr)) return;
    if (on) {
        glfwGetWindowPos(window_, &windowed_.x, &windowed_.y);
        glfwGetWindowSize(window_, &windowed_.width, &windowed_.height);
        GLFWmonitor* monitor = glfwGetPrimaryMonitor();
        const GLFWvidmode* mode = glfwGetVideoMode(monitor);
        glfwSetWindowMonitor(window_, monitor, 0, 0, mode->width, mode->height, mode->refreshRate);
    } else {
        glfwSetWindowMonitor(window_, nullptr, windowed_.x, windowed_.y, windowed_.width, windowed_.height, 0);
    }
}

void GlfwShell::answer_front_calls(std::unique_ptr<FrontCalls> calls) {
    front_calls_ = std::move(calls);
    if (!front_calls_) return;
    front_calls_->answer_with([this] {
        front_wanted_ = true;
        glfwPostEmptyEvent();
    });
}

TextureHandle GlfwShell::image_texture(const EmbeddedImage& image, DrawnSize size) {
    return renderer_->image_texture(image, size, scale_);
}

bool GlfwShell::should_close() const {
    return glfwWindowShouldClose(window_);
}

}  // namespace tavorin
