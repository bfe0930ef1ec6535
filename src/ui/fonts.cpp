#include "ui/fonts.h"

#include <array>
#include <cmath>
#include <cstdlib>

#include "app/assets.h"

namespace tavorin {
namespace {

constexpr std::array regular_sizes{10.0f, 11.0f, 12.0f, 13.0f, 14.0f, 15.0f, 16.0f, 17.0f, 18.0f,
                                   20.0f, 22.0f, 23.0f, 31.0f, 52.0f};
constexpr std::array italic_sizes{20.0f};

// Latin-1, Latin Extended-A, general punctuation (— … ·) and the replacement character.
constexpr ImWchar glyph_ranges[] = {0x0020, 0x017F, 0x2000, 0x206F, 0xFFFD, 0xFFFD, 0};

std::array<ImFont*, regular_sizes.size()> regular_fonts{};
std::array<ImFont*, italic_sizes.size()> italic_fonts{};

ImFont* add_font(ImFontAtlas& atlas, std::string_view data, float size, float scale) {
    ImFontConfig config;
    config.FontDataOwnedByAtlas = false;  // the bytes live in the program image
    config.OversampleH = 2;
    config.OversampleV = 1;
    ImFont* added = atlas.AddFontFromMemoryTTF(const_cast<char*>(data.data()), static_cast<int>(data.size()),
                                               std::round(size * scale), &config, glyph_ranges);
    added->Scale = 1.0f / scale;  // sizes stay in logical points
    return added;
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
}

ImFont* font(float size, FontStyle style) {
    return style == FontStyle::Italic ? nearest(italic_sizes, italic_fonts, size)
                                      : nearest(regular_sizes, regular_fonts, size);
}

}  // namespace tavorin
