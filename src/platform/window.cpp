#include "platform/window.h"

#define GLFW_INCLUDE_GLEXT
#include <GLFW/glfw3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <future>
#include <thread>
#include <utility>
#include <vector>

#include "platform/draw_hash.h"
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
        case GLFW_KEY_R: return AppKey::R;
        case GLFW_KEY_SPACE: return AppKey::Space;
        case GLFW_KEY_UP: return AppKey::Up;
        case GLFW_KEY_DOWN: return AppKey::Down;
        default: return std::nullopt;
    }
}

double monitor_period(GLFWmonitor* monitor) {
    const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
    const int rate = mode && mode->refreshRate > 0 ? mode->refreshRate : 60;
    return 1.0 / rate;
}

// The renderer's shaders and buffers, with a one-pixel stand-in for the RGBA font texture it would build:
// the shell uploads the fonts itself, one channel deep.
void create_renderer_objects() {
    ImGuiIO& io = ImGui::GetIO();
    ImFontAtlas* const fonts = io.Fonts;
    ImFontAtlas stand_in;
    stand_in.TexPixelsRGBA32 = static_cast<unsigned*>(IM_ALLOC(sizeof(unsigned)));
    *stand_in.TexPixelsRGBA32 = 0xFFFFFFFFu;
    stand_in.TexWidth = stand_in.TexHeight = 1;
    io.Fonts = &stand_in;
    ImGui_ImplOpenGL3_CreateDeviceObjects();
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    io.Fonts = fonts;
}

float primary_monitor_scale() {
    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    float x = 1.0f;
    float y = 1.0f;
    if (monitor) glfwGetMonitorContentScale(monitor, &x, &y);
    return x > 0.0f ? x : 1.0f;
}

bool has_texture_swizzle(GLFWwindow* window) {
    const int major = glfwGetWindowAttrib(window, GLFW_CONTEXT_VERSION_MAJOR);
    const int minor = glfwGetWindowAttrib(window, GLFW_CONTEXT_VERSION_MINOR);
    return major > 3 || (major == 3 && minor >= 3) || glfwExtensionSupported("GL_ARB_texture_swizzle");
}

}  // namespace

std::unique_ptr<GlfwShell> GlfwShell::open(const WindowOptions& options, FontBaker bake_fonts, std::string& error) {
    glfwSetErrorCallback(remember_error);
    if (!glfwInit()) {
        error = last_glfw_error;
        return nullptr;
    }
    // Baking the fonts takes about as long as opening the window and its GL context: it is done meanwhile,
    // for the scale of the monitor the window will most likely open on.
    const float likely_scale = primary_monitor_scale();
    std::future<std::unique_ptr<ImFontAtlas>> baked_fonts =
        std::async(std::launch::async, [bake_fonts, likely_scale] {
            auto atlas = std::make_unique<ImFontAtlas>();
            bake_fonts(*atlas, likely_scale);
            return atlas;
        });
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);  // shown with its first drawn frame, never blank
    // ImGui draws flat, with blending and scissors only: a depth and stencil buffer would be four bytes a
    // pixel that nothing uses (a software renderer keeps it in the program's own memory).
    glfwWindowHint(GLFW_DEPTH_BITS, 0);
    glfwWindowHint(GLFW_STENCIL_BITS, 0);
    GLFWwindow* window = glfwCreateWindow(options.width, options.height, options.title, nullptr, nullptr);
    if (!window) {
        error = last_glfw_error;
        glfwTerminate();
        return nullptr;
    }
    std::unique_ptr<GlfwShell> shell(new GlfwShell(window, options, std::move(bake_fonts)));
    float scale_y = 1.0f;
    glfwGetWindowContentScale(window, &shell->scale_, &scale_y);
    glfwGetWindowSize(window, &shell->window_width_, &shell->window_height_);
    glfwGetFramebufferSize(window, &shell->framebuffer_width_, &shell->framebuffer_height_);
    if (shell->scale_ <= 0.0f) shell->scale_ = 1.0f;
    GLFWimage icon{options.icon_width, options.icon_height, const_cast<unsigned char*>(options.icon_rgba.data())};
    glfwSetWindowIcon(window, 1, &icon);
    glfwMakeContextCurrent(window);
    glfwSwapInterval(1);
    shell->frame_period_ = monitor_period(glfwGetPrimaryMonitor());

    glfwSetWindowUserPointer(window, shell.get());
    shell->fonts_ = baked_fonts.get();
    shell->fonts_scale_ = likely_scale;
    ImGui::CreateContext(shell->fonts_.get());
    ImGui_ImplGlfw_InitForOpenGL(window, true);
    // Keys and characters go through our callbacks: the program's own keys are read from every press,
    // and ImGui gets the events in order, a frame at a time. Sizes and the mouse are kept from events too,
    // where the backend would ask the window system for them every frame. Every event wakes the loop.
    glfwSetKeyCallback(window, on_key);
    glfwSetCharCallback(window, on_char);
    glfwSetWindowSizeCallback(window, on_window_size);
    glfwSetCursorPosCallback(window, on_cursor_pos);
    glfwSetWindowPosCallback(window, on_window_pos);
    glfwSetCursorEnterCallback(window, on_cursor_enter);
    glfwSetMouseButtonCallback(window, on_mouse_button);
    glfwSetWindowContentScaleCallback(window, on_content_scale);
    glfwSetWindowRefreshCallback(window, on_repaint_needed);
    glfwSetFramebufferSizeCallback(window, on_resize);
    glfwSetWindowIconifyCallback(window, on_iconify);
    glfwSetScrollCallback(window, on_scroll);
    glfwSetWindowFocusCallback(window, on_focus);
    if (!ImGui_ImplOpenGL3_Init("#version 130")) {
        error = "OpenGL 3 rendering could not be started";
        return nullptr;
    }
    shell->renderer_started_ = true;
    shell->swizzle_ = has_texture_swizzle(window);
    create_renderer_objects();
    shell->apply_scale();
    return shell;
}

GlfwShell::GlfwShell(GLFWwindow* window, const WindowOptions& options, FontBaker bake_fonts)
    : window_(window), bake_fonts_(std::move(bake_fonts)), min_width_(options.min_width),
      min_height_(options.min_height), pointer_(window) {}

GlfwShell::~GlfwShell() {
    textures_.reset();
    if (renderer_started_) {
        if (font_texture_) glDeleteTextures(1, &font_texture_);
        ImGui_ImplOpenGL3_Shutdown();
    }
    if (ImGui::GetCurrentContext()) {
        ImGui_ImplGlfw_Shutdown();
        ImGui::DestroyContext();
    }
    glfwDestroyWindow(window_);
    glfwTerminate();
}

GlfwShell* GlfwShell::of(GLFWwindow* window) {
    return static_cast<GlfwShell*>(glfwGetWindowUserPointer(window));
}

GlfwShell* GlfwShell::woken(GLFWwindow* window) {
    GlfwShell* shell = of(window);
    shell->owed_frames_ = std::max(shell->owed_frames_, frames_after_event);
    return shell;
}

void GlfwShell::on_scroll(GLFWwindow* window, double x, double y) {
    woken(window);
    ImGui_ImplGlfw_ScrollCallback(window, x, y);
}

void GlfwShell::on_focus(GLFWwindow* window, int focused) {
    woken(window);
    ImGui_ImplGlfw_WindowFocusCallback(window, focused);
}

void GlfwShell::on_content_scale(GLFWwindow* window, float x, float) {
    GlfwShell* shell = woken(window);
    if (x <= 0.0f || x == shell->scale_) return;
    shell->scale_ = x;
    shell->scale_changed_ = true;
}

void GlfwShell::on_repaint_needed(GLFWwindow* window) {
    woken(window)->repaint_needed_ = true;
}

void GlfwShell::on_resize(GLFWwindow* window, int width, int height) {
    GlfwShell* shell = woken(window);
    shell->framebuffer_width_ = width;
    shell->framebuffer_height_ = height;
    on_repaint_needed(window);
}

void GlfwShell::on_window_size(GLFWwindow* window, int width, int height) {
    GlfwShell* shell = woken(window);
    shell->window_width_ = width;
    shell->window_height_ = height;
}

void GlfwShell::on_cursor_pos(GLFWwindow* window, double x, double y) {
    woken(window)->pointer_.moved(x, y);
}

void GlfwShell::on_window_pos(GLFWwindow* window, int, int) {
    GlfwShell* shell = woken(window);
    if (shell->pointer_.over_window()) shell->ask_cursor_position();
}

// Asked only where motion events may not tell: a window that moves under a still pointer (going fullscreen)
// gets none, and a click must land where the window system says the pointer is.
void GlfwShell::ask_cursor_position() {
    double x = 0.0;
    double y = 0.0;
    glfwGetCursorPos(window_, &x, &y);
    pointer_.moved(x, y);
}

void GlfwShell::on_cursor_enter(GLFWwindow* window, int entered) {
    woken(window)->pointer_.entered(entered == GLFW_TRUE);
}

void GlfwShell::on_mouse_button(GLFWwindow* window, int button, int action, int) {
    GlfwShell* shell = woken(window);
    if (action == GLFW_PRESS) shell->ask_cursor_position();
    shell->pointer_.button(button, action == GLFW_PRESS);
}

void GlfwShell::on_iconify(GLFWwindow* window, int iconified) {
    woken(window)->iconified_ = iconified == GLFW_TRUE;
    on_repaint_needed(window);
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
    upload_fonts();
}

// One channel per pixel, shown as white with that alpha; the atlas's own copy of the pixels is freed
// once the GPU holds them (the glyphs themselves stay known to ImGui).
void GlfwShell::upload_fonts() {
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    unsigned char* alpha = nullptr;
    int width = 0;
    int height = 0;
    atlas.GetTexDataAsAlpha8(&alpha, &width, &height);
    if (!font_texture_) glGenTextures(1, &font_texture_);
    glBindTexture(GL_TEXTURE_2D, font_texture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (swizzle_) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, alpha);
        const GLint white_with_alpha[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, white_with_alpha);
    } else {
        std::vector<ImU32> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        std::transform(alpha, alpha + rgba.size(), rgba.begin(), [](unsigned char a) { return IM_COL32(255, 255, 255, a); });
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    atlas.SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(font_texture_)));
    atlas.ClearTexData();
}

void GlfwShell::on_key(GLFWwindow* window, int key, int scancode, int action, int mods) {
    GlfwShell* shell = woken(window);
    if (action != GLFW_RELEASE) {
        if (const auto pressed = app_key(key)) shell->pressed_[static_cast<std::size_t>(*pressed)] = true;
    }
    shell->input_queue_.push_back({true, key, scancode, action, mods, 0});
}

void GlfwShell::on_char(GLFWwindow* window, unsigned codepoint) {
    woken(window)->input_queue_.push_back({false, 0, 0, 0, 0, codepoint});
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
        glfwGetWindowPos(window_, &windowed_.x, &windowed_.y);
        glfwGetWindowSize(window_, &windowed_.width, &windowed_.height);
        GLFWmonitor* monitor = glfwGetPrimaryMonitor();
        const GLFWvidmode* mode = glfwGetVideoMode(monitor);
        glfwSetWindowMonitor(window_, monitor, 0, 0, mode->width, mode->height, mode->refreshRate);
    } else {
        glfwSetWindowMonitor(window_, nullptr, windowed_.x, windowed_.y, windowed_.width, windowed_.height, 0);
    }
}

TextureHandle GlfwShell::image_texture(const EmbeddedImage& image, DrawnSize size) {
    return textures_->texture(image, size, scale_);
}

bool GlfwShell::should_close() const {
    return glfwWindowShouldClose(window_);
}

// At rest the loop sleeps here, every thread blocked: in the window system's wait, with a timeout only when the
// frame update named a deadline.
void GlfwShell::wait_for_work() {
    while (owed_frames_ == 0 && !glfwWindowShouldClose(window_)) {
        if (!deadline_) {
            glfwWaitEvents();
            continue;
        }
        const double left = *deadline_ - glfwGetTime();
        if (left <= 0.0) return;
        glfwWaitEventsTimeout(left);
    }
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
    feed_imgui_input();
    // Key events held back for the next frame (a tap within one poll) are due at once.
    if (!input_queue_.empty()) owed_frames_ = std::max(owed_frames_, 1);
    clock_ = glfwGetTime();
    next_frame_time_ = std::max(next_frame_time_ + frame_period_, clock_);
    if (scale_changed_) apply_scale();

    ImGui_ImplOpenGL3_NewFrame();
    start_imgui_frame();
}

// What ImGui_ImplGlfw_NewFrame does, from what the events left rather than from questions to the window
// system. ImGui works in logical points; the framebuffer carries the display scale.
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
    pointer_.feed(io, scale_);
    // Modifiers as the fed key events have them, not as the keyboard is now (Ctrl+A tapped quickly).
    io.KeyCtrl = io.KeysDown[GLFW_KEY_LEFT_CONTROL] || io.KeysDown[GLFW_KEY_RIGHT_CONTROL];
    io.KeyShift = io.KeysDown[GLFW_KEY_LEFT_SHIFT] || io.KeysDown[GLFW_KEY_RIGHT_SHIFT];
    io.KeyAlt = io.KeysDown[GLFW_KEY_LEFT_ALT] || io.KeysDown[GLFW_KEY_RIGHT_ALT];
    io.KeySuper = io.KeysDown[GLFW_KEY_LEFT_SUPER] || io.KeysDown[GLFW_KEY_RIGHT_SUPER];
    ImGui::NewFrame();
}

void GlfwShell::end_frame() {
    ImGui::Render();
    pointer_.show_cursor(ImGui::GetMouseCursor());
    pressed_ = {};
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
    glViewport(0, 0, framebuffer_width_, framebuffer_height_);
    const ImVec4& clear = ImGui::GetStyle().Colors[ImGuiCol_WindowBg];  // the theme's background
    glClearColor(clear.x, clear.y, clear.z, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    if (!shown_) glfwShowWindow(window_);
    shown_ = true;
    glfwSwapBuffers(window_);
}

}  // namespace tavorin
