#include "platform/keyboard.h"

#include <GLFW/glfw3.h>

#include <array>
#include <cstddef>
#include <optional>

#include "backends/imgui_impl_glfw.h"

namespace tavorin {
namespace {

// The window system's key of each AppKey; V with Shift is a key of its own.
struct KeyOfAction {
    int key;
    bool shift;
    AppKey app_key;
};
constexpr std::array<KeyOfAction, app_key_count> key_map{{
    {GLFW_KEY_ESCAPE, false, AppKey::Escape},
    {GLFW_KEY_LEFT, false, AppKey::Left},
    {GLFW_KEY_RIGHT, false, AppKey::Right},
    {GLFW_KEY_S, false, AppKey::S},
    {GLFW_KEY_R, false, AppKey::R},
    {GLFW_KEY_SPACE, false, AppKey::Space},
    {GLFW_KEY_UP, false, AppKey::Up},
    {GLFW_KEY_DOWN, false, AppKey::Down},
    {GLFW_KEY_V, false, AppKey::V},
    {GLFW_KEY_V, true, AppKey::ShiftV},
    {GLFW_KEY_ENTER, false, AppKey::Enter},
}};

// Every AppKey has its row, in AppKey order.
constexpr bool rows_in_key_order() {
    for (std::size_t i = 0; i < key_map.size(); ++i) {
        if (static_cast<std::size_t>(key_map[i].app_key) != i) return false;
    }
    return true;
}
static_assert(rows_in_key_order());

// Only V tells Shift apart; the other keys are the same with it.
std::optional<AppKey> app_key(int key, int mods) {
    const bool shift = (mods & GLFW_MOD_SHIFT) != 0;
    for (const KeyOfAction& row : key_map) {
        if (row.key == key && (row.shift == shift || row.key != GLFW_KEY_V)) return row.app_key;
    }
    return std::nullopt;
}

}  // namespace

void Keyboard::key(int key, int scancode, int action, int mods) {
    if (action != GLFW_RELEASE) {
        if (const auto pressed = app_key(key, mods)) pressed_[static_cast<std::size_t>(*pressed)] = true;
    }
    // Escape belongs to the frame update: in a text field ImGui would undo the typing with it.
    if (key == GLFW_KEY_ESCAPE) return;
    ImGui_ImplGlfw_KeyCallback(window_, key, scancode, action, mods);
}

void Keyboard::character(unsigned codepoint) {
    ImGui_ImplGlfw_CharCallback(window_, codepoint);
}

}  // namespace tavorin
