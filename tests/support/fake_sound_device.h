#pragma once
// The microphone and playback without a sound device: the test says what the microphone hears, and a playback
// lasts until the test ends it.
#include <utility>
#include <vector>

#include "app/sound_device.h"

namespace tavorin::testing {

class FakeSoundDevice final : public SoundDevice {
public:
    MicrophoneAvailability availability_now = MicrophoneAvailability::ready;
    SoundService service_now = SoundService::pulseaudio;
    std::vector<Samples> played;  // every play, in order
    int checks = 0;
    int starts = 0;
    int playback_stops = 0;

    void check() override { ++checks; }
    void start_capture() override {
        ++starts;
        heard_.clear();
        capturing_ = availability_now == MicrophoneAvailability::ready;
    }
    void stop_capture() override { capturing_ = false; }
    bool capturing() const override { return capturing_; }
    double level() const override { return capturing_ ? level_ : 0.0; }
    Samples take_samples() override { return std::exchange(heard_, {}); }
    void play(Samples samples) override {
        played.push_back(std::move(samples));
        playing_ = true;
    }
    void stop_playing() override {
        ++playback_stops;
        playing_ = false;
    }
    bool playing() const override { return playing_; }
    MicrophoneAvailability availability() const override { return availability_now; }
    SoundService service() const override { return service_now; }

    // The microphone hears these samples, kept while it records.
    void hear(const Samples& samples) {
        if (!capturing_) return;
        heard_.insert(heard_.end(), samples.begin(), samples.end());
        level_ = rms_level(samples);
    }
    // Unplugged: the recording ends, and no microphone is there.
    void unplug() {
        capturing_ = false;
        availability_now = MicrophoneAvailability::missing;
    }
    // The playback in progress comes to its end.
    void finish_playing() { playing_ = false; }

private:
    bool capturing_ = false;
    bool playing_ = false;
    double level_ = 0.0;
    Samples heard_;
};

}  // namespace tavorin::testing
