/*
 * A guard pushes in its constructor and pops in its destructor, so an early return cannot leave an
 * entry behind. C++ destroys locals in reverse order, which is the nesting the stacks need. A
 * guard has to be kept in a variable: an unnamed one would pop before the next statement, and
 * [[nodiscard]] lets the compiler warn about that.
 */
#pragma once
// Guards that pair each ImGui push with its pop at the end of the enclosing scope.
#include <initializer_list>
#include <utility>

#include "imgui.h"

namespace tavorin {

class ScopeGuard {
public:
    // A copy would pop a second time for one push.
    ScopeGuard(const ScopeGuard&) = delete;
    ScopeGuard& operator=(const ScopeGuard&) = delete;

protected:
    ScopeGuard() = default;
    ~ScopeGuard() = default;
};

class [[nodiscard]] ScopedFont : ScopeGuard {
public:
    explicit ScopedFont(ImFont* font) { ImGui::PushFont(font); }
    ~ScopedFont() { ImGui::PopFont(); }
};

class [[nodiscard]] ScopedColors : ScopeGuard {
public:
    ScopedColors(ImGuiCol slot, const ImVec4& color) : ScopedColors({{slot, color}}) {}
    // The size is kept because the destructor has to pop exactly as many colours as were pushed
    // here: three pairs, three pops.
    ScopedColors(std::initializer_list<std::pair<ImGuiCol, ImVec4>> colors) : count_(static_cast<int>(colors.size())) {
        for (const auto& [slot, color] : colors) ImGui::PushStyleColor(slot, color);
    }
    ~ScopedColors() { ImGui::PopStyleColor(count_); }

private:
    int count_;
};

class [[nodiscard]] ScopedStyleVar : ScopeGuard {
public:
    // The overload has to match the variable's type: ImGui asserts when a float is pushed for a
    // two-part variable such as ImGuiStyleVar_FramePadding.
    ScopedStyleVar(ImGuiStyleVar var, float value) { ImGui::PushStyleVar(var, value); }
    ScopedStyleVar(ImGuiStyleVar var, ImVec2 value) { ImGui::PushStyleVar(var, value); }
    ~ScopedStyleVar() { ImGui::PopStyleVar(); }
};

class [[nodiscard]] ScopedItemWidth : ScopeGuard {
public:
    explicit ScopedItemWidth(float width) { ImGui::PushItemWidth(width); }
    ~ScopedItemWidth() { ImGui::PopItemWidth(); }
};

class [[nodiscard]] ScopedTextWrapPos : ScopeGuard {
public:
    explicit ScopedTextWrapPos(float wrap_x) { ImGui::PushTextWrapPos(wrap_x); }
    ~ScopedTextWrapPos() { ImGui::PopTextWrapPos(); }
};

// Clips what the current window draws, widgets included.
class [[nodiscard]] ScopedClipRect : ScopeGuard {
public:
    ScopedClipRect(ImVec2 min, ImVec2 max) { ImGui::PushClipRect(min, max, true); }
    ~ScopedClipRect() { ImGui::PopClipRect(); }
};

// Clips shapes added straight to a draw list.
class [[nodiscard]] ScopedDrawListClip : ScopeGuard {
public:
    ScopedDrawListClip(ImDrawList* draw_list, ImVec2 min, ImVec2 max, bool intersect) : draw_list_(draw_list) {
        draw_list_->PushClipRect(min, max, intersect);
    }
    ~ScopedDrawListClip() { draw_list_->PopClipRect(); }

private:
    // Not owned; it has to outlive the guard.
    ImDrawList* draw_list_;
};

}  // namespace tavorin
