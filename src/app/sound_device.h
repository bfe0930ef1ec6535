#pragma once
// The sound device: what recording needs from the system's sound service, the microphone and playback; tests
// provide a fake one. Every call returns at once: the device is reached off the frame. What the microphone hears
// stays in memory.
#include <cstdint>

#include "core/sound.h"

namespace tavorin {

// The sound service the microphone is reached through; the hint for a missing microphone differs by service.
enum class SoundService : std::uint8_t { pulseaudio, winmm };

// Whether there is a microphone to record from: unknown until first asked, starting while the device is being
// opened, missing when none is there, the sound service cannot be reached, or access to it is refused.
enum class MicrophoneAvailability : std::uint8_t { unknown, starting, ready, missing };

class SoundDevice {
public:
    virtual ~SoundDevice() = default;

    // Opens the device, unless it is open, only to learn whether a microphone is there, then lets it go: when the
    // feature is turned on, so its hint shows before the first recording.
    virtual void check() = 0;
    // Begins a recording, opening the device unless it is open; samples an earlier recording left are dropped.
    virtual void start_capture() = 0;
    // Ends the recording and lets the device go.
    virtual void stop_capture() = 0;
    // From `start_capture` until `stop_capture`, or until the device failed or went away mid-way.
    virtual bool capturing() const = 0;
    // The input's level over its last few milliseconds, as `rms_level` measures it.
    virtual double level() const = 0;
    // The samples captured since the last call, in order.
    virtual Samples take_samples() = 0;

    // Plays the samples, cutting off what was playing.
    virtual void play(Samples samples) = 0;
    virtual void stop_playing() = 0;
    // From `play` until the samples have sounded, been stopped or failed.
    virtual bool playing() const = 0;

    virtual MicrophoneAvailability availability() const = 0;
    // The service behind the microphone: what the learner is told to check when there is none.
    virtual SoundService service() const = 0;
};

}  // namespace tavorin
