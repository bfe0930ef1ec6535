/*
 * Plays through recall practice with a typed answer, from the keyboard focus in the field to the
 * entry in history.jsonl. One helper starts the app for each test with its own data folder, which
 * is declared before the harness and so outlives it. Input takes two ways: text and widget keys go
 * to the ImGui field, while keys passed to a frame go to the app's own shortcuts. Results are read
 * from the session state and the history file.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/history.h"
#include "support/harness.h"

namespace tavorin::testing {
namespace {

const std::string card_window = "##main_area/##card";

// Recall practice with the answer typed, over the four cards (Hola first).
std::unique_ptr<Harness> typing(const TempDir& dir, UILanguage language = UILanguage::English) {
    Settings settings;
    settings.practice = settings.type_answer = true;
    settings.practice_direction = PracticeDirection::english_to_spanish;
    settings.ui_language = language;
    auto h = started_with(dir, settings);
    // These frames let the field appear and take the keyboard, which the tests count on when they
    // type straight away.
    h->frames(3);
    return h;
}

bool field_has_keyboard() { return active_widget() == Harness::id_of(card_window, "##typed_answer"); }

TEST(TypedAnswer, TheFieldHasTheKeyboardAndTakesTheKeysThatWouldAnswer) {
    TempDir dir;
    auto h = typing(dir);
    EXPECT_TRUE(field_has_keyboard());
    const std::string first = h->app->deck.current_expression().spanish;
    // S and Space type, the arrows move the cursor: nothing shuffles, turns or steps.
    h->type("s ");
    // The keys go to the app only, so the text must stay "s " and not gain a second s.
    for (const AppKey key : {AppKey::S, AppKey::Space, AppKey::Right, AppKey::Up}) h->frame({key});
    EXPECT_EQ(h->app->session_state.typed_answer, "s ");
    EXPECT_EQ(h->app->deck.current_expression().spanish, first);
    EXPECT_FALSE(h->app->session_state.card_turned);
}

TEST(TypedAnswer, EnterTurnsTheCardAndEnterAgainTakesTheSuggestedAnswer) {
    // "hola" is exact against "Hola", so a capital does not count, but a missing letter does.
    const struct {
        const char* typed;
        AnswerVerdict verdict;
        Answer suggested;
    } cases[] = {
        {"hola", AnswerVerdict::exact, Answer::know_it},
        {"", AnswerVerdict::differs, Answer::not_yet},  // an empty answer turns the card too
        {"ola", AnswerVerdict::differs, Answer::not_yet},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        TempDir dir;
        auto h = typing(dir);
        h->type(c.typed);
        // This Enter goes to the field and turns the card; the one passed to a frame below reaches
        // the app and records the answer. A single history entry shows that turning recorded
        // nothing.
        h->widget_key(ImGuiKey_Enter);
        h->frame();
        ASSERT_TRUE(h->app->session_state.card_turned);
        ASSERT_TRUE(h->app->session_state.answer_check);
        EXPECT_EQ(h->app->session_state.answer_check->verdict, c.verdict);
        EXPECT_EQ(h->app->suggested_answer(), c.suggested);
        h->frame({AppKey::Enter});
        const auto history = read_history(dir.read("history.jsonl")).entries;
        ASSERT_EQ(history.size(), 1u);
        EXPECT_EQ(history[0].answer, c.suggested);
        EXPECT_EQ(history[0].spanish, "Hola");
        EXPECT_EQ(history[0].typed, c.verdict) << "the history keeps how it compared";
    }
}

TEST(TypedAnswer, AnAccentButtonPutsItsLetterAtTheCursorAndTheFieldKeepsTheKeyboard) {
    TempDir dir;
    auto h = typing(dir, UILanguage::Spanish);
    h->type("adis");
    h->widget_key(ImGuiKey_LeftArrow);  // the cursor before the "s"
    h->frame();
    const auto o_acute = h->locate(card_window, "###typed_letter_3", ImRect({440, 300}, {1000, 600}), 4.0f);
    ASSERT_TRUE(o_acute);
    h->click(*o_acute);
    h->mouse_move({-100, -100});
    h->frames(2);
    // The bytes C3 B3 are ó in UTF-8. With the cursor after "adi", the button makes "adis" into
    // "adiós".
    EXPECT_EQ(h->app->session_state.typed_answer, "adi\xC3\xB3s");
    EXPECT_TRUE(field_has_keyboard());
    h->type("!");
    EXPECT_EQ(h->app->session_state.typed_answer, "adi\xC3\xB3!s") << "typing goes on at the cursor";
}

TEST(TypedAnswer, NotShownInTheAutomaticAdvance) {
    TempDir dir;
    auto h = typing(dir);
    h->app->set_auto_scroll(true);
    h->frames(2);
    EXPECT_FALSE(h->app->types_the_answer());
    // ImGui remembers windows it no longer draws, so an id alone does not prove the card is on
    // screen.
    EXPECT_FALSE(Harness::drawn_window(card_window) && field_has_keyboard());
}

}  // namespace
}  // namespace tavorin::testing
