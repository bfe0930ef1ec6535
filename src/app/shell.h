#pragma once
// What the frame update needs from the window shell; tests provide a fake one.
#include <string_view>

#include "imgui.h"

namespace tavorin {

enum class AppKey { Escape, Left, Right, S, R };

// An image carried by the program: a PNG rendered from its SVG source at twice its largest drawn size,
// named by a URI that keys the texture cache.
struct EmbeddedImage {
    std::string_view uri;
    std::string_view png;
    float width = 0;  // the SVG canvas, for the aspect ratio
    float height = 0;
};

class Shell {
public:
    virtual ~Shell() = default;

    // Seconds since the program started, for this frame.
    virtual double frame_clock() const = 0;
    // Whether the key went down (or auto-repeated) since the previous frame.
    virtual bool key_pressed(AppKey key) const = 0;
    virtual void set_fullscreen(bool on) = 0;
    virtual void request_next_frame() = 0;
    // A texture of the image for the given size in points, never scaled up; cached by URI and size.
    virtual ImTextureID image_texture(const EmbeddedImage& image, ImVec2 size) = 0;
};

}  // namespace tavorin
