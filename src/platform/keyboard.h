#pragma once
// The keyboard as the program and ImGui see it, kept from the window system's events: the program's own keys as
// pressed since the last frame, and ImGui's key and character events in order, a frame at a time.
#include <array>
#include <vector>

#include "app/shell.h"
#include "imgui.h"

struct GLFWwindow;

namespace tavorin {

class Keyboard {
public:
    explicit Keyboard(GLFWwindow* window) : window_(window) {}

    // The window system's events, as its callbacks tell them.
    void key(int key, int scancode, int action, int mods);
    void character(unsigned codepoint);

    // Gives ImGui the events of the frame about to start, and the modifiers as those events leave them. A key
    // that went down and up within one poll is held down for this frame: its release and what follows wait for
    // the next, so ImGui's widgets see quick taps. True when events wait.
    bool feed(ImGuiIO& io);
    // Whether the key went down (or auto-repeated) since the last `end_frame`.
    bool pressed(AppKey key) const { return pressed_[static_cast<std::size_t>(key)]; }
    void end_frame() { pressed_ = {}; }

private:
    struct Event {
        bool is_key;
        int key, scancode, action, mods;
        unsigned codepoint;
    };

    GLFWwindow* window_;
    std::array<bool, app_key_count> pressed_{};
    std::vector<Event> waiting_;
};

}  // namespace tavorin
