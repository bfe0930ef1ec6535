#include "platform/sound/threaded_sound_device.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <utility>

namespace tavorin {
namespace {

// How much is written to the output at a time: a stop cuts in this late at most.
constexpr std::size_t play_chunk = samples_in(0.02);

}  // namespace

struct ThreadedSoundDevice::Shared final : ServiceShared {
    // What the frame asked for, as the thread takes it.
    struct Wanted {
        bool check = false;
        bool capture = false;
        std::uint64_t capture_generation = 0;
        std::optional<Samples> to_play;
        std::uint64_t play_generation = 0;
    };

    explicit Shared(std::unique_ptr<SoundBackend> device) : backend(std::move(device)) {}

    void run() override;
    void follow(Wanted& wanted);
    void open_capture(std::uint64_t generation);
    void check_capture();
    void capture_step();
    void play_step();
    void end_playback();
    bool busy() const { return capture_open || playback_open; }

    const std::unique_ptr<SoundBackend> backend;
    std::atomic<MicrophoneAvailability> availability{MicrophoneAvailability::unknown};
    std::atomic<double> level{0.0};
    // Each play and stop_playing is a new generation; playing until the thread has finished the latest.
    std::atomic<std::uint64_t> play_requested{0};
    std::atomic<std::uint64_t> play_finished{0};

    bool check_wanted = false;               // under the mutex
    bool capture_wanted = false;             // under the mutex
    std::uint64_t capture_generation = 0;    // under the mutex: one for each start_capture
    std::uint64_t capture_failed = 0;        // under the mutex: the recording whose device failed
    Samples captured;                        // under the mutex: heard and not yet taken
    std::optional<Samples> to_play;          // under the mutex

    // The thread's own.
    bool capture_open = false;
    std::uint64_t recording = 0;             // the recording the open microphone belongs to, or last tried
    bool playback_open = false;
    std::uint64_t playing_generation = 0;
    Samples playing;
    std::size_t played = 0;
};

ThreadedSoundDevice::ThreadedSoundDevice(std::unique_ptr<SoundBackend> backend, SoundService service)
    : service_(service), shared_(std::make_shared<Shared>(std::move(backend))), thread_(shared_) {}

void ThreadedSoundDevice::check() {
    std::unique_lock lock(shared_->mutex);
    shared_->check_wanted = true;
    thread_.post(lock);
}

void ThreadedSoundDevice::start_capture() {
    std::unique_lock lock(shared_->mutex);
    shared_->capture_wanted = true;
    ++shared_->capture_generation;
    shared_->captured.clear();
    thread_.post(lock);
}

void ThreadedSoundDevice::stop_capture() {
    std::unique_lock lock(shared_->mutex);
    if (!shared_->capture_wanted) return;
    shared_->capture_wanted = false;
    thread_.post(lock);
}

bool ThreadedSoundDevice::capturing() const {
    const std::lock_guard lock(shared_->mutex);
    return shared_->capture_wanted && shared_->capture_failed != shared_->capture_generation;
}

double ThreadedSoundDevice::level() const {
    return capturing() ? shared_->level.load() : 0.0;
}

Samples ThreadedSoundDevice::take_samples() {
    const std::lock_guard lock(shared_->mutex);
    return std::exchange(shared_->captured, {});
}

void ThreadedSoundDevice::play(Samples samples) {
    std::unique_lock lock(shared_->mutex);
    shared_->to_play = std::move(samples);
    ++shared_->play_requested;
    thread_.post(lock);
}

void ThreadedSoundDevice::stop_playing() {
    std::unique_lock lock(shared_->mutex);
    if (!playing()) return;
    shared_->to_play.reset();
    ++shared_->play_requested;
    thread_.post(lock);
}

bool ThreadedSoundDevice::playing() const {
    return shared_->play_requested.load() != shared_->play_finished.load();
}

MicrophoneAvailability ThreadedSoundDevice::availability() const {
    return shared_->availability.load();
}

void ThreadedSoundDevice::Shared::run() {
    std::unique_lock lock(mutex);
    while (true) {
        // While the device is open its own calls pace the thread; idle, it sleeps until asked.
        if (!busy()) wake.wait(lock, [this] { return pending || quit; });
        if (quit) break;
        pending = false;
        Wanted wanted{std::exchange(check_wanted, false), capture_wanted, capture_generation,
                      std::exchange(to_play, std::nullopt), play_requested.load()};
        lock.unlock();
        follow(wanted);
        if (capture_open) capture_step();
        if (playback_open) play_step();
        lock.lock();
    }
    lock.unlock();
    if (capture_open) backend->close_capture();
    if (playback_open) backend->close_playback();
    finish();
}

void ThreadedSoundDevice::Shared::follow(Wanted& wanted) {
    if (capture_open && !wanted.capture) {
        backend->close_capture();
        capture_open = false;
    }
    if (wanted.capture && !capture_open && wanted.capture_generation != recording) open_capture(wanted.capture_generation);
    if (capture_open) recording = wanted.capture_generation;
    if (wanted.check && !capture_open) check_capture();
    if (wanted.play_generation != playing_generation) {  // a new play, or a stop: what was playing is cut off
        if (playback_open) backend->close_playback();
        playback_open = false;
        playing_generation = wanted.play_generation;
        if (wanted.to_play) {
            playing = std::move(*wanted.to_play);
            played = 0;
            playback_open = backend->open_playback();
        }
        if (!playback_open) play_finished = playing_generation;
    }
}

void ThreadedSoundDevice::Shared::open_capture(std::uint64_t generation) {
    recording = generation;
    availability = MicrophoneAvailability::starting;
    capture_open = backend->open_capture();
    availability = capture_open ? MicrophoneAvailability::ready : MicrophoneAvailability::missing;
    if (capture_open) return;
    const std::lock_guard lock(mutex);
    capture_failed = generation;
}

void ThreadedSoundDevice::Shared::check_capture() {
    availability = MicrophoneAvailability::starting;
    const bool there = backend->open_capture();
    if (there) backend->close_capture();
    availability = there ? MicrophoneAvailability::ready : MicrophoneAvailability::missing;
}

void ThreadedSoundDevice::Shared::capture_step() {
    const std::optional<Samples> heard = backend->read();
    if (!heard) {
        // Unplugged mid-way: the recording ends with what was heard, and the next one opens the device again.
        backend->close_capture();
        capture_open = false;
        availability = MicrophoneAvailability::missing;
        level = 0.0;
        const std::lock_guard lock(mutex);
        capture_failed = recording;
        return;
    }
    level = rms_level(*heard);
    const std::lock_guard lock(mutex);
    if (capture_wanted && capture_generation == recording) captured.insert(captured.end(), heard->begin(), heard->end());
}

void ThreadedSoundDevice::Shared::play_step() {
    const std::size_t chunk = std::min(play_chunk, playing.size() - played);
    if (chunk == 0) {
        backend->drain();
        end_playback();
        return;
    }
    if (!backend->write(std::span<const std::int16_t>(playing).subspan(played, chunk))) {
        end_playback();
        return;
    }
    played += chunk;
}

void ThreadedSoundDevice::Shared::end_playback() {
    backend->close_playback();
    playback_open = false;
    play_finished = playing_generation;
}

}  // namespace tavorin
