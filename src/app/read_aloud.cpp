/*
 * Hands the voice one utterance at a time: a card's own text at once, then any queued example
 * sentences as update sees the one before end. The other calls rely on the switches and time that
 * update stored in frame_, so it has to run first in a frame. holds_step and next_frame_time read
 * the same speech state, one to delay the automatic step, the other to say when to look again.
 */
#include "app/read_aloud.h"

#include <utility>

namespace tavorin {

void ReadAloud::update(const ReadAloudFrame& frame) {
    const ReadAloudFrame before = std::exchange(frame_, frame);
    if (frame.read_aloud && !before.read_aloud) {
        service_wait_.ask(frame.now, answered());
        voice_.connect();
    }
    if ((before.read_aloud && !frame.read_aloud) || (before.automatic_presentation && !frame.automatic_presentation)) stop();
    if (!frame.read_aloud) return;
    // A service given up on: what was waiting for it is dropped, not said late.
    if (voice_missing()) stop();

    // The end of speech is found by asking the voice, so its time is that of the frame that
    // noticed it.
    if (talking_ && !voice_.speaking()) {
        talking_ = false;
        speech_ended_ = frame.now;
    }
    // After an end noticed at 10.0, the next sentence starts in the first frame at 10.5 or later.
    if (!talking_ && sentences_left() && frame.now - speech_ended_ >= sentence_pause) say(sentences_[next_++]);
}

void ReadAloud::card_shown(const Expression& card, double now) {
    if (!voice_missing()) repeat_card(card, now);
}

// Unlike card_shown, this goes on without a voice, so that say asks the service again.
void ReadAloud::repeat_card(const Expression& card, double now) {
    if (!frame_.read_aloud) return;
    sentences_.clear();
    next_ = 0;
    if (frame_.automatic_presentation && !frame_.shadowing) {
        for (const auto& example : card.examples) sentences_.push_back(example.first);
    }
    speech_began_ = now;
    say(card.spanish);
}

void ReadAloud::speak_example(std::string_view spanish_sentence, double now) {
    if (!frame_.read_aloud) return;
    sentences_.clear();
    next_ = 0;
    speech_began_ = now;
    say(spanish_sentence);
}

void ReadAloud::stop() {
    // With nothing said or queued, the voice is left alone.
    if (!talking_ && !sentences_left()) return;
    sentences_.clear();
    next_ = 0;
    talking_ = false;
    voice_.stop();
}

bool ReadAloud::holds_step(double now) const {
    if (!frame_.read_aloud || !frame_.automatic_presentation || voice_missing()) return false;
    // For a reading begun at 100, the hold ends at 160 even if the voice still reports speech.
    if (now - speech_began_ >= longest_hold) return false;
    return talking_ || sentences_left() || now - speech_ended_ < pause_after_speech;
}

std::optional<double> ReadAloud::next_frame_time(double now) const {
    if (!frame_.read_aloud) return std::nullopt;
    if (talking_ || service_wait_.watching(now, answered())) return now + speech_watch_period;
    if (sentences_left()) return speech_ended_ + sentence_pause;
    if (holds_step(now)) return speech_ended_ + pause_after_speech;
    return std::nullopt;
}

bool ReadAloud::voice_missing() const {
    return lacks_spanish_voice(voice_.availability()) || service_wait_.given_up(frame_.now, answered());
}

std::string_view ReadAloud::voice_hint(const Labels& labels) const {
    if (!voice_missing()) {
        return service_wait_.starting(frame_.now, answered()) ? labels.starting_speech_service : std::string_view{};
    }
    if (voice_.service() == SpeechService::sapi) return labels.no_voice_sapi;
    // A service given up on while starting counts as one that did not start.
    switch (voice_.availability()) {
        case VoiceAvailability::no_spanish_voice: return labels.no_spanish_voice_speech_dispatcher;
        case VoiceAvailability::no_service: return labels.no_voice_speech_dispatcher;
        default: return labels.speech_service_failed;
    }
}

void ReadAloud::say(std::string_view text) {
    service_wait_.ask(frame_.now, answered());
    voice_.speak(text, frame_.slow_speech ? SpeechRate::slow : SpeechRate::normal);
    talking_ = true;
}

// A reply that there is no voice also counts as an answer.
bool ReadAloud::answered() const {
    const VoiceAvailability availability = voice_.availability();
    return availability != VoiceAvailability::unknown && availability != VoiceAvailability::starting;
}

}  // namespace tavorin
