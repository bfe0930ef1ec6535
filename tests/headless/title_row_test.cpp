#include <gtest/gtest.h>

#include "support/harness.h"
#include "ui/assets.h"

namespace tavorin::testing {
namespace {

// The switches left of the position counter stay where they are as the counter's text grows from 1/587 to
// 587/587, in the window's title row and in the fullscreen header.
TEST(TitleRow, TheSwitchesKeepTheirPlaceAsTheCounterGrows) {
    const struct {
        bool fullscreen;
        const char* window;
        const char* label;
    } cases[] = {{false, "##main_area", "###title_translation"}, {true, "##fullscreen", "###fullscreen_translation"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        TempDir dir;
        Harness h(std::string(assets::expressions_json()), dir.path());
        h.app->session_state.fullscreen = c.fullscreen;
        const ImRect top_row({240, 20}, {1180, 60});
        std::optional<ImVec2> first;
        for (const std::uint64_t index : {0u, 9u, 99u, 586u}) {
            h.app->deck.restore_position(index);
            h.frames(2);
            const auto at = h.locate(c.window, c.label, top_row, 2.0f);
            ASSERT_TRUE(at) << "at position " << index + 1;
            if (!first) first = at;
            EXPECT_EQ(at->x, first->x) << "at position " << index + 1;
        }
    }
}

}  // namespace
}  // namespace tavorin::testing
