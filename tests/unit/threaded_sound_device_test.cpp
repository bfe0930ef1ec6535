/*
 * Drives a ThreadedSoundDevice over a fake backend whose whole state is one Device, shared under a
 * mutex by the backend's calls and the test. A test starts or stops something through the
 * microphone member, polls with eventually until the effect shows, then checks the Device or the
 * samples taken. Polling is needed because capture and playback go on after the call that began
 * them has returned. The fake numbers its samples upwards, so a lost, repeated or reordered sample
 * shows up as a break in the sequence.
 */
#include "platform/sound/threaded_sound_device.h"

#include <chrono>
#include <functional>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "support/eventually.h"

namespace tavorin {
namespace {

using testing::eventually;

// A sound device the test steers: whether there is a microphone, whether it stays plugged in; what was played.
struct Device {
    // Guards the fields below. The backend's calls and the test both touch them while the device
    // is running, so tests go through get and set.
    std::mutex mutex;
    bool microphone = true;
    bool plugged_in = true;
    // Not reset when capture opens again, so a second recording goes on from where the first
    // ended. Starting at 1 also makes next_sample - 1 the count of samples handed out so far.
    std::int16_t next_sample = 1;  // the microphone hears 1, 2, 3, ...
    int capture_opens = 0;
    bool capture_open = false;
    Samples written;
    bool drained = false;
    bool playback_open = false;
};

class FakeBackend final : public SoundBackend {
public:
    explicit FakeBackend(Device& device) : device_(device) {}
    bool open_capture() override {
        const std::lock_guard lock(device_.mutex);
        // Counted before the outcome is known, so a failed attempt counts too.
        ++device_.capture_opens;
        device_.capture_open = device_.microphone;
        return device_.microphone;
    }
    std::optional<Samples> read() override {
        // The sleep comes before the lock; held the other way round, the test would have to wait
        // out each pause to look at the device.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));  // as a device hands out its buffers
        const std::lock_guard lock(device_.mutex);
        // Leaves next_sample as it is, so the count of samples heard stays exact after the
        // unplugging.
        if (!device_.plugged_in) return std::nullopt;
        Samples chunk(4);
        // The first read gives 1 to 4, the second 5 to 8, with no gap between chunks.
        for (std::int16_t& sample : chunk) sample = device_.next_sample++;
        return chunk;
    }
    void close_capture() override {
        const std::lock_guard lock(device_.mutex);
        device_.capture_open = false;
    }
    bool open_playback() override {
        const std::lock_guard lock(device_.mutex);
        device_.playback_open = true;
        // Cleared at each opening, so a true value speaks of the latest playback and not an
        // earlier one.
        device_.drained = false;
        return true;
    }
    bool write(std::span<const std::int16_t> samples) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const std::lock_guard lock(device_.mutex);
        // Appends across playbacks and is not emptied by open_playback, so a later test step has
        // to count from what was already there.
        device_.written.insert(device_.written.end(), samples.begin(), samples.end());
        return true;
    }
    void drain() override {
        const std::lock_guard lock(device_.mutex);
        device_.drained = true;
    }
    void close_playback() override {
        const std::lock_guard lock(device_.mutex);
        device_.playback_open = false;
    }

private:
    Device& device_;
};

struct SoundDeviceOverFake {
    // Must stay declared before microphone: members are destroyed in reverse order, and the
    // backend inside microphone holds a reference to this device until it is gone.
    Device device;
    ThreadedSoundDevice microphone{std::make_unique<FakeBackend>(device), SoundService::pulseaudio};
    Samples taken;

    // Takes a pointer to a member, such as &Device::written, and returns a copy made under the
    // lock, so the caller can compare it at leisure while the device goes on.
    template <typename T>
    T get(T Device::*field) {
        const std::lock_guard lock(device.mutex);
        return device.*field;
    }
    // The change runs with the mutex held, so it must not call get or set: std::mutex cannot be
    // locked twice by one thread.
    void set(const std::function<void(Device&)>& change) {
        const std::lock_guard lock(device.mutex);
        change(device);
    }
    // Adds what has come since the last call to taken and returns the total so far, which lets a
    // test wait for a number of samples across many small takes.
    std::size_t take() {
        const Samples more = microphone.take_samples();
        taken.insert(taken.end(), more.begin(), more.end());
        return taken.size();
    }
};

// Whether the samples follow one another without a gap, as the fake device hands them out.
bool in_sequence(const Samples& samples) {
    // Starts at the second sample, so an empty or one-sample recording counts as in sequence.
    // Tests that rely on this wait for some samples first.
    for (std::size_t i = 1; i < samples.size(); ++i) {
        if (samples[i] != samples[i - 1] + 1) return false;
    }
    return true;
}

TEST(ThreadedSoundDevice, RecordsWhatTheDeviceHearsUntilStoppedThenLetsItGo) {
    SoundDeviceOverFake m;
    EXPECT_EQ(m.microphone.availability(), MicrophoneAvailability::unknown);
    EXPECT_EQ(m.get(&Device::capture_opens), 0) << "nothing opened before the first recording";
    m.microphone.start_capture();
    EXPECT_TRUE(m.microphone.capturing()) << "recording from the call on";
    // Forty samples are ten reads of four, so the sequence check below spans many chunk borders.
    ASSERT_TRUE(eventually([&] { return m.take() >= 40; }));
    EXPECT_EQ(m.microphone.availability(), MicrophoneAvailability::ready);
    EXPECT_GT(m.microphone.level(), 0.0);
    m.microphone.stop_capture();
    EXPECT_FALSE(m.microphone.capturing());
    EXPECT_EQ(m.microphone.level(), 0.0);
    EXPECT_TRUE(eventually([&] { return !m.get(&Device::capture_open); })) << "the device is let go";
    // Picks up what was read between the last poll and the stop, so the end of the recording is
    // checked for gaps as well.
    m.take();
    EXPECT_TRUE(in_sequence(m.taken));

    // A new recording starts empty and opens the device again.
    m.microphone.start_capture();
    ASSERT_TRUE(eventually([&] { return !m.microphone.take_samples().empty(); }));
    m.microphone.stop_capture();
    EXPECT_EQ(m.get(&Device::capture_opens), 2);
}

TEST(ThreadedSoundDevice, NoMicrophoneMeansMissingAndNoRecording) {
    SoundDeviceOverFake m;
    // Set before start_capture, because open_capture is where the fake looks at microphone.
    m.set([](Device& d) { d.microphone = false; });
    m.microphone.start_capture();
    ASSERT_TRUE(eventually([&] { return m.microphone.availability() == MicrophoneAvailability::missing; }));
    EXPECT_FALSE(m.microphone.capturing());
    EXPECT_TRUE(m.microphone.take_samples().empty());
    EXPECT_EQ(m.get(&Device::capture_opens), 1) << "tried once for the recording, not again and again";

    m.set([](Device& d) { d.microphone = true; });  // plugged in: a check finds it, and lets it go
    m.microphone.check();
    ASSERT_TRUE(eventually([&] { return m.microphone.availability() == MicrophoneAvailability::ready; }));
    EXPECT_TRUE(eventually([&] { return !m.get(&Device::capture_open); }));
    EXPECT_TRUE(m.microphone.take_samples().empty()) << "a check records nothing";
    m.microphone.start_capture();
    EXPECT_TRUE(eventually([&] { return m.microphone.capturing() && m.take() > 0; }));
    EXPECT_EQ(m.microphone.availability(), MicrophoneAvailability::ready);
}

TEST(ThreadedSoundDevice, AMicrophoneUnpluggedMidWayEndsTheRecordingWithWhatWasHeard) {
    SoundDeviceOverFake m;
    m.microphone.start_capture();
    ASSERT_TRUE(eventually([&] { return m.take() >= 20; }));
    // The next read returns nullopt, which is how the fake reports a device lost during a
    // recording.
    m.set([](Device& d) { d.plugged_in = false; });
    ASSERT_TRUE(eventually([&] { return !m.microphone.capturing(); }));
    EXPECT_EQ(m.microphone.availability(), MicrophoneAvailability::missing);
    m.take();
    EXPECT_TRUE(in_sequence(m.taken));
    // After five reads next_sample is 21 and 20 samples must have been taken. A chunk dropped at
    // the unplugging would leave taken four short.
    EXPECT_EQ(static_cast<std::int16_t>(m.taken.size()), m.get(&Device::next_sample) - 1) << "all that was heard";
}

TEST(ThreadedSoundDevice, PlaysTheSamplesToTheEndOrUntilStopped) {
    SoundDeviceOverFake m;
    Samples recording(samples_in(0.1));
    // Rising values, so the comparison with written notices chunks that are swapped, repeated or
    // missing, which silence would hide.
    for (std::size_t i = 0; i < recording.size(); ++i) recording[i] = static_cast<std::int16_t>(i);
    m.microphone.play(recording);
    EXPECT_TRUE(m.microphone.playing());
    ASSERT_TRUE(eventually([&] { return !m.microphone.playing(); }));
    EXPECT_EQ(m.get(&Device::written), recording);
    EXPECT_TRUE(m.get(&Device::drained)) << "playing until it has sounded";
    EXPECT_FALSE(m.get(&Device::playback_open));

    m.microphone.play(Samples(samples_in(60)));
    // written still holds the first recording, so growing past its size proves that the second
    // playback has begun before it is stopped.
    ASSERT_TRUE(eventually([&] { return m.get(&Device::written).size() > recording.size(); }));
    m.microphone.stop_playing();
    ASSERT_TRUE(eventually([&] { return !m.microphone.playing(); }));
    EXPECT_LT(m.get(&Device::written).size(), recording.size() + samples_in(60)) << "cut off";
    EXPECT_FALSE(m.get(&Device::playback_open));
}

}  // namespace
}  // namespace tavorin
