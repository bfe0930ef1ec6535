#pragma once
// The thread of an object that reaches a system service (the voice, the microphone), so no frame waits for the
// service: the object leaves requests in what it shares with its thread, which starts at the first request.
// Closing waits a moment at most for an idle thread; one still inside the service (opening it can take seconds)
// is left to end by itself, holding what it shares with the object.
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace tavorin {

// What an object and its thread share; the thread keeps it alive for as long as it runs.
struct ServiceShared {
    virtual ~ServiceShared() = default;
    // The thread: handles requests until `quit`, lets the service go, then calls `finish`.
    virtual void run() = 0;
    void finish() {
        const std::lock_guard lock(mutex);
        ended = true;
        wake.notify_all();
    }

    std::mutex mutex;
    std::condition_variable wake;  // the thread's requests, and its end
    bool pending = false;          // under the mutex
    bool quit = false;             // under the mutex
    bool ended = false;            // under the mutex: the thread has let the service go and returns
};

class ServiceThread {
public:
    // How long closing waits for an idle thread to let the service go before leaving it to finish alone.
    static constexpr std::chrono::milliseconds shutdown_wait{200};

    explicit ServiceThread(std::shared_ptr<ServiceShared> shared) : shared_(std::move(shared)) {}
    ~ServiceThread() {
        std::unique_lock lock(shared_->mutex);
        shared_->quit = true;
        shared_->wake.notify_all();
        if (!thread_.joinable()) return;
        const bool ended = shared_->wake.wait_for(lock, shutdown_wait, [this] { return shared_->ended; });
        lock.unlock();
        if (ended) {
            thread_.join();
        } else {
            thread_.detach();
        }
    }
    ServiceThread(const ServiceThread&) = delete;
    ServiceThread& operator=(const ServiceThread&) = delete;

    // With the shared lock held: a request is pending. Starts the thread on the first, and lets go of the lock.
    void post(std::unique_lock<std::mutex>& lock) {
        shared_->pending = true;
        if (!thread_.joinable()) thread_ = std::thread([shared = shared_] { shared->run(); });
        lock.unlock();
        shared_->wake.notify_all();
    }
    bool started() const { return thread_.joinable(); }

private:
    const std::shared_ptr<ServiceShared> shared_;
    std::thread thread_;
};

}  // namespace tavorin
