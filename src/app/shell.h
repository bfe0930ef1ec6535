#pragma once
// What the frame update needs from the window shell; tests provide a fake one.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/actions.h"

namespace tavorin {


// An image carried by the program: a PNG rendered from its SVG source at twice its largest drawn size, named
// by its file in assets/, which keys the texture cache.
struct EmbeddedImage {
    std::string_view name;
    std::string_view png;
    float width = 0;  // the SVG canvas, for the aspect ratio
    float height = 0;
};

// The size an image is drawn at, in points.
struct DrawnSize {
    float width = 0;
    float height = 0;
};

// A texture as the renderer names it (an OpenGL texture name); the views hand it to ImGui as its ImTextureID.
using TextureHandle = std::uintptr_t;

class Shell {
public:
    virtual ~Shell() = default;

    // Seconds since the program started, for this frame.
    virtual double frame_clock() const = 0;
    // Whether the key went down (or auto-repeated) since the previous frame.
    virtual bool key_pressed(AppKey key) const = 0;
    virtual void set_fullscreen(bool on) = 0;
    // The next frame runs when an event arrives or, at the latest, once the frame clock reaches `clock` (at
    // once when it already has, but never faster than the display). Without a call the window sleeps until an
    // event; of several calls in one frame the earliest counts.
    virtual void next_frame_by(double clock) = 0;
    // A texture of the image for the given size in points, never scaled up; cached by name and size.
    virtual TextureHandle image_texture(const EmbeddedImage& image, DrawnSize size) = 0;
};

}  // namespace tavorin
