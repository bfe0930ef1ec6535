// Say it back in whole frames over a fake microphone and voice: the switch and its hint, the microphone and
// replay marks, V and Shift+V, the shadowing presentation's order with and without practice, and nothing of it
// while it is off.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <string>

#include "app/frame_rules.h"
#include "core/settings.h"
#include "support/harness.h"
#include "support/signals.h"

namespace tavorin::testing {
namespace {

// The slash joins a parent window's name to its child's, so the child can be searched by path.
const std::string side = "##side_panel/##side_scroll";
const std::string card = "##main_area/##card";
const ImVec2 display{1200, 1000};
// The strip of the card where the marks are searched for. It fits the normal view at `display`
// size; the fullscreen comparison works out its own strip from the card.
const ImRect badge_row({700, 120}, {1180, 200});
// Outside the display, so the pointer rests on no widget.
const ImVec2 away{-100, -100};

// A harness whose settings.json has read-aloud on and Say it back as given, past the fade-in.
std::unique_ptr<Harness> started(const TempDir& dir, bool say_it_back, const std::function<void(Settings&)>& more = {}) {
    Settings settings;
    settings.read_aloud = true;
    settings.say_it_back = say_it_back;
    // Runs after the two switches are set, so a test can override them; the first test turns
    // read-aloud back off this way.
    if (more) more(settings);
    return started_with(dir, settings, display);
}

// The learner says `signal` into the microphone over the next frames, 60 a second.
void says(Harness& h, const Samples& signal) {
    // One frame's worth of samples. A half-second tone takes about 30 frames, and a remainder
    // shorter than a piece still gets a frame of its own.
    const std::size_t piece = samples_in(1.0 / 60.0);
    for (std::size_t at = 0; at < signal.size(); at += piece) {
        // The samples go in before the frame runs, so that frame already works with them.
        h.microphone.hear(Samples(signal.begin() + static_cast<std::ptrdiff_t>(at),
                                  signal.begin() + static_cast<std::ptrdiff_t>(std::min(at + piece, signal.size()))));
        h.frame();
    }
}

// Frames with the room quiet, until the condition holds (at most 20 s of the clock).
void quiet_until(Harness& h, const std::function<bool()>& done) {
    // A condition that stays false ends the loop without a failure, so callers check the result
    // themselves afterwards.
    const double limit = h.shell.clock + 20.0;
    while (!done() && h.shell.clock < limit) says(h, quiet(1.0 / 60.0));
}

// An empty result means the mark was not found in the row, which is how the tests check that it is
// absent.
std::optional<ImVec2> mark(Harness& h, const char* id) { return h.locate(card, id, badge_row, 4.0f); }

TEST(SayItBackFrames, TheSwitchShowsOnlyWithReadAloudAndTellsWhenThereIsNoMicrophone) {
    // The label depends on the language alone, while the hint depends on both language and sound
    // service, so each service appears in both languages.
    const struct {
        UILanguage language;
        SoundService service;
        const char* label;
        const char* hint;
    } cases[] = {
        {UILanguage::English, SoundService::pulseaudio, "Say it back",
         "No microphone: connect one and check the sound settings"},
        {UILanguage::Spanish, SoundService::pulseaudio, "Repetir en voz alta",
         "Sin micrófono: conecta uno y revisa los ajustes de sonido"},
        {UILanguage::English, SoundService::winmm, "Say it back",
         "Let desktop apps access your microphone"},
        {UILanguage::Spanish, SoundService::winmm, "Repetir en voz alta",
         "Permitir que las aplicaciones de escritorio accedan al micrófono"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hint);
        TempDir dir;
        auto h = started(dir, false, [&](Settings& s) {
            s.ui_language = c.language;
            s.read_aloud = false;
        });
        h->microphone.service_now = c.service;
        EXPECT_FALSE(contains(h->first_window_text(), c.label)) << "only while read-aloud is on";
        h->app->settings.read_aloud = true;
        EXPECT_TRUE(contains(h->first_window_text(), c.label));
        // The comma runs a frame before the file is read, so this text dates from after read-aloud
        // was turned on. The last check of the loop compares against it.
        const std::string read_aloud_file = (h->frame(), dir.read("settings.json"));
        EXPECT_FALSE(mark(*h, "##microphone")) << "no microphone while the switch is off";
        EXPECT_EQ(h->microphone.checks, 0) << "nor is it opened";

        // The search area has no width: it is the vertical line x = 30, which crosses the boxes of
        // the switches.
        const auto switch_at = h->locate(side, "###side_say_it_back", ImRect({30, 90}, {30, 760}), 4.0f);
        ASSERT_TRUE(switch_at);
        h->click(*switch_at);
        ASSERT_TRUE(h->app->settings.say_it_back);
        h->mouse_move(away);
        EXPECT_FALSE(contains(h->first_window_text(), c.hint)) << "a microphone answered";
        EXPECT_EQ(h->microphone.checks, 1) << "turned on, the microphone is looked for";
        EXPECT_TRUE(contains(dir.read("settings.json"), "\"say_it_back\": true"));
        // The device goes missing while the switch stays on, and the hint has to appear without
        // another click.
        h->microphone.availability_now = MicrophoneAvailability::missing;
        EXPECT_TRUE(contains(h->first_window_text(), c.hint));

        h->click(*switch_at);
        EXPECT_EQ(dir.read("settings.json"), read_aloud_file) << "off again: the file of before, byte for byte";
    }
}

// The keyboard hint names V only while there is a microphone to record with.
TEST(SayItBackFrames, TheKeyHintNamesVOnlyWithAMicrophone) {
    TempDir dir;
    auto h = started(dir, true);
    EXPECT_TRUE(keys_in_use(*h->app, h->audio).say_it_back);
    // The microphone disappears after the start, so the app still counts on it until something
    // asks again.
    h->microphone.availability_now = MicrophoneAvailability::missing;
    h->frame({AppKey::V});  // V asks the device again
    h->frames(2);
    ASSERT_TRUE(h->audio.say_it_back.microphone_missing());
    // Taken once and used for the hint text too. Read-aloud must stay in it: losing the microphone
    // takes away V, not the speaker's key.
    const KeysInUse in_use = keys_in_use(*h->app, h->audio);
    EXPECT_FALSE(in_use.say_it_back);
    EXPECT_TRUE(in_use.read_aloud);
    EXPECT_FALSE(contains(keyboard_hint_text(labels_for(UILanguage::English), in_use), "V: record"));
}

// On the prompt side of English to Spanish the learner can record an answer before turning; the speaker, which
// would say the answer, is not there.
TEST(SayItBackFrames, TheRecallPromptHasTheMicrophoneAndNoSpeaker) {
    TempDir dir;
    auto h = started(dir, true, [](Settings& s) {
        s.practice = true;
        s.practice_direction = PracticeDirection::english_to_spanish;
    });
    // The checks below mean something only while the answer is still hidden, so the test stops
    // here otherwise.
    ASSERT_TRUE(h->app->shows_prompt_only());
    EXPECT_TRUE(mark(*h, "##microphone"));
    EXPECT_FALSE(mark(*h, "##speaker"));
    h->frame({AppKey::V});
    EXPECT_TRUE(h->audio.say_it_back.recording());
}

// One continuous session whose counts build up: `played` is 1 after the first recording, 2 after
// Shift+V and 3 after the recording started by a click. A step added in between shifts the later
// numbers.
TEST(SayItBackFrames, VRecordsAndTheRecordingThenTheModelAreHeardAgainOnShiftV) {
    TempDir dir;
    auto h = started(dir, true);
    const auto microphone = mark(*h, "##microphone");
    const auto speaker = mark(*h, "##speaker");
    ASSERT_TRUE(microphone && speaker);
    EXPECT_NEAR(microphone->y, speaker->y, 1.0f);
    EXPECT_LT(microphone->x, speaker->x) << "beside the speaker, on its left";
    EXPECT_FALSE(mark(*h, "##replay")) << "nothing recorded yet";
    // A box of 40 by 40 pixels centred on the mark, so accent colour drawn elsewhere on the card
    // does not count.
    const ImRect around(ImVec2(microphone->x - 20, microphone->y - 20), ImVec2(microphone->x + 20, microphone->y + 20));

    h->frame({AppKey::V});
    EXPECT_TRUE(h->audio.say_it_back.recording());
    says(*h, tone(0.5));
    EXPECT_TRUE(Harness::drew_color(palette::accent, 200, 255, around)) << "the ring, bright while the tone sounds";
    // Shorter than the quiet that ends a recording, so the ring is still there to be looked at and
    // V is still needed to stop.
    says(*h, quiet(0.3));
    // The two ranges, 200 to 255 and 60 to 199, do not overlap. Failing the first and passing the
    // second shows that the ring dimmed and did not vanish.
    EXPECT_FALSE(Harness::drew_color(palette::accent, 200, 255, around)) << "faint in a quiet room";
    EXPECT_TRUE(Harness::drew_color(palette::accent, 60, 199, around));
    h->frame({AppKey::V});
    EXPECT_FALSE(h->audio.say_it_back.recording());
    ASSERT_EQ(h->microphone.played.size(), 1u) << "played back as soon as it stops";
    // 0.3 s of quiet followed the tone, but the playback keeps just `speech_margin` of it. The
    // tolerance is 0.06 s of samples.
    EXPECT_NEAR(static_cast<double>(h->microphone.played[0].size()), static_cast<double>(samples_in(0.5 + speech_margin)),
                samples_in(0.06))
        << "the tone and a little of the quiet after it";
    EXPECT_TRUE(h->voice.spoken.empty()) << "the model waits for the playback";

    h->microphone.finish_playing();
    // The pause counts from the end of the playback. The clock stops 0.05 s short of it, where the
    // voice must still be silent, and the next run of 0.1 s ends 0.05 s past it.
    h->run_until(h->shell.clock + SayItBack::pause_before_model - 0.05);
    EXPECT_TRUE(h->voice.spoken.empty());
    h->run_until(h->shell.clock + 0.1);
    ASSERT_EQ(h->voice.spoken.size(), 1u);
    EXPECT_EQ(h->voice.spoken[0].text, "Hola");
    h->voice.finish();

    const auto replay = mark(*h, "##replay");
    ASSERT_TRUE(replay);
    EXPECT_LT(replay->x, microphone->x);
    // This playback is deliberately left unfinished, so the step to the next card below has
    // something to stop.
    h->frame({AppKey::ShiftV});
    EXPECT_EQ(h->microphone.played.size(), 2u);
    h->mouse_move(away), h->frame({AppKey::Right});
    EXPECT_EQ(h->microphone.playback_stops, 1) << "a new card stops the playback";
    EXPECT_FALSE(mark(*h, "##replay")) << "Adiós has no recording";

    // The point was found on the first card; the mark stands in the same place on the second.
    h->click(*microphone);
    EXPECT_TRUE(h->audio.say_it_back.recording()) << "a click records like V";
    says(*h, tone(0.4));
    // No key is pressed here: the recording has to end by itself.
    quiet_until(*h, [&] { return !h->audio.say_it_back.recording(); });
    EXPECT_EQ(h->microphone.played.size(), 3u) << "1.2 s of quiet after speech stop it";
    EXPECT_EQ(folder_names(dir.path()), std::set<std::string>{"settings.json"}) << "nothing heard is written";
}

// With read-aloud on, the switch adds the microphone mark to the card and nothing else, in both views.
TEST(SayItBackFrames, OffTheCardDrawsWhatItDrawsWithReadAloudAlone) {
    for (const bool fullscreen : {false, true}) {
        SCOPED_TRACE(fullscreen ? "fullscreen view" : "normal view");
        const std::string card_window = fullscreen ? "##fullscreen/##card" : card;
        TempDir dir;
        auto h = started(dir, true);
        h->app->session_state.fullscreen = fullscreen;
        h->frame();
        // The two views place the card differently, so the strip to search is measured from the
        // window as drawn: its full width and the top 80 pixels.
        const ImRect card_area = Harness::drawn_window(card_window)->Rect();
        const ImRect badge_row_area(card_area.Min, ImVec2(card_area.Max.x, card_area.Min.y + 80.0f));
        const auto microphone = h->locate(card_window, "##microphone", badge_row_area, 4.0f);
        ASSERT_TRUE(microphone);
        const ImRect mark_area(ImVec2(microphone->x - 15, microphone->y - 15), ImVec2(microphone->x + 15, microphone->y + 15));
        // Vertices inside `mark_area` are left out, so the microphone mark itself does not count
        // as a difference.
        const std::vector<DrawnVertex> on = drawn_vertices({card_window}, {mark_area});

        h->app->settings.say_it_back = false;
        h->frames(2);
        const std::vector<DrawnVertex> off = drawn_vertices({card_window});
        // Masking the area changes nothing once the switch is off, so nothing is drawn there. The
        // masked comparison that follows therefore hides no leftover.
        EXPECT_TRUE(drawn_vertices({card_window}, {mark_area}) == off) << "nothing where the microphone stood";
        EXPECT_TRUE(on == off) << "on, only the microphone mark is added";
    }
}

// The microphone is missing in both runs. With the switch off, zero starts show that it was not
// even asked.
TEST(SayItBackFrames, NothingOfItWithTheSwitchOffOrWithoutAMicrophone) {
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on ? "no microphone" : "the switch off");
        TempDir dir;
        auto h = started(dir, on);
        h->microphone.availability_now = MicrophoneAvailability::missing;
        h->frame({AppKey::V});
        says(*h, tone(0.5));
        // Nothing is being recorded, so the second V is another attempt to start and not a stop;
        // that makes two starts with the switch on.
        h->frame({AppKey::V}), h->frame({AppKey::ShiftV}), h->frames(40);
        EXPECT_TRUE(h->microphone.played.empty());
        EXPECT_FALSE(mark(*h, "##replay"));
        EXPECT_EQ(h->microphone.starts, on ? 2 : 0) << "each V asks the microphone again, and records nothing";
        h->frame({AppKey::Right});
        EXPECT_EQ(h->app->deck.current_index(), 1u) << "stepping works as before";
    }
}

// The automatic presentation with Say it back: fullscreen, automatic advance every `interval` seconds from 100.
std::unique_ptr<Harness> shadowing(const TempDir& dir, float interval, const std::function<void(Settings&)>& more = {}) {
    auto h = started(dir, true, [&](Settings& s) {
        s.auto_scroll = true;
        s.auto_scroll_interval = interval;
        if (more) more(s);
    });
    // Clock and last advance are set to the same instant before fullscreen begins, so no earlier
    // time counts towards the interval. With 5 seconds the step is due at 105.
    h->shell.clock = 100.0;
    h->app->session_state.last_advance_time = 100.0;
    h->app->set_fullscreen(h->shell, true);
    h->frame();
    return h;
}

// The order without practice is model, recording, playback, step. The fakes end speech and
// playback only when told to, so the test decides when each stage gives way to the next.
TEST(SayItBackFrames, ShadowingHearsTheModelThenRecordsAndPlaysBackBeforeTheStep) {
    TempDir dir;
    auto h = shadowing(dir, 5.0f);
    ASSERT_EQ(h->voice.spoken.size(), 1u);
    EXPECT_EQ(h->voice.spoken[0].text, "Hola") << "the card's own text only";
    h->run_until(101.0);
    EXPECT_EQ(h->microphone.starts, 0) << "not while the model speaks";
    // Finishing the voice changes nothing on the app's side until a frame runs; that frame starts
    // the recording.
    h->voice.finish(), h->frame();
    EXPECT_TRUE(h->audio.say_it_back.recording());
    says(*h, tone(1.0));
    quiet_until(*h, [&] { return !h->audio.say_it_back.recording(); });
    // The model ended at 101, the tone took 1 s and the quiet 1.2 s, so recording stops near
    // 103.2, well before the step is due at 105.
    EXPECT_NEAR(h->shell.clock, 101.0 + 1.0 + SayItBack::quiet_to_stop, 0.1);
    ASSERT_EQ(h->microphone.played.size(), 1u);
    h->run_until(105.5);
    EXPECT_EQ(h->app->deck.current_index(), 0u) << "the interval has passed; the step waits for the playback";
    ASSERT_TRUE(h->shell.next_frame_deadline);
    EXPECT_GT(*h->shell.next_frame_deadline, h->shell.clock) << "while it waits, frames come at the ring's pace";
    h->microphone.finish_playing(), h->frame();
    EXPECT_EQ(h->app->deck.current_index(), 1u) << "the step follows the playback";
    // The step and the reading of the new card fall in separate frames.
    h->frame();
    EXPECT_EQ(h->voice.spoken.back().text, "Adiós");
    EXPECT_EQ(h->voice.spoken.size(), 2u) << "no model after the playback in shadowing";
}

// With practice the order changes to recording, turn, model, playback, step, so the learner
// answers before hearing the model.
TEST(SayItBackFrames, ShadowingInRecallTheLearnerAnswersBeforeTheCardTurnsAndTheModelSpeaks) {
    TempDir dir;
    auto h = shadowing(dir, 5.0f, [](Settings& s) {
        s.practice = true;
        s.practice_direction = PracticeDirection::english_to_spanish;
    });
    EXPECT_TRUE(h->voice.spoken.empty()) << "the English prompt is not read";
    EXPECT_TRUE(h->audio.say_it_back.recording()) << "the learner answers at once";
    // Half of the 5 s interval is over at 102.5, and the tone lasts until about 103, so the turn
    // is already due while the learner is still speaking.
    says(*h, tone(3.0));
    EXPECT_FALSE(h->app->session_state.card_turned) << "past halfway, the turn waits for the answer";
    quiet_until(*h, [&] { return !h->audio.say_it_back.recording(); });
    EXPECT_TRUE(h->app->session_state.card_turned);
    ASSERT_EQ(h->voice.spoken.size(), 1u);
    EXPECT_EQ(h->voice.spoken[0].text, "Hola") << "the model answers";
    EXPECT_TRUE(h->microphone.played.empty()) << "the learner's answer after the model's";
    h->voice.finish(), h->frame();
    ASSERT_EQ(h->microphone.played.size(), 1u);
    EXPECT_EQ(h->app->deck.current_index(), 0u);
    h->microphone.finish_playing();
    // The step waits for a pause after the playback; the extra 0.1 s takes the clock past its end.
    h->run_until(h->shell.clock + ReadAloud::pause_after_speech + 0.1);
    EXPECT_EQ(h->app->deck.current_index(), 1u) << "then the step";
    EXPECT_FALSE(dir.exists("progress.json")) << "nothing is answered for the learner";
}

}  // namespace
}  // namespace tavorin::testing
