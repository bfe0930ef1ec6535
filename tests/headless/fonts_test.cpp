#include <gtest/gtest.h>

#include "support/harness.h"

namespace tavorin::testing {
namespace {

// Every baked size shows the letters a learner types and the replacement character (a path that is not
// valid Unicode), with an index no larger than the ranges below it.
TEST(Fonts, EverySizeKeepsItsGlyphsWithASmallIndex) {
    ImGuiContext* context = create_headless_context(ImVec2(800, 600));
    for (ImFont* baked : ImGui::GetIO().Fonts->Fonts) {
        for (const ImWchar letter : {ImWchar('a'), ImWchar(0x00F1), ImWchar(0x0153), ImWchar(0x2014), ImWchar(0xFFFD)}) {
            const ImFontGlyph* glyph = baked->FindGlyphNoFallback(letter);
            const ImFontGlyph* shown = glyph ? glyph : baked->FindGlyph(letter);
            ASSERT_NE(shown, nullptr);
            EXPECT_EQ(shown->Codepoint, letter) << "size " << baked->FontSize;
        }
        EXPECT_LE(baked->IndexLookup.Size, 0x2070) << "size " << baked->FontSize;
        EXPECT_EQ(baked->CalcTextSizeA(baked->FontSize, 1e6f, 0, "\xEF\xBF\xBD").x,
                  baked->FindGlyph(0xFFFD)->AdvanceX);
    }
    ImGui::DestroyContext(context);
}

}  // namespace
}  // namespace tavorin::testing
