#pragma once
// The window system the window opens on, chosen before GLFW starts.
#include <optional>
#include <string>

namespace tavorin {

// Tells GLFW which window system to use; what is missing when there is none to open a window on.
std::optional<std::string> choose_window_system();

}  // namespace tavorin
