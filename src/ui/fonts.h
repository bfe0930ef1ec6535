#pragma once
// The proportional font, baked at every size the text styles name.
#include "imgui.h"
#include "ui/theme.h"

namespace tavorin {

// Adds the embedded fonts to the atlas at each text style's size × scale; the body font comes first, as the
// default.
void load_fonts(ImFontAtlas& atlas, float scale);

// The font baked for the style's size and face.
ImFont* font(const TextStyle& style);

}  // namespace tavorin
