#include "ui/fonts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "app/assets.h"

namespace tavorin {
namespace {

constexpr std::array regular_sizes{10.0f, 11.0f, 12.0f, 13.0f, 14.0f, 15.0f, 16.0f, 17.0f, 18.0f,
                                   20.0f, 22.0f, 23.0f, 31.0f, 52.0f};
constexpr std::array italic_sizes{20.0f};
constexpr float large_size = 20.0f;

// Latin-1, Latin Extended-A, general punctuation (— … ·) and the replacement character.
constexpr ImWchar last_range_end = 0x206F;
constexpr ImWchar glyph_ranges[] = {0x0020, 0x017F, 0x2000, last_range_end, 0xFFFD, 0xFFFD, 0};

std::array<ImFont*, regular_sizes.size()> regular_fonts{};
std::array<ImFont*, italic_sizes.size()> italic_fonts{};

ImFont* add_font(ImFontAtlas& atlas, std::string_view data, float size, float scale) {
    ImFontConfig config;
    // The bytes live in the program image: marked as the atlas's own, they are not copied for each size
    // (half a megabyte each); marked back as not its own once added, they are never freed.
    config.FontDataOwnedByAtlas = true;
    // Horizontal oversampling places small glyphs on fractions of a pixel; large ones gain little from it
    // and would take most of the atlas.
    config.OversampleH = size < large_size ? 2 : 1;
    config.OversampleV = 1;
    ImFont* added = atlas.AddFontFromMemoryTTF(const_cast<char*>(data.data()), static_cast<int>(data.size()),
                                               std::round(size * scale), &config, glyph_ranges);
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

template <std::size_t N>
ImFont* nearest(const std::array<float, N>& sizes, const std::array<ImFont*, N>& fonts, float size) {
    std::size_t best = 0;
    for (std::size_t i = 1; i < N; ++i) {
        if (std::abs(sizes[i] - size) < std::abs(sizes[best] - size)) best = i;
    }
    return fonts[best];
}

}  // namespace

void load_fonts(ImFontAtlas& atlas, float scale) {
    atlas.Clear();
    ImFont* default_font = add_font(atlas, assets::font_regular(), default_font_size, scale);
    for (std::size_t i = 0; i < regular_sizes.size(); ++i) {
        regular_fonts[i] = regular_sizes[i] == default_font_size
                               ? default_font
                               : add_font(atlas, assets::font_regular(), regular_sizes[i], scale);
    }
    for (std::size_t i = 0; i < italic_sizes.size(); ++i) {
        italic_fonts[i] = add_font(atlas, assets::font_italic(), italic_sizes[i], scale);
    }
    atlas.Build();
    for (ImFont* built : atlas.Fonts) trim_index(*built);
}

ImFont* font(float size, FontStyle style) {
    return style == FontStyle::Italic ? nearest(italic_sizes, italic_fonts, size)
                                      : nearest(regular_sizes, regular_fonts, size);
}

}  // namespace tavorin
