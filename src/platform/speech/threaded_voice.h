#pragma once
// A voice whose speech service is reached only from a thread of its own, so no frame ever waits for it: the
// calls of the frame leave a request and return; the thread opens the service when first asked, speaks, and
// watches the utterance until it ends.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "app/voice.h"

namespace tavorin {

// One speech service, called only from the voice's thread; each call may block.
class SpeechBackend {
public:
    virtual ~SpeechBackend() = default;
    // Opens the service (starting it if need be); true when it will speak in a Spanish voice.
    virtual bool open() = 0;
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
    ~ThreadedVoice() override;
    ThreadedVoice(const ThreadedVoice&) = delete;
    ThreadedVoice& operator=(const ThreadedVoice&) = delete;

    void connect() override;
    void speak(std::string_view text, SpeechRate rate) override;
    void stop() override;
    bool speaking() const override { return requested_.load() != finished_.load(); }
    VoiceAvailability availability() const override { return availability_.load(); }
    SpeechService service() const override { return service_; }

private:
    struct Requests {
        bool connect = false;
        bool stop = false;
        std::optional<std::string> text;
        SpeechRate rate = SpeechRate::normal;
        std::uint64_t generation = 0;
    };
    // Under the lock: starts the thread on the first request.
    void post(std::unique_lock<std::mutex>& lock);
    void run();
    bool reopen();
    void handle(const Requests& requests);
    void watch(std::uint64_t generation);

    const std::unique_ptr<SpeechBackend> backend_;
    const SpeechService service_;
    std::atomic<VoiceAvailability> availability_{VoiceAvailability::unknown};
    // Each speak and stop is a new generation; the voice is speaking until the thread has finished the latest.
    std::atomic<std::uint64_t> requested_{0};
    std::atomic<std::uint64_t> finished_{0};

    std::mutex mutex_;
    std::condition_variable wake_;
    Requests requests_;  // under mutex_
    bool pending_ = false;
    bool quit_ = false;
    std::thread thread_;

    // The thread's own.
    bool connected_ = false;
    bool sounding_ = false;
};

}  // namespace tavorin
