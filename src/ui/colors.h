#pragma once
// Level colours, and colours faded with the style's opacity.
#include <array>

#include "core/data.h"
#include "imgui.h"

namespace tavorin {

// A level's display colour as three floats; converted to 8 bits by truncation.
using LevelColor = std::array<float, 3>;
LevelColor level_color(Level level);
ImU32 level_color_u32(const LevelColor& color, int alpha = 255);
// The colour at opacity 36/255 with straight alpha, as the badge and active level rows show it: blended over the
// background it gives the pixels the premultiplied form would.
ImU32 level_tint_u32(const LevelColor& color);

// A palette colour at the current style opacity, so fades reach everything drawn by hand.
ImU32 faded_hex(unsigned hex);
ImU32 faded(ImU32 color);

}  // namespace tavorin
