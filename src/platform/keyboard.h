#pragma once
// The keyboard as the program and ImGui see it: the program's own keys as pressed since the last frame, and
// ImGui's key and character events, handed to its GLFW backend as they come (ImGui gives a quick tap's press
// and release to two frames itself).
#include <array>

#include "app/shell.h"

struct GLFWwindow;

namespace tavorin {

class Keyboard {
public:
    explicit Keyboard(GLFWwindow* window) : window_(window) {}

    // The window system's events, as its callbacks tell them.
    void key(int key, int scancode, int action, int mods);
    void character(unsigned codepoint);

    // Whether the key went down (or auto-repeated) since the last `end_frame`.
    bool pressed(AppKey key) const { return pressed_[static_cast<std::size_t>(key)]; }
    void end_frame() { pressed_ = {}; }

private:
    GLFWwindow* window_;
    std::array<bool, app_key_count> pressed_{};
};

}  // namespace tavorin
