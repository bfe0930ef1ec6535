#pragma once
// How long a service of the system (the speech service, the microphone) has been asked without answering: after
// `starting_after` the learner is told it is starting, after `give_up_after` that it is not there, and from then
// on only the learner's own request (a key, a click, the switch) tries it again.
#include <optional>

namespace tavorin {

class ServiceWait {
public:
    static constexpr double starting_after = 3.0;
    static constexpr double give_up_after = 10.0;

    // A request at `now`; `answered` whether the service has answered the one before. A request while an earlier
    // one waits keeps the wait's start, so further requests do not put the hint off; after giving up, it starts
    // a new wait.
    void ask(double now, bool answered) {
        if (!asked_at_ || answered || given_up(now, answered)) asked_at_ = now;
    }
    // How long the service has gone unanswered at `now`; none while it has answered, or was never asked.
    std::optional<double> waited(double now, bool answered) const {
        if (answered || !asked_at_) return std::nullopt;
        return now - *asked_at_;
    }
    bool starting(double now, bool answered) const {
        const std::optional<double> wait = waited(now, answered);
        return wait && *wait >= starting_after && *wait < give_up_after;
    }
    bool given_up(double now, bool answered) const {
        const std::optional<double> wait = waited(now, answered);
        return wait && *wait >= give_up_after;
    }
    // Whether a frame must look for the answer: asked, unanswered, not yet given up.
    bool watching(double now, bool answered) const {
        const std::optional<double> wait = waited(now, answered);
        return wait && *wait < give_up_after;
    }

private:
    std::optional<double> asked_at_;
};

}  // namespace tavorin
