/*
 * Measures loudness and, over a running signal, how long it has been quiet since speech. Samples
 * fill 10 ms blocks, and once five have ended, each new block closes a 50 ms window that may lower
 * the room noise. Queries test the kept windows against the noise of the moment, so earlier sound
 * can turn into speech later.
 */
#include "core/sound.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace tavorin {

double rms_level(std::span<const std::int16_t> samples) {
    if (samples.empty()) return 0.0;
    double sum = 0.0;
    for (const std::int16_t sample : samples) sum += static_cast<double>(sample) * sample;
    return std::sqrt(sum / static_cast<double>(samples.size())) / 32768.0;
}

void SpeechEnd::add(std::span<const std::int16_t> samples) {
    constexpr std::size_t block_samples = samples_in(block_seconds);
    for (const std::int16_t sample : samples) {
        const double value = sample / 32768.0;
        block_sum_ += value * value;
        // A part-filled block carries over to the next call, so it does not matter how the
        // recording is cut up.
        if (++block_count_ == block_samples) end_block();
    }
}

double SpeechEnd::quiet_after_speech() const {
    const std::size_t last_loud = last_loud_block();
    if (last_loud == 0) return 0.0;
    // With 50 blocks ended and the last loud one numbered 20, this gives 0.3 seconds.
    return static_cast<double>(blocks_ - last_loud) * block_seconds;
}

void SpeechEnd::end_block() {
    recent_[blocks_ % window_blocks] = block_sum_ / static_cast<double>(block_count_);
    block_sum_ = 0.0;
    block_count_ = 0;
    ++blocks_;
    if (blocks_ < window_blocks) return;
    const double window_rms = std::sqrt(std::accumulate(std::begin(recent_), std::end(recent_), 0.0) / window_blocks);
    room_noise_ = std::min(room_noise_, window_rms);
    while (!louder_than_after_.empty() && louder_than_after_.back().rms <= window_rms) louder_than_after_.pop_back();
    louder_than_after_.push_back({blocks_, window_rms});
}

std::size_t SpeechEnd::last_loud_block() const {
    const double threshold = std::max(room_noise_ * noise_factor, quietest_speech);
    // Loudness falls strictly from front to back, so the first hit from the back is the latest
    // loud window.
    for (auto window = louder_than_after_.rbegin(); window != louder_than_after_.rend(); ++window) {
        if (window->rms > threshold) return window->last_block;
    }
    return 0;
}

}  // namespace tavorin
