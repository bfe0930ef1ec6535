#pragma once
// The window shell without a window: a clock the caller moves, the keys the caller presses, and counts of
// what the frame update asked of the window.
#include <algorithm>
#include <optional>
#include <set>

#include "app/shell.h"

namespace tavorin::testing {

class FakeShell final : public Shell {
public:
    double clock = 0.0;
    std::set<AppKey> keys;
    int fullscreen_requests = 0;
    bool window_fullscreen = false;
    // The earliest clock the frame update asked the next frame to run by; the harness clears it every frame.
    std::optional<double> next_frame_deadline;

    double frame_clock() const override { return clock; }
    bool key_pressed(AppKey key) const override { return keys.contains(key); }
    void set_fullscreen(bool on) override {
        ++fullscreen_requests;
        window_fullscreen = on;
    }
    void next_frame_by(double at) override {
        next_frame_deadline = next_frame_deadline ? std::min(*next_frame_deadline, at) : at;
    }
    TextureHandle image_texture(const EmbeddedImage&, DrawnSize) override { return 1; }
};

}  // namespace tavorin::testing
