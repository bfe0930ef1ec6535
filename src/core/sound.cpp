/*
 * Measures loudness and finds speech by comparing 50 ms windows, one every 10 ms, with the
 * quietest window. One path looks at a finished recording as a whole; the other takes samples as
 * they arrive and keeps only running state. Both use the same block, window and threshold
 * constants, so a change to those moves both.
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

std::optional<SpeechSpan> speech_span(std::span<const std::int16_t> samples) {
    constexpr std::size_t block_samples = samples_in(SpeechEnd::block_seconds);
    constexpr std::size_t window_samples = block_samples * SpeechEnd::window_blocks;
    // Guarantees at least one window, so min_element below has something to point at. The minimum
    // is 5 blocks of 160 samples, or 800.
    if (samples.size() < window_samples) return std::nullopt;
    // The RMS of each 50 ms window, one every 10 ms.
    std::vector<double> windows;
    for (std::size_t start = 0; start + window_samples <= samples.size(); start += block_samples) {
        windows.push_back(rms_level(samples.subspan(start, window_samples)));
    }
    const double room = *std::min_element(windows.begin(), windows.end());
    if (room >= SpeechEnd::quietest_speech) return SpeechSpan{0, samples.size()};
    // A room at 0.004 gives a threshold of 0.016; one at 0.001 would give 0.004, so the floor of
    // 0.01 applies.
    const double threshold = std::max(room * SpeechEnd::noise_factor, SpeechEnd::quietest_speech);
    const auto loud = [threshold](double rms) { return rms > threshold; };
    const auto first = std::find_if(windows.begin(), windows.end(), loud);
    if (first == windows.end()) return std::nullopt;
    const auto last = std::find_if(windows.rbegin(), windows.rend(), loud);
    constexpr std::size_t margin = samples_in(speech_margin);
    const std::size_t begin = static_cast<std::size_t>(first - windows.begin()) * block_samples;
    // Turns the reverse iterator into a forward index. With windows 30 to 49 loud, the speech is
    // 4800 to 8640, and the margin of 2400 widens it to 2400 to 11040.
    const std::size_t end = static_cast<std::size_t>(windows.rend() - last - 1) * block_samples + window_samples;
    // The comparison comes before the subtraction because unsigned positions would wrap below
    // zero.
    return SpeechSpan{begin > margin ? begin - margin : 0, std::min(samples.size(), end + margin)};
}

// An unfinished block carries over to the next call, so the sizes of the pieces do not affect the
// result.
void SpeechEnd::add(std::span<const std::int16_t> samples) {
    constexpr std::size_t block_samples = samples_in(block_seconds);
    for (const std::int16_t sample : samples) {
        const double value = sample / 32768.0;
        block_sum_ += value * value;
        if (++block_count_ == block_samples) end_block();
    }
}

double SpeechEnd::quiet_after_speech() const {
    const std::size_t last_loud = last_loud_block();
    if (last_loud == 0) return 0.0;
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
    // The threshold is worked out anew on each call: speech at 0.2 from the start stays below 0.8
    // until a quiet window of 0.005 lowers it to 0.02.
    const double threshold = std::max(room_noise_ * noise_factor, quietest_speech);
    for (auto window = louder_than_after_.rbegin(); window != louder_than_after_.rend(); ++window) {
        if (window->rms > threshold) return window->last_block;
    }
    return 0;
}

}  // namespace tavorin
