#include <gtest/gtest.h>

#include "support/harness.h"

namespace tavorin::testing {
namespace {

// Whatever a learner types or pastes is kept as typed, emoji and flags beyond the Basic Multilingual Plane
// included, though the fonts draw those as the replacement glyph.
TEST(TextInput, CharactersBeyondTheBasicPlaneAreStoredWhole) {
    TempDir dir;
    Harness h(four_cards, dir.path(), {1200, 1400});
    h.frame();
    const auto field = h.locate(Harness::id_of("##main_area/##card", "##note"), ImRect({600, 300}, {600, 1380}), 8.0f);
    ASSERT_TRUE(field.has_value());
    h.click(*field);
    const std::string typed = "\xF0\x9F\x98\x80 \xF0\x9F\x91\x8D \xF0\x9F\x87\xAA\xF0\x9F\x87\xB8 5 \xE2\x82\xAC";  // 😀 👍 🇪🇸 5 €
    h.type(typed);
    EXPECT_EQ(h.app->notes.at("Hola"), typed);
    EXPECT_NE(dir.read("comments.json").find(typed), std::string::npos) << dir.read("comments.json");
}

}  // namespace
}  // namespace tavorin::testing
