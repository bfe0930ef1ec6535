#include "core/fsrs.h"

#include <algorithm>
#include <cmath>

namespace tavorin::fsrs {

namespace {

constexpr const std::array<double, 21>& w = weights;

double g_of(Grade grade) { return static_cast<double>(grade); }

// The curve's scale, so that R(S, S) = 0.9 whatever the decay w20.
double factor() { return std::pow(0.9, -1.0 / w[20]) - 1.0; }

double clamp_stability(double stability) { return std::clamp(stability, min_stability, max_stability); }

// Not clamped: mean reversion aims at D0(4), which lies below 1 with these weights.
double raw_initial_difficulty(double g) { return w[4] - std::exp(w[5] * (g - 1.0)) + 1.0; }

// ΔD = −w6·(G−3), damped linearly as D nears 10, then reverted towards D0(4) by w7.
double next_difficulty(double difficulty, Grade grade) {
    const double delta = -w[6] * (g_of(grade) - 3.0);
    const double damped = difficulty + delta * (10.0 - difficulty) / 9.0;
    return std::clamp(w[7] * raw_initial_difficulty(4.0) + (1.0 - w[7]) * damped, 1.0, 10.0);
}

// S'r = S·(1 + e^w8·(11−D)·S^−w9·(e^(w10·(1−R)) − 1)), for Good.
double recall_stability(const MemoryState& s, double r) {
    const double gain = std::exp(w[8]) * (11.0 - s.difficulty) * std::pow(s.stability, -w[9]) *
                        (std::exp(w[10] * (1.0 - r)) - 1.0);
    return s.stability * (1.0 + gain);
}

// S'f = w11·D^−w12·((S+1)^w13 − 1)·e^(w14·(1−R)), never above S / e^(w17·w18) (what a same-day Again and Good
// would bring back).
double forget_stability(const MemoryState& s, double r) {
    const double forgotten = w[11] * std::pow(s.difficulty, -w[12]) * (std::pow(s.stability + 1.0, w[13]) - 1.0) *
                             std::exp(w[14] * (1.0 - r));
    return std::min(forgotten, s.stability / std::exp(w[17] * w[18]));
}

// S' = S·e^(w17·(G−3+w18))·S^−w19; a Good never lowers it.
double same_day_stability(double stability, Grade grade) {
    double increase = std::exp(w[17] * (g_of(grade) - 3.0 + w[18])) * std::pow(stability, -w[19]);
    if (grade == Grade::good) increase = std::max(increase, 1.0);
    return stability * increase;
}

}  // namespace

double initial_difficulty(Grade grade) { return std::clamp(raw_initial_difficulty(g_of(grade)), 1.0, 10.0); }

MemoryState first_state(Grade grade) {
    return {clamp_stability(w[static_cast<std::size_t>(grade) - 1]), initial_difficulty(grade)};
}

double retrievability(double elapsed, double stability) {
    return std::pow(1.0 + factor() * std::max(elapsed, 0.0) / stability, -w[20]);
}

MemoryState next_state(const MemoryState& state, Grade grade, int elapsed) {
    double stability = 0.0;
    if (elapsed <= 0) {
        stability = same_day_stability(state.stability, grade);
    } else {
        const double r = retrievability(elapsed, state.stability);
        stability = grade == Grade::again ? forget_stability(state, r) : recall_stability(state, r);
    }
    return {clamp_stability(stability), next_difficulty(state.difficulty, grade)};
}

int interval_days(double stability) {
    const double days = stability / factor() * (std::pow(desired_retention, -1.0 / w[20]) - 1.0);
    if (!(days < max_interval)) return max_interval;  // NaN included
    return std::max(1, static_cast<int>(std::lround(days)));
}

}  // namespace tavorin::fsrs
