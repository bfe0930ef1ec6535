/*
 * Each call from the frame is merged into a single request slot under the mutex, and a thread
 * empties the slot and makes the backend calls with the mutex released. speak and stop also take a
 * number from a counter; the thread publishes the number it has finished, so asking whether the
 * voice speaks is a comparison of two atomics. While something sounds, the thread also wakes on a
 * timer to ask the backend whether it has ended.
 */
#include "platform/speech/threaded_voice.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <utility>

namespace tavorin {
namespace {

// How often the thread looks at an utterance in progress: the end of speech is seen this late at most.
constexpr std::chrono::milliseconds watch_period{50};

}  // namespace

struct ThreadedVoice::Shared final : ServiceShared {
    // One slot, not a queue: a later speak replaces a text not yet taken. With speak A (1) and
    // speak B (2) before the thread wakes, only B is said and finished goes from 0 straight to 2.
    struct Requests {
        bool connect = false;
        bool stop = false;
        std::optional<std::string> text;
        SpeechRate rate = SpeechRate::normal;
        std::uint64_t generation = 0;
    };

    explicit Shared(std::unique_ptr<SpeechBackend> service) : backend(std::move(service)) {}

    void run() override;
    bool reopen();
    void handle(const Requests& requests);
    void watch(std::uint64_t generation);

    const std::unique_ptr<SpeechBackend> backend;
    std::atomic<VoiceAvailability> availability{VoiceAvailability::unknown};
    // Each speak and stop is a new generation; the voice is speaking until the thread has finished the latest.
    std::atomic<std::uint64_t> requested{0};
    std::atomic<std::uint64_t> finished{0};

    Requests requests;  // under the mutex

    // The thread's own.
    bool connected = false;
    bool sounding = false;
};

ThreadedVoice::ThreadedVoice(std::unique_ptr<SpeechBackend> backend, SpeechService service)
    : service_(service), shared_(std::make_shared<Shared>(std::move(backend))), thread_(shared_) {}

bool ThreadedVoice::speaking() const {
    return shared_->requested.load() != shared_->finished.load();
}

VoiceAvailability ThreadedVoice::availability() const {
    return shared_->availability.load();
}

void ThreadedVoice::connect() {
    std::unique_lock lock(shared_->mutex);
    shared_->requests.connect = true;
    thread_.post(lock);
}

void ThreadedVoice::speak(std::string_view text, SpeechRate rate) {
    std::unique_lock lock(shared_->mutex);
    Shared::Requests& requests = shared_->requests;
    requests.text = std::string(text);
    requests.rate = rate;
    // say() cuts off the old utterance itself, so a stop still waiting is superseded.
    requests.stop = false;
    // Raised before the thread wakes, so speaking() is true as soon as this call returns.
    requests.generation = ++shared_->requested;
    thread_.post(lock);
}

void ThreadedVoice::stop() {
    std::unique_lock lock(shared_->mutex);
    if (!thread_.started()) return;  // never asked for anything: nothing sounds
    Shared::Requests& requests = shared_->requests;
    requests.text.reset();
    requests.stop = true;
    requests.generation = ++shared_->requested;
    thread_.post(lock);
}

void ThreadedVoice::Shared::run() {
    std::unique_lock lock(mutex);
    while (true) {
        const auto ready = [this] { return pending || quit; };
        if (sounding) {
            wake.wait_for(lock, watch_period, ready);
        } else {
            wake.wait(lock, ready);
        }
        if (quit) break;
        const bool fresh = std::exchange(pending, false);
        Requests none;
        // The emptied slot keeps its number: a timed watch or a bare connect must finish the
        // latest generation. After speak 3 a zero here would set finished to 0, and speaking()
        // would stay true.
        none.generation = requests.generation;
        const Requests taken = std::exchange(requests, std::move(none));
        // Backend calls may block, and the frame's calls need this mutex.
        lock.unlock();
        if (fresh) {
            handle(taken);
        } else {
            watch(taken.generation);
        }
        lock.lock();
    }
    lock.unlock();
    if (connected) backend->close();
    finish();
}

bool ThreadedVoice::Shared::reopen() {
    if (connected) backend->close();
    availability = VoiceAvailability::starting;
    connected = backend->open();
    if (connected) {
        availability = VoiceAvailability::ready;
    } else {
        availability = backend->reached()     ? VoiceAvailability::no_spanish_voice
                       : backend->installed() ? VoiceAvailability::service_failed
                                              : VoiceAvailability::no_service;
    }
    return connected;
}

void ThreadedVoice::Shared::handle(const Requests& taken) {
    const bool wanted = taken.connect || taken.text;
    // A stop alone never opens the service. If this open fails, the test of connected below
    // prevents a second try for the same request.
    if (wanted && !connected) reopen();
    if (taken.stop && connected) backend->cancel();
    if (taken.text) {
        // A service that died since the last request is started again, once.
        sounding = connected && (backend->say(*taken.text, taken.rate) ||
                                 (reopen() && backend->say(*taken.text, taken.rate)));
    } else if (taken.stop) {
        sounding = false;
    }
    // A text that could not be said is finished too, or speaking() would stay true. If speak 5
    // arrived while 4 was handled, finished becomes 4 and the voice still counts as speaking.
    if (!sounding) finished = taken.generation;
}

void ThreadedVoice::Shared::watch(std::uint64_t generation) {
    if (!sounding) return;
    const std::optional<bool> still = backend->sounding();
    if (!still) {
        // The service went away mid-sentence: the next request opens it again.
        backend->close();
        connected = false;
    }
    // A lost connection counts as silence, so the utterance is finished rather than left speaking.
    sounding = still.value_or(false);
    if (!sounding) finished = generation;
}

}  // namespace tavorin
