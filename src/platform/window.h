#pragma once
// The GLFW window shell: the one window, its frame clock, keys of the frame and fullscreen. Opening and closing
// are in window.cpp, the window system's events in window_events.cpp, the loop's frames in window_frame.cpp.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/deadline.h"
#include "app/shell.h"
#include "imgui.h"
#include "platform/front_call.h"
#include "platform/keyboard.h"
#include "platform/pointer.h"
#include "platform/renderer.h"

struct GLFWwindow;

namespace tavorin {

struct WindowOptions {
    const char* title = "Tavorin";
    const char* app_id = "org.tavorin.Tavorin";  // the desktop entry's name
    int width = 1200;
    int height = 800;
    int min_width = 640;
    int min_height = 480;
    int icon_width = 0;
    int icon_height = 0;
    std::vector<unsigned char> icon_rgba;
};

class GlfwShell final : public Shell {
public:
    // Fills a font atlas for a display scale: at start (on another thread, while the window opens) and
    // whenever the window moves to a monitor of another scale.
    using FontBaker = std::function<void(ImFontAtlas&, float)>;

    // Opens the window, hidden until its first frame is drawn; `error` receives the reason when the window
    // or its renderer cannot be created.
    static std::unique_ptr<GlfwShell> open(const WindowOptions& options, FontBaker bake_fonts, std::string& error);
    ~GlfwShell() override;

    double frame_clock() const override { return clock_; }
    bool key_pressed(AppKey key) const override { return keyboard_.pressed(key); }
    void set_fullscreen(bool on) override;
    void next_frame_by(double clock) override { deadline_ = earliest({deadline_, clock}); }
    TextureHandle image_texture(const EmbeddedImage& image, DrawnSize size) override;

    bool should_close() const;
    // Sleeps until an event arrives, the frame update's deadline passes or a frame is still owed (never
    // faster than the display), then starts an ImGui frame in logical points.
    void begin_frame();
    // Draws and presents the frame, unless it would show exactly what is already on the screen and the
    // window system asked for no repaint, or the window cannot be seen.
    void end_frame();

    // A second start on the same data folder calls the window to the front: it is shown, restored when
    // minimised and given the focus, by the loop, which the call wakes. The calls stop before the window closes.
    void answer_front_calls(std::unique_ptr<FrontCalls> calls);

private:
    // Opening (window.cpp).
    GlfwShell(GLFWwindow* window, const WindowOptions& options, FontBaker bake_fonts);
    void take_window(const WindowOptions& options);
    void listen_to_events();
    void apply_scale();

    // The window system's events (window_events.cpp); each wakes the loop.
    static GlfwShell* of(GLFWwindow* window);
    // The shell of a window that has just told of an event: the frames that show its effect are owed.
    static GlfwShell* woken(GLFWwindow* window);
    static void on_key(GLFWwindow* window, int key, int scancode, int action, int mods);
    static void on_char(GLFWwindow* window, unsigned codepoint);
    static void on_content_scale(GLFWwindow* window, float x, float y);
    static void on_repaint_needed(GLFWwindow* window);
    static void on_resize(GLFWwindow* window, int width, int height);
    static void on_window_size(GLFWwindow* window, int width, int height);
    static void on_cursor_pos(GLFWwindow* window, double x, double y);
    static void on_window_pos(GLFWwindow* window, int x, int y);
    static void on_cursor_enter(GLFWwindow* window, int entered);
    static void on_mouse_button(GLFWwindow* window, int button, int action, int mods);
    static void on_iconify(GLFWwindow* window, int iconified);
    static void on_scroll(GLFWwindow* window, double x, double y);
    static void on_focus(GLFWwindow* window, int focused);
    void ask_cursor_position();

    // The loop's frames (window_frame.cpp).
    void wait_for_work();
    void come_to_front();
    void start_imgui_frame();
    void present();

    struct Placement {
        int x, y, width, height;
    };

    // The window, as its events last told it: its size in the window system's units, its framebuffer's in
    // pixels, its display scale.
    GLFWwindow* window_;
    int min_width_;
    int min_height_;
    int window_width_ = 0;
    int window_height_ = 0;
    int framebuffer_width_ = 0;
    int framebuffer_height_ = 0;
    float scale_ = 1.0f;
    bool scale_changed_ = false;
    Placement windowed_{};  // before going fullscreen

    Pointer pointer_;
    Keyboard keyboard_;

    // The fonts, baked for `fonts_scale_`: ImGui's atlas, outliving its context.
    FontBaker bake_fonts_;
    std::unique_ptr<ImFontAtlas> fonts_;
    float fonts_scale_ = 0.0f;

    // What is on the screen: the fingerprint of the frame last presented, and whether the window system has
    // since lost or resized it.
    std::optional<Renderer> renderer_{std::in_place};
    std::optional<std::uint64_t> presented_;
    bool repaint_needed_ = true;
    bool iconified_ = false;
    bool shown_ = false;

    // The frame clock and when the next frame runs. Frames run whatever the deadline after an event, its frame
    // and the next (ImGui often shows the effect of an input a frame late: a click's release, a window that
    // appears), and after a frame that drew something new, one more, until the picture stops changing.
    static constexpr int frames_after_event = 2;
    double clock_ = 0.0;
    double last_frame_clock_ = 0.0;
    double next_frame_time_ = 0.0;
    double frame_period_ = 1.0 / 60.0;
    int owed_frames_ = frames_after_event;
    Deadline deadline_;  // asked by the frame update for the next frame

    // Set on the calls' thread, taken by the loop.
    std::atomic<bool> front_wanted_{false};
    std::unique_ptr<FrontCalls> front_calls_;
};

}  // namespace tavorin
