// Practice in whole frames: the prompt side and the turned side, answers by keys and buttons, the counts line
// and the strip, the end of the day's list, the automatic presentation, a damaged progress file, and nothing
// of it while it is off.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "core/settings.h"
#include "ui/assets.h"
#include "support/harness.h"

namespace tavorin::testing {
namespace {

const std::string side = "##side_panel/##side_scroll";
const ImVec2 display{1200, 1000};  // the side panel's practice controls above its fold
// A single column of points at x = 30, enough for controls that start at the panel's left side.
const ImRect side_column({30, 90}, {30, 990});
const ImRect main_area({420, 90}, {1020, 990});
// Outside the display, so that no control stays hovered after a click.
const ImVec2 away{-100, -100};

// Taken from the system clock, not from the harness's fake clock: moving the fake clock does not
// change the expected day.
StudyDay today() {
    return study_day_now(std::chrono::system_clock::now());
}

std::unique_ptr<Harness> practising(const TempDir& dir, const std::function<void(Settings&)>& more = {}) {
    Settings settings;
    settings.practice = true;
    // Applied after practice is switched on and before the app starts, so a test can override any
    // setting and the first frame already sees it.
    if (more) more(settings);
    return started_with(dir, settings, display);
}

// The fullscreen view logs the whole card: its first window holds it.
std::string fullscreen_text(Harness& h) {
    h.app->session_state.fullscreen = true;
    h.frames(2);
    const std::string text = h.first_window_text();
    h.app->session_state.fullscreen = false;
    h.frames(2);
    return text;
}

void click_in(Harness& h, const std::string& window, const char* label, ImRect area) {
    // Over main_area this probes 61 by 91 points, 5551 frames or about 92 s of fake time, so it
    // does not suit a test that depends on the automatic step.
    const auto point = h.locate(window, label, area, 10.0f);
    // Leaves this helper only: the test that called it is marked as failed but goes on.
    ASSERT_TRUE(point) << label;
    h.click(*point);
    h.mouse_move(away);
    h.frames(2);
}

TEST(PracticeFrames, ThePromptSideAndTheTurnedSideInBothDirectionsAndLanguages) {
    const struct {
        PracticeDirection direction;
        UILanguage language;
        const char* prompt;
        const char* answer;
        const char* show_answer;
        const char* not_yet;
        const char* know_it;
    } cases[] = {
        {PracticeDirection::spanish_to_english, UILanguage::English, "Hola", "Hello", "Show answer", "Not yet", "Know it"},
        {PracticeDirection::english_to_spanish, UILanguage::English, "Hello", "Hola", "Show answer", "Not yet", "Know it"},
        {PracticeDirection::spanish_to_english, UILanguage::Spanish, "Hola", "Hello", "Ver respuesta", "Todavía no", "Lo sé"},
        {PracticeDirection::english_to_spanish, UILanguage::Spanish, "Hello", "Hola", "Ver respuesta", "Todavía no", "Lo sé"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.prompt) + " in " + std::string(ui_language_text(c.language)));
        TempDir dir;
        auto h = practising(dir, [&](Settings& s) {
            s.practice_direction = c.direction;
            s.ui_language = c.language;
        });
        std::string shown = fullscreen_text(*h);
        EXPECT_TRUE(contains(shown, c.prompt));
        // From English to Spanish the answer "Hola" also begins two examples, so this fails as
        // well if the examples show too early.
        EXPECT_FALSE(contains(shown, c.answer)) << "the answer before the card is turned";
        EXPECT_FALSE(contains(shown, "/'ola/")) << "the transcription";
        EXPECT_TRUE(contains(shown, c.show_answer));
        EXPECT_FALSE(contains(shown, c.know_it));

        // Turned in the normal view and read in fullscreen, so the turned side also has to survive
        // the change of view.
        h->frame({AppKey::Space});
        shown = fullscreen_text(*h);
        EXPECT_TRUE(contains(shown, c.prompt) && contains(shown, c.answer) && contains(shown, "/'ola/"));
        EXPECT_TRUE(contains(shown, "Hola, ¿cómo estás?")) << "the examples";
        EXPECT_TRUE(contains(shown, c.not_yet) && contains(shown, c.know_it));
        EXPECT_FALSE(contains(shown, c.show_answer));
    }
}

// The answer side shows the answer even with the viewer's Translation switch off; the prompt side still hides it.
TEST(PracticeFrames, TheAnswerSideShowsTheTranslationWhateverTheSwitch) {
    TempDir dir;
    auto h = practising(dir, [](Settings& s) { s.show_translation = false; });
    EXPECT_FALSE(contains(fullscreen_text(*h), "Hello"));
    h->frame({AppKey::Space});
    EXPECT_TRUE(contains(fullscreen_text(*h), "Hello"));
}

// Under each answer button, when it would bring the card back: a new card known comes back in two days.
TEST(PracticeFrames, EachAnswerButtonSaysWhenTheCardComesBack) {
    TempDir dir;
    auto h = practising(dir);
    EXPECT_FALSE(contains(fullscreen_text(*h), "2 d")) << "not on the prompt side";
    h->frame({AppKey::Space});
    const std::string turned = fullscreen_text(*h);
    EXPECT_TRUE(contains(turned, "today"));
    EXPECT_TRUE(contains(turned, "2 d"));
}

// What progress.json holds for a card in the Spanish to English direction.
std::optional<CardProgress> progress_of(const TempDir& dir, const std::string& card) {
    const std::optional<Progress> progress = parse_progress(dir.read("progress.json"));
    // No value covers two cases, a file that cannot be parsed and a card without an entry; a test
    // that needs to tell them apart must look at the file.
    if (!progress) return std::nullopt;
    const CardProgress* found = progress->find(card, PracticeDirection::spanish_to_english);
    // Copied out, because the pointer leads into the progress object that ends with this function.
    return found ? std::optional(*found) : std::nullopt;
}

TEST(PracticeFrames, AnswersByKeysAndButtonsAreSavedAndStepToTheNextCard) {
    TempDir dir;
    auto h = practising(dir);
    h->frame({AppKey::Up});
    EXPECT_FALSE(dir.exists("progress.json")) << "no answer before the card is turned";

    h->frame({AppKey::Space});
    h->frame({AppKey::Up});
    EXPECT_EQ(h->app->deck.current_expression().spanish, "Adiós");
    ASSERT_TRUE(progress_of(dir, "Hola"));
    EXPECT_EQ(progress_of(dir, "Hola")->last_answer, Answer::know_it);
    EXPECT_EQ(progress_of(dir, "Hola")->due, today() + std::chrono::days(2)) << "FSRS's first Good: 2.31 days";

    h->frames(20);
    h->frame({AppKey::Space});
    h->frame({AppKey::Down});
    EXPECT_EQ(progress_of(dir, "Adiós")->due, today());
    EXPECT_EQ(progress_of(dir, "Adiós")->misses, 1u);
    EXPECT_EQ(progress_of(dir, "Adiós")->last_answer, Answer::not_yet);
    EXPECT_EQ(h->app->deck.current_expression().spanish, "Gracias");
    EXPECT_EQ(h->app->deck.expressions()[h->app->deck.shown_cards().back()].spanish, "Adiós")
        << "with fewer than five others left, the card comes back last";

    click_in(*h, "##main_area", "###show_answer", main_area);
    click_in(*h, "##main_area", "###know_it", main_area);
    EXPECT_EQ(progress_of(dir, "Gracias")->last_review, today());
    EXPECT_EQ(h->app->deck.current_expression().spanish, "El café");
    EXPECT_EQ(h->app->deck.size(), 2u) << "El café, then Adiós again";
    h->frame({AppKey::Right});
    EXPECT_NE(dir.read("settings.json").find("\"index\": 0"), std::string::npos)
        << "settings.json keeps the position in the ordinary list";
}

TEST(PracticeFrames, TheCountsLineAndTheStripFollowTheAnswers) {
    const struct {
        UILanguage language;
        const char* before;
        const char* after;
    } cases[] = {
        {UILanguage::English, "Due today: 0 · New: 4 · Learned: 0 of 4", "Due today: 0 · New: 3 · Learned: 1 of 4"},
        {UILanguage::Spanish, "Para hoy: 0 · Nuevas: 4 · Aprendidas: 0 de 4",
         "Para hoy: 0 · Nuevas: 3 · Aprendidas: 1 de 4"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        auto h = practising(dir, [&](Settings& s) { s.ui_language = c.language; });
        EXPECT_TRUE(contains(h->first_window_text(), c.before));
        EXPECT_FALSE(Harness::drew_color(palette::box_fill[0])) << "an empty strip before the first answer";
        h->frame({AppKey::Space});
        h->frame({AppKey::Up});
        EXPECT_TRUE(contains(h->first_window_text(), c.after));
        EXPECT_TRUE(Harness::drew_color(palette::box_fill[0])) << "the first band's segment: below 3 days";
    }
}

TEST(PracticeFrames, WhenTheDayIsDoneTheNextDayCanBeTakenIn) {
    TempDir dir;
    auto h = practising(dir);
    for (int card = 0; card < 4; ++card) {
        h->frame({AppKey::Space});
        h->frame({AppKey::Up});
    }
    ASSERT_TRUE(h->app->deck.empty());
    // Between midnight and 04:00 the next study day begins later on this date.
    const auto now = std::chrono::system_clock::now();
    const bool small_hours = calendar_day_now(now) != study_day_now(now);
    // Known at first sight, each comes back in two days (FSRS's first Good, 2.31 days).
    EXPECT_TRUE(contains(fullscreen_text(*h), small_hours ? "All done for today. Next: tomorrow, 4 cards."
                                                          : "All done for today. Next: in 2 days, 4 cards."));
    click_in(*h, "##main_area", "###practise_ahead", main_area);
    EXPECT_EQ(h->app->deck.size(), 4u);

    h->app->settings.ui_language = UILanguage::Spanish;
    for (int card = 0; card < 4; ++card) {
        h->frame({AppKey::Space});
        h->frame({AppKey::Up});
    }
    // Known again the same day, a card keeps its stability (FSRS's same-day Good never lowers it, and at 2.31
    // days it would: ×0.9945), so all four stay due on the day already taken in, and no later day brings cards.
    EXPECT_TRUE(contains(fullscreen_text(*h), "Todo hecho por hoy."));
    EXPECT_FALSE(contains(fullscreen_text(*h), "Próximas"));
}

// With the day's 20 new cards done and unseen cards waiting, the message says so and brings ten more.
TEST(PracticeFrames, TenMoreNewCardsWhenTheDaysNewCardsAreDone) {
    TempDir dir;
    Settings settings;
    settings.practice = true;
    dir.write("settings.json", settings_text(settings));
    Harness h(std::string(assets::expressions_json()), dir.path(), display);
    h.mouse_move(away);
    h.frames(20);
    ASSERT_EQ(h.app->deck.size(), new_cards_per_day);
    for (std::size_t card = 0; card < new_cards_per_day; ++card) {
        h.frame({AppKey::Space});
        h.frame({AppKey::Up});
    }
    ASSERT_TRUE(h.app->deck.empty());
    EXPECT_TRUE(contains(fullscreen_text(h), "Today's 20 new cards are done."));
    click_in(h, "##main_area", "###more_new_cards", main_area);
    EXPECT_EQ(h.app->deck.size(), more_new_cards);
    EXPECT_EQ(h.app->practice.counts(h.app->deck, PracticeDirection::spanish_to_english).fresh, more_new_cards);
}

// A day taken in ahead in one direction leaves the other's list as it was: its cards answered today stay done.
TEST(PracticeFrames, PractisingAheadInOneDirectionLeavesTheOtherAlone) {
    TempDir dir;
    auto h = practising(dir, [](Settings& s) { s.practice_direction = PracticeDirection::english_to_spanish; });
    const auto answer_all = [&] {
        while (!h->app->deck.empty()) {
            h->frame({AppKey::Space});
            h->frame({AppKey::Up});
        }
    };
    answer_all();
    h->app->set_practice_direction(PracticeDirection::spanish_to_english);
    h->frame();
    answer_all();
    h->app->practise_ahead();
    h->frame();
    ASSERT_EQ(h->app->deck.size(), 4u) << "Spanish to English took in the next day";
    h->app->set_practice_direction(PracticeDirection::english_to_spanish);
    h->frame();
    EXPECT_TRUE(h->app->deck.empty()) << "English to Spanish is still done for today";
    h->app->set_practice_direction(PracticeDirection::spanish_to_english);
    h->frame();
    EXPECT_EQ(h->app->deck.size(), 4u) << "and Spanish to English keeps its day taken in";
}

// Practice in recall, read aloud, the automatic advance on every 10 s.
std::unique_ptr<Harness> recall_read_aloud_and_advancing(const TempDir& dir) {
    return practising(dir, [](Settings& s) {
        s.practice_direction = PracticeDirection::english_to_spanish;
        s.read_aloud = true;
        s.auto_scroll = true;
        s.auto_scroll_interval = 10.0f;
    });
}

// In the window too, the automatic advance shows the prompt, turns the card halfway through the interval (read
// aloud when read-aloud is on), then steps to the next card's prompt.
TEST(PracticeFrames, TheAutomaticAdvanceInTheWindowTurnsEachCard) {
    TempDir dir;
    auto h = recall_read_aloud_and_advancing(dir);
    const double start = h->app->session_state.last_advance_time = h->shell.clock;
    h->frame();
    EXPECT_FALSE(h->app->session_state.card_turned);
    EXPECT_NEAR(h->shell.next_frame_deadline.value_or(0.0), start + 5.0, 1e-6) << "the turn is the next deadline";
    h->frame_at(start + 5.0);
    EXPECT_TRUE(h->app->session_state.card_turned);
    ASSERT_FALSE(h->voice.spoken.empty());
    EXPECT_EQ(h->voice.spoken.back().text, "Hola");
    h->voice.finish();
    h->frame_at(start + 10.0);
    h->frame();
    EXPECT_EQ(h->app->deck.current_expression().spanish, "Adiós");
    EXPECT_FALSE(h->app->session_state.card_turned) << "the next card shows its prompt";
}

TEST(PracticeFrames, AutomaticPresentationTurnsHalfwayAndStepsWithoutAnswering) {
    TempDir dir;
    auto h = recall_read_aloud_and_advancing(dir);
    h->app->set_fullscreen(h->shell, true);
    const double start = h->app->session_state.last_advance_time = h->shell.clock;
    h->frame();
    EXPECT_TRUE(h->voice.spoken.empty()) << "recall: nothing is said before the card turns";
    EXPECT_NEAR(h->shell.next_frame_deadline.value_or(0.0), start + 5.0, 1e-6) << "the turn is the next deadline";
    h->frame_at(start + 5.0);
    EXPECT_TRUE(h->app->session_state.card_turned);
    ASSERT_FALSE(h->voice.spoken.empty());
    EXPECT_EQ(h->voice.spoken.front().text, "Hola");
    for (double t = start + 5.5; t < start + 9.0; t += 0.6) {  // the card, then its examples, each to its end
        h->voice.finish();
        h->frame_at(t);
    }
    EXPECT_EQ(h->voice.spoken.size(), 3u);
    h->frame_at(start + 10.5);
    EXPECT_EQ(h->app->deck.current_index(), 1u);
    EXPECT_FALSE(dir.exists("progress.json")) << "nothing is answered for the learner";
}

TEST(PracticeFrames, ADamagedProgressFileIsKeptAndTheLearnerIsTold) {
    TempDir dir;
    // Cut off after the colon, so it cannot be parsed as JSON.
    dir.write("progress.json", "{\"Hola\": ");
    auto h = practising(dir);
    EXPECT_TRUE(contains(h->first_window_text(), "Progress file was damaged; a copy was kept as progress.json.bak"));
    EXPECT_EQ(dir.read("progress.json.bak"), "{\"Hola\": ");
    // Practice goes on from an empty state: after one known card three are new, and the new file
    // can be read again.
    h->frame({AppKey::Space});
    h->frame({AppKey::Up});
    EXPECT_TRUE(contains(h->first_window_text(), "Due today: 0 · New: 3"));
    EXPECT_TRUE(progress_of(dir, "Hola"));
}

// With the disk full, the answer is kept and the counts line says so; once there is room, the try on the record's
// deadline saves it, with no key pressed, and the counts come back.
TEST(PracticeFrames, AnAnswerThatCouldNotBeSavedIsTriedAgainOnADeadlineAndTheMessageGoes) {
    TempDir dir;
    Settings settings;
    settings.practice = true;
    dir.write("settings.json", settings_text(settings));
    bool disk_full = true;
    AppSources sources = Harness::sources_over(dir.path());
    sources.writer = [&](const std::filesystem::path& path, std::string_view text) {
        return !disk_full && write_file_atomic(path, text);
    };
    Harness h(four_cards, std::move(sources), display);
    h.mouse_move(away);
    h.frames(20);
    h.frame({AppKey::Space});
    h.frame({AppKey::Up});
    const std::string not_saved = "Progress could not be saved yet; trying again every few seconds";
    EXPECT_TRUE(contains(h.first_window_text(), not_saved));
    h.frames(20);  // past the next card's fade-in: at rest but for the try
    const double answered = h.shell.clock;
    ASSERT_TRUE(h.shell.next_frame_deadline);
    const double next_try = *h.shell.next_frame_deadline;
    EXPECT_GT(next_try - answered, 4.0);
    EXPECT_LE(next_try - answered, 5.0);

    disk_full = false;
    h.frame_at(next_try);
    EXPECT_TRUE(progress_of(dir, "Hola"));
    const std::string text = h.first_window_text();
    EXPECT_FALSE(contains(text, not_saved));
    EXPECT_TRUE(contains(text, "Due today: 0 · New: 3"));
    EXPECT_FALSE(h.shell.next_frame_deadline) << "asleep once saved";
}

TEST(PracticeFrames, OffNothingOfItIsDrawnReadOrWritten) {
    TempDir dir;
    auto started = started_with(dir, Settings{}, display);
    Harness& h = *started;
    // Kept as the reference: switching practice on and off again must bring back exactly this
    // text.
    const std::string first_file = dir.read("settings.json");
    h.frame({AppKey::Space});
    h.frame({AppKey::Up});
    h.frame({AppKey::Down});
    EXPECT_EQ(h.app->deck.current_index(), 0u) << "Space and the arrows up and down do nothing";
    // Taken after the three keys and while practice is off, to be compared with the same view once
    // practice has been on.
    const std::string off_text = fullscreen_text(h);
    EXPECT_FALSE(contains(off_text, "Show answer"));

    click_in(h, side, "###side_practice", side_column);
    ASSERT_TRUE(h.app->practising());
    // Switching practice on and drawing its controls is not enough to create the file.
    EXPECT_FALSE(dir.exists("progress.json")) << "written only after an answer";
    click_in(h, side, "###side_practice", side_column);
    ASSERT_FALSE(h.app->practising());
    EXPECT_EQ(fullscreen_text(h), off_text);
    EXPECT_EQ(dir.read("settings.json"), first_file) << "off again: the file of before, byte for byte";
    EXPECT_FALSE(dir.exists("progress.json"));
}

}  // namespace
}  // namespace tavorin::testing
