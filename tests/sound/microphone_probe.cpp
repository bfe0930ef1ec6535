// Drives the system's microphone and playback from commands on standard input, one a line, and says what it saw
// on standard output; the sound tests run it against a private sound service. The recording stays in memory.
//   record SECONDS   records that long: "recorded S s, level L, frequency F Hz, first after S s, gaps up to S s"
//                    (frequency from the zero crossings; the gaps are between deliveries of samples)
//   play             plays the last recording and waits for its end: "played in S s"
//   state            "ready", "missing", "starting" (opening the device) or "unknown" (never asked)
// Every command answers within its own time: a line "took S" follows each, with the longest that a single call
// of the microphone took.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

#include "platform/sound/system_sound_device.h"

namespace {

using Clock = std::chrono::steady_clock;
using tavorin::MicrophoneAvailability;
using tavorin::Samples;

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

const char* state_name(MicrophoneAvailability availability) {
    switch (availability) {
        case MicrophoneAvailability::ready: return "ready";
        case MicrophoneAvailability::missing: return "missing";
        case MicrophoneAvailability::starting: return "starting";
        default: return "unknown";
    }
}

// The frequency of a steady tone, from how often it crosses zero upwards.
double zero_crossing_frequency(const Samples& samples) {
    int crossings = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) crossings += samples[i - 1] < 0 && samples[i] >= 0;
    return samples.empty() ? 0.0 : crossings * tavorin::sound_sample_rate / static_cast<double>(samples.size());
}

// Times each call of the microphone; the longest is told after the command.
struct CallTimer {
    double longest = 0.0;
    template <typename Call>
    auto operator()(Call call) {
        const auto start = Clock::now();
        struct Measure {
            CallTimer& timer;
            Clock::time_point start;
            ~Measure() { timer.longest = std::max(timer.longest, seconds_since(start)); }
        } measure{*this, start};
        return call();
    }
};

}  // namespace

int main() {
    const std::unique_ptr<tavorin::SoundDevice> microphone = tavorin::make_system_sound_device();
    Samples recording;
    std::string line;
    while (std::getline(std::cin, line)) {
        const std::string command = line.substr(0, line.find(' '));
        const std::string argument = line.size() > command.size() ? line.substr(command.size() + 1) : "";
        CallTimer timed;
        if (command == "record") {
            recording.clear();
            const auto start = Clock::now();
            timed([&] { microphone->start_capture(); });
            double first = -1.0, last = 0.0, longest_gap = 0.0, level = 0.0;
            while (seconds_since(start) < std::stod(argument) && timed([&] { return microphone->capturing(); })) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                const Samples more = timed([&] { return microphone->take_samples(); });
                level = std::max(level, timed([&] { return microphone->level(); }));
                if (more.empty()) continue;
                const double now = seconds_since(start);
                if (first < 0) first = now;
                longest_gap = std::max(longest_gap, now - (last > 0 ? last : now));
                last = now;
                recording.insert(recording.end(), more.begin(), more.end());
            }
            timed([&] { microphone->stop_capture(); });
            std::printf("recorded %.2f s, level %.3f, frequency %.0f Hz, first after %.3f s, gaps up to %.3f s\n",
                        static_cast<double>(recording.size()) / tavorin::sound_sample_rate, level,
                        zero_crossing_frequency(recording), first, longest_gap);
        } else if (command == "play") {
            const auto start = Clock::now();
            timed([&] { microphone->play(recording); });
            while (timed([&] { return microphone->playing(); })) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            std::printf("played in %.2f s\n", seconds_since(start));
        } else if (command == "state") {
            std::printf("%s\n", state_name(timed([&] { return microphone->availability(); })));
        }
        std::printf("took %.3f\n", timed.longest);
        std::fflush(stdout);
    }
    return 0;
}
