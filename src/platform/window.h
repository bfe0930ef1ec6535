#pragma once
// The GLFW window shell: the one window, its frame clock, keys of the frame and fullscreen.
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/deadline.h"
#include "app/shell.h"
#include "imgui.h"
#include "platform/image_textures.h"
#include "platform/pointer.h"

struct GLFWwindow;

namespace tavorin {

struct WindowOptions {
    const char* title = "Tavorin";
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
    bool key_pressed(AppKey key) const override;
    void set_fullscreen(bool on) override;
    void next_frame_by(double clock) override { deadline_ = deadline_ ? std::min(*deadline_, clock) : clock; }
    TextureHandle image_texture(const EmbeddedImage& image, DrawnSize size) override;

    bool should_close() const;
    // Sleeps until an event arrives, the frame update's deadline passes or a frame is still owed (never
    // faster than the display), then starts an ImGui frame in logical points.
    void begin_frame();
    // Draws and presents the frame, unless it would show exactly what is already on the screen and the
    // window system asked for no repaint, or the window cannot be seen.
    void end_frame();

private:
    GlfwShell(GLFWwindow* window, const WindowOptions& options, FontBaker bake_fonts);
    static void on_key(GLFWwindow* window, int key, int scancode, int action, int mods);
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
    static GlfwShell* of(GLFWwindow* window);
    // The shell of a window that has just told of an event: the frames that show its effect are owed.
    static GlfwShell* woken(GLFWwindow* window);
    void wait_for_work();
    void apply_scale();
    void upload_fonts();
    void present();
    void start_imgui_frame();
    void ask_cursor_position();

    GLFWwindow* window_;
    FontBaker bake_fonts_;
    std::unique_ptr<ImFontAtlas> fonts_;  // ImGui's, outliving its context
    float fonts_scale_ = 0.0f;
    int min_width_;
    int min_height_;
    float scale_ = 1.0f;
    bool scale_changed_ = false;
    bool renderer_started_ = false;
    bool swizzle_ = false;  // one-channel textures can be read as white with alpha
    unsigned font_texture_ = 0;
    // What is on the screen: the fingerprint of the frame last presented, and whether the window system
    // has since lost or resized it.
    std::optional<std::uint64_t> presented_;
    bool repaint_needed_ = true;
    bool iconified_ = false;
    // The window's size in the window system's units and its framebuffer's in pixels, as the events
    // last told them.
    int window_width_ = 0;
    int window_height_ = 0;
    int framebuffer_width_ = 0;
    int framebuffer_height_ = 0;
    Pointer pointer_;
    double last_frame_clock_ = 0.0;
    bool shown_ = false;
    double clock_ = 0.0;
    double next_frame_time_ = 0.0;
    double frame_period_ = 1.0 / 60.0;
    // Frames that run whatever the deadline: after an event, its frame and the next (ImGui often shows the
    // effect of an input a frame late: a click's release, a window that appears); after a frame that drew
    // something new, one more, until the picture stops changing.
    int owed_frames_ = frames_after_event;
    static constexpr int frames_after_event = 2;
    Deadline deadline_;  // asked by the frame update for the next frame
    std::array<bool, app_key_count> pressed_{};
    // Key and character events wait here and reach ImGui in order, a frame at a time: a key that goes
    // down and up within one poll is held down for one frame, so ImGui's widgets see quick taps.
    struct InputEvent {
        bool is_key;
        int key, scancode, action, mods;
        unsigned codepoint;
    };
    std::vector<InputEvent> input_queue_;
    void feed_imgui_input();
    static void on_char(GLFWwindow* window, unsigned codepoint);
    struct Placement {
        int x, y, width, height;
    };
    Placement windowed_{};  // before going fullscreen
    std::optional<ImageTextures> textures_{std::in_place};  // freed while the GL context still exists
};

}  // namespace tavorin
