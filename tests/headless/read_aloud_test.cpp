// Read-aloud in whole frames over a fake voice: what is spoken when, the automatic presentation's timing, the
// switches and the hint, the speaker button and the example boxes, and nothing of it while it is off.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/settings.h"
#include "support/harness.h"
#include "ui/text_layout.h"

namespace tavorin::testing {
namespace {

// These paths name a child window by its parent first, so "##main_area/##card" is the card drawn
// inside the main area. locate and drawn_window take them in this form.
const std::string side = "##side_panel/##side_scroll";
const std::string card = "##main_area/##card";
const ImVec2 display{1200, 1000};  // tall enough for the first example box of every card
const ImVec2 away{-100, -100};     // the pointer outside the window

// A harness over four cards whose settings.json turns read-aloud on or leaves it off, past the fade-in.
std::unique_ptr<Harness> started(const TempDir& dir, bool read_aloud, const std::function<void(Settings&)>& more = {}) {
    // The callback runs after read_aloud is set, so a test can add settings to it or override it
    // before the harness starts from them.
    Settings settings;
    settings.read_aloud = read_aloud;
    if (more) more(settings);
    return started_with(dir, settings, display);
}

// The texts come in the order they were handed to the voice. Speech that was cut off is still
// listed, so two quick steps give both cards.
std::vector<std::string> said(const Harness& h) {
    std::vector<std::string> texts;
    for (const FakeVoice::Utterance& u : h.voice.spoken) texts.push_back(u.text);
    return texts;
}

// The first point of a column, top down, where the pointer turns into the pointing hand.
std::optional<ImVec2> first_hand(Harness& h, float x, float top, float bottom) {
    // The pointer really moves down the column in steps of 4 pixels, and the cursor shape is read
    // after each move. The returned point lies 12 pixels below the first hit, so that a later
    // click lands inside the box and not on its edge. When the range is used up without a hand,
    // the result is empty.
    for (float y = top; y <= bottom; y += 4.0f) {
        h.hovered_at({x, y});
        if (ImGui::GetMouseCursor() == ImGuiMouseCursor_Hand) return ImVec2(x, y + 12.0f);
    }
    return std::nullopt;
}

// Screen areas for the 1200 pixel wide window. The badge row holds both the speaker button and the
// position counter.
const ImRect badge_row({700, 120}, {1180, 200});
const ImRect title_row({264, 20}, {1176, 60});  // the main area's title, its switches, the keyboard hint, the counter
// The middle of the area right of the 240 pixel side panel: 240 + (1200 - 240) / 2 = 720.
const float card_centre = 720.0f;

// Where the speaker button and the first example box are, with read-aloud on.
struct Points {
    ImVec2 speaker;
    ImVec2 example;
};

// Uses a harness of its own, gone before the caller starts one, so the probing leaves nothing in
// the caller's voice log. It also gives tests with read-aloud off the places to try, since nothing
// can be located there. A point that isn't found fails the test here and comes back as (0, 0),
// because ASSERT can't be used in a function that returns a value.
Points find_points() {
    TempDir dir;
    auto h = started(dir, true);
    const auto speaker = h->locate(card, "##speaker", badge_row, 4.0f);
    const auto example = first_hand(*h, card_centre, 300, 900);
    EXPECT_TRUE(speaker && example);
    return {speaker.value_or(ImVec2()), example.value_or(ImVec2())};
}

TEST(ReadAloudFrames, WhatIsSpokenWhen) {
    const Points at = find_points();
    // One row of the table: events drives a freshly started harness, spoken is the whole expected
    // log in order, and stops counts the calls that cut speech short. Rows without a last number
    // expect no stop.
    struct Case {
        const char* name;
        bool read_aloud;
        std::function<void(Harness&)> events;
        std::vector<std::string> spoken;
        int stops = 0;
    };
    const Case cases[] = {
        {"nothing at start-up", true, [](Harness& h) { h.frames(10); }, {}},
        {"a new card: its Spanish text", true, [](Harness& h) { h.frame({AppKey::Right}); }, {"Adiós"}},
        {"a card chosen by a button is read in the next frame", true,
         [](Harness& h) { h.app->deck.select_previous(), h.frame(); }, {"El café"}},
        {"R says the card again", true, [](Harness& h) { h.frame({AppKey::R}); }, {"Hola"}},
        {"R is left to a text field with the keyboard", true,
         [](Harness& h) { h.click({1100, 91}), h.frame({AppKey::R}); }, {}},
        {"the speaker button", true, [&](Harness& h) { h.click(at.speaker); }, {"Hola"}},
        {"an example box: its Spanish sentence", true, [&](Harness& h) { h.click(at.example); },
         {"Hola, ¿cómo estás?"}},
        {"a step during speech cuts in with the next card", true,
         [](Harness& h) { h.frame({AppKey::Right}), h.frame({AppKey::Right}); }, {"Adiós", "Gracias"}},
        {"Escape stops the speech", true, [](Harness& h) { h.frame({AppKey::R}), h.frame({AppKey::Escape}); },
         {"Hola"}, 1},
        {"turning read-aloud off stops the speech", true,
         [](Harness& h) { h.frame({AppKey::R}), h.app->settings.read_aloud = false, h.frame(); }, {"Hola"}, 1},
        {"leaving the automatic presentation stops the speech", true,
         [](Harness& h) {
             // Both flags are needed for the automatic presentation. The frame after them begins
             // it and speaks "Hola", so Escape has speech to stop.
             h.app->settings.auto_scroll = true, h.app->session_state.fullscreen = true, h.frame();
             h.frame({AppKey::Escape});
         },
         {"Hola"}, 1},
        {"read-aloud off: the arrow, R, the speaker's place and an example say nothing", false,
         [&](Harness& h) {
             // The clicks go to the places found with read-aloud on, where nothing may answer now.
             // The arrow comes last, so the clicks and R act on the first card.
             h.click(at.speaker), h.click(at.example), h.frame({AppKey::R}), h.frame({AppKey::Right});
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new directory and harness for each row, so that the log and the counts start from
        // nothing and no settings carry over.
        TempDir dir;
        auto h = started(dir, c.read_aloud);
        c.events(*h);
        // The whole log is compared, so an extra utterance fails a row just as a missing one does.
        EXPECT_EQ(said(*h), c.spoken);
        EXPECT_EQ(h->voice.stops, c.stops);
        // The voice is connected once when read-aloud is on and not at all when it is off, even if
        // the user presses R or clicks where the button would be.
        EXPECT_EQ(h->voice.connects, c.read_aloud ? 1 : 0);
    }
}

// The step to the next card comes at the later of two times: the interval after the last step, or
// 1.5 s after the speech ends. The first card here is held by its speech, the second by the
// interval.
TEST(ReadAloudFrames, AutomaticPresentationReadsEachCardAndStepsOnlyAfterItsSpeech) {
    TempDir dir;
    auto h = started(dir, true, [](Settings& s) {
        s.auto_scroll = true;
        s.auto_scroll_interval = 5.0f;
    });
    // The clock and the last advance are set to the same time, so the interval alone would step at
    // 105.
    h->shell.clock = 100.0;
    h->app->session_state.fullscreen = true;
    h->app->session_state.last_advance_time = 100.0;  // as the Fullscreen button leaves it after a long time
    h->frame();
    EXPECT_EQ(said(*h), std::vector<std::string>{"Hola"}) << "the presentation begins with the card shown";

    // "Hola" ends at 101, its examples follow after a pause, the last ends at 106: past the interval.
    h->run_until(101.0), h->voice.finish();
    // finish ends the utterance being spoken, so the clock must first run past the pause in which
    // the next one starts. Finishing too early would leave a sentence out of the log.
    h->run_until(103.0), h->voice.finish();
    h->run_until(106.0), h->voice.finish();
    EXPECT_EQ(said(*h), (std::vector<std::string>{"Hola", "Hola, ¿cómo estás?", "Hola, soy Ana."}));
    // The speech ended at 106, so the step is due at 107.5. The two checks, at 107.45 and 107.6,
    // stand on either side of it.
    h->run_until(107.45);
    EXPECT_EQ(h->app->deck.current_index(), 0u) << "the step waits 1.5 s after the speech";
    h->run_until(107.6);
    EXPECT_EQ(h->app->deck.current_index(), 1u);
    const double stepped = h->app->session_state.last_advance_time;
    // The tolerance is three frames of 1/60 s.
    EXPECT_NEAR(stepped, 107.5, 3.0 / 60.0);  // the end of speech is seen a frame late
    EXPECT_EQ(said(*h).back(), "Adiós");

    // A card read quickly steps at the interval, counted from the last step.
    for (int sentence = 0; sentence < 3; ++sentence) h->run_until(h->shell.clock + 0.6), h->voice.finish();
    // Three texts for each of the two cards: the Spanish word and two examples.
    EXPECT_EQ(said(*h).size(), 6u);
    h->run_until(stepped + 4.95);
    EXPECT_EQ(h->app->deck.current_index(), 1u);
    h->run_until(stepped + 5.05);
    EXPECT_EQ(h->app->deck.current_index(), 2u);
    EXPECT_EQ(said(*h).back(), "Gracias");

    // Stop ends the presentation and its speech.
    h->app->settings.auto_scroll = false;
    h->frame();
    // The earlier utterances ended by themselves and the steps between cards came after them, so
    // the only stop is the one for "Gracias", which was still sounding.
    EXPECT_EQ(h->voice.stops, 1);
    EXPECT_FALSE(h->voice.sounding);
}

TEST(ReadAloudFrames, AutomaticPresentationWithoutASpanishVoiceStepsAtTheInterval) {
    TempDir dir;
    auto h = started(dir, true, [](Settings& s) {
        s.auto_scroll = true;
        s.auto_scroll_interval = 5.0f;
    });
    // The voice is made unavailable before the presentation begins. With no speech to wait for,
    // the card must step at 100 + 5 = 105, neither held back by a missing end of speech nor
    // delayed by the 1.5 s pause.
    h->voice.availability_now = VoiceAvailability::no_service;
    h->shell.clock = 100.0;
    h->app->session_state.fullscreen = true;
    h->app->session_state.last_advance_time = 100.0;
    h->run_until(104.99);
    EXPECT_EQ(h->app->deck.current_index(), 0u);
    // The margin of 0.02 s is a little more than one frame of 1/60 s.
    h->run_until(105.02);
    EXPECT_EQ(h->app->deck.current_index(), 1u);
}

TEST(ReadAloudFrames, SwitchesAndHintInBothLanguages) {
    constexpr auto speech_dispatcher = SpeechService::speech_dispatcher;
    constexpr auto no_service = VoiceAvailability::no_service;
    constexpr auto no_spanish_voice = VoiceAvailability::no_spanish_voice;
    // The hint depends on the speech service as well as on what is missing, so each row sets both.
    // A row starts with read-aloud off, turns it on with a voice present, takes the voice away,
    // and turns it off again.
    const struct {
        UILanguage language;
        SpeechService service;
        VoiceAvailability missing;
        const char* read_aloud;
        const char* slow;
        const char* hint;
    } cases[] = {
        {UILanguage::English, speech_dispatcher, no_service, "Read aloud", "Slow speech",
         "No Spanish voice: install speech-dispatcher and espeak-ng"},
        {UILanguage::Spanish, speech_dispatcher, no_service, "Leer en voz alta", "Habla lenta",
         "Sin voz en español: instala speech-dispatcher y espeak-ng"},
        {UILanguage::English, speech_dispatcher, no_spanish_voice, "Read aloud", "Slow speech",
         "No Spanish voice in Speech Dispatcher: install speech-dispatcher-espeak-ng"},
        {UILanguage::Spanish, speech_dispatcher, no_spanish_voice, "Leer en voz alta", "Habla lenta",
         "Speech Dispatcher no tiene voz en español: instala speech-dispatcher-espeak-ng"},
        {UILanguage::English, SpeechService::sapi, no_spanish_voice, "Read aloud", "Slow speech",
         "No Spanish voice: add Spanish in Settings › Time & language › Speech"},
        {UILanguage::Spanish, SpeechService::sapi, no_spanish_voice, "Leer en voz alta", "Habla lenta",
         "Sin voz en español: añade el español en Configuración › Hora e idioma › Voz"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hint);
        TempDir dir;
        auto h = started(dir, false, [&](Settings& s) { s.ui_language = c.language; });
        h->voice.service_now = c.service;
        // Read before anything is clicked, as the baseline for the comparison at the end of the
        // row.
        const std::string first_file = dir.read("settings.json");
        std::string shown = h->first_window_text();
        EXPECT_TRUE(contains(shown, c.read_aloud));
        EXPECT_FALSE(contains(shown, c.slow)) << "Slow speech only while read-aloud is on";

        // The search area has no width, so only the column at x = 30 is tried, from top to bottom.
        const auto read_aloud = h->locate(side, "###side_read_aloud", ImRect({30, 90}, {30, 700}), 4.0f);
        ASSERT_TRUE(read_aloud);
        h->click(*read_aloud);
        ASSERT_TRUE(h->app->settings.read_aloud);
        h->mouse_move(away);
        shown = h->first_window_text();
        EXPECT_TRUE(contains(shown, c.slow));
        EXPECT_FALSE(contains(shown, c.hint)) << "a Spanish voice answered";
        EXPECT_EQ(h->voice.connects, 1);

        // The voice goes missing while read-aloud stays on, and the hint has to appear without the
        // switch being touched again.
        h->voice.availability_now = c.missing;
        shown = h->first_window_text();
        EXPECT_TRUE(contains(shown, c.hint));
        // The hint wraps inside the panel, in the export message's colour.
        EXPECT_TRUE(Harness::drew_color(0x78788C, 255, 255, ImRect({16, 600}, {224, 760})));
        // A strip just inside the panel's right edge at 240. Hint text here would mean that a line
        // ran on instead of wrapping.
        EXPECT_FALSE(Harness::drawn_bounds(0x78788C, ImRect({225, 90}, {239, 800})));

        // The same point is clicked as before, so the switch must not have moved when "Slow
        // speech" and the hint appeared.
        h->click(*read_aloud);
        EXPECT_FALSE(h->app->settings.read_aloud);
        EXPECT_EQ(dir.read("settings.json"), first_file) << "off again: the file of before, byte for byte";
    }
}

TEST(ReadAloudFrames, TheKeyboardHintNamesRWhileOn) {
    for (const UILanguage language : {UILanguage::English, UILanguage::Spanish}) {
        for (const bool on : {false, true}) {
            const Labels& labels = labels_for(language);
            // The other options keep their defaults, so the two values of on differ only in the
            // part about reading aloud.
            const std::string hint = keyboard_hint_text(labels, {.read_aloud = on});
            SCOPED_TRACE(hint);
            TempDir dir;
            auto h = started(dir, on, [&](Settings& s) { s.ui_language = language; });
            // The normal view draws nothing else of the hint's colour in its title row.
            const auto normal = Harness::drawn_bounds(palette::hint_text, title_row);
            ASSERT_TRUE(normal);
            // The drawn width is compared with the measured width of the expected text, which
            // shows that the hint is neither shortened nor cut off.
            EXPECT_NEAR(normal->GetWidth(), text_size(hint, text_style::keyboard_hint).x, 2.0f);

            // The fullscreen view, on a screen wide enough for its whole header.
            h->app->session_state.fullscreen = true;
            ImGui::GetIO().DisplaySize = ImVec2(1920, 1080);
            const std::string shown = h->first_window_text();
            EXPECT_TRUE(contains(shown, hint));
            // An equality with on checks both directions: the keys are named while it is on and
            // absent while it is off.
            EXPECT_EQ(contains(shown, labels.read_aloud_keys), on);
        }
    }
}

// The title row shows from a width on; even at its narrowest the longest hint leaves the switches clear of the
// title, in both languages.
TEST(ReadAloudFrames, TheTitleRowHasRoomForTheLongerHint) {
    for (const UILanguage language : {UILanguage::English, UILanguage::Spanish}) {
        const Labels& labels = labels_for(language);
        // With all three options on, the hint is at its longest, and the settings below turn on
        // the same three.
        const std::string longer_hint =
            keyboard_hint_text(labels, {.read_aloud = true, .say_it_back = true, .practice = true});
        bool shown = false;
        // The window grows by one pixel at a time and the loop ends at the first width that shows
        // the hint, so the checks run where the room is tightest.
        for (float width = 960.0f; !shown && width <= 1100.0f; width += 1.0f) {
            TempDir dir;
            auto h = started(dir, true, [&](Settings& s) {
                s.ui_language = language;
                s.practice = true;
                s.say_it_back = true;
            });
            ImGui::GetIO().DisplaySize = ImVec2(width, 800);
            h->frame();
            // 264 is the left edge of the title, and the row ends 24 pixels short of the window's
            // right edge.
            const float title_end = 264.0f + text_size(labels.app_title, text_style::title).x;
            const ImRect row({title_end, 20}, {width - 24, 60});
            const auto hint = Harness::drawn_bounds(palette::hint_text, row);
            if (!hint) continue;
            shown = true;
            SCOPED_TRACE(width);
            EXPECT_NEAR(hint->GetWidth(), text_size(longer_hint, text_style::keyboard_hint).x, 2.0f) << "all of it";
            // The area starts at the title's left edge, not at its end, so that a switch drawn
            // over the title is found and fails the check below.
            const auto switches = Harness::drawn_bounds(palette::widget_fill, ImRect({264, 20}, {width - 24, 60}));
            ASSERT_TRUE(switches);
            EXPECT_GT(switches->Min.x, title_end + ImGui::GetStyle().ItemSpacing.x - 1.0f);
        }
        // Without this the test would pass with nothing checked if no width in the range showed
        // the hint.
        EXPECT_TRUE(shown);
    }
}

// The colours the speaker's image was tinted with in the last frame: all that is drawn around its centre.
std::vector<ImU32> speaker_tints(ImRect around) {
    // Vertices are kept in drawing order, so front() is the first one drawn in the area. The
    // card's window must have been drawn in the last frame, since its pointer is used unchecked.
    std::vector<ImU32> tints;
    for (const ImDrawVert& v : Harness::drawn_window(card)->DrawList->VtxBuffer) {
        if (around.Contains(v.pos)) tints.push_back(v.col);
    }
    return tints;
}

// The speaker button about its centre: as tall as the badge row, short of the counter.
ImRect button_around(ImVec2 centre) {
    return {ImVec2(centre.x - 15, centre.y - 15), ImVec2(centre.x + 15, centre.y + 15)};
}

TEST(ReadAloudFrames, SpeakerAndClickableExamplesOnlyWhileOn) {
    const Points at = find_points();
    const ImRect around = button_around(at.speaker);
    {
        TempDir dir;
        auto off = started(dir, false);
        EXPECT_FALSE(off->locate(card, "##speaker", badge_row, 4.0f));
        EXPECT_FALSE(first_hand(*off, card_centre, 300, 900)) << "no example box reacts to the pointer";
    }
    TempDir dir;
    auto h = started(dir, true);
    // The position counter is found by its text colour within the badge row.
    const auto counter = Harness::drawn_bounds(0x78788C, ImRect(badge_row.Min, badge_row.Max));
    ASSERT_TRUE(counter);
    EXPECT_LT(at.speaker.x, counter->Min.x) << "left of the position counter";
    EXPECT_GT(at.speaker.x, counter->Min.x - 40.0f);

    h->mouse_move(away), h->frame();
    const std::vector<ImU32> rest = speaker_tints(around);
    ASSERT_FALSE(rest.empty());
    // The image has its own colour, #F5F5FA, and the tint multiplies it. For red, 245 × 154 / 245
    // = 154, which is 0x9A, and blue works the same way with 250 and 0xB0.
    EXPECT_EQ(rest.front(), ImGui::GetColorU32(ImVec4(0x9A / 245.0f, 0x9A / 245.0f, 0xB0 / 250.0f, 1.0f)))
        << "#9A9AB0 at rest";
    h->hovered_at(at.speaker);
    EXPECT_EQ(speaker_tints(around).front(), IM_COL32_WHITE) << "#F5F5FA, the icon's own colour, under the pointer";
    EXPECT_EQ(ImGui::GetMouseCursor(), ImGuiMouseCursor_Hand);

    h->voice.availability_now = VoiceAvailability::no_spanish_voice;
    h->hovered_at(at.speaker);
    const ImU32 dimmed = speaker_tints(around).front();
    // The shift leaves the alpha byte alone, so the tint must be less than half opaque.
    EXPECT_LT(dimmed >> IM_COL32_A_SHIFT, 128u) << "dimmed without a Spanish voice, under the pointer too";

    // A swipe that starts on an example box still moves the card, and says no example.
    h->voice.availability_now = VoiceAvailability::ready;
    h->mouse_move(at.example), h->frame();
    h->mouse_button(true), h->frame();
    // Four moves of 30 pixels drag the pointer 120 pixels to the left while the button is held,
    // which makes the press a swipe instead of a click.
    for (int step = 1; step <= 4; ++step) h->mouse_move({at.example.x - 30.0f * step, at.example.y}), h->frame();
    h->mouse_button(false), h->frame(), h->frame();
    EXPECT_EQ(h->app->deck.current_index(), 1u);
    // Only the new card is read. A click on the example would have put its sentence in the log
    // before "Adiós".
    EXPECT_EQ(said(*h), std::vector<std::string>{"Adiós"});
}

TEST(ReadAloudFrames, OffTheViewsDrawNothingOfIt) {
    const Points at = find_points();
    const ImRect speaker = button_around(at.speaker);
    for (const bool fullscreen : {false, true}) {
        SCOPED_TRACE(fullscreen ? "fullscreen view" : "normal view");
        // Each view draws its card in a window of its own, so the snapshots are taken from the
        // windows of the view being tested.
        const std::vector<std::string> windows =
            fullscreen ? std::vector<std::string>{"##fullscreen", "##fullscreen/##card"}
                       : std::vector<std::string>{"##main_area", card};
        TempDir dir;
        auto h = started(dir, false);
        h->app->session_state.fullscreen = fullscreen;
        h->frames(2);
        const std::vector<DrawnVertex> off = drawn_vertices(windows);
        // The same frame without the title row, whose hint changes with the setting.
        const std::vector<DrawnVertex> off_below_title = drawn_vertices(windows, {title_row});
        ASSERT_FALSE(off.empty());

        h->app->settings.read_aloud = true;
        h->frames(2);
        const std::vector<DrawnVertex> on = drawn_vertices(windows);
        EXPECT_GT(on.size(), off.size()) << "the speaker button";
        // The speaker's place was found in the normal view, so only there can it be cut out for an
        // exact comparison. For the fullscreen view the larger vertex count has to do.
        if (!fullscreen) {
            // The speaker's square is left out on this side only. The comparison therefore also
            // fails if the view with read-aloud off drew something in that square.
            EXPECT_TRUE(drawn_vertices(windows, {speaker, title_row}) == off_below_title)
                << "on, only the speaker button is added and the keyboard hint changes";
        }

        h->app->settings.read_aloud = false;
        h->frames(2);
        // Nothing is left out this time, so the title row and its hint must return to the first
        // snapshot too.
        EXPECT_TRUE(drawn_vertices(windows) == off) << "off again, exactly as before";
    }
}

}  // namespace
}  // namespace tavorin::testing
