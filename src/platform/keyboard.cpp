/*
 * Splits each key event two ways: the program's own keys are flagged at once, while everything
 * ImGui should get is queued with the typed characters in order of arrival. Once a frame the queue
 * is passed on until a release would undo a press made in the same frame. Clearing the flags is a
 * separate step, so it must come after the frame has read them.
 */
#include "platform/keyboard.h"

#include <GLFW/glfw3.h>

#include <algorithm>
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
    // Presses and auto-repeats both count. The flag does not wait for the queue, so a tap shows
    // even while its events are held back.
    if (action != GLFW_RELEASE) {
        if (const auto pressed = app_key(key, mods)) pressed_[static_cast<std::size_t>(*pressed)] = true;
    }
    waiting_.push_back({true, key, scancode, action, mods, 0});
}

void Keyboard::character(unsigned codepoint) {
    waiting_.push_back({false, 0, 0, 0, 0, codepoint});
}

bool Keyboard::feed(ImGuiIO& io) {
    // Starts empty on each call, so a release held back in one frame passes in the next. With A
    // down, A up, B down waiting, the first call passes A down and returns true; the second passes
    // the other two and returns false.
    std::vector<int> went_down;
    std::size_t fed = 0;
    for (; fed < waiting_.size(); ++fed) {
        const Event& event = waiting_[fed];
        if (!event.is_key) {
            ImGui_ImplGlfw_CharCallback(window_, event.codepoint);
            continue;
        }
        // A release of a key pressed in an earlier frame goes straight through. Stopping here,
        // rather than skipping the event, keeps the later ones in order.
        if (event.action == GLFW_RELEASE &&
            std::find(went_down.begin(), went_down.end(), event.key) != went_down.end()) {
            break;  // the rest waits for the next frame
        }
        if (event.action == GLFW_PRESS) went_down.push_back(event.key);
        ImGui_ImplGlfw_KeyCallback(window_, event.key, event.scancode, event.action, event.mods);
    }
    // Drops just what was passed on; the event that stopped the loop becomes the first of the next
    // frame.
    waiting_.erase(waiting_.begin(), waiting_.begin() + static_cast<std::ptrdiff_t>(fed));
    // Not as the keyboard is now: Ctrl+A tapped quickly is still Ctrl+A.
    io.KeyCtrl = io.KeysDown[GLFW_KEY_LEFT_CONTROL] || io.KeysDown[GLFW_KEY_RIGHT_CONTROL];
    io.KeyShift = io.KeysDown[GLFW_KEY_LEFT_SHIFT] || io.KeysDown[GLFW_KEY_RIGHT_SHIFT];
    io.KeyAlt = io.KeysDown[GLFW_KEY_LEFT_ALT] || io.KeysDown[GLFW_KEY_RIGHT_ALT];
    io.KeySuper = io.KeysDown[GLFW_KEY_LEFT_SUPER] || io.KeysDown[GLFW_KEY_RIGHT_SUPER];
    return !waiting_.empty();
}

}  // namespace tavorin
