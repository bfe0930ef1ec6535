// The microphone and playback through PulseAudio's simple API (libpulse-simple, opened when first used).
#include <pulse/simple.h>

#include <cstdint>
#include <optional>

#include "platform/posix/shared_library.h"
#include "platform/sound/system_sound_device.h"
#include "platform/sound/threaded_sound_device.h"

namespace tavorin {
namespace {

// The functions of libpulse-simple the microphone calls.
struct PulseSimple {
    decltype(&pa_simple_new) open;
    decltype(&pa_simple_free) close;
    decltype(&pa_simple_read) read;
    decltype(&pa_simple_write) write;
    decltype(&pa_simple_drain) drain;
};

std::optional<PulseSimple> load_pulse_simple() {
    const SharedLibrary library("libpulse-simple.so.0");
    PulseSimple api{};
    const bool found = library.find(api.open, "pa_simple_new") && library.find(api.close, "pa_simple_free") &&
                       library.find(api.read, "pa_simple_read") && library.find(api.write, "pa_simple_write") &&
                       library.find(api.drain, "pa_simple_drain");
    if (!found) return std::nullopt;
    return api;
}

// libpulse-simple, loaded by the microphone's thread when first asked; none when it is not installed.
const PulseSimple* pulse_simple() {
    static const std::optional<PulseSimple> api = load_pulse_simple();
    return api ? &*api : nullptr;
}

constexpr std::uint32_t bytes_in(double seconds) {
    return static_cast<std::uint32_t>(samples_in(seconds) * sizeof(std::int16_t));
}

// The microphone is read 20 ms at a time, so the level and the silence that ends a recording are seen at once;
// the output holds 100 ms, so a stop cuts in quickly.
constexpr std::uint32_t read_bytes = bytes_in(0.02);
constexpr std::uint32_t output_bytes = bytes_in(0.1);

class PulseAudio final : public SoundBackend {
public:
    ~PulseAudio() override {
        close_capture();
        close_playback();
    }

    bool open_capture() override {
        pa_buffer_attr buffering{};
        buffering.maxlength = static_cast<std::uint32_t>(-1);
        buffering.fragsize = read_bytes;
        input_ = open_stream(PA_STREAM_RECORD, "Say it back", buffering);
        return input_ != nullptr;
    }

    std::optional<Samples> read() override {
        Samples heard(read_bytes / sizeof(std::int16_t));
        int error = 0;
        if (pa_->read(input_, heard.data(), read_bytes, &error) < 0) return std::nullopt;
        return heard;
    }

    void close_capture() override { close(input_); }

    bool open_playback() override {
        pa_buffer_attr buffering{};
        buffering.maxlength = static_cast<std::uint32_t>(-1);
        buffering.tlength = output_bytes;
        buffering.prebuf = static_cast<std::uint32_t>(-1);
        buffering.minreq = static_cast<std::uint32_t>(-1);
        output_ = open_stream(PA_STREAM_PLAYBACK, "Recording", buffering);
        return output_ != nullptr;
    }

    bool write(std::span<const std::int16_t> samples) override {
        int error = 0;
        return pa_->write(output_, samples.data(), samples.size_bytes(), &error) == 0;
    }

    void drain() override {
        int error = 0;
        pa_->drain(output_, &error);
    }

    void close_playback() override { close(output_); }

private:
    // A stream of the sound service; none when the library, the service or the device is missing, or access is
    // refused.
    pa_simple* open_stream(pa_stream_direction_t direction, const char* name, const pa_buffer_attr& buffering) {
        pa_ = pulse_simple();
        if (pa_ == nullptr) return nullptr;
        const pa_sample_spec format{PA_SAMPLE_S16LE, static_cast<std::uint32_t>(sound_sample_rate), 1};
        int error = 0;
        return pa_->open(nullptr, "Tavorin", direction, nullptr, name, &format, nullptr, &buffering, &error);
    }

    void close(pa_simple*& stream) {
        if (stream == nullptr) return;
        pa_->close(stream);
        stream = nullptr;
    }

    const PulseSimple* pa_ = nullptr;
    pa_simple* input_ = nullptr;
    pa_simple* output_ = nullptr;
};

}  // namespace

std::unique_ptr<SoundDevice> make_system_sound_device() {
    return std::make_unique<ThreadedSoundDevice>(std::make_unique<PulseAudio>(), SoundService::pulseaudio);
}

}  // namespace tavorin
