#pragma once
// The proportional font, baked at every size the text styles name.
#include <string_view>

#include "imgui.h"
#include "ui/theme.h"

namespace tavorin {

// The font files of the two faces and of the symbols merged into both.
struct FontFiles {
    std::string_view regular;
    std::string_view italic;
    std::string_view symbols;
};

// The files the program carries: only the glyphs it bakes.
FontFiles embedded_fonts();

// Adds the fonts to the atlas at each text style's size × scale; the body font comes first, as the default.
void bake_fonts(ImFontAtlas& atlas, float scale, const FontFiles& files);

// bake_fonts with the embedded fonts.
void load_fonts(ImFontAtlas& atlas, float scale);

// The font baked for the style's size and face.
ImFont* font(const TextStyle& style);

}  // namespace tavorin
