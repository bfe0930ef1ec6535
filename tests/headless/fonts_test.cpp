#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "support/harness.h"
#include "ui/assets.h"
#include "ui/fonts.h"

namespace tavorin::testing {
namespace {

// Every baked size shows the letters a learner types and the replacement character (a path that is not
// valid Unicode), with an index no larger than the ranges below it.
TEST(Fonts, EverySizeKeepsItsGlyphsWithASmallIndex) {
    ImGuiContext* context = create_headless_context(ImVec2(800, 600));
    for (ImFont* baked : ImGui::GetIO().Fonts->Fonts) {
        for (const ImWchar letter : {ImWchar('a'), ImWchar(0x00F1), ImWchar(0x0153), ImWchar(0x2014), ImWchar(0x2192), ImWchar(0xFFFD)}) {
            const ImFontGlyph* glyph = baked->FindGlyphNoFallback(letter);
            const ImFontGlyph* shown = glyph ? glyph : baked->FindGlyph(letter);
            ASSERT_NE(shown, nullptr);
            EXPECT_EQ(shown->Codepoint, letter) << "size " << baked->FontSize;
        }
        EXPECT_LE(baked->IndexLookup.Size, 0x2193) << "size " << baked->FontSize;
        EXPECT_EQ(baked->CalcTextSizeA(baked->FontSize, 1e6f, 0, "\xEF\xBF\xBD").x,
                  baked->FindGlyph(0xFFFD)->AdvanceX);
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

void expect_same_glyphs(const ImFont& embedded, const ImFont& whole) {
    EXPECT_EQ(embedded.FontSize, whole.FontSize);
    EXPECT_EQ(embedded.Ascent, whole.Ascent);
    EXPECT_EQ(embedded.Descent, whole.Descent);
    EXPECT_EQ(embedded.FallbackGlyph->Codepoint, whole.FallbackGlyph->Codepoint);
    ASSERT_EQ(embedded.Glyphs.Size, whole.Glyphs.Size) << "size " << whole.FontSize;
    EXPECT_EQ(std::memcmp(embedded.Glyphs.Data, whole.Glyphs.Data, whole.Glyphs.size_in_bytes()), 0)
        << "size " << whole.FontSize;
    ASSERT_EQ(embedded.IndexAdvanceX.Size, whole.IndexAdvanceX.Size);
    EXPECT_EQ(std::memcmp(embedded.IndexAdvanceX.Data, whole.IndexAdvanceX.Data, whole.IndexAdvanceX.size_in_bytes()), 0);
}

// The embedded files keep only the glyphs that are baked: baked beside the whole Noto files they are cut
// from, every glyph's place and advance and every pixel of the atlas are the same, at each display scale.
TEST(Fonts, EmbeddedFilesBakeExactlyWhatTheWholeFilesBake) {
    const std::string regular = whole_file("NotoSans-Regular.ttf");
    const std::string italic = whole_file("NotoSans-Italic.ttf");
    const std::string symbols = whole_file("NotoSansSymbols-Regular.ttf");
    ASSERT_FALSE(regular.empty() || italic.empty() || symbols.empty()) << "Noto fonts in " TAVORIN_NOTO_DIR;
    for (const float scale : {1.0f, 1.5f, 2.0f}) {
        ImFontAtlas whole;
        bake_fonts(whole, scale, {regular, italic, symbols});
        ImFontAtlas embedded;
        load_fonts(embedded, scale);
        ASSERT_EQ(embedded.TexWidth, whole.TexWidth);
        ASSERT_EQ(embedded.TexHeight, whole.TexHeight);
        EXPECT_EQ(std::memcmp(embedded.TexPixelsAlpha8, whole.TexPixelsAlpha8,
                              static_cast<std::size_t>(whole.TexWidth) * whole.TexHeight), 0)
            << "atlas pixels at scale " << scale;
        ASSERT_EQ(embedded.Fonts.Size, whole.Fonts.Size);
        for (int i = 0; i < whole.Fonts.Size; ++i) expect_same_glyphs(*embedded.Fonts[i], *whole.Fonts[i]);
    }
    EXPECT_LT(assets::font_regular().size() + assets::font_italic().size() + assets::font_symbols().size(),
              (regular.size() + italic.size() + symbols.size()) / 10);
}

}  // namespace
}  // namespace tavorin::testing
