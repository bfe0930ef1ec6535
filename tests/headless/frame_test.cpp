#include <gtest/gtest.h>

#include "support/harness.h"

namespace tavorin::testing {
namespace {



TEST(FrameUpdate, FirstRunShowsDefaultsAndWritesSettingsOnce) {
    TempDir dir;
    Harness h(four_cards, dir.path());
    EXPECT_EQ(h.app->deck.size(), 4u);
    EXPECT_EQ(h.app->settings.ui_language, UILanguage::English);
    EXPECT_FALSE(dir.exists("settings.json"));
    h.frame();
    ASSERT_TRUE(dir.exists("settings.json"));
    EXPECT_FALSE(dir.exists("comments.json"));
    // With the file gone, any later save would recreate it, so its absence after an idle frame
    // proves that nothing was written.
    std::filesystem::remove(dir.path() / "settings.json");
    h.frame();
    EXPECT_FALSE(dir.exists("settings.json")) << "an idle frame writes nothing";
    h.frame({AppKey::Right});
    EXPECT_NE(dir.read("settings.json").find("\"index\": 1"), std::string::npos);
}

TEST(FrameUpdate, ArrowsWrapAndShuffleLandsOnFirst) {
    TempDir dir;
    Harness h(four_cards, dir.path());
    h.frame({AppKey::Left});
    EXPECT_EQ(h.app->deck.current_index(), 3u);
    h.frame({AppKey::Right});
    EXPECT_EQ(h.app->deck.current_index(), 0u);
    // Goes 0 to 3 and back to 0, so both keys count within the same frame.
    h.frame({AppKey::Left, AppKey::Right});
    EXPECT_EQ(h.app->deck.current_index(), 0u) << "back then forward in one frame";
    // Moves to card 1 first; otherwise index 0 after the shuffle could just mean that nothing
    // moved.
    h.frame({AppKey::Right});
    h.frame({AppKey::S});
    EXPECT_EQ(h.app->deck.current_index(), 0u);
    EXPECT_EQ(h.app->deck.size(), 4u);
}

TEST(FrameUpdate, EscapeOnlyLeavesFullscreen) {
    TempDir dir;
    Harness h(four_cards, dir.path());
    h.frame({AppKey::Escape});
    EXPECT_EQ(h.shell.fullscreen_requests, 0);
    h.app->session_state.fullscreen = true;
    h.app->settings.auto_scroll = true;
    h.frame();
    ASSERT_TRUE(h.shell.next_frame_deadline);
    h.frame({AppKey::Escape});
    EXPECT_FALSE(h.app->session_state.fullscreen);
    EXPECT_FALSE(h.shell.window_fullscreen);
    EXPECT_FALSE(h.shell.next_frame_deadline) << "the Escape frame ends at once";
}

// The search field of the normal view at 1200 × 800: the right end of the row below the title.
const ImVec2 search_field_point{1100, 91};

TEST(FrameUpdate, KeysAreLeftToAFocusedTextField) {
    TempDir dir;
    Harness h(four_cards, dir.path());
    h.click(search_field_point);
    ASSERT_TRUE(text_field_has_focus());
    h.frame({AppKey::Left});
    EXPECT_EQ(h.app->deck.current_index(), 0u);
    h.type("s");
    h.frame({AppKey::S});
    EXPECT_EQ(h.app->deck.search_text(), "s");
    EXPECT_EQ(h.app->deck.shown_cards(), (std::vector<std::size_t>{1, 2})) << "typing s filters and does not shuffle";
    h.click({800, 500});  // away from the field
    ASSERT_FALSE(text_field_has_focus());
    h.frame({AppKey::Left});
    EXPECT_EQ(h.app->deck.current_index(), 1u);
}

// Drags the pointer horizontally by `distance` points over a few frames and releases it.
void drag(Harness& h, float distance, ImVec2 start = {700, 400}) {
    // Press, movement and release each get their own frame, so the application sees a drag in
    // progress and not one jump.
    h.mouse_move(start);
    h.frame();
    h.mouse_button(true);
    h.frame();
    h.mouse_move({start.x + distance / 2, start.y});
    h.frame();
    h.mouse_move({start.x + distance, start.y});
    h.frame();
    h.mouse_button(false);
    h.frame();
}

TEST(FrameUpdate, SwipeStepsOnlyBeyondEightyPoints) {
    const struct {
        float distance;
        std::size_t expected;
    } cases[] = {{-81, 1}, {-80, 0}, {80, 0}, {81, 3}, {-300, 1}};
    for (const auto& c : cases) {
        TempDir dir;
        Harness h(four_cards, dir.path());
        drag(h, c.distance);
        EXPECT_EQ(h.app->deck.current_index(), c.expected) << "drag of " << c.distance;
    }
}

TEST(FrameUpdate, SwipeWhileATextFieldHasFocusDoesNothing) {
    TempDir dir;
    Harness h(four_cards, dir.path());
    h.frame({AppKey::Right});
    h.click(search_field_point);
    // At 200 points this is well past the swipe threshold, so only the field's focus keeps the
    // deck on card 1.
    drag(h, -200, search_field_point);  // selects text in the field
    EXPECT_TRUE(text_field_has_focus());
    EXPECT_EQ(h.app->deck.current_index(), 1u);
}

TEST(FrameUpdate, DraggingTheIntervalSliderIsNoSwipe) {
    TempDir dir;
    Harness h(four_cards, dir.path());
    const auto slider =
        h.locate("##side_panel/##side_scroll", "##side_interval", ImRect({20, 90}, {200, 700}), 4.0f);
    ASSERT_TRUE(slider);
    // 150 points to the right would be a swipe back to card 3 anywhere else. The interval rising
    // above its default of 10 shows that the slider took the drag.
    drag(h, 150, {slider->x - 60, slider->y});
    EXPECT_GT(h.app->settings.auto_scroll_interval, 10.0f);
    EXPECT_EQ(h.app->deck.current_index(), 0u);
}

TEST(FrameUpdate, ManualStepsDoNotRestartTheAutoAdvance) {
    TempDir dir;
    Harness h(four_cards, dir.path());
    h.app->settings.auto_scroll = true;
    const auto frame_at = [&](double t, std::set<AppKey> keys = {}) {
        h.shell.clock = t;
        h.frame(std::move(keys));
    };
    frame_at(9.9);
    EXPECT_EQ(h.app->deck.current_index(), 0u);
    frame_at(10.0);
    EXPECT_EQ(h.app->deck.current_index(), 1u);
    // The key moves to card 2 but leaves the timer counting from 10.0, so the next automatic step
    // stays due at 20.0.
    frame_at(14.0, {AppKey::Right});
    EXPECT_EQ(h.app->deck.current_index(), 2u);
    frame_at(19.95);
    EXPECT_EQ(h.app->deck.current_index(), 2u);
    frame_at(20.0);
    EXPECT_EQ(h.app->deck.current_index(), 3u) << "the next automatic step comes 6 s after the key";
    // The 75 s since the last step hold seven whole intervals. Seven steps from card 3 would end
    // on card 2; a single one wraps to card 0.
    frame_at(95.0);
    EXPECT_EQ(h.app->deck.current_index(), 0u) << "one step per frame however long the gap";
}

TEST(FrameUpdate, ACardChangeStartsTheFadeIn) {
    TempDir dir;
    Harness h(four_cards, dir.path());
    h.shell.clock = 5.0;
    h.frame({AppKey::Right});
    EXPECT_EQ(h.app->session_state.card_shown_time, 5.0);
    EXPECT_EQ(h.app->session_state.shown_index, 1u);
    constexpr unsigned accent_a1 = 0x33B24C;
    h.shell.clock = 5.09;
    h.frame();
    EXPECT_TRUE(Harness::drew_color(accent_a1, 126, 129)) << "half opacity at 0.09 s";
    h.shell.clock = 5.18;
    h.frame();
    // (Alpha 36 is the tint of the badge and of the active level row.)
    EXPECT_FALSE(Harness::drew_color(accent_a1, 1, 35) || Harness::drew_color(accent_a1, 37, 254))
        << "opaque from 0.18 s";
}

TEST(MainAreaLayout, SearchFieldSitsRightOrStacksBelowTheBar) {
    TempDir dir;
    {
        // The inner blocks end one harness before the next opens the same folder.
        Harness wide(four_cards, dir.path(), {1200, 800});
        wide.frame();
        const ImGuiID search = Harness::id_of("##main_area", "##search");
        EXPECT_EQ(wide.hovered_at({1176 - 3, 91}), search);
        EXPECT_EQ(wide.hovered_at({1176 - 257, 91}), search);
        // The right edge is 1200 - 24 = 1176 and the field starts at 1176 - 260 = 916, so x = 919
        // is inside and x = 913 is outside.
        EXPECT_NE(wide.hovered_at({1176 - 263, 91}), search) << "260 wide at the right edge";
    }
    {
        Harness narrow(four_cards, dir.path(), {800, 600});
        narrow.frame();
        const ImGuiID search = Harness::id_of("##main_area", "##search");
        EXPECT_NE(narrow.hovered_at({270, 91}), search);
        EXPECT_EQ(narrow.hovered_at({270, 120}), search) << "below the bar, full width";
        EXPECT_EQ(narrow.hovered_at({770, 120}), search);
    }
}

TEST(MainAreaLayout, TitleRowControlsNeedSixHundredFortyPoints) {
    TempDir dir;
    const ImRect title_row({264, 38}, {1176, 38});
    {
        Harness wide(four_cards, dir.path(), {1200, 800});
        EXPECT_TRUE(wide.locate("##main_area", "###title_translation", title_row, 4.0f));
    }
    {
        // The central area is 900 - 240 - 48 = 612 points here, below the 640 needed; at 1200 it
        // is 912.
        Harness narrow(four_cards, dir.path(), {900, 800});
        EXPECT_FALSE(narrow.locate("##main_area", "###title_translation", title_row, 4.0f));
    }
}

TEST(MainAreaLayout, NavigationButtonsLoseTheirTextsBelowThreeHundredEightyFourPoints) {
    const struct {
        float display_width;  // central area = display - 240 - 2 × 24
        bool with_text;
    } cases[] = {{1200, true}, {240 + 48 + 384, true}, {240 + 48 + 383, false}};
    for (const auto& c : cases) {
        TempDir dir;
        Harness h(four_cards, dir.path(), {c.display_width, 800});
        const auto next = h.locate("##main_area", "##next", ImRect({264, 600}, {c.display_width - 24, 790}), 4.0f);
        ASSERT_TRUE(next) << c.display_width;
        h.mouse_move({0, 0});
        h.frames(20);  // past the fade-in, pointer away
        // Starts at x = 240 to leave out the side panel, where the same colour could be drawn and
        // pass for a button's text.
        const ImRect row({240, next->y - 10}, {c.display_width, next->y + 10});
        EXPECT_EQ(Harness::drew_color(0xF5F5FA, 255, 255, row), c.with_text) << c.display_width;
    }
}

}  // namespace
}  // namespace tavorin::testing
