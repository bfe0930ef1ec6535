#pragma once
// Where the learner is in the list, as the views show it: the counter and the position bar.
#include <cstddef>
#include <string>

namespace tavorin {

// "3/587": the position counted from 1, then the list's size.
std::string position_text(std::size_t index, std::size_t size);

// How much of the bar is filled: (index + 1) / size, at most 1; 0 for an empty list.
float position_fraction(std::size_t index, std::size_t size);

// The fraction as a whole percentage, halves rounded to even: "50%".
std::string percent_text(float fraction);

}  // namespace tavorin
