#pragma once
// Waits for what a thread does: true once the condition holds, false if it still does not after ten seconds.
#include <chrono>
#include <functional>
#include <thread>

namespace tavorin::testing {

inline bool eventually(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace tavorin::testing
