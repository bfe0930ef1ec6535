#pragma once
// What read-aloud needs from the system's speech service; tests provide a fake one. Every call returns at once:
// the service is reached off the frame.
#include <cstdint>
#include <string_view>

namespace tavorin {

enum class SpeechRate : std::uint8_t { normal, slow };

// The speech service of the system the program runs on; the hint for a missing voice differs by service.
enum class SpeechService : std::uint8_t { speech_dispatcher, sapi };

// Whether the service has a Spanish voice: unknown until a connection is first asked for, starting while one is
// being opened (a service may take seconds to start, or to give up); without a voice, whether no service is
// installed, one is installed but did not start, or the one that answered has no Spanish voice.
enum class VoiceAvailability : std::uint8_t { unknown, starting, ready, no_service, service_failed, no_spanish_voice };

// Whether the last connection tried found nothing to speak in.
constexpr bool lacks_spanish_voice(VoiceAvailability availability) {
    return availability == VoiceAvailability::no_service || availability == VoiceAvailability::service_failed ||
           availability == VoiceAvailability::no_spanish_voice;
}

class Voice {
public:
    virtual ~Voice() = default;

    // Connects to the service unless connected: when read-aloud is turned on, and again after a failure.
    virtual void connect() = 0;
    // Speaks the text in a Spanish voice, cutting off what was being said. Without a connection it connects
    // first; without a Spanish voice it says nothing.
    virtual void speak(std::string_view text, SpeechRate rate) = 0;
    virtual void stop() = 0;
    // From `speak` until the utterance has ended, been stopped or failed.
    virtual bool speaking() const = 0;
    virtual VoiceAvailability availability() const = 0;
    // The service behind the voice: what the learner is told to install when there is no Spanish voice.
    virtual SpeechService service() const = 0;
};

}  // namespace tavorin
