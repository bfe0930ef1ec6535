#pragma once
// The GLFW window shell: the one window, its frame clock, keys of the frame and fullscreen.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "app/shell.h"
#include "platform/image_textures.h"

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
    // Opens the window; `error` receives the reason when it cannot be created.
    static std::optional<GlfwShell*> open(const WindowOptions& options, std::string& error);
    ~GlfwShell() override;

    double frame_clock() const override { return clock_; }
    bool key_pressed(AppKey key) const override;
    void set_fullscreen(bool on) override;
    void request_next_frame() override { next_frame_requested_ = true; }
    ImTextureID image_texture(const EmbeddedImage& image, ImVec2 size) override;

    bool should_close() const;
    float scale() const { return scale_; }
    // Waits for the next frame (events, display rate) and starts an ImGui frame in logical points.
    void begin_frame();
    void end_frame();

private:
    explicit GlfwShell(GLFWwindow* window);
    static void on_key(GLFWwindow* window, int key, int scancode, int action, int mods);

    GLFWwindow* window_;
    float scale_ = 1.0f;
    double clock_ = 0.0;
    double next_frame_time_ = 0.0;
    double frame_period_ = 1.0 / 60.0;
    bool next_frame_requested_ = true;
    std::array<bool, 4> pressed_{};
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
    std::array<int, 4> windowed_{};  // x, y, width, height before going fullscreen
    std::optional<ImageTextures> textures_{std::in_place};  // freed while the GL context still exists
};

}  // namespace tavorin
