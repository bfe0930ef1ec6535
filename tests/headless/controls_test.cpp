#include <gtest/gtest.h>

#include "support/harness.h"

namespace tavorin::testing {
namespace {

const std::string side = "##side_panel/##side_scroll";
const ImRect left_column({30, 90}, {30, 700});  // on the buttons and on the checkboxes' boxes
constexpr unsigned accent = 0x7C6CF0;
constexpr unsigned at_rest_mark = 0x9A9AB0;
constexpr unsigned hovered_mark = 0xF5F5FA;

// Where the widget is under the pointer in the side panel's left column.
ImVec2 find(Harness& h, const char* label) {
    const auto point = h.locate(side, label, left_column, 4.0f);
    EXPECT_TRUE(point) << label;
    return point.value_or(ImVec2());
}

TEST(Controls, APressedWidgetShowsTheBorderColourNotTheAccent) {
    for (const char* label : {"###fullscreen", "###side_show_transcription"}) {
        TempDir dir;
        Harness h(four_cards, dir.path());
        const ImVec2 point(26, find(h, label).y);  // near the left end, on the button or the checkbox's box
        const ImRect row({0, point.y - 20}, {240, point.y + 20});
        h.mouse_move(point);
        h.frame();
        EXPECT_TRUE(Harness::drew_color(accent, 255, 255, row)) << label << ": hovered";
        h.mouse_button(true);
        h.frame();
        EXPECT_FALSE(Harness::drew_color(accent, 1, 255, row)) << label << ": pressed";
        h.mouse_button(false);
    }
}

TEST(Controls, ACheckMarkIsMutedAtRestAndBrightUnderThePointer) {
    TempDir dir;
    Harness h(four_cards, dir.path());
    const float y = find(h, "###side_show_transcription").y;
    ASSERT_TRUE(h.app->settings.show_transcription);
    const ImRect box({0, y - 12}, {40, y + 12});  // the box, left of the label's text
    h.hovered_at({200, 760});  // the pointer away from the panel's widgets
    EXPECT_TRUE(Harness::drew_color(at_rest_mark, 255, 255, box));
    EXPECT_FALSE(Harness::drew_color(hovered_mark, 1, 255, box));
    h.hovered_at({26, y});
    EXPECT_TRUE(Harness::drew_color(hovered_mark, 255, 255, box));
    EXPECT_FALSE(Harness::drew_color(at_rest_mark, 1, 255, box));
}

}  // namespace
}  // namespace tavorin::testing
