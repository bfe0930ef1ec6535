#pragma once
// Sound as the microphone gives it and playback takes it: mono 16-bit samples at 16 kHz.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tavorin {

using Samples = std::vector<std::int16_t>;

inline constexpr int sound_sample_rate = 16000;

// The samples in `seconds` of sound.
constexpr std::size_t samples_in(double seconds) {
    return static_cast<std::size_t>(seconds * sound_sample_rate + 0.5);
}

// The root mean square of the samples, from 0 (silence, or none) to 1 (a full-scale square wave).
double rms_level(std::span<const std::int16_t> samples);

// Where the speech lies in a recording, as sample positions [begin, end): the first to the last 50 ms louder than
// the room (the quietest 50 ms) by SpeechEnd's measure, with `speech_margin` of the quiet around it kept. A
// recording loud throughout (a speaker who never paused) is speech whole; none when nothing was louder than the
// room.
struct SpeechSpan {
    std::size_t begin = 0;
    std::size_t end = 0;
    bool operator==(const SpeechSpan&) const = default;
};
inline constexpr double speech_margin = 0.15;
std::optional<SpeechSpan> speech_span(std::span<const std::int16_t> samples);

// Tells when a speaker has finished, from the signal's level: a moving RMS over the last 50 ms against a threshold
// above the room's noise, which is the quietest 50 ms heard so far. A speaker who starts at once is heard as
// speech from the first quiet on, when the room is first heard.
class SpeechEnd {
public:
    static constexpr double block_seconds = 0.01;
    static constexpr std::size_t window_blocks = 5;   // the moving RMS: 50 ms
    static constexpr double noise_factor = 4.0;       // speech is this much louder than the room (12 dB)...
    static constexpr double quietest_speech = 0.01;   // ...and at least this loud (-40 dBFS)

    // The next samples of the recording, in order.
    void add(std::span<const std::int16_t> samples);
    bool heard_speech() const { return last_loud_block() != 0; }
    // Seconds of quiet since the speaker last spoke; 0 before they have spoken.
    double quiet_after_speech() const;

private:
    struct Window {
        std::size_t last_block;  // numbered from 1
        double rms;
    };

    void end_block();
    // The last block of the last window louder than the room allows; 0 for none.
    std::size_t last_loud_block() const;

    double block_sum_ = 0.0;  // squares of the block in progress
    std::size_t block_count_ = 0;
    double recent_[window_blocks] = {};  // mean squares of the last blocks, a ring
    std::size_t blocks_ = 0;             // blocks ended so far
    double room_noise_ = 1.0;            // the quietest window so far
    // The windows that no later window is as loud as, in order; the room may quieten, so the last loud window is
    // the last of these above the threshold of now.
    std::vector<Window> louder_than_after_;
};

}  // namespace tavorin
