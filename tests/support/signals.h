#pragma once
// Synthetic sound for the recording's tests: a tone as a voice stands in for speech, low noise for a quiet room.
#include <cmath>
#include <numbers>
#include <random>

#include "core/sound.h"

namespace tavorin::testing {

// A sine at the frequency, its peak `amplitude` of full scale.
inline Samples tone(double seconds, double amplitude = 0.3, double frequency = 440.0) {
    Samples out(samples_in(seconds));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / sound_sample_rate;
        out[i] = static_cast<std::int16_t>(std::lround(amplitude * 32767.0 * std::sin(2 * std::numbers::pi * frequency * t)));
    }
    return out;
}

// White noise whose RMS is `level` of full scale; 0 is digital silence.
inline Samples quiet(double seconds, double level = 0.002) {
    Samples out(samples_in(seconds));
    if (level <= 0.0) return out;  // a normal distribution needs a spread above 0
    std::mt19937 random(7);
    std::normal_distribution<double> noise(0.0, level * 32768.0);
    for (std::int16_t& sample : out) sample = static_cast<std::int16_t>(std::lround(noise(random)));
    return out;
}

inline Samples then(Samples first, const Samples& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

}  // namespace tavorin::testing
