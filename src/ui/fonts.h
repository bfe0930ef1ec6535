#pragma once
// The proportional font, baked at every size the views use.
#include "imgui.h"

namespace tavorin {

enum class FontStyle { Regular, Italic };

inline constexpr float default_font_size = 14.0f;

// Adds the embedded fonts to the atlas at each size × scale; the first one added is the default.
void load_fonts(ImFontAtlas& atlas, float scale);

// The font baked for this size and style (the nearest size baked when it is not one of them).
ImFont* font(float size, FontStyle style = FontStyle::Regular);

}  // namespace tavorin
