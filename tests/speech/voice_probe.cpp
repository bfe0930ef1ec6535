// Drives the system's voice from commands on standard input, one a line, and says what it saw on standard
// output; the speech tests run it against a private speech service.
//   connect            connect, then wait (up to 10 s) until the service has answered whether a Spanish voice is there
//   say TEXT           speak at the normal rate        slow TEXT   speak slowly
//   wait SECONDS       wait until the speech ends: "ended S" (seconds since the say) or "still speaking"
//   stop               stop the speech
//   state              "ready", "no-service", "service-failed" (installed, not starting), "no-spanish-voice",
//                      "starting" (no answer yet) or "unknown"
//                      (never asked)
// Every command answers within its own time: a line "took S" follows each, with the seconds the call itself took.
#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

#include "platform/speech/system_voice.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

const char* state_name(tavorin::VoiceAvailability availability) {
    switch (availability) {
        case tavorin::VoiceAvailability::ready: return "ready";
        case tavorin::VoiceAvailability::no_service: return "no-service";
        case tavorin::VoiceAvailability::service_failed: return "service-failed";
        case tavorin::VoiceAvailability::no_spanish_voice: return "no-spanish-voice";
        case tavorin::VoiceAvailability::starting: return "starting";
        default: return "unknown";
    }
}

template <typename Condition>
bool wait_for(double seconds, Condition done) {
    const auto start = Clock::now();
    while (!done()) {
        if (seconds_since(start) >= seconds) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

}  // namespace

int main() {
    const std::unique_ptr<tavorin::Voice> voice = tavorin::make_system_voice();
    Clock::time_point said = Clock::now();
    std::string line;
    while (std::getline(std::cin, line)) {
        const std::string command = line.substr(0, line.find(' '));
        const std::string argument = line.size() > command.size() ? line.substr(command.size() + 1) : "";
        const auto start = Clock::now();
        double took = 0.0;
        if (command == "connect") {
            voice->connect();
            took = seconds_since(start);
            wait_for(10, [&] {
                const tavorin::VoiceAvailability availability = voice->availability();
                return availability == tavorin::VoiceAvailability::ready || tavorin::lacks_spanish_voice(availability);
            });
        } else if (command == "say" || command == "slow") {
            said = start;
            voice->speak(argument, command == "slow" ? tavorin::SpeechRate::slow : tavorin::SpeechRate::normal);
            took = seconds_since(start);
        } else if (command == "wait") {
            if (wait_for(std::stod(argument), [&] { return !voice->speaking(); })) {
                std::printf("ended %.2f\n", seconds_since(said));
            } else {
                std::printf("still speaking\n");
            }
        } else if (command == "stop") {
            voice->stop();
            took = seconds_since(start);
        } else if (command == "state") {
            std::printf("%s\n", state_name(voice->availability()));
        }
        std::printf("took %.3f\n", took);
        std::fflush(stdout);
    }
    return 0;
}
