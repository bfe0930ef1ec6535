#include "platform/speech/threaded_voice.h"

#include <chrono>
#include <utility>

namespace tavorin {
namespace {

// How often the thread looks at an utterance in progress: the end of speech is seen this late at most.
constexpr std::chrono::milliseconds watch_period{50};

}  // namespace

ThreadedVoice::ThreadedVoice(std::unique_ptr<SpeechBackend> backend, SpeechService service)
    : backend_(std::move(backend)), service_(service) {}

ThreadedVoice::~ThreadedVoice() {
    {
        const std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
}

void ThreadedVoice::connect() {
    std::unique_lock lock(mutex_);
    requests_.connect = true;
    post(lock);
}

void ThreadedVoice::speak(std::string_view text, SpeechRate rate) {
    std::unique_lock lock(mutex_);
    requests_.text = std::string(text);
    requests_.rate = rate;
    requests_.stop = false;
    requests_.generation = ++requested_;
    post(lock);
}

void ThreadedVoice::stop() {
    std::unique_lock lock(mutex_);
    if (!thread_.joinable()) return;  // never asked for anything: nothing sounds
    requests_.text.reset();
    requests_.stop = true;
    requests_.generation = ++requested_;
    post(lock);
}

void ThreadedVoice::post(std::unique_lock<std::mutex>& lock) {
    pending_ = true;
    if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    lock.unlock();
    wake_.notify_one();
}

void ThreadedVoice::run() {
    std::unique_lock lock(mutex_);
    while (true) {
        const auto ready = [this] { return pending_ || quit_; };
        if (sounding_) {
            wake_.wait_for(lock, watch_period, ready);
        } else {
            wake_.wait(lock, ready);
        }
        if (quit_) break;
        const bool fresh = std::exchange(pending_, false);
        Requests none;
        none.generation = requests_.generation;
        const Requests requests = std::exchange(requests_, std::move(none));
        lock.unlock();
        if (fresh) {
            handle(requests);
        } else {
            watch(requests.generation);
        }
        lock.lock();
    }
    lock.unlock();
    if (connected_) backend_->close();
}

bool ThreadedVoice::reopen() {
    if (connected_) backend_->close();
    connected_ = backend_->open();
    availability_ = connected_ ? VoiceAvailability::ready : VoiceAvailability::missing;
    return connected_;
}

void ThreadedVoice::handle(const Requests& requests) {
    const bool wanted = requests.connect || requests.text;
    if (wanted && !connected_) reopen();
    if (requests.stop && connected_) backend_->cancel();
    if (requests.text) {
        // A service that died since the last request is started again, once.
        sounding_ = connected_ && (backend_->say(*requests.text, requests.rate) ||
                                   (reopen() && backend_->say(*requests.text, requests.rate)));
    } else if (requests.stop) {
        sounding_ = false;
    }
    if (!sounding_) finished_ = requests.generation;
}

void ThreadedVoice::watch(std::uint64_t generation) {
    if (!sounding_) return;
    const std::optional<bool> sounding = backend_->sounding();
    if (!sounding) {
        // The service went away mid-sentence: the next request opens it again.
        backend_->close();
        connected_ = false;
    }
    sounding_ = sounding.value_or(false);
    if (!sounding_) finished_ = generation;
}

}  // namespace tavorin
