/*
 * Turns a zero-based index and a list size into the counter, the bar's filled share and a
 * percentage.
 */
#include "core/position_text.h"

#include <algorithm>
#include <cmath>

namespace tavorin {

std::string position_text(std::size_t index, std::size_t size) {
    return std::to_string(index + 1) + "/" + std::to_string(size);
}

float position_fraction(std::size_t index, std::size_t size) {
    if (size == 0) return 0.0f;
    // An index past the end is capped: index 5 of 4 gives 1, not 1.5.
    return std::min(1.0f, static_cast<float>(index + 1) / static_cast<float>(size));
}

std::string percent_text(float fraction) {
    // The default rounding mode rounds halves to even.
    return std::to_string(std::lrint(100.0 * static_cast<double>(fraction))) + "%";
}

}  // namespace tavorin
