#include "platform/keyboard.h"

#include <GLFW/glfw3.h>

#include <cstddef>
#include <optional>

#include "backends/imgui_impl_glfw.h"

namespace tavorin {
namespace {

std::optional<AppKey> app_key(int key, int mods) {
    switch (key) {
        case GLFW_KEY_V: return (mods & GLFW_MOD_SHIFT) != 0 ? AppKey::ShiftV : AppKey::V;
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
