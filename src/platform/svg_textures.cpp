/*
 * Turns an SVG document into a GL texture the first time a URI and pixel size are asked for, and
 * answers later requests from a map. A miss draws the document with librsvg on a Cairo surface,
 * converts the pixels for the renderer and uploads them. Both the upload and the deletion in the
 * destructor need the GL context to be current. Entries stay until the object is destroyed, so
 * every further size of an image adds one.
 */
#include "platform/svg_textures.h"

#include <GL/gl.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace tavorin {
namespace {

// Cairo gives premultiplied BGRA; the renderer blends straight RGBA.
std::vector<std::uint8_t> straight_rgba(const unsigned char* data, int width, int height, int stride) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        // Rows are found by stride, since Cairo may pad them beyond width * 4 bytes. A pixel is
        // one native-endian 32-bit word, so the shifts below hold for either byte order.
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t argb = row[x];
            const unsigned a = argb >> 24;
            auto channel = [&](int shift) {
                const unsigned c = (argb >> shift) & 0xFF;
                // Undoes the premultiplication, rounded to nearest: c = 64 at a = 128 gives (16320
                // + 64) / 128 = 128. A clear pixel would divide by zero, so it becomes black.
                return static_cast<std::uint8_t>(a == 0 ? 0 : std::min(255u, (c * 255 + a / 2) / a));
            };
            std::uint8_t* out = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
            out[0] = channel(16);
            out[1] = channel(8);
            out[2] = channel(0);
            out[3] = static_cast<std::uint8_t>(a);
        }
    }
    return pixels;
}

std::vector<std::uint8_t> rasterise(const SvgImage& image, int width, int height) {
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(image.document.data()),
                                                   image.document.size(), &error);
    if (!handle) {
        g_clear_error(&error);
        return {};
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    const RsvgRectangle viewport{0, 0, static_cast<double>(width), static_cast<double>(height)};
    std::vector<std::uint8_t> pixels;
    if (rsvg_handle_render_document(handle, cr, &viewport, &error)) {
        // Cairo may still hold drawing back; without the flush the bytes read next could be
        // incomplete.
        cairo_surface_flush(surface);
        pixels = straight_rgba(cairo_image_surface_get_data(surface), width, height,
                               cairo_image_surface_get_stride(surface));
    }
    g_clear_error(&error);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    g_object_unref(handle);
    return pixels;
}

}  // namespace

SvgTextures::~SvgTextures() {
    for (const auto& [key, texture] : cache_) glDeleteTextures(1, &texture);
}

ImTextureID SvgTextures::texture(const SvgImage& image, ImVec2 size, float scale) {
    // A side that rounds to 0 still gets one pixel, so the surface and texture are never empty.
    const int width = std::max(1, static_cast<int>(std::lround(size.x * scale)));
    const int height = std::max(1, static_cast<int>(std::lround(size.y * scale)));
    const auto key = std::make_tuple(std::string(image.uri), width, height);
    if (const auto found = cache_.find(key); found != cache_.end()) {
        return reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(found->second));
    }
    const std::vector<std::uint8_t> pixels = rasterise(image, width, height);
    GLuint texture = 0;
    if (!pixels.empty()) {
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // The pixels are tightly packed; a row length left set by other GL code would shear the
        // image.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    }
    // A failure is kept too, as 0, so a broken document is not parsed again on every call.
    cache_.emplace(key, texture);
    return reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(texture));
}

}  // namespace tavorin
