/*
 * Decodes an embedded PNG, shrinks it to the pixel size it is drawn at and uploads it as an OpenGL
 * texture. The result is kept under name, width and height, so later requests for that size skip
 * the work. Uploading and destruction both need the GL context current.
 */
#include "platform/image_textures.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/png.h"
#include "stb_image_resize.h"

namespace tavorin {
namespace {

// The raster scaled down to the drawn pixel size, so the display shows its pixels one to one; a raster
// smaller than that (a display scale above 2) is drawn as it is and stretched by the GPU.
RgbaImage fitted(RgbaImage raster, int width, int height) {
    if (width >= raster.width && height >= raster.height) return raster;
    RgbaImage out{width, height, std::vector<unsigned char>(static_cast<std::size_t>(width) * height * 4)};
    // Naming the alpha channel weights colours by opacity, so hidden colours of transparent pixels
    // do not bleed into the edges.
    const int alpha_channel = 3;
    if (!stbir_resize_uint8_generic(raster.pixels.data(), raster.width, raster.height, 0, out.pixels.data(), width,
                                    height, 0, 4, alpha_channel, 0, STBIR_EDGE_CLAMP, STBIR_FILTER_DEFAULT,
                                    STBIR_COLORSPACE_LINEAR, nullptr)) {
        return raster;
    }
    return out;
}

}  // namespace

ImageTextures::~ImageTextures() {
    for (const auto& [key, texture] : cache_) glDeleteTextures(1, &texture);
}

TextureHandle ImageTextures::texture(const EmbeddedImage& image, DrawnSize size, float scale) {
    // Points become whole pixels, at least one: 15 points at scale 1.25 give 18.75, so 19.
    const int width = std::max(1, static_cast<int>(std::lround(size.width * scale)));
    const int height = std::max(1, static_cast<int>(std::lround(size.height * scale)));
    const auto key = std::make_tuple(std::string(image.name), width, height);
    if (const auto found = cache_.find(key); found != cache_.end()) {
        return found->second;
    }
    GLuint texture = 0;
    if (std::optional<RgbaImage> raster = decode_png(image.png)) {
        const RgbaImage pixels = fitted(std::move(*raster), width, height);
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // Unpack state belongs to the context and may be left changed by other drawing code; 0
        // means tightly packed rows.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, pixels.width, pixels.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     pixels.pixels.data());
    }
    // A failed decode is stored as 0 too, so it is not retried every frame.
    cache_.emplace(key, texture);
    return texture;
}

}  // namespace tavorin
