#include "platform/window_system.h"

namespace tavorin {

// Windows has one window system, always there.
std::optional<std::string> choose_window_system() {
    return std::nullopt;
}

}  // namespace tavorin
