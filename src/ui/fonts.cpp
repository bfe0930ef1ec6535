#include "ui/fonts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <tuple>
#include <vector>

#include "ui/assets.h"

namespace tavorin {
namespace {

constexpr float large_size = 20.0f;

// Latin-1, Latin Extended-A, general punctuation (— … ·) and the replacement character; Noto Sans has no
// arrows, so the one of practice's directions comes from Noto Sans Symbols. The embedded files hold these
// glyphs and no others (CMakeLists.txt).
constexpr ImWchar glyph_ranges[] = {0x0020, 0x017F, 0x2000, 0x206F, 0xFFFD, 0xFFFD, 0};
constexpr ImWchar last_range_end = 0x2192;
constexpr ImWchar symbol_ranges[] = {0x2192, last_range_end, 0};

// One font for each size and face that some text style names.
struct BakedFont {
    float size;
    FontStyle face;
    ImFont* font;
};
std::vector<BakedFont> baked_fonts;

ImFont* add_font(ImFontAtlas& atlas, std::string_view data, std::string_view symbols, float size, float scale) {
    ImFontConfig config;
    // The bytes live in the program image: marked as the atlas's own, they are not copied for each size;
    // marked back as not its own once added, they are never freed.
    config.FontDataOwnedByAtlas = true;
    // Horizontal oversampling places small glyphs on fractions of a pixel; large ones gain little from it
    // and would take most of the atlas.
    config.OversampleH = size < large_size ? 2 : 1;
    config.OversampleV = 1;
    ImFont* added = atlas.AddFontFromMemoryTTF(const_cast<char*>(data.data()), static_cast<int>(data.size()),
                                               std::round(size * scale), &config, glyph_ranges);
    atlas.ConfigData.back().FontDataOwnedByAtlas = false;
    config.MergeMode = true;
    atlas.AddFontFromMemoryTTF(const_cast<char*>(symbols.data()), static_cast<int>(symbols.size()),
                               std::round(size * scale), &config, symbol_ranges);
    atlas.ConfigData.back().FontDataOwnedByAtlas = false;
    added->Scale = 1.0f / scale;  // sizes stay in logical points
    return added;
}

template <typename T>
void keep_first(ImVector<T>& entries, int count) {
    ImVector<T> kept;
    kept.resize(count);
    std::copy(entries.begin(), entries.begin() + count, kept.begin());
    entries.swap(kept);
}

// ImGui indexes a font by code point up to the highest one baked: for U+FFFD alone, 64 K entries for each
// size. Every code point past the index shows the fallback glyph, which is U+FFFD itself.
void trim_index(ImFont& font) {
    const int count = std::min<int>(last_range_end + 1, font.IndexLookup.Size);
    keep_first(font.IndexLookup, count);
    keep_first(font.IndexAdvanceX, count);
}

ImFont* find_baked(float size, FontStyle face) {
    for (const BakedFont& baked : baked_fonts) {
        if (baked.size == size && baked.face == face) return baked.font;
    }
    return nullptr;
}

}  // namespace

FontFiles embedded_fonts() {
    return {assets::font_regular(), assets::font_italic(), assets::font_symbols()};
}

void load_fonts(ImFontAtlas& atlas, float scale) {
    bake_fonts(atlas, scale, embedded_fonts());
}

void bake_fonts(ImFontAtlas& atlas, float scale, const FontFiles& files) {
    atlas.Clear();
    baked_fonts.clear();
    // The body font first, as ImGui's default; then regular before italic, small to large.
    std::vector<TextStyle> styles(text_style::all.begin(), text_style::all.end());
    std::stable_sort(styles.begin(), styles.end(), [](const TextStyle& a, const TextStyle& b) {
        const auto body_first = [](const TextStyle& s) { return !(s.size == text_style::body.size && s.face == text_style::body.face); };
        return std::tuple(body_first(a), a.face, a.size) < std::tuple(body_first(b), b.face, b.size);
    });
    for (const TextStyle& style : styles) {
        if (find_baked(style.size, style.face)) continue;
        const std::string_view face = style.face == FontStyle::Italic ? files.italic : files.regular;
        baked_fonts.push_back({style.size, style.face, add_font(atlas, face, files.symbols, style.size, scale)});
    }
    atlas.Build();
    for (ImFont* built : atlas.Fonts) trim_index(*built);
}

ImFont* font(const TextStyle& style) {
    ImFont* baked = find_baked(style.size, style.face);
    IM_ASSERT(baked && "every text style's font is baked");
    return baked;
}

}  // namespace tavorin
