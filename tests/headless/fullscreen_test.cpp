#include <gtest/gtest.h>

#include "support/harness.h"

namespace tavorin::testing {
namespace {

const ImRect header_row({20, 48}, {1180, 48});

class FullscreenView : public ::testing::Test {
protected:
    void SetUp() override {
        h = std::make_unique<Harness>(four_cards, dir.path());
        h->app->fullscreen = true;
        h->frame();
    }
    ImVec2 find_in_header(const char* label) {
        const auto point = h->locate("##fullscreen", label, header_row, 4.0f);
        EXPECT_TRUE(point) << label;
        return point.value_or(ImVec2());
    }
    void click_header(const char* label) { h->click(find_in_header(label)); }
    TempDir dir;
    std::unique_ptr<Harness> h;
};

TEST_F(FullscreenView, PlayRestartsTheIntervalAndStopKeepsIt) {
    const ImVec2 play = find_in_header("###play");
    h->shell.clock = 50.0;
    h->click(play);
    ASSERT_TRUE(h->app->auto_scroll);
    const double started = h->app->last_advance_time;
    EXPECT_GE(started, 50.0);
    EXPECT_LT(started, 50.1);
    h->shell.clock = started + 9.9;
    h->frame();
    EXPECT_EQ(h->app->current_index, 0u) << "the first step comes one full interval later";
    h->shell.clock = started + 10.0;
    h->frame();
    EXPECT_EQ(h->app->current_index, 1u);
    const double stepped = h->app->last_advance_time;
    click_header("###play");
    EXPECT_FALSE(h->app->auto_scroll);
    EXPECT_EQ(h->app->last_advance_time, stepped);
}

TEST_F(FullscreenView, ExitButtonReturnsToTheNormalView) {
    click_header("##exit");
    EXPECT_FALSE(h->app->fullscreen);
    EXPECT_FALSE(h->shell.window_fullscreen);
    EXPECT_EQ(h->shell.fullscreen_requests, 1);
}

TEST_F(FullscreenView, ASearchThatMatchesNothingLeavesOnlyTheMessage) {
    click_header("##fullscreen_search");
    h->type("zzz");
    EXPECT_TRUE(h->app->filtered.empty());
    EXPECT_FALSE(h->locate("##fullscreen", "##exit", header_row, 8.0f)) << "no header for an empty list";
    h->frame({AppKey::Escape});
    EXPECT_FALSE(h->app->fullscreen);
    EXPECT_EQ(h->app->search_text, "zzz");
}

TEST_F(FullscreenView, TheFrameInWhichTheSearchEmptiesTheListDrawsNoOldCard) {
    click_header("##fullscreen_search");
    h->type("zzz");
    ASSERT_TRUE(h->app->filtered.empty());
    EXPECT_FALSE(Harness::drawn_window("##fullscreen/##card")) << "the old card, counting 1/0";
    EXPECT_FALSE(Harness::drew_color(0x33B24C, 1, 255)) << "no level accent: no bar, stripe or badge";
}

}  // namespace
}  // namespace tavorin::testing
