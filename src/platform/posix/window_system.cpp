#include "platform/window_system.h"

#include <GLFW/glfw3.h>

#include <cstdlib>

namespace tavorin {
namespace {

bool is_set(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

}  // namespace

std::optional<std::string> choose_window_system() {
    const bool x11 = is_set("DISPLAY");
    if (!x11 && !is_set("WAYLAND_DISPLAY")) {
        return "no display to open the window on: neither an X11 display (DISPLAY) nor a Wayland display "
               "(WAYLAND_DISPLAY) is set";
    }
#if defined(GLFW_PLATFORM)
    // GLFW 3.4 would try Wayland first: on a desktop that offers both, X11 (through XWayland) gives the window
    // its title bar and decorations everywhere.
    if (x11) glfwInitHint(GLFW_PLATFORM, GLFW_PLATFORM_X11);
#endif
    return std::nullopt;
}

}  // namespace tavorin
