#pragma once
// A microphone and playback whose sound device is reached only from a thread of its own, so no frame ever waits
// for it: the calls of the frame leave a request and return; the thread opens the device when first asked,
// reads the microphone a few milliseconds at a time into memory, and writes what it is asked to play.
#include <memory>
#include <optional>
#include <span>

#include "app/sound_device.h"
#include "platform/service_thread.h"

namespace tavorin {

// One sound device for input and one for output, called only from the microphone's thread; each call may block.
class SoundBackend {
public:
    virtual ~SoundBackend() = default;
    // Opens the microphone at 16 kHz, mono, 16-bit; false when there is none, the sound service cannot be
    // reached, or access to it is refused.
    virtual bool open_capture() = 0;
    // The next samples the microphone heard, waiting for some (a few milliseconds); none when it failed or went
    // away.
    virtual std::optional<Samples> read() = 0;
    virtual void close_capture() = 0;
    // Opens the output at the same format; false when there is none.
    virtual bool open_playback() = 0;
    // Queues the samples, waiting while the output holds enough; false when it failed.
    virtual bool write(std::span<const std::int16_t> samples) = 0;
    // Waits until what was queued has sounded.
    virtual void drain() = 0;
    // Closes the output, cutting off what is still queued.
    virtual void close_playback() = 0;
};

class ThreadedSoundDevice final : public SoundDevice {
public:
    ThreadedSoundDevice(std::unique_ptr<SoundBackend> backend, SoundService service);

    void check() override;
    void start_capture() override;
    void stop_capture() override;
    bool capturing() const override;
    double level() const override;
    Samples take_samples() override;
    void play(Samples samples) override;
    void stop_playing() override;
    bool playing() const override;
    MicrophoneAvailability availability() const override;
    SoundService service() const override { return service_; }

private:
    // What the microphone and its thread share.
    struct Shared;

    const SoundService service_;
    const std::shared_ptr<Shared> shared_;
    // Closing the program never waits for a device.
    ServiceThread thread_;
};

}  // namespace tavorin
