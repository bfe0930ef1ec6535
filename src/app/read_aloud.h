#pragma once
// What is spoken when: the rules of read-aloud over the voice, and the automatic presentation's wait for
// speech. The frame update calls `update` first in every frame, then the events of the frame as they happen.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/service_wait.h"
#include "app/voice.h"
#include "core/data.h"
#include "core/labels.h"

namespace tavorin {

// What the frame knows at its start.
struct ReadAloudFrame {
    double now = 0.0;             // the frame clock
    bool read_aloud = false;      // the switch
    bool slow_speech = false;     // the second switch
    bool automatic_presentation = false;      // the fullscreen view with automatic advance
    bool shadowing = false;       // and "Say it back": the card's own text only, for the learner to repeat
};

class ReadAloud {
public:
    // Between the sentences of a card in the automatic presentation.
    static constexpr double sentence_pause = 0.5;
    // The automatic step waits this long after the speech has ended.
    static constexpr double pause_after_speech = 1.5;
    // A voice that never reports the end of its speech holds the step no longer than this after the card began.
    static constexpr double longest_hold = 60.0;
    // How often the end of an utterance in progress, or the service's answer, is looked for.
    static constexpr double speech_watch_period = 0.05;

    explicit ReadAloud(Voice& voice) : voice_(voice) {}

    // Follows the switches (connecting when read-aloud comes on, silent when it goes off or the automatic
    // presentation ends) and starts the card's next sentence once the previous one has ended.
    void update(const ReadAloudFrame& frame);

    // A newly shown card (a change of card, never the card at start-up): its Spanish text, and in the automatic
    // presentation each example's Spanish sentence after it. Nothing while no Spanish voice is there.
    void card_shown(const Expression& card, double now);
    // R and the speaker button: the card again, from the start, trying the service again if it had none.
    void repeat_card(const Expression& card, double now);
    // A click on an example box: its Spanish sentence, trying the service again if it had none.
    void speak_example(std::string_view spanish_sentence, double now);
    // Escape, and the presentation's Stop.
    void stop();

    // Whether the automatic step, whose interval has passed, must wait for the card's speech: until it has
    // ended and `pause_after_speech` more has passed. Never while there is no Spanish voice.
    bool holds_step(double now) const;
    // The next moment read-aloud has something to do though no input comes: while speech sounds, the look for
    // its end; then the next sentence after its pause, or the end of the step's hold. None while it waits for
    // nothing.
    std::optional<double> next_frame_time(double now) const;

    // Whether the last frame was in the automatic presentation.
    bool automatic_presentation() const { return frame_.automatic_presentation; }
    // From a request to speak until all its sentences have been seen to end.
    bool speaking() const { return talking_ || sentences_left(); }

    // The speaker button is dimmed and the hint shown while read-aloud is on and no Spanish voice is there: the
    // service said so, or has not answered for `ServiceWait::give_up_after` (then only R, a click or the switch
    // try it again).
    bool voice_missing() const;
    // What to tell under the switch: that the service is starting, or what is wrong (for Speech Dispatcher: not
    // installed, installed but not starting, or without a Spanish voice); empty when all is well.
    std::string_view voice_hint(const Labels& labels) const;

private:
    void say(std::string_view text);
    bool sentences_left() const { return next_ < sentences_.size(); }
    // Whether the service has answered whether it has a Spanish voice.
    bool answered() const;

    Voice& voice_;
    ReadAloudFrame frame_;
    std::vector<std::string> sentences_;  // the card's sentences after the one being said
    std::size_t next_ = 0;                // the next of them to say
    bool talking_ = false;                // asked to speak, and not yet seen to have ended
    double speech_began_ = 0.0;           // when the card's reading began
    double speech_ended_ = -pause_after_speech;
    ServiceWait service_wait_;
};

}  // namespace tavorin
