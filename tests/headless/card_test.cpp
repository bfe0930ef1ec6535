#include <gtest/gtest.h>

#include "support/harness.h"

namespace tavorin::testing {
namespace {

// Past the fade-in, the card scrolled to its end, where its notes are.
void scroll_to_the_notes(Harness& h) {
    h.mouse_move({-100, -100});
    h.frames(20);
    h.wheel({720, 450}, -50.0f);
    h.frame();
}

float card_scroll() {
    const ImGuiWindow* card = Harness::drawn_window("##main_area/##card");
    return card ? card->Scroll.y : -1.0f;
}

// A card scrolled down to its notes, then left by a key or a search: the next card opens
// at its top. While the notes field has the keyboard, the card keeps its place.
TEST(CardScroll, ANewCardOpensAtItsTop) {
    const struct {
        const char* name;
        std::function<void(Harness&)> change;
    } cases[] = {
        {"Right", [](Harness& h) { h.frame({AppKey::Right}); }},
        {"Left", [](Harness& h) { h.frame({AppKey::Left}); }},
        {"search", [](Harness& h) { h.app->deck.set_search_text("caf"); }},
        // The search field keeps the keyboard while the list narrows: it is no notes field.
        {"search typed into its field",
         [](Harness& h) {
             const std::optional<ImVec2> field =
                 h.locate("##main_area", "##search", Harness::drawn_window("##main_area")->Rect());
             ASSERT_TRUE(field);
             h.click(*field);
             h.type("caf");
             ASSERT_TRUE(text_field_has_focus());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        Harness h(four_cards, dir.path(), {1200, 800});
        scroll_to_the_notes(h);
        ASSERT_GT(card_scroll(), 0.0f) << "scrolled to the notes";
        c.change(h);
        h.frames(3);
        EXPECT_EQ(card_scroll(), 0.0f);
    }
}

TEST(CardScroll, TheFocusedNotesFieldKeepsItsPlace) {
    TempDir dir;
    Harness h(four_cards, dir.path(), {1200, 800});
    scroll_to_the_notes(h);
    const ImGuiWindow* card = Harness::drawn_window("##main_area/##card");
    const ImGuiWindow* field = Harness::drawn_window("##main_area/##card/##note");
    ASSERT_TRUE(card && field);
    h.click(field->Rect().GetCenter());
    ASSERT_TRUE(text_field_has_focus());
    const float scrolled = card_scroll();
    h.app->deck.select_next();  // a change of card that does not wait for the field
    h.frames(3);
    EXPECT_EQ(card_scroll(), scrolled);
}

// In the presentation, the automatic advance held by a notes field in use says so, under the bar, and the card
// keeps its place.
TEST(CardScroll, ThePresentationSaysItWaitsWhileTheLearnerTypes) {
    TempDir dir;
    Harness h(four_cards, dir.path(), {1200, 1400});
    h.app->session_state.fullscreen = true;
    h.app->settings.auto_scroll = true;
    h.mouse_move({-100, -100});
    h.frames(20);
    const float card_top = Harness::drawn_window("##fullscreen/##card")->Pos.y;
    EXPECT_FALSE(contains(h.first_window_text(), "Paused while you type"));
    const auto field = h.locate("##fullscreen/##card", "##note", ImRect({600, 300}, {600, 1380}), 8.0f);
    ASSERT_TRUE(field);
    h.click(*field);
    ASSERT_TRUE(text_field_has_focus());
    EXPECT_TRUE(contains(h.first_window_text(), "Paused while you type"));
    EXPECT_EQ(Harness::drawn_window("##fullscreen/##card")->Pos.y, card_top);
    h.app->settings.auto_scroll = false;
    EXPECT_FALSE(contains(h.first_window_text(), "Paused while you type")) << "nothing to pause";
}

// A card with no example shows no "Examples" heading, and each example adds its box: the card's content grows by
// the same step from one example to three, in both views and both languages.
TEST(CardExamples, NoneToThreeLookAlikeInBothViewsAndLanguages) {
    std::string cards = R"({"expressions": [)";
    for (int count = 0; count <= 3; ++count) {
        cards += std::string(count ? "," : "") + R"({"spanish": "Carta )" + std::to_string(count) +
                 R"(", "transcription": "'karta", "english": "Card", "level": "A1", "category": "Saludos", "examples": [)";
        for (int i = 0; i < count; ++i) cards += std::string(i ? "," : "") + R"(["Una carta.", "A card."])";
        cards += "]}";
    }
    cards += "]}";
    for (const bool fullscreen : {false, true}) {
        for (const UILanguage language : {UILanguage::English, UILanguage::Spanish}) {
            SCOPED_TRACE(fullscreen ? "fullscreen" : "normal view");
            TempDir dir;
            Harness h(cards, dir.path(), ImVec2(1200, 1600));
            h.app->settings.ui_language = language;
            h.app->session_state.fullscreen = fullscreen;
            const std::string card = fullscreen ? "##fullscreen/##card" : "##main_area/##card";
            std::vector<float> heights;
            for (int count = 0; count <= 3; ++count) {
                h.frames(30);
                heights.push_back(Harness::drawn_window(card)->ContentSize.y);
                h.frame({AppKey::Right});
            }
            const float step = heights[2] - heights[1];
            EXPECT_GT(step, 0.0f);
            EXPECT_FLOAT_EQ(heights[3] - heights[2], step);
            EXPECT_GT(heights[1] - heights[0], step) << "the first example brings the heading";
        }
    }
}

}  // namespace
}  // namespace tavorin::testing
