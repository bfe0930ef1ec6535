/*
 * Drives the read-aloud rules with a fake voice that records what it is told to say, and with
 * times the tests choose, so nothing waits and nothing sounds. A test changes the frame's switches
 * or the voice's state, calls at() to pass them on with a time, and sends events such as a shown
 * card or a repeat request. It then looks at the recorded utterances, the numbers of stops and
 * connects, the hint for a missing voice, whether the next step is held back and when the next
 * frame is wanted. The end of a speech is noticed at the frame after finish(), so a frame has to
 * follow it before times are compared.
 */
#include "app/read_aloud.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "support/fake_voice.h"

namespace tavorin {
namespace {

using testing::FakeVoice;
using Utterance = FakeVoice::Utterance;

// Fills in only the two fields these tests read aloud. Each example is a pair, the Spanish
// sentence first and its English second; only the first is expected to be spoken.
Expression card(std::string spanish, std::vector<std::pair<std::string, std::string>> examples) {
    Expression expression;
    expression.spanish = std::move(spanish);
    expression.examples = std::move(examples);
    return expression;
}

const Expression hola = card("Hola", {{"Hola, ¿qué tal?", "Hi, how are you?"}});
const Expression gracias = card("Gracias", {{"Muchas gracias.", "Thank you very much."}, {"Gracias a ti.", "Thanks."}});

// Read-aloud over a fake voice, with a clock the test moves frame by frame.
struct Reader {
    // Must stay above `rules`, which is built from it: members are constructed in the order of
    // their declaration.
    FakeVoice voice;
    ReadAloud rules{voice};
    // Read-aloud starts switched on. A test that changes a switch here has to call at() before the
    // rules see it.
    ReadAloudFrame frame{.read_aloud = true};

    void at(double now) {
        frame.now = now;
        rules.update(frame);
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const Utterance& u : voice.spoken) out.push_back(u.text);
        return out;
    }
};

TEST(ReadAloud, WhatIsSpokenWhen) {
    struct Case {
        const char* name;
        std::function<void(Reader&)> events;
        std::vector<std::string> spoken;
        int stops;
    };
    // Each script is one chain of comma operators, which run from left to right, so the order
    // written is the order of events. An r.at(0) comes before the first event because the rules
    // learn from a frame that read-aloud is on.
    const Case cases[] = {
        {"a new card: its Spanish text, not its examples",
         [](Reader& r) { r.at(0), r.rules.card_shown(hola, 0); }, {"Hola"}, 0},
        {"R and the speaker button say the card again",
         [](Reader& r) { r.at(0), r.rules.card_shown(hola, 0), r.rules.repeat_card(hola, 0.3); }, {"Hola", "Hola"}, 0},
        {"a click on an example: its Spanish sentence",
         [](Reader& r) { r.at(0), r.rules.speak_example("Hola, ¿qué tal?", 0); }, {"Hola, ¿qué tal?"}, 0},
        {"a step during speech cuts in with the next card",
         [](Reader& r) { r.at(0), r.rules.card_shown(hola, 0), r.at(0.2), r.rules.card_shown(gracias, 0.2); },
         {"Hola", "Gracias"}, 0},
        {"Escape stops the speech",
         [](Reader& r) { r.at(0), r.rules.card_shown(hola, 0), r.rules.stop(); }, {"Hola"}, 1},
        {"Escape with nothing being said leaves the voice alone", [](Reader& r) { r.at(0), r.rules.stop(); }, {}, 0},
        {"turning read-aloud off stops the speech",
         [](Reader& r) { r.at(0), r.rules.card_shown(hola, 0), r.frame.read_aloud = false, r.at(0.1); }, {"Hola"}, 1},
        {"the presentation's Stop stops the card's reading",
         [](Reader& r) {
             // The presentation ends and the speech finishes between the same two frames. The
             // frame at 2 must not take the finished text as the cue for the first example, and
             // the stop still reaches the voice once.
             r.frame.automatic_presentation = true;
             r.at(0), r.rules.card_shown(gracias, 0), r.frame.automatic_presentation = false, r.voice.finish(), r.at(2);
         },
         {"Gracias"}, 1},
        {"no Spanish voice: a new card says nothing, R tries the service again",
         [](Reader& r) {
             // The two calls use different cards to show which one spoke: the shown card "Hola"
             // stays silent, and the request for "Gracias" goes to the voice although it last
             // reported no Spanish voice.
             r.voice.availability_now = VoiceAvailability::no_spanish_voice;
             r.at(0), r.rules.card_shown(hola, 0), r.rules.repeat_card(gracias, 0);
         },
         {"Gracias"}, 0},
        {"read-aloud off: nothing is said",
         [](Reader& r) {
             r.frame.read_aloud = false;
             r.at(0), r.rules.card_shown(hola, 0), r.rules.repeat_card(hola, 0), r.rules.speak_example("Hola", 0);
         },
         {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reader r;
        c.events(r);
        EXPECT_EQ(r.texts(), c.spoken);
        EXPECT_EQ(r.voice.stops, c.stops);
    }
}

TEST(ReadAloud, ConnectsWhenTurnedOnAndSpeaksAtTheChosenRate) {
    Reader r;
    r.frame.read_aloud = false;
    r.at(0);
    EXPECT_EQ(r.voice.connects, 0);
    r.frame.read_aloud = true;
    // Two frames with the switch on give one connect: it is the change from off to on that
    // connects, not the state of being on.
    r.at(0.1), r.at(0.2);
    EXPECT_EQ(r.voice.connects, 1);
    r.frame.read_aloud = false, r.at(0.3);
    r.frame.read_aloud = true, r.at(0.4);
    EXPECT_EQ(r.voice.connects, 2) << "turned on again: the service is tried again";

    r.rules.card_shown(hola, 0.4);
    // The rate comes from the latest frame at the moment of speaking, so the frame at 0.5 has to
    // come before the repeat. The utterance already made keeps its normal rate.
    r.frame.slow_speech = true, r.at(0.5);
    r.rules.repeat_card(hola, 0.5);
    EXPECT_EQ(r.voice.spoken, (std::vector<Utterance>{{"Hola", SpeechRate::normal}, {"Hola", SpeechRate::slow}}));
}

TEST(ReadAloud, AutomaticPresentationReadsEachSentenceThenHoldsTheStepUntilAfterTheSpeech) {
    Reader r;
    r.frame.automatic_presentation = true;
    r.at(0);
    r.rules.card_shown(gracias, 0);
    EXPECT_EQ(r.texts(), std::vector<std::string>{"Gracias"});

    // The card's text ends at 1.0; each example follows a short pause after the speech before it.
    r.at(0.9), r.voice.finish(), r.at(1.0);
    r.at(1.0 + ReadAloud::sentence_pause - 0.01);
    EXPECT_EQ(r.voice.spoken.size(), 1u) << "still in the pause";
    r.at(1.0 + ReadAloud::sentence_pause);
    // The first example is seen to end at 3.0. By 3.5 the pause has passed again and the second
    // example starts, the last text of this card.
    r.voice.finish(), r.at(3.0), r.at(3.5);
    EXPECT_EQ(r.texts(), (std::vector<std::string>{"Gracias", "Muchas gracias.", "Gracias a ti."}));

    // With an interval of 5 the step would be due at 5; the last sentence ends at 6.25, so it comes at 7.75.
    EXPECT_TRUE(r.rules.holds_step(5.0));
    r.at(6.1), r.voice.finish(), r.at(6.25);
    // The hold is open at its end: just before 6.25 plus the pause the step still waits, at that
    // very time it may come. No new frame is needed in between, as holds_step works from the time
    // it is given.
    EXPECT_TRUE(r.rules.holds_step(6.25 + ReadAloud::pause_after_speech - 0.01));
    EXPECT_FALSE(r.rules.holds_step(6.25 + ReadAloud::pause_after_speech));
    EXPECT_EQ(r.voice.spoken.size(), 3u);
}

TEST(ReadAloud, StepComesAtTheIntervalWhenTheSpeechEndedLongBefore) {
    Reader r;
    r.frame.automatic_presentation = true;
    r.at(0), r.rules.card_shown(hola, 0);
    // The example is seen to end at 2.5. With the pause of 1.5 after the speech the hold is over
    // at 4.0, before the step is due at 5.
    r.voice.finish(), r.at(1.0), r.at(1.5), r.voice.finish(), r.at(2.5);  // "Hola", then its example
    EXPECT_FALSE(r.rules.holds_step(5.0));
}

TEST(ReadAloud, NothingHoldsTheStep) {
    struct Case {
        const char* name;
        std::function<void(Reader&)> setup;
    };
    const Case cases[] = {
        {"no Spanish voice: the steps come at the interval",
         [](Reader& r) { r.voice.availability_now = VoiceAvailability::no_service; }},
        {"outside the automatic presentation", [](Reader& r) { r.frame.automatic_presentation = false; }},
        {"read-aloud off", [](Reader& r) { r.frame.read_aloud = false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reader r;
        // Set before the case's setup, so that the setup can take it back. Each case removes just
        // one condition for holding the step, and the card is shown as usual.
        r.frame.automatic_presentation = true;
        c.setup(r);
        r.at(0), r.rules.card_shown(gracias, 0), r.at(5.0);
        EXPECT_FALSE(r.rules.holds_step(5.0));
    }
}

TEST(ReadAloud, TheHintSaysWhatIsMissing) {
    // The two services differ in how much they tell apart: speech_dispatcher has one hint for a
    // missing service and another for a missing Spanish voice, sapi has the same hint for both.
    const struct {
        SpeechService service;
        VoiceAvailability availability;
        std::string_view Labels::*hint;  // none: no hint, a Spanish voice is or may be there
    } cases[] = {
        {SpeechService::speech_dispatcher, VoiceAvailability::unknown, nullptr},
        {SpeechService::speech_dispatcher, VoiceAvailability::ready, nullptr},
        {SpeechService::speech_dispatcher, VoiceAvailability::no_service, &Labels::no_voice_speech_dispatcher},
        {SpeechService::speech_dispatcher, VoiceAvailability::no_spanish_voice,
         &Labels::no_spanish_voice_speech_dispatcher},
        {SpeechService::sapi, VoiceAvailability::ready, nullptr},
        {SpeechService::sapi, VoiceAvailability::no_spanish_voice, &Labels::no_voice_sapi},
        {SpeechService::sapi, VoiceAvailability::no_service, &Labels::no_voice_sapi},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.availability));
        Reader r;
        r.voice.service_now = c.service;
        r.voice.availability_now = c.availability;
        EXPECT_EQ(r.rules.voice_missing(), c.hint != nullptr);
        // A null pointer to member must not be applied to the labels, so the cases without a hint
        // end here.
        if (c.hint == nullptr) continue;
        for (const UILanguage language : {UILanguage::Spanish, UILanguage::English}) {
            const Labels& labels = labels_for(language);
            EXPECT_EQ(r.rules.voice_hint(labels), labels.*c.hint);
        }
    }
}

TEST(ReadAloud, AVoiceThatNeverEndsHoldsTheStepOnlySoLong) {
    Reader r;
    r.frame.automatic_presentation = true;
    // The voice is never told to finish. Card and speech both start at 0, so longest_hold can be
    // read directly as a time.
    r.at(0), r.rules.card_shown(hola, 0), r.at(10);
    EXPECT_TRUE(r.rules.holds_step(10));
    EXPECT_FALSE(r.rules.holds_step(ReadAloud::longest_hold));
}

TEST(ReadAloud, TellsWhenItNextNeedsAFrame) {
    Reader r;
    r.frame.automatic_presentation = true;
    r.at(0);
    EXPECT_FALSE(r.rules.next_frame_time(0)) << "nothing said: nothing to wait for";
    r.rules.card_shown(hola, 0);
    // While something is being said the wanted frame is a fixed period after the time asked about,
    // since the end of a speech can only be found by looking.
    EXPECT_EQ(r.rules.next_frame_time(0.2), 0.2 + ReadAloud::speech_watch_period) << "watching for the end";
    r.voice.finish(), r.at(1.0);
    EXPECT_EQ(r.rules.next_frame_time(1.0), 1.0 + ReadAloud::sentence_pause) << "the example after its pause";
    r.at(1.5), r.voice.finish(), r.at(3.0);
    // After the speech the wanted time no longer moves with the question: asked at 3.2, the answer
    // still counts from 3.0, when the end was seen. Once the hold has run out there is nothing
    // left to wait for.
    EXPECT_EQ(r.rules.next_frame_time(3.2), 3.0 + ReadAloud::pause_after_speech) << "the end of the step's hold";
    EXPECT_FALSE(r.rules.next_frame_time(3.0 + ReadAloud::pause_after_speech));
    r.frame.read_aloud = false, r.at(3.1);
    EXPECT_FALSE(r.rules.next_frame_time(3.1));
}


const Labels& english = labels_for(UILanguage::English);

// A service that takes long to start (or to give up): the hint under the switches as the seconds pass.
TEST(ReadAloud, AServiceSlowToAnswerIsStartingAfterAWhileThenGivenUp) {
    struct Case {
        const char* name;
        VoiceAvailability answer;  // what the voice says at the moment looked at
        double now;
        std::string_view hint;
        bool missing;
    };
    const Case cases[] = {
        {"no answer yet: nothing said at first", VoiceAvailability::starting, ServiceWait::starting_after - 0.01, "",
         false},
        {"no answer for a while: starting", VoiceAvailability::starting, ServiceWait::starting_after,
         english.starting_speech_service, false},
        {"still no answer: given up, a service that does not start", VoiceAvailability::starting,
         ServiceWait::give_up_after, english.speech_service_failed, true},
        {"not yet asked by the thread counts as no answer", VoiceAvailability::unknown, ServiceWait::give_up_after,
         english.speech_service_failed, true},
        {"a voice that answered ready", VoiceAvailability::ready, 60, "", false},
        {"a service that answered it has no Spanish voice", VoiceAvailability::no_spanish_voice, 1,
         english.no_spanish_voice_speech_dispatcher, true},
        {"no service installed", VoiceAvailability::no_service, 1, english.no_voice_speech_dispatcher, true},
        {"a service installed that did not start", VoiceAvailability::service_failed, 1, english.speech_service_failed,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reader r;
        // Every case starts from an unanswered connect at 0, so the wait begins there and `now` is
        // its length. The case's own answer is put in afterwards and seen at the second frame.
        r.voice.availability_now = VoiceAvailability::starting;
        r.at(0);  // read-aloud comes on
        r.voice.availability_now = c.answer;
        r.at(c.now);
        EXPECT_EQ(r.rules.voice_hint(english), c.hint);
        EXPECT_EQ(r.rules.voice_missing(), c.missing);
    }
    Reader off;
    off.frame.read_aloud = false;
    off.voice.availability_now = VoiceAvailability::unknown;
    // The same voice state and the same time as the given-up case above, but the switch was never
    // on, so no wait began.
    off.at(ServiceWait::give_up_after);
    EXPECT_EQ(off.rules.voice_hint(english), "") << "never asked: nothing to say";
}

TEST(ReadAloud, OnceGivenUpOnlyTheLearnersRequestTriesAgain) {
    Reader r;
    r.voice.availability_now = VoiceAvailability::starting;
    r.frame.automatic_presentation = true;
    // The wait for the service starts with this first frame. The request at 5 does not restart it;
    // if it did, giving up would come five seconds later than the check below expects.
    r.at(0), r.rules.card_shown(hola, 0);
    r.at(5), r.rules.card_shown(gracias, 5);
    EXPECT_TRUE(r.rules.holds_step(5)) << "the presentation waits for an answer a while";
    r.at(ServiceWait::give_up_after);
    EXPECT_TRUE(r.rules.voice_missing()) << "a request during the wait does not put the hint off";
    EXPECT_EQ(r.voice.stops, 1) << "what waited for the service is dropped";
    EXPECT_FALSE(r.rules.holds_step(ServiceWait::give_up_after));

    r.at(12), r.rules.card_shown(hola, 12);
    EXPECT_EQ(r.texts(), (std::vector<std::string>{"Hola", "Gracias"})) << "a new card does not try again";
    // The request starts a new wait at 12: a second later the voice is not counted as missing, and
    // after the full wait from 12 it is again.
    r.rules.repeat_card(hola, 12);
    r.at(13);
    EXPECT_FALSE(r.rules.voice_missing()) << "R tries again, and the wait starts anew";
    r.at(12 + ServiceWait::give_up_after);
    EXPECT_TRUE(r.rules.voice_missing());
    r.rules.speak_example("Hola, ¿qué tal?", 23);
    r.frame.read_aloud = false, r.at(23.5);
    r.frame.read_aloud = true, r.at(24);
    EXPECT_EQ(r.texts(), (std::vector<std::string>{"Hola", "Gracias", "Hola", "Hola, ¿qué tal?"}));
    // The two connects are the frames at 0 and 24, where the switch came on. The repeat and the
    // click reach the service through the utterance itself and add none.
    EXPECT_EQ(r.voice.connects, 2) << "a click and the switch try again too";
    EXPECT_FALSE(r.rules.voice_missing());
}

TEST(ReadAloud, WatchesForTheServicesAnswerUntilItGivesUp) {
    Reader r;
    r.voice.availability_now = VoiceAvailability::starting;
    r.at(0);
    // Nothing has been spoken yet; the frames are wanted for the service's answer alone, at the
    // same period as for the end of a speech.
    EXPECT_EQ(r.rules.next_frame_time(2.0), 2.0 + ReadAloud::speech_watch_period);
    r.at(ServiceWait::give_up_after);
    EXPECT_FALSE(r.rules.next_frame_time(ServiceWait::give_up_after)) << "given up: no frame until the learner asks";
}

}  // namespace
}  // namespace tavorin
