#include <gtest/gtest.h>

#include <cmath>
#include <set>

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

}  // namespace
}  // namespace tavorin::testing
