#pragma once
// What puts a frame on the screen: ImGui's OpenGL 3 renderer, the font texture and the images' textures, in the
// window's GL context. Freed while that context still exists.
#include <optional>

#include "app/shell.h"
#include "imgui.h"
#include "platform/image_textures.h"

struct GLFWwindow;

namespace tavorin {

// Owns GL objects and, like the ImageTextures it holds, is never copied.
class Renderer {
public:
    ~Renderer();

    // Starts ImGui's renderer in the window's current context; false when OpenGL 3 rendering cannot be started.
    bool start(GLFWwindow* window);
    // One channel per pixel, shown as white with that alpha; the atlas's own copy of the pixels is freed once the
    // GPU holds them (the glyphs themselves stay known to ImGui).
    void upload_fonts(ImFontAtlas& atlas);
    void new_frame();
    // Clears the framebuffer to the theme's background and draws the frame's draw data.
    void draw(ImDrawData& frame, int framebuffer_width, int framebuffer_height);
    TextureHandle image_texture(const EmbeddedImage& image, DrawnSize size, float scale) {
        return textures_.texture(image, size, scale);
    }

private:
    bool started_ = false;
    bool swizzle_ = false;  // one-channel textures can be read as white with alpha
    unsigned font_texture_ = 0;
    ImageTextures textures_;
};

}  // namespace tavorin
