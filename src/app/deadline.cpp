#include "app/deadline.h"

#include <cmath>
#include <limits>

namespace tavorin {

Deadline earliest(std::initializer_list<Deadline> deadlines) {
    Deadline soonest;
    for (const Deadline& deadline : deadlines) {
        if (deadline && (!soonest || *deadline < *soonest)) soonest = deadline;
    }
    return soonest;
}

// `since + delay` rounded may lie a hair below the first t whose difference reaches `delay`; a frame woken there
// would do nothing and ask again.
double first_clock_reaching(double since, double delay) {
    double t = since + delay;
    while (t - since < delay) t = std::nextafter(t, std::numeric_limits<double>::infinity());
    return t;
}

}  // namespace tavorin
