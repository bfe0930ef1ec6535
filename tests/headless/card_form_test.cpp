/*
 * Drives the whole app through a harness, with four built-in cards over a temporary folder, to
 * check how learners' own cards are typed in, refused, saved, edited, deleted and practised. Each
 * test builds its own folder and harness, so nothing carries over between tests. Files a test
 * prepares are written before its harness is built, so that the app starts with them. Input takes
 * two routes: keys that go to whichever field has the keyboard, or direct calls on the app and its
 * form, which need the keyboard released first when they set a field. Results are read from the
 * app's state and from the files left in the folder.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/own_cards.h"
#include "core/transcription.h"
#include "support/failing_writers.h"
#include "support/harness.h"

namespace tavorin::testing {
namespace {

// ImGui hashes the part after ## into a widget's id without displaying it, so these names must
// match the app's own exactly.
const std::string main_area = "##main_area";
const std::string side = "##side_panel/##side_scroll";

// The form opened from the side panel, as its button does, and the frame that gives the Spanish field the keyboard.
void open_form(Harness& h) {
    h.app->open_card_form();
    h.frames(2);
}

// A click beside the form: no field has the keyboard, so what the test sets is not overwritten by a field's text.
void release_keyboard(Harness& h) { h.click({700, 40}); }

// The id is worked out from the window and the label, so a renamed field makes this false even if
// the right field has the keyboard.
bool has_keyboard(const char* field) { return active_widget() == Harness::id_of(main_area, field); }

// Tab, and the frame in which the next field takes the keyboard.
void next_field(Harness& h, bool back = false) {
    ImGuiIO& io = ImGui::GetIO();
    // Shift goes in before Tab so that the Tab is read with it held. For a forward step this only
    // says that Shift is up.
    io.AddKeyEvent(ImGuiMod_Shift, back);
    h.widget_key(ImGuiKey_Tab);
    // Without the release, later typing and Tabs would still count as shifted.
    io.AddKeyEvent(ImGuiMod_Shift, false);
    h.frame();
}

// Types a card's two sides, Tab between them, as a learner does.
void type_card(Harness& h, const std::string& spanish, const std::string& english) {
    // The text goes to the field that has the keyboard, so the form must have just been opened,
    // with the Spanish field active.
    h.type(spanish);
    next_field(h);
    h.type(english);
}

// A card made as a learner makes one: the form opened, its two sides typed, Enter.
void add_card_by_keys(Harness& h, const std::string& spanish, const std::string& english) {
    open_form(h);
    type_card(h, spanish, english);
    // Enter is pressed from the English field: the transcription, category and examples are left
    // as the form has them.
    h.widget_key(ImGuiKey_Enter);
}

TEST(CardForm, OpensWithTheSpanishFieldTypedInAndTabGoesThroughTheFieldsInOrder) {
    TempDir dir;
    Harness h(four_cards, dir.path());
    h.frames(2);
    open_form(h);
    ASSERT_TRUE(h.app->card_form_shown());
    // Each field is checked before the Tab that leaves it, so the first check covers the opening
    // and the six after it cover one Tab each.
    for (const char* field : {"##form_spanish", "##form_english", "##form_transcription", "##form_category",
                              "##form_example_spanish_1", "##form_example_english_1", "##form_example_spanish_2"}) {
        EXPECT_TRUE(has_keyboard(field)) << field;
        next_field(h);
    }
}

TEST(CardForm, TheButtonOpensItWithTheSpanishFieldTypedIn) {
    TempDir dir;
    Harness h(four_cards, dir.path());
    // The search area is a vertical line at x = 172, so the button may sit at any height from 90
    // to 790. With ###, ImGui takes the id from that part alone, whatever label is displayed
    // before it.
    const auto button = h.locate(side, "###add_card", ImRect({172, 90}, {172, 790}), 4.0f);
    ASSERT_TRUE(button);
    h.click(*button);
    h.frame();
    // No field is clicked first, so the text lands in the Spanish only if opening the form gave it
    // the keyboard.
    h.type("Uno");
    EXPECT_EQ(h.app->card_form.field(CardField::spanish), "Uno");
}

TEST(CardForm, TheTranscriptionFollowsTheSpanishUntilWrittenByHand) {
    TempDir dir;
    Harness h(four_cards, dir.path());
    open_form(h);
    h.type("Buenas noches");
    const CardForm& form = h.app->card_form;
    EXPECT_EQ(form.field(CardField::transcription), transcribe("Buenas noches").text);
    // Two Tabs: Spanish to English, then English to transcription.
    next_field(h);
    next_field(h);
    h.type("x");
    const std::string by_hand = form.field(CardField::transcription);
    EXPECT_EQ(by_hand, "x") << "tabbing in selects the field's text, which the typing replaces";
    next_field(h, true);
    next_field(h, true);
    EXPECT_TRUE(has_keyboard("##form_spanish")) << "Shift+Tab goes back";
    // Changes the Spanish once more. A transcription that still followed it would be worked out
    // again and would no longer be "x".
    h.type("!");
    EXPECT_EQ(form.field(CardField::transcription), by_hand);
}

TEST(CardForm, EnterSavesShowsTheCardAndWritesTheFile) {
    TempDir dir;
    Harness h(four_cards, dir.path());
    add_card_by_keys(h, "La manzana", "The apple");
    h.frame();
    EXPECT_FALSE(h.app->card_form_shown());
    EXPECT_EQ(h.app->deck.current_expression().spanish, "La manzana");
    // No category was typed, so this is the one a card gets when the field is left alone.
    EXPECT_EQ(h.app->deck.current_expression().category, "Mis tarjetas");
    EXPECT_TRUE(h.app->shown_card_is_own());
    // Parsed from the disk, not from the app's memory, so it shows that the card was really
    // written.
    const auto file = parse_own_cards(dir.read("cards.json"));
    ASSERT_TRUE(file);
    ASSERT_EQ(file->cards.size(), 1u);
    EXPECT_EQ(file->cards[0].english, "The apple");
}

TEST(CardForm, RefusesEmptySidesAndACardThatExistsAndShowsTheOneThatDoes) {
    TempDir dir;
    Harness h(four_cards, dir.path());
    open_form(h);
    release_keyboard(h);
    using Kind = CardFormProblem::Kind;
    // Spaces alone count as empty, and spaces around a text are ignored when looking for an
    // existing card: " Gracias " meets the built-in "Gracias".
    const struct {
        const char* spanish;
        const char* english;
        Kind problem;
    } cases[] = {
        {"", "Hello", Kind::spanish_empty},
        {"   ", "Hello", Kind::spanish_empty},
        {"Hola!", " ", Kind::english_empty},
        {" Gracias ", "Thanks", Kind::already_exists},
        {"Gracias", "", Kind::already_exists},  // said before the empty English
    };
    for (const auto& c : cases) {
        h.app->card_form.set_field(CardField::spanish, c.spanish);
        h.app->card_form.set_field(CardField::english, c.english);
        h.app->save_card_form();
        h.frame();
        ASSERT_TRUE(h.app->card_form.problem()) << c.spanish;
        EXPECT_EQ(h.app->card_form.problem()->kind, c.problem) << c.spanish;
        EXPECT_TRUE(h.app->card_form_shown());
    }
    // Checked once after all the cases, as none of the refused saves may create the file.
    EXPECT_FALSE(dir.exists("cards.json"));
    // Relies on the last case having left an already_exists problem for "Gracias" in the form.
    h.app->show_existing_card();
    EXPECT_EQ(h.app->deck.current_expression().spanish, "Gracias");
    h.frame();
    EXPECT_FALSE(h.app->card_form_shown());
    // Checked again after a frame, because closing the form must not put the deck back on the card
    // shown before.
    EXPECT_EQ(h.app->deck.current_expression().spanish, "Gracias");
}

TEST(CardForm, EscapeAsksWhenSomethingWasTypedAndDiscardCloses) {
    TempDir dir;
    Harness h(four_cards, dir.path());
    open_form(h);
    h.frame({AppKey::Escape});
    EXPECT_FALSE(h.app->card_form_shown()) << "nothing typed: it closes at once";
    open_form(h);
    h.type("Algo");
    h.frame({AppKey::Escape});
    EXPECT_TRUE(h.app->card_form.asks_to_discard());
    h.frame({AppKey::Escape});
    EXPECT_FALSE(h.app->card_form.asks_to_discard()) << "Escape takes the question back";
    EXPECT_EQ(h.app->card_form.field(CardField::spanish), "Algo");
    // Brings the question up again, so that the discard below answers an open question.
    h.frame({AppKey::Escape});
    h.app->discard_card_form();
    h.frame();
    EXPECT_FALSE(h.app->card_form_shown());
    EXPECT_FALSE(dir.exists("cards.json"));
}

TEST(CardForm, NoKeyReachesTheCardsWhileItIsOpen) {
    TempDir dir;
    Settings settings;
    // In practice Space turns the card and Up records an answer, so a key that slipped past the
    // form would show in more than the deck's position.
    settings.practice = true;
    dir.write("settings.json", settings_text(settings));
    Harness h(four_cards, dir.path());
    h.frames(2);
    open_form(h);
    // With no field active, it must be the open form itself that holds the keys back, not a text
    // field taking them.
    release_keyboard(h);
    const std::size_t index = h.app->deck.current_index();
    for (const AppKey key : {AppKey::Right, AppKey::Left, AppKey::S, AppKey::Space, AppKey::Up, AppKey::Down}) {
        h.frame({key});
    }
    EXPECT_EQ(h.app->deck.current_index(), index);
    EXPECT_FALSE(h.app->session_state.card_turned);
    EXPECT_FALSE(dir.exists("progress.json")) << "no answer given";
}

TEST(CardForm, AFailedSaveSaysWhyAndKeepsWhatWasTyped) {
    for (const FailingWriter& failing : failing_writers()) {
        SCOPED_TRACE(failing.name);
        TempDir dir;
        AppSources sources = Harness::sources_over(dir.path());
        // The writer is replaced before the sources are moved into the harness, so every save in
        // this test fails in the way being tried.
        sources.writer = failing.writer;
        Harness h(four_cards, std::move(sources));
        add_card_by_keys(h, "El perro", "The dog");
        ASSERT_TRUE(h.app->card_form.problem());
        EXPECT_EQ(h.app->card_form.problem()->kind, CardFormProblem::Kind::not_saved);
        EXPECT_EQ(h.app->card_form.field(CardField::spanish), "El perro");
        // The deck must not keep a card that the disk does not have, or it would vanish at the
        // next start.
        EXPECT_FALSE(h.app->deck.position_of("El perro"));
        EXPECT_FALSE(dir.exists("cards.json"));
    }
}

TEST(OwnCards, EditCarriesTheNoteAndDeleteAsksOnceAndKeepsTheNote) {
    TempDir dir;
    Harness h(four_cards, dir.path());
    add_card_by_keys(h, "El gato", "The cat");
    h.app->set_note("El gato", "miau", 0.0);
    // The card just saved is the one shown, so this opens the form on "El gato".
    h.app->edit_shown_card();
    h.frames(2);
    release_keyboard(h);
    h.app->card_form.set_field(CardField::spanish, "El gatito");
    h.app->save_card_form();
    EXPECT_EQ(h.app->deck.current_expression().spanish, "El gatito");
    // Notes are kept under the card's Spanish text, so changing that text has to move the note to
    // the new key and leave none under the old one.
    EXPECT_EQ(h.app->notes.at("El gatito"), "miau");
    EXPECT_FALSE(h.app->notes.contains("El gato"));

    h.app->ask_to_delete_shown_card(true);
    // Right then Left comes back to the same card, so the question must really have been dropped,
    // not just hidden while another card was shown.
    h.frame({AppKey::Right});
    h.frame({AppKey::Left});
    EXPECT_FALSE(h.app->session_state.asks_to_delete) << "the question goes with its card";
    h.app->ask_to_delete_shown_card(true);
    h.frame();
    EXPECT_TRUE(h.app->deck.position_of("El gatito")) << "asking deletes nothing";
    h.app->delete_shown_card();
    EXPECT_FALSE(h.app->deck.position_of("El gatito"));
    EXPECT_EQ(h.app->notes.at("El gatito"), "miau") << "the note waits for the card's return";
    // Deleting the last own card leaves a valid file with an empty list.
    EXPECT_TRUE(parse_own_cards(dir.read("cards.json"))->cards.empty());
}

TEST(OwnCards, BuiltInCardsCannotBeChanged) {
    TempDir dir;
    Harness h(four_cards, dir.path());
    h.frames(2);
    EXPECT_FALSE(h.app->shown_card_is_own());
    // Each of the three calls must do nothing on a built-in card, even the delete that follows a
    // request to ask.
    h.app->edit_shown_card();
    h.app->ask_to_delete_shown_card(true);
    h.app->delete_shown_card();
    EXPECT_FALSE(h.app->card_form_shown());
    EXPECT_EQ(h.app->deck.expressions().size(), 4u);
}

TEST(CardForm, AGuessedTranscriptionIsToBeChecked) {
    TempDir dir;
    Harness h(four_cards, dir.path());
    open_form(h);
    h.type("El kiwi");
    EXPECT_TRUE(h.app->card_form.transcription_needs_check());
    next_field(h);
    next_field(h);
    h.type("el 'kiui");
    EXPECT_FALSE(h.app->card_form.transcription_needs_check()) << "written by hand, it is the learner's";
}

// The learner's cards are cards like any other: found by search, practised, and a damaged file said in the panel.
TEST(OwnCards, AreSearchedAndPractisedAndAnEditTakesTheAnswersAlong) {
    TempDir dir;
    Harness h(four_cards, dir.path());
    add_card_by_keys(h, "La manzana", "The apple");
    h.app->deck.set_search_text("manzana");
    // size() counts the cards that match the search, while expressions() holds them all. With one
    // match, the keys below can only act on the new card.
    ASSERT_EQ(h.app->deck.size(), 1u);
    h.app->set_practice(true);
    h.frames(2);
    h.frame({AppKey::Space});
    h.frame({AppKey::Up});
    EXPECT_TRUE(h.app->practice.progress().find("La manzana", PracticeDirection::spanish_to_english));
    h.app->set_practice(false);
    h.app->edit_shown_card();
    h.frames(2);
    release_keyboard(h);
    h.app->card_form.set_field(CardField::spanish, "La manzana roja");
    h.app->save_card_form();
    // Answers are kept by Spanish text and direction, so the edit must move the record: found
    // under the new text and gone from the old.
    EXPECT_TRUE(h.app->practice.progress().find("La manzana roja", PracticeDirection::spanish_to_english));
    EXPECT_FALSE(h.app->practice.progress().find("La manzana", PracticeDirection::spanish_to_english));
}

TEST(OwnCards, ADamagedFileIsKeptAndSaidInTheSidePanel) {
    TempDir dir;
    dir.write("cards.json", "{\"expressions\": [");
    Harness h(four_cards, dir.path());
    EXPECT_NE(h.first_window_text().find("cards.json.bak"), std::string::npos);
    // The backup holds the damaged text unchanged, so the learner can still recover cards from it.
    EXPECT_EQ(dir.read("cards.json.bak"), "{\"expressions\": [");
    EXPECT_EQ(dir.read("cards.json"), "{\"expressions\": [") << "left alone until a card is saved";
    EXPECT_EQ(h.app->deck.expressions().size(), 4u);
}

// On the recall prompt a card of the collection shows its hint, and a card of the learner's whose English is
// another card's shows the first letter and the words of its Spanish.
TEST(RecallHints, TellCardsOfOneMeaningApartOnThePrompt) {
    TempDir dir;
    dir.write("cards.json", R"({"expressions": [
  {"spanish": "Buenas", "transcription": "'bwenas", "english": "hello!", "level": "A2", "category": "Mis tarjetas",
   "examples": []}]})");
    Settings settings;
    settings.practice = true;
    settings.practice_direction = PracticeDirection::english_to_spanish;
    dir.write("settings.json", settings_text(settings));
    AppSources sources = Harness::sources_over(dir.path());
    // Only "Hola" has a written hint, so one for "Buenas" has to be made from the card itself.
    sources.recall_hints_text = R"({"hints": {"Hola": "the everyday greeting"}, "groups": []})";
    Harness h(four_cards, std::move(sources));
    h.frames(2);
    // Steps right until the card comes up, so the text must belong to a card in the deck or the
    // loop does not end.
    const auto hint_of = [&h](const std::string& spanish) {
        while (h.app->deck.current_expression().spanish != spanish) h.frame({AppKey::Right});
        return h.app->recall_hint();
    };
    EXPECT_EQ(hint_of("Hola"), "the everyday greeting");
    // "Buenas" gives its first letter B, an ellipsis, a middle dot and its count of one word.
    EXPECT_EQ(hint_of("Buenas"), "B\u2026 \u00B7 1 word");
    // Neither a written hint nor a shared English meaning, so the prompt shows nothing extra.
    EXPECT_EQ(hint_of("Gracias"), "");
}

}  // namespace
}  // namespace tavorin::testing
