#pragma once
// A time by which the next frame must run, and how the deadlines of several sources combine.
#include <initializer_list>
#include <optional>

namespace tavorin {

// A frame-clock time by which the next frame must run; none when only an event can change anything.
using Deadline = std::optional<double>;

Deadline earliest(std::initializer_list<Deadline> deadlines);

// The first frame-clock time t at which `t - since >= delay` holds, as the rules compare it.
double first_clock_reaching(double since, double delay);

}  // namespace tavorin
