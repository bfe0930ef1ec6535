#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "support/harness.h"
#include "ui/assets.h"
#include "ui/fonts.h"

namespace tavorin::testing {
namespace {

// Every baked size shows the letters a learner types (the euro sign among them) and practice's arrow as
// themselves, and any code point not baked (a path that is not valid Unicode, a note in another script, an
// emoji) as the replacement character, with an index no larger than the ranges below it.
TEST(Fonts, EverySizeKeepsItsGlyphsWithASmallIndex) {
    ImGuiContext* context = create_headless_context(ImVec2(800, 600));
    for (ImFont* baked : ImGui::GetIO().Fonts->Fonts) {
        for (const ImWchar letter :
             {ImWchar('a'), ImWchar(0x00F1), ImWchar(0x0153), ImWchar(0x2014), ImWchar(0x20AC), ImWchar(0x2192)}) {
            const ImFontGlyph* glyph = baked->FindGlyphNoFallback(letter);
            ASSERT_NE(glyph, nullptr) << "size " << baked->FontSize << ", U+" << std::hex << letter;
            EXPECT_EQ(glyph->Codepoint, letter);
        }
        for (const ImWchar not_baked : {ImWchar(0xFFFD), ImWchar(0x4E2D), ImWchar(0x0080), ImWchar(0x1F600)}) {
            EXPECT_EQ(baked->FindGlyph(not_baked), baked->FallbackGlyph) << "U+" << std::hex << not_baked;
        }
        EXPECT_EQ(baked->FallbackGlyph, baked->FindGlyphNoFallback(embedded_replacement));
        EXPECT_LE(baked->IndexLookup.Size, 0x2193) << "size " << baked->FontSize;
        EXPECT_EQ(baked->CalcTextSizeA(baked->FontSize, 1e6f, 0, "\xEF\xBF\xBD").x, baked->FallbackGlyph->AdvanceX);
    }
    ImGui::DestroyContext(context);
}

// Each text style draws in a font baked at exactly its size and face, at every display scale, and nothing is
// baked that no style asks for.
TEST(Fonts, EachTextStyleHasItsOwnSizeAndNoOtherIsBaked) {
    for (const float scale : {1.0f, 1.5f, 2.0f}) {
        ImGuiContext* context = create_headless_context(ImVec2(800, 600), scale);
        std::set<ImFont*> used;
        for (const TextStyle& style : text_style::all) {
            ImFont* baked = font(style);
            ASSERT_NE(baked, nullptr);
            EXPECT_FLOAT_EQ(baked->FontSize * baked->Scale, std::round(style.size * scale) / scale)
                << "style of size " << style.size << " at scale " << scale;
            EXPECT_EQ(baked->ConfigData->FontData == assets::font_italic().data(), style.face == FontStyle::Italic);
            used.insert(baked);
        }
        EXPECT_EQ(used.size(), static_cast<std::size_t>(ImGui::GetIO().Fonts->Fonts.Size));
        EXPECT_EQ(ImGui::GetIO().Fonts->Fonts[0], font(text_style::body)) << "the body font is the default";
        ImGui::DestroyContext(context);
    }
}

std::string whole_file(const std::string& name) {
    std::ifstream in(std::string(TAVORIN_NOTO_DIR) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The pixels of a glyph in its atlas, row by row.
std::vector<unsigned char> glyph_pixels(const ImFontAtlas& atlas, const ImFontGlyph& glyph) {
    const int left = static_cast<int>(std::lround(glyph.U0 * atlas.TexWidth));
    const int right = static_cast<int>(std::lround(glyph.U1 * atlas.TexWidth));
    const int top = static_cast<int>(std::lround(glyph.V0 * atlas.TexHeight));
    const int bottom = static_cast<int>(std::lround(glyph.V1 * atlas.TexHeight));
    std::vector<unsigned char> pixels;
    for (int y = top; y < bottom; ++y) {
        const unsigned char* row = atlas.TexPixelsAlpha8 + static_cast<std::size_t>(y) * atlas.TexWidth;
        pixels.insert(pixels.end(), row + left, row + right);
    }
    return pixels;
}

// What a font draws for a code point: the glyph's place, advance and pixels.
void expect_drawn_alike(const ImFontAtlas& embedded_atlas, const ImFont& embedded, const ImFontAtlas& whole_atlas,
                        const ImFont& whole, ImWchar code_point) {
    const ImFontGlyph* a = embedded.FindGlyph(code_point);
    const ImFontGlyph* b = whole.FindGlyph(code_point);
    ASSERT_EQ(a == nullptr, b == nullptr);
    if (!a) return;
    const std::array place_a{a->X0, a->Y0, a->X1, a->Y1, a->AdvanceX};
    const std::array place_b{b->X0, b->Y0, b->X1, b->Y1, b->AdvanceX};
    EXPECT_EQ(place_a, place_b) << "size " << whole.FontSize << ", U+" << std::hex << code_point;
    EXPECT_EQ(a->Visible, b->Visible);
    EXPECT_EQ(embedded.GetCharAdvance(code_point), whole.GetCharAdvance(code_point));
    EXPECT_EQ(glyph_pixels(embedded_atlas, *a), glyph_pixels(whole_atlas, *b))
        << "size " << whole.FontSize << ", U+" << std::hex << code_point;
}

// The embedded files keep only the glyphs that are baked, and the replacement character at U+0080: baked
// beside the whole Noto files they are cut from (the replacement character at its own code point), every code
// point is drawn with the same glyph, in the same place and pixels, at each display scale.
TEST(Fonts, EmbeddedFilesDrawEveryCodePointAsTheWholeFilesDo) {
    const std::string regular = whole_file("NotoSans-Regular.ttf");
    const std::string italic = whole_file("NotoSans-Italic.ttf");
    const std::string symbols = whole_file("NotoSansSymbols-Regular.ttf");
    ASSERT_FALSE(regular.empty() || italic.empty() || symbols.empty()) << "Noto fonts in " TAVORIN_NOTO_DIR;
    std::vector<ImWchar> code_points;
    for (ImWchar c = 0x20; c <= 0x17F; ++c) code_points.push_back(c);
    for (ImWchar c = 0x2000; c <= 0x206F; ++c) code_points.push_back(c);
    for (const ImWchar c : {0x2192, 0xFFFD, 0x4E2D, 0x03B1}) code_points.push_back(c);
    for (const float scale : {1.0f, 1.5f, 2.0f}) {
        ImFontAtlas whole;
        bake_fonts(whole, scale, {regular, italic, symbols, 0xFFFD});
        ImFontAtlas embedded;
        load_fonts(embedded, scale);
        ASSERT_EQ(embedded.Fonts.Size, whole.Fonts.Size);
        for (int i = 0; i < whole.Fonts.Size; ++i) {
            EXPECT_EQ(embedded.Fonts[i]->FontSize, whole.Fonts[i]->FontSize);
            EXPECT_EQ(embedded.Fonts[i]->Ascent, whole.Fonts[i]->Ascent);
            EXPECT_EQ(embedded.Fonts[i]->Descent, whole.Fonts[i]->Descent);
            for (const ImWchar c : code_points) {
                expect_drawn_alike(embedded, *embedded.Fonts[i], whole, *whole.Fonts[i], c);
            }
        }
        EXPECT_LE(embedded.TexWidth * embedded.TexHeight, whole.TexWidth * whole.TexHeight);
    }
    EXPECT_LT(assets::font_regular().size() + assets::font_italic().size() + assets::font_symbols().size(),
              (regular.size() + italic.size() + symbols.size()) / 10);
}

}  // namespace
}  // namespace tavorin::testing
