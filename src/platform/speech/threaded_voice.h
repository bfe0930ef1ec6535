#pragma once
// A voice whose speech service is reached only from a thread of its own, so no frame ever waits for it: the
// calls of the frame leave a request and return; the thread opens the service when first asked, speaks, and
// watches the utterance until it ends.
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "app/voice.h"
#include "platform/service_thread.h"

namespace tavorin {

// One speech service, called only from the voice's thread; each call may block.
class SpeechBackend {
public:
    virtual ~SpeechBackend() = default;
    // Opens the service (starting it if need be); true when it will speak in a Spanish voice.
    virtual bool open() = 0;
    // After an open that failed: whether it reached the service, which then had no Spanish voice. A service
    // that is part of the system is always reached.
    virtual bool reached() const { return true; }
    // After an open that did not reach the service: whether the service is installed all the same (it would not
    // start), or missing.
    virtual bool installed() const { return true; }
    // Speaks the text, cutting off what was being said; false when the connection is lost.
    virtual bool say(const std::string& text, SpeechRate rate) = 0;
    virtual void cancel() = 0;
    // Whether the last utterance still sounds; none when the connection is lost.
    virtual std::optional<bool> sounding() = 0;
    virtual void close() = 0;
};

class ThreadedVoice final : public Voice {
public:
    ThreadedVoice(std::unique_ptr<SpeechBackend> backend, SpeechService service);

    void connect() override;
    void speak(std::string_view text, SpeechRate rate) override;
    void stop() override;
    bool speaking() const override;
    VoiceAvailability availability() const override;
    SpeechService service() const override { return service_; }

private:
    // What the voice and its thread share.
    struct Shared;

    const SpeechService service_;
    const std::shared_ptr<Shared> shared_;
    // Closing the program never waits for speech.
    ServiceThread thread_;
};

}  // namespace tavorin
