/*
 * Feeds a learner's voice to SayItBack in 20 ms frames and checks when a recording starts, ends,
 * is kept and is played back. Session puts a fake microphone, a fake voice, ReadAloud and
 * SayItBack on one clock: step() delivers sound and then calls at(), which updates ReadAloud
 * before the rules. A test reports the end of a playback or of the model's speech itself, with
 * finish_playing() or finish(), and then steps a frame so that the rules notice. The first tests
 * press V by hand; the later ones turn on shadowing, where recording starts by itself and holds
 * back the next step or the turn of the card.
 */
#include "app/say_it_back.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/fake_sound_device.h"
#include "support/fake_voice.h"
#include "support/signals.h"

namespace tavorin {
namespace {

using testing::FakeSoundDevice;
using testing::FakeVoice;
using testing::quiet;
using testing::then;
using testing::tone;

// Seconds of sound and of clock time in one step. Tolerances below are set against it: 0.07 s is
// three and a half frames, enough for an end that is noticed a few frames late.
constexpr double frame_period = 0.02;
const Labels& english = labels_for(UILanguage::English);

// Cards made here differ in their Spanish text alone, which is also the key has_recording() and
// replay() are asked with.
Expression card(std::string spanish) {
    Expression expression;
    expression.spanish = std::move(spanish);
    expression.examples = {{"Hola, ¿qué tal?", "Hi, how are you?"}};
    return expression;
}
const Expression hola = card("Hola");
const Expression gracias = card("Gracias");

// Say it back over a fake microphone and voice, with a clock the test moves frame by frame; what the learner says
// is a signal the microphone hears 20 ms a frame, a quiet room after it.
struct Session {
    // The order of these members matters: read_aloud is built over voice, and rules over
    // microphone and read_aloud, so the things referred to must be declared first.
    FakeSoundDevice microphone;
    FakeVoice voice;
    ReadAloud read_aloud{voice};
    SayItBack rules{microphone, read_aloud};
    SayItBackFrame frame;
    double now = 0.0;
    Samples learner;
    std::size_t heard = 0;

    // One update at time 0 has already run when the test body begins. A test that must prepare the
    // microphone before the switch is first seen on passes false and sets frame.on later.
    explicit Session(bool on = true) : frame{.on = on} { at(0.0); }

    // Runs one update at time t without any sound, so a test can also jump straight to a moment.
    // ReadAloud goes first, so the rules then see the model voice as it stands at the same t.
    void at(double t) {
        now = t;
        frame.now = t;
        read_aloud.update({.now = t, .read_aloud = true, .automatic_presentation = frame.shadowing, .shadowing = frame.shadowing});
        rules.update(frame);
    }
    // The learner says this from now on.
    void says(Samples signal) {
        // The signal starts with the next step, and whatever was left of the previous one is
        // discarded.
        learner = std::move(signal);
        heard = 0;
    }
    // Sound is delivered before the clock moves, so the update at now + 0.02 has the samples of
    // the 20 ms that led up to it.
    void step() {
        const std::size_t piece = samples_in(frame_period);
        if (heard < learner.size()) {
            // The last piece may be shorter than a frame, so its end is clamped to the signal's
            // size.
            microphone.hear(Samples(learner.begin() + static_cast<std::ptrdiff_t>(heard),
                                    learner.begin() + static_cast<std::ptrdiff_t>(std::min(heard + piece, learner.size()))));
            // This may pass the signal's size after a short last piece; the test above uses
            // less-than, so quiet follows from then on.
            heard += piece;
        } else {
            microphone.hear(quiet(frame_period));
        }
        at(now + frame_period);
    }
    // Frames until the condition holds (at most a minute); the time it took.
    double until(const std::function<bool()>& done) {
        // The condition is tested before the first step, so 0 is returned when it already holds.
        // Running out of the minute fails nothing here: the result is then about 60, and the
        // caller's own expectation has to catch it.
        const double start = now;
        while (!done() && now - start < 60.0) step();
        return now - start;
    }
    void press_v() { rules.toggle_recording(hola.spanish); }
};

// What is kept and played back is the speech with a little quiet around it (speech_span); a recording that heard
// nothing above the room keeps and plays nothing.
TEST(SayItBack, ARecordingStopsOnQuietAfterSpeechOrAtItsLongest) {
    struct Case {
        const char* name;
        Samples learner;
        double stops_after;
        double kept;  // seconds played back; 0: nothing heard
    };
    // Stop times count from the press of V. In the first case speech ends at 0.3 + 1.0 = 1.3 s,
    // and 1.2 s of quiet brings the stop to 2.5 s. In the second it ends at 4.0 s and the stop is
    // at 5.2 s, yet the same 1.3 s is kept, since most of the 3 s lead-in is trimmed. In the third
    // the 0.8 s pause is shorter than 1.2 s, so both tones and the pause stay: 1.8 s of phrase and
    // about 0.3 s of quiet around it.
    const Case cases[] = {
        {"1.2 s of quiet after the learner has spoken", then(quiet(0.3), tone(1.0)), 1.3 + SayItBack::quiet_to_stop, 1.3},
        {"quiet before speaking does not stop it", then(quiet(3.0), tone(1.0)), 4.0 + SayItBack::quiet_to_stop, 1.3},
        {"a pause within the phrase does not stop it",
         then(then(then(quiet(0.3), tone(0.5)), quiet(0.8)), tone(0.5)), 2.1 + SayItBack::quiet_to_stop, 2.1},
        {"speaking on and on: 8 s at most", tone(20.0), SayItBack::longest_recording, SayItBack::longest_recording},
        {"never speaking: 8 s at most, and nothing heard", quiet(20.0), SayItBack::longest_recording, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        s.says(c.learner);
        s.press_v();
        EXPECT_TRUE(s.rules.recording());
        const double took = s.until([&] { return !s.rules.recording(); });
        EXPECT_NEAR(took, c.stops_after, 0.07);
        if (c.kept == 0.0) {
            EXPECT_TRUE(s.microphone.played.empty());
            EXPECT_FALSE(s.rules.has_recording("Hola"));
            continue;
        }
        // An assertion that ends the test, because played[0] is read on the next line.
        ASSERT_EQ(s.microphone.played.size(), 1u) << "played back at once";
        EXPECT_NEAR(static_cast<double>(s.microphone.played[0].size()) / sound_sample_rate, c.kept, 0.1);
        EXPECT_TRUE(s.rules.has_recording("Hola"));
    }
}

TEST(SayItBack, VStopsTheRecordingThenItIsComparedWithTheModel) {
    Session s;
    // Five seconds of tone outlast the one second recorded, so it is V that ends the recording and
    // not quiet.
    s.says(tone(5.0));
    s.press_v();
    EXPECT_EQ(s.rules.next_frame_time(s.now), s.now + SayItBack::level_period) << "the level ring follows the input";
    s.until([&] { return s.now >= 1.0; });
    EXPECT_GT(s.rules.level(), 0.1);
    s.press_v();
    EXPECT_FALSE(s.rules.recording());
    // The level falls to exactly zero with the stop, without waiting for another update.
    EXPECT_EQ(s.rules.level(), 0.0);
    ASSERT_EQ(s.microphone.played.size(), 1u);
    const std::size_t recorded = s.microphone.played[0].size();
    // The clock is a sum of 0.02 steps, so the loop above may end a frame past 1.0 s; 0.03 allows
    // for that.
    EXPECT_NEAR(static_cast<double>(recorded) / sound_sample_rate, 1.0, 0.03);

    // The recording sounds, then after a pause the model voice says the same text.
    s.step(), s.step();
    EXPECT_TRUE(s.voice.spoken.empty()) << "the model waits for the recording to end";
    s.microphone.finish_playing();
    s.step();
    const double played_back = s.now;
    // The wait for the model is asked for as one wake-up at its due time.
    EXPECT_EQ(s.rules.next_frame_time(s.now), played_back + SayItBack::pause_before_model);
    s.until([&] { return !s.voice.spoken.empty(); });
    EXPECT_NEAR(s.now - played_back, SayItBack::pause_before_model, frame_period + 1e-9);
    EXPECT_EQ(s.voice.spoken.back().text, "Hola");
    EXPECT_TRUE(s.rules.comparing());
    s.voice.finish(), s.step();
    EXPECT_FALSE(s.rules.comparing());
    EXPECT_FALSE(s.rules.next_frame_time(s.now)) << "at rest: no frame asked for";

    // Shift+V plays the pair again; a new recording replaces the last.
    s.rules.replay("Hola");
    ASSERT_EQ(s.microphone.played.size(), 2u);
    // The same number of samples shows that the kept recording is replayed and nothing new was
    // recorded.
    EXPECT_EQ(s.microphone.played[1].size(), recorded);
    s.microphone.finish_playing();
    s.until([&] { return s.voice.spoken.size() == 2; });
    s.voice.finish(), s.step();
    // Shorter on purpose: about 0.8 s is kept against the 1.0 s before, so the sizes tell the two
    // recordings apart.
    s.says(then(quiet(0.3), tone(0.5)));
    s.press_v();
    s.until([&] { return !s.rules.recording(); });
    s.microphone.finish_playing(), s.step();
    s.rules.replay("Hola");
    EXPECT_NE(s.microphone.played.back().size(), recorded) << "the new recording";
    s.rules.replay("Gracias");
    // Four playbacks in all: the first recording, its replay, the second recording and its replay.
    // Asking for the other card adds none.
    EXPECT_EQ(s.microphone.played.size(), 4u) << "no recording of that card: nothing to replay";
}

// Each case records one second of a longer tone, interferes between two frames and looks at the
// result one frame later. Only the unplugged microphone leaves a recording behind; the other three
// leave nothing kept and nothing played.
TEST(SayItBack, WhatEndsOrDropsARecording) {
    struct Case {
        const char* name;
        std::function<void(Session&)> during;
        std::size_t kept_seconds;  // of the recording played back and kept; 0 for none
        int playback_stops;
    };
    const Case cases[] = {
        {"unplugged mid-way: the recording ends with what was heard", [](Session& s) { s.microphone.unplug(); }, 1, 0},
        {"a new card: the recording is dropped", [](Session& s) { s.rules.card_shown("Gracias"); }, 0, 0},
        {"Escape: the recording is dropped", [](Session& s) { s.rules.stop(); }, 0, 0},
        {"the switch turned off: dropped", [](Session& s) { s.frame.on = false; }, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        s.says(tone(5.0));
        s.press_v();
        s.until([&] { return s.now >= 1.0; });
        c.during(s);
        s.step();
        EXPECT_FALSE(s.rules.recording());
        EXPECT_EQ(s.rules.has_recording("Hola"), c.kept_seconds > 0);
        if (c.kept_seconds > 0) {
            ASSERT_EQ(s.microphone.played.size(), 1u);
            EXPECT_NEAR(static_cast<double>(s.microphone.played[0].size()) / sound_sample_rate, 1.0, 0.03);
        } else {
            EXPECT_TRUE(s.microphone.played.empty());
        }
    }
    // Here the stop comes after the recording has ended by itself, about 0.8 + 1.2 = 2.0 s in,
    // while the playback sounds.
    Session playing;
    playing.says(then(quiet(0.3), tone(0.5)));
    playing.press_v();
    playing.until([&] { return playing.rules.comparing(); });
    playing.rules.stop();
    EXPECT_EQ(playing.microphone.playback_stops, 1) << "Escape silences the playback";
    EXPECT_FALSE(playing.rules.comparing());

    // A device that never reports the end of a playback: given up once it should long have ended.
    Session stuck;
    // No finish_playing() follows in this part, so the playback's end has to be assumed from its
    // length.
    stuck.says(then(quiet(0.3), tone(0.5)));
    stuck.press_v();
    stuck.until([&] { return stuck.rules.comparing(); });
    const double played = static_cast<double>(stuck.microphone.played.at(0).size()) / sound_sample_rate;
    const double waited = stuck.until([&] { return !stuck.voice.spoken.empty(); });
    // About 0.8 s of sound, then the grace, then the usual pause before the model: giving up leads
    // on to the comparison and does not cancel it.
    EXPECT_NEAR(waited, played + SayItBack::playback_grace + SayItBack::pause_before_model, 0.05);
    EXPECT_EQ(stuck.microphone.playback_stops, 1);
}

TEST(SayItBack, WithoutAMicrophoneTheHintShowsAndVDoesNothing) {
    // The switch is off during the constructor's update too, so the sum below covers that update
    // as well as the press of V.
    Session s(false);
    s.press_v();
    EXPECT_EQ(s.microphone.checks + s.microphone.starts, 0) << "off: the microphone is never opened";

    // Set before the switch goes on, because the update that sees it turned on is the one that
    // looks for the microphone.
    s.microphone.availability_now = MicrophoneAvailability::missing;
    s.frame.on = true, s.at(0.2);
    EXPECT_EQ(s.microphone.checks, 1) << "turned on: the microphone is looked for";
    EXPECT_TRUE(s.rules.microphone_missing());
    EXPECT_EQ(s.rules.microphone_hint(english), english.no_microphone_pulseaudio);
    s.press_v();
    s.step();
    EXPECT_FALSE(s.rules.recording());
    EXPECT_TRUE(s.microphone.played.empty());
    EXPECT_FALSE(s.rules.has_recording("Hola"));
}

TEST(SayItBack, AMicrophoneSlowToAnswerIsStartingThenGivenUpUntilVTriesAgain) {
    Session s(false);
    s.microphone.availability_now = MicrophoneAvailability::starting;
    // The wait is counted from this update at 1.0 s, which is why the times below are all 1.0 plus
    // a ServiceWait limit.
    s.frame.on = true, s.at(1.0);
    EXPECT_EQ(s.rules.microphone_hint(english), "");
    EXPECT_EQ(s.rules.next_frame_time(1.0), 1.0 + ReadAloud::speech_watch_period) << "watching for its answer";
    s.at(1.0 + ServiceWait::starting_after);
    EXPECT_EQ(s.rules.microphone_hint(english), english.starting_microphone);
    s.at(1.0 + ServiceWait::give_up_after);
    EXPECT_EQ(s.rules.microphone_hint(english), english.no_microphone_pulseaudio);
    // After giving up, no further frame is asked for; a new attempt takes a press of V.
    EXPECT_FALSE(s.rules.next_frame_time(s.now));
    s.press_v();
    EXPECT_EQ(s.microphone.starts, 1);
    EXPECT_FALSE(s.rules.microphone_missing()) << "V tries again, and the wait starts anew";
}

TEST(SayItBack, ShadowingRecordsTheRepetitionAfterTheModelAndHoldsTheStepUntilPlayedBack) {
    struct Case {
        const char* name;
        Samples learner;
        double stops_after_model;
        bool heard = true;  // something to play back before the step
    };
    constexpr double model = 1.5;
    // Limits count from the end of the model. With a model of 1.5 s the longest recording is 2 *
    // 1.5 + 2 = 5.0 s, whether the learner is silent or goes on. A repetition ending at 1.4 s
    // stops at 1.4 + 1.2 = 2.6 s.
    const Case cases[] = {
        {"the learner repeats: 1.2 s of quiet after", then(quiet(0.4), tone(1.0)), 1.4 + SayItBack::quiet_to_stop},
        {"the learner says nothing: twice the model and 2 s, then the step at once", quiet(20.0),
         2 * model + SayItBack::shadowing_margin, false},
        {"the learner goes on: twice the model and 2 s", tone(20.0), 2 * model + SayItBack::shadowing_margin},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        // Shadowing must be on in both objects before the card is shown, so an update is run at
        // the same time 0.
        s.frame.shadowing = true, s.at(0.0);
        s.read_aloud.card_shown(gracias, 0.0);
        s.rules.card_shown("Gracias");
        EXPECT_TRUE(s.rules.holds_step());
        s.until([&] { return s.now >= model; });
        EXPECT_FALSE(s.rules.recording()) << "not while the model speaks";
        s.voice.finish();
        // Set after the model has finished, so the signal begins with the very frame in which
        // recording starts.
        s.says(c.learner);
        s.step();
        EXPECT_TRUE(s.rules.recording());
        const double took = s.until([&] { return !s.rules.recording(); });
        EXPECT_NEAR(took, c.stops_after_model, 0.07);
        if (!c.heard) {
            EXPECT_TRUE(s.microphone.played.empty());
            // With nothing to play back there is nothing to wait for, so the step is free as soon
            // as the recording ends.
            EXPECT_FALSE(s.rules.holds_step());
            continue;
        }
        ASSERT_EQ(s.microphone.played.size(), 1u);
        EXPECT_TRUE(s.rules.holds_step()) << "the step waits for the playback";
        s.microphone.finish_playing(), s.step();
        EXPECT_FALSE(s.rules.holds_step());
        EXPECT_EQ(s.voice.spoken.size(), 1u) << "the card's own text only, and no model after the playback";
    }
}

// Recall shows the English first: the learner answers, the card turns, the model says it, then the answer again.
TEST(SayItBack, ShadowingRecallRecordsTheAnswerBeforeTheTurnAndPlaysItAfterTheModel) {
    for (const bool turned_early : {false, true}) {
        SCOPED_TRACE(turned_early ? "turned while the learner speaks" : "turned once the learner is quiet");
        Session s;
        s.frame.shadowing = true, s.at(0.0);
        // The false marks a card shown with its Spanish side still hidden, so the recording does
        // not wait for a voice.
        s.rules.card_shown("Hola", false);
        EXPECT_TRUE(s.rules.recording()) << "at once: there is no model to wait for";
        EXPECT_TRUE(s.rules.holds_turn());
        s.says(then(quiet(0.3), tone(1.0)));
        if (turned_early) {
            s.until([&] { return s.now >= 1.0; });
        } else {
            s.until([&] { return !s.rules.recording(); });
            EXPECT_NEAR(s.now, 1.3 + SayItBack::quiet_to_stop, 0.07);
        }
        // Turned early, the learner is still speaking at 1.0 s and the turn is still held;
        // card_turned() then ends the recording, and what was heard so far is kept for after the
        // model.
        EXPECT_EQ(s.rules.holds_turn(), turned_early);
        EXPECT_TRUE(s.microphone.played.empty()) << "not before the model";
        // The model starts before the rules hear of the turn, so they find it speaking and hold
        // the answer back until it finishes.
        s.read_aloud.card_shown(hola, s.now);
        s.rules.card_turned();
        EXPECT_FALSE(s.rules.recording());
        s.step();
        EXPECT_TRUE(s.microphone.played.empty()) << "while the model speaks";
        EXPECT_TRUE(s.rules.holds_step());
        s.voice.finish(), s.step();
        ASSERT_EQ(s.microphone.played.size(), 1u);
        s.microphone.finish_playing(), s.step();
        EXPECT_FALSE(s.rules.holds_step());
        EXPECT_EQ(s.voice.spoken.size(), 1u);
    }
}

TEST(SayItBack, ShadowingStepsAsWithoutRecordingWhenThereIsNoMicrophone) {
    Session s;
    s.microphone.availability_now = MicrophoneAvailability::missing;
    s.frame.shadowing = true, s.at(0.0);
    s.read_aloud.card_shown(hola, 0.0);
    s.rules.card_shown("Hola");
    // The step is free even while the model speaks, since no recording will follow it.
    EXPECT_FALSE(s.rules.holds_step());
    s.voice.finish(), s.step();
    EXPECT_FALSE(s.rules.recording());
}

}  // namespace
}  // namespace tavorin
