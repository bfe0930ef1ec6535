#pragma once
// What the crash tests share: a writer's reports ("saving <g>" before and "saved <g>" after each save of generation
// g, on standard output) and its unsafe way of writing, for checking that a test notices it; and the writer run
// and killed with SIGKILL after a while, with what it reported.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <string_view>

namespace tavorin::crash {

// A writer's report, unbuffered, so what the parent reads after the kill is all that happened.
inline void report(std::string_view what, std::uint64_t generation) {
    const std::string line = std::string(what) + " " + std::to_string(generation) + "\n";
    if (::write(STDOUT_FILENO, line.data(), line.size()) < 0) _exit(3);
}

// Truncates and rewrites the file itself: the unsafe way, for checking that a test notices it.
inline bool write_in_place(const std::filesystem::path& path, std::string_view text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    return static_cast<bool>(out.flush());
}

// What a crash test is given: <writer> <rounds> [seed] [writer option]. A seed of 0 (or none) draws a fresh one,
// printed so that the run can be repeated.
struct Arguments {
    std::string writer;
    int rounds = 0;
    std::mt19937 rng;
    std::string option;
};
inline std::optional<Arguments> arguments(int argc, char** argv, const char* usage) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s\n", usage);
        return std::nullopt;
    }
    unsigned seed = argc > 3 ? static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10)) : 0;
    if (seed == 0) seed = std::random_device{}();
    std::printf("seed %u (pass it as the third argument to repeat this run)\n", seed);
    return Arguments{argv[1], std::atoi(argv[2]), std::mt19937(seed), argc > 4 ? argv[4] : ""};
}

// A broken property, said with its round and counted.
inline int failures = 0;
inline void fail(int round, const std::string& what) {
    std::fprintf(stderr, "round %d: %s\n", round, what.c_str());
    ++failures;
}

struct Run {
    std::uint64_t started = 0;    // last "saving g" seen
    std::uint64_t completed = 0;  // last "saved g" seen
    std::size_t saves = 0;
};

// Starts the writer on the folder (with the option, if any), lets it run for `delay`, kills it and returns what it
// reported. Given `ready`, the delay starts once the writer has reported that (a start-up that takes longer as the
// file grows would otherwise leave less and less time for saves); it is killed after a minute all the same.
inline std::optional<Run> run_and_kill(const std::string& writer, const std::filesystem::path& folder,
                                       const std::string& option, std::chrono::microseconds delay,
                                       std::string_view ready = {}) {
    int out[2];
    if (::pipe(out) != 0) return std::nullopt;
    const pid_t pid = ::fork();
    if (pid < 0) return std::nullopt;
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        if (option.empty()) {
            ::execl(writer.c_str(), writer.c_str(), folder.c_str(), static_cast<char*>(nullptr));
        } else {
            ::execl(writer.c_str(), writer.c_str(), folder.c_str(), option.c_str(), static_cast<char*>(nullptr));
        }
        _exit(127);
    }
    ::close(out[1]);

    // Keep draining the pipe while waiting, so the writer never blocks on a full one.
    std::string reported;
    char buffer[4096];
    auto deadline = std::chrono::steady_clock::now() + (ready.empty() ? delay : std::chrono::minutes(1));
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() < 0) break;
        pollfd readable{out[0], POLLIN, 0};
        if (::poll(&readable, 1, static_cast<int>(left.count())) <= 0) continue;
        const ssize_t got = ::read(out[0], buffer, sizeof buffer);
        if (got <= 0) break;
        reported.append(buffer, static_cast<std::size_t>(got));
        if (!ready.empty() && reported.find(ready) != std::string::npos) {
            deadline = std::chrono::steady_clock::now() + delay;
            ready = {};
        }
    }
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    for (ssize_t got; (got = ::read(out[0], buffer, sizeof buffer)) > 0;)
        reported.append(buffer, static_cast<std::size_t>(got));
    ::close(out[0]);
    if (!WIFSIGNALED(status)) {
        std::fprintf(stderr, "the writer stopped by itself (status %d)\n", status);
        return std::nullopt;
    }

    Run run;
    std::istringstream lines(reported);
    std::string word;
    std::uint64_t generation = 0;
    while (lines >> word >> generation) {
        if (word == "saving") run.started = generation;
        if (word == "saved") {
            run.completed = generation;
            ++run.saves;
        }
    }
    return run;
}

}  // namespace tavorin::crash
