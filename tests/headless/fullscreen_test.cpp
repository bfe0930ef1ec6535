#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <utility>

#include "support/harness.h"
#include "ui/controls.h"

namespace tavorin::testing {
namespace {

// No height, so locate probes a single row at y = 48. At a step of 4 that is (1180 - 20) / 4 + 1 =
// 291 points, one frame each.
const ImRect header_row({20, 48}, {1180, 48});

class FullscreenView : public ::testing::Test {
protected:
    void SetUp() override {
        h = std::make_unique<Harness>(four_cards, dir.path());
        h->app->session_state.fullscreen = true;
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
    ASSERT_TRUE(h->app->settings.auto_scroll);
    const double started = h->app->session_state.last_advance_time;
    EXPECT_GE(started, 50.0);
    EXPECT_LT(started, 50.1);
    h->shell.clock = started + 9.9;
    h->frame();
    EXPECT_EQ(h->app->deck.current_index(), 0u) << "the first step comes one full interval later";
    h->shell.clock = started + 10.0;
    h->frame();
    EXPECT_EQ(h->app->deck.current_index(), 1u);
    const double stepped = h->app->session_state.last_advance_time;
    click_header("###play");
    EXPECT_FALSE(h->app->settings.auto_scroll);
    EXPECT_EQ(h->app->session_state.last_advance_time, stepped);
}

TEST_F(FullscreenView, ExitButtonReturnsToTheNormalView) {
    click_header("##exit");
    EXPECT_FALSE(h->app->session_state.fullscreen);
    EXPECT_FALSE(h->shell.window_fullscreen);
    EXPECT_EQ(h->shell.fullscreen_requests, 1);
}

TEST_F(FullscreenView, ASearchThatMatchesNothingLeavesOnlyTheMessage) {
    click_header("##fullscreen_search");
    h->type("zzz");
    EXPECT_TRUE(h->app->deck.empty());
    EXPECT_FALSE(h->locate("##fullscreen", "##exit", header_row, 8.0f)) << "no header for an empty list";
    h->frame({AppKey::Escape});
    EXPECT_FALSE(h->app->session_state.fullscreen);
    EXPECT_EQ(h->app->deck.search_text(), "zzz");
}

TEST_F(FullscreenView, TheFrameInWhichTheSearchEmptiesTheListDrawsNoOldCard) {
    click_header("##fullscreen_search");
    // Runs exactly one frame, the one under test; a further frame before the checks could hide a
    // leftover card.
    h->type("zzz");
    ASSERT_TRUE(h->app->deck.empty());
    EXPECT_FALSE(Harness::drawn_window("##fullscreen/##card")) << "the old card, counting 1/0";
    EXPECT_FALSE(Harness::drew_color(0x33B24C, 1, 255)) << "no level accent: no bar, stripe or badge";
}

// Where each control of the header is under the pointer along one line: its leftmost and rightmost point.
std::map<ImGuiID, std::pair<float, float>> spans_along(Harness& h, float y, float width) {
    std::map<ImGuiID, std::pair<float, float>> spans;
    for (float x = 0; x < width; x += 2.0f) {
        const ImGuiID id = h.hovered_at(ImVec2(x, y));
        if (id == 0) continue;
        auto [span, added] = spans.try_emplace(id, x, x);
        // x grows, so the first hit fixes the left end and later ones move the right end: hits at
        // 20, 22 and 24 give {20, 24}.
        span->second.second = x;
    }
    return spans;
}

// At every common screen width, in both languages, with read-aloud's key in the hint or not, every header control
// can be reached and none lies over another: where the row is short, the hint goes, then the search field narrows,
// then the right-hand group takes a second row.
TEST(FullscreenHeader, EveryControlIsReachableAndNoneCoversAnother) {
    struct Control {
        const char* label;
        float least_width;  // no control is cut short by another
    };
    constexpr float first_row = 48.0f;
    constexpr float second_row = 20.0f + 56.0f + 8.0f + 18.0f;
    for (const float width : {1024.0f, 1280.0f, 1366.0f, 1920.0f}) {
        for (const auto& [language, read_aloud] : {std::pair{UILanguage::English, false}, {UILanguage::Spanish, false},
                                                   {UILanguage::English, true}, {UILanguage::Spanish, true}}) {
            TempDir dir;
            Harness h(four_cards, dir.path(), ImVec2(width, 900));
            h.app->settings.ui_language = language;
            h.app->settings.read_aloud = read_aloud;
            h.app->session_state.fullscreen = true;
            h.frame();
            const std::string where = std::to_string(static_cast<int>(width)) +
                                      (language == UILanguage::English ? " English" : " Spanish") +
                                      (read_aloud ? ", read-aloud on" : "");
            const Labels& labels = labels_for(language);
            const Control controls[] = {{"##exit", 110}, {"##fullscreen_interval", 120}, {"###play", 90},
                                        {"###fullscreen_translation", checkbox_width(labels.translation_label)},
                                        {"###fullscreen_transcription", checkbox_width(labels.transcription_label)},
                                        {"##fullscreen_search", 160}};
            std::size_t reached = 0;
            for (const float y : {first_row, second_row}) {
                std::vector<std::pair<float, float>> row;
                for (const auto& [id, span] : spans_along(h, y, width)) {
                    for (const Control& control : controls) {
                        if (Harness::id_of("##fullscreen", control.label) != id) continue;
                        row.push_back(span);
                        EXPECT_GE(span.second - span.first + 4.0f, control.least_width) << where << ": " << control.label;
                    }
                }
                std::sort(row.begin(), row.end());
                for (std::size_t i = 1; i < row.size(); ++i) {
                    EXPECT_LT(row[i - 1].second, row[i].first) << where << ": two controls overlap";
                }
                reached += row.size();
            }
            EXPECT_EQ(reached, std::size(controls)) << where << ": a control cannot be reached";
        }
    }
}

}  // namespace
}  // namespace tavorin::testing
