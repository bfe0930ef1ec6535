/*
 * Moves one card at a time through a small state machine: phase_ says what is under way,
 * phase_began_ and longest_ time it, and card_ names the recording it concerns. Key presses and
 * card events start or cut off a phase, while update polls the microphone and read-aloud once a
 * frame to move it along. Samples gather in heard_, are trimmed to the speech and end up in
 * recordings_, from which playback takes them. Event methods read the clock and switches from
 * frame_, so update has to come first in a frame.
 */
#include "app/say_it_back.h"

#include <utility>

namespace tavorin {

void SayItBack::update(const SayItBackFrame& frame) {
    // Storing the new frame first means stop and the follow steps below already see its clock and
    // switches; the old one serves to detect changes.
    const SayItBackFrame before = std::exchange(frame_, frame);
    if (frame.on && !before.on) {
        microphone_wait_.ask(frame.now, answered());
        microphone_.check();
    }
    // Comes before the early return, so switching off still ends what was under way.
    if ((before.on && !frame.on) || (before.shadowing && !frame.shadowing)) stop();
    if (!frame.on) return;
    follow_recording();
    follow_comparison();
}

void SayItBack::toggle_recording(std::string_view card) {
    if (!frame_.on) return;
    if (recording()) {
        finish_recording();
        return;
    }
    // Also clears answer_first_, so this recording is played back when it ends instead of waiting
    // for the card to turn.
    stop();
    read_aloud_.stop();  // the model's voice would be recorded
    card_ = card;
    start_recording(longest_recording);
}

void SayItBack::replay(std::string_view card) {
    // has_recording is what lets play_back look the card up without a check.
    if (!frame_.on || recording() || !has_recording(card)) return;
    stop();
    card_ = card;
    play_back();
}

void SayItBack::card_shown(std::string_view card, bool spanish_shown) {
    stop();
    if (!frame_.on || !frame_.shadowing || microphone_missing() || read_aloud_.voice_missing()) return;
    card_ = card;
    answer_first_ = !spanish_shown;
    if (answer_first_) return start_recording(longest_recording);
    phase_ = Phase::model_first;
    // follow_comparison measures the model's reading from here to limit the learner's recording.
    phase_began_ = frame_.now;
}

// Read-aloud says the Spanish of the card now turned; the learner's answer is heard after it.
void SayItBack::card_turned() {
    if (!answer_first_) return;
    // Leaves awaiting_turn if speech was found and idle if not, so the next line moves on only
    // when there is an answer to play.
    if (recording()) finish_recording();
    if (phase_ == Phase::awaiting_turn) phase_ = Phase::model_answer;
}

// The model's speech is read-aloud's: a new card's reading cuts in by itself, and Escape stops it there.
void SayItBack::stop() {
    if (phase_ == Phase::recording) {
        microphone_.stop_capture();
        // These samples are discarded, so a dropped recording never reaches recordings_.
        microphone_.take_samples();
        heard_.clear();
    }
    if (phase_ == Phase::playing_back) microphone_.stop_playing();
    phase_ = Phase::idle;
    answer_first_ = false;
}

bool SayItBack::holds_step() const {
    return frame_.on && frame_.shadowing && phase_ != Phase::idle;
}

std::optional<double> SayItBack::next_frame_time(double now) const {
    if (!frame_.on) return std::nullopt;
    if (recording() || phase_ == Phase::playing_back) return now + level_period;
    // A pause begun at 10.0 asks for a frame at 10.4.
    if (phase_ == Phase::pause) return phase_began_ + pause_before_model;
    if (microphone_wait_.watching(now, answered())) return now + ReadAloud::speech_watch_period;
    return std::nullopt;
}

bool SayItBack::microphone_missing() const {
    return microphone_.availability() == MicrophoneAvailability::missing ||
           microphone_wait_.given_up(frame_.now, answered());
}

std::string_view SayItBack::microphone_hint(const Labels& labels) const {
    if (!frame_.on) return {};
    if (microphone_missing()) {
        return microphone_.service() == SoundService::winmm ? labels.no_microphone_winmm
                                                            : labels.no_microphone_pulseaudio;
    }
    if (microphone_wait_.starting(frame_.now, answered())) return labels.starting_microphone;
    return nothing_heard_ ? labels.nothing_heard : std::string_view{};
}

void SayItBack::start_recording(double longest) {
    microphone_wait_.ask(frame_.now, answered());
    microphone_.start_capture();
    heard_.clear();
    nothing_heard_ = false;
    speech_end_ = SpeechEnd{};
    longest_ = longest;
    phase_ = Phase::recording;
    phase_began_ = frame_.now;
}

// Ends the recording with what was heard, keeps it as the card's and plays it back; nothing heard (no
// microphone) leaves nothing to compare.
void SayItBack::finish_recording() {
    // Capture stops before the last samples are taken, so the tail of the recording is included.
    microphone_.stop_capture();
    const Samples rest = microphone_.take_samples();
    heard_.insert(heard_.end(), rest.begin(), rest.end());
    phase_ = Phase::idle;
    const Samples heard = std::exchange(heard_, {});
    // Only the speech and a little quiet around it: the pair then follows on closely.
    const std::optional<SpeechSpan> speech = speech_span(heard);
    nothing_heard_ = !speech;
    // An earlier recording of the card survives a silent attempt.
    if (!speech) return;
    recordings_.insert_or_assign(card_, Samples(heard.begin() + static_cast<std::ptrdiff_t>(speech->begin),
                                                heard.begin() + static_cast<std::ptrdiff_t>(speech->end)));
    if (answer_first_) {
        phase_ = Phase::awaiting_turn;
    } else {
        play_back();
    }
}

// Requires a recording stored for card_, since the lookup result is dereferenced unchecked.
void SayItBack::play_back() {
    const Samples& recording = recordings_.find(card_)->second;
    // A 3-second recording may play for 5 seconds before follow_comparison gives up on it.
    longest_ = static_cast<double>(recording.size()) / sound_sample_rate + playback_grace;
    microphone_.play(recording);
    phase_ = Phase::playing_back;
    phase_began_ = frame_.now;
}

// The learner has stopped: quiet after speaking, the longest recording, or a microphone that went away.
void SayItBack::follow_recording() {
    if (!recording()) return;
    const Samples more = microphone_.take_samples();
    heard_.insert(heard_.end(), more.begin(), more.end());
    speech_end_.add(more);
    if (!microphone_.capturing() || speech_end_.quiet_after_speech() >= quiet_to_stop ||
        frame_.now - phase_began_ >= longest_) {
        finish_recording();
    }
}

void SayItBack::follow_comparison() {
    const double now = frame_.now;
    switch (phase_) {
        case Phase::model_first:
            if (read_aloud_.voice_missing()) {
                phase_ = Phase::idle;
            } else if (!read_aloud_.speaking()) {
                // A model reading of 3 seconds allows 2 * 3 + 2 = 8 seconds of recording.
                start_recording(2.0 * (now - phase_began_) + shadowing_margin);
            }
            break;
        case Phase::playing_back:
            // Playback ends when the device reports it or the time limit passes; in the latter
            // case it is stopped explicitly.
            if (microphone_.playing() && now - phase_began_ < longest_) break;
            if (microphone_.playing()) microphone_.stop_playing();
            phase_ = frame_.shadowing ? Phase::idle : Phase::pause;  // in shadowing the step follows
            // Restarts the clock, from which the pause is timed.
            phase_began_ = now;
            break;
        case Phase::pause:
            if (now - phase_began_ < pause_before_model) break;
            read_aloud_.speak_example(card_, now);
            phase_ = Phase::model;
            break;
        case Phase::model:
            if (!read_aloud_.speaking()) phase_ = Phase::idle;
            break;
        case Phase::model_answer:
            if (!read_aloud_.speaking()) play_back();
            break;
        case Phase::idle:
        case Phase::recording:
        case Phase::awaiting_turn:
            break;
    }
}

// Unknown and starting both count as unanswered, which keeps microphone_wait_ running; missing is
// an answer too.
bool SayItBack::answered() const {
    const MicrophoneAvailability availability = microphone_.availability();
    return availability == MicrophoneAvailability::ready || availability == MicrophoneAvailability::missing;
}

}  // namespace tavorin
