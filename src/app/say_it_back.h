#pragma once
// Say it back: the learner records the card, hears the recording and then the model voice say the same text; in
// the automatic presentation (shadowing) the model says the card first, the learner repeats it, and the
// recording is played back before the step. Pure rules over the microphone and read-aloud, with the frame's
// clock; the frame update calls `update` first in every frame, then the events of the frame as they happen.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "app/sound_device.h"
#include "app/read_aloud.h"
#include "app/service_wait.h"
#include "core/sound.h"

namespace tavorin {

// What the frame knows at its start.
struct SayItBackFrame {
    double now = 0.0;        // the frame clock
    bool on = false;         // read-aloud and "Say it back" are both on
    bool shadowing = false;  // and the automatic presentation runs
};

class SayItBack {
public:
    // A recording stops after this much quiet once the learner has spoken...
    static constexpr double quiet_to_stop = 1.2;
    // ...or after this long.
    static constexpr double longest_recording = 8.0;
    // Between the recording played back and the model voice.
    static constexpr double pause_before_model = 0.4;
    // In shadowing a recording lasts at most twice the model's speech and this much more.
    static constexpr double shadowing_margin = 2.0;
    // A playback whose end the device never reports is given up this long after it should have ended, so the
    // presentation never stalls on it.
    static constexpr double playback_grace = 2.0;
    // How often the level ring is drawn anew while recording or playing.
    static constexpr double level_period = 1.0 / 30.0;

    SayItBack(SoundDevice& microphone, ReadAloud& read_aloud) : microphone_(microphone), read_aloud_(read_aloud) {}

    // Follows the switches (checking for a microphone when turned on, silent when turned off or when shadowing
    // ends) and moves the recording and the comparison along.
    void update(const SayItBackFrame& frame);

    // V and the microphone button: records the card, or stops the recording in progress, which is then compared.
    void toggle_recording(std::string_view card);
    // Shift+V and the replay button: the card's last recording and the model voice again.
    void replay(std::string_view card);
    // A newly shown card: what was under way stops. In shadowing, when its Spanish is shown the model's reading
    // (read-aloud's) is followed by the learner's; when only the English prompt is (recall), the learner answers
    // first, and hears their answer after the model's once the card has turned.
    void card_shown(std::string_view card, bool spanish_shown = true);
    // The practised card turned to its answer side: in shadowing recall, the learner's answer is over and follows
    // the model's.
    void card_turned();
    // Escape: the recording in progress is dropped and what sounds stops.
    void stop();

    bool recording() const { return phase_ == Phase::recording; }
    // Playing a recording back, or waiting for or hearing the model after it.
    bool comparing() const { return phase_ == Phase::playing_back || phase_ == Phase::pause || phase_ == Phase::model; }
    // The input's level while recording, for the ring; 0 otherwise.
    double level() const { return recording() ? microphone_.level() : 0.0; }
    bool has_recording(std::string_view card) const { return recordings_.contains(card); }

    // Whether the automatic step must wait: in shadowing, until the recording has been played back.
    bool holds_step() const;
    // Whether the card's automatic turn must wait: in shadowing recall, while the learner answers.
    bool holds_turn() const { return frame_.shadowing && answer_first_ && recording(); }
    // The next moment a frame is needed though no input comes: while recording or playing (the level ring), the
    // end of the pause before the model, the microphone's answer. None while nothing is under way.
    std::optional<double> next_frame_time(double now) const;

    // V does nothing and the hint shows while there is no microphone: it said so, or has not answered for
    // `ServiceWait::give_up_after` (then only V, a click or the switch try it again).
    bool microphone_missing() const;
    // What to tell under the switch: that the microphone is starting, what to do without one, or that the last
    // recording heard nothing; empty when all is well.
    std::string_view microphone_hint(const Labels& labels) const;

private:
    // Recording and comparing go idle → recording → playing_back → pause → model; shadowing goes
    // model_first → recording → playing_back, and in recall recording → awaiting_turn → model_answer →
    // playing_back.
    enum class Phase : std::uint8_t {
        idle, model_first, recording, playing_back, pause, model, awaiting_turn, model_answer
    };

    void start_recording(double longest);
    void finish_recording();
    void play_back();
    void follow_recording();
    void follow_comparison();
    bool answered() const;

    SoundDevice& microphone_;
    ReadAloud& read_aloud_;
    SayItBackFrame frame_;
    ServiceWait microphone_wait_;
    Phase phase_ = Phase::idle;
    std::string card_;          // the card being recorded or compared
    double phase_began_ = 0.0;  // when the phase began, by the frame clock
    double longest_ = longest_recording;  // the phase in progress may last: a recording, or a playback
    bool answer_first_ = false;  // shadowing recall: the learner answers before the model
    bool nothing_heard_ = false;  // the last recording held nothing louder than the room
    Samples heard_;             // the recording in progress
    SpeechEnd speech_end_;
    // One recording per card for the session, in memory only; a new one replaces the last.
    std::map<std::string, Samples, std::less<>> recordings_;
};

}  // namespace tavorin
