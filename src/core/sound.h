#pragma once
// Sound as the microphone gives it and playback takes it: mono 16-bit samples at 16 kHz.
#include <cstdint>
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

}  // namespace tavorin
