#pragma once
// The proportional font, baked at every size the text styles name.
#include <string_view>

#include "imgui.h"
#include "ui/theme.h"

namespace tavorin {

// The font files of the two faces and of the symbols merged into both, and the code point at which the faces
// map the replacement character, the glyph of every code point not baked.
struct FontFiles {
    std::string_view regular;
    std::string_view italic;
    std::string_view symbols;
    ImWchar replacement = 0xFFFD;
};

// The embedded files map the replacement character at U+0080, a C1 control that no text shows as itself:
// baked at U+FFFD, it made ImGui index every code point up to it while the atlas was built (384 KB for each
// size, which the Windows heap keeps); every code point past the index shows the fallback glyph all the same.
inline constexpr ImWchar embedded_replacement = 0x0080;

// The files the program carries: only the glyphs it bakes.
FontFiles embedded_fonts();

// Adds the fonts to the atlas at each text style's size × scale; the body font comes first, as the default.
void bake_fonts(ImFontAtlas& atlas, float scale, const FontFiles& files);

// bake_fonts with the embedded fonts.
void load_fonts(ImFontAtlas& atlas, float scale);

// The font baked for the style's size and face.
ImFont* font(const TextStyle& style);

}  // namespace tavorin
