/*
 * Turns level and palette colours into the packed 32-bit values ImGui draws with. The level
 * functions ignore the style's opacity, while the faded ones multiply it in through GetColorU32.
 */
#include "ui/colors.h"

#include <algorithm>

#include "ui/theme.h"

namespace tavorin {

LevelColor level_color(Level level) {
    switch (level) {
        case Level::A1: return {0.2f, 0.7f, 0.3f};
        case Level::A2: return {0.2f, 0.5f, 0.8f};
        case Level::B1: return {0.8f, 0.5f, 0.1f};
        case Level::B2: return {0.8f, 0.2f, 0.2f};
    }
    // Reached only by a value outside the four levels.
    return palette::neutral_accent;
}

namespace {
int channel_u8(float value) {
    // For example, 0.7 becomes 178, not 179; the clamp keeps out-of-range channels from spilling
    // into their neighbours.
    return static_cast<int>(std::clamp(value * 255.0f, 0.0f, 255.0f));  // truncates
}
}  // namespace

ImU32 level_color_u32(const LevelColor& color, int alpha) {
    return IM_COL32(channel_u8(color[0]), channel_u8(color[1]), channel_u8(color[2]), alpha);
}

ImU32 level_tint_u32(const LevelColor& color) {
    // Straight alpha over the background blends to the same pixels as the premultiplied form.
    return level_color_u32(color, 36);
}

ImU32 faded_hex(unsigned hex) {
    return ImGui::GetColorU32(palette::vec(hex));
}

ImU32 faded(ImU32 color) {
    return ImGui::GetColorU32(ImGui::ColorConvertU32ToFloat4(color));
}

}  // namespace tavorin
