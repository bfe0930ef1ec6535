#include "ui/fonts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <tuple>
#include <vector>

#include "ui/assets.h"
#include "ui/toolkit.h"

namespace tavorin {
namespace {

constexpr float large_size = 20.0f;

// Latin-1, Latin Extended-A, general punctuation (— … ·) and the replacement character where the files map it;
// Noto Sans has no arrows, so the one of practice's directions comes from Noto Sans Symbols. The embedded files
// hold these glyphs and no others (CMakeLists.txt). The atlas keeps pointing at the ranges.
std::array<ImWchar, 9> glyph_ranges{};
constexpr ImWchar symbol_ranges[] = {0x2192, 0x2192, 0};
constexpr float symbol_growth = 1.4f;
constexpr float symbol_raise = 0.04f;

// One font for each size and face that some text style names.
struct BakedFont {
    float size;
    FontStyle face;
    ImFont* font;
};
std::vector<BakedFont> baked_fonts;

ImFont* add_font(ImFontAtlas& atlas, const FontFiles& files, std::string_view data, float size, float scale) {
    ImFontConfig config;
    // Horizontal oversampling places small glyphs on fractions of a pixel; large ones gain little from it
    // and would take most of the atlas.
    config.OversampleH = size < large_size ? 2 : 1;
    config.OversampleV = 1;
    // The bytes live in the program image.
    ImFont* added = add_borrowed_font(atlas, data, std::round(size * scale), config, glyph_ranges.data());
    set_fallback_character(*added, files.replacement);
    // The symbol font's arrow is drawn small for its em: larger, and raised to sit on the text's middle.
    config.MergeMode = true;
    config.GlyphOffset = ImVec2(0.0f, -std::round(size * scale * symbol_raise));
    add_borrowed_font(atlas, files.symbols, std::round(size * scale * symbol_growth), config, symbol_ranges);
    set_font_scale(*added, 1.0f / scale);  // sizes stay in logical points
    return added;
}

ImFont* find_baked(float size, FontStyle face) {
    for (const BakedFont& baked : baked_fonts) {
        if (baked.size == size && baked.face == face) return baked.font;
    }
    return nullptr;
}

}  // namespace

FontFiles embedded_fonts() {
    return {assets::font_regular(), assets::font_italic(), assets::font_symbols(), embedded_replacement};
}

void load_fonts(ImFontAtlas& atlas, float scale) {
    bake_fonts(atlas, scale, embedded_fonts());
}

void bake_fonts(ImFontAtlas& atlas, float scale, const FontFiles& files) {
    atlas.Clear();
    baked_fonts.clear();
    // Latin, general punctuation and the euro sign (a learner writes prices).
    glyph_ranges = {0x0020, 0x017F, 0x2000, 0x206F, 0x20AC, 0x20AC, files.replacement, files.replacement, 0};
    // The body font first, as ImGui's default; then regular before italic, small to large.
    std::vector<TextStyle> styles(text_style::all.begin(), text_style::all.end());
    std::stable_sort(styles.begin(), styles.end(), [](const TextStyle& a, const TextStyle& b) {
        const auto body_first = [](const TextStyle& s) { return !(s.size == text_style::body.size && s.face == text_style::body.face); };
        return std::tuple(body_first(a), a.face, a.size) < std::tuple(body_first(b), b.face, b.size);
    });
    for (const TextStyle& style : styles) {
        if (find_baked(style.size, style.face)) continue;
        const std::string_view face = style.face == FontStyle::Italic ? files.italic : files.regular;
        baked_fonts.push_back({style.size, style.face, add_font(atlas, files, face, style.size, scale)});
    }
    atlas.Build();
}

ImFont* font(const TextStyle& style) {
    ImFont* baked = find_baked(style.size, style.face);
    IM_ASSERT(baked && "every text style's font is baked");
    return baked;
}

}  // namespace tavorin
