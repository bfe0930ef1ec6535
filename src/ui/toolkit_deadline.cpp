#include "ui/toolkit_deadline.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "imgui_internal.h"

namespace tavorin {
namespace {

// The toolkit shows the cursor while its animation clock is at most 0 (just after an edit) and for the first
// 0.8 s of every 1.2 s after that.
constexpr float blink_period = 1.2f;
constexpr float blink_on = 0.8f;
// Past the change rather than on it, whatever the rounding of the toolkit's float clock.
constexpr double blink_margin = 0.002;

double seconds_to_next_blink(float cursor_anim) {
    if (cursor_anim <= 0.0f) return blink_on - cursor_anim;
    const float phase = std::fmod(cursor_anim, blink_period);
    return phase <= blink_on ? blink_on - phase : blink_period - phase;
}

}  // namespace

Deadline toolkit_deadline(double now) {
    const ImGuiContext& g = *GImGui;
    // Events still queued (the toolkit gives a quick tap's press and release to two frames) are due at once.
    if (!g.InputEventsQueue.empty()) return now;
    const auto down = [](const ImGuiKeyData& key) { return key.Down; };
    if (std::ranges::any_of(g.IO.MouseDown, std::identity{}) || std::ranges::any_of(g.IO.KeysData, down)) {
        return now;
    }
    if (g.ActiveId == 0) return std::nullopt;
    if (g.ActiveId != g.InputTextState.ID) return now;
    if (!g.IO.ConfigInputTextCursorBlink) return std::nullopt;
    return now + seconds_to_next_blink(g.InputTextState.CursorAnim) + blink_margin;
}

}  // namespace tavorin
