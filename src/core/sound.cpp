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
        if (++block_count_ == block_samples) end_block();
    }
}

double SpeechEnd::quiet_after_speech() const {
    if (!heard_speech()) return 0.0;
    return static_cast<double>(blocks_ - last_loud_block_) * block_seconds;
}

void SpeechEnd::end_block() {
    recent_[blocks_ % window_blocks] = block_sum_ / static_cast<double>(block_count_);
    block_sum_ = 0.0;
    block_count_ = 0;
    ++blocks_;
    if (blocks_ < window_blocks) return;
    const double window_rms = std::sqrt(std::accumulate(std::begin(recent_), std::end(recent_), 0.0) / window_blocks);
    if (blocks_ <= noise_blocks) {
        room_noise_ = std::min(room_noise_, window_rms);
    } else if (loud(window_rms)) {
        last_loud_block_ = blocks_;
    }
}

bool SpeechEnd::loud(double window_rms) const {
    return window_rms > std::max(room_noise_ * noise_factor, quietest_speech);
}

}  // namespace tavorin
