#pragma once
// FSRS-6, the Free Spaced Repetition Scheduler, with its published default parameters: a card's memory is a
// stability (the days until the chance of recalling it falls to 90 %) and a difficulty (1..10), both updated
// by every answer. Pure arithmetic; days are whole study days.
#include <array>
#include <cstdint>

namespace tavorin::fsrs {

// FSRS's grades; practice answers with these two only ("Not yet", "Know it").
enum class Grade : std::uint8_t { again = 1, good = 3 };

struct MemoryState {
    double stability = 0.0;   // days
    double difficulty = 0.0;  // 1..10
    bool operator==(const MemoryState&) const = default;
};

// w0 ... w20 as FSRS-6 publishes them, trained on many learners' reviews.
inline constexpr std::array<double, 21> weights{0.212,  1.2931, 2.3065, 8.2956, 6.4133, 0.8334, 3.0194,
                                                0.001,  1.8722, 0.1666, 0.796,  1.4835, 0.0614, 0.2629,
                                                1.6483, 0.6014, 1.8729, 0.5425, 0.0912, 0.0658, 0.1542};
inline constexpr double desired_retention = 0.9;
inline constexpr double min_stability = 0.001;
inline constexpr double max_stability = 36500.0;
inline constexpr int max_interval = 365;

// D0(G) = w4 − e^(w5·(G−1)) + 1, kept within 1..10.
double initial_difficulty(Grade grade);
// The state after a new card's first answer: S0(G) = w[G−1], D0(G).
MemoryState first_state(Grade grade);
// The chance of recalling it `elapsed` days after the last answer: (1 + factor·t/S)^(−w20).
double retrievability(double elapsed, double stability);
// The state after an answer given `elapsed` days after the last one; 0 is the same day (FSRS's short-term
// formula), and so is a negative count (a clock set back).
MemoryState next_state(const MemoryState& state, Grade grade, int elapsed);
// The whole days until recall falls to the desired retention, 1..max_interval.
int interval_days(double stability);

}  // namespace tavorin::fsrs
