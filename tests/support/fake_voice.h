#pragma once
// The voice without a speech service: it keeps what it was asked to say, and an utterance lasts until the
// test ends it.
#include <string>
#include <vector>

#include "app/voice.h"

namespace tavorin::testing {

class FakeVoice final : public Voice {
public:
    struct Utterance {
        std::string text;
        SpeechRate rate = SpeechRate::normal;
        bool operator==(const Utterance&) const = default;
    };

    VoiceAvailability availability_now = VoiceAvailability::ready;
    SpeechService service_now = SpeechService::speech_dispatcher;
    std::vector<Utterance> spoken;  // every speak, in order
    int connects = 0;
    int stops = 0;
    bool sounding = false;

    void connect() override { ++connects; }
    void speak(std::string_view text, SpeechRate rate) override {
        spoken.push_back({std::string(text), rate});
        sounding = !lacks_spanish_voice(availability_now);
    }
    void stop() override {
        ++stops;
        sounding = false;
    }
    bool speaking() const override { return sounding; }
    VoiceAvailability availability() const override { return availability_now; }
    SpeechService service() const override { return service_now; }

    // The utterance in progress comes to its end.
    void finish() { sounding = false; }
};

}  // namespace tavorin::testing
